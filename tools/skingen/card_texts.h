// What each of the twenty cards says: a headline and the exact effect.
#pragma once

#include <array>
#include <string>

namespace kelvaro::skingen {

struct CardText {
  std::string headline;
  std::string effect;
};

// Square names come from the board table so the cards name the real places.
void SetCardSquareNames(const std::array<std::string, 40>& names);
const std::array<CardText, 10>& NewsCards();
const std::array<CardText, 10>& AlienCards();

}  // namespace kelvaro::skingen
