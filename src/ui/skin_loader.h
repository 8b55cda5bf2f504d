// The skin loader: the main window's picture lists set up at start-up, and the
// selected skin's pictures and texts loaded into them, again on a skin switch.
//
// Every game path is matched without regard to case under the application
// folder. Errors are GameErrors naming the file: "Cannot open file <path>",
// "Invalid stream format", "File not found: <path>". A step that fails stops
// where it is: what was loaded before stays, the rest keeps its old content.
#pragma once

#include <filesystem>
#include <string_view>

#include "ui/ui.h"

namespace kelvaro {

// `gamePath` (e.g. "Data\\data_01.il") under the application folder.
std::filesystem::path AppFile(const Ui& ui, std::string_view gamePath);
// `skinPath` (e.g. "Misc\\net.bmp") in the selected skin's folder. Empty when
// the skin's name is not a plain folder name: such a skin has no files.
std::filesystem::path SkinFile(const Ui& ui, std::string_view skinPath);
// The same for a file the skin must have: never empty, or a GameError
// "Cannot open file <path>".
std::filesystem::path RequiredSkinFile(const Ui& ui, std::string_view skinPath);

// Start-up, one call per step of the main window's creation, in this order.
void ReadStartupHouseLabels(Ui& ui);  // HouseLabels only, when house.txt exists
void ReadCoordinates(Ui& ui);         // the 40 SquareCells; the file is required
void LoadImageLists(Ui& ui);          // the shared image-list files in Data
// The built-in lists, the skin lists' empty items with their keys and
// positions, LoadSkin, the money buttons' positions and the planet sprites.
void SetUpPictureLists(Ui& ui);

// Loads the selected skin (ui.view.SkinName) into the lists set up above:
// texts, square names, cells and every skin picture, replaced in place. Item
// positions and the planet sprites keep their start-up values.
void LoadSkin(Ui& ui);

// A skin switch: LoadSkin, and when it fails the previous skin comes back
// whole (pictures, texts, square names and cells) before the error goes on.
// Every picture of the new skin is read once and dropped before the old ones
// are replaced, so a skin that cannot load changes nothing and the two skins'
// pictures are never resident together.
void SwitchSkin(Ui& ui);

// The skin's text files, as LoadSkin reads them. A missing file changes
// nothing; a short one gives empty strings for the lines it lacks.
void ReadHouseFile(Ui& ui, bool withStationWord);
void ReadLabels(Ui& ui);  // square names, 20 characters at most
// Data\cards.txt: what the ten news cards say, then the ten alien cards, one
// line each; a missing file leaves every card without words.
void ReadCardWords(Ui& ui);
inline constexpr std::size_t kCardWordsLength = 160;

// Longest square name a skin can give.
inline constexpr std::size_t kLabelLength = 20;
// Depth and speed (frames per move unit) of the planet sprites.
inline constexpr int kPlanetDepth = 9;
inline constexpr double kPlanetAnimSpeed = 1.0 / 300;

}  // namespace kelvaro
