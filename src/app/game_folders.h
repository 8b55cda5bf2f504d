// Where this run of the program finds its data and keeps its files: portable
// (the program's own folder holds the data and may be written: everything
// stays there) or installed (data in ../share/kelvaro beside bin/, the
// player's files in the XDG folders of their home).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/folders.h"

namespace kelvaro {

struct Folders;

struct GameFolders {
  std::filesystem::path data;
  bool portable = false;
  // Installed only.
  std::filesystem::path config;
  std::filesystem::path userData;
  // Empty when the folders were found; else what is wrong.
  std::string error;
};

// `programFolder` is the folder of the running program, `dataOption` the
// --data folder if one was given. `writable` tells whether a folder may be
// written (access(2) in the program; tests pass their own).
GameFolders ChooseGameFolders(const std::filesystem::path& programFolder,
                              const std::optional<std::string>& dataOption,
                              const HomeEnvironment& env,
                              const std::function<bool(const std::filesystem::path&)>& writable);

// The game's folders as this process sees them: its own executable's folder,
// $HOME (or the password database's home) and the XDG variables.
std::filesystem::path ProgramFolder();
HomeEnvironment ReadHomeEnvironment();
bool FolderWritable(const std::filesystem::path& folder);

// Points the game at its folders.
void ApplyGameFolders(Folders& v, const GameFolders& folders);

}  // namespace kelvaro
