// The host's seats as plain state: who sits where in a new and in a saved
// game, the lobby's arrows and Start, and leaving the lobby.
#include "net/seats.h"

#include <gtest/gtest.h>

namespace kelvaro::net {
namespace {

std::vector<std::string> Names(const Seats& s) {
  std::vector<std::string> out;
  for (const RosterEntry& e : s.roster().players) out.push_back(e.name);
  return out;
}

std::vector<std::string> Players(const Seats& s) {
  std::vector<std::string> out;
  for (const RosterEntry& e : s.roster().players) out.push_back(e.player);
  return out;
}

TEST(Seats, ANewGameSeatsJoinersInTurnWithNamesToldApartAndFreeShips) {
  Seats s("Rings", "Ada", 4, 1500, {});
  EXPECT_EQ(s.Sit("Ada"), 2);
  EXPECT_EQ(s.Sit("Bartholomew the Great"), 3);  // cut to the game's length
  EXPECT_EQ(s.Sit("Ada"), 4);
  EXPECT_TRUE(s.Full());
  EXPECT_EQ(s.Sit("Cy"), 0);
  EXPECT_EQ(Names(s), (std::vector<std::string>{"Ada", "Ada 2", "Bartholome", "Ada 3"}));
  std::vector<int> ships;
  for (const RosterEntry& e : s.roster().players) ships.push_back(e.ship);
  EXPECT_EQ(ships, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(s.SeatedCount(), 4);
}

TEST(Seats, TheGameBeginsWhenEverySeatIsTakenAndStarted) {
  Seats s("Rings", "Ada", 3, 1500, {});
  EXPECT_TRUE(s.PressStart(1));
  EXPECT_FALSE(s.PressStart(1));  // once
  s.Sit("Bo");
  s.Sit("Cy");
  EXPECT_TRUE(s.PressStart(2));
  EXPECT_FALSE(s.Begun());
  EXPECT_TRUE(s.PressStart(3));
  EXPECT_TRUE(s.Begun());
  EXPECT_EQ(s.Sit("Di"), 0);
  EXPECT_FALSE(s.PressStart(7));
  EXPECT_FALSE(s.Step(2, 1));
  EXPECT_FALSE(s.LeaveLobby(2));
}

TEST(Seats, ShipArrowsSkipShipsOthersFlyAndStopOnceStarted) {
  Seats s("Rings", "Ada", 3, 1500, {});
  s.Sit("Bo");  // ship 2
  ASSERT_TRUE(s.Step(1, 1));
  EXPECT_EQ(s.roster().players[0].ship, 3);  // 2 is Bo's
  ASSERT_TRUE(s.Step(1, -1));
  EXPECT_EQ(s.roster().players[0].ship, 1);
  ASSERT_TRUE(s.Step(1, -1));
  EXPECT_EQ(s.roster().players[0].ship, kShips);  // round the end
  s.PressStart(1);
  EXPECT_FALSE(s.Step(1, 1));
}

TEST(Seats, LeavingTheLobbyClosesUpANewGamesSeats) {
  Seats s("Rings", "Ada", 4, 1500, {});
  s.Sit("Bo");
  s.Sit("Cy");
  s.Sit("Di");
  s.PressStart(3);
  const auto renumbered = s.LeaveLobby(2);
  ASSERT_TRUE(renumbered);
  EXPECT_EQ(*renumbered, (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(Names(s), (std::vector<std::string>{"Ada", "Cy", "Di"}));
  EXPECT_TRUE(s.roster().players[1].started);  // Cy's Start stays his
  EXPECT_EQ(s.roster().players[2].slot, 3);
  EXPECT_FALSE(s.Full());
  EXPECT_FALSE(s.LeaveLobby(1));  // the host does not leave his own lobby
}

TEST(Seats, ASavedGamesJoinerTakesTheSeatOfHisNameOrTheFirstFreeOne) {
  const std::vector<SavedSeat> saved{
      {"Ada", 3, false}, {"Bo", 1, false}, {"Cy", 5, true}, {"Di", 2, false}};
  struct Case {
    std::vector<std::string> joiners;
    std::vector<std::string> players;  // who sits in each seat afterwards
  };
  const Case cases[] = {
      {{"di"}, {"Host", "", "", "di"}},                // by name, whatever the case
      {{"Eve"}, {"Host", "Eve", "", ""}},              // the first free seat
      {{"Cy"}, {"Host", "Cy", "", ""}},                // Cy is out: not his seat any more
      {{"Eve", "Bo"}, {"Host", "Eve", "", "Bo"}},      // his seat taken: the next free
      {{"Bo", "Di", "Eve"}, {"Host", "Bo", "", "Di"}}  // full: Eve sits nowhere
  };
  for (const Case& c : cases) {
    Seats s("Rings", "Host", 2, 1500, saved);
    EXPECT_EQ(s.roster().playerCount, 4);
    for (const std::string& j : c.joiners) s.Sit(j);
    EXPECT_EQ(Players(s), c.players) << c.joiners.size();
    EXPECT_EQ(Names(s), (std::vector<std::string>{"Ada", "Bo", "Cy", "Di"}));
  }
}

TEST(Seats, ASavedGamesArrowsMoveToAFreeSeatAndItBeginsWhenTheHostStarts) {
  Seats s("Rings", "Host", 2, 1500,
          {{"Ada", 3, false}, {"Bo", 1, false}, {"Cy", 5, false}, {"Di", 2, true}});
  ASSERT_EQ(s.Sit("Bo"), 2);
  const auto moved = s.Step(2, 1);
  ASSERT_TRUE(moved);
  EXPECT_EQ(*moved, (std::vector<int>{1, 3, 0, 4}));
  EXPECT_EQ(Players(s), (std::vector<std::string>{"Host", "", "Bo", ""}));
  EXPECT_FALSE(s.Step(1, 1));  // the host keeps the first seat
  // Round the end past the host's seat and Di's, who is out.
  ASSERT_TRUE(s.Step(3, 1));
  EXPECT_EQ(Players(s), (std::vector<std::string>{"Host", "Bo", "", ""}));
  EXPECT_TRUE(s.PressStart(2));
  EXPECT_FALSE(s.Begun());
  EXPECT_TRUE(s.PressStart(1));
  EXPECT_TRUE(s.Begun());  // the seat nobody took is the computer's
}

TEST(Seats, LeavingASavedGamesLobbyFreesTheSeat) {
  Seats s("Rings", "Host", 2, 1500, {{"Ada", 3, false}, {"Bo", 1, false}});
  ASSERT_EQ(s.Sit("Bo"), 2);
  s.PressStart(2);
  EXPECT_TRUE(s.Full());
  EXPECT_EQ(s.NameOf(2), "Bo");
  const auto left = s.LeaveLobby(2);
  ASSERT_TRUE(left);
  EXPECT_EQ(*left, (std::vector<int>{1, 0}));
  EXPECT_FALSE(s.roster().players[1].started);
  EXPECT_EQ(s.Sit("Eve"), 2);
}

}  // namespace
}  // namespace kelvaro::net
