/*
 * Asks the local router over UPnP to forward a port to this machine for both TCP and UDP, and
 * keeps that forwarding alive until it is replaced or released. Calls to the router block, so they
 * run on a worker thread: callers queue a port or a release, and the worker takes these in order.
 * Results come back as one latest state, announced through the wake function and collected with
 * TakeChanged(). A separate check tells whether an IPv4 address lies outside the private and other
 * special ranges.
 */
#include "net/upnp.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kelvaro::net {
namespace {

constexpr const char* kDescription = "Kelvaro";
// The router's answer when it keeps forwardings only for good.
constexpr int kOnlyPermanentLeases = 725;

}  // namespace

bool PublicAddress(std::string_view ipv4) {
  in_addr a{};
  if (inet_pton(AF_INET, std::string(ipv4).c_str(), &a) != 1) return false;
  const std::uint32_t v = ntohl(a.s_addr);
  const auto in = [v](std::uint32_t net, int bits) {
    return (v >> (32 - bits)) == (net >> (32 - bits));
  };
  return !(in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10) ||
           in(0x7F000000, 8) || in(0xA9FE0000, 16) || in(0x00000000, 8));
}

// The mutex guards the queue, the stop flag and the published state; the router's data and the
// held port belong to the worker.
class PortMapper::Impl {
 public:
  Impl(WakeFn wake, UpnpOptions o)
      : wake_(std::move(wake)), o_(std::move(o)), lease_(std::to_string(o_.leaseSeconds)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Impl() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    // The worker's last act is to delete the forwarding, which needs the URLs, so they are freed
    // after the join.
    thread_.join();
    if (haveRouter_) FreeUPNPUrls(&urls_);
  }

