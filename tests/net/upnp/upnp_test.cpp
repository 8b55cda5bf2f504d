// Asking a router to forward the game's port, against a fake router. The
// test makes two network namespaces joined by a veth pair: the fake router
// runs in one, this process moves into the other. Every packet (the SSDP
// search included) stays between the two; the host's own interfaces see
// nothing. Without the right to make namespaces the tests are skipped.
#include "net/upnp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "clock/timer_pacing.h"
#include "core/game.h"
#include "core/order.h"
#include "net/net_game.h"

extern char** environ;

namespace kelvaro::net {
namespace {

using namespace std::chrono_literals;
using State = PortForward::State;

constexpr const char* kRouterAddress = "10.213.0.1";
constexpr const char* kOwnAddress = "10.213.0.2";

// The two namespaces and the link between them, named after this process so
// that runs side by side do not meet.
struct Network {
  std::string router = "kvu" + std::to_string(::getpid()) + "r";
  std::string own = "kvu" + std::to_string(::getpid()) + "p";
  std::string why;  // empty when the network stands

  static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

  Network() {
    const std::string a = "kvu" + std::to_string(::getpid()) + "a";
    const std::string b = "kvu" + std::to_string(::getpid()) + "b";
    const std::vector<std::string> steps = {
        "ip netns add " + router,
        "ip netns add " + own,
        "ip link add " + a + " netns " + router + " type veth peer name " + b + " netns " + own,
        "ip -n " + router + " addr add " + kRouterAddress + "/24 dev " + a,
        "ip -n " + own + " addr add " + kOwnAddress + "/24 dev " + b,
        "ip -n " + router + " link set lo up",
        "ip -n " + own + " link set lo up",
        "ip -n " + router + " link set " + a + " up",
        "ip -n " + own + " link set " + b + " up",
        // The search for routers goes out of the default route: the veth.
        "ip -n " + own + " route add default via " + kRouterAddress,
    };
    for (const std::string& s : steps) {
      if (!Run(s + " 2>/dev/null")) {
        why = "cannot make the test's network namespaces (" + s + ")";
        return;
      }
    }
    const int fd = ::open(("/var/run/netns/" + own).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) why = "cannot enter the test's namespace";
    if (fd >= 0) ::close(fd);
  }
  ~Network() {
    // This process stays in its namespace until it ends; the names go now.
    Run("ip netns del " + router + " 2>/dev/null");
    Run("ip netns del " + own + " 2>/dev/null");
  }
};

Network* network = nullptr;

// The fake router, in its namespace, logging each request it takes.
class Router {
 public:
  explicit Router(const std::string& mode) {
    log_ = std::filesystem::temp_directory_path() /
           ("kelvaro_router_" + std::to_string(::getpid()) + "_" + mode + ".log");
    std::filesystem::remove(log_);
    const std::string logPath = log_.string();
    std::vector<std::string> args = {
        "ip",           "netns", "exec", network->router, "python3", KELVARO_FAKE_ROUTER,
        kRouterAddress, logPath, mode};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "ip", nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
  }
  ~Router() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove(log_);
  }
  bool Ready() {
    for (int i = 0; i < 200; ++i) {
      if (Log().find("\"ready\"") != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  std::string Log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The requests of one kind, each as its JSON line.
  std::vector<std::string> Requests(const std::string& action) const {
    std::vector<std::string> out;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);) {
      if (line.find("\"action\": \"" + action + "\"") != std::string::npos) out.push_back(line);
    }
    return out;
  }

 private:
  pid_t pid_ = 0;
  std::filesystem::path log_;
};

UpnpOptions Options() {
  UpnpOptions o;
  o.discoverWait = 500ms;
  // Whatever a daemon of the machine knows is not asked.
  o.ssdpDaemonSocket = "/nonexistent/minissdpd.sock";
  return o;
}

// Waits for a state other than Asking (a bound keeps a broken build from
// hanging the suite; it is no timing check).
struct Waiter {
  std::mutex m;
  std::condition_variable cv;
  bool woken = false;
  std::function<void()> Wake() {
    return [this] {
      std::lock_guard l(m);
      woken = true;
      cv.notify_all();
    };
  }
  PortForward Await(PortMapper& mapper) {
    PortForward last;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto f = mapper.TakeChanged()) last = *f;
      if (last.state != State::Asking) return last;
      std::unique_lock l(m);
      cv.wait_for(l, 100ms, [this] { return woken; });
      woken = false;
    }
    return last;
  }
};

class Upnp : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!network->why.empty()) GTEST_SKIP() << network->why;
  }
};

