/*
 * Turns a game into bytes, a hash or readable text, and bytes back into a game, by handing Writer,
 * Reader or Texter to VisitGameFields; the type of a field picks the operator() overload. Equality
 * and StateHash are built on GameBytes, so they see just what Writer emits. Reader has to consume
 * fields exactly as Writer lays them out, so the two change together. ReadGameBytes fills a
 * scratch game and copies it over the caller's only after its checks pass.
 */
#include "core/state_hash.h"

#include <algorithm>
#include <type_traits>

#include "core/bounds.h"

namespace kelvaro {
namespace {

// Game has exactly the fields VisitGameFields lists, and its shell. A field
// added to Game changes its size: list it in VisitGameFields too, then set
// the size here.
static_assert(sizeof(void*) != 8 || sizeof(Game) == 3256,
              "a field of Game is missing from VisitGameFields");

template <typename T>
constexpr bool kIsNumber = std::is_integral_v<T>;

// Writes and reads one field; the same code for every field of a type.
struct Writer {
  std::vector<std::uint8_t>& out;
  template <typename T>
  void Number(T v) {
    using U = std::make_unsigned_t<T>;
    // Low byte first whatever the machine's byte order: an int32_t of -2 goes out as FE FF FF FF.
    const U u = static_cast<U>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i)
      out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  void operator()(const char*, const std::array<TLand, kSquareCount>& squares) {
    for (const TLand& land : squares) {
      // Zeroed first, so a byte WriteLand might leave alone is the same in every copy and cannot
      // upset the hash.
      std::array<std::uint8_t, kLandSize> b{};
      WriteLand(land, b);
      out.insert(out.end(), b.begin(), b.end());
    }
  }
  void operator()(const char*, const std::array<TPlayer, 4>& players) {
    for (const TPlayer& p : players) {
      std::array<std::uint8_t, kPlayerSize> b{};
      WritePlayer(p, b);
      out.insert(out.end(), b.begin(), b.end());
    }
  }
  void operator()(const char*, const TCardDeck& deck) {
    std::array<std::uint8_t, kDeckSize> b{};
    WriteDeck(deck, b);
    out.insert(out.end(), b.begin(), b.end());
  }
  void operator()(const char*, const std::array<std::uint8_t, 8>& flags) {
    out.insert(out.end(), flags.begin(), flags.end());
  }
  void operator()(const char*, const TTradeSide& side) {
    Number(side.Money);
    Number(side.Player);
    // The whole of Lands is written, even slots past Count, so leftovers there count towards
    // equality and the hash. Number takes its width from the field, while Reader asks for 32 bits
    // each time, so these fields must stay that wide.
    for (std::int32_t land : side.Lands) Number(land);
    Number(side.Count);
    Number(side.Value);
  }
  void operator()(const char*, const TGameActions& actions) {
    for (const TActionFlags& a : actions.Items) {
      // Two flags share a byte: enabled but hidden gives 1, both set gives 3.
      out.push_back(static_cast<std::uint8_t>((a.Enabled ? 1 : 0) | (a.Visible ? 2 : 0)));
    }
  }
  template <typename T>
  requires kIsNumber<T>
  void operator()(const char*, T v) { Number(v); }
};

struct Reader {
  std::span<const std::uint8_t> in;
  std::size_t at = 0;
  bool ok = true;
  std::span<const std::uint8_t> Take(std::size_t n) {
    // The subtraction cannot wrap, since at moves only after this check and so never passes
    // in.size(). One short read clears ok for good, and every later Take then returns an empty
    // span.
    if (!ok || in.size() - at < n) {
      ok = false;
      return {};
    }
    const auto part = in.subspan(at, n);
    at += n;
    return part;
  }
  template <typename T>
  T Number() {
    const auto b = Take(sizeof(T));
    if (!ok) return T{};
    std::make_unsigned_t<T> u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      // The byte is widened before the shift, because as a 32-bit int it could not be moved 32
      // bits or more for a 64-bit field. Bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
      u |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(b[i])
                                                << (8 * i));
    }
    return static_cast<T>(u);
  }
  void operator()(const char*, std::array<TLand, kSquareCount>& squares) {
    for (TLand& land : squares) {
      const auto b = Take(kLandSize);
      // Calling first with a fixed size on an empty span is undefined, so ok is tested before the
      // view is taken.
      if (ok) land = ReadLand(b.first<kLandSize>());
    }
  }
  void operator()(const char*, std::array<TPlayer, 4>& players) {
    for (TPlayer& p : players) {
      const auto b = Take(kPlayerSize);
      if (ok) p = ReadPlayer(b.first<kPlayerSize>());
    }
  }
  void operator()(const char*, TCardDeck& deck) {
    const auto b = Take(kDeckSize);
    if (ok) deck = ReadDeck(b.first<kDeckSize>());
  }
  void operator()(const char*, std::array<std::uint8_t, 8>& flags) {
    const auto b = Take(flags.size());
    if (ok) std::copy(b.begin(), b.end(), flags.begin());
  }
  void operator()(const char*, TTradeSide& side) {
    side.Money = Number<std::int32_t>();
    side.Player = Number<std::int32_t>();
    for (std::int32_t& land : side.Lands) land = Number<std::int32_t>();
    side.Count = Number<std::int32_t>();
    side.Value = Number<std::int32_t>();
  }
  void operator()(const char*, TGameActions& actions) {
    for (TActionFlags& a : actions.Items) {
      const std::uint8_t v = Number<std::uint8_t>();
      // Writer emits only 0 to 3 here; without this test a 4 would be read as both flags off, and
      // two different byte strings would mean the same game.
      if (v > 3) ok = false;
      a.Enabled = (v & 1) != 0;
      a.Visible = (v & 2) != 0;
    }
  }
  template <typename T>
  requires kIsNumber<T>
  void operator()(const char*, T& v) { v = Number<T>(); }
};

