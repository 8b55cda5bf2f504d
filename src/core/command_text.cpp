// The text form of the commands: each command's arguments stand after its
// three letters and a space as its row's layout says (core/commands.h).
// Positions count from 1. A text is outside input (a peer's, a log's): a
// position past the end or a character that is no digit gives no number.
#include <array>
#include <optional>
#include <string>

#include "core/commands.h"
#include "core/utf8.h"

namespace kelvaro {
namespace {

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
  switch (DefOf(c.key).args.layout) {
    case ArgLayout::None:
      break;
    case ArgLayout::Digit:
      text += std::to_string(c.a);
      break;
    case ArgLayout::Dice:
      if (c.a != 0) text += std::to_string(c.a) + std::to_string(c.b);
      break;
    case ArgLayout::Card:
    case ArgLayout::Mark:
      if (c.a != 0) text += std::to_string(c.a);
      break;
    case ArgLayout::Square:
      text += Digits(c.a, 2);
      break;
    case ArgLayout::PlayerSquare:
      text += std::to_string(c.a) + Digits(c.b, 2);
      break;
    case ArgLayout::Amount:
      text += Digits(c.a, 4);
      break;
    case ArgLayout::SeatName:
      text += std::to_string(c.a) + " " + c.text;
      break;
    case ArgLayout::SeatShip:
      text += std::to_string(c.a) + " " + std::to_string(c.b);
      break;
    case ArgLayout::Text:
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
  const CommandArgs& row = def->args;
  bool ok = true;
  switch (row.layout) {
    case ArgLayout::None:
      break;
    case ArgLayout::Digit: {
      const auto v = DigitsAt(text, 5, 1);
      ok = In(v, row.lo, row.hi);
      c.a = v.value_or(0);
      break;
    }
    case ArgLayout::Dice: {
      // A request carries no dice: the order draws them.
      if (text.size() <= 4) break;
      const auto d1 = DigitsAt(text, 5, 1), d2 = DigitsAt(text, 6, 1);
      ok = In(d1, row.lo, row.hi) && In(d2, row.lo2, row.hi2);
      c.a = d1.value_or(0);
      c.b = d2.value_or(0);
      break;
    }
    case ArgLayout::Card:
    case ArgLayout::Mark: {
      // A request carries no card (the order draws it); an OK no mark.
      if (text.size() <= 4) break;
      const auto v = NumberFrom(text, 5);
      ok = In(v, row.lo, row.hi);
      c.a = v.value_or(0);
      break;
    }
    case ArgLayout::Square: {
      const auto v = DigitsAt(text, 5, 2);
      ok = In(v, row.lo, row.hi);
      c.a = v.value_or(0);
      break;
    }
    case ArgLayout::PlayerSquare: {
      const auto p = DigitsAt(text, 5, 1), s = DigitsAt(text, 6, 2);
      ok = In(p, row.lo, row.hi) && In(s, row.lo2, row.hi2);
      c.a = p.value_or(0);
      c.b = s.value_or(0);
      break;
    }
    case ArgLayout::Amount: {
      // Thousands, hundreds and tens; the units digit is never read.
      const auto v = DigitsAt(text, 5, 3);
      ok = v.has_value();
      c.a = v.value_or(0) * 10;
      break;
    }
    case ArgLayout::SeatName: {
      const auto s = DigitsAt(text, 5, 1);
      ok = In(s, row.lo, row.hi);
      c.a = s.value_or(0);
      c.text = std::string(CutText(RestFrom(text, 7), kPlayerNameMax, kPlayerNameMax));
      break;
    }
    case ArgLayout::SeatShip: {
      const auto s = DigitsAt(text, 5, 1);
      const auto t = NumberFrom(text, 7);
      ok = In(s, row.lo, row.hi) && In(t, row.lo2, row.hi2);
      c.a = s.value_or(0);
      c.b = t.value_or(0);
      break;
    }
    case ArgLayout::Text:
      // Cut before copying: a peer's line may be any length.
      c.text = std::string(CutText(RestFrom(text, 5), std::string_view::npos, kChatLineMax));
      break;
  }
  d.receipt = ok ? Receipt::Performed : Receipt::BadArgument;
  return d;
}

}  // namespace kelvaro
