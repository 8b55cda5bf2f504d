// The event lines made from the commands every computer applies: what a
// trade, the bank and the builder did reaches every player in the same
// words.
#include "app/command_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/screen_state.h"

namespace kelvaro {
namespace {

// Each case copies the base game, lets the log record it, writes the state a command would leave
// straight into the copy, and only then asks for the lines. No command is executed here, so the
// wording rests on the seat, the key and that state alone.
TEST(CommandLines, TradesTheBankAndHousesAreToldFromTheCommandJustApplied) {
  Game base;
  SetUpNewPlayers(base);
  base.PlayerCount = 3;
  // Seat 1 is on turn in all cases, so the offers are Bob's even when seat 2 sends the answer.
  base.CurrentPlayer = 1;
  base.NoGameRunning = 0;
  base.Player(1).Name.assign("Bob");
  base.Player(2).Name.assign("Alice");
  // Naming each square after its index lets the expected lines be checked against the numbers set
  // below, so square 39 reads as S39.
  for (int i = 0; i < kSquareCount; ++i) base.Square(i).Name.assign("S" + std::to_string(i));
  struct Case {
    const char* name;
    // The seat the command comes from: the same key can tell a different story from the player on
    // turn and from the partner.
    int by;
    CommandKey key;
    std::function<void(Game&)> after;  // the state the command left
    std::vector<std::string> told;
  } cases[] = {
      {"offer",
       1,
       CommandKey::TRP,
       [](Game& g) {
         g.PartnerSide.Player = 2;
         g.ProposalPending = 1;
       },
       {"Bob offers Alice nothing for nothing"}},
      {"accepted by the partner",
       2,
       CommandKey::TRO,
       [](Game& g) {
         g.PartnerSide.Player = 2;
         g.OwnSide.Lands[0] = 6;
         g.OwnSide.Lands[1] = 8;
         g.OwnSide.Count = 2;
         g.PartnerSide.Lands[0] = 39;
         g.PartnerSide.Count = 1;
         g.PartnerSide.Money = 50;
         // The return to the board marks the trade as carried out. The two sides still hold what
         // changed hands, and the second line is worded from them.
         g.TurnScreen = ssBoard;
       },
       {"Alice accepts Bob's offer", "Bob gave S6 and S8 to Alice for S39 and 50"}},
      {"refused",
       2,
       CommandKey::TRC,
       [](Game& g) {
         g.PartnerSide.Player = 2;
         g.OwnSide.Money = 20;
         // Still on the trade screen, a TRC from the partner's seat is a refusal; the same key and
         // screen from seat 1 below is a withdrawal.
         g.TurnScreen = ssTrade;
       },
       {"Alice refuses Bob's offer: 20 for nothing"}},
      {"withdrawn",
       1,
       CommandKey::TRC,
       [](Game& g) {
         g.PartnerSide.Player = 2;
         g.TurnScreen = ssTrade;
       },
       {"Bob withdrew the offer"}},
      {"the computer partner refuses",
       2,
       CommandKey::CPA,
       [](Game& g) {
         g.PartnerSide.Player = 2;
         g.PartnerIsComputer = 1;
         g.PartnerSide.Lands[0] = 39;
         g.PartnerSide.Count = 1;
         // CPA covers both answers of a computer partner: the trade screen still showing means
         // refused, the board in the next case means accepted.
         g.TurnScreen = ssTrade;
       },
       {"Alice refuses Bob's offer: nothing for S39"}},
      {"the computer partner accepts",
       2,
       CommandKey::CPA,
       [](Game& g) {
         g.PartnerSide.Player = 2;
         g.PartnerIsComputer = 1;
         g.OwnSide.Money = 300;
         g.TurnScreen = ssBoard;
       },
       {"Alice accepts Bob's offer", "Bob gave 300 to Alice for nothing"}},
      {"the proposer's own cancel",
       1,
       CommandKey::TRC,
       [](Game& g) { g.PartnerSide.Player = 2; },
       {}},
      {"mortgaged",
       1,
       CommandKey::TRO,
       [](Game& g) {
         // With MortgageMode at 1 the sum told is the partner side's money, here 50; at 0 in the
         // next case it is the player's own side, 55.
         g.MortgageMode = 1;
         g.OwnSide.Lands[0] = 6;
         g.OwnSide.Count = 1;
         g.PartnerSide.Money = 50;
         g.TurnScreen = ssBoard;
       },
       {"Bob mortgaged S6 for 50"}},
      {"paid off",
       1,
       CommandKey::TRO,
       [](Game& g) {
         g.MortgageMode = 0;
         g.OwnSide.Lands[0] = 6;
         g.OwnSide.Count = 1;
         g.OwnSide.Money = 55;
         g.TurnScreen = ssBoard;
       },
       {"Bob paid off S6 for 55"}},
      {"the computer partner still thinking",
       1,
       CommandKey::TRO,
       [](Game& g) {
         g.PartnerSide.Player = 2;
         // The trade screen is still up after this TRO, so nothing has been settled and no line
         // may appear.
         g.TurnScreen = ssTrade;
       },
       {}},
      {"built",
       1,
       CommandKey::BLD,
       [](Game& g) {
         g.Square(6).Owner = 1;
         // The command carries no count, so the number built is the difference from the recorded
         // houses: 2 - 0 = 2.
         g.Square(6).Houses = 2;
       },
       {"Bob built 2 houses on S6 (2 now)"}},
      {"sold by the computer",
       2,
       CommandKey::CBL,
       [](Game& g) {
         g.Square(8).Owner = 2;
         g.Square(8).Houses = 0;
       },
       {"Alice sold 1 house on S8 (0 now)"}},
  };
  for (const Case& c : cases) {
    Game g = base;
    // Must come before Reset, which records the house counts. Recorded as 1, S8 dropping to 0
    // reads as one house sold; recorded as 0, the sale would not show.
    g.Square(8).Houses = 1;
    CommandLines lines;
    lines.Reset(g);
    c.after(g);
    EXPECT_EQ(lines.Told(g, c.by, MakeCommand(c.key)), c.told) << c.name;
    // Told once: the next command finds the houses as they are.
    EXPECT_TRUE(lines.Told(g, c.by, MakeCommand(CommandKey::BLD)).empty()) << c.name;
  }
}

// Each answer names the offer it answers, so two refusals never read alike,
// even of the same offer made again.
TEST(CommandLines, RepeatedOffersAndRefusalsAreToldApart) {
  Game g;
  SetUpNewPlayers(g);
  g.PlayerCount = 2;
  g.CurrentPlayer = 1;
  g.NoGameRunning = 0;
  g.Player(1).Name.assign("Bob");
  g.Player(2).Name.assign("Alice");
  // The screen stays on the trade throughout, so each TRC from seat 2 counts as a refusal.
  g.TurnScreen = ssTrade;
  g.PartnerSide.Player = 2;
  g.OwnSide.Money = 100;
  CommandLines lines;
  lines.Reset(g);
  std::vector<std::string> told;
  // Gathers the lines of successive commands in order. The game itself is not touched, so only the
  // log's own memory can tell one offer from the next.
  const auto tell = [&](int by, CommandKey key) {
    for (const std::string& line : lines.Told(g, by, MakeCommand(key))) told.push_back(line);
  };
  // Opening the trade tells no line itself but starts the count of offers.
  tell(1, CommandKey::TRD);
  tell(1, CommandKey::TRP);
  tell(2, CommandKey::TRC);
  tell(1, CommandKey::TRP);
  tell(2, CommandKey::TRC);
  // A changed sum does not restart the count: this is still the third offer of the same trade.
  g.OwnSide.Money = 200;
  tell(1, CommandKey::TRP);
  tell(2, CommandKey::TRC);
  EXPECT_EQ(told, (std::vector<std::string>{
                      "Bob offers Alice 100 for nothing",
                      "Alice refuses Bob's offer: 100 for nothing",
                      "Bob offers Alice 100 for nothing (second offer)",
                      "Alice refuses Bob's second offer: 100 for nothing",
                      "Bob offers Alice 200 for nothing (third offer)",
                      "Alice refuses Bob's third offer: 200 for nothing",
                  }));
  // A new trade counts afresh.
  told.clear();
  // The money is still 200, as in the third offer, yet the line carries no ordinal because TRD
  // began a new trade.
  tell(1, CommandKey::TRD);
  tell(1, CommandKey::TRP);
  EXPECT_EQ(told, std::vector<std::string>{"Bob offers Alice 200 for nothing"});
}

}  // namespace
}  // namespace kelvaro
