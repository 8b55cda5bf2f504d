// The parts of the board frame that stay the same from frame to frame (the
// background with the tool bar, the squares that do not turn, the owners'
// flags, mortgage marks and houses, the squares' names) are composed once
// into layers and laid over the frame where the board draws them. Every
// frame a small key is taken from everything each layer shows (pictures,
// places, owners, houses, names, ...); a layer is composed again whenever
// its key changed, so no caller has to say what changed.
#pragma once

#include <cstddef>
#include <string>

namespace kelvaro {

struct Ui;
class Surface;

// The background and the tool bar, and with them the sprites that never
// change and that nothing drawn before the sprites can touch.
void DrawBoardBackground(Ui& ui);
// The sprites not already laid with the background, in depth order.
void DrawBoardSprites(Ui& ui);
// Owners' flags, mortgage marks and houses on the owned squares.
void DrawBoardOwnership(Ui& ui);
// Each square's name in its own cell.
void DrawBoardNames(Ui& ui);

// Width of the text in the surface's font; without a font a fair guess.
int TextWidthOf(Surface& s, const std::string& text, int size);

// Bytes the board's layers hold.
std::size_t BoardLayerBytes(const Ui& ui);
// How many times a layer has been composed on this Ui.
int BoardLayerCompositions(const Ui& ui);

}  // namespace kelvaro
