// Running the operation of a turn action. Callers check the action's flags
// first: Trigger itself never does.
#pragma once

#include "core/game.h"

namespace kelvaro {

void Trigger(Game& g, TGameAction action);

}  // namespace kelvaro
