/*
 * Draws the main menu, the new-game menu, the local set-up and the multiplayer menu and handles
 * their clicks. CreateMenus makes the sprites and name boxes once and has to run first; after that
 * a screen change is a change of sprite visibility together with View::ScreenState. The click
 * routines rest on Hit refusing hidden sprites, so a button hidden earlier in a click cannot fire
 * further down. Player counts, kinds and tokens go straight into the shared Game, while names stay
 * in their boxes until StartLocalGame copies them.
 */
#include "ui/menus.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>

#include "files/saved_games.h"
#include "files/settings.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/tint.h"

namespace kelvaro {
namespace {

constexpr int kRow0 = 322;  // the first player's row
constexpr int kRowStep = 30;
// The free band of the set-up panel between the players buttons and the rows:
// a full name box's note.
constexpr int kNameHintY = 282;

// The menus keep just the address of a sprite that lives in the engine, so the engine must not
// move its sprites later.
ImageSprite* Button(Ui& ui, const ImageList& list, int index, int x, int y) {
  ImageSprite& s = ui.sprites.Add(list, index, x, y, 20);
  s.Visible = false;
  return &s;
}

// The players of the set-up whose row is in play.
bool RowInPlay(const Game& g, int p) {
  return p <= g.PlayerCount;
}

void ShowMarker(MenuScreens& m, int p) {
  m.Markers[p - 1]->ImageIndex = m.ui.game.Player(p).Human ? 15 : 16;
}

void ShowToken(MenuScreens& m, int p) {
  // Tokens run from 1 to 6 and their pictures from 0, so token 6 shows picture 5.
  m.TokenPictures[p - 1]->ImageIndex = m.ui.game.Player(p).Token - 1;
}

// Boxes 1 and 2 are left alone, as the set-up offers no fewer than two players; a count of 3
// enables the third box and disables the fourth.
void SetPlayerCount(MenuScreens& m, int count) {
  m.ui.game.PlayerCount = static_cast<std::uint8_t>(count);
  m.EPName[2]->Enabled = count >= 3;
  m.EPName[3]->Enabled = count >= 4;
}

// The single and hot-seat buttons lead to the set-up with these defaults.
void EnterSetup(MenuScreens& m, std::uint8_t hotSeat) {
  Game& g = m.ui.game;
  View& v = m.ui.view;
  m.HotSeat = hotSeat;
  // Player 1's Human flag is left as it is; the hot seat sets players 2 to 4 to human, the single
  // game clears them.
  for (int p = 2; p <= 4; ++p) {
    g.Player(p).Human = hotSeat;
    ShowMarker(m, p);
  }
  for (int p = 1; p <= 4; ++p) ShowToken(m, p);
  ShowSprites(m.NewGameSprites(), false);
  ShowSprites(m.MultiplayerSprites(), false);
  ShowSetup(m, true);
  SetPlayerCount(m, 2);
  v.ScreenState = ssLocalSetup;
}

// The tokens form a ring: back from 1 gives 6, on from 6 gives 1. The other players' tokens are
// not compared, so two players may hold the same one.
void StepToken(MenuScreens& m, int p, int step) {
  std::uint8_t& t = m.ui.game.Player(p).Token;
  if (step < 0) {
    t = t <= 1 ? 6 : static_cast<std::uint8_t>(t - 1);
  } else {
    t = t >= 6 ? 1 : static_cast<std::uint8_t>(t + 1);
  }
  ShowToken(m, p);
}

void StartLocalGame(MenuScreens& m) {
  Ui& ui = m.ui;
  Game& g = ui.game;
  View& v = ui.view;
  if (v.ScreenState != ssLocalSetup) return;  // the question's answer came late
  for (int p = 1; p <= 4; ++p) {
    // The record holds ten bytes; a name is never cut inside a character.
    g.Player(p).Name.assign(CutText(m.EPName[p - 1]->Text(), 10, 10));
  }
  ShowPlanets(ui, true);
  ShowSetup(m, false);
  ShowMainMenu(m, false);
  g.NoGameRunning = 0;
  v.ScreenState = ssBoard;
  // Comes last, so the hook finds the names copied, the menus hidden and the board state set.
  if (m.GameBegun) m.GameBegun(GameBegins::New, "");
}

void FinishMenuFrame(Ui& ui) {
  ui.sprites.Draw(ui.surface);
  FlipScreen(ui.surface);
}

}  // namespace

std::vector<ImageSprite*> MenuScreens::MainMenuSprites() const {
  return {BContinue, BNewGame, BOptions, BExit};
}

std::vector<ImageSprite*> MenuScreens::NewGameSprites() const {
  return {NGBack, NGSingle, NGMulti};
}

std::vector<ImageSprite*> MenuScreens::MultiplayerSprites() const {
  return {Multy.begin(), Multy.end()};
}

// The name boxes are controls, not sprites, so ShowSetup handles them itself. All four rows are
// listed whatever the player count; DrawLocalSetup covers those not in play.
std::vector<ImageSprite*> MenuScreens::SetupSprites() const {
  std::vector<ImageSprite*> all{SetupBack, SetupStart};
  all.insert(all.end(), SetupPlayers.begin(), SetupPlayers.end());
  for (const auto* group : {&Markers, &PrevToken, &TokenPictures, &NextToken}) {
    all.insert(all.end(), group->begin(), group->end());
  }
  return all;
}

// The picture numbers here are the resting ones, and the k given to SetHover in the draw routines
// has to match them: options has picture 2 here and k = 1 there.
void CreateMenus(MenuScreens& m) {
  Ui& ui = m.ui;
  MainLists& l = ui.lists;
  // Continue stands above the others, where the eye starts.
  m.BContinue = Button(ui, l.ILS_Buttons, 6, 335, 120);
  m.BNewGame = Button(ui, l.ILS_Buttons, 0, 335, 200);
  m.BOptions = Button(ui, l.ILS_Buttons, 2, 335, 280);
  m.BExit = Button(ui, l.ILS_Buttons, 4, 335, 360);
  // Has to follow the four buttons above: ShowSprites passes over null pointers, so a button made
  // later would stay hidden.
  ShowMainMenu(m, true);

  m.NGBack = Button(ui, l.ILSB_NewGame, 0, 20, 520);
  m.NGSingle = Button(ui, l.ILSB_NewGame, 2, 120, 240);
  m.NGMulti = Button(ui, l.ILSB_NewGame, 4, 500, 240);

  for (int k = 0; k < 6; ++k) {
    // Back (k = 0) stands apart at 20, 520. The others form a column 50 pixels apart: k = 1 lies
    // at y = 151, k = 5 at 351.
    m.Multy[k] = Button(ui, l.ILSB_Multy, 2 * k, k == 0 ? 20 : 100, k == 0 ? 520 : 101 + 50 * k);
  }

  m.SetupBack = Button(ui, l.ILSB_Host, 0, 20, 520);
  m.SetupStart = Button(ui, l.IL_Sessions, 19, 335, 470);
  for (int k = 0; k < 3; ++k)
    m.SetupPlayers[k] = Button(ui, l.ILSB_Host, 4 + 2 * k, 273 + 100 * k, 205);
  for (int p = 1; p <= 4; ++p) {
    const int row = 30 * (p - 1);
    m.Markers[p - 1] = Button(ui, l.IL_Sessions, 15, 478, kRow0 + row);
    m.PrevToken[p - 1] = Button(ui, l.IL_Sessions, 10, 529, 325 + row);
    m.TokenPictures[p - 1] = Button(ui, l.ILSB_Tokens, p - 1, 547, 317 + row);
    m.NextToken[p - 1] = Button(ui, l.IL_Sessions, 12, 570, 325 + row);

    EditBox& box = m.controls.AddEditBox();
    box.Bounds = Bounds(295, 320 + row, 121, 21);
    box.MaxLength = 9;
    // In the free band of the panel above the rows.
    box.FullNote = "A name has 9 characters at most.";
    box.FullNoteX = 305;
    box.FullNoteY = kNameHintY;
    box.FontPixels = 16;
    box.FontColor = clWhite;
    box.BrushColor = clBlack;
    box.SetText("Player " + std::to_string(p));
    box.Enabled = p <= 2;
    box.Visible = false;
    m.EPName[p - 1] = &box;
  }
}

void ShowSprites(const std::vector<ImageSprite*>& sprites, bool visible) {
  for (ImageSprite* s : sprites) {
    if (s) s->Visible = visible;
  }
}

// The kept game is looked for each time the menu is shown, not on each frame, so a file that comes
// or goes meanwhile is noticed at the next showing.
void ShowMainMenu(MenuScreens& m, bool visible) {
  ShowSprites(m.MainMenuSprites(), visible);
  // Continue is there only while there is a game to continue.
  if (m.BContinue) m.BContinue->Visible = visible && KeptGameExists(m.ui.view);
}

bool KeptGameExists(const View& v) {
  // The error_code form reports a failed look-up as false instead of throwing, so a missing folder
  // counts as no kept game.
  std::error_code ec;
  return std::filesystem::is_regular_file(SaveFolder(v) / kAutoSaveName, ec);
}

std::string KeptGameTime(const View& v) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(SaveFolder(v) / kAutoSaveName, ec);
  if (ec) return {};
  const std::time_t t =
      std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  if (!localtime_r(&t, &local)) return {};
  char date[32];
  if (std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local) == 0) return {};
  return date;
}

