// The menus from the main menu to a running game: the main menu, the new-game
// menu, the local players' set-up and the multiplayer menu with its hot seat.
// Each is a drawing routine and a click routine of one screen state; the
// buttons are sprites of the shared sprite engine, made once at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kelvaro/version.h"
#include "platform/controls.h"
#include "platform/sprites.h"
#include "ui/ui.h"

namespace kelvaro {

// The copyright line of the main menu.
inline constexpr TColor kCopyrightBlue = 0xFFB478;
// How dark the menu background gets behind the buttons (of 255).
inline constexpr int kMenuTint = 80;
inline constexpr const char* kCopyrightLine = "Kelvaro (c) 2025 the Kelvaro developers";
// The version line in the main menu's bottom right corner, this far from the edge.
inline constexpr const char* kVersionLine = "version " KELVARO_VERSION;
inline constexpr int kVersionMargin = 8;

// How a game came to the board.
enum class GameBegins { New, Kept, Loaded };

struct MenuScreens {
  MenuScreens(Ui& ui, ControlLayer& controls) : ui(ui), controls(controls) {}
  MenuScreens(const MenuScreens&) = delete;
  MenuScreens& operator=(const MenuScreens&) = delete;

  Ui& ui;
  ControlLayer& controls;

  // 1 when the set-up was reached through the multiplayer menu.
  std::uint8_t HotSeat = 0;
  std::array<EditBox*, 4> EPName{};

  // Main menu: continue (while a kept game exists), new game, options, exit.
  ImageSprite* BContinue = nullptr;
  ImageSprite* BNewGame = nullptr;
  ImageSprite* BOptions = nullptr;
  ImageSprite* BExit = nullptr;
  // New-game menu.
  ImageSprite* NGBack = nullptr;
  ImageSprite* NGSingle = nullptr;
  ImageSprite* NGMulti = nullptr;
  // Multiplayer menu: back, hot seat, tcpip, modem, serial, ipx.
  std::array<ImageSprite*, 6> Multy{};
  // Local set-up.
  ImageSprite* SetupBack = nullptr;
  ImageSprite* SetupStart = nullptr;
  std::array<ImageSprite*, 3> SetupPlayers{};  // 2, 3, 4 players
  std::array<ImageSprite*, 4> Markers{};       // player 1's is a picture only
  std::array<ImageSprite*, 4> PrevToken{};
  std::array<ImageSprite*, 4> TokenPictures{};
  std::array<ImageSprite*, 4> NextToken{};

  // Set by the window: writes nothing, just ends the program.
  std::function<void()> CloseWindow;
  // The game's own box asking a question; OK runs the action. Unset (no
  // window), the action runs at once.
  std::function<void(const std::string& question, std::function<void()> onOk)> Ask;
  // A game has just begun on the board: a new one set up here, the kept one
  // continued, or another saved game loaded (`file`).
  std::function<void(GameBegins how, const std::string& file)> GameBegun;
  // Exit could not write the settings once: the next Exit leaves anyway.
  bool ExitWriteFailed = false;
  // The options button of the main menu (the options screen's opener).
  std::function<void()> OpenOptions;
  // A connection kind of the multiplayer menu (1 tcpip, 2 modem, 3 serial,
  // 0 ipx); without a network nothing happens.
  std::function<void(int provider)> ChooseProvider;

  std::vector<ImageSprite*> MainMenuSprites() const;
  std::vector<ImageSprite*> NewGameSprites() const;
  std::vector<ImageSprite*> MultiplayerSprites() const;
  std::vector<ImageSprite*> SetupSprites() const;
};

// The game kept when the program was left (the autosave of a local game): it
// exists, and when it was written ("2025-06-01 14:32"; empty when unknown).
bool KeptGameExists(const View& v);
std::string KeptGameTime(const View& v);
// "Start a new game? The game kept from ... is replaced." and the like: what
// the player is asked before `action` (a sentence ending in "?") lets the
// kept game go.
std::string ReplaceKeptQuestion(const View& v, const std::string& action);
// Asks that question first when a kept game exists, else runs `then` at once.
void AskBeforeReplacingKept(MenuScreens& m, const std::string& action, std::function<void()> then);

// Start-up, once the lists are loaded: the menu sprites (hidden but for the
// main menu's buttons) and the four name boxes (hidden).
void CreateMenus(MenuScreens& m);

// Picture 10 of the misc pictures, then picture 0 over the whole screen.
void DrawMenuBackground(Ui& ui);

// Every visible sprite of the engine shows its picture for the pointer:
// 2k, or 2k + 1 while the pointer is over it.
void SetHover(ImageSprite* sprite, int k, bool available, int mouseX, int mouseY);

// True when the sprite is visible and the point is on it, edges included.
bool Hit(const ImageSprite* sprite, int x, int y);

void DrawMainMenu(MenuScreens& m);
void ClickMainMenu(MenuScreens& m, int x, int y);
void DrawNewGame(MenuScreens& m);
void ClickNewGame(MenuScreens& m, int x, int y);
void DrawLocalSetup(MenuScreens& m);
void ClickLocalSetup(MenuScreens& m, int x, int y);
void DrawMultiplayer(MenuScreens& m);
void ClickMultiplayer(MenuScreens& m, int x, int y);

// The exit area of the main menu and of the board: the settings file is
// written, then the window closes. A write failure throws and the window
// stays open.
void ExitProgram(MenuScreens& m);

// Sprite visibility by screen.
void ShowSprites(const std::vector<ImageSprite*>& sprites, bool visible);
void ShowMainMenu(MenuScreens& m, bool visible);
void ShowSetup(MenuScreens& m, bool visible);
void ShowPlanets(Ui& ui, bool visible);

}  // namespace kelvaro
