// The parts the host's and the joiner's sessions share: the I/O thread, the
// event queue the main thread polls, and the roster's wire form.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "net/connection.h"
#include "net/session.h"

namespace kelvaro::net {

void WriteRoster(ByteWriter& w, const Roster& r);
std::optional<Roster> ReadRoster(ByteReader& r);

class SessionBase : public Session {
 public:
  explicit SessionBase(WakeFn wake);
  ~SessionBase() override;

  std::vector<SessionEvent> Poll() override;
  bool WaitForEvent(std::chrono::milliseconds timeout) override;
  void Close() override;
  void Drop() override;
  int LocalSlot() const override { return localSlot_; }
  Roster roster() const override { return roster_; }
  bool Started() const override { return started_; }
  bool Gone(int slot) const override { return gone_.count(slot) != 0; }
  bool Lost(int slot) const override { return lost_.count(slot) != 0; }

 protected:
  // I/O thread: queue an event for the main thread and wake it.
  void Push(SessionEvent e);
  // Events queued and not yet taken by Poll().
  std::size_t Waiting();
  void RunThread();
  // I/O thread, once: close every socket.
  virtual void Shutdown() = 0;

  asio::io_context io_;
  std::set<int> ioGone_;  // I/O thread's view
  // Drop(): the session ends without a goodbye.
  std::atomic<bool> quiet_{false};

 private:
  WakeFn wake_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::thread thread_;
  std::promise<void> ranOutPromise_;
  std::future<void> ranOut_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<SessionEvent> queue_;
  std::atomic<bool> closed_{false};
  // The main thread's view, updated by Poll().
  int localSlot_ = 0;
  Roster roster_;
  bool started_ = false;
  std::set<int> gone_;
  std::set<int> lost_;
};

}  // namespace kelvaro::net
