/*
 * Runs the replay command inside the test process on recorded command logs and checks what it
 * leaves behind: the exit status, the text on its error stream, and the game or JSON it writes. A
 * command that is refused is reported with its log line and the run still ends with kExitOk;
 * unusable input or arguments end with kExitBadInput. Tests that look at the resulting game load
 * the file written by --save, so their expectations cover writing and reading a save as well as
 * the rules. Each test uses its own file names in the current directory. The last test calls
 * ParseLog directly.
 */
#include "sim/replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "files/saved_games.h"

namespace kelvaro::sim {
namespace {

namespace fs = std::filesystem;

fs::path Logs() {
  return KELVARO_SIM_LOGS;
}
// getenv returns null for an unset variable, and a path must not be built from null, hence the
// fallback to the current directory.
fs::path GameDir() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  return dir ? dir : ".";
}

struct Outcome {
  int status;
  std::string err;
};

// The error text holds both the refusals and the closing summary, so tests can check either from
// one run.
Outcome Replay(std::vector<std::string> args) {
  std::ostringstream err;
  const int status = ReplayMain(args, GameDir(), err);
  return {status, err.str()};
}

Game Saved(const fs::path& path) {
  Game g;
  ReadSaveFile(g, path);
  return g;
}

TEST(Replay, WholeTurnsEndToEnd) {
  const fs::path save = fs::current_path() / "turns.sav";
  const fs::path json = fs::current_path() / "turns.json";
  const Outcome r =
      Replay({(Logs() / "turns.log").string(), "--save", save.string(), "--json", json.string()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.err.find("turns.log:17: ignored (sender not allowed)"), std::string::npos) << r.err;

  const Game g = Saved(save);
  // Price and rent come from the saved board, so the sums hold for other prices too. With a price
  // of 100 and a rent of 10, player 1 would have 1410 and player 2 would have 1490.
  const int price = g.Square(8).Price, rent = g.Square(8).Rent[0];
  EXPECT_EQ(g.CurrentPlayer, 4);
  EXPECT_EQ(g.Player(1).Money, 1500 - price + rent);
  EXPECT_EQ(g.Player(2).Money, 1500 - rent);
  EXPECT_EQ(g.Player(3).Money, 1600);
  EXPECT_EQ(g.Player(3).Position, 2);
  EXPECT_EQ(g.Square(8).Owner, 1);
  EXPECT_EQ(g.Square(8).OwnerName.text(), "Player 1");
  // Cards count from 1: used(2) is the second entry of the JSON's Used list below.
  EXPECT_TRUE(g.NewsDeck.used(2));
  EXPECT_EQ(g.NewsDeck.Current, 0);
  EXPECT_TRUE(g.Actions[actDice].Enabled && g.Actions[actDice].Visible);

  std::ifstream in(json);
  std::stringstream text;
  text << in.rdbuf();
  const std::string j = text.str();
  // These are plain text matches, so key order and the lack of spaces in the JSON matter.
  for (const char* want : {"\"CurrentPlayer\":4,\"PlayerCount\":4,", "\"TurnScreen\":4",
                           "\"actDice\":{\"Enabled\":1,\"Visible\":1}", "\"Name\":\"Player 3\"",
                           "\"NewsDeck\":{\"Current\":0,\"Used\":[0,1,0,0,0,0,0,0,0,0]}"}) {
    EXPECT_NE(j.find(want), std::string::npos) << want;
  }
}

TEST(Replay, HospitalShipAndTheEndOfTheGame) {
  const fs::path save = fs::current_path() / "hospital.sav";
  const Outcome r =
      Replay({(Logs() / "hospital.log").string(), "--players", "2", "--save", save.string()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  // Player 1 is not bankrupt: the finish is for a player in debt only.
  EXPECT_EQ(r.err, (Logs() / "hospital.log").string() +
                       ":19: ignored (not offered now): FIN\n"
                       "kelvaro-sim replay: 15 commands applied, 1 ignored\n");
  const Game g = Saved(save);
  const TPlayer& p1 = g.Player(1);
  const TPlayer& p2 = g.Player(2);
  EXPECT_EQ(p1.Position, 10);
  EXPECT_EQ(p1.Money, 1500);  // passed Start on the way to hospital: no bonus
  EXPECT_EQ(p1.InHospital, 1);
  EXPECT_EQ(p1.Bankrupt, 0);
  EXPECT_EQ(p2.Position, 13);
  EXPECT_EQ(p2.Money, 1400);
  EXPECT_EQ(p2.InHospital, 0);
  EXPECT_EQ(g.CurrentPlayer, 1);
  // The refused FIN must leave the game undecided.
  EXPECT_EQ(g.Winner, 0);
}

TEST(Replay, LeaverIsAcceptedFromTheHostSlotOnly) {
  const fs::path save = fs::current_path() / "leaver.sav";
  const Outcome r =
      Replay({(Logs() / "leaver.log").string(), "--players", "3", "--save", save.string()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.err.find("leaver.log:5: ignored (sender not allowed): LFT 2"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("leaver.log:6: ignored (sender not allowed): LFT 2"), std::string::npos)
      << r.err;
  const Game g = Saved(save);
  EXPECT_EQ(g.Player(2).Bankrupt, 1);
  // The turn passed with the leaver to player 3, who rolled.
  EXPECT_EQ(g.CurrentPlayer, 3);
  EXPECT_EQ(g.Player(3).Position, 7);
  // Two of the three players remain, so nobody has won yet.
  EXPECT_EQ(g.Winner, 0);
}

TEST(Replay, ContinuesALoadedGame) {
  const fs::path first = fs::current_path() / "before_alien.sav";
  const fs::path after = fs::current_path() / "after_alien.sav";
  // Replays turns.log again, which leaves player 4 on turn, so this test does not depend on
  // another one having run.
  ASSERT_EQ(Replay({(Logs() / "turns.log").string(), "--save", first.string()}).status, kExitOk);
  const Outcome r = Replay(
      {(Logs() / "alien_back.log").string(), "--load", first.string(), "--save", after.string()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const Game g = Saved(after);
  EXPECT_EQ(g.Player(4).Position, 4);
  EXPECT_EQ(g.Player(4).Money, 1250);
  // The pot holds exactly what player 4 lacks from 1500.
  EXPECT_EQ(g.Pot, 250);
  EXPECT_TRUE(g.AlienDeck.used(9));
}

TEST(Replay, BadInputExitsTwoAndSaysWhere) {
  const Outcome malformed = Replay({(Logs() / "malformed.log").string()});
  EXPECT_EQ(malformed.status, kExitBadInput);
  EXPECT_NE(malformed.err.find("malformed.log:2:"), std::string::npos) << malformed.err;
  const Outcome missing = Replay({"no-such-log.txt"});
  EXPECT_EQ(missing.status, kExitBadInput);
  EXPECT_NE(missing.err.find("no-such-log.txt"), std::string::npos);
  const Outcome dir = Replay({Logs().string()});
  EXPECT_EQ(dir.status, kExitBadInput);
  // The first entry spells out its type because the list's element type is deduced from it; a bare
  // brace gives nothing to deduce from.
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"a.log", "b.log"},
                                               {"a.log", "--players", "5"},
                                               {"a.log", "--frobnicate"},
                                               {"a.log", "--save"}}) {
    EXPECT_EQ(Replay(args).status, kExitBadInput);
  }
  // This log replays without error elsewhere, so the failure here must come from the file given as
  // the board, and below from the one given as the save.
  const Outcome badBoard =
      Replay({(Logs() / "turns.log").string(), "--board", (Logs() / "turns.log").string()});
  EXPECT_EQ(badBoard.status, kExitBadInput);
  const Outcome badSave =
      Replay({(Logs() / "turns.log").string(), "--load", (Logs() / "turns.log").string()});
  EXPECT_EQ(badSave.status, kExitBadInput);
}

TEST(Replay, ParseLogRules) {
  const auto entries = ParseLog("# note\n\n  \r\n1 DIC 35\r\n4 CHT a  b \n2 X", "l");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].line, 4);
  EXPECT_EQ(entries[0].slot, 1);
  EXPECT_EQ(entries[0].text, "DIC 35");
  EXPECT_EQ(entries[1].text, "CHT a  b ");
  EXPECT_EQ(entries[2].text, "X");
  // Slots run from 1 to 4 as a single digit at the very start, followed by a space and a command
  // that is not empty.
  for (const char* bad : {"0 NXT", "5 NXT", "1NXT", "1 ", "11 NXT", " 1 NXT"}) {
    EXPECT_THROW(ParseLog(bad, "l"), InputError) << bad;
  }
}

}  // namespace
}  // namespace kelvaro::sim
