#include "files/saved_games.h"

#include <algorithm>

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
// Far beyond any game, even one begun with a huge start money from the
// settings file, yet far enough from the int32 limit that a payment added to
// it cannot overflow.
constexpr std::int32_t kMaxMoney = 1'000'000'000;
constexpr std::size_t kDie1At = 3024;
constexpr std::size_t kDie2At = 3025;
constexpr std::size_t kDiceSumAt = 3026;
constexpr std::size_t kPlayerCountAt = 3027;
constexpr std::size_t kMovingBackAt = 3028;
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

std::string SaveFileName(std::string_view boxName) {
  std::string name(boxName);
  if (!EndsWithSav(name)) name += ".sav";
  return name;
}

void CheckSaveName(std::string_view name) {
  if (name.empty() || name == ".sav") throw GameError("Please type a name for the saved game.");
  if (name.find_first_of("/\\") != std::string_view::npos ||
      name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    throw GameError("A saved game's name cannot contain \\, / or \"..\": " + std::string(name));
  }
}

SaveRecord MakeSaveRecord(const Game& g) {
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
  for (std::size_t i = 0; i < kSavedActions.size(); ++i) {
    r[kEnabledAt + i] = g.Actions[kSavedActions[i]].Enabled ? 1 : 0;
    r[kVisibleAt + i] = g.Actions[kSavedActions[i]].Visible ? 1 : 0;
  }
  return r;
}

void ApplySaveRecord(Game& g, const SaveRecord& r) {
  std::span<const std::uint8_t> in(r);
  // A saved game is outside input: everything later used as an index or a
  // count is checked before a single field is copied.
  auto refuse = [](const std::string& what) {
    throw GameError("This saved game is damaged (" + what + ") and cannot be loaded.");
  };
  auto flag = [&](std::uint8_t v, const std::string& what) {
    if (v > 1) refuse(what);
  };
  std::array<TLand, kSquareCount> squares;
  for (std::size_t i = 0; i < kSquareCount; ++i) {
    squares[i] = ReadLand(in.subspan(i * kLandSize).first<kLandSize>());
    const TLand& s = squares[i];
    const std::string at = "square " + std::to_string(i);
    if (s.Owner < 0 || s.Owner > 4) refuse(at + " owner");
    if (s.Houses < 0 || s.Houses > 5) refuse(at + " houses");
    if (!LandAmountsInRange(s)) refuse(at + " prices");
    flag(s.IsUtility, at + " utility flag");
    flag(s.IsSpecial, at + " special flag");
    flag(s.IsStation, at + " starport flag");
    flag(s.Mortgaged, at + " mortgage flag");
    // What no game can reach: houses off the planets, an owner of a square
    // nobody can buy.
    const int group = GroupOf(static_cast<int>(i));
    if (s.Houses > 0 && (group < 1 || group > kStreetGroups)) refuse(at + " houses");
    if (s.Owner != 0 && group == 0) refuse(at + " owner");
  }
  std::array<TPlayer, 4> players;
  for (std::size_t p = 0; p < 4; ++p) {
    players[p] = ReadPlayer(in.subspan(kPlayersAt + p * kPlayerSize).first<kPlayerSize>());
    const TPlayer& pl = players[p];
    const std::string at = "player " + std::to_string(p + 1);
    if (pl.Position < 0 || pl.Position > 39) refuse(at + " position");
    if (pl.Token < 1 || pl.Token > 6) refuse(at + " token");
    if (pl.Money < -kMaxMoney || pl.Money > kMaxMoney) refuse(at + " money");
    flag(pl.Human, at + " human flag");
    flag(pl.Bankrupt, at + " bankrupt flag");
    flag(pl.InHospital, at + " hospital flag");
    flag(pl.HasReleaseCard, at + " release card flag");
    if (pl.InHospital == 1 && (pl.HospitalTurns < 1 || pl.HospitalTurns > 3)) {
      refuse(at + " hospital stay");
    }
  }
  const std::int32_t current = GetI32(in, kCurrentPlayerAt);
  const std::int32_t target = GetI32(in, kTargetSquareAt);
  if (current < 1 || current > 4) refuse("current player");
  if (r[kPlayerCountAt] < 2 || r[kPlayerCountAt] > 4) refuse("player count");
  if (current > r[kPlayerCountAt]) refuse("current player");
  if (r[kDie1At] > 6 || r[kDie2At] > 6) refuse("dice");
  if (r[kDiceSumAt] != r[kDie1At] + r[kDie2At]) refuse("dice");
  if (target < 0 || target > 39) refuse("target square");
  const std::int32_t pot = GetI32(in, kPotAt);
  if (pot < -kMaxMoney || pot > kMaxMoney) refuse("pot");
  flag(r[kMovingBackAt], "walk direction");
  flag(r[kTokenMovingAt], "walk flag");
  flag(r[kCardMoveAt], "card walk flag");
  for (std::size_t i = 0; i < 8; ++i) flag(r[kGroupFlagsAt + i], "group flags");
  const TCardDeck news = ReadDeck(in.subspan(kNewsAt).first<kDeckSize>());
  const TCardDeck alien = ReadDeck(in.subspan(kAlienAt).first<kDeckSize>());
  for (const TCardDeck* d : {&news, &alien}) {
    if (d->Current < 0 || d->Current > 10) refuse("card deck");
    for (std::uint8_t u : d->Used) flag(u, "card deck");
  }
  for (std::size_t i = 0; i < 12; ++i) flag(r[kEnabledAt + i], "action flags");

  // Copy, in the order the game has always restored its fields.
  g.CurrentPlayer = current;
  g.Squares = squares;
  g.Players = players;
  for (std::size_t i = 0; i < 8; ++i) g.GroupComplete[i] = r[kGroupFlagsAt + i];
  g.Die1 = r[kDie1At];
  g.Die2 = r[kDie2At];
  g.DiceSum = r[kDiceSumAt];
  g.PlayerCount = r[kPlayerCountAt];
  g.MovingBack = r[kMovingBackAt];
  g.Pot = pot;
  g.TargetSquare = target;
  g.TokenMoving = r[kTokenMovingAt];
  g.CardMove = r[kCardMoveAt];
  g.NewsDeck = news;
  g.AlienDeck = alien;
  for (std::size_t i = 0; i < kSavedActions.size(); ++i) {
    g.Actions[kSavedActions[i]].Enabled = r[kEnabledAt + i] != 0;
  }
  for (std::size_t i = 0; i < kSavedActions.size(); ++i) {
    g.Actions[kSavedActions[i]].Visible = r[kVisibleAt + i] != 0;
  }
  // Not in the file: the winner follows from the players.
  int left = 0;
  for (int p = 1; p <= g.PlayerCount; ++p) left += g.Player(p).Bankrupt ? 0 : 1;
  g.Winner = left < 2 ? g.CurrentPlayer : 0;
  g.CardDue = 0;
}

