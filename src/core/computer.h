// The computer player.
#pragma once

namespace kelvaro {

struct Game;

// The computer player's decision on each board frame while no token walks.
// TODO(computer player): ComputerStep arrives with the computer player; until
// then computer players wait for nothing and do nothing.
void ComputerFrameStep(Game& g);

}  // namespace kelvaro
