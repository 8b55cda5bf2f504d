// Where things go on the 800 x 600 screen, shared by the generator and the checker.
#pragma once

#include <array>
#include <utility>

namespace kelvaro::skingen {

// Board cells (column, row) of the forty squares, in the direction of travel:
// a ring round the screen above the tool bar, with a loop in the middle of the
// top and bottom edges. Row 0 stays free for the chat lines.
inline std::array<std::pair<int, int>, 40> BoardCells() {
  std::array<std::pair<int, int>, 40> c{};
  int i = 0;
  auto put = [&](int col, int row) { c[static_cast<std::size_t>(i++)] = {col, row}; };
  // Bottom edge, right to left, looping up around the middle.
  for (int col : {24, 22, 20, 18, 16, 14}) put(col, 13);
  put(14, 11);
  put(12, 11);
  put(10, 11);
  for (int col : {10, 8, 6, 4, 2, 0}) put(col, 13);
  // Left edge, upwards.
  for (int row : {11, 9, 7, 5, 3, 1}) put(0, row);
  // Top edge, left to right, looping down around the middle.
  for (int col : {2, 4, 6, 8, 10}) put(col, 1);
  put(10, 3);
  put(12, 3);
  put(14, 3);
  for (int col : {14, 16, 18, 20, 22, 24}) put(col, 1);
  // Right edge, downwards.
  for (int row : {3, 5, 7, 9, 11}) put(24, row);
  return c;
}

inline constexpr int kToolbarTop = 479;
inline constexpr int kSquare = 60;

}  // namespace kelvaro::skingen
