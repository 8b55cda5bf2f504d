// The lower right corner of the board: the small picture of a square and its
// card, written from the square's prices or pre-drawn.
#pragma once

namespace kelvaro {

struct Ui;

// The square's small picture at (582, 527) and its card in the card area.
void SquareCloseUp(Ui& ui, int square);
// Planets and starports: the card written from the prices.
void PriceCard(Ui& ui, int square);
// Every other square: pre-drawn pictures chosen by the square's index.
void SpecialCard(Ui& ui, int square);

}  // namespace kelvaro
