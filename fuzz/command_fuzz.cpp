// Feeds random command sequences to a game in the middle of play, as every
// computer of a network game applies them (core/commands.h: the text read,
// the sender rule, the check, the change), with the keys and their order from
// the one command table, and checks after every command that the game is
// still one the rules can reach: owners, houses, positions, the player on
// turn, money within what a saved game may hold, a save that loads back to
// the same record, and the game's bytes reading back to the same game. Build
// and run by hand (one command line):
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc
//     fuzz/command_fuzz.cpp src/core/*.cpp -o build/command_fuzz
//   KELVARO_GAME_DIR=build/game build/command_fuzz -max_total_time=600
// The short run in the tests feeds it seeded random inputs (command_fuzz_short).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/commands.h"
#include "core/errors.h"
#include "core/game.h"
#include "core/property.h"
#include "core/state_hash.h"
#include "files/board_file.h"
#include "files/saved_games.h"

namespace {

using namespace kelvaro;

constexpr std::int32_t kMoneyBound = 1'000'000'000;

// A four-player game some turns in: lands owned, a complete group with
// houses, a player in hospital with a release card, money in the pot.
const Game& MidGame() {
  static const Game start = [] {
    Game g;
    const char* dir = std::getenv("KELVARO_GAME_DIR");
    SetUpNewPlayers(g);
    g.Squares = ReadBoardFile(BoardFilePath(dir ? dir : "build/game", "space"));
    g.PlayerCount = 4;
    g.CurrentPlayer = 2;
    g.NoGameRunning = 0;
    g.NetworkGame = 1;
    g.StartedCount = 4;
    for (TPlayer& p : g.Players) p.Human = 1;
    auto own = [&](int s, int p, int houses) {
      TLand& land = g.Square(s);
      land.Owner = static_cast<std::int8_t>(p);
      land.OwnerName = g.Player(p).Name;
      land.Sold = 1;
      land.Houses = static_cast<std::int8_t>(houses);
    };
    for (int s : {6, 8, 9}) own(s, 2, 2);
    for (int s : {1, 5, 15}) own(s, 1, 0);
    for (int s : {11, 12, 37}) own(s, 3, 0);
    own(39, 2, 0);
    g.Player(2).Position = 6;
    g.Player(3).Position = 10;
    g.Player(3).InHospital = 1;
    g.Player(3).HospitalTurns = 2;
    g.Player(3).HasReleaseCard = 1;
    g.Player(4).Money = 40;
    g.Pot = 375;
    g.Die1 = 2;
    g.Die2 = 4;
    g.DiceSum = 6;
    g.Actions[actDice] = {false, false};
    g.Actions[actNext] = {true, true};
    return g;
  }();
  return start;
}

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

void CheckInvariants(const Game& g) {
  if (g.PlayerCount < 2 || g.PlayerCount > 4) Broken("player count");
  if (g.CurrentPlayer < 1 || g.CurrentPlayer > g.PlayerCount) Broken("player on turn");
  for (int s = 0; s < kSquareCount; ++s) {
    const TLand& land = g.Square(s);
    if (land.Owner < 0 || land.Owner > g.PlayerCount) Broken("owner");
    if (land.Owner != 0 && GroupOf(s) == 0) Broken("owner of a square nobody can own");
    if (land.Houses < 0 || land.Houses > kMaxHouses) Broken("houses");
    if (land.Houses > 0 && (GroupOf(s) < 1 || GroupOf(s) > kStreetGroups)) Broken("houses");
  }
  for (const TPlayer& p : g.Players) {
    if (p.Position < 0 || p.Position >= kSquareCount) Broken("position");
    if (p.Money < -kMoneyBound || p.Money > kMoneyBound) Broken("money");
    if (p.InHospital == 1 && (p.HospitalTurns < 1 || p.HospitalTurns > 3)) Broken("hospital");
  }
  if (g.Pot < 0 || g.Pot > kMoneyBound) Broken("pot");
  const SaveRecord record = MakeSaveRecord(g);
  Game loaded;
  try {
    ApplySaveRecord(loaded, record);
  } catch (const GameError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Broken("the game saves but does not load");
  }
  if (MakeSaveRecord(loaded) != record) Broken("save and load differ");
  Game read;
  if (!ReadGameBytes(GameBytes(g), read) || !(read == g)) Broken("the game's bytes read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game g = MidGame();
  std::size_t i = 0;
  auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
  const auto defs = CommandDefs();
  while (i < size) {
    const std::uint8_t head = next();
    const int sender = 1 + (head & 3);
    const int key = (head >> 2) % static_cast<int>(defs.size());
    std::string text = std::string(defs[static_cast<std::size_t>(key)].name) + " ";
    const int argLen = next() % 8;
    for (int k = 0; k < argLen; ++k) {
      const std::uint8_t c = next();
      // Mostly digits, now and then any byte.
      text.push_back(c < 230 ? static_cast<char>('0' + c % 10) : static_cast<char>(c));
    }
    PerformText(g, sender, text);
    CheckInvariants(g);
  }
  return 0;
}
