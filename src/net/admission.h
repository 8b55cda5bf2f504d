// Who may start a handshake with the host, and how fast: a few strangers at
// once (and fewer from one address), so that connections which never finish
// cannot pile up; and wrong passwords from one address answered ever more
// slowly, so that guessing online is slow. Host's I/O thread only.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <map>
#include <string>

namespace kelvaro::net {

// Connections still in their handshake, in all and from one address.
inline constexpr int kMaxStrangers = 16;
inline constexpr int kMaxStrangersPerAddress = 4;
// Addresses whose wrong passwords are remembered (the oldest is forgotten first).
inline constexpr std::size_t kMaxRememberedAddresses = 1024;

// The computer behind an address: an IPv4 address, or the /64 of an IPv6 one
// (one computer usually owns a whole /64).
std::string AddressKey(const asio::ip::address& a);

class Admission {
 public:
  using Clock = std::chrono::steady_clock;

  // Whether a new connection from `key` may start its handshake; if so it
  // counts as a stranger until Leave().
  bool Enter(const std::string& key);
  void Leave(const std::string& key);

  // A wrong password from `key`.
  void Failed(const std::string& key, Clock::time_point now);
  // How long the next answer to `key` waits: nothing at first, then twice as
  // long for each recent wrong password, up to kMaxPenalty. A minute without a
  // wrong password forgets them.
  Clock::duration Penalty(const std::string& key, Clock::time_point now) const;

  static constexpr std::chrono::milliseconds kFirstPenalty{250};
  static constexpr std::chrono::milliseconds kMaxPenalty{8000};
  static constexpr std::chrono::seconds kForgetAfter{60};

 private:
  struct Failures {
    int count = 0;
    Clock::time_point last;
  };
  std::map<std::string, int> strangers_;
  int strangerCount_ = 0;
  std::map<std::string, Failures> failures_;
};

}  // namespace kelvaro::net
