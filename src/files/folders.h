// Where the game's files live. Portable: everything in the game folder
// (`AppFolder`), as the assembled build/game/ has it. Installed: the game
// folder is read-only data (share/kelvaro), settings live in
// $XDG_CONFIG_HOME/kelvaro and saved games and the player's own skins in
// $XDG_DATA_HOME/kelvaro. Folders::HomeConfigFolder and HomeDataFolder are
// empty in a portable game.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

// Where this computer keeps the game's files: the game folder, and an
// installed game's own folders in the player's home (empty in a portable
// game, whose files all stay in AppFolder).
struct Folders {
  std::string AppFolder = ".";
  std::string HomeConfigFolder;
  std::string HomeDataFolder;
  bool operator==(const Folders&) const = default;
};

// The folder the game writes its own files into (saved games, logs).
std::filesystem::path UserFolder(const Folders& v);
// kelvaro.ini, looked up without regard to case like every game path.
std::filesystem::path SettingsFile(const Folders& v);

// The folder of skin `name`: the player's own (HomeDataFolder\Skins) first,
// so it hides an installed skin of the same name, then the game folder's.
// Empty for a name that is no plain folder name.
std::filesystem::path SkinFolder(const Folders& v, std::string_view name);
// A file of skin `name` (`skinPath` in the game's own style, "Data\prices.dat").
std::filesystem::path SkinPath(const Folders& v, std::string_view name, std::string_view skinPath);
// Every skin once, in name order: the player's own and the installed ones.
std::vector<std::string> ListSkinNames(const Folders& v);

// Creates `folder` and any missing parents, each new one readable by its
// owner alone (0700, as the XDG folders are). Throws GameError naming
// `shownName` when it cannot.
void EnsureFolder(const std::filesystem::path& folder, const std::string& shownName);

// The environment the home folders are found from.
struct HomeEnvironment {
  std::string home;           // $HOME
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME, may be empty
  std::string xdgDataHome;    // $XDG_DATA_HOME, may be empty
};

// $XDG_CONFIG_HOME/kelvaro and $XDG_DATA_HOME/kelvaro; an unset, empty or
// relative variable gives way to $HOME/.config and $HOME/.local/share.
// Nothing when neither the variable nor a home folder is usable.
std::optional<std::filesystem::path> ConfigHome(const HomeEnvironment& env);
std::optional<std::filesystem::path> DataHome(const HomeEnvironment& env);

// A folder holds the game's data when its Data and Skins folders are there
// (under any spelling).
bool HoldsGameData(const std::filesystem::path& folder);

}  // namespace kelvaro
