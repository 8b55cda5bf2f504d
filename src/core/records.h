// The fixed-size records of the game, laid out byte for byte as they stand in
// the board file and in saved games (little-endian, padding included).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelvaro {

// A length byte followed by a fixed capacity of characters. The length byte is
// kept as stored; text() never reads past the capacity, whatever it says.
template <std::size_t N>
struct ShortString {
  std::uint8_t Length = 0;
  std::array<char, N> Chars{};

  std::string text() const { return std::string(Chars.data(), Length < N ? Length : N); }
  void assign(std::string_view s) {
    if (s.size() > N) s = s.substr(0, N);
    Length = static_cast<std::uint8_t>(s.size());
    Chars.fill(0);
    for (std::size_t i = 0; i < s.size(); ++i) Chars[i] = s[i];
  }
  bool operator==(const ShortString&) const = default;
};

// One board square (72 bytes).
struct TLand {
  ShortString<10> OwnerName;           // 0
  ShortString<20> Name;                // 11
  std::int32_t Price = 0;              // 32
  std::array<std::int32_t, 6> Rent{};  // 36
  std::int32_t HouseCost = 0;          // 60
  std::int8_t Owner = 0;               // 64
  std::int8_t Houses = 0;              // 65
  std::uint8_t IsUtility = 0;          // 66
  std::uint8_t Sold = 0;               // 67
  std::uint8_t IsSpecial = 0;          // 68
  std::uint8_t Unused69 = 0;           // 69: carried through files untouched
  std::uint8_t IsStation = 0;          // 70
  std::uint8_t Mortgaged = 0;          // 71
  // No padding anywhere (the asserts below), so a record compares as one block.
  bool operator==(const TLand& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// One player (36 bytes).
struct TPlayer {
  std::uint8_t Human = 0;               // 0
  ShortString<10> Name;                 // 1
  std::array<std::uint8_t, 4> Pad12{};  // 12
  std::int32_t Position = 0;            // 16
  std::int32_t Money = 0;               // 20
  std::uint8_t Token = 0;               // 24
  std::uint8_t Bankrupt = 0;            // 25
  std::array<std::uint8_t, 2> Pad26{};  // 26
  std::int32_t Unused28 = 0;            // 28: new-game set-up writes 5; no rule reads it
  std::uint8_t InHospital = 0;          // 32
  std::uint8_t HasReleaseCard = 0;      // 33
  std::uint8_t HospitalTurns = 0;       // 34
  std::uint8_t Pad35 = 0;               // 35
  bool operator==(const TPlayer& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// A deck of ten cards (16 bytes). Cards are numbered 1..10; Used[n - 1] is card n.
struct TCardDeck {
  std::int32_t Current = 0;             // 0: card on show, 0 = none
  std::array<std::uint8_t, 10> Used{};  // 4
  std::array<std::uint8_t, 2> Pad14{};  // 14
  bool used(int card) const { return Used[static_cast<std::size_t>(card - 1)] != 0; }
  void setUsed(int card, bool v) { Used[static_cast<std::size_t>(card - 1)] = v ? 1 : 0; }
  bool operator==(const TCardDeck& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

inline constexpr std::size_t kLandSize = 72;
inline constexpr std::size_t kPlayerSize = 36;
inline constexpr std::size_t kDeckSize = 16;
inline constexpr int kSquareCount = 40;
inline constexpr std::size_t kBoardFileSize = kLandSize * kSquareCount;  // 2880

// The records are written field by field below, but their in-memory shape
// matches the files too, which keeps the layout honest.
static_assert(sizeof(TLand) == kLandSize);
static_assert(offsetof(TLand, Name) == 11 && offsetof(TLand, Price) == 32);
static_assert(offsetof(TLand, Rent) == 36 && offsetof(TLand, HouseCost) == 60);
static_assert(offsetof(TLand, Owner) == 64 && offsetof(TLand, Mortgaged) == 71);
static_assert(sizeof(TPlayer) == kPlayerSize);
static_assert(offsetof(TPlayer, Position) == 16 && offsetof(TPlayer, Money) == 20);
static_assert(offsetof(TPlayer, Token) == 24 && offsetof(TPlayer, Unused28) == 28);
static_assert(offsetof(TPlayer, InHospital) == 32 && offsetof(TPlayer, HospitalTurns) == 34);
static_assert(sizeof(TCardDeck) == kDeckSize);
static_assert(std::has_unique_object_representations_v<TLand> &&
              std::has_unique_object_representations_v<TPlayer> &&
              std::has_unique_object_representations_v<TCardDeck>);

// The board and the players compare as one block each; the game's whole-state
// comparison (a headless clock's idle-frame test) spends its time here.
inline bool operator==(const std::array<TLand, kSquareCount>& a,
                       const std::array<TLand, kSquareCount>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}
inline bool operator==(const std::array<TPlayer, 4>& a, const std::array<TPlayer, 4>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// Prices, rents and house costs stay far enough from the int32 limit that a
// rent times the dice, added to any sum a game can hold, cannot overflow.
inline constexpr std::int32_t kMaxLandAmount = 1'000'000;
// Price, every rent and the house cost lie in 0..kMaxLandAmount.
bool LandAmountsInRange(const TLand& land);

void WriteLand(const TLand& land, std::span<std::uint8_t, kLandSize> out);
TLand ReadLand(std::span<const std::uint8_t, kLandSize> in);
void WritePlayer(const TPlayer& player, std::span<std::uint8_t, kPlayerSize> out);
TPlayer ReadPlayer(std::span<const std::uint8_t, kPlayerSize> in);
void WriteDeck(const TCardDeck& deck, std::span<std::uint8_t, kDeckSize> out);
TCardDeck ReadDeck(std::span<const std::uint8_t, kDeckSize> in);

}  // namespace kelvaro
