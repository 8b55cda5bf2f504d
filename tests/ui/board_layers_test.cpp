// The board drawn with its unchanging parts composed once gives the very
// pixels of the board drawn picture by picture, frame after frame, while the
// game changes what those parts show.
#include "ui/board_layers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"
#include "files/board_file.h"
#include "platform/bitmap.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/board_screen.h"
#include "ui/build_screen.h"
#include "ui/skin_loader.h"
#include "ui/trade_screen.h"

namespace kelvaro {
namespace {

// One game seen by two boards over the same skin: one keeps its layers, the
// other draws everything every frame.
class TwinBoards : public ::testing::Test {
 protected:
  Game game;
  // Both boards read this one game and view, so a change made here reaches them together. Picture
  // lists, sprites and the pointer belong to each Ui and have to be changed twice, through
  // BothUis.
  View view;
  TtfText text{GameFontPath(KELVARO_GAME_DIR)};
  Surface drawn, layered;
  // Members are built in the order they are declared, so the game, the view and the surfaces must
  // stand above the two Uis that are bound to them.
  Ui plain{game, view, drawn};
  Ui cached{game, view, layered};

  void SetUp() override {
    view.AppFolder = KELVARO_GAME_DIR;
    view.SkinName = "space";
    NewGameSetup(game, view);
    for (Ui* ui : {&plain, &cached}) {
      ui->surface.Text = &text;
      ReadStartupHouseLabels(*ui);
      ReadCoordinates(*ui);
      LoadImageLists(*ui);
      SetUpPictureLists(*ui);
      for (ImageSprite* s : ui->PlanetSprites) {
        // An entry may be null, so it is tested before use.
        if (s) s->Visible = true;
      }
    }
    // The one setting in which the two boards differ. Everything else in the set-up is done to
    // both alike, so a differing pixel can only come from the layers.
    plain.KeepBoardLayers = false;
    game.NoGameRunning = 0;
    view.ScreenState = ssBoard;
    game.CurrentPlayer = 1;
    game.Player(1).Human = 1;
    view.ShowPlanetNames = 1;
    // With fading on the glow changes from draw to draw, so the frames compared in a row are not
    // simply copies of one another.
    view.FadePlayers = 1;
    game.Die1 = 3;
    game.Die2 = 6;
    game.Actions[actNext] = {true, true};
    game.Actions[actBuyLand] = {true, true};
    // Players 2 and 3 share square 6, so tokens spread over one square are compared as well as
    // tokens standing alone. The list counts from 0 and the players from 1, hence p - 1.
    const int positions[] = {1, 6, 6, 39};
    for (int p = 1; p <= 4; ++p) game.Player(p).Position = positions[p - 1];
  }

