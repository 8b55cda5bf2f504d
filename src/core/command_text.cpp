// The text form of the commands: how each key's arguments stand after its
// three letters and a space. Positions count from 1, as the layouts give
// them. A text is outside input (a peer's, a log's): a position past the end
// or a character that is no digit gives no number.
#include <array>
#include <optional>
#include <string>

#include "core/commands.h"
#include "core/trade.h"
#include "core/utf8.h"

namespace kelvaro {
namespace {

// How a key's arguments are laid out.
enum class Layout : std::uint8_t {
  None,          // "NXT "
  Digit,         // one digit at 5: "BLD 3", "LFT 2", "PLN 3"
  Dice,          // two digits at 5 and 6: "DIC 35"; none in a request
  Number,        // a number from 5: "CHS 10", "TRO 48213"; none in a request
  Square,        // two digits at 5: "BLH 05"
  PlayerSquare,  // a digit at 5, two at 6: "TRS 105"
  Amount,        // four digits at 5, the last never read: "TM1 0050"
  SeatName,      // a digit at 5, the name from 7: "NAM 2 Bob"
  SeatShip,      // a digit at 5, a number from 7: "PIC 2 4"
  Text,          // the rest from 5: "CHT Ann: hi"
};

struct TextRow {
  Layout layout;
  int lo = 0, hi = 0;    // the first argument's range
  int lo2 = 0, hi2 = 0;  // the second's
};

constexpr TextRow Row(Layout l, int lo = 0, int hi = 0, int lo2 = 0, int hi2 = 0) {
  return {l, lo, hi, lo2, hi2};
}

// By CommandKey.
constexpr std::array<TextRow, kCommandKeys> kRows{{
    Row(Layout::Digit, 2, 4),                // PLN
    Row(Layout::SeatName, 1, 4),             // NAM
    Row(Layout::SeatShip, 1, 4, 1, 6),       // PIC
    Row(Layout::None),                       // NPJ
    Row(Layout::Digit, 1, 4),                // CMP
    Row(Layout::Digit, 1, 4),                // HUM
    Row(Layout::Dice, 1, 6, 1, 6),           // DIC
    Row(Layout::None),                       // NXT
    Row(Layout::None),                       // BUY
    Row(Layout::None),                       // PAY
    Row(Layout::None),                       // WAI
    Row(Layout::None),                       // CRD
    Row(Layout::None),                       // OKB
    Row(Layout::None),                       // FIN
    Row(Layout::Number, 1, 10),              // CHN
    Row(Layout::Number, 1, 10),              // CHS
    Row(Layout::None),                       // TRD
    Row(Layout::PlayerSquare, 0, 4, 0, 39),  // TRS
    Row(Layout::None),                       // TRM
    Row(Layout::None),                       // TRU
    Row(Layout::Amount, 0, 9990),            // TM1
    Row(Layout::Amount, 0, 9990),            // TM2
    Row(Layout::None),                       // TRL
    Row(Layout::None),                       // TRR
    Row(Layout::None),                       // TRP
    Row(Layout::Number, 1, kOfferMarkMax),   // TRO
    Row(Layout::None),                       // TRC
    Row(Layout::Square, 0, 39),              // BLH
    Row(Layout::Digit, 0, 5),                // BLD
    Row(Layout::None),                       // BLC
    Row(Layout::None),                       // CBK
    Row(Layout::Square, 0, 39),              // CBH
    Row(Layout::Digit, 0, 5),                // CBL
    Row(Layout::None),                       // CPA
    Row(Layout::Text),                       // CHT
    Row(Layout::Digit, 1, 4),                // LFT
}};

std::optional<int> DigitsAt(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos == 0 || count == 0 || count > 6 || text.size() < pos - 1 + count) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos - 1 + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string_view RestFrom(std::string_view text, std::size_t pos) {
  if (pos == 0 || text.size() < pos) return {};
  return text.substr(pos - 1);
}

// The rest from `pos` as a decimal number: one to six digits and nothing else.
std::optional<int> NumberFrom(std::string_view text, std::size_t pos) {
  const std::string_view rest = RestFrom(text, pos);
  if (rest.empty() || rest.size() > 6) return std::nullopt;
  return DigitsAt(text, pos, rest.size());
}

bool In(std::optional<int> v, int lo, int hi) {
  return v && *v >= lo && *v <= hi;
}

std::string Digits(int n, std::size_t width) {
  std::string s = std::to_string(n);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace

std::string EncodeCommand(const Command& c) {
  std::string text(DefOf(c.key).name);
  text += ' ';
  switch (kRows[static_cast<std::size_t>(c.key)].layout) {
    case Layout::None:
      break;
    case Layout::Digit:
      text += std::to_string(c.a);
      break;
    case Layout::Dice:
      if (c.a != 0) text += std::to_string(c.a) + std::to_string(c.b);
      break;
    case Layout::Number:
      if (c.a != 0) text += std::to_string(c.a);
      break;
    case Layout::Square:
      text += Digits(c.a, 2);
      break;
    case Layout::PlayerSquare:
      text += std::to_string(c.a) + Digits(c.b, 2);
      break;
    case Layout::Amount:
      text += Digits(c.a, 4);
      break;
    case Layout::SeatName:
      text += std::to_string(c.a) + " " + c.text;
      break;
    case Layout::SeatShip:
      text += std::to_string(c.a) + " " + std::to_string(c.b);
      break;
    case Layout::Text:
      text += c.text;
      break;
  }
  return text;
}

Decoded DecodeCommand(std::string_view text) {
  Decoded d;
  if (text.size() < 3) return d;
  const std::string_view name = text.substr(0, 3);
  const CommandDef* def = nullptr;
  for (const CommandDef& candidate : CommandDefs()) {
    if (candidate.name == name) def = &candidate;
  }
  if (!def) return d;
  Command& c = d.command;
  c.key = def->key;
  const TextRow& row = kRows[static_cast<std::size_t>(def->key)];
  bool ok = true;
  switch (row.layout) {
    case Layout::None:
      break;
    case Layout::Digit: {
      const auto v = DigitsAt(text, 5, 1);
      ok = In(v, row.lo, row.hi);
      c.a = v.value_or(0);
      break;
    }
    case Layout::Dice: {
      // A request carries no dice: the order draws them.
      if (text.size() <= 4) break;
      const auto d1 = DigitsAt(text, 5, 1), d2 = DigitsAt(text, 6, 1);
      ok = In(d1, row.lo, row.hi) && In(d2, row.lo2, row.hi2);
      c.a = d1.value_or(0);
      c.b = d2.value_or(0);
      break;
    }
    case Layout::Number: {
      if (text.size() <= 4) break;  // a request: the order draws the card
      const auto v = NumberFrom(text, 5);
      ok = In(v, row.lo, row.hi);
      c.a = v.value_or(0);
      break;
    }
    case Layout::Square: {
      const auto v = DigitsAt(text, 5, 2);
      ok = In(v, row.lo, row.hi);
      c.a = v.value_or(0);
      break;
    }
    case Layout::PlayerSquare: {
      const auto p = DigitsAt(text, 5, 1), s = DigitsAt(text, 6, 2);
      ok = In(p, row.lo, row.hi) && In(s, row.lo2, row.hi2);
      c.a = p.value_or(0);
      c.b = s.value_or(0);
      break;
    }
    case Layout::Amount: {
      // Thousands, hundreds and tens; the units digit is never read.
      const auto v = DigitsAt(text, 5, 3);
      ok = v.has_value();
      c.a = v.value_or(0) * 10;
      break;
    }
    case Layout::SeatName: {
      const auto s = DigitsAt(text, 5, 1);
      ok = In(s, row.lo, row.hi);
      c.a = s.value_or(0);
      c.text = std::string(CutText(RestFrom(text, 7), kPlayerNameMax, kPlayerNameMax));
      break;
    }
    case Layout::SeatShip: {
      const auto s = DigitsAt(text, 5, 1);
      const auto t = NumberFrom(text, 7);
      ok = In(s, row.lo, row.hi) && In(t, row.lo2, row.hi2);
      c.a = s.value_or(0);
      c.b = t.value_or(0);
      break;
    }
    case Layout::Text:
      // Cut before copying: a peer's line may be any length.
      c.text = std::string(CutText(RestFrom(text, 5), std::string_view::npos, kChatLineMax));
      break;
  }
  d.receipt = ok ? Receipt::Performed : Receipt::BadArgument;
  return d;
}

}  // namespace kelvaro