TEST_F(Upnp, TheRouterForwardsBothPortsAndForgetsThemAtTheEnd) {
  Router router("ok");
  ASSERT_TRUE(router.Ready());
  Waiter w;
  {
    PortMapper mapper(w.Wake(), Options());
    mapper.Forward(47123);
    const PortForward f = w.Await(mapper);
    EXPECT_EQ(f.state, State::Forwarded);
    EXPECT_EQ(f.port, 47123);
    EXPECT_EQ(f.externalAddress, "203.0.113.7");
    const auto added = router.Requests("AddPortMapping");
    ASSERT_EQ(added.size(), 2u) << router.Log();
    for (const std::string protocol : {"TCP", "UDP"}) {
      const std::string want = "\"NewExternalPort\": \"47123\", \"NewProtocol\": \"" + protocol +
                               "\", \"NewInternalPort\": \"47123\", \"NewInternalClient\": \"" +
                               kOwnAddress + "\"";
      EXPECT_TRUE(added[0].find(want) != std::string::npos ||
                  added[1].find(want) != std::string::npos)
          << want << "\n"
          << router.Log();
    }
    EXPECT_NE(added[0].find("\"NewLeaseDuration\": \"3600\""), std::string::npos);
    EXPECT_TRUE(router.Requests("DeletePortMapping").empty());
  }
  // The mapper is gone: so are the forwardings.
  const auto deleted = router.Requests("DeletePortMapping");
  ASSERT_EQ(deleted.size(), 2u) << router.Log();
  EXPECT_NE(deleted[0].find("\"NewExternalPort\": \"47123\""), std::string::npos);
}

TEST_F(Upnp, WhatARouterSaysOrThatNoneAnswered) {
  struct Case {
    const char* mode;  // nullptr: no router at all
    State want;
    int code;
    std::size_t adds;  // requests the router saw
  };
  const Case cases[] = {
      {"refuse", State::Refused, 718, 1},
      // A lease is refused, a forwarding for good is taken.
      {"permanent-only", State::Forwarded, 0, 3},
      {nullptr, State::NoRouter, 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<Router> router;
    if (c.mode) {
      router.emplace(c.mode);
      ASSERT_TRUE(router->Ready());
    }
    Waiter w;
    PortMapper mapper(w.Wake(), Options());
    mapper.Forward(5000);
    const PortForward f = w.Await(mapper);
    EXPECT_EQ(f.state, c.want) << (c.mode ? c.mode : "no router");
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.port, 5000);
    if (router) {
      EXPECT_EQ(router->Requests("AddPortMapping").size(), c.adds) << router->Log();
      EXPECT_TRUE(router->Requests("DeletePortMapping").empty());
    }
  }
}

TEST_F(Upnp, AHostShowsWhereOthersJoinAndTheForwardingEndsWithTheGame) {
  Router router("ok");
  ASSERT_TRUE(router.Ready());
  Game game;
  TimerSet timers;
  TimerPacing pace(timers);
  GameOrder order(game, pace, 1);
  net::NetGameOptions ports;
  ports.host = 0;
  ports.broadcast = false;
  ports.upnp = Options();
  auto link = std::make_unique<net::NetGame>(game, order, ports);
  net::HostRequest r;
  r.session = "Rings";
  r.player = "Ada";
  link->Host(r);
  const std::string port = std::to_string(link->Port());
  std::string note;
  for (auto deadline = std::chrono::steady_clock::now() + 60s;
       std::chrono::steady_clock::now() < deadline && note.find("join at") == std::string::npos;
       std::this_thread::sleep_for(20ms)) {
    for (const net::NetNews& e : link->Poll()) {
      if (e.kind == net::NetNews::Kind::HostNote) note = e.text;
    }
  }
  EXPECT_EQ(note, "Others can join at 203.0.113.7:" + port);
  link->Close();
  link.reset();
  const auto deleted = router.Requests("DeletePortMapping");
  ASSERT_EQ(deleted.size(), 2u) << router.Log();
  EXPECT_NE(deleted[0].find("\"NewExternalPort\": \"" + port + "\""), std::string::npos);
}

TEST(UpnpAddress, PublicOrNot) {
  for (const char* a : {"203.0.113.7", "8.8.4.4", "100.128.0.1", "172.32.0.1"}) {
    EXPECT_TRUE(PublicAddress(a)) << a;
  }
  for (const char* a : {"10.1.2.3", "172.16.0.1", "192.168.1.1", "100.64.0.1", "127.0.0.1",
                        "169.254.1.1", "0.0.0.0", "", "not an address"}) {
    EXPECT_FALSE(PublicAddress(a)) << a;
  }
}

}  // namespace
}  // namespace kelvaro::net

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Only when tests run: listing them makes no namespaces.
  std::optional<kelvaro::net::Network> net;
  if (!::testing::GTEST_FLAG(list_tests)) {
    net.emplace();
    kelvaro::net::network = &*net;
  }
  return RUN_ALL_TESTS();
}
