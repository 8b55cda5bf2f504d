// A host and a joiner in one process, over real sessions on loopback, each
// playing its seat as the headless peer does: a joiner whose game is changed
// behind its back notices at the next turn's end, takes the host's game and
// goes on in step, and writes what differed to its Logs folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/order.h"
#include "core/state_hash.h"
#include "files/board_file.h"
#include "net/net_play.h"
#include "net/session.h"
#include "sim/headless_clock.h"
#include "sim/net_peer.h"

namespace kelvaro::sim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

Game NewGame() {
  Game g;
  SetUpNewPlayers(g, 1500);
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  g.Squares = ReadBoardFile(BoardFilePath(dir ? dir : ".", "space"));
  g.CurrentPlayer = 1;
  return g;
}

struct Side {
  Game g = NewGame();
  TimerSet timers = HeadlessTimers();
  TimerPacing pace{timers};
  std::unique_ptr<net::Session> s;
  std::unique_ptr<GameOrder> order;
  std::unique_ptr<net::NetPlay> play;
  std::vector<net::SessionEvent> shown;

  void Open(std::unique_ptr<net::Session> session) {
    s = std::move(session);
    if (s->IsHost()) order = std::make_unique<GameOrder>(g, pace, 5);
    play = std::make_unique<net::NetPlay>(g, *s, order.get());
  }
  // Takes what came and plays this seat's next step, as kelvaro-sim does.
  void Step() {
    for (auto& e : play->Pump()) shown.push_back(std::move(e));
    if (!play->Started() && play->StartAvailable()) play->Start();
    if (play->Started() && play->EveryoneStarted() && play->Outstanding() == 0 && g.Winner == 0) {
      for (const Command& c : PlayOneStep(g, play->LocalSlot())) play->Submit(c);
    }
  }
};

struct ResyncTest : ::testing::Test {
  fs::path logs = fs::temp_directory_path() / ("kelvaro-resync-" + std::to_string(getpid()));
  Side host, bo;
  // The host's commands in order: whether each carried the state hash, and
  // the host's game's hash after it.
  std::vector<bool> hashed{false};
  std::vector<std::uint64_t> hostHash{0};
  int onTurn = 0;

  void SetUp() override {
    fs::remove_all(logs);
    net::HostOptions h;
    h.sessionName = "Drift";
    h.playerName = "Ada";
    h.playerCount = 2;
    h.port = 0;
    h.bindAddress = "127.0.0.1";
    h.commandsPerSecond = 20000;
    host.Open(net::Session::Host(std::move(h)));
    // The same rule as the host's: a command that ends a turn carries it.
    host.order->applied = [this](int, const Command& c) {
      hashed.push_back(c.key == CommandKey::NXT || host.g.CurrentPlayer != onTurn ||
                       host.g.Winner != 0);
      onTurn = host.g.CurrentPlayer;
      hostHash.push_back(StateHash(host.g));
    };
    net::JoinOptions j;
    j.host = "127.0.0.1";
    j.port = host.s->Port();
    j.playerName = "Bo";
    bo.Open(net::Session::Join(std::move(j)));
    bo.play->SetLogFolder(logs);
  }
  void TearDown() override { fs::remove_all(logs); }

  // Plays until `done` (a bound keeps a broken build from hanging the suite).
  bool PlayUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      if (host.g.Winner != 0) return false;
      bo.s->WaitForEvent(1ms);
      host.Step();
      bo.Step();
    }
    return false;
  }
  // Bo's game is the host's as it was after the same command.
  bool InStep() { return bo.play->Seq() > 0 && StateHash(bo.g) == hostHash.at(bo.play->Seq()); }
  std::size_t Mended() const {
    std::size_t n = 0;
    for (const auto& e : bo.shown) n += e.kind == net::SessionEvent::Kind::State;
    return n;
  }
  // The first command after `seq` that carries the host's hash (none yet:
  // past all).
  std::uint32_t NextHashed(std::uint32_t seq) {
    for (std::size_t i = seq + 1; i < hashed.size(); ++i) {
      if (hashed[i]) return static_cast<std::uint32_t>(i);
    }
    return UINT32_MAX;
  }
};

TEST_F(ResyncTest, AJoinerChangedBehindItsBackIsMendedAtTheNextTurnsEnd) {
  ASSERT_TRUE(PlayUntil([&] { return bo.g.NetworkGame && bo.play->EveryoneStarted(); }));
  struct Case {
    const char* what;
    std::function<void(Game&)> change;
  };
  const Case cases[] = {
      {"money", [](Game& g) { g.Player(2).Money += 123; }},
      {"a square's owner", [](Game& g) { g.Square(39).Owner = 2; }},
      {"the player on turn's place",
       [](Game& g) { g.Current().Position = (g.Current().Position + 7) % kSquareCount; }},
  };
  for (const Case& c : cases) {
    // A few turns in step first.
    const std::uint32_t from = bo.play->Seq();
    ASSERT_TRUE(PlayUntil([&] { return bo.play->Seq() > from + 30; })) << c.what;
    ASSERT_TRUE(InStep()) << c.what;
    const std::size_t mendedBefore = Mended();
    const std::uint32_t changedAt = bo.play->Seq();
    c.change(bo.g);
    ASSERT_FALSE(InStep()) << c.what;
    ASSERT_TRUE(PlayUntil([&] { return Mended() > mendedBefore; })) << c.what;
    EXPECT_EQ(bo.shown.back().text, net::kBackInStep);
    const net::Resync& r = *bo.play->LastResync();
    // Noticed at the first turn's end after the change at the latest (a
    // command the host applied and Bo's game refuses, or a request of Bo's
    // the host refuses, tells sooner).
    EXPECT_GE(r.noticedAt, changedAt) << c.what;
    EXPECT_LE(r.noticedAt, NextHashed(changedAt)) << c.what;
    EXPECT_GE(r.mendedAt, r.noticedAt);
    EXPECT_NE(r.ownState, r.hostState);
    EXPECT_FALSE(r.commands.empty());
    EXPECT_TRUE(InStep()) << c.what;
    // And it stays so.
    const std::uint32_t mendedAt = bo.play->Seq();
    ASSERT_TRUE(PlayUntil([&] { return bo.play->Seq() > mendedAt + 30; })) << c.what;
    EXPECT_TRUE(InStep()) << c.what;
    EXPECT_EQ(Mended(), mendedBefore + 1) << c.what;
  }
  // Each event wrote its log: both games and the commands between.
  std::size_t files = 0;
  for (const auto& f : fs::directory_iterator(logs)) {
    ++files;
    EXPECT_TRUE(f.path().filename().string().starts_with("desync-")) << f.path();
    std::ifstream in(f.path());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("## This computer's game"), std::string::npos);
    EXPECT_NE(text.str().find("## The host's game"), std::string::npos);
  }
  EXPECT_EQ(files, std::size(cases));
}

}  // namespace
}  // namespace kelvaro::sim
