// Laying a colour over part of the frame, so that what lies under it stays
// readable but steps back (waiting players, unavailable buttons).
#pragma once

#include "platform/surface.h"

namespace kelvaro {

// Mixes `color` into every pixel of `r` (clipped), `alpha` of 255 parts.
void TintRect(Surface& s, Rect r, Pixel color, int alpha);

}  // namespace kelvaro
