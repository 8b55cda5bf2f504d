/*
 * Runs the replay and play commands inside the test process and judges them by exit status,
 * messages, saved game and summary. The replay tests give ReplayMain a log and read back the files
 * it writes, so the same save and JSON names in the current folder are written again for every
 * seed. The play tests run games between computer players from a given seed, and rely on equal
 * seeds giving equal games, whatever the number of threads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/errors.h"
#include "core/property.h"
#include "files/board_file.h"
#include "files/saved_games.h"
#include "sim/play.h"
#include "sim/replay.h"

namespace kelvaro::sim {
namespace {

namespace fs = std::filesystem;

fs::path GameDir() {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  return dir ? dir : ".";
}

// A file that cannot be opened gives an empty string, which then fails the searches for keys.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HotSeatReplay, AComputerTakesAWholeTurnOnWaitEntries) {
  // Seeds whose computer roll ends on an unowned square it can buy, and on
  // any square at all: the turn must come back to player 1 either way.
  for (const char* seed : {"1", "2", "3", "4", "5"}) {
    const fs::path save = fs::current_path() / "hotseat.sav";
    const fs::path json = fs::current_path() / "hotseat.json";
    std::ostringstream err;
    const int status = ReplayMain(
        {std::string(KELVARO_SIM_LOGS) + "/hotseat_computer.log", "--hotseat", "--players", "2",
         "--seed", seed, "--save", save.string(), "--json", json.string()},
        GameDir(), err);
    ASSERT_EQ(status, kExitOk) << err.str();
    EXPECT_EQ(err.str(), "kelvaro-sim replay: 2 commands applied, 0 ignored\n");
    Game g;
    ReadSaveFile(g, save);
    EXPECT_EQ(g.Player(1).Position, 3);
    EXPECT_EQ(g.CurrentPlayer, 1) << "seed " << seed;
    const TPlayer& computer = g.Player(2);
    EXPECT_NE(computer.Position, 0) << "seed " << seed;
    const TLand& land = g.Square(computer.Position);
    // Squares of group 0 are left out, and so is one that player 1 owns, since the computer cannot
    // buy either.
    if (GroupOf(computer.Position) != 0 && land.Owner != 1) {
      // It always buys what it can afford.
      EXPECT_EQ(land.Owner, 2) << "seed " << seed << " square " << computer.Position;
    }
    const std::string text = ReadText(json);
    for (const char* key : {"\"OwnSide\":{", "\"PartnerSide\":{", "\"SelectedSquare\":",
                            "\"MortgageMode\":", "\"ProposalPending\":", "\"CardDue\":0"}) {
      EXPECT_NE(text.find(key), std::string::npos) << key;
    }
  }
}

TEST(HotSeatReplay, MalformedWaitIsALineError) {
  const fs::path log = fs::current_path() / "bad_wait.log";
  std::ofstream(log) << "1 DIC 12\nWAIT soon\n";
  std::ostringstream err;
  EXPECT_EQ(ReplayMain({log.string(), "--hotseat"}, GameDir(), err), kExitBadInput);
  EXPECT_NE(err.str().find(":2:"), std::string::npos) << err.str();
}

TEST(Play, ComputerGamesEndWithWinners) {
  const Board board = ReadBoardFile(BoardFilePath(GameDir().string(), "space"));
  PlayOptions o;
  o.games = 20;
  o.players = 2;
  o.maxTurns = 3000;
  const PlaySummary s = PlayGames(board, o);
  EXPECT_EQ(s.games, 20);
  // No game may stall, yet not every game must have a winner: one may also stop at the 3000 turns.
  EXPECT_EQ(s.stalled, 0);
  EXPECT_GT(s.gamesWithWinner, 0);
  EXPECT_EQ(s.winsBySeat[0] + s.winsBySeat[1], s.gamesWithWinner);
  EXPECT_EQ(s.bankruptcies, s.gamesWithWinner);  // two players: one loser a game
  EXPECT_LE(s.turnsMax, 3000);
}

TEST(Play, SameSeedSameGame) {
  const Board board = ReadBoardFile(BoardFilePath(GameDir().string(), "space"));
  const GameResult a = PlayOneGame(board, 4, 42, 500);
  const GameResult b = PlayOneGame(board, 4, 42, 500);
  EXPECT_EQ(a.winner, b.winner);
  EXPECT_EQ(a.turns, b.turns);
  EXPECT_EQ(a.bankruptcies, b.bankruptcies);
}

// Games side by side give the summary and the hash of games one after the
// other, across the blocks the games are played in too.
TEST(Play, ThreadsPlayTheSameGames) {
  const Board board = ReadBoardFile(BoardFilePath(GameDir().string(), "space"));
  struct Case {
    int games, players, maxTurns;
  };
  // 13 games leave one over when shared between 2 or 3 threads; 4100 games of at most 3 turns make
  // a long run of short games.
  for (const Case c : {Case{13, 4, 500}, Case{4100, 3, 3}}) {
    PlayOptions o;
    o.games = c.games;
    o.players = c.players;
    o.maxTurns = c.maxTurns;
    o.seed = 7;
    o.threads = 1;
    const PlaySummary one = PlayGames(board, o);
    for (const int threads : {2, 3}) {
      o.threads = threads;
      const PlaySummary many = PlayGames(board, o);
      EXPECT_EQ(many.finalStatesHash, one.finalStatesHash) << c.games << " games, " << threads;
      PlaySummary same = many;
      // The speed depends on the clock and differs from run to run, so it is made equal before the
      // texts are compared; everything else in the summary must match by itself.
      same.gamesPerSecond = one.gamesPerSecond;
      EXPECT_EQ(SummaryText(same, c.players, true), SummaryText(one, c.players, true))
          << c.games << " games, " << threads << " threads";
    }
  }
  // 0 lies below the accepted range, 257 above it, and x is no number.
  for (const char* bad : {"0", "257", "x"}) {
    EXPECT_THROW(ParsePlayArgs({"--threads", bad}, GameDir()), InputError) << bad;
  }
  EXPECT_EQ(ParsePlayArgs({"--threads", "2"}, GameDir()).threads, 2);
}

}  // namespace
}  // namespace kelvaro::sim
