// How much the computer values a land it would give away or receive.
#pragma once

namespace kelvaro {

struct Game;

struct LandRating {
  int LossValue = 0;  // giving one land of the group away
  int GainValue = 0;  // receiving one
  bool operator==(const LandRating&) const = default;
};

// Rates a land of `group` for computer `computer` trading with `human`, from
// who owns the group's squares now. The two utilities are rated as one pair.
LandRating RateLandForComputer(const Game& g, int computer, int human, int group);

}  // namespace kelvaro
