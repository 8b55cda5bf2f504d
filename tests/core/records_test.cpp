/*
 * Fixes the byte layout of the stored records: squares, players, card decks and the save record
 * that joins them. Read and Write functions are run as pairs over byte patterns, which must return
 * unchanged; other tests fill single fields and look for them at fixed offsets. Numbers of four
 * bytes stand with the low byte first. Saved games depend on these offsets, so moving a field
 * breaks files already written.
 */
#include "core/records.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/game.h"
#include "files/saved_games.h"

namespace kelvaro {
namespace {

// Byte i is seed + 7 * i, cut to eight bits: seed 1 gives 1, 8, 15. As 7 is odd, no value repeats
// within 256 bytes, so a byte moved to another place shows up.
template <std::size_t N>
std::array<std::uint8_t, N> Pattern(std::uint8_t seed) {
  std::array<std::uint8_t, N> b{};
  for (std::size_t i = 0; i < N; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
  return b;
}

TEST(Records, EveryByteOfEachRecordSurvivesReadAndWrite) {
  // Any byte pattern — padding and unused fields included — comes back unchanged.
  for (std::uint8_t seed : {0, 1, 0x55, 0xFE}) {
    const auto land = Pattern<kLandSize>(seed);
    std::array<std::uint8_t, kLandSize> landOut{};
    // Odd values must survive too: seed 0x55 makes the owner name's length 85, though it holds ten
    // characters, so reading may not correct it.
    WriteLand(ReadLand(land), landOut);
    EXPECT_EQ(land, landOut);

    const auto player = Pattern<kPlayerSize>(seed);
    std::array<std::uint8_t, kPlayerSize> playerOut{};
    WritePlayer(ReadPlayer(player), playerOut);
    EXPECT_EQ(player, playerOut);

    const auto deck = Pattern<kDeckSize>(seed);
    std::array<std::uint8_t, kDeckSize> deckOut{};
    WriteDeck(ReadDeck(deck), deckOut);
    EXPECT_EQ(deck, deckOut);
  }
}

TEST(Records, LandFieldsStandAtTheirOffsets) {
  TLand land;
  land.OwnerName.assign("Ann");
  land.Name.assign("Kelvaro Prime");
  // Four different bytes show the byte order: 4 must come first, at offset 32, and 1 last, at 35.
  land.Price = 0x01020304;
  for (int i = 0; i < 6; ++i) land.Rent[i] = 100 + i;
  land.HouseCost = -2;
  land.Owner = 3;
  land.Houses = 5;
  land.IsUtility = 1;
  land.Sold = 1;
  land.IsSpecial = 1;
  land.Unused69 = 0xAB;
  land.IsStation = 1;
  land.Mortgaged = 1;
  std::array<std::uint8_t, kLandSize> b{};
  WriteLand(land, b);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(b[1], 'A');
  EXPECT_EQ(b[11], 13);
  EXPECT_EQ(b[12], 'K');
  EXPECT_EQ(b[32], 0x04);
  EXPECT_EQ(b[35], 0x01);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b[36 + 4 * i], 100 + i);
  EXPECT_EQ(b[60], 0xFE);
  EXPECT_EQ(b[63], 0xFF);
  const std::array<std::uint8_t, 8> tail{3, 5, 1, 1, 1, 0xAB, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b[64 + i], tail[i]) << "offset " << 64 + i;
}

TEST(Records, PlayerFieldsStandAtTheirOffsets) {
  TPlayer p;
  p.Human = 1;
  p.Name.assign("Player 10!!");  // cut to ten characters
  p.Position = 39;
  p.Money = -150;
  p.Token = 6;
  p.Bankrupt = 1;
  p.Unused28 = 5;
  p.InHospital = 1;
  p.HasReleaseCard = 1;
  p.HospitalTurns = 3;
  std::array<std::uint8_t, kPlayerSize> b{};
  WritePlayer(p, b);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 10);
  EXPECT_EQ(b[2], 'P');
  EXPECT_EQ(b[11], '!');
  EXPECT_EQ(b[16], 39);
  EXPECT_EQ(b[20], 0x6A);  // -150
  EXPECT_EQ(b[23], 0xFF);
  EXPECT_EQ(b[24], 6);
  EXPECT_EQ(b[25], 1);
  EXPECT_EQ(b[28], 5);
  EXPECT_EQ(b[32], 1);
  EXPECT_EQ(b[33], 1);
  EXPECT_EQ(b[34], 3);
  for (int pad : {12, 13, 14, 15, 26, 27, 35}) EXPECT_EQ(b[pad], 0) << "padding " << pad;
}

TEST(Records, DeckAndShortStringEdges) {
  TCardDeck d;
  d.Current = 7;
  d.setUsed(1, true);
  d.setUsed(10, true);
  std::array<std::uint8_t, kDeckSize> b{};
  WriteDeck(d, b);
  EXPECT_EQ(b[0], 7);
  // Card n has its flag at offset 3 + n, after the four bytes of Current.
  EXPECT_EQ(b[4], 1);   // card 1
  EXPECT_EQ(b[13], 1);  // card 10
  EXPECT_EQ(b[14], 0);

  // A length byte larger than the capacity never reads past the characters.
  ShortString<10> s;
  // The length is set directly, as assign would cut it to fit.
  s.Length = 200;
  s.Chars.fill('x');
  EXPECT_EQ(s.text(), std::string(10, 'x'));
}

TEST(Records, SaveRecordLayout) {
  Game g;
  g.Squares[39].Unused69 = 0x77;
  g.Players[3].Money = 1234;
  g.Players[0].Unused28 = 0x0BADF00D;
  g.Die1 = 4;
  g.Die2 = 6;
  g.DiceSum = 10;
  g.PlayerCount = 3;
  g.MovingBack = 1;
  g.Pot = 375;
  g.CurrentPlayer = 2;
  g.GroupComplete[7] = 1;
  g.TargetSquare = 33;
  g.TokenMoving = 1;
  g.CardMove = 1;
  g.NewsDeck.Current = 9;
  g.AlienDeck.Current = 4;
  g.AlienDeck.setUsed(10, true);
  // Cleared first because a new Game has some actions on; the flags set below are then the only
  // ones.
  for (auto& a : g.Actions.Items) a = {false, false};
  g.Actions[actNext].Enabled = true;
  g.Actions[actDice].Visible = true;
  g.Actions[actUseCard].Visible = true;
  g.Actions[actTrade] = {true, true};  // not stored
  const SaveRecord r = MakeSaveRecord(g);
  // 40 squares of 72 bytes make 2880, four players of 36 bring it to 3024, and the single fields,
  // decks and action flags fill the rest.
  ASSERT_EQ(r.size(), 3104u);
  EXPECT_EQ(r[39 * 72 + 69], 0x77);
  EXPECT_EQ(r[2880 + 3 * 36 + 20], 1234 & 0xFF);
  EXPECT_EQ(r[2880 + 28], 0x0D);
  // A pot of 375 is 1 * 256 + 119, so 119 stands at 3032 and 1 at 3033. In the action bytes from
  // 3092 on, next is sixth, so its Enabled is at 3097, and the Visible of dice follows at 3098.
  const std::vector<std::pair<std::size_t, int>> bytes{
      {3024, 4},
      {3025, 6},
      {3026, 10},
      {3027, 3},
      {3028, 1},
      {3032, 375 & 0xFF},
      {3033, 375 >> 8},
      {3036, 2},
      {3047, 1},
      {3052, 33},
      {3056, 1},
      {3057, 1},
      {3060, 9},
      {3076, 4},
      {3089, 1},
      // Enabled: dice, buy, pay, wait, use card, next; then Visible in the same order.
      {3092, 0},
      {3097, 1},
      {3098, 1},
      {3102, 1},
      {3103, 0}};
  for (auto [at, v] : bytes) EXPECT_EQ(r[at], v) << "offset " << at;
  // The gaps between fields are written as zeros, so they hold no chance values.
  for (std::size_t zero : {3029u, 3030u, 3031u, 3048u, 3049u, 3050u, 3051u, 3058u, 3059u}) {
    EXPECT_EQ(r[zero], 0) << "offset " << zero;
  }
}

}  // namespace
}  // namespace kelvaro
