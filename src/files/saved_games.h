// Saved games: one 3104-byte record per file in the Save folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro {

struct Game;
struct Folders;

inline constexpr std::size_t kSaveRecordSize = 3104;
// The file a local game is kept in when the program is left, and at the start
// of each human turn.
inline constexpr const char* kAutoSaveName = "autosave.sav";
using SaveRecord = std::array<std::uint8_t, kSaveRecordSize>;

// The name as the file-name box gives it, with ".sav" appended unless it
// already ends exactly so.
std::string SaveFileName(std::string_view boxName);

// Throws GameError for a name that could leave the Save folder or name no file.
void CheckSaveName(std::string_view fileName);

SaveRecord MakeSaveRecord(const Game& g);
// Checks every field used as an index or count and, only if all are sound,
// copies the record into the game. Throws GameError and leaves the game
// untouched otherwise.
void ApplySaveRecord(Game& g, const SaveRecord& record);

void WriteSaveFile(const Game& g, const std::filesystem::path& path);
// Reads and applies a saved game file (no screen change).
void ReadSaveFile(Game& g, const std::filesystem::path& path);

std::filesystem::path SaveFolder(const Folders& v);

// The save button: `boxName` gets ".sav" as needed; returns the file name used.
std::string SaveGame(const Game& g, const Folders& v, std::string_view boxName);
// The load button: the game resumes on the board (the caller shows it).
void LoadGame(Game& g, const Folders& f, std::string_view boxName);
// Loads a saved game file given by its path as the load button does, for the
// game alone. A walk under way when it was saved ends at once.
void LoadGameFile(Game& g, const std::filesystem::path& path);
// The delete button.
void DeleteGame(const Folders& v, std::string_view boxName);
// The saved games of the Save folder, sorted by name.
std::vector<std::string> ListSavedGames(const Folders& v);

}  // namespace kelvaro
