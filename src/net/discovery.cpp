/*
 * Turns what the player types and what hosts send into checked values, and writes the two
 * datagrams of a search. A query is a magic text padded to a fixed size; an answer is another
 * magic text followed by fields that EncodeAnswer writes and DecodeAnswer reads in the same order,
 * so a change to one needs the same change in the other. Peers' texts pass through CleanText
 * before they reach a SessionInfo, and MarkLookAlikes then compares whole rows. The functions
 * share no state, and malformed input comes back as nullopt.
 */
#include "net/discovery.h"

#include <algorithm>

#include "core/utf8.h"
#include "net/names.h"
#include "net/wire.h"

namespace kelvaro::net {
namespace {

constexpr std::string_view kQueryMagic = "KELVARO?2";
constexpr std::string_view kAnswerMagic = "KELVARO!2";
constexpr std::size_t kMaxVersionLength = 64;
// A game has at most four seats, the host's always taken.
constexpr std::size_t kMaxFreeSeats = 3;

bool StartsWith(std::span<const std::uint8_t> b, std::string_view magic) {
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
}

bool AllDigits(std::string_view s) {
  // Five digits at most keep std::stoi in ParseAddress from throwing: 99999 still fits an int, and
  // the range check there refuses it.
  return !s.empty() && s.size() <= 5 && s.find_first_not_of("0123456789") == s.npos;
}

bool Control(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// A text of at most `length` bytes, cut between characters.
std::string_view Fit(std::string_view s, std::size_t length) {
  return CutText(s, length, length);
}

}  // namespace

std::string CleanText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t cp = 0;
    const std::size_t n = DecodeChar(text, cp);
    // No character starts here: one byte is dropped, so the loop always advances, and decoding
    // resumes at the next byte. One "?" per bad byte also means the result never outgrows the
    // input.
    if (n == 0) {
      out += '?';
      text.remove_prefix(1);
      continue;
    }
    if (!Control(cp)) out.append(text.substr(0, n));
    text.remove_prefix(n);
  }
  return out;
}

void MarkLookAlikes(std::vector<SessionInfo>& rows) {
  // Old marks go first, since a row's twin may have left the list since the last call.
  for (SessionInfo& r : rows) r.lookAlike = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = i + 1; j < rows.size(); ++j) {
      SessionInfo& a = rows[i];
      SessionInfo& b = rows[j];
      // Several games from one address are not marked against each other.
      if (a.address == b.address) continue;
      if (NamesLookAlike(a.sessionName, b.sessionName) && NamesLookAlike(a.hostName, b.hostName)) {
        a.lookAlike = b.lookAlike = true;
      }
    }
  }
}

std::optional<Address> ParseAddress(std::string_view text, std::uint16_t defaultPort) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 255) return std::nullopt;
  Address a;
  a.port = defaultPort;
  std::string_view port;
  if (text.front() == '[') {
    // "[::1]:5000" gives the host "::1" and leaves ":5000"; after the bracket only nothing or a
    // colon with a port may follow.
    const auto close = text.find(']');
    if (close == text.npos) return std::nullopt;
    a.host = std::string(text.substr(1, close - 1));
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    // Exactly one colon separates a host from its port; "::1" has two and is taken whole below.
    const auto colon = text.find(':');
    a.host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
    // "name:" is refused here, because an empty port would otherwise pass for none given and get
    // the default.
    if (port.empty()) return std::nullopt;
  } else {
    // No colon, or an IPv6 address without brackets (no port then).
    a.host = std::string(text);
  }
  if (a.host.empty() || a.host.find_first_of(" \t/\\") != std::string::npos) return std::nullopt;
  if (!port.empty()) {
    if (!AllDigits(port)) return std::nullopt;
    const int p = std::stoi(std::string(port));
    if (p < 1 || p > 65535) return std::nullopt;
    a.port = static_cast<std::uint16_t>(p);
  }
  return a;
}

// Longer than the longest answer (magic, three texts, counts, port, game,
// three seat names: 201 bytes).
constexpr std::size_t kQueryBytes = 256;

std::vector<std::uint8_t> EncodeQuery() {
  std::vector<std::uint8_t> q(kQueryBytes, 0);
  std::copy(kQueryMagic.begin(), kQueryMagic.end(), q.begin());
  return q;
}

bool IsQuery(std::span<const std::uint8_t> bytes) {
  // The exact size matters: a shorter query would let an answer be longer than what was sent.
  return bytes.size() == kQueryBytes && StartsWith(bytes, kQueryMagic);
}

std::vector<std::uint8_t> EncodeAnswer(const SessionInfo& info) {
  ByteWriter w;
  w.bytes.assign(kAnswerMagic.begin(), kAnswerMagic.end());
  w.Str(Fit(info.version, kMaxVersionLength));
  w.Str(Fit(info.sessionName, kMaxNameLength));
  w.Str(Fit(info.hostName, kMaxNameLength));
  w.U8(static_cast<std::uint8_t>(info.playerCount));
  w.U8(static_cast<std::uint8_t>(info.joined));
  // Bit 0 is the password, bit 1 the start: a started game with a password sends 3, the highest
  // value the decoder takes.
  w.U8(static_cast<std::uint8_t>((info.password ? 1 : 0) | (info.started ? 2 : 0)));
  w.U32(info.port);
  w.U32(static_cast<std::uint32_t>(info.gameId));
  w.U32(static_cast<std::uint32_t>(info.gameId >> 32));
  // Names beyond the limit are left out, as DecodeAnswer refuses an answer that counts more.
  const std::size_t seats = std::min(info.freeSeats.size(), kMaxFreeSeats);
  w.U8(static_cast<std::uint8_t>(seats));
  for (std::size_t i = 0; i < seats; ++i) w.Str(Fit(info.freeSeats[i], kMaxNameLength));
  return std::move(w.bytes);
}

std::optional<SessionInfo> DecodeAnswer(std::span<const std::uint8_t> bytes) {
  if (!StartsWith(bytes, kAnswerMagic)) return std::nullopt;
  ByteReader in(bytes.subspan(kAnswerMagic.size()));
  SessionInfo info;
  info.version = CleanText(in.Str(kMaxVersionLength));
  info.sessionName = CleanText(in.Str(kMaxNameLength));
  info.hostName = CleanText(in.Str(kMaxNameLength));
  info.playerCount = in.U8();
  info.joined = in.U8();
  const int flags = in.U8();
  const std::uint32_t port = in.U32();
  info.gameId = in.U32();
  // Low half first, as written; widened before the shift, since shifting a 32-bit value by 32 is
  // undefined.
  info.gameId |= static_cast<std::uint64_t>(in.U32()) << 32;
  const std::size_t seats = in.U8();
  // Checked before the loop, so that a count of up to 255 cannot make it store that many names.
  if (seats > kMaxFreeSeats) return std::nullopt;
  for (std::size_t i = 0; i < seats; ++i)
    info.freeSeats.push_back(CleanText(in.Str(kMaxNameLength)));
  info.password = (flags & 1) != 0;
  info.started = (flags & 2) != 0;
  // At least one seat must stay taken: with 4 players 3 free seats pass, with 3 players they do
  // not. Free seats before the start are refused too.
  if (!in.AtEnd() || info.playerCount < 2 || info.playerCount > 4 || info.joined < 1 ||
      info.joined > info.playerCount || flags > 3 || port < 1 || port > 65535 ||
      static_cast<int>(seats) >= info.playerCount || (seats > 0 && !info.started)) {
    return std::nullopt;
  }
  info.port = static_cast<std::uint16_t>(port);
  return info;
}

}  // namespace kelvaro::net
