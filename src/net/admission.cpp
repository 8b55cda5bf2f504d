/*
 * Counts connections still in their handshake, slows repeated wrong passwords and paces password
 * tries for the whole host, all in memory and without locks. The caller owes one Leave for each
 * Admitted and none for Refused or Full, because the count per address and the total move
 * together. Failed and Penalty share the failure map; TakeTry and UntilTry draw on one token
 * bucket through TriesAt.
 */
#include "net/admission.h"

#include <algorithm>

namespace kelvaro::net {

std::string AddressKey(const asio::ip::address& a) {
  if (a.is_v4()) {
    const auto b = a.to_v4().to_bytes();
    return std::string(b.begin(), b.end());
  }
  const auto v6 = a.to_v6();
  // An IPv4 address wrapped in IPv6 is reduced to its four bytes, so both spellings of it share
  // one key.
  if (v6.is_v4_mapped()) return AddressKey(asio::ip::make_address_v4(asio::ip::v4_mapped, v6));
  const auto b = v6.to_bytes();
  return std::string(b.begin(), b.begin() + 8);
}

Admission::Entry Admission::Enter(const std::string& key) {
  const auto it = strangers_.find(key);
  const int mine = it == strangers_.end() ? 0 : it->second;
  // Tested before the total, so Full tells the caller that this address still had room of its own.
  if (mine >= kMaxStrangersPerAddress) return Entry::Refused;
  if (strangerCount_ >= kMaxStrangers) return Entry::Full;
  ++strangers_[key];
  ++strangerCount_;
  return Entry::Admitted;
}

int Admission::Strangers(const std::string& key) const {
  const auto it = strangers_.find(key);
  return it == strangers_.end() ? 0 : it->second;
}

double Admission::TriesAt(Clock::time_point now) const {
  if (now <= triesAt_) return tries_;
  // With 4 tries in hand, 0.3 s later there are 7; a second later the cap holds them at 10.
  const double grown =
      tries_ + kTriesPerSecond * std::chrono::duration<double>(now - triesAt_).count();
  return std::min<double>(grown, kTriesPerSecond);
}

bool Admission::TakeTry(Clock::time_point now) {
  const double have = TriesAt(now);
  if (have < 1.0) return false;
  tries_ = have - 1.0;
  // Never moves back, or the same stretch of time would be credited twice.
  triesAt_ = std::max(now, triesAt_);
  return true;
}

Admission::Clock::duration Admission::UntilTry(Clock::time_point now) const {
  const double have = TriesAt(now);
  if (have >= 1.0) return {};
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>((1.0 - have) / kTriesPerSecond));
}

void Admission::Leave(const std::string& key) {
  const auto it = strangers_.find(key);
  if (it == strangers_.end()) return;
  --strangerCount_;
  if (--it->second == 0) strangers_.erase(it);
}

void Admission::Failed(const std::string& key, Clock::time_point now) {
  auto it = failures_.find(key);
  if (it == failures_.end()) {
    if (failures_.size() >= kMaxRememberedAddresses) {
      failures_.erase(std::min_element(
          failures_.begin(), failures_.end(),
          [](const auto& a, const auto& b) { return a.second.last < b.second.last; }));
    }
    it = failures_.emplace(key, Failures{}).first;
  } else if (now - it->second.last > kForgetAfter) {
    it->second.count = 0;
  }
  it->second.count = std::min(it->second.count + 1, 30);
  it->second.last = now;
}

Admission::Clock::duration Admission::Penalty(const std::string& key, Clock::time_point now) const {
  const auto it = failures_.find(key);
  if (it == failures_.end() || now - it->second.last > kForgetAfter) return {};
  Clock::duration wait = kFirstPenalty;
  // One failure waits 250 ms, three wait 1000 ms, and from the sixth on it is 8000 ms.
  for (int i = 1; i < it->second.count && wait < kMaxPenalty; ++i) wait *= 2;
  return std::min<Clock::duration>(wait, kMaxPenalty);
}

}  // namespace kelvaro::net
