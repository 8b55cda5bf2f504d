// Whole network games of `kelvaro-sim net` peers in separate processes over
// loopback: a host and joiners reach byte-identical saved games; a joiner
// that leaves gives his squares back, one that loses the link (stopped,
// killed) keeps his seat and comes back to it.
#include "sim/net_peer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "files/saved_games.h"
#include "sim/replay.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the peers this
// process's environment.
extern char** environ;

namespace kelvaro::sim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program is expected in the game folder itself, or in the current folder when the variable is
// not set.
fs::path Sim() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  return fs::path(dir ? dir : ".") / "kelvaro-sim";
}

// One kelvaro-sim process with its output in files of `dir`.
struct Process {
  // Above 0 while there is a child to end and collect; 0 when the spawn failed or Wait has already
  // collected it.
  pid_t pid = 0;
  fs::path out, err;

  // Output goes to files and not to pipes: a peer never blocks on a full pipe, and the tests can
  // read the text again and again while it runs. `args` is taken by value because argv needs
  // writable strings that last until the spawn.
  Process(const fs::path& dir, const std::string& tag, std::vector<std::string> args)
      : out(dir / (tag + ".out")), err(dir / (tag + ".err")) {
    args.insert(args.begin(), Sim().string());
    std::vector<char*> argv;
    // These point into the strings of `args`, so the vector must not change from here until
    // posix_spawn has returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // O_TRUNC empties what an earlier process with the same tag wrote. A second "host" or a
    // restarted "Cy" therefore starts with clean output, and its port or seat is not mistaken for
    // the old one.
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&fa);
  }
  // An ASSERT that leaves a test early still ends its peers here. SIGKILL also ends a stopped
  // process, and waitpid collects it so that no zombie stays behind.
  ~Process() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // Waits for the process to end; its exit status, -1 if it did not exit.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    // Once collected, the number may be given to another process; clearing it keeps the destructor
    // from killing a stranger.
    pid = 0;
    // A process ended by a signal has no exit status and gives -1, so tests that kill a joiner do
    // not check the result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Errors() const {
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The text after `prefix` on the first output line that starts with it.
  std::string AwaitLine(const std::string& prefix) const {
    // Reads the whole output anew every 10 ms for up to 60 seconds. When the time runs out the
    // result is empty, which callers must check before they use it as a port or seat.
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
      std::istringstream lines(Output());
      for (std::string line; std::getline(lines, line);) {
        // With the prefix "port ", a line "port 4321" gives "4321".
        if (line.starts_with(prefix)) return line.substr(prefix.size());
      }
      std::this_thread::sleep_for(10ms);
    }
    return {};
  }
};

// A missing file reads as empty, so two missing saves would compare equal. That is why the tests
// first make sure that the host's save has bytes.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test its own folder, where Host and Join start peers and put their output and saved
// games. The folder goes in TearDown, after the peers held by the test body have been ended by
// their destructors.
struct NetGameTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time apart.
    dir = fs::temp_directory_path() /
          ("kelvaro-net-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process numbers come round again, so a folder left by an interrupted run may bear the same
    // name.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::unique_ptr<Process> Host(int players, std::vector<std::string> more = {}) {
    // Port 0 lets the system choose a free port. The host prints the one it got, and the tests
    // take it from the "port " line to pass to Join.
    std::vector<std::string> args = {"net",       "host",
                                     "--port",    "0",
                                     "--players", std::to_string(players),
                                     "--save",    (dir / "host.sav").string()};
    args.insert(args.end(), more.begin(), more.end());
    return std::make_unique<Process>(dir, "host", args);
  }
  std::unique_ptr<Process> Join(const std::string& port, const std::string& name,
                                std::vector<std::string> more = {}) {
    // The name serves three times: as the player's name, as the tag of the output files and as the
    // name of the saved game. Two joiners running at once therefore need different names.
    std::vector<std::string> args = {
        "net",    "join", "--address", "127.0.0.1:" + port,
        "--name", name,   "--save",    (dir / (name + ".sav")).string()};
    args.insert(args.end(), more.begin(), more.end());
    return std::make_unique<Process>(dir, name, args);
  }
};

