// Network games through the real screens and wiring of several windows'
// logic in one process, their sessions real sockets on loopback: the host
// listens on a free port, the others find it by the typed address.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/menu_wiring.h"
#include "app/net_wiring.h"
#include "app/skin_wiring.h"
#include "files/saved_games.h"
#include "platform/text.h"
#include "ui/menu_set.h"

namespace kelvaro::nettest {

// A file's bytes (empty when it cannot be read).
inline std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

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
    net = &WireNetwork(
        app, *menus,
        std::make_unique<net::NetGame>(app.game, app.order, net::NetGameOptions{0, 1, false}));
    app.WindowOpened();
    // Saves, logs and settings go to the test's own folder, as an installed
    // game's go to the player's home; the game's data stays where it is.
    std::filesystem::create_directories(ownFolder);
    app.view.HomeDataFolder = ownFolder.string();
    app.view.HomeConfigFolder = ownFolder.string();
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
      Instance* seat = nullptr;
      for (auto& in : all) {
        if (in && in->app.view.LocalSlot == current) seat = in.get();
      }
      if (!seat) {
        // A seat the computer plays: its turn passes by itself.
        ASSERT_TRUE(RunUntil([&] {
          return Synced() && (all[0]->app.game.CurrentPlayer != current || all[0]->app.game.Winner);
        })) << "the computer's turn of seat "
            << current;
        ++done;
        continue;
      }
      Instance& on = *seat;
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
            << v.Timers.Enabled(FrameTimer) << " now " << all[0]->app.log.Lines();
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

}  // namespace kelvaro::nettest
