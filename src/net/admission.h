// Who may start a handshake with the host, and how fast: a few strangers at
// once (and fewer from one address), so that connections which never finish
// cannot pile up, and a newcomer from a less crowded address still finds a
// place; wrong passwords from one address answered ever more slowly, and
// passwords tried at a bounded pace for the host as a whole, so that
// guessing online is slow from one address and from many. Host's I/O thread
// only.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <map>
#include <string>

namespace kelvaro::net {

// Connections still in their handshake, in all and from one address.
inline constexpr int kMaxStrangers = 64;
inline constexpr int kMaxStrangersPerAddress = 4;
// Addresses whose wrong passwords are remembered (the oldest is forgotten first).
inline constexpr std::size_t kMaxRememberedAddresses = 1024;
// Passwords the host lets be tried, whatever the number of addresses: this
// many a second on average, and as many at once.
inline constexpr int kTriesPerSecond = 10;

// The computer behind an address: an IPv4 address, or the /64 of an IPv6 one
// (one computer usually owns a whole /64).
std::string AddressKey(const asio::ip::address& a);

class Admission {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Entry {
    Admitted,  // a stranger until Leave()
    Refused,   // its address has its share already
    Full,      // every place is taken: one may be given up (GivesWay)
  };
  // Whether a new connection from `key` may start its handshake.
  Entry Enter(const std::string& key);
  void Leave(const std::string& key);
  // Strangers from `key` now.
  int Strangers(const std::string& key) const;
  // Whether, the places all taken, a stranger from `held` gives way to a
  // newcomer from `newcomer`: its address holds more strangers than the
  // newcomer's does. Those of the most crowded address go first.
  bool GivesWay(const std::string& held, const std::string& newcomer) const {
    return Strangers(held) > Strangers(newcomer);
  }

  // A wrong password from `key`.
  void Failed(const std::string& key, Clock::time_point now);
  // How long the next answer to `key` waits: nothing at first, then twice as
  // long for each recent wrong password, up to kMaxPenalty. A minute without a
  // wrong password forgets them.
  Clock::duration Penalty(const std::string& key, Clock::time_point now) const;

  // One password try for the host as a whole (a stranger is given what it
  // needs to prove one): true when the pace allows it now, and it is taken.
  bool TakeTry(Clock::time_point now);
  // How long until TakeTry() can succeed.
  Clock::duration UntilTry(Clock::time_point now) const;

  static constexpr std::chrono::milliseconds kFirstPenalty{250};
  static constexpr std::chrono::milliseconds kMaxPenalty{8000};
  static constexpr std::chrono::seconds kForgetAfter{60};

 private:
  struct Failures {
    int count = 0;
    Clock::time_point last;
  };
  double TriesAt(Clock::time_point now) const;

  std::map<std::string, int> strangers_;
  int strangerCount_ = 0;
  std::map<std::string, Failures> failures_;
  // Tries in hand (at most kTriesPerSecond), as of triesAt_.
  double tries_ = kTriesPerSecond;
  Clock::time_point triesAt_{};
};

}  // namespace kelvaro::net
