// The message line tells what the rules did, read off the state before and
// after an event.
#include "app/message_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace kelvaro {
namespace {

// Three named players with Bob on turn, and squares called S0, S1 and so on, so that the expected
// lines can be written out in full.
class MessageLineTest : public ::testing::Test {
 protected:
  MessageLineTest() {
    SetUpNewPlayers(game);
    game.PlayerCount = 3;
    game.CurrentPlayer = 1;
    // A game has to be running already in the first glance; otherwise the change counts as a new
    // game and only the turn is told.
    game.NoGameRunning = 0;
    game.Player(1).Name.assign("Bob");
    game.Player(2).Name.assign("Alice");
    game.Player(3).Name.assign("Carol");
    for (int i = 0; i < kSquareCount; ++i) game.Square(i).Name.assign("S" + std::to_string(i));
    game.Square(6).Price = 210;
  }
  // Happenings sees nothing but the two glances, so a change has to set every field the real event
  // would: an owner without the money paid is not a purchase.
  std::vector<std::string> After(const std::function<void(Game&)>& change) {
    const GameGlance before = Glance(game, view);
    change(game);
    return Happenings(ui, before, Glance(game, view));
  }
  Game game;
  Surface surface{8, 8};
  View view;
  // Built from references to the three members above, which must stay declared before it.
  Ui ui{game, view, surface};
};

TEST_F(MessageLineTest, EachEventIsToldInItsOwnWords) {
  // Card numbers start at 1 and the words at index 0, so AlienDeck.Current = 4 reads entry 3.
  ui.AlienWords[3] = "GIFTS FOR ALL: Pay 75 to every other player.";
  struct Case {
    const char* name;
    std::function<void(Game&)> change;
    std::vector<std::string> told;
  } cases[] = {
      {"purchase",
       [](Game& g) {
         g.Square(6).Owner = 3;
         g.Player(3).Money -= 210;
       },
       {"Carol bought S6 for 210"}},
      {"rent",
       [](Game& g) {
         g.Square(6).Owner = 2;
         g.Player(1).Position = 6;
       },
       {}},  // owner changed hands without payment: no rent told
      {"card",
       [](Game& g) { g.AlienDeck.Current = 4; },
       {"Bob drew: GIFTS FOR ALL: Pay 75 to every other player."}},
      {"card without words", [](Game& g) { g.NewsDeck.Current = 2; }, {"Bob drew: news card 2"}},
      {"pot",
       [](Game& g) {
         g.Pot += 250;
         g.Player(1).Money -= 250;
       },
       {"Bob paid 250 into the pot"}},
      {"hospital", [](Game& g) { g.Player(2).InHospital = 1; }, {"Alice goes to hospital"}},
      {"turn", [](Game& g) { g.CurrentPlayer = 2; }, {"Alice's turn"}},
      {"last turn: the winner, no turn",
       [](Game& g) {
         g.CurrentPlayer = 2;
         g.Winner = 2;
       },
       {"Alice wins the game"}},
      {"bankrupt", [](Game& g) { g.Player(3).Bankrupt = 1; }, {"Carol is bankrupt"}},
      {"winner", [](Game& g) { g.Winner = 2; }, {"Alice wins the game"}},
      {"nothing", [](Game&) {}, {}},
  };
  for (const Case& c : cases) {
    // Each change works on the fixture's own game, so it is put back before the next case.
    const Game saved = game;
    EXPECT_EQ(After(c.change), c.told) << c.name;
    game = saved;
  }
}

TEST_F(MessageLineTest, RentIsPaidToTheOwnerOfTheSquareReached) {
  game.Square(6).Owner = 2;
  // The amount told is the 120 that moved from Bob to Alice, not the square's price of 210.
  EXPECT_EQ(After([](Game& g) {
              g.Player(1).Position = 6;
              g.Player(1).Money -= 120;
              g.Player(2).Money += 120;
            }),
            (std::vector<std::string>{"Bob paid 120 rent to Alice"}));
}

TEST_F(MessageLineTest, TellingReadsOnlyAndKeepsTheLastTwo) {
  const Game before = game;
  After([](Game&) {});
  // Compares the whole game, so a glance that altered any compared field would show up here.
  EXPECT_EQ(game, before);
  TellMessage(ui, "one");
  TellMessage(ui, "two");
  TellMessage(ui, "three");
  EXPECT_EQ(ui.MessageLines[0], "two");
  EXPECT_EQ(ui.MessageLines[1], "three");
}

TEST_F(MessageLineTest, LeavingHospitalForTheFeeIsTold) {
  game.Player(3).InHospital = 1;
  game.Player(3).HospitalTurns = 2;
  // Paying the fee, waiting the last turn out and the leave-hospital card.
  EXPECT_EQ(After([](Game& g) {
              g.Player(3).InHospital = 0;
              g.Player(3).Money -= 100;
            }),
            (std::vector<std::string>{"Carol paid 100 to leave hospital"}));
  game.Player(3).InHospital = 1;
  // The same release without the 100 leaving Carol's money tells nothing.
  EXPECT_TRUE(After([](Game& g) { g.Player(3).InHospital = 0; }).empty());
}

TEST_F(MessageLineTest, ANewOrLoadedGameTellsOnlyWhoseTurnItIs) {
  game.NoGameRunning = 1;
  // When NoGameRunning goes from 1 to 0 the two glances belong to different games. Bob's
  // bankruptcy is then part of the new state and not an event, though the same kind of change is
  // told during a running game.
  EXPECT_EQ(After([](Game& g) {
              g.NoGameRunning = 0;
              g.CurrentPlayer = 2;
              g.Player(1).Bankrupt = 1;
            }),
            (std::vector<std::string>{"Alice's turn"}));
}

}  // namespace
}  // namespace kelvaro
