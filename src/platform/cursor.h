// The pointer's shapes the game asks the window for.
#pragma once

namespace kelvaro {

enum class CursorKind { Arrow, Hand, Hidden, Hourglass };

}  // namespace kelvaro
