/*
 * Checks how a network game takes trade and building commands, by their receipts and by the state
 * they leave. A shared starting position has player 1 trading with player 2 while slot 3 looks on,
 * and each command is encoded and handed straight to the receiver under a chosen sender slot, with
 * no session between. One test holds that rejected commands leave the game equal to its copy; the
 * others run commands in sequence, where each step relies on the screen, partner and mode left by
 * the one before.
 */
#include <gtest/gtest.h>

#include "core/property_fixture.h"
#include "core/trade.h"
#include "net/message.h"
#include "net/receiver.h"

namespace kelvaro {
namespace {

// A network game seen from slot 3, player 1 on turn, trading with player 2.
Game NetTrade(bool pending) {
  Game g = test::MakeGame();
  g.NetworkGame = 1;
  g.LocalSlot = 3;
  g.StartedCount = 4;
  test::Own(g, 1, {6, 5});
  test::Own(g, 2, {11});
  OpenTrade(g);
  while (g.PartnerSide.Player != 2) NextPartner(g);
  // Set directly rather than through TRP, so a case can start with a proposal already waiting and
  // both sides still empty.
  g.ProposalPending = pending ? 1 : 0;
  return g;
}

Receipt Send(Game& g, int sender, std::string_view text) {
  return DXPlayMessage(g, sender, EncodeMessage(text));
}

TEST(PropertyCommands, BadOrUnallowedCommandsChangeNothing) {
  struct Case {
    int sender;
    const char* text;
    bool pending;
    Receipt want;
  };
  const Case cases[] = {
      {1, "BLD 6", false, Receipt::BadArgument},
      {1, "BLD x", false, Receipt::BadArgument},
      {1, "BLD ", false, Receipt::BadArgument},
      {1, "BLH 40", false, Receipt::BadArgument},
      {1, "BLH 5", false, Receipt::BadArgument},
      {1, "TRS 506", false, Receipt::BadArgument},
      {1, "TRS 140", false, Receipt::BadArgument},
      {1, "TRS 1x6", false, Receipt::BadArgument},
      {1, "TM1 00x0", false, Receipt::BadArgument},
      {1, "TM2 01", false, Receipt::BadArgument},
      {2, "TRS 106", false, Receipt::NotAllowed},
      {2, "BLH 06", false, Receipt::NotAllowed},
      {2, "TM1 0050", true, Receipt::NotAllowed},
      {2, "TRO ", false, Receipt::NotAllowed},  // no proposal pending
      {3, "TRO ", true, Receipt::NotAllowed},   // not the partner
      {3, "TRC ", true, Receipt::NotAllowed},
      {1, "TRS 311", false, Receipt::Refused},    // a third player's land
      {1, "TRS 100", false, Receipt::Performed},  // no square
  };
  for (const Case& c : cases) {
    Game g = NetTrade(c.pending);
    // The whole game is compared with this copy, so a command that is rejected after changing
    // something still fails. TRS 100 must pass too: it is Performed, yet changes nothing.
    const Game before = g;
    EXPECT_EQ(Send(g, c.sender, c.text), c.want) << c.text;
    EXPECT_TRUE(g == before) << c.text;
  }
}

TEST(PropertyCommands, TradeCommandsOnArrival) {
  Game g = NetTrade(false);
  EXPECT_EQ(Send(g, 1, "TRS 106"), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "TRS 211"), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "TM1 0050"), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "TM1 1009"), Receipt::Performed);  // the units digit is not read
  EXPECT_EQ(Send(g, 1, "TM2 0200"), Receipt::Performed);
  // Amounts add up: 0050 gives 50 and 1009 counts as 1000, which makes 1050.
  EXPECT_EQ(g.OwnSide.Money, 1050);
  EXPECT_EQ(g.PartnerSide.Money, 200);
  EXPECT_EQ(g.OwnSide.Count, 1);
  EXPECT_EQ(g.PartnerSide.Count, 1);
  EXPECT_EQ(Send(g, 1, "TRP "), Receipt::Performed);
  EXPECT_EQ(g.ProposalPending, 1);
  // The partner accepts on his own machine.
  EXPECT_EQ(Send(g, 2, "TRO "), Receipt::Performed);
  EXPECT_EQ(g.ProposalPending, 0);
  EXPECT_EQ(g.Square(6).Owner, 2);
  EXPECT_EQ(g.Square(11).Owner, 1);
  // Both sums change hands at once: player 1 ends with 650 and player 2 with 2350, so the total
  // stays 3000.
  EXPECT_EQ(g.Player(1).Money, 1500 - 1050 + 200);
  EXPECT_EQ(g.Player(2).Money, 1500 + 1050 - 200);
  EXPECT_EQ(g.TurnScreen, ssBoard);
}