TEST_F(NetGameTest, ThreeProcessesPlayAWholeGameToTheSameState) {
  auto host = Host(3, {"--seed", "11", "--max-turns", "300"});
  const std::string port = host->AwaitLine("port ");
  ASSERT_FALSE(port.empty()) << host->Errors();
  // The peers get different seeds, so equal saves show that the state comes from what they
  // exchange and not from equal random numbers.
  auto bo = Join(port, "Bo", {"--seed", "12"});
  auto cy = Join(port, "Cy", {"--seed", "13"});
  // The order of the waits does not matter: nobody reads from the peers as they run, and a peer
  // that has ended stays collectable.
  EXPECT_EQ(bo->Wait(), 0) << bo->Errors();
  EXPECT_EQ(cy->Wait(), 0) << cy->Errors();
  EXPECT_EQ(host->Wait(), 0) << host->Errors();
  const std::string saved = Bytes(dir / "host.sav");
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(Bytes(dir / "Bo.sav") == saved);
  EXPECT_TRUE(Bytes(dir / "Cy.sav") == saved);
  Game g;
  ReadSaveFile(g, dir / "host.sav");
  EXPECT_EQ(g.PlayerCount, 3);
  int owned = 0;
  for (const TLand& land : g.Squares) owned += land.Owner != 0;
  EXPECT_GT(owned, 0);  // the game was played, not just opened
}

TEST_F(NetGameTest, AJoinerWhoLeavesGivesHisSquaresBackAndTheOthersGoOn) {
  auto host = Host(3, {"--seed", "21", "--max-turns", "2000"});
  const std::string port = host->AwaitLine("port ");
  ASSERT_FALSE(port.empty()) << host->Errors();
  auto bo = Join(port, "Bo", {"--seed", "22"});
  auto cy = Join(port, "Cy", {"--seed", "23"});
  // Both joiners start at once, so Cy may get seat 2 or seat 3; his own output tells which.
  // Waiting for it also makes sure that he is in the game before he leaves.
  const std::string slot = cy->AwaitLine("playing as ");
  ASSERT_FALSE(slot.empty()) << cy->Errors();
  // SIGTERM lets the program say goodbye, unlike the SIGSTOP and SIGKILL of the later tests, after
  // which the seat is kept for him.
  kill(cy->pid, SIGTERM);  // he leaves on purpose
  cy->Wait();
  EXPECT_EQ(bo->Wait(), 0) << bo->Errors();
  EXPECT_EQ(host->Wait(), 0) << host->Errors();
  const std::string saved = Bytes(dir / "host.sav");
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(Bytes(dir / "Bo.sav") == saved);
  Game g;
  ReadSaveFile(g, dir / "host.sav");
  const int gone = std::stoi(slot);
  EXPECT_EQ(g.Player(gone).Bankrupt, 1);
  // None of his squares may still name him as owner, whoever holds them at the end.
  for (const TLand& land : g.Squares) EXPECT_NE(land.Owner, gone);
  EXPECT_NE(g.CurrentPlayer, gone);
}

TEST_F(NetGameTest, TheLastPlayerLeftWins) {
  auto host = Host(2, {"--password", "comet", "--max-turns", "20000"});
  const std::string port = host->AwaitLine("port ");
  ASSERT_FALSE(port.empty()) << host->Errors();
  auto bo = Join(port, "Bo", {"--password", "comet"});
  ASSERT_FALSE(bo->AwaitLine("playing as ").empty()) << bo->Errors();
  kill(bo->pid, SIGTERM);
  bo->Wait();
  EXPECT_EQ(host->Wait(), 0) << host->Errors();
  Game g;
  ReadSaveFile(g, dir / "host.sav");
  // Seat 1 is the host's; with Bo bankrupt he is the only one left.
  EXPECT_EQ(g.Winner, 1);
  EXPECT_EQ(g.Player(2).Bankrupt, 1);
}

