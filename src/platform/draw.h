// The drawing operations every screen uses by name, and the hit tests.
#pragma once

#include <string_view>

#include "platform/image_list.h"
#include "platform/surface.h"

namespace kelvaro {

// Pattern 0 of the item with its top-left corner at (x, y), clipped to the
// surface; a transparent item skips its key-colour pixels. An empty item, or
// an index the list does not have, draws nothing.
void DrawImage(Surface& s, const ImageList& list, int index, int x, int y);
// Any pattern of an item (the sprites' animation cells).
void DrawPattern(Surface& s, const ImageItem& item, int pattern, int x, int y);
// As DrawImage, scaled to fill `r`.
void StretchImage(Surface& s, const ImageList& list, int index, Rect r);
void StretchPattern(Surface& s, const ImageItem& item, int pattern, Rect r);
// Pattern 0 scaled into `r` and mixed with what is there: alpha 0 leaves the
// surface as it is, 255 covers it; key-colour pixels are skipped.
void BlendImage(Surface& s, const ImageList& list, int index, Rect r, int alpha);
// Text with its top-left corner at (x, y) in the surface's font size and font
// colour, on an opaque box of its brush colour.
void WriteText(Surface& s, int x, int y, std::string_view text);
// The same text without its box: only the letters are drawn, over what lies
// below (their soft edges darken a little, as over a dark picture).
void WriteTextOver(Surface& s, int x, int y, std::string_view text);
// Hands the finished frame to the screen.
void FlipScreen(Surface& s);

// The cursor lies strictly inside the item's rectangle at (Left, Top).
bool MouseOver(const ImageItem& item, int mouseX, int mouseY);

}  // namespace kelvaro
