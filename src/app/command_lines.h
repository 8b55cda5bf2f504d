// The event lines that come from commands: a trade offered, accepted,
// refused or withdrawn (each naming the offer), a trade done, squares mortgaged or paid off, houses
// built or sold. Every computer of a network game applies the same commands, so every player reads
// the same lines, whoever clicked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/game.h"

namespace kelvaro {

class CommandLines {
 public:
  // A game begun or loaded: the houses as they stand are no news.
  void Reset(const Game& g);
  // The lines `c`, just applied by seat `by`, gives.
  std::vector<std::string> Told(const Game& g, int by, const Command& c);

 private:
  // "Bob offers Alice S6 for S39", counted.
  std::string Offered(const Game& g);

  std::array<std::int8_t, kSquareCount> houses_{};
  // The offers made since the trade screen opened: each answer names the
  // offer it answers ("Bob's second offer").
  int offers_ = 0;
};

// A player's name as the lines write it ("Player 3" when the seat has none).
std::string PlayerName(const Game& g, int p);

}  // namespace kelvaro
