// The parts of the board frame that stay the same from frame to frame (the
// background with the tool bar, the squares that do not turn, the owners'
// flags, mortgage marks and houses, the squares' names) are composed once
// into layers and laid over the frame where the board draws them. Every
// frame a small key is taken from everything each layer shows (pictures,
// places, owners, houses, names, ...); a layer is composed again whenever
// its key changed, so no caller has to say what changed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kelvaro {

struct Ui;
struct Rect;
class Surface;

// The background and the tool bar, and with them the sprites that never
// change and that nothing drawn before the sprites can touch. Over the
// board's own last frame (nothing else wrote the surface since) only what
// that frame drew over the background is laid again.
void DrawBoardBackground(Ui& ui);
// The trade screen's backdrop (its background, the two traders' cards and
// its tool bar) and the build screen's (background, tool bar, the player's
// card), laid as the board's background is.
void DrawTradeBackdrop(Ui& ui, int ownToken, int partnerToken);
void DrawBuildBackdrop(Ui& ui, int token);
// After a frame drawn over one of those backdrops is shown: what it drew
// over the backdrop is all the next frame has to lay again.
void FinishFrameOverBackdrop(Ui& ui);
// The sprites not already laid with the background, in depth order.
void DrawBoardSprites(Ui& ui);
// Owners' flags, mortgage marks and houses on the owned squares.
void DrawBoardOwnership(Ui& ui);
// Each square's name in its own cell.
void DrawBoardNames(Ui& ui);

// The trade and build screens' squares: each square drawn by `draw` (its
// picture and marks, all within `region`), composed once for the squares not
// `lit`; the lit ones (a glow) are drawn every frame over the layer. Without
// a layer (off, or a lit square's region touching another's) every square is
// drawn in turn. `screen` tells the two screens' layers apart.
enum class SquareScreen { Trade, Build };
void DrawSquaresLayered(Ui& ui, SquareScreen screen, const std::function<bool(int)>& lit,
                        const std::function<void(Surface&, int)>& draw,
                        const std::function<Rect(int)>& region);

// The smallest rectangle holding both (an empty one adds nothing).
Rect Joined(const Rect& a, const Rect& b);
// Where square i's picture, owner's flag, mortgage mark and (with `houses`)
// houses can be drawn, at the picture's own size and at `pictureSize`.
Rect SquareRegion(const Ui& ui, int square, int pictureSize, bool houses);

// Width of the text in the surface's font; without a font a fair guess.
int TextWidthOf(Surface& s, const std::string& text, int size);

// Bytes the board's layers hold.
std::size_t BoardLayerBytes(const Ui& ui);
// How many times a layer has been composed on this Ui.
int BoardLayerCompositions(const Ui& ui);

}  // namespace kelvaro
