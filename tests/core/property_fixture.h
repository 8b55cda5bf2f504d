// A small board for the property, trade and computer tests: every ownable
// square gets a price, rents and a house cost of its own, so a wrong square
// shows up as a wrong sum.
#pragma once

#include <string>
#include <vector>

#include "core/game.h"
#include "core/property.h"

namespace kelvaro::test {

// Records what the rules ask of the outside.
class RecordingShell : public Shell {
 public:
  void SendCommand(std::string_view text) override { sent.emplace_back(text); }
  void TradeLandAdded(int side, int square) override { added.push_back({side, square}); }
  void TradeLandsCleared(int side) override { cleared.push_back(side); }
  void SetCursor(CursorKind kind) override { cursor = kind; }
  std::vector<std::string> sent;
  struct Added {
    int side;
    int square;
    bool operator==(const Added&) const = default;
  };
  std::vector<Added> added;
  std::vector<int> cleared;
  CursorKind cursor = CursorKind::Arrow;
};

inline Game MakeGame(int players = 4) {
  Game g;
  for (int s = 0; s < kSquareCount; ++s) {
    TLand& land = g.Square(s);
    land.Name.assign(std::to_string(s));
    if (GroupOf(s) == 0) {
      land.IsSpecial = 1;
      continue;
    }
    land.Price = 100 + 10 * s;
    for (int r = 0; r < 6; ++r) land.Rent[static_cast<std::size_t>(r)] = s * 10 + r;
    land.HouseCost = GroupOf(s) <= kStreetGroups ? 50 + 5 * s : 0;
  }
  g.PlayerCount = static_cast<std::uint8_t>(players);
  for (int p = 1; p <= 4; ++p) {
    std::string name = std::to_string(p);
    name.insert(0, 1, 'P');
    g.Player(p).Name.assign(name);
    g.Player(p).Money = 1500;
    g.Player(p).Human = 1;
  }
  g.CurrentPlayer = 1;
  g.TurnScreen = ssBoard;
  g.NoGameRunning = 0;
  return g;
}

inline void Own(Game& g, int player, std::initializer_list<int> squares) {
  for (int s : squares) {
    g.Square(s).Owner = static_cast<std::int8_t>(player);
    g.Square(s).OwnerName = g.Player(player).Name;
    g.Square(s).Sold = 1;
  }
}

}  // namespace kelvaro::test
