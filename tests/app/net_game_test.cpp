// Network games through the real screens and wiring of several windows'
// logic in one process, their sessions real sockets on loopback: the host
// listens on a free port, the others find it by the typed address.
#include <asio.hpp>
#include <fstream>
#include <sstream>

#include "app/chat.h"
#include "net_game_fixture.h"

namespace kelvaro {
namespace {

using nettest::Instance;
using nettest::NetGameTest;

TEST_F(NetGameTest, ModemSerialAndIpxSayOnlyTcpIpAndStayOnTheMultiplayerMenu) {
  Instance& a = Add();
  a.Press(a.menus->menus.BNewGame);
  a.Press(a.menus->menus.NGMulti);
  for (int k : {3, 4, 5}) {
    a.Press(a.menus->menus.Multy[static_cast<std::size_t>(k)]);
    ASSERT_TRUE(a.app.ErrorShown());
    a.app.KeyAcknowledge();
    a.Tick();
    EXPECT_EQ(a.app.view.ScreenState, ssMultiplayer);
  }
}

TEST_F(NetGameTest, ThreeInstancesGatherStartAndPlayInStep) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  // Start waits for a full lobby; the arrows stand on each one's row.
  for (int s = 1; s <= 3; ++s) {
    Instance& in = *all[static_cast<std::size_t>(s - 1)];
    EXPECT_EQ(in.app.view.LocalSlot, s);
    EXPECT_EQ(in.screens().LobbyPrev->Y, 285 + 30 * (s - 1));
  }
  ASSERT_NO_FATAL_FAILURE(Start(3));
  EXPECT_EQ(all[2]->app.game.Player(1).Name.text(), "Ann");
  EXPECT_EQ(all[0]->app.game.Player(3).Name.text(), "P3");
  for (auto& in : all) EXPECT_EQ(in->app.view.ScreenState, ssBoard);
  // Only the player on turn has a pointer over the squares and the dice; a
  // click there elsewhere sends nothing.
  EXPECT_EQ(all[0]->host.cursor, CursorKind::Hand);
  all[1]->app.PointerMove(170, 530);
  TickAll();
  EXPECT_EQ(all[1]->host.cursor, CursorKind::Hidden);
  const std::size_t before = all[0]->app.log.Lines();
  all[1]->Click(170, 530);
  for (int i = 0; i < 20; ++i) TickAll();
  EXPECT_EQ(all[0]->app.log.Lines(), before);
  ASSERT_NO_FATAL_FAILURE(PlayTurns(5));
  ExpectSameGame();
  EXPECT_EQ(all[0]->app.game.CurrentPlayer, 3);
}

TEST_F(NetGameTest, TheLobbyAndTheBoardSayWhomTheGameWaitsFor) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  ASSERT_TRUE(RunUntil([&] { return all[2]->screens().Lobby.names.size() == 3; }));
  EXPECT_TRUE(LobbyTitle(all[2]->screens().Lobby).ends_with("   3 / 3"));
  const auto waiting = [&](std::size_t i, const std::string& line) {
    return RunUntil([&] { return all[i]->app.ui.WaitingLine == line; });
  };
  all[0]->Press(all[0]->screens().LobbyStart);
  EXPECT_TRUE(waiting(0, "Waiting for P2, P3 to press Start"));
  EXPECT_EQ(all[0]->app.view.ScreenState, ssBoard);
  EXPECT_TRUE(waiting(1, "Waiting for P3 to press Start"));
  all[1]->Press(all[1]->screens().LobbyStart);
  EXPECT_TRUE(waiting(0, "Waiting for P3 to press Start"));
  all[2]->Press(all[2]->screens().LobbyStart);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(waiting(i, "")) << i;
}