std::string ReplaceKeptQuestion(const View& v, const std::string& action) {
  const std::string when = KeptGameTime(v);
  return action + " The game kept" + (when.empty() ? "" : " from " + when) + " is replaced.";
}

// The action may run before this returns or later from the question's OK, so callers must not
// count on either, and whatever it captures has to live until the answer.
void AskBeforeReplacingKept(MenuScreens& m, const std::string& action, std::function<void()> then) {
  if (KeptGameExists(m.ui.view) && m.Ask) {
    m.Ask(ReplaceKeptQuestion(m.ui.view, action), std::move(then));
  } else {
    then();
  }
}

// Unlike the sprites, the boxes are not tested for null: CreateMenus has to have filled EPName.
void ShowSetup(MenuScreens& m, bool visible) {
  ShowSprites(m.SetupSprites(), visible);
  for (EditBox* box : m.EPName) box->Visible = visible;
}

void ShowPlanets(Ui& ui, bool visible) {
  for (ImageSprite* s : ui.PlanetSprites) {
    if (s) s->Visible = visible;
  }
}

// Without the visibility test a button hidden by an earlier line of the same click routine would
// still take the click.
bool Hit(const ImageSprite* sprite, int x, int y) {
  return sprite && sprite->Visible && sprite->HitTest(x, y);
}

