// Whole frames of the board, trade and build screens, from the generated
// skin in the middle of a game, pinned by a checksum of every pixel: a change
// meant only to draw faster must leave them alone. (Texts are drawn as blocks
// of their colour, so the figures do not depend on the font library.) A
// deliberate change to the pictures or to what a screen shows changes them:
// print the new figures with --gtest_also_run_disabled_tests and check the
// screens by eye before taking them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"
#include "screen_fixture.h"
#include "ui/board_screen.h"
#include "ui/build_screen.h"
#include "ui/skin_loader.h"
#include "ui/trade_screen.h"

namespace kelvaro {
namespace {

std::uint64_t Checksum(const Surface& s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const Pixel p : s.Pixels()) {
    h = (h ^ (p & 0xFF)) * 1099511628211ULL;
    h = (h ^ (p >> 8)) * 1099511628211ULL;
  }
  return h;
}

struct PictureShell : Shell {
  Ui* ui = nullptr;
  void TradeLandAdded(int side, int square) override { AddTradePicture(*ui, side, square); }
  void TradeLandsCleared(int side) override { ClearTradePictures(*ui, side); }
};

class FrameChecksums : public ::testing::TestWithParam<const char*> {
 protected:
  Game game;
  Surface surface;
  test::LoggingText text;
  Ui ui{game, surface};
  PictureShell shell;

  void SetUp() override {
    game.AppFolder = KELVARO_GAME_DIR;
    game.SkinName = GetParam();
    surface.Text = &text;
    NewGameSetup(game);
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
    game.ScreenState = ssBoard;
    game.CurrentPlayer = 2;
    game.FadePlayers = 1;
    game.ShowPlanetNames = 1;
    const int positions[] = {6, 18, 18, 31};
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

  // Several frames: planets turn and the pulse moves between them.
  std::uint64_t Frames(void (*draw)(Ui&)) {
    std::uint64_t all = 0;
    for (int f = 0; f < 4; ++f) {
      draw(ui);
      all = all * 31 + Checksum(surface);
    }
    return all;
  }

  std::uint64_t Board() { return Frames(DrawBoardScreen); }
  std::uint64_t Trade() {
    OpenTrade(game);
    NextPartner(game);
    int own = 0, partner = 0;
    for (int s : kOwnableSquares) {
      const int owner = game.Square(s).Owner;
      if (owner == 2 && own < 6) AddLandToOffer(game, s, 2), ++own;
      if (owner == game.PartnerSide.Player && partner < 6)
        AddLandToOffer(game, s, owner), ++partner;
    }
    MoneyStep(game, kOwnSide, 200);
    for (int t = 0; t < 20; ++t) TradeGlideTick(ui);
    ui.MouseX = 240;
    ui.MouseY = 500;
    return Frames(DrawTradeScreen);
  }
  std::uint64_t Build() {
    game.SelectedSquare = 8;
    game.ScreenState = ssBuild;
    ui.MouseX = 142 + 70 * 4 + 30;
    ui.MouseY = 557;
    return Frames(DrawBuildScreen);
  }
};

struct Pinned {
  const char* skin;
  std::uint64_t board, trade, build;
};
constexpr Pinned kPinned[] = {
    {"space", 0x677165aa3b9f48aaULL, 0x52d2c67fa4c77b20ULL, 0xa7dff3862f1a8913ULL},
    {"aurora", 0xa4fe68c0d1c4e008ULL, 0xf1e3a78abdeb7e5bULL, 0x57b2f1c2d8d3a640ULL},
};

const Pinned& PinnedFor(const char* skin) {
  for (const Pinned& p : kPinned) {
    if (std::string_view(p.skin) == skin) return p;
  }
  return kPinned[0];
}

TEST_P(FrameChecksums, BoardTradeAndBuildFramesKeepEveryPixel) {
  const Pinned& pinned = PinnedFor(GetParam());
  EXPECT_EQ(Board(), pinned.board);
  EXPECT_EQ(Trade(), pinned.trade);
  EXPECT_EQ(Build(), pinned.build);
}

TEST_P(FrameChecksums, DISABLED_Print) {
  const std::uint64_t board = Board(), trade = Trade(), build = Build();
  std::printf("    {\"%s\", 0x%016llxULL, 0x%016llxULL, 0x%016llxULL},\n", GetParam(),
              static_cast<unsigned long long>(board), static_cast<unsigned long long>(trade),
              static_cast<unsigned long long>(build));
}

INSTANTIATE_TEST_SUITE_P(BothSkins, FrameChecksums, ::testing::Values("space", "aurora"));

}  // namespace
}  // namespace kelvaro