TEST_F(NetGameTest, AChatLineReachesEveryoneAndTheLogIsKept) {
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(2));
  ASSERT_NO_FATAL_FAILURE(Start(2));
  Instance& b = *all[1];
  b.app.PointerClick(700, 5);  // the chat box
  b.app.TextInput("hello");
  b.app.KeyDown(ControlKey::Enter);
  ASSERT_TRUE(RunUntil([&] {
    return all[0]->app.view.ChatLine1.shown() == "P2: hello" &&
           b.app.view.ChatLine1.shown() == "P2: hello";
  }));
  // A line longer than a chat line carries stops in the box between two
  // characters; what the sender sees in the box is what everyone reads.
  b.app.PointerClick(700, 5);
  std::string typed = "a";
  for (int i = 0; i < 130; ++i) typed += "é";
  b.app.TextInput(typed);
  const std::string held = b.screens().EChat->Text();
  // The words alone travel (the name is the seat's): "a" and 99 "é", as the
  // 100th would be cut in two.
  EXPECT_EQ(held.size(), kChatLineMax - 1);
  EXPECT_EQ(held, typed.substr(0, held.size()));
  b.app.KeyDown(ControlKey::Enter);
  ASSERT_TRUE(RunUntil([&] {
    return all[0]->app.view.ChatLine2.shown() == "P2: " + held &&
           b.app.view.ChatLine2.shown() == "P2: " + held;
  }));
  // F2 or a click on the top lines shows the last lines again.
  EXPECT_FALSE(b.app.view.ChatHistoryShown);
  EXPECT_TRUE(b.app.GameKeyDown(GameKey::ChatLines));
  EXPECT_TRUE(b.app.view.ChatHistoryShown);
  b.app.PointerClick(40, 5);
  EXPECT_FALSE(b.app.view.ChatHistoryShown);
  EXPECT_EQ(b.app.view.ChatHistory.back().shown(), "P2: " + held);
  ASSERT_NO_FATAL_FAILURE(PlayTurns(2));
  const auto path = all[0]->app.log.Path();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.parent_path().filename(), "Logs");
  EXPECT_EQ(std::filesystem::status(path.parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The line carries the words alone; the order's seat is the speaker.
  EXPECT_NE(text.str().find("\n2 CHT hello\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\n1 DIC "), std::string::npos) << text.str();
}

TEST_F(NetGameTest, AWrongPasswordLeavesTheJoinScreenAsItWas) {
  Instance& h = Add();
  Instance& j = Add();
  h.ToSessionList("");
  h.Press(h.screens().SLHost);
  h.Type(h.screens().EPassword, "moon");
  h.Press(h.screens().HostConnect);
  ASSERT_EQ(h.app.view.ScreenState, ssLobby);
  EXPECT_TRUE(h.screens().EPassword->Text().empty());  // not kept
  j.ToSessionList(HostAddress());
  ASSERT_TRUE(AwaitGames(j, 1));
  EXPECT_TRUE(j.screens().Sessions[0].Password);
  j.Press(j.screens().SLJoin);
  j.Type(j.screens().EPassword, "sun");
  j.Press(j.screens().JoinJoin);
  ASSERT_TRUE(RunUntil([&] { return j.app.ErrorShown(); }));
  j.app.KeyAcknowledge();
  EXPECT_EQ(j.app.view.ScreenState, ssJoinGame);
  EXPECT_EQ(j.screens().EPassword->Text(), "sun");
  // The right one lets the player in.
  j.Type(j.screens().EPassword, "moon");
  j.Press(j.screens().JoinJoin);
  ASSERT_TRUE(RunUntil([&] { return j.app.view.ScreenState == ssLobby; }));
}

TEST_F(NetGameTest, TheHostLeavingSavesTheGameForTheOthers) {
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(2));
  ASSERT_NO_FATAL_FAILURE(Start(2));
  ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
  all[0].reset();  // the host's program ends
  Instance& b = *all[1];
  ASSERT_TRUE(RunUntil([&] { return b.app.ErrorShown(); }));
  // The save that says when, beside the network game's own autosave (never
  // the local game's).
  std::vector<std::string> saves = ListSavedGames(b.app.view);
  std::erase(saves, "autosave-network.sav");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_TRUE(saves[0].starts_with("network-")) << saves[0];
  Game loaded;
  LoadGameFile(loaded, SaveFolder(b.app.view) / saves[0]);
  EXPECT_EQ(loaded.Player(2).Name.text(), "P2");
  EXPECT_EQ(loaded.CurrentPlayer, 2);
}

TEST_F(NetGameTest, APlayerLeavingAfterTheStartGoesBankruptEverywhereElseAndIsToldAsLeaving) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  ASSERT_NO_FATAL_FAILURE(Start(3));
  ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
  all[2].reset();
  all.pop_back();
  ASSERT_TRUE(RunUntil([&] {
    return all[0]->app.view.ChatLine1 == GameNotice("P3 left the game") &&
           all[1]->app.view.ChatLine1 == GameNotice("P3 left the game");
  }));
  Settle();
  for (auto& in : all) {
    EXPECT_EQ(in->app.game.Player(3).Bankrupt, 1);
    // The event line tells that she left, not that she went bankrupt.
    const auto& lines = in->app.ui.MessageLines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "P3 left the game"), lines.end());
  }
  ExpectSameGame();
}