// The resting picture is set first on every call, so a button the pointer has left falls back by
// itself. An unavailable button with k = 2 stays at 4 and does not reach 5.
void SetHover(ImageSprite* sprite, int k, bool available, int mouseX, int mouseY) {
  if (!sprite) return;
  sprite->ImageIndex = 2 * k;
  if (available && sprite->Visible && sprite->HitTest(mouseX, mouseY))
    sprite->ImageIndex = 2 * k + 1;
}

void DrawMenuBackground(Ui& ui) {
  DrawImage(ui.surface, ui.lists.ILMisc, 10, 0, 0);
  // The picture steps back behind the buttons under an even dark tint, not
  // under the net's screen-door pattern.
  TintRect(ui.surface, Bounds(0, 0, ui.surface.Width(), ui.surface.Height()), 0, kMenuTint);
}

void DrawMainMenu(MenuScreens& m) {
  Ui& ui = m.ui;
  Surface& s = ui.surface;
  DrawImage(s, ui.lists.ILMisc, 10, 0, 0);
  const TColor font = s.FontColor;
  // The footer lies on the picture itself, with no box of its own; a shadow
  // keeps it readable over a bright planet.
  const auto footer = [&s](int x, TColor colour, const std::string& text) {
    s.FontColor = 0x080808;  // black itself is what the text leaves out
    // The shadow goes first, one pixel right and down, so that the coloured text lies on top of
    // it.
    WriteTextOver(s, x + 1, 586, text);
    s.FontColor = colour;
    WriteTextOver(s, x, 585, text);
  };
  footer(280, kCopyrightBlue, kCopyrightLine);
  // The version in the bottom right corner, where a player looks for it,
  // clear of the copyright line and the buttons.
  const std::string version = kVersionLine;
  const int width = s.Text ? s.Text->TextWidth(version, s.FontSize) : 0;
  footer(kScreenWidth - kVersionMargin - width, clSilver, version);
  s.FontColor = font;
  SetHover(m.BContinue, 3, true, ui.MouseX, ui.MouseY);
  SetHover(m.BNewGame, 0, true, ui.MouseX, ui.MouseY);
  SetHover(m.BOptions, 1, true, ui.MouseX, ui.MouseY);
  SetHover(m.BExit, 2, true, ui.MouseX, ui.MouseY);
  FinishMenuFrame(ui);
}

