// The game state as one JSON object, keyed by the game's own names.
#pragma once

#include <string>

namespace kelvaro {
struct Game;
}

namespace kelvaro::sim {

std::string GameToJson(const Game& g);

}  // namespace kelvaro::sim
