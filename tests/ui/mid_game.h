// A game in its middle, drawn from the generated skin: four players spread
// over the board, half the ownable squares owned, some built on, some
// mortgaged, a card up. The frame checksum test pins its frames and the
// screens benchmark measures them, so both must set up the same game.
#pragma once

#include <string>

#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"
#include "files/board_file.h"
#include "ui/board_screen.h"
#include "ui/skin_loader.h"
#include "ui/trade_screen.h"

namespace kelvaro::test {

// The offered lands' pictures follow the offer, as the window's do.
struct PictureShell : Shell {
  Ui* ui = nullptr;
  void TradeLandAdded(int side, int square) override { AddTradePicture(*ui, side, square); }
  void TradeLandsCleared(int side) override { ClearTradePictures(*ui, side); }
};

// Loads the skin `skin` of the game folder `folder` and sets up the game; the
// pointer rests over the buy button.
inline void SetUpMidGame(Ui& ui, PictureShell& shell, const char* folder, const std::string& skin) {
  Game& game = ui.game;
  View& view = ui.view;
  view.AppFolder = folder;
  view.SkinName = skin;
  NewGameSetup(game, view);
  ReadStartupHouseLabels(ui);
  ReadCoordinates(ui);
  LoadImageLists(ui);
  SetUpPictureLists(ui);
  for (ImageSprite* s : ui.PlanetSprites) {
    if (s) s->Visible = true;
  }
  shell.ui = &ui;
  game.shell = &shell;
  game.NoGameRunning = 0;
  view.ScreenState = ssBoard;
  game.CurrentPlayer = 2;
  view.FadePlayers = 1;
  view.ShowPlanetNames = 1;
  const int positions[] = {6, 18, 18, 31};  // one pair sharing a square
  for (int p = 1; p <= 4; ++p) game.Player(p).Position = positions[p - 1];
  game.Player(2).Human = 1;
  game.Die1 = 4;
  game.Die2 = 5;
  game.Actions[actNext] = {true, true};
  game.Actions[actBuyLand] = {true, true};
  game.Actions[actTrade] = {true, true};
  int i = 0;
  for (int s : kOwnableSquares) {
    TLand& land = game.Square(s);
    land.Owner = static_cast<std::int8_t>(1 + i % 4);
    land.Sold = 1;
    if (i % 5 == 0) land.Mortgaged = 1;
    ++i;
  }
  for (int s : {6, 8, 9}) {
    game.Square(s).Owner = 2;
    game.Square(s).Mortgaged = 0;
    game.Square(s).Houses = 2;
  }
  game.NewsDeck.Current = 3;
  ui.MouseX = 100;
  ui.MouseY = 525;
}

// The player on turn trades with player 3: six lands a side and money on
// offer, the pictures half way on their glide, the pointer over a button.
inline void OpenMidGameTrade(Ui& ui) {
  Game& game = ui.game;
  OpenTrade(game);
  NextPartner(game);
  int own = 0, partner = 0;
  for (int s : kOwnableSquares) {
    const int owner = game.Square(s).Owner;
    if (owner == 2 && own < 6) AddLandToOffer(game, s, 2), ++own;
    if (owner == game.PartnerSide.Player && partner < 6) AddLandToOffer(game, s, owner), ++partner;
  }
  AddOfferMoney(game, kOwnSide, 200);
  for (int t = 0; t < 20; ++t) TradeGlideTick(ui);
  ui.MouseX = 240;
  ui.MouseY = 500;
}

// The build screen on square 8, the pointer over a house button.
inline void OpenMidGameBuild(Ui& ui) {
  ui.game.SelectedSquare = 8;
  ui.view.ScreenState = ssBuild;
  ui.MouseX = 142 + 70 * 4 + 30;
  ui.MouseY = 557;
}

}  // namespace kelvaro::test