// A kept network game goes on between other processes: the joiner named as
// a seat takes it, the seat nobody takes is the computer's, and both end with
// the same game.
TEST_F(NetGameTest, ASavedGameGoesOnWithTheComputerInTheSeatNobodyTook) {
  {
    // The limit of 12 turns ends the processes early and leaves a saved game to go on with.
    auto host = Host(3, {"--seed", "21", "--max-turns", "12"});
    const std::string port = host->AwaitLine("port ");
    ASSERT_FALSE(port.empty()) << host->Errors();
    auto bo = Join(port, "Bo", {"--seed", "22"});
    auto cy = Join(port, "Cy", {"--seed", "23"});
    EXPECT_EQ(bo->Wait(), 0) << bo->Errors();
    EXPECT_EQ(cy->Wait(), 0) << cy->Errors();
    EXPECT_EQ(host->Wait(), 0) << host->Errors();
  }
  const fs::path kept = dir / "kept.sav";
  // Moved away because the second host saves under the same name: the host.sav read later can then
  // only be the new one.
  fs::rename(dir / "host.sav", kept);
  Game before;
  ReadSaveFile(before, kept);
  // Bo and Cy joined at once: either may have the second seat.
  const int cySeat = before.Player(2).Name.text() == "Cy" ? 2 : 3;
  // The joiners' seats are 2 and 3, which add up to 5: with Cy in 2, Bo has 3.
  const int boSeat = 5 - cySeat;
  ASSERT_EQ(before.Player(cySeat).Name.text(), "Cy");
  ASSERT_EQ(before.Player(boSeat).Human, 1);

  // Two players for a game of three seats: the host and one joiner. Bo's seat stays free and goes
  // to the computer.
  Process host(dir, "host",
               {"net", "host", "--port", "0", "--load", kept.string(), "--players", "2", "--seed",
                "24", "--max-turns", "40", "--save", (dir / "host.sav").string()});
  const std::string port = host.AwaitLine("port ");
  ASSERT_FALSE(port.empty()) << host.Errors();
  // Written in small letters, the name must still find the seat of "Cy".
  auto cy = Join(port, "cy", {"--seed", "25"});
  EXPECT_EQ(cy->AwaitLine("playing as "), std::to_string(cySeat)) << cy->Errors();
  EXPECT_EQ(cy->Wait(), 0) << cy->Errors();
  EXPECT_EQ(host.Wait(), 0) << host.Errors();
  const std::string saved = Bytes(dir / "host.sav");
  ASSERT_EQ(saved.size(), kSaveRecordSize);
  EXPECT_TRUE(Bytes(dir / "cy.sav") == saved);
  Game after;
  ReadSaveFile(after, dir / "host.sav");
  EXPECT_EQ(after.Player(boSeat).Human, 0);
  EXPECT_EQ(after.Player(cySeat).Human, 1);
}

// A joiner whose program is silent for a while (a paused laptop) keeps his
// seat: the game waits for him, and when he resumes he is back in it.
TEST_F(NetGameTest, AStoppedJoinerKeepsHisSeatAndEveryoneEndsAlike) {
  auto host = Host(3, {"--seed", "21", "--max-turns", "300", "--pace", "20"});
  const std::string port = host->AwaitLine("port ");
  ASSERT_FALSE(port.empty()) << host->Errors();
  auto bo = Join(port, "Bo", {"--pace", "20"});
  auto cy = Join(port, "Cy", {"--pace", "20"});
  ASSERT_FALSE(cy->AwaitLine("playing as ").empty()) << cy->Errors();
  std::this_thread::sleep_for(2s);  // mid-game
  // A stopped process keeps its socket open but sends nothing, so the host can only tell by the
  // silence that he is gone. The 30 seconds must outlast the host's patience, or the "lost the
  // connection" message checked below would not come.
  kill(cy->pid, SIGSTOP);
  std::this_thread::sleep_for(30s);
  kill(cy->pid, SIGCONT);
  EXPECT_EQ(cy->Wait(), 0) << cy->Errors();
  EXPECT_EQ(bo->Wait(), 0) << bo->Errors();
  EXPECT_EQ(host->Wait(), 0) << host->Errors();
  EXPECT_NE(host->Errors().find("Cy lost the connection"), std::string::npos) << host->Errors();
  EXPECT_NE(cy->Errors().find("back in the game"), std::string::npos) << cy->Errors();
  const std::string saved = Bytes(dir / "host.sav");
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(Bytes(dir / "Bo.sav") == saved);
  EXPECT_TRUE(Bytes(dir / "Cy.sav") == saved);
  Game g;
  ReadSaveFile(g, dir / "host.sav");
  // The wait for Cy must not have ended with the computer in his seat.
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(g.Player(s).Human, 1) << s;
}