void WriteSaveFile(const Game& g, const std::filesystem::path& path) {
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
  std::copy(bytes.begin(), bytes.end(), r.begin());
  ApplySaveRecord(g, r);
}

std::filesystem::path SaveFolder(const Folders& v) {
  return ResolvePath(UserFolder(v), "Save");
}

std::string SaveGame(const Game& g, const Folders& v, std::string_view boxName) {
  const std::string name = SaveFileName(boxName);
  CheckSaveName(name);
  const auto folder = SaveFolder(v);
  EnsureFolder(folder, "Save");
  WriteSaveFile(g, folder / name);
  return name;
}

void LoadGame(Game& g, const Folders& f, std::string_view boxName) {
  CheckSaveName(boxName);
  LoadGameFile(g, SaveFolder(f) / std::string(boxName));
}

void LoadGameFile(Game& g, const std::filesystem::path& path) {
  ReadSaveFile(g, path);
  g.TurnScreen = ssBoard;
  g.NoGameRunning = 0;
  // A game saved during a walk goes on from where the walk ends.
  Walk(g);
  SettleTurn(g);
}

void DeleteGame(const Folders& v, std::string_view boxName) {
  CheckSaveName(boxName);
  std::error_code ec;
  if (!std::filesystem::remove(SaveFolder(v) / std::string(boxName), ec) || ec) {
    throw GameError("Cannot delete file " + std::string(boxName));
  }
}

std::vector<std::string> ListSavedGames(const Folders& v) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(SaveFolder(v), ec), last; !ec && it != last;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = it->path().filename().string();
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".sav") {
      names.push_back(std::move(name));
    }
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

}  // namespace kelvaro
