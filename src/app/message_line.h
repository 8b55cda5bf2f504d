// The message line: what the rules just did, told in a few words ("Bob paid
// 120 rent to Alice"). It is read off the game state before and after each
// event and never changes the game, so lockstep and saved games are the same
// with or without it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game.h"
#include "ui/view.h"

namespace kelvaro {

struct Ui;

// The parts of the game state whose changes are told.
struct GameGlance {
  bool running = false;
  int current = 0;
  int pot = 0;
  int news = 0;
  int alien = 0;
  int winner = 0;
  std::array<std::int32_t, 4> money{};
  std::array<std::int32_t, 4> position{};
  std::array<std::uint8_t, 4> bankrupt{};
  std::array<bool, 4> left{};
  std::array<std::uint8_t, 4> inHospital{};
  std::array<std::int32_t, kSquareCount> owner{};
};

GameGlance Glance(const Game& g, const View& v);

// The events between two glances, in the order they are told.
std::vector<std::string> Happenings(const Ui& ui, const GameGlance& before,
                                    const GameGlance& after);

// The newest event goes under the older one; two lines are kept.
void TellMessage(Ui& ui, const std::string& line);

}  // namespace kelvaro
