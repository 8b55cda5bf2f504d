#include "ui/menus.h"

#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "files/settings.h"
#include "menu_fixture.h"
#include "screen_fixture.h"

namespace kelvaro::testing {
namespace {

struct Route {
  const char* name;
  std::vector<std::pair<int, int>> clicks;  // from the main menu
  std::uint8_t state;
};

// Each button is hit on its top-left corner or its bottom-right corner
// (edges included); the pictures are 40 x 20 (tokens' arrows 16 x 20).
const Route kRoutes[] = {
    {"new game", {{335, 200}}, ssNewGame},
    {"new game, far corner", {{375, 220}}, ssNewGame},
    {"just outside new game", {{376, 200}}, ssMainMenu},
    {"options", {{335, 280}}, ssOptions},
    {"new game, back", {{335, 200}, {20, 520}}, ssMainMenu},
    {"single", {{335, 200}, {120, 240}}, ssLocalSetup},
    {"multi", {{335, 200}, {500, 240}}, ssMultiplayer},
    {"multi, back", {{335, 200}, {500, 240}, {60, 540}}, ssNewGame},
    {"hot seat", {{335, 200}, {500, 240}, {100, 151}}, ssLocalSetup},
    // Connections need the network: the menu stays.
    {"tcpip", {{335, 200}, {500, 240}, {100, 201}}, ssMultiplayer},
    {"ipx", {{335, 200}, {500, 240}, {100, 351}}, ssMultiplayer},
    {"single, back", {{335, 200}, {120, 240}, {20, 520}}, ssNewGame},
    {"hot seat, back", {{335, 200}, {500, 240}, {100, 151}, {20, 520}}, ssMultiplayer},
    {"single, start", {{335, 200}, {120, 240}, {335, 470}}, ssBoard},
    {"single, 4 players, start", {{335, 200}, {120, 240}, {473, 205}, {351, 490}}, ssBoard},
    {"a click on the background", {{335, 200}, {120, 240}, {700, 100}}, ssLocalSetup},
};

TEST_F(MenuTest, ClickTables) {
  for (const Route& r : kRoutes) {
    SCOPED_TRACE(r.name);
    ShowSprites(menus().NewGameSprites(), false);
    ShowSprites(menus().MultiplayerSprites(), false);
    ShowSetup(menus(), false);
    ShowSprites({options().BBack, options().BLoad, options().BDelete, options().BSave,
                 options().BSound, options().BNames},
                false);
    options().FilePanel->Visible = options().SkinsPanel->Visible = false;
    ShowMainMenu(menus(), true);
    view.ScreenState = ssMainMenu;
    game.NoGameRunning = 1;
    for (auto [x, y] : r.clicks) {
      Draw();
      Click(x, y);
    }
    EXPECT_EQ(static_cast<int>(view.ScreenState), static_cast<int>(r.state));
  }
}

TEST_F(MenuTest, SingleAndHotSeatSetTheOtherPlayersAndTwoPlayers) {
  game.PlayerCount = 4;
  Click(335, 200);
  Click(500, 240);
  Click(100, 151);  // hot seat
  EXPECT_EQ(menus().HotSeat, 1);
  EXPECT_EQ(game.PlayerCount, 2);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(game.Player(p).Human, 1) << p;
  EXPECT_TRUE(menus().EPName[0]->Visible);
  Click(20, 520);  // back to the multiplayer menu, set-up hidden
  EXPECT_FALSE(menus().EPName[0]->Visible);
  EXPECT_FALSE(menus().SetupStart->Visible);
  Click(20, 520);   // new-game menu
  Click(120, 240);  // single
  EXPECT_EQ(menus().HotSeat, 0);
  EXPECT_EQ(game.Player(1).Human, 1);
  for (int p = 2; p <= 4; ++p) EXPECT_EQ(game.Player(p).Human, 0) << p;
  Draw();
  EXPECT_EQ(menus().Markers[0]->ImageIndex, 15);
  EXPECT_EQ(menus().Markers[1]->ImageIndex, 16);
}

TEST_F(MenuTest, TwoPlayersCoverRowsThreeAndFourAndTheirButtonsDoNothing) {
  Click(335, 200);
  Click(120, 240);
  ASSERT_EQ(game.PlayerCount, 2);
  const TPlayer before3 = game.Player(3), before4 = game.Player(4);
  for (int p = 3; p <= 4; ++p) {
    const int row = 30 * (p - 1);
    Click(478, 322 + row);  // marker
    Click(529, 325 + row);  // previous token
    Click(570, 325 + row);  // next token
    Click(571, 326 + row);
  }
  EXPECT_EQ(game.Player(3), before3);
  EXPECT_EQ(game.Player(4), before4);
  EXPECT_FALSE(menus().EPName[2]->Enabled);
  EXPECT_FALSE(menus().EPName[3]->Enabled);
  // Hovering the dead arrows shows no highlight; the cover lies over them.
  ui.MouseX = 530;
  ui.MouseY = 386;
  Draw();
  EXPECT_EQ(menus().PrevToken[2]->ImageIndex, 10);
  const Pixel cover = PixelFromRgb(0x00FF00);
  EXPECT_EQ(surface.At(212, 380), cover);
  EXPECT_EQ(surface.At(530, 386), cover);
  EXPECT_EQ(surface.At(587, 439), cover);
  EXPECT_NE(surface.At(530, 356), cover);  // row 2 stays open
  // The chosen button shows its chosen picture, the others hover.
  EXPECT_EQ(menus().SetupPlayers[0]->ImageIndex, 10);
  // Three players: only row 4 is covered, row 3 acts.
  Click(373, 205);
  Click(570, 385);
  EXPECT_EQ(game.Player(3).Token, before3.Token % 6 + 1);
  Click(478, 382);
  EXPECT_EQ(game.Player(3).Human, 1);
  Click(478, 412);
  EXPECT_EQ(game.Player(4).Human, 0);
  Draw();
  EXPECT_EQ(surface.At(212, 410), cover);
  EXPECT_NE(surface.At(212, 385), cover);
  EXPECT_EQ(menus().SetupPlayers[1]->ImageIndex, 11);
}

TEST_F(MenuTest, TokensWrapAroundAndMaySharePictures) {
  Click(335, 200);
  Click(120, 240);
  ASSERT_EQ(game.Player(1).Token, 1);
  Click(529, 325);  // 1 becomes 6
  EXPECT_EQ(game.Player(1).Token, 6);
  EXPECT_EQ(menus().TokenPictures[0]->ImageIndex, 5);
  Click(570, 325);  // 6 becomes 1
  Click(570, 325);
  EXPECT_EQ(game.Player(1).Token, 2);
  EXPECT_EQ(game.Player(2).Token, 2);
}

TEST_F(MenuTest, FourToTwoPlayersKeepsTheTypedNamesAndStartCopiesAllFour) {
  Click(335, 200);
  Click(120, 240);
  Click(473, 205);  // 4 players
  ASSERT_TRUE(menus().EPName[3]->Enabled);
  const char* names[] = {"Ann", "Ölaf", "Carla", "Dimitrios"};
  for (int p = 0; p < 4; ++p) {
    Click(300, 325 + 30 * p);
    ASSERT_EQ(controls.Focus(), menus().EPName[p]);
    for (int i = 0; i < 8; ++i) controls.KeyDown(ControlKey::Backspace);
    controls.TextInput(names[p]);
  }
  controls.TextInput("ouXYZ");  // the box stops at 9 characters
  Click(273, 205);              // back to 2 players
  EXPECT_FALSE(menus().EPName[2]->Enabled);
  EXPECT_EQ(menus().EPName[2]->Text(), "Carla");
  EXPECT_EQ(menus().EPName[3]->Text(), "Dimitrios");
  controls.TextInput("x");  // the focused box is disabled now
  EXPECT_EQ(menus().EPName[3]->Text(), "Dimitrios");
  Click(335, 470);  // start
  EXPECT_EQ(view.ScreenState, ssBoard);
  EXPECT_EQ(game.NoGameRunning, 0);
  EXPECT_EQ(game.PlayerCount, 2);
  EXPECT_EQ(game.Player(1).Name.text(), "Ann");
  EXPECT_EQ(game.Player(2).Name.text(), "Ölaf");
  EXPECT_EQ(game.Player(3).Name.text(), "Carla");
  EXPECT_EQ(game.Player(4).Name.text(), "Dimitrios");
  for (ImageSprite* s : ui.PlanetSprites) EXPECT_TRUE(s->Visible);
  EXPECT_FALSE(menus().EPName[0]->Visible);
  EXPECT_FALSE(menus().BNewGame->Visible);
  EXPECT_FALSE(menus().SetupStart->Visible);
}

TEST_F(MenuTest, NamesKeepWholeCharactersWithinTheRecordsTenBytes) {
  Click(335, 200);
  Click(120, 240);
  Click(300, 325);
  for (int i = 0; i < 8; ++i) controls.KeyDown(ControlKey::Backspace);
  controls.TextInput("ØØØØØØØØØ");  // nine characters, eighteen bytes
  Click(335, 470);
  EXPECT_EQ(game.Player(1).Name.text(), "ØØØØØ");
}

TEST_F(MenuTest, ExitWritesTheSettingsAndClosesButAFailedWriteKeepsTheWindow) {
  view.SoundOn = 0;
  view.StartMoney = 2500;
  Click(335, 360);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(folder.Read("kelvaro.ini"),
            "space\r\nno sound\r\nno planet names\r\nfade players\r\n2500\r\n");
  // The settings file cannot be replaced: the error goes to the error box.
  std::filesystem::remove(folder.path() / "kelvaro.ini");
  std::filesystem::create_directories(folder.path() / "kelvaro.ini" / "in the way");
  EXPECT_THROW(Click(335, 360), GameError);
  EXPECT_EQ(closes, 1);
  // The second Exit leaves: a folder that cannot be written traps nobody.
  EXPECT_NO_THROW(Click(335, 360));
  EXPECT_EQ(closes, 2);
}

}  // namespace
}  // namespace kelvaro::testing

namespace kelvaro::testing {
namespace {

TEST_F(MenuTest, MainMenuShowsTheVersionInItsBottomRightCorner) {
  test::LoggingText text;
  surface.Text = &text;
  Draw();
  ASSERT_TRUE(text.Wrote(std::string("version ") + KELVARO_VERSION));
  EXPECT_TRUE(text.Wrote(kCopyrightLine));
  // Right-aligned against the margin, on the copyright line's row: the
  // logging text draws each character as a 6 x 10 block of its colour.
  const int width = 6 * static_cast<int>(std::string(kVersionLine).size());
  const int right = kScreenWidth - kVersionMargin;
  EXPECT_EQ(surface.At(right - 1, 590), PixelFromColor(clSilver));
  EXPECT_EQ(surface.At(right - width, 590), PixelFromColor(clSilver));
  EXPECT_NE(surface.At(right + 1, 590), PixelFromColor(clSilver));
  surface.Text = nullptr;
}

}  // namespace
}  // namespace kelvaro::testing
