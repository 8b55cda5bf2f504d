// Network games through the real screens and wiring of several windows'
// logic in one process, their sessions real sockets on loopback: the host
// listens on a free port, the others find it by the typed address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <asio.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/menu_wiring.h"
#include "app/net_wiring.h"
#include "app/session_link.h"
#include "app/skin_wiring.h"
#include "core/saved_games.h"
#include "platform/text.h"
#include "ui/menu_set.h"

namespace kelvaro {
namespace {

struct QuietHost : AppHost {
  void SetCursor(CursorKind kind) override { cursor = kind; }
  CursorKind cursor = CursorKind::Arrow;
};

// One player's program: the window's logic on the generated game data.
struct Instance {
  Instance(const std::string& dir, const std::filesystem::path& ownFolder, int seed,
           bool pastLogo = true)
      : app(host, dir, static_cast<std::uint64_t>(seed)), text(GameFontPath(dir)) {
    app.surface.Text = &text;
    app.controls.Text = &text;
    WireSkin(app);
    menus = &WireMenus(app);
    // Loopback only: no broadcast, any free port.
    net = &WireNetwork(app, *menus, MakeSessionLink(app.game, app.order, {0, 1, false}));
    app.FormCreate();
    // Saves and logs go to the test's own folder.
    std::filesystem::create_directories(ownFolder);
    app.view.AppFolder = ownFolder.string();
    if (pastLogo) app.PointerClick(400, 300);
  }
  void Tick(std::uint64_t step = 30) {
    t += step;
    app.AdvanceClock(t);
    app.PollNetwork();
  }
  void Press(const ImageSprite* b) {
    ASSERT_TRUE(b->Visible);
    app.PointerMove(static_cast<int>(b->X) + 5, static_cast<int>(b->Y) + 5);
    app.PointerClick(static_cast<int>(b->X) + 5, static_cast<int>(b->Y) + 5);
  }
  void Type(EditBox* box, const std::string& s) {
    app.PointerClick(box->Bounds.Left + 3, box->Bounds.Top + 3);
    while (!box->Text().empty()) app.KeyDown(ControlKey::Backspace);
    app.TextInput(s);
  }
  void Click(int x, int y) {
    app.PointerMove(x, y);
    app.PointerClick(x, y);
  }
  // From the main menu to the list of games, read at `address`.
  void ToSessionList(const std::string& address) {
    Press(menus->menus.BNewGame);
    Press(menus->menus.NGMulti);
    net->screens.EAddress->SetText(address);
    Press(menus->menus.Multy[2]);  // TCP/IP
    for (int i = 0; i < 20 && app.view.ScreenState != ssSessionList; ++i) Tick();
  }
  NetScreens& screens() { return net->screens; }

  QuietHost host;
  App app;
  TtfText text;
  MenuSet* menus = nullptr;
  NetWiring* net = nullptr;
  std::uint64_t t = 0;
};

class NetGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* d = std::getenv("KELVARO_GAME_DIR");
    ASSERT_NE(d, nullptr);
    dir = d;
    folder = std::filesystem::temp_directory_path() /
             ("kelvaro_net_game_" + std::to_string(::getpid()) + "_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    all.clear();
    std::filesystem::remove_all(folder);
  }

