// A saved game goes on over the network: the host chooses it on the host
// set-up, the lobby shows its seats, joiners take them by name or are given
// a free one, the seats nobody takes are the computer's, and every computer
// goes on from the saved game and keeps the same game when the host leaves.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "files/board_file.h"
#include "files/folders.h"
#include "net_game_fixture.h"

namespace kelvaro {
namespace {

using nettest::Bytes;
using nettest::Instance;
using nettest::NetGameTest;

// The network-....sav a computer kept last when the host left (the names
// sort by time).
std::string KeptGame(const Instance& in) {
  std::string last;
  for (const std::string& name : ListSavedGames(in.app.view)) {
    if (name.starts_with("network-")) last = name;
  }
  return last.empty() ? std::string() : Bytes(SaveFolder(in.app.view) / last);
}

class NetSaveTest : public NetGameTest {
 protected:
  // The first instance hosts the saved game `file` of its Save folder as
  // "Ann"; the others join it with `names`, in order.
  void HostSaved(const std::string& file, const std::vector<std::string>& names) {
    Instance& h = *all[0];
    h.ToSessionList("");
    h.Type(h.screens().PlayerName, "Ann");
    h.Press(h.screens().SLHost);
    EXPECT_EQ(HostSaveText(h.screens()), "A new game");
    for (std::size_t i = 0; i < 20 && h.screens().HostSave != file; ++i) {
      h.Press(h.screens().HostSaveNext);
    }
    ASSERT_EQ(h.screens().HostSave, file);
    h.Press(h.screens().HostConnect);
    ASSERT_FALSE(h.app.ErrorShown()) << h.app.MessageBox().Message();
    ASSERT_EQ(h.app.view.ScreenState, ssLobby);
    for (std::size_t i = 1; i < all.size(); ++i) {
      Instance& j = *all[i];
      j.ToSessionList(HostAddress());
      ASSERT_TRUE(AwaitGames(j, 1));
      j.Type(j.screens().PlayerName, names[i - 1]);
      j.Press(j.screens().SLJoin);
      j.Press(j.screens().JoinJoin);
      ASSERT_TRUE(RunUntil([&] { return j.app.view.ScreenState == ssLobby; }));
    }
    // Every lobby shows who sits where.
    ASSERT_TRUE(RunUntil([&] {
      for (auto& in : all) {
        if (in->screens().Lobby.players != all[0]->screens().Lobby.players) return false;
      }
      return true;
    }));
  }
  // The host ends the game; every computer keeps it.
  void HostLeaves() {
    all[0]->app.ExitProgram();
    all[0]->net->link->Close();
    for (std::size_t i = 1; i < all.size(); ++i) {
      ASSERT_TRUE(RunUntil([&] { return all[i]->app.ErrorShown(); }));
      EXPECT_EQ(all[i]->app.view.ScreenState, ssMainMenu);
    }
    const std::string first = KeptGame(*all[0]);
    ASSERT_EQ(first.size(), kSaveRecordSize);
    for (std::size_t i = 1; i < all.size(); ++i) {
      EXPECT_EQ(KeptGame(*all[i]), first) << "computer " << i + 1;
    }
  }
};

// A hot-seat game with a computer seat goes on: Bob finds his own seat, the
// seat nobody takes stays the computer's, and everyone starts from the
// saved money and turn.
TEST_F(NetSaveTest, AHotSeatSaveGoesOnWithTheComputerInTheSeatNobodyTook) {
  Add();
  Add();
  Game saved;
  SetUpNewPlayers(saved, 1500);
  saved.Squares = ReadBoardFile(BoardFilePath(dir, "space"));
  saved.PlayerCount = 3;
  const char* names[] = {"Ann", "Bob", "Cy"};
  for (int s = 1; s <= 3; ++s) saved.Player(s).Name.assign(names[s - 1]);
  saved.Player(3).Human = 0;
  saved.Player(2).Money = 1234;
  saved.CurrentPlayer = 2;
  saved.NoGameRunning = 0;
  SaveGame(saved, all[0]->app.view, "hotseat");

  ASSERT_NO_FATAL_FAILURE(HostSaved("hotseat.sav", {"bob"}));
  const NetScreens& lobby = all[1]->screens();
  EXPECT_TRUE(lobby.Lobby.saved);
  EXPECT_EQ(lobby.Lobby.players, (std::vector<std::string>{"Ann", "bob", ""}));
  EXPECT_EQ(LobbyTitle(lobby.Lobby), "Session1   2 / 3");
  EXPECT_EQ(all[1]->app.game.Player(3).Name.text(), "Cy");
  EXPECT_EQ(all[1]->app.view.LocalSlot, 2);
  ASSERT_NO_FATAL_FAILURE(Start(3));
  for (auto& in : all) {
    const Game& g = in->app.game;
    EXPECT_EQ(g.CurrentPlayer, 2);
    EXPECT_EQ(g.Player(2).Money, 1234);
    EXPECT_EQ(g.Player(1).Human, 1);
    EXPECT_EQ(g.Player(2).Human, 1);
    EXPECT_EQ(g.Player(3).Human, 0);
  }
  ExpectSameGame();
  ASSERT_NO_FATAL_FAILURE(PlayTurns(5));
  ExpectSameGame();
  ASSERT_NO_FATAL_FAILURE(HostLeaves());
}

// A network game's save goes on with other people: the joiner named as a
// saved seat gets that seat (not the first free one), the other seat is the
// computer's, and the game kept when the host leaves again is the same on
// every computer.
TEST_F(NetSaveTest, ANetworkSaveGoesOnAndAJoinerGetsTheSeatOfHisName) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  ASSERT_NO_FATAL_FAILURE(Start(3));
  ASSERT_NO_FATAL_FAILURE(PlayTurns(3));
  ASSERT_NO_FATAL_FAILURE(HostLeaves());
  std::string file;
  for (const std::string& name : ListSavedGames(all[0]->app.view)) {
    if (name.starts_with("network-")) file = name;
  }
  Game before;
  ReadSaveFile(before, SaveFolder(all[0]->app.view) / file);
  all.clear();

  Add();  // the same folder as the host before
  Add();
  ASSERT_NO_FATAL_FAILURE(HostSaved(file, {"P3"}));
  EXPECT_EQ(all[1]->app.view.LocalSlot, 3);
  ASSERT_NO_FATAL_FAILURE(Start(3));
  // The last commands of the start may still be on their way to the joiner.
  ASSERT_TRUE(RunUntil([&] { return Synced(); }));
  ExpectSameGame();
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(all[1]->app.game.Player(s).Money, before.Player(s).Money) << "seat " << s;
  }
  EXPECT_EQ(all[0]->app.game.Player(2).Human, 0);
  ASSERT_NO_FATAL_FAILURE(PlayTurns(4));
  ExpectSameGame();
  ASSERT_NO_FATAL_FAILURE(HostLeaves());
}

}  // namespace
}  // namespace kelvaro