void ClickMainMenu(MenuScreens& m, int x, int y) {
  View& v = m.ui.view;
  if (Hit(m.BContinue, x, y)) {
    // As the options screen's Load does with the same file.
    LoadGame(m.ui.game, v, kAutoSaveName);
    // Set after LoadGame, so an exception from there leaves the menu up with its state unchanged.
    v.ScreenState = ssBoard;
    v.Timers.Start(FrameTimer);
    ShowMainMenu(m, false);
    ShowPlanets(m.ui, true);
    if (m.GameBegun) m.GameBegun(GameBegins::Kept, kAutoSaveName);
    return;
  }
  if (Hit(m.BNewGame, x, y)) {
    ShowMainMenu(m, false);
    ShowSprites(m.NewGameSprites(), true);
    v.ScreenState = ssNewGame;
  }
  if (Hit(m.BOptions, x, y) && m.OpenOptions) m.OpenOptions();
  if (Hit(m.BExit, x, y)) ExitProgram(m);
}

void ExitProgram(MenuScreens& m) {
  try {
    WriteSettings(m.ui.view);
  } catch (const std::exception&) {
    // A settings file that cannot be written must not keep the player in:
    // the error is shown once, and the next Exit leaves without it.
    if (!m.ExitWriteFailed) {
      m.ExitWriteFailed = true;
      throw;
    }
  }
  if (m.CloseWindow) m.CloseWindow();
}

void DrawNewGame(MenuScreens& m) {
  Ui& ui = m.ui;
  DrawMenuBackground(ui);
  SetHover(m.NGBack, 0, true, ui.MouseX, ui.MouseY);
  SetHover(m.NGSingle, 1, true, ui.MouseX, ui.MouseY);
  SetHover(m.NGMulti, 2, true, ui.MouseX, ui.MouseY);
  FinishMenuFrame(ui);
}

void ClickNewGame(MenuScreens& m, int x, int y) {
  View& v = m.ui.view;
  if (Hit(m.NGBack, x, y)) {
    ShowSprites(m.NewGameSprites(), false);
    ShowMainMenu(m, true);
    v.ScreenState = ssMainMenu;
  }
  if (Hit(m.NGSingle, x, y)) EnterSetup(m, 0);
  if (Hit(m.NGMulti, x, y)) {
    ShowSprites(m.NewGameSprites(), false);
    ShowSprites(m.MultiplayerSprites(), true);
    v.ScreenState = ssMultiplayer;
  }
}

