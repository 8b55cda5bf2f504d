// The options screen: saved games (load, delete, save under a typed or picked
// name), the skin choice and the sound and planet-names switches. Its buttons
// are sprites; the saved games and the skins are two panels of clickable
// labels lying over the surface.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/cursor.h"
#include "ui/menus.h"

namespace kelvaro {

inline constexpr int kFileLabels = 14;
inline constexpr int kSkinLabels = 8;

struct OptionsScreen {
  explicit OptionsScreen(MenuScreens& menus) : menus(menus), ui(menus.ui) {}
  OptionsScreen(const OptionsScreen&) = delete;
  OptionsScreen& operator=(const OptionsScreen&) = delete;

  MenuScreens& menus;
  Ui& ui;

  Panel* FilePanel = nullptr;
  Panel* SkinsPanel = nullptr;
  std::array<TextLabel*, kFileLabels> FileLabels{};
  std::array<TextLabel*, kSkinLabels> SkinLabels{};
  EditBox* EFileName = nullptr;
  // The file panel's black cover of a network game.
  ImageList Panels;
  // The file and skins panels' pictures (items 9 and 8 of ILSB_Options).
  ImageList Backgrounds;

  // Load, Delete and Save availability.
  bool LoadAvailable = false;
  bool DeleteAvailable = false;
  bool SaveAvailable = false;

  ImageSprite* BBack = nullptr;
  ImageSprite* BLoad = nullptr;
  ImageSprite* BDelete = nullptr;
  ImageSprite* BSave = nullptr;
  ImageSprite* BSound = nullptr;
  ImageSprite* BNames = nullptr;

  std::vector<std::string> SavedGames;
  // The saved game shown chosen when the list is read next (the one kept
  // when a network game ended), until a game is loaded.
  std::string ChosenFile;
  // What the file labels say (name and time) before the chosen one's mark.
  std::vector<std::string> FileTexts;
  // The skin in use before a switch was asked for; it comes back when the
  // switch fails.
  std::string PreviousSkin;
  std::vector<std::string> Skins;

  // LoadSkin for the game's SkinName (set by the window).
  // The window's pointer (the hourglass while a skin loads).
  std::function<void(CursorKind)> SetCursor;
  std::function<void()> LoadSkin;
  // The game's own box asking a question; OK runs the action. Unset (no
  // window), the action runs at once.
  std::function<void(const std::string& question, std::function<void()> onOk)> Ask;
};

// Start-up: the six sprites (hidden), the two panels with their labels and
// the file-name box (hidden). Reads the built-in panel pictures.
void CreateOptions(OptionsScreen& o);

// The options button of the main menu or of the board: the panels filled,
// the opener's part done, ScreenState := ssOptions.
void OpenOptions(OptionsScreen& o, bool fromBoard);
// Fills the skin labels and the saved-game list (the opening's first steps).
void BOpenOptionsClick(OptionsScreen& o);
// The saved-game list was read again: labels, box and availability.
void SavedGamesChanged(OptionsScreen& o);
void EFileNameChange(OptionsScreen& o);
// The saved game the name box stands for is the one marked in the list (in
// lime, "> " before it, as the skin in use is); no other.
void MarkChosenFile(OptionsScreen& o);
void FileLabelClick(OptionsScreen& o, int i);
void SkinLabelClick(OptionsScreen& o, int i);
// TimerChangeSkin: loads the chosen skin and writes the settings file.
void TimerChangeSkinTimer(OptionsScreen& o);

void DrawOptions(OptionsScreen& o);
void ClickOptions(OptionsScreen& o, int x, int y);

// The skins on offer, in name order: the player's own and the installed ones.
std::vector<std::string> ListSkins(const View& v);

// A saved game as its label shows it: the name without ".sav", then the day
// and time it was written.
std::string SavedGameLabel(const View& v, const std::string& fileName);
// The listed file a name in the box stands for ("four" or "four.sav"), or
// empty when it stands for none.
std::string ListedSave(const OptionsScreen& o, const std::string& boxName);

}  // namespace kelvaro
