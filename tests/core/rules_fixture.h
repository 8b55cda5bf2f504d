// A game on the default board, every player human, player 1 on turn.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/frame.h"
#include "core/game.h"
#include "core/turn.h"

namespace kelvaro::testing {

inline Game BoardGame(int players = 4) {
  Game g;
  View v;
  v.AppFolder = KELVARO_GAME_DIR;
  NewGameSetup(g, v);
  g.PlayerCount = static_cast<std::uint8_t>(players);
  g.CurrentPlayer = 1;
  g.TurnScreen = ssBoard;
  g.NoGameRunning = 0;
  for (TPlayer& p : g.Players) p.Human = 1;
  return g;
}

// Steps the token until it stands.
inline void Walk(Game& g) {
  for (int i = 0; i < 200 && g.TokenMoving; ++i) StepToken(g);
}

// Frame ticks until no token walks, and one more.
inline void Settle(Game& g) {
  for (int i = 0; i < 200 && g.TokenMoving; ++i) FrameTick(g);
  FrameTick(g);
}

inline void Own(Game& g, int square, int owner, int houses = 0, bool mortgaged = false) {
  TLand& land = g.Square(square);
  land.Owner = static_cast<std::int8_t>(owner);
  land.OwnerName.assign(g.Player(owner).Name.text());
  land.Sold = 1;
  land.Houses = static_cast<std::int8_t>(houses);
  land.Mortgaged = mortgaged ? 1 : 0;
}

// Remembers what the rules ask of the outside.
struct RecordingShell : Shell {
  std::vector<std::string> sent;
  std::vector<int> videos;
  std::vector<std::uint8_t> screens;
  int redraws = 0;
  CursorKind cursor = CursorKind::Arrow;
  void RedrawBoard() override { ++redraws; }
  void PlayLandVideo(int square) override { videos.push_back(square); }
  void SetCursor(CursorKind kind) override { cursor = kind; }
  void SendCommand(std::string_view text) override { sent.emplace_back(text); }
  void ScreenRoutine(std::uint8_t state) override { screens.push_back(state); }
};

}  // namespace kelvaro::testing