void DrawLocalSetup(MenuScreens& m) {
  Ui& ui = m.ui;
  const Game& g = ui.game;
  const int mx = ui.MouseX, my = ui.MouseY;
  DrawMenuBackground(ui);
  DrawImage(ui.surface, ui.lists.IL_Sessions, 14, 200, 150);
  SetHover(m.SetupBack, 0, true, mx, my);
  // Start uses pictures 19 and 20, which are no 2k pair, so SetHover cannot serve it.
  m.SetupStart->ImageIndex = 19;
  if (m.SetupStart->HitTest(mx, my)) m.SetupStart->ImageIndex = 20;
  for (int k = 0; k < 3; ++k) {
    ImageSprite* b = m.SetupPlayers[k];
    if (g.PlayerCount == k + 2) {
      b->ImageIndex = 10 + k;  // chosen: no hover picture
    } else {
      SetHover(b, 2 + k, true, mx, my);
    }
  }
  for (int p = 1; p <= 4; ++p) {
    const bool live = RowInPlay(g, p);
    m.PrevToken[p - 1]->ImageIndex = live && m.PrevToken[p - 1]->HitTest(mx, my) ? 11 : 10;
    m.NextToken[p - 1]->ImageIndex = live && m.NextToken[p - 1]->HitTest(mx, my) ? 13 : 12;
    ShowMarker(m, p);
    ShowToken(m, p);
  }
  // FinishMenuFrame is not used here, because the covers have to come between the sprites and the
  // flip.
  ui.sprites.Draw(ui.surface);
  // The rows not in play lie under a cover.
  if (g.PlayerCount == 2) DrawImage(ui.surface, ui.lists.IL_Sessions, 17, 212, 380);
  // With two players the cover starts at y = 380, at the third row; with three at 410, at the
  // fourth; with four there is none.
  if (g.PlayerCount == 3) DrawImage(ui.surface, ui.lists.IL_Sessions, 18, 212, 410);
  FlipScreen(ui.surface);
}

void ClickLocalSetup(MenuScreens& m, int x, int y) {
  Ui& ui = m.ui;
  Game& g = ui.game;
  View& v = ui.view;
  if (Hit(m.SetupBack, x, y)) {
    ShowSetup(m, false);
    if (m.HotSeat) {
      ShowSprites(m.MultiplayerSprites(), true);
      v.ScreenState = ssMultiplayer;
    } else {
      ShowSprites(m.NewGameSprites(), true);
      v.ScreenState = ssNewGame;
    }
  }
  if (Hit(m.SetupStart, x, y)) {
    // The action holds m by reference and may run well after this click, which is why
    // StartLocalGame checks the screen state again.
    AskBeforeReplacingKept(m, "Start a new game?", [&m] { StartLocalGame(m); });
  }
  for (int k = 0; k < 3; ++k) {
    // The third button (k = 2) gives 4 players. The row loops below already see the new count.
    if (Hit(m.SetupPlayers[k], x, y)) SetPlayerCount(m, k + 2);
  }
  for (int p = 2; p <= 4; ++p) {
    if (RowInPlay(g, p) && Hit(m.Markers[p - 1], x, y)) {
      TPlayer& pl = g.Player(p);
      pl.Human = pl.Human ? 0 : 1;
      ShowMarker(m, p);
    }
  }
  for (int p = 1; p <= 4; ++p) {
    if (!RowInPlay(g, p)) continue;
    if (Hit(m.PrevToken[p - 1], x, y)) StepToken(m, p, -1);
    if (Hit(m.NextToken[p - 1], x, y)) StepToken(m, p, +1);
  }
}

void DrawMultiplayer(MenuScreens& m) {
  Ui& ui = m.ui;
  DrawMenuBackground(ui);
  DrawImage(ui.surface, ui.lists.IL_Sessions, 0, 256, 119);
  for (int k = 0; k < 6; ++k) SetHover(m.Multy[k], k, true, ui.MouseX, ui.MouseY);
  FinishMenuFrame(ui);
}

void ClickMultiplayer(MenuScreens& m, int x, int y) {
  View& v = m.ui.view;
  if (Hit(m.Multy[0], x, y)) {
    ShowSprites(m.MultiplayerSprites(), false);
    ShowSprites(m.NewGameSprites(), true);
    v.ScreenState = ssNewGame;
  }
  if (Hit(m.Multy[1], x, y)) EnterSetup(m, 1);
  // tcpip, modem, serial, ipx
  static constexpr int kProviders[] = {1, 2, 3, 0};
  for (int k = 0; k < 4; ++k) {
    // Button 2 (tcpip, k = 0) gives provider 1 and button 5 (ipx, k = 3) gives 0. The screen is
    // left as it is here.
    if (Hit(m.Multy[2 + k], x, y) && m.ChooseProvider) m.ChooseProvider(kProviders[k]);
  }
}

}  // namespace kelvaro