  void Queue(std::optional<std::uint16_t> port) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(port);
    }
    cv_.notify_all();
  }

  // Hands out each change once. States are not queued: if Asking turns to Forwarded before a call,
  // the caller sees just Forwarded.
  std::optional<PortForward> TakeChanged() {
    std::lock_guard lock(mutex_);
    if (!changed_) return std::nullopt;
    changed_ = false;
    return published_;
  }

 private:
  // The worker: the jobs in order, a renewal when due; at the end the
  // forwarding goes (a Forward still queued then is not asked for at all).
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stop_) break;
      if (!jobs_.empty()) {
        const std::optional<std::uint16_t> port = jobs_.front();
        jobs_.pop_front();
        // Unlocked while the router is asked, so Queue() and TakeChanged() need not wait for the
        // network.
        lock.unlock();
        if (port) {
          DoForward(*port);
        } else {
          Remove();
        }
        lock.lock();
        continue;
      }
      if (held_ && o_.leaseSeconds != 0 && lease_ != "0") {
        // A wakeup for a new job, a stop or no reason at all just goes round the loop, which
        // checks everything again under the lock.
        if (cv_.wait_until(lock, renewAt_) == std::cv_status::timeout && jobs_.empty() && !stop_) {
          lock.unlock();
          Renew();
          lock.lock();
        }
      } else {
        cv_.wait(lock);
      }
    }
    lock.unlock();
    Remove();
  }

  void DoForward(std::uint16_t port) {
    // The old port goes first, so at most one is held.
    Remove();
    Publish({PortForward::State::Asking, port, {}, 0});
    if (!FindRouter()) {
      Publish({PortForward::State::NoRouter, port, {}, 0});
      return;
    }
    char external[64] = {};
    if (UPNP_GetExternalIPAddress(urls_.controlURL, data_.first.servicetype, external) != 0) {
      external[0] = '\0';
    }
    int code = Add(port, "TCP");
    if (code == 0) {
      code = Add(port, "UDP");
      // Both protocols or neither: a half-made forwarding is taken back.
      if (code != 0) Delete(port, "TCP");
    }
    if (code != 0) {
      // A router that stopped answering is looked for afresh next time.
      if (code < 0) ForgetRouter();
      Publish({PortForward::State::Refused, port, {}, code});
      return;
    }
    held_ = port;
    // Renewed at half the lease: 3600 seconds would give a renewal every 1800.
    renewAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(o_.leaseSeconds / 2);
    Publish({PortForward::State::Forwarded, port, external, 0});
  }

  void Renew() {
    if (!held_) return;
    Add(*held_, "TCP");
    Add(*held_, "UDP");
    renewAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(o_.leaseSeconds / 2);
  }

  void Remove() {
    if (!held_) return;
    Delete(*held_, "TCP");
    Delete(*held_, "UDP");
    held_.reset();
  }

  int Add(std::uint16_t port, const char* protocol) {
    const std::string p = std::to_string(port);
    int code = UPNP_AddPortMapping(urls_.controlURL, data_.first.servicetype, p.c_str(), p.c_str(),
                                   lanAddress_, kDescription, protocol, nullptr, lease_.c_str());
    if (code == kOnlyPermanentLeases && lease_ != "0") {
      // Kept for later calls too, which also ends the renewals in Run().
      lease_ = "0";
      code = UPNP_AddPortMapping(urls_.controlURL, data_.first.servicetype, p.c_str(), p.c_str(),
                                 lanAddress_, kDescription, protocol, nullptr, lease_.c_str());
    }
    return code;
  }

  void Delete(std::uint16_t port, const char* protocol) {
    const std::string p = std::to_string(port);
    UPNP_DeletePortMapping(urls_.controlURL, data_.first.servicetype, p.c_str(), protocol, nullptr);
  }

  bool FindRouter() {
    if (haveRouter_) return true;
    int error = 0;
    UPNPDev* devices =
        upnpDiscover(static_cast<int>(o_.discoverWait.count()), nullptr,
                     o_.ssdpDaemonSocket.empty() ? nullptr : o_.ssdpDaemonSocket.c_str(),
                     UPNP_LOCAL_PORT_ANY, 0, 2, &error);
    if (!devices) return false;
    const int found = UPNP_GetValidIGD(devices, &urls_, &data_, lanAddress_, sizeof lanAddress_);
    freeUPNPDevlist(devices);
    // 1: a router that is connected; 2: one that says it is not (asked all
    // the same); 3: a device that forwards nothing.
    if (found == 1 || found == 2) {
      haveRouter_ = true;
      return true;
    }
    // Any nonzero result has filled the URLs, so they need freeing even when the device is turned
    // down.
    if (found != 0) FreeUPNPUrls(&urls_);
    return false;
  }

  void ForgetRouter() {
    if (!haveRouter_) return;
    FreeUPNPUrls(&urls_);
    urls_ = {};
    haveRouter_ = false;
  }

  void Publish(PortForward f) {
    std::lock_guard lock(mutex_);
    if (published_ == f) return;
    published_ = std::move(f);
    changed_ = true;
    // Called on the worker with the mutex held, so the wake function must not call back into this
    // object.
    if (wake_) wake_();
  }

  WakeFn wake_;
  UpnpOptions o_;

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::optional<std::uint16_t>> jobs_;  // a port to forward, or none: release
  bool stop_ = false;
  PortForward published_;
  bool changed_ = false;

  // The worker's own.
  std::string lease_;
  bool haveRouter_ = false;
  UPNPUrls urls_{};
  IGDdatas data_{};
  char lanAddress_[64] = {};
  std::optional<std::uint16_t> held_;
  std::chrono::steady_clock::time_point renewAt_;
  std::thread thread_;
};

PortMapper::PortMapper(WakeFn wake, UpnpOptions options)
    : impl_(std::make_unique<Impl>(std::move(wake), std::move(options))) {}

PortMapper::~PortMapper() = default;

void PortMapper::Forward(std::uint16_t port) {
  impl_->Queue(port);
}

void PortMapper::Release() {
  impl_->Queue(std::nullopt);
}

std::optional<PortForward> PortMapper::TakeChanged() {
  return impl_->TakeChanged();
}

}  // namespace kelvaro::net