// A joiner killed and started again with the same name in the same folder
// takes his seat back with the key he kept; while he was away the computer
// played it, and stops when he is back.
TEST_F(NetGameTest, AKilledJoinerStartedAgainTakesHisSeatBack) {
  // The short --lost-wait makes the host hand the seat over soon; the test above leaves it at its
  // default and expects no computer.
  auto host = Host(3, {"--seed", "21", "--max-turns", "300", "--pace", "20", "--lost-wait", "1"});
  const std::string port = host->AwaitLine("port ");
  ASSERT_FALSE(port.empty()) << host->Errors();
  auto bo = Join(port, "Bo", {"--pace", "20"});
  auto cy = Join(port, "Cy", {"--pace", "20"});
  ASSERT_FALSE(cy->AwaitLine("playing as ").empty()) << cy->Errors();
  std::this_thread::sleep_for(2s);
  kill(cy->pid, SIGKILL);
  // Collects the killed process; its status would be -1 and says nothing.
  cy->Wait();
  // The wait runs out: the computer plays Cy's seat.
  const auto until = std::chrono::steady_clock::now() + 60s;
  // Cy may only come back after the computer has taken over, or the test would not cover the
  // handing back. The loop also ends after 60 seconds, so the message is looked for once more
  // below.
  while (host->Errors().find("the computer plays for Cy") == std::string::npos &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_NE(host->Errors().find("the computer plays for Cy"), std::string::npos) << host->Errors();
  // The same name also means the same output files, so from here on the errors of "Cy" are those
  // of the new process.
  auto again = Join(port, "Cy", {"--pace", "20"});
  EXPECT_EQ(again->Wait(), 0) << again->Errors();
  EXPECT_EQ(bo->Wait(), 0) << bo->Errors();
  EXPECT_EQ(host->Wait(), 0) << host->Errors();
  EXPECT_NE(host->Errors().find("Cy is back"), std::string::npos) << host->Errors();
  const std::string saved = Bytes(dir / "host.sav");
  ASSERT_FALSE(saved.empty());
  EXPECT_TRUE(Bytes(dir / "Bo.sav") == saved);
  EXPECT_TRUE(Bytes(dir / "Cy.sav") == saved);
  Game g;
  ReadSaveFile(g, dir / "host.sav");
  // Cy's seat was the computer's for a while and must be marked human again at the end.
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(g.Player(s).Human, 1) << s;
}

TEST_F(NetGameTest, RefusalsAndBadArguments) {
  auto host = Host(2, {"--password", "comet"});
  const std::string port = host->AwaitLine("port ");
  ASSERT_FALSE(port.empty()) << host->Errors();
  auto wrong = Join(port, "Eve", {"--password", "meteor"});
  // A refusal by the host has its own exit status, apart from that of bad arguments. The host
  // itself goes on waiting for a player and is ended by its destructor.
  EXPECT_EQ(wrong->Wait(), kExitRefused);
  EXPECT_NE(wrong->Errors().find("The password is not right."), std::string::npos)
      << wrong->Errors();
  // In order: no mode, an unknown mode, no port, too many players, a save that does not exist, no
  // name, a port above 65535, and a turn limit, which a joiner may not set. All must end with the
  // status for bad input, even while a real host is listening.
  for (std::vector<std::string> bad : {
           std::vector<std::string>{"net"},
           {"net", "serve"},
           {"net", "host", "--players", "2"},
           {"net", "host", "--port", "0", "--players", "5"},
           {"net", "host", "--port", "0", "--load", (dir / "none.sav").string()},
           {"net", "join", "--address", "127.0.0.1:" + port},
           {"net", "join", "--address", "127.0.0.1:99999", "--name", "Bo"},
           {"net", "join", "--address", "127.0.0.1:" + port, "--name", "Bo", "--max-turns", "3"},
       }) {
    // The processes run one after another, so they can share a tag; each overwrites the files of
    // the one before.
    Process p(dir, "bad", bad);
    EXPECT_EQ(p.Wait(), kExitBadInput) << bad.back();
  }
}

}  // namespace
}  // namespace kelvaro::sim