  Instance& Add() {
    const int n = static_cast<int>(all.size()) + 1;
    all.push_back(std::make_unique<Instance>(dir, folder / std::to_string(n), 100 + n));
    return *all.back();
  }
  void TickAll(std::uint64_t step = 30) {
    for (auto& in : all) {
      if (in) in->Tick(step);
    }
  }
  // Runs every instance's loop until `done` holds (the sockets need real
  // time); false when it never does. The bound is wall time, not rounds, so a
  // busy machine that delivers the sockets' data late does not fail a test.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      TickAll(300);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The list of games shows `count` rows (the answers come while the
  // window runs on).
  bool AwaitGames(Instance& in, std::size_t count) {
    return RunUntil([&] {
      return in.app.view.ScreenState == ssSessionList && in.screens().Sessions.size() == count;
    });
  }
  std::string HostAddress() { return "127.0.0.1:" + std::to_string(all[0]->net->link->Port()); }
  // The first instance hosts a game of `players`; the next ones join it by
  // the typed address.
  void Gather(int players, const std::string& password = "") {
    Instance& h = *all[0];
    h.ToSessionList("");
    ASSERT_EQ(h.app.view.ScreenState, ssSessionList);
    h.Type(h.screens().PlayerName, "Ann");
    h.Press(h.screens().SLHost);
    h.Press(h.screens().HostPlayers[static_cast<std::size_t>(players - 2)]);
    h.Type(h.screens().EPassword, password);
    h.Press(h.screens().HostConnect);
    ASSERT_FALSE(h.app.ErrorShown());
    ASSERT_EQ(h.app.view.ScreenState, ssLobby);
    for (std::size_t i = 1; i < all.size(); ++i) {
      Instance& j = *all[i];
      j.ToSessionList(HostAddress());
      ASSERT_TRUE(AwaitGames(j, 1));
      EXPECT_EQ(j.screens().Sessions[0].Player, "Ann");
      j.Type(j.screens().PlayerName, "P" + std::to_string(i + 1));
      j.Press(j.screens().SLJoin);
      j.Type(j.screens().EPassword, password);
      j.Press(j.screens().JoinJoin);
      ASSERT_TRUE(RunUntil([&] { return j.app.view.ScreenState == ssLobby; }));
    }
  }
  void Start(int players) {
    for (auto& in : all) {
      ASSERT_TRUE(RunUntil([&] { return in->screens().BBStartGame; }));
      in->Press(in->screens().LobbyStart);
    }
    ASSERT_TRUE(RunUntil([&] {
      for (auto& in : all) {
        if (in->app.game.StartedCount != players) return false;
      }
      return true;
    }));
  }
  // The player on turn plays: roll, buy when offered, end the turn. The
  // clock runs a walk's step per round.
  void PlayTurns(int turns) {
    for (int done = 0; done < turns;) {
      const int current = all[0]->app.game.CurrentPlayer;
      Instance& on = *all[static_cast<std::size_t>(current - 1)];
      const Game& g = on.app.game;
      const View& v = on.app.view;
      const auto& a = g.Actions;
      const std::size_t before = all[0]->app.log.Lines();
      bool clicked = true;
      if (Walking(v)) {
        clicked = false;
      } else if (g.NewsDeck.Current > 0 || g.AlienDeck.Current > 0) {
        on.Click(600, 545);
      } else if (a[actBuyLand].Enabled && a[actBuyLand].Visible) {
        on.Click(110, 525);
      } else if (a[actDice].Enabled && a[actDice].Visible && g.Current().Money >= 0) {
        on.Click(170, 530);
      } else if (a[actNext].Enabled && a[actNext].Visible && g.Current().Money >= 0) {
        on.Click(30, 580);
        ++done;
      } else if (a[actPay].Visible) {
        on.Click(110, 550);
      } else if (a[actWait].Visible) {
        on.Click(110, 580);
      } else {
        clicked = false;
      }
      if (clicked) {
        // Until everyone has applied the click's command and walked.
        ASSERT_TRUE(RunUntil([&] { return Synced() && all[0]->app.log.Lines() > before; }))
            << "player " << current << " screen " << int(v.ScreenState) << " dice "
            << a[actDice].Enabled << a[actDice].Visible << " next " << a[actNext].Enabled
            << a[actNext].Visible << " buy " << a[actBuyLand].Enabled << a[actBuyLand].Visible
            << " cards " << g.NewsDeck.Current << g.AlienDeck.Current << " started "
            << g.StartedCount << " slot " << v.LocalSlot << " lines " << before << " error "
            << on.app.ErrorShown() << " money " << g.Current().Money << " timer "
            << v.Timers.Enabled(DXTimer) << " now " << all[0]->app.log.Lines();
      }
      TickAll(300);
    }
    Settle();
  }
  // Every instance shows the same game and no token walks.
  bool Synced() {
    const SaveRecord first = MakeSaveRecord(all[0]->app.game);
    for (auto& in : all) {
      if (Walking(in->app.view) || MakeSaveRecord(in->app.game) != first) return false;
    }
    return true;
  }
  // Every instance has applied every command and finished its walk.
  void Settle() {
    RunUntil([&] { return Synced(); });
    for (int i = 0; i < 5; ++i) TickAll();
  }
  void ExpectSameGame() {
    const SaveRecord first = MakeSaveRecord(all[0]->app.game);
    for (std::size_t i = 1; i < all.size(); ++i) {
      EXPECT_TRUE(MakeSaveRecord(all[i]->app.game) == first) << "instance " << i + 1;
    }
  }

  std::string dir;
  std::filesystem::path folder;
  std::vector<std::unique_ptr<Instance>> all;
};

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
  // Only the player on turn has a pointer; a click elsewhere sends nothing.
  EXPECT_EQ(all[0]->host.cursor, CursorKind::Hand);
  EXPECT_EQ(all[1]->host.cursor, CursorKind::Hidden);
  const std::size_t before = all[0]->app.log.Lines();
  all[1]->Click(170, 530);
  for (int i = 0; i < 20; ++i) TickAll();
  EXPECT_EQ(all[0]->app.log.Lines(), before);
  ASSERT_NO_FATAL_FAILURE(PlayTurns(5));
  ExpectSameGame();
  EXPECT_EQ(all[0]->app.game.CurrentPlayer, 3);
}

TEST_F(NetGameTest, AChatLineReachesEveryoneAndTheLogIsKept) {
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(2));
  ASSERT_NO_FATAL_FAILURE(Start(2));
  Instance& b = *all[1];
  b.app.PointerClick(305, 5);
  b.app.TextInput("hello");
  b.app.KeyDown(ControlKey::Enter);
  ASSERT_TRUE(RunUntil([&] {
    return all[0]->app.view.ChatLine1 == "P2: hello" && b.app.view.ChatLine1 == "P2: hello";
  }));
  ASSERT_NO_FATAL_FAILURE(PlayTurns(2));
  const auto path = all[0]->app.log.Path();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.parent_path().filename(), "Logs");
  EXPECT_EQ(std::filesystem::status(path.parent_path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\n2 CHT P2: hello\n"), std::string::npos) << text.str();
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
    return all[0]->app.view.ChatLine1 == "P3 left the game" &&
           all[1]->app.view.ChatLine1 == "P3 left the game";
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