TEST(PropertyCommands, BankModeAndPartnerCommands) {
  Game g = NetTrade(false);
  EXPECT_EQ(Send(g, 1, "TRL "), Receipt::Performed);
  EXPECT_EQ(g.PartnerSide.Player, 0);
  g.Square(5).Mortgaged = 1;
  EXPECT_EQ(Send(g, 1, "TRU "), Receipt::Performed);
  EXPECT_EQ(g.MortgageMode, 0);
  EXPECT_EQ(Send(g, 1, "TRS 105"), Receipt::Performed);
  EXPECT_EQ(g.OwnSide.Money, g.Square(5).Price / 2);
  // With the bank there is no partner to answer, so the player on turn confirms his own trade and
  // no TRP comes first.
  EXPECT_EQ(Send(g, 1, "TRO "), Receipt::Performed);
  EXPECT_EQ(g.Square(5).Mortgaged, 0);
  // The trade is done: its commands wait for the next trade.
  EXPECT_EQ(Send(g, 1, "TRR "), Receipt::Refused);
  g.TurnScreen = ssTrade;
  EXPECT_EQ(Send(g, 1, "TRR "), Receipt::Performed);
  EXPECT_EQ(g.PartnerSide.Player, 2);
  // The mode buttons are the bank's only.
  EXPECT_EQ(Send(g, 1, "TRM "), Receipt::Refused);
  EXPECT_EQ(Send(g, 1, "TRL "), Receipt::Performed);
  EXPECT_EQ(Send(g, 1, "TRM "), Receipt::Performed);
  EXPECT_EQ(g.MortgageMode, 1);
  EXPECT_EQ(Send(g, 1, "TRC "), Receipt::Performed);
  EXPECT_EQ(g.TurnScreen, ssBoard);
}

TEST(PropertyCommands, BuildCommands) {
  // Only a square of a group the player owns whole, none of it mortgaged.
  for (auto [text, square] :
       {std::pair{"BLH 06", 6}, {"BLH 39", 39}, {"BLH 05", -1}, {"BLH 11", -1}, {"BLH 01", -1}}) {
    Game g = NetTrade(false);
    // Together with square 6 from NetTrade, 8 and 9 complete a group. Squares 5, 15, 25 and 35 are
    // all player 1's as well, yet BLH 05 is refused; 11 and 1 belong to player 2.
    test::Own(g, 1, {8, 9, 37, 39, 15, 25, 35});
    test::Own(g, 2, {1, 3});
    // NetTrade leaves the trade screen open, and there even BLH 06 would be refused.
    g.TurnScreen = ssBoard;
    EXPECT_EQ(Send(g, 1, text), square >= 0 ? Receipt::Performed : Receipt::Refused) << text;
    EXPECT_EQ(g.SelectedSquare, square) << text;
    EXPECT_EQ(g.TurnScreen, square >= 0 ? ssBuild : ssBoard) << text;
  }
  Game g = NetTrade(false);
  test::Own(g, 1, {8, 9});
  EXPECT_EQ(Send(g, 1, "BLH 08"), Receipt::Refused);  // not during a trade
  g.TurnScreen = ssBoard;
  EXPECT_EQ(Send(g, 1, "BLH 08"), Receipt::Performed);
  // BLD names only the number of houses; the square is the one BLH selected, so the order of the
  // two matters.
  EXPECT_EQ(Send(g, 1, "BLD 2"), Receipt::Performed);
  EXPECT_EQ(g.Square(8).Houses, 2);
  EXPECT_EQ(g.Player(1).Money, 1500 - 2 * g.Square(8).HouseCost);
  EXPECT_EQ(g.TurnScreen, ssBoard);
  // Building has already closed the screen, so it is opened again to give BLC something to cancel.
  g.TurnScreen = ssBuild;
  EXPECT_EQ(Send(g, 1, "BLC "), Receipt::Performed);
  EXPECT_EQ(g.TurnScreen, ssBoard);
}

}  // namespace
}  // namespace kelvaro
