/*
 * Turns a game into one fixed-size record and back, and saves, loads, lists and deletes the files
 * that hold such records in the Save folder. Writing and reading share the same offsets, so a
 * field moved on one side must move on the other, and files already saved would no longer fit.
 * Loading fills and checks a copy before the game is replaced, then completes a walk under way and
 * settles the turn. Typed names are checked before they are joined to the folder.
 */
#include "files/saved_games.h"

#include <algorithm>

#include "core/bounds.h"
#include "core/bytes.h"
#include "core/errors.h"
#include "core/game.h"
#include "core/property.h"
#include "core/turn.h"
#include "files/board_file.h"
#include "files/file_io.h"
#include "files/folders.h"
#include "files/paths.h"

namespace kelvaro {
namespace {

// Where the fields lie in the record.
constexpr std::size_t kPlayersAt = 2880;
constexpr std::size_t kDie1At = 3024;
constexpr std::size_t kDie2At = 3025;
constexpr std::size_t kDiceSumAt = 3026;
constexpr std::size_t kPlayerCountAt = 3027;
constexpr std::size_t kMovingBackAt = 3028;
// Bytes 3029 to 3031 belong to no field, so the four-byte pot starts at a multiple of four. The
// same goes for bytes 3048 to 3051, between the eight group flags and the target square.
constexpr std::size_t kPotAt = 3032;
constexpr std::size_t kCurrentPlayerAt = 3036;
constexpr std::size_t kGroupFlagsAt = 3040;
constexpr std::size_t kTargetSquareAt = 3052;
constexpr std::size_t kTokenMovingAt = 3056;
constexpr std::size_t kCardMoveAt = 3057;
constexpr std::size_t kNewsAt = 3060;
constexpr std::size_t kAlienAt = 3076;
constexpr std::size_t kEnabledAt = 3092;
constexpr std::size_t kVisibleAt = 3098;
// The six actions a saved game keeps, in the order of the record.
constexpr std::array<TGameAction, 6> kSavedActions{actDice, actBuyLand, actPay,
                                                   actWait, actUseCard, actNext};

bool EndsWithSav(std::string_view s) {
  return s.size() >= 4 && s.substr(s.size() - 4) == ".sav";
}

std::string Lower(std::string s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return s;
}

}  // namespace

// Adds the ending unless it is there in small letters: "mars" becomes "mars.sav", "mars.sav"
// stays, and "mars.SAV" becomes "mars.SAV.sav".
std::string SaveFileName(std::string_view boxName) {
  std::string name(boxName);
  if (!EndsWithSav(name)) name += ".sav";
  return name;
}

void CheckSaveName(std::string_view name) {
  // An empty box leaves SaveFileName as ".sav", while loading and deleting pass the name
  // unchanged, so both forms count as no name.
  if (name.empty() || name == ".sav") throw GameError("Please type a name for the saved game.");
  // Without separators or ".." the joined path stays directly inside the Save folder. A zero byte
  // would end the name early in the system calls.
  if (name.find_first_of("/\\") != std::string_view::npos ||
      name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    throw GameError("A saved game's name cannot contain \\, / or \"..\": " + std::string(name));
  }
}

SaveRecord MakeSaveRecord(const Game& g) {
  // Starts zeroed, so the bytes between the fields have a fixed value in the file.
  SaveRecord r{};
  std::span<std::uint8_t> out(r);
  for (std::size_t i = 0; i < kSquareCount; ++i) {
    WriteLand(g.Squares[i], out.subspan(i * kLandSize).first<kLandSize>());
  }
  for (std::size_t p = 0; p < 4; ++p) {
    WritePlayer(g.Players[p], out.subspan(kPlayersAt + p * kPlayerSize).first<kPlayerSize>());
  }
  r[kDie1At] = g.Die1;
  r[kDie2At] = g.Die2;
  r[kDiceSumAt] = g.DiceSum;
  r[kPlayerCountAt] = g.PlayerCount;
  r[kMovingBackAt] = g.MovingBack;
  PutI32(out, kPotAt, g.Pot);
  PutI32(out, kCurrentPlayerAt, g.CurrentPlayer);
  for (std::size_t i = 0; i < 8; ++i) r[kGroupFlagsAt + i] = g.GroupComplete[i];
  PutI32(out, kTargetSquareAt, g.TargetSquare);
  r[kTokenMovingAt] = g.TokenMoving;
  r[kCardMoveAt] = g.CardMove;
  WriteDeck(g.NewsDeck, out.subspan(kNewsAt).first<kDeckSize>());
  WriteDeck(g.AlienDeck, out.subspan(kAlienAt).first<kDeckSize>());
  // The place in the record follows kSavedActions, not the action's own number: actPay is third,
  // so its flags go to bytes 3094 and 3100.
  for (std::size_t i = 0; i < kSavedActions.size(); ++i) {
    r[kEnabledAt + i] = g.Actions[kSavedActions[i]].Enabled ? 1 : 0;
    r[kVisibleAt + i] = g.Actions[kSavedActions[i]].Visible ? 1 : 0;
  }
  return r;
}

void ApplySaveRecord(Game& g, const SaveRecord& r) {
  std::span<const std::uint8_t> in(r);
  // A saved game is outside input: it is read into a copy, and only a game
  // within the bounds every game keeps (core/bounds.h) takes the place of
  // this one.
  auto refuse = [](const std::string& what) {
    throw GameError("This saved game is damaged (" + what + ") and cannot be loaded.");
  };
  // The actions' flags are bits in the game: a byte other than 0 or 1 is
  // told here, before it is read as one.
  for (std::size_t i = 0; i < 12; ++i) {
    // The six visible flags follow directly on the six enabled ones, so one loop over bytes 3092
    // to 3103 covers both.
    if (r[kEnabledAt + i] > 1) refuse("action flags");
  }
  // Starting from the present game gives the fields that the record lacks a value; those that must
  // not carry over are set further down or by LoadGameFile.
  Game read = g;
  // Copy, in the order the game has always restored its fields.
  read.CurrentPlayer = GetI32(in, kCurrentPlayerAt);
  for (std::size_t i = 0; i < kSquareCount; ++i) {
    read.Squares[i] = ReadLand(in.subspan(i * kLandSize).first<kLandSize>());
  }
  for (std::size_t p = 0; p < 4; ++p) {
    read.Players[p] = ReadPlayer(in.subspan(kPlayersAt + p * kPlayerSize).first<kPlayerSize>());
  }
  for (std::size_t i = 0; i < 8; ++i) read.GroupComplete[i] = r[kGroupFlagsAt + i];
  read.Die1 = r[kDie1At];
  read.Die2 = r[kDie2At];
  read.DiceSum = r[kDiceSumAt];
  read.PlayerCount = r[kPlayerCountAt];
  read.MovingBack = r[kMovingBackAt];
  read.Pot = GetI32(in, kPotAt);
  read.TargetSquare = GetI32(in, kTargetSquareAt);
  read.TokenMoving = r[kTokenMovingAt];
  read.CardMove = r[kCardMoveAt];
  read.NewsDeck = ReadDeck(in.subspan(kNewsAt).first<kDeckSize>());
  read.AlienDeck = ReadDeck(in.subspan(kAlienAt).first<kDeckSize>());
  for (std::size_t i = 0; i < kSavedActions.size(); ++i) {
    read.Actions[kSavedActions[i]].Enabled = r[kEnabledAt + i] != 0;
  }
  for (std::size_t i = 0; i < kSavedActions.size(); ++i) {
    read.Actions[kSavedActions[i]].Visible = r[kVisibleAt + i] != 0;
  }
  // Not in the file: the winner follows from the players.
  if (read.PlayerCount >= 2 && read.PlayerCount <= 4) {
    // The player count is tested first because OutOfBounds has not run yet, and a damaged count
    // would lead Player(p) past the four players.
    int left = 0;
    for (int p = 1; p <= read.PlayerCount; ++p) left += read.Player(p).Bankrupt ? 0 : 1;
    // With three players, two of them bankrupt, left is 1 and the current player is the winner.
    // With two or more still in, there is none yet.
    read.Winner = left < 2 ? read.CurrentPlayer : 0;
  }
  // The record holds no card due, so one from the game being replaced must not carry over.
  read.CardDue = 0;
  if (const std::string why = OutOfBounds(read); !why.empty()) refuse(why);
  // Every refusal comes before this assignment, so a damaged file leaves the present game
  // untouched.
  g = read;
}

void WriteSaveFile(const Game& g, const std::filesystem::path& path) {
  // The record is complete in memory before the file is touched.
  const SaveRecord r = MakeSaveRecord(g);
  WriteFileAtomic(path, r, path.filename().string());
}

void ReadSaveFile(Game& g, const std::filesystem::path& path) {
  const std::string shown = path.filename().string();
  const auto bytes = ReadFileBytes(path, shown, kSaveRecordSize);
  if (bytes.size() < kSaveRecordSize) {
    throw GameError("Read beyond end of file " + shown + ": a saved game has " +
                    std::to_string(kSaveRecordSize) + " bytes.");
  }
  SaveRecord r;
  // The read limit and the size test together leave exactly kSaveRecordSize bytes, so the copy
  // fills the record and cannot run past it.
  std::copy(bytes.begin(), bytes.end(), r.begin());
  ApplySaveRecord(g, r);
}

std::filesystem::path SaveFolder(const Folders& v) {
  // The folder is found under any spelling of "Save" and named even when missing; only SaveGame
  // creates it.
  return ResolvePath(UserFolder(v), "Save");
}

std::string SaveGame(const Game& g, const Folders& v, std::string_view boxName) {
  const std::string name = SaveFileName(boxName);
  // Checked after the ending is added but before the folder is made, so a refused name leaves
  // nothing on disk.
  CheckSaveName(name);
  const auto folder = SaveFolder(v);
  EnsureFolder(folder, "Save");
  WriteSaveFile(g, folder / name);
  return name;
}

// No ending is added here, so the name must be the full file name, as SaveGame returns it and
// ListSavedGames lists it.
void LoadGame(Game& g, const Folders& f, std::string_view boxName) {
  CheckSaveName(boxName);
  LoadGameFile(g, SaveFolder(f) / std::string(boxName));
}

void LoadGameFile(Game& g, const std::filesystem::path& path) {
  // Throws on a bad file before the screen and the running flag below are changed.
  ReadSaveFile(g, path);
  // Neither this nor NoGameRunning is in the record, so both would otherwise keep their values
  // from before the load.
  g.TurnScreen = ssBoard;
  g.NoGameRunning = 0;
  // A game saved during a walk goes on from where the walk ends.
  Walk(g);
  // The record was checked before the walk, so the bounds are applied again to its outcome before
  // the turn is settled.
  KeepInBounds(g);
  SettleTurn(g);
}

void DeleteGame(const Folders& v, std::string_view boxName) {
  CheckSaveName(boxName);
  std::error_code ec;
  // remove returns false without an error when the file is not there, so both results are tested
  // and a missing file is reported too.
  if (!std::filesystem::remove(SaveFolder(v) / std::string(boxName), ec) || ec) {
    throw GameError("Cannot delete file " + std::string(boxName));
  }
}

std::vector<std::string> ListSavedGames(const Folders& v) {
  std::vector<std::string> names;
  std::error_code ec;
  // A Save folder that does not exist yet gives an empty list, not an error.
  for (std::filesystem::directory_iterator it(SaveFolder(v), ec), last; !ec && it != last;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    // The ending counts in any case, so "MARS.SAV" is listed. A file named just ".sav" is left
    // out, as CheckSaveName would refuse it.
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".sav") {
      names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    // Names that differ only in case are ordered by their exact bytes, which keeps the order
    // fixed: "Mars.sav" comes before "mars.sav".
    return la != lb ? la < lb : a < b;
  });
  return names;
}

}  // namespace kelvaro