  // Both boards draw `frames` frames; false at the first pixel they differ.
  ::testing::AssertionResult SameFrames(int frames, void (*draw)(Ui&) = DrawBoardScreen) {
    // Each round draws both boards once, which keeps whatever advances per draw in step. Drawing
    // one of them an extra time outside this loop would shift its pulse and make later frames
    // differ. The return at the first difference also leaves the remaining frames undrawn.
    for (int f = 0; f < frames; ++f) {
      draw(plain);
      draw(cached);
      for (int y = 0; y < drawn.Height(); ++y) {
        for (int x = 0; x < drawn.Width(); ++x) {
          if (drawn.At(x, y) != layered.At(x, y)) {
            return ::testing::AssertionFailure()
                   << "frame " << f << " differs at " << x << "," << y;
          }
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Owner and Sold are set together, so that a square never has an owner while counting as unsold.
  // Houses and mortgage stay as they were.
  void Own(int square, int player) {
    game.Square(square).Owner = static_cast<std::int8_t>(player);
    game.Square(square).Sold = 1;
  }
  // For changes to what each Ui holds for itself. A change made to only one of them would show up
  // as a difference that has nothing to do with the layers.
  void BothUis(const std::function<void(Ui&)>& f) {
    f(plain);
    f(cached);
  }
};

TEST_F(TwinBoards, EveryFrameIsTheSameAsTheGameChanges) {
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The steps build on one another and are never undone between rounds, so their order matters:
  // the mortgage on square 5 is paid back one step later, and the land that goes back to the bank
  // is square 39, which player 4 got under "more purchases".
  const Step steps[] = {
      {"a fresh board", [] {}},
      {"a purchase", [&] { Own(1, 1); }},
      {"more purchases", [&] { Own(3, 1), Own(5, 2), Own(39, 4), Own(12, 3); }},
      {"a mortgage", [&] { game.Square(5).Mortgaged = 1; }},
      {"the mortgage paid back", [&] { game.Square(5).Mortgaged = 0; }},
      {"houses built", [&] { game.Square(1).Houses = 2, game.Square(3).Houses = 1; }},
      {"a hotel", [&] { game.Square(1).Houses = 5; }},
      {"houses sold", [&] { game.Square(1).Houses = 0; }},
      {"another token", [&] { game.Player(1).Token = 5; }},
      {"a renamed square", [&] { game.Square(6).Name.assign("Far Away Moon"); }},
      {"names hidden", [&] { view.ShowPlanetNames = 0; }},
      {"names shown", [&] { view.ShowPlanetNames = 1; }},
      {"the next player", [&] { game.CurrentPlayer = 2; }},
      {"the pointer over a square",
       [&] { BothUis([](Ui& ui) { ui.MouseX = 30, ui.MouseY = 30; }); }},
      {"a bankrupt player's lands back with the bank",
       [&] {
         game.Player(4).Bankrupt = 1;
         // Setting Bankrupt is a plain field write here, so the land is handed back by hand,
         // undoing both fields that Own wrote.
         game.Square(39).Owner = 0;
         game.Square(39).Sold = 0;
       }},
      {"a planet hidden", [&] { BothUis([](Ui& ui) { ui.PlanetSprites[0]->Visible = false; }); }},
      {"a still square down in the card area",
       [&] { BothUis([](Ui& ui) { ui.PlanetSprites[10]->Y = 520; }); }},
      {"two still squares overlapping",
       [&] {
         BothUis([](Ui& ui) {
           ui.PlanetSprites[20]->X += 20;
           ui.PlanetSprites[20]->Z = 20;  // over its neighbour
         });
       }},
      {"a picture loaded again in place",
       [&] {
         BothUis([](Ui& ui) {
           // The new picture goes into the same slot of the same list, so no index changes. The
           // layered board has to notice the new content itself or it would go on showing the old
           // tool bar.
           Bitmap b;
           b.width = 800;
           b.height = 121;
           b.pixels.assign(800 * 121, 0x204060);
           // Pixels are stored row by row, so the indices 0, 3, 6 up to 798 all lie in the top row
           // and give it a pattern of single dots.
           for (int x = 0; x < 800; x += 3) b.pixels[static_cast<std::size_t>(x)] = 0xFF00FF;
           LoadPicture(ui.lists.ILMisc[6], b);
         });
       }},
      {"a flag keyed again",
       [&] { BothUis([](Ui& ui) { ui.lists.ILF[1].TransparentColor = 0; }); }},
      {"another skin",
       [&] {
         // The name is in the shared view and is set once, but each Ui has pictures of its own to
         // exchange.
         view.SkinName = "aurora";
         BothUis([](Ui& ui) { SwitchSkin(ui); });
       }},
      {"a winner", [&] { game.Winner = 2; }},
  };
  for (const Step& step : steps) {
    // Three frames per step: the first has to take up the change, the other two show that what was
    // kept from it still gives the same pixels.
    step.change();
    EXPECT_TRUE(SameFrames(3)) << step.what;
  }
  // Guards the comparison itself: if both boards kept layers, or neither did, equal frames would
  // prove nothing.
  EXPECT_GT(BoardLayerBytes(cached), 0u);
  EXPECT_EQ(BoardLayerBytes(plain), 0u);
}

TEST_F(TwinBoards, ALayerIsComposedAgainOnlyWhenWhatItShowsChanged) {
  // Three layers: the background, the owners' marks and the names.
  ASSERT_TRUE(SameFrames(1));
  const int first = BoardLayerCompositions(cached);
  EXPECT_EQ(first, 3);
  struct Case {
    const char* what;
    std::function<void()> change;
    int composed;
  };
  // These changes also add up. "a house" clears the mortgage and builds in one go before any
  // drawing, so the marks are composed once and the names once, which makes 2. The second house
  // leaves the name at the foot of the cell, so only the marks are composed again.
  const Case cases[] = {
      {"nothing", [] {}, 0},
      {"the pointer and the pulse", [&] { cached.MouseX = 300, plain.MouseX = 300; }, 0},
      {"a token moving", [&] { game.Player(1).Position = 2; }, 0},
      {"money", [&] { game.Player(1).Money -= 100; }, 0},
      {"a purchase", [&] { Own(8, 1); }, 1},
      {"a mortgage", [&] { game.Square(8).Mortgaged = 1; }, 1},
      // Houses move the name to the foot of the cell.
      {"a house", [&] { game.Square(8).Mortgaged = 0, game.Square(8).Houses = 1; }, 2},
      {"another house", [&] { game.Square(8).Houses = 2; }, 1},
      {"a still square hidden",
       [&] { BothUis([](Ui& ui) { ui.PlanetSprites[0]->Visible = false; }); }, 1},
  };
  for (const Case& c : cases) {
    // Taken before the change, so the difference covers the change and all three frames. An
    // expected 1 therefore means that the first frame composed and the next two reused the result.
    const int before = BoardLayerCompositions(cached);
    c.change();
    EXPECT_TRUE(SameFrames(3)) << c.what;
    EXPECT_EQ(BoardLayerCompositions(cached) - before, c.composed) << c.what;
  }
}

TEST_F(TwinBoards, AFrameAfterSomethingElseDrewIsWholeAgain) {
  // The board lays its background again only where its last frame drew,
  // unless anything else wrote the surface since.
  struct Case {
    const char* what;
    std::function<void(Surface&)> write;
  };
  const Case cases[] = {
      {"nothing", [](Surface&) {}},
      {"a picture drawn", [&](Surface& s) { DrawImage(s, cached.lists.ILMisc, 15, 400, 200); }},
      {"a box filled",
       [](Surface& s) {
         s.FillRect({300, 150, 500, 300}, 0x07E0);
       }},
      {"a pixel set", [](Surface& s) { s.Set(410, 210, 0xF800); }},
      {"another picture put back",
       [](Surface& s) {
         Surface blank(s.Width(), s.Height());
         // The assignment below replaces the whole surface, so the text drawer is handed to the
         // new one first; the layered board still has to write the same texts as the plain one.
         blank.Text = s.Text;
         s = blank;
       }},
  };
  for (const Case& c : cases) {
    // Gives the layered board a finished last frame to build on. If the two differed already here,
    // the check after the write would say nothing, so the test stops.
    ASSERT_TRUE(SameFrames(2));
    // Only the layered surface is disturbed. The plain board draws everything each frame and
    // serves as the measure.
    c.write(layered);
    EXPECT_TRUE(SameFrames(2)) << c.what;
  }
}

TEST_F(TwinBoards, TradeAndBuildFramesAreTheSameAsTheGameChanges) {
  Own(1, 1), Own(3, 1), Own(6, 1), Own(8, 2), Own(9, 2), Own(39, 3);
  game.Square(3).Houses = 2;
  game.Square(9).Mortgaged = 1;
  struct Step {
    const char* what;
    std::function<void()> change;
    int composed;  // layers composed again
  };
  // The squares are laid from a layer, composed once per change; so is each
  // screen's backdrop (first shown, another partner's card).
  int composed = BoardLayerCompositions(cached);
  // Runs one step on the given screen and counts the compositions since the step before. The total
  // is read afresh at the end rather than added up, so one wrong count does not make the following
  // steps fail too.
  const auto run = [&](const Step& step, void (*draw)(Ui&)) {
    step.change();
    EXPECT_TRUE(SameFrames(3, draw)) << step.what;
    EXPECT_EQ(BoardLayerCompositions(cached), composed + step.composed) << step.what;
    composed = BoardLayerCompositions(cached);
  };
  const Step build[] = {
      {"a square chosen", [&] { game.SelectedSquare = 1; }, 2},
      {"another square", [&] { game.SelectedSquare = 3; }, 1},
      {"a house more", [&] { game.Square(3).Houses = 3; }, 1},
      {"a purchase", [&] { Own(11, 4); }, 1},
      {"another player's turn", [&] { game.CurrentPlayer = 2; }, 1},
  };
  view.ScreenState = ssBuild;
  for (const Step& step : build) run(step, DrawBuildScreen);
  // The last build step left player 2 on turn. Player 1 has to be back before the trade is opened,
  // since the steps below offer square 1, which is player 1's.
  game.CurrentPlayer = 1;
  game.Square(3).Houses = 0;
  OpenTrade(game);
  const Step trade[] = {
      {"the trade opened", [] {}, 2},
      {"the next partner", [&] { NextPartner(game); }, 2},
      {"a land offered", [&] { AddLandToOffer(game, 1, 1); }, 1},
      {"a mortgage", [&] { game.Square(6).Mortgaged = 1; }, 1},
  };
  for (const Step& step : trade) run(step, DrawTradeScreen);
  // Back to the board, and to the trade again: each lays its whole backdrop
  // first, then only where its last frame drew.
  EXPECT_TRUE(SameFrames(2));
  EXPECT_TRUE(SameFrames(2, DrawTradeScreen));
  // The build screen comes between two trades, so the second trade cannot rely on what its own
  // last frame left on the surface. Two frames each cover the whole backdrop and then the partial
  // one.
  EXPECT_TRUE(SameFrames(2, DrawBuildScreen));
  EXPECT_TRUE(SameFrames(2, DrawTradeScreen));
}

}  // namespace
}  // namespace kelvaro
