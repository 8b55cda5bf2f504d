// The presentation state of the main window: its picture lists, the skin's
// texts and board cells, the sprites, the pointer and the pulse. Screens draw
// from it and hit-test against it; the application owns one.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/game.h"
#include "platform/image_list.h"
#include "platform/sprites.h"
#include "platform/surface.h"
#include "ui/view.h"

namespace kelvaro {

struct BoardLayers;

struct SquareCell {
  int Column = 0;
  int Row = 0;
};

// The main window's picture lists, by the names the screens use.
struct MainLists {
  // Filled from the skin.
  ImageList ILMisc, ILBack, ILButtons, ILF, ILP, ILPCard, ILSB_Tokens, ILDice, ILCC, ILChance,
      IL_Land, IL_House, IL_Buttons, ILMoney;
  // Filled from the shared image-list files in Data.
  ImageList ILCRent, ILCRent2, ILCPrice, ILS_Buttons, ILSB_NewGame, ILSB_Multy, ILSB_Sessions,
      ILSB_Host, IL_Sessions, IL_Logo;
  // Built in.
  ImageList ILSB_Options, ILSB_Options2;
  // Filled during a trade: the offered lands of each side.
  ImageList IL_Trade_1, IL_Trade_2;
};

struct Ui {
  Ui(Game& game, View& view, Surface& surface) : game(game), view(view), surface(surface) {}

  // The game every computer of a network game shares, and this computer's
  // view of it.
  Game& game;
  View& view;
  Surface& surface;
  MainLists lists;

  // From the skin's text files.
  std::array<std::string, 5> HouseLabels;
  std::string StationWord;
  std::array<SquareCell, kSquareCount> SquareCells{};
  // What each card says (empty when the skin does not tell), card n at n - 1.
  std::array<std::string, 10> NewsWords;
  std::array<std::string, 10> AlienWords;
  // The skin whose pictures the lists hold (set when a skin loaded whole).
  std::string LoadedSkin;

  // The message line: the last two events of the game, the older first. The
  // board shows them in the chat's place while no chat line is shown.
  std::array<std::string, 2> MessageLines;
  // A network game this player started waits for the others to press
  // Start: who they are, shown in the events' place until the game begins.
  std::string WaitingLine;
  // The square the pointer rests on, on the board (-1: none); its card shows
  // in the card area.
  int HoverSquare = -1;

  SpriteEngine sprites;
  std::array<ImageSprite*, kSquareCount> PlanetSprites{};

  // The pointer, in the 800 x 600 surface's coordinates.
  int MouseX = -1;
  int MouseY = -1;
  // The pointer is over a control laid on the surface (the chat box).
  bool PointerOnControl = false;
  // While a chat line is typed: the bytes it may still take (-1: none typed).
  int ChatRoom = -1;

  // The pulse of the current player's token and card, shared by the board,
  // trade and build screens.
  int GlowAlpha = 128;
  std::uint8_t GlowRising = 1;
  // The board draws the pulse as it is without stepping it (the window's
  // loop steps it at its own pace, not at every frame).
  bool PulseHeld = false;

  // The board's unchanging parts composed once (see ui/board_layers.h); off,
  // the board draws them picture by picture every frame, to the same pixels.
  bool KeepBoardLayers = true;
  std::shared_ptr<BoardLayers> boardLayers;
};

}  // namespace kelvaro