TEST_F(NetGameTest, AnAddressGivenAtStartGoesStraightToThatHostsGame) {
  Instance& h = Add();
  h.ToSessionList("");
  h.Press(h.screens().SLHost);
  h.Press(h.screens().HostConnect);
  ASSERT_EQ(h.app.view.ScreenState, ssLobby);
  // A program started with --join, still on its logo.
  const int n = static_cast<int>(all.size()) + 1;
  all.push_back(std::make_unique<Instance>(dir, folder / std::to_string(n), 100 + n, false));
  Instance& j = *all.back();
  ASSERT_EQ(j.app.view.ScreenState, ssLogo);
  StartWithAddress(*j.net, HostAddress());
  ASSERT_TRUE(RunUntil([&] { return j.app.view.ScreenState == ssSessionList; }));
  EXPECT_EQ(j.screens().EAddress->Text(), HostAddress());
  ASSERT_TRUE(AwaitGames(j, 1));
  EXPECT_EQ(j.screens().Sessions[0].Session, "Session1");
  EXPECT_FALSE(j.menus->menus.BNewGame->Visible);
}

TEST_F(NetGameTest, TheListFollowsAGameFromOpenToFullToStarted) {
  Add();
  Add();
  // Someone else looks at the list all along.
  Instance watcher(dir, folder / "watcher", 99);
  watcher.ToSessionList("");
  const auto row = [&]() -> const SessionRow* {
    watcher.Tick(300);
    const auto& rows = watcher.screens().Sessions;
    return rows.size() == 1 ? &rows[0] : nullptr;
  };
  ASSERT_NO_FATAL_FAILURE(Gather(2));
  watcher.Type(watcher.screens().EAddress, HostAddress());
  watcher.app.KeyDown(ControlKey::Enter);
  ASSERT_EQ(watcher.app.view.ScreenState, ssSessionList);
  ASSERT_TRUE(RunUntil([&] { return row() && row()->Joined == 2; }));
  EXPECT_EQ(RowCount(*row()), "2/2 full");
  EXPECT_FALSE(JoinAvailable(watcher.screens()));
  ASSERT_NO_FATAL_FAILURE(Start(2));
  ASSERT_TRUE(RunUntil([&] { return row() && row()->Started; }));
  EXPECT_EQ(RowCount(*row()), "started");
  EXPECT_FALSE(JoinAvailable(watcher.screens()));
  // The host leaves: a round later the game is off the list.
  all[0].reset();
  ASSERT_TRUE(RunUntil([&] { return row() == nullptr; }));
}

TEST_F(NetGameTest, ATypedAddressThatDoesNotAnswerSaysSo) {
  // Something listens there, and never answers.
  asio::io_context io;
  asio::ip::udp::socket quiet(io, {asio::ip::make_address("127.0.0.1"), 0});
  const std::string there = "127.0.0.1:" + std::to_string(quiet.local_endpoint().port());
  Instance& a = Add();
  a.ToSessionList(there);
  ASSERT_EQ(a.app.view.ScreenState, ssSessionList);
  ASSERT_TRUE(RunUntil([&] { return a.screens().SearchNote == "No answer from " + there + "."; }))
      << a.screens().SearchNote;
  EXPECT_TRUE(a.screens().Sessions.empty());
  // What is no address at all says so at once.
  a.Type(a.screens().EAddress, "a b");
  a.app.KeyDown(ControlKey::Enter);
  ASSERT_TRUE(
      RunUntil([&] { return a.screens().SearchNote == "Not a host name or address: a b"; }));
  EXPECT_FALSE(a.app.ErrorShown());
}

TEST_F(NetGameTest, ALobbyDepartureMovesTheLaterPlayerUp) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  all[1]->Press(all[1]->screens().LobbyBack);
  EXPECT_EQ(all[1]->app.view.ScreenState, ssMultiplayer);
  Instance& c = *all[2];
  // The host's screen hears of the departure in the same round as the later
  // player or one round after it.
  ASSERT_TRUE(RunUntil(
      [&] { return c.app.view.LocalSlot == 2 && all[0]->screens().LBPlayers.size() == 2; }));
  EXPECT_EQ(c.screens().LobbyPrev->Y, 285 + 30);
  EXPECT_EQ(all[0]->screens().LBPlayers, (std::vector<std::string>{"Ann", "P3"}));
  EXPECT_FALSE(all[0]->screens().BBStartGame);
}

}  // namespace
}  // namespace kelvaro
