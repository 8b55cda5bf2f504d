/*
 * Takes games through saving, loading, listing and deleting in a temporary folder. MidGame builds
 * a state with many fields off their starting values; SaveGame writes its record into Save under
 * the game folder, ReadSaveFile brings the fields back as stored, and LoadGame goes further by
 * resuming the game on the board. Names that point outside Save and records with a field out of
 * range must end in a GameError, and a failed load must leave the game it was given as it was.
 */
#include "files/saved_games.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/errors.h"
#include "core/game.h"
#include "files/board_file.h"
#include "files/settings.h"
#include "temp_folder.h"

namespace kelvaro {
namespace {

using testing::DefaultPricesFile;
using testing::TempFolder;

// The view of a game whose folder is `dir`.
Settings In(const TempFolder& dir) {
  // No home folders are set, so Save lies directly below dir.
  Settings v;
  v.AppFolder = dir.str();
  return v;
}

// A game in the middle of things: owners, houses, a mortgage, a card on show,
// a walk under way, a player in hospital.
Game MidGame() {
  Game g;
  g.Squares = ReadBoardFile(DefaultPricesFile());
  g.PlayerCount = 3;
  for (int p = 1; p <= 4; ++p) {
    g.Player(p).Name.assign(std::string(1, 'P').append(std::to_string(p)));
    g.Player(p).Token = static_cast<std::uint8_t>(p + 2);
    g.Player(p).Money = 1000 + p;
    g.Player(p).Position = 5 * p;
    g.Player(p).Unused28 = 5;
  }
  g.Player(2).InHospital = 1;
  g.Player(2).HospitalTurns = 2;
  g.Player(3).HasReleaseCard = 1;
  g.Player(1).Human = 1;
  g.Square(1).Owner = 1;
  g.Square(1).OwnerName.assign("P1");
  g.Square(1).Sold = 1;
  g.Square(3).Owner = 1;
  g.Square(3).Sold = 1;
  g.Square(3).Houses = 4;
  g.Square(5).Owner = 2;
  g.Square(5).Sold = 1;
  g.Square(5).Mortgaged = 1;
  g.Square(9).Unused69 = 42;
  g.CurrentPlayer = 3;
  g.Die1 = 2;
  g.Die2 = 5;
  g.DiceSum = 7;
  // Player 3 stands on 15 and is on the way backwards to 22, so loading has an unfinished walk to
  // end.
  g.TargetSquare = 22;
  g.TokenMoving = 1;
  g.CardMove = 1;
  g.MovingBack = 1;
  g.Pot = 420;
  g.GroupComplete[0] = 1;
  g.NewsDeck.Current = 3;
  g.NewsDeck.setUsed(3, true);
  g.AlienDeck.setUsed(7, true);
  // Each pair differs from a new game's flags, so a load that skips them would be noticed.
  g.Actions[actDice] = {false, false};
  g.Actions[actNext] = {true, true};
  g.Actions[actUseCard] = {false, true};
  return g;
}

TEST(SavedGames, SaveThenLoadRestoresEveryStoredField) {
  TempFolder dir;
  Settings view = In(dir);
  const Game saved = MidGame();
  EXPECT_EQ(SaveGame(saved, view, "evening"), "evening.sav");

  Game g;
  // Leftovers of an earlier game, for LoadGame to clear further down.
  g.Winner = 2;
  g.CardDue = kCardDueNews;
  // The plain read keeps TokenMoving at 1, whereas LoadGame below finishes the walk.
  ReadSaveFile(g, dir.path() / "Save" / "evening.sav");
  EXPECT_EQ(g.Squares, saved.Squares);
  EXPECT_EQ(g.Players, saved.Players);
  EXPECT_EQ(g.NewsDeck, saved.NewsDeck);
  EXPECT_EQ(g.AlienDeck, saved.AlienDeck);
  EXPECT_EQ(g.GroupComplete, saved.GroupComplete);
  EXPECT_EQ(g.CurrentPlayer, 3);
  EXPECT_EQ(g.PlayerCount, 3);
  EXPECT_EQ(g.Die1, 2);
  EXPECT_EQ(g.Die2, 5);
  EXPECT_EQ(g.DiceSum, 7);
  EXPECT_EQ(g.TargetSquare, 22);
  EXPECT_EQ(g.TokenMoving, 1);
  EXPECT_EQ(g.CardMove, 1);
  EXPECT_EQ(g.MovingBack, 1);
  EXPECT_EQ(g.Pot, 420);
  for (TGameAction a : {actDice, actBuyLand, actPay, actWait, actUseCard, actNext}) {
    EXPECT_EQ(g.Actions[a], saved.Actions[a]) << ActionName(a);
  }
  // The file is the record, byte for byte.
  EXPECT_EQ(MakeSaveRecord(g), MakeSaveRecord(saved));

  // The load button: the game resumes on the board (the options screen shows
  // it); nothing of the game left behind carries over.
  LoadGame(g, view, "evening.sav");
  EXPECT_EQ(g.TurnScreen, ssBoard);
  EXPECT_EQ(g.NoGameRunning, 0);
  EXPECT_EQ(g.Winner, 0);
  EXPECT_EQ(g.CardDue, 0);
  // The walk under way when it was saved ended (backwards from 15 round to
  // 22).
  EXPECT_EQ(g.TokenMoving, 0);
  EXPECT_EQ(g.Current().Position, 22);
}

TEST(SavedGames, ExtensionIsAppendedUnlessTheNameEndsExactlyInSav) {
  // The match includes the dot and the lower case, so game.SAV and sav both get another .sav.
  const std::pair<const char*, const char*> cases[] = {
      {"game", "game.sav"},         {"game.sav", "game.sav"},   {"gamev", "gamev.sav"},
      {"game.SAV", "game.SAV.sav"}, {"game.sa", "game.sa.sav"}, {"game_sav", "game_sav.sav"},
      {"gamexsav", "gamexsav.sav"}, {"sav", "sav.sav"},
  };
  for (auto [box, file] : cases) EXPECT_EQ(SaveFileName(box), file) << box;
}

TEST(SavedGames, NamesThatLeaveTheSaveFolderAreRefused) {
  TempFolder dir;
  Settings view = In(dir);
  const Game g = MidGame();
  // Both slashes count as separators, and an empty name or a bare .sav has nothing before the
  // extension.
  for (const char* name : {"../escape", "a/b", "a\\b", "..", "", ".sav"}) {
    EXPECT_THROW(SaveGame(g, view, name), GameError) << name;
  }
  Game target;
  EXPECT_THROW(LoadGame(target, view, "../kelvaro.sav"), GameError);
  EXPECT_THROW(DeleteGame(view, "../kelvaro.sav"), GameError);
  // Save/../escape.sav would have ended up here.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.sav"));
}

// Each case spoils one field of a good record.
struct Damage {
  const char* what;
  // Offset in the record: a square's field is at square * 72 + field, a player's at 2880 + (player
  // - 1) * 36 + field.
  std::size_t at;
  std::uint8_t value;
};

TEST(SavedGames, DamagedFilesAreRefusedAndChangeNothing) {
  TempFolder dir;
  Settings view = In(dir);
  SaveGame(MidGame(), view, "good");
  std::ifstream in(dir.path() / "Save" / "good.sav", std::ios::binary);
  const std::string good(std::istreambuf_iterator<char>(in), {});
  ASSERT_EQ(good.size(), 3104u);

  // One byte is enough to spoil a field. Putting 0x7F into the top byte of player 1's money turns
  // 1001 into 2130707433, close to the int32 limit; 0x80 in the top byte of a position makes it
  // negative. Owners end at 4, houses at 5 and squares at 39, so 5, 6 and 40 are the first values
  // refused.
  const Damage cases[] = {
      {"owner", 5 * 72 + 64, 5},
      {"negative owner", 5 * 72 + 64, 0xFF},
      {"houses", 3 * 72 + 65, 6},
      {"mortgage flag", 3 * 72 + 71, 2},
      {"position", 2880 + 16, 40},
      {"negative position", 2880 + 19, 0x80},
      {"token 0", 2880 + 36 + 24, 0},
      {"token 7", 2880 + 24, 7},
      {"human flag", 2880 + 0, 2},
      {"bankrupt flag", 2880 + 25, 9},
      {"hospital flag", 2880 + 32, 3},
      // Sums near the int32 limit would overflow on the next payment.
      {"money", 2880 + 23, 0x7F},
      {"debt", 2880 + 36 + 23, 0x80},
      {"pot", 3035, 0x7F},
      {"price", 7 * 72 + 35, 0x10},
      {"rent", 3 * 72 + 36 + 5 * 4 + 3, 0x7F},
      {"negative house cost", 3 * 72 + 63, 0xFF},
      {"die 1", 3024, 7},
      {"die 2", 3025, 200},
      {"player count 1", 3027, 1},
      {"player count 5", 3027, 5},
      {"walk direction", 3028, 2},
      {"current player 0", 3036, 0},
      {"current player 5", 3036, 5},
      {"target square", 3052, 40},
      {"walk flag", 3056, 2},
      {"card walk flag", 3057, 2},
      {"group flag", 3041, 2},
      {"news card 11", 3060, 11},
      {"alien card -1", 3079, 0x80},
      {"used flag", 3065, 2},
      {"action flag", 3097, 2},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    bad[c.at] = static_cast<char>(c.value);
    dir.Write("Save/bad.sav", bad);
    Game g = MidGame();
    // The good record has a pot of 420, so a load that copied fields before refusing would show in
    // the comparison.
    g.Pot = 1;
    const SaveRecord before = MakeSaveRecord(g);
    EXPECT_THROW(LoadGame(g, view, "bad.sav"), GameError) << c.what;
    EXPECT_EQ(MakeSaveRecord(g), before) << c.what;
  }
  // An empty file and one a single byte short are refused like damaged ones, and again the game
  // stays unchanged.
  for (std::size_t size : {0u, 100u, 3103u}) {
    dir.Write("Save/short.sav", good.substr(0, size));
    Game g = MidGame();
    const SaveRecord before = MakeSaveRecord(g);
    EXPECT_THROW(LoadGame(g, view, "short.sav"), GameError) << size;
    EXPECT_EQ(MakeSaveRecord(g), before);
  }
  Game g = MidGame();
  EXPECT_THROW(LoadGame(g, view, "missing.sav"), GameError);
}

TEST(SavedGames, ListIsSortedAndDeleteRemoves) {
  TempFolder dir;
  Settings view = In(dir);
  Game g = MidGame();
  EXPECT_TRUE(ListSavedGames(view).empty());  // no Save folder yet
  // gamma.sav already has its extension and must not get a second one.
  for (const char* n : {"beta", "Alpha", "gamma.sav"}) SaveGame(g, view, n);
  dir.Write("Save/notes.txt", "not a saved game");
  EXPECT_EQ(ListSavedGames(view), (std::vector<std::string>{"Alpha.sav", "beta.sav", "gamma.sav"}));
  DeleteGame(view, "beta.sav");
  EXPECT_EQ(ListSavedGames(view), (std::vector<std::string>{"Alpha.sav", "gamma.sav"}));
  EXPECT_THROW(DeleteGame(view, "beta.sav"), GameError);
  // Saving over an existing game replaces it whole and leaves no temporary file.
  g.Pot = 999;
  SaveGame(g, view, "Alpha");
  // Alpha.sav, gamma.sav and notes.txt make three; a leftover temporary file would be a fourth.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "Save"), {}), 3);
  Game back;
  LoadGame(back, view, "Alpha.sav");
  EXPECT_EQ(back.Pot, 999);
}

TEST(SavedGames, FinishedGameKeepsItsWinnerAfterLoading) {
  TempFolder dir;
  Settings view = In(dir);
  Game g = MidGame();
  g.PlayerCount = 2;
  g.CurrentPlayer = 2;
  // No Winner is set before saving. Of two players the first is bankrupt, so loading has to work
  // out from the flags that player 2 has won.
  g.Player(1).Bankrupt = 1;
  SaveGame(g, view, "over");
  Game back;
  LoadGame(back, view, "over.sav");
  EXPECT_EQ(back.Winner, 2);
}

}  // namespace
}  // namespace kelvaro
