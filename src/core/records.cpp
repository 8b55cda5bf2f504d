/*
 * Copies lands, players and card decks to and from fixed byte offsets, one field at a time. Each
 * Write function and its Read partner use the same offsets, so a change to one must be made in the
 * other and in the struct. Values are carried as they stand, padding and unused bytes included;
 * checking a land's amounts is a separate call, LandAmountsInRange.
 */
#include "core/records.h"

#include <algorithm>

#include "core/bytes.h"

namespace kelvaro {
namespace {

// Takes N + 1 bytes from `at`: the length byte, then the whole capacity, including characters
// beyond Length, because records compare by every byte.
template <std::size_t N>
void PutString(std::span<std::uint8_t> out, std::size_t at, const ShortString<N>& s) {
  out[at] = s.Length;
  for (std::size_t i = 0; i < N; ++i) out[at + 1 + i] = static_cast<std::uint8_t>(s.Chars[i]);
}

template <std::size_t N>
ShortString<N> GetString(std::span<const std::uint8_t> in, std::size_t at) {
  ShortString<N> s;
  s.Length = in[at];
  for (std::size_t i = 0; i < N; ++i) s.Chars[i] = static_cast<char>(in[at + 1 + i]);
  return s;
}

}  // namespace

void WriteLand(const TLand& land, std::span<std::uint8_t, kLandSize> out) {
  PutString(out, 0, land.OwnerName);
  // OwnerName fills bytes 0..10 and Name 11..31, which brings Price to 32.
  PutString(out, 11, land.Name);
  PutI32(out, 32, land.Price);
  // Six rents of four bytes each fill 36..59.
  for (std::size_t i = 0; i < 6; ++i) PutI32(out, 36 + 4 * i, land.Rent[i]);
  PutI32(out, 60, land.HouseCost);
  out[64] = static_cast<std::uint8_t>(land.Owner);
  out[65] = static_cast<std::uint8_t>(land.Houses);
  out[66] = land.IsUtility;
  out[67] = land.Sold;
  out[68] = land.IsSpecial;
  out[69] = land.Unused69;
  out[70] = land.IsStation;
  out[71] = land.Mortgaged;
}

TLand ReadLand(std::span<const std::uint8_t, kLandSize> in) {
  TLand land;
  land.OwnerName = GetString<10>(in, 0);
  land.Name = GetString<20>(in, 11);
  land.Price = GetI32(in, 32);
  for (std::size_t i = 0; i < 6; ++i) land.Rent[i] = GetI32(in, 36 + 4 * i);
  land.HouseCost = GetI32(in, 60);
  // The cast brings the sign back: -1 is stored as 255 and reads as -1 again.
  land.Owner = static_cast<std::int8_t>(in[64]);
  land.Houses = static_cast<std::int8_t>(in[65]);
  land.IsUtility = in[66];
  land.Sold = in[67];
  land.IsSpecial = in[68];
  land.Unused69 = in[69];
  land.IsStation = in[70];
  land.Mortgaged = in[71];
  return land;
}

void WritePlayer(const TPlayer& p, std::span<std::uint8_t, kPlayerSize> out) {
  out[0] = p.Human;
  PutString(out, 1, p.Name);
  // Padding is written too: equality is a memcmp over the whole record, so a dropped byte could
  // make a reloaded player differ.
  for (std::size_t i = 0; i < 4; ++i) out[12 + i] = p.Pad12[i];
  PutI32(out, 16, p.Position);
  PutI32(out, 20, p.Money);
  out[24] = p.Token;
  out[25] = p.Bankrupt;
  out[26] = p.Pad26[0];
  out[27] = p.Pad26[1];
  PutI32(out, 28, p.Unused28);
  out[32] = p.InHospital;
  out[33] = p.HasReleaseCard;
  out[34] = p.HospitalTurns;
  out[35] = p.Pad35;
}

TPlayer ReadPlayer(std::span<const std::uint8_t, kPlayerSize> in) {
  TPlayer p;
  p.Human = in[0];
  p.Name = GetString<10>(in, 1);
  for (std::size_t i = 0; i < 4; ++i) p.Pad12[i] = in[12 + i];
  p.Position = GetI32(in, 16);
  p.Money = GetI32(in, 20);
  p.Token = in[24];
  p.Bankrupt = in[25];
  p.Pad26 = {in[26], in[27]};
  p.Unused28 = GetI32(in, 28);
  p.InHospital = in[32];
  p.HasReleaseCard = in[33];
  p.HospitalTurns = in[34];
  p.Pad35 = in[35];
  return p;
}

void WriteDeck(const TCardDeck& d, std::span<std::uint8_t, kDeckSize> out) {
  PutI32(out, 0, d.Current);
  // Card n sits at byte 3 + n, so card 1 is at 4 and card 10 at 13.
  for (std::size_t i = 0; i < 10; ++i) out[4 + i] = d.Used[i];
  out[14] = d.Pad14[0];
  out[15] = d.Pad14[1];
}

TCardDeck ReadDeck(std::span<const std::uint8_t, kDeckSize> in) {
  TCardDeck d;
  d.Current = GetI32(in, 0);
  for (std::size_t i = 0; i < 10; ++i) d.Used[i] = in[4 + i];
  d.Pad14 = {in[14], in[15]};
  return d;
}

bool LandAmountsInRange(const TLand& land) {
  // Both ends are allowed: 0 and 1000000 pass, -1 and 1000001 fail.
  auto ok = [](std::int32_t v) { return v >= 0 && v <= kMaxLandAmount; };
  return ok(land.Price) && ok(land.HouseCost) &&
         std::all_of(land.Rent.begin(), land.Rent.end(), ok);
}

}  // namespace kelvaro
