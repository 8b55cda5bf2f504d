// A game on the default board, every player human, player 1 on turn.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/game.h"
#include "core/turn.h"
#include "files/board_file.h"
#include "files/settings.h"

namespace kelvaro::testing {

inline Game BoardGame(int players = 4) {
  Game g;
  Settings v;
  v.AppFolder = KELVARO_GAME_DIR;
  NewGameSetup(g, v);
  g.PlayerCount = static_cast<std::uint8_t>(players);
  g.CurrentPlayer = 1;
  g.TurnScreen = ssBoard;
  g.NoGameRunning = 0;
  for (TPlayer& p : g.Players) p.Human = 1;
  return g;
}

// Applies a command text as every computer would; Performed or why not.
inline Receipt Do(Game& g, int by, std::string_view text) {
  return PerformText(g, by, text);
}

inline void Own(Game& g, int square, int owner, int houses = 0, bool mortgaged = false) {
  TLand& land = g.Square(square);
  land.Owner = static_cast<std::int8_t>(owner);
  land.OwnerName.assign(g.Player(owner).Name.text());
  land.Sold = 1;
  land.Houses = static_cast<std::int8_t>(houses);
  land.Mortgaged = mortgaged ? 1 : 0;
}

// Remembers what the rules tell the outside: the walks.
struct RecordingShell : Shell {
  struct Walked {
    int player, from, to;
    bool backwards;
    bool operator==(const Walked&) const = default;
  };
  std::vector<Walked> walks;
  void TokenWalked(int player, int from, int to, bool backwards) override {
    walks.push_back({player, from, to, backwards});
  }
};

}  // namespace kelvaro::testing
