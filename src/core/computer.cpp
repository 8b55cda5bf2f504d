#include "core/computer.h"

#include "core/game.h"

namespace kelvaro {

void ComputerFrameStep(Game& /*g*/) {}

}  // namespace kelvaro