struct Texter {
  std::string& out;
  void operator()(const char* name, const std::array<TLand, kSquareCount>& squares) {
    for (std::size_t i = 0; i < squares.size(); ++i) {
      const TLand& l = squares[i];
      out += std::string(name) + "[" + std::to_string(i) + "]: " + l.Name.text() + " owner " +
             std::to_string(l.Owner) + " (" + l.OwnerName.text() + ") houses " +
             std::to_string(l.Houses) + " sold " + std::to_string(l.Sold) + " mortgaged " +
             std::to_string(l.Mortgaged) + " price " + std::to_string(l.Price) + "\n";
    }
  }
  void operator()(const char* name, const std::array<TPlayer, 4>& players) {
    for (std::size_t i = 0; i < players.size(); ++i) {
      const TPlayer& p = players[i];
      out += std::string(name) + "[" + std::to_string(i + 1) + "]: " + p.Name.text() + " human " +
             std::to_string(p.Human) + " square " + std::to_string(p.Position) + " money " +
             std::to_string(p.Money) + " ship " + std::to_string(p.Token) + " bankrupt " +
             std::to_string(p.Bankrupt) + " hospital " + std::to_string(p.InHospital) + "/" +
             std::to_string(p.HospitalTurns) + " card " + std::to_string(p.HasReleaseCard) + "\n";
    }
  }
  void operator()(const char* name, const TCardDeck& deck) {
    out += std::string(name) + ": current " + std::to_string(deck.Current) + " used";
    for (std::uint8_t u : deck.Used) out += " " + std::to_string(u);
    out += "\n";
  }
  void operator()(const char* name, const std::array<std::uint8_t, 8>& flags) {
    out += std::string(name) + ":";
    for (std::uint8_t f : flags) out += " " + std::to_string(f);
    out += "\n";
  }
  void operator()(const char* name, const TTradeSide& side) {
    out += std::string(name) + ": player " + std::to_string(side.Player) + " money " +
           std::to_string(side.Money) + " value " + std::to_string(side.Value) + " lands";
    // A negative Count prints no lands, and one above 10 stops after the tenth.
    for (int i = 0; i < side.Count && i < 10; ++i) {
      out += " " + std::to_string(side.Lands[static_cast<std::size_t>(i)]);
    }
    out += "\n";
  }
  void operator()(const char* name, const TGameActions& actions) {
    out += std::string(name) + ":";
    for (int a = 0; a < kActionCount; ++a) {
      const TActionFlags& f = actions.Items[static_cast<std::size_t>(a)];
      out += std::string(" ") + ActionName(static_cast<TGameAction>(a)) + "=" +
             (f.Enabled ? "E" : "-") + (f.Visible ? "V" : "-");
    }
    out += "\n";
  }
  template <typename T>
  requires kIsNumber<T>
  void operator()(const char* name, T v) {
    out += std::string(name) + ": " + std::to_string(static_cast<long long>(v)) + "\n";
  }
};

}  // namespace

bool Game::operator==(const Game& o) const {
  // The shell is not a listed field, so two games that differ in nothing else are equal.
  return GameBytes(*this) == GameBytes(o);
}

std::vector<std::uint8_t> GameBytes(const Game& g) {
  std::vector<std::uint8_t> out;
  out.reserve(3200);
  Writer w{out};
  VisitGameFields(g, w);
  return out;
}

bool ReadGameBytes(std::span<const std::uint8_t> bytes, Game& g) {
  Game read;
  // Taken over before the final assignment, which copies the whole Game and would otherwise
  // replace the caller's shell.
  read.shell = g.shell;
  Reader r{bytes};
  VisitGameFields(read, r);
  // A sent game is taken only when it lies within the bounds a saved game
  // has: one the rules can go on from without reading outside their records
  // or overflowing a sum.
  if (!r.ok || r.at != bytes.size() || !OutOfBounds(read).empty()) return false;
  g = read;
  return true;
}

std::uint64_t StateHash(const Game& g) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  // The product wraps modulo 2^64, as unsigned arithmetic does. Equal games give equal hashes, but
  // different games could in principle collide.
  for (std::uint8_t c : GameBytes(g)) h = (h ^ c) * 0x100000001B3ULL;
  return h;
}

std::string GameText(const Game& g) {
  std::string out;
  Texter t{out};
  VisitGameFields(g, t);
  return out;
}

}  // namespace kelvaro
