// Commands through a host with three joiners on loopback: how many per second
// reach every instance, and how long one takes from its send to its arrival
// at the last instance (median and 99th percentile).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/session.h"

namespace {

using namespace std::chrono_literals;
using kelvaro::net::Session;
using kelvaro::net::SessionEvent;
using Clock = std::chrono::steady_clock;

// Four instances polled by one thread, woken by any of them.
struct Table {
  std::mutex m;
  std::condition_variable cv;
  bool woken = false;
  std::vector<std::unique_ptr<Session>> s;
  std::vector<std::uint32_t> lastSeq = std::vector<std::uint32_t>(4, 0);

  Table() {
    auto wake = [this] {
      {
        std::lock_guard l(m);
        woken = true;
      }
      cv.notify_one();
    };
    kelvaro::net::HostOptions h;
    h.sessionName = "bench";
    h.playerName = "Host";
    h.playerCount = 4;
    h.port = 0;
    h.bindAddress = "127.0.0.1";
    // Commands as fast as they go: no flood limit to measure.
    h.commandsPerSecond = 1000000;
    s.push_back(Session::Host(h, wake));
    for (int i = 2; i <= 4; ++i) {
      kelvaro::net::JoinOptions j;
      j.host = "127.0.0.1";
      j.port = s[0]->Port();
      j.playerName = std::string(1, static_cast<char>('0' + i));
      s.push_back(Session::Join(j, wake));
      // Joins are taken one at a time so the slots are known.
      while (s.back()->LocalSlot() == 0) Pump();
    }
  }
  // Waits for a wake-up and takes every instance's events.
  void Pump() {
    {
      std::unique_lock l(m);
      cv.wait_for(l, 100ms, [this] { return woken; });
      woken = false;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
      for (const SessionEvent& e : s[i]->Poll()) {
        if (e.kind == SessionEvent::Kind::Command) lastSeq[i] = e.seq;
      }
    }
  }
  // Until every instance has applied command `seq`.
  void AwaitEverywhere(std::uint32_t seq) {
    while (*std::min_element(lastSeq.begin(), lastSeq.end()) < seq) Pump();
  }
};

void BM_CommandsPerSecond(benchmark::State& state) {
  Table t;
  std::uint32_t seq = t.lastSeq[0];
  const int batch = 1000;
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) t.s[1]->Send("DIC 34");
    seq += batch;
    t.AwaitEverywhere(seq);
  }
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_CommandsPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SendToApplyLatency(benchmark::State& state) {
  Table t;
  std::uint32_t seq = t.lastSeq[0];
  std::vector<double> us;
  for (auto _ : state) {
    const auto start = Clock::now();
    t.s[1]->Send("NXT ");
    t.AwaitEverywhere(++seq);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}
BENCHMARK(BM_SendToApplyLatency)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
