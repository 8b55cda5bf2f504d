/*
 * Chooses between the game folder and the player's home folders for settings, saves and skins, and
 * creates folders on request. An empty home folder is the switch: AppFolder is then used in its
 * place. Skin and settings paths are resolved without regard to case and may name something that
 * does not exist yet, so callers test for existence where it matters.
 */
#include "files/folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/errors.h"
#include "files/paths.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

// Only ASCII letters change, which matches how the path lookup compares names.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

// With an error code passed in, a missing or unreadable path counts as no folder instead of
// throwing.
bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

std::vector<std::string> SubFolders(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that is missing or cannot be opened sets ec at once, so the list comes back empty.
  for (fs::directory_iterator it(folder, ec), last; !ec && it != last; it.increment(ec)) {
    if (it->is_directory(ec)) names.push_back(it->path().filename().string());
  }
  return names;
}

std::optional<fs::path> XdgHome(const std::string& variable, const std::string& home,
                                const char* fallback) {
  // The XDG base directory rules: a relative path in the variable is
  // invalid and ignored.
  if (!variable.empty() && fs::path(variable).is_absolute()) return fs::path(variable) / "kelvaro";
  // With home "/home/player" and the fallback ".config" this gives "/home/player/.config/kelvaro".
  if (!home.empty() && fs::path(home).is_absolute()) return fs::path(home) / fallback / "kelvaro";
  return std::nullopt;
}

}  // namespace

fs::path UserFolder(const Folders& v) {
  return fs::path(v.HomeDataFolder.empty() ? v.AppFolder : v.HomeDataFolder);
}

fs::path SettingsFile(const Folders& v) {
  return ResolveIn(v.HomeConfigFolder.empty() ? v.AppFolder : v.HomeConfigFolder, "kelvaro.ini");
}

fs::path SkinFolder(const Folders& v, std::string_view name) {
  if (!PlainFolderName(name)) return {};
  const std::string gamePath = "Skins\\" + std::string(name);
  if (!v.HomeDataFolder.empty()) {
    fs::path own = ResolveIn(v.HomeDataFolder, gamePath);
    // The resolved path may not exist, so only a real folder hides the installed skin.
    if (IsFolder(own)) return own;
  }
  return ResolveIn(v.AppFolder, gamePath);
}

fs::path SkinPath(const Folders& v, std::string_view name, std::string_view skinPath) {
  const fs::path folder = SkinFolder(v, name);
  // An empty folder must stop here: joined with the skin path it would name a file relative to the
  // working directory.
  if (folder.empty()) return {};
  return ResolvePath(folder, skinPath);
}

std::vector<std::string> ListSkinNames(const Folders& v) {
  std::vector<std::string> names;
  if (!v.HomeDataFolder.empty()) names = SubFolders(ResolveIn(v.HomeDataFolder, "Skins"));
  std::vector<std::string> seen;
  // Lower-case copies serve for comparing only, and the list shows names as spelled on disk. A
  // player's "Space" thus hides an installed "space".
  for (const std::string& n : names) seen.push_back(Lower(n));
  for (std::string& n : SubFolders(ResolveIn(v.AppFolder, "Skins"))) {
    // The player's own skin of the same name is the one that loads.
    if (std::find(seen.begin(), seen.end(), Lower(n)) == seen.end()) names.push_back(std::move(n));
  }
  // Sorted by byte value, so capitals come before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

void EnsureFolder(const fs::path& folder, const std::string& shownName) {
  if (IsFolder(folder)) return;
  fs::path built;
  // Builds the path up one part at a time: "a/b/c" is tried as "a", "a/b" and "a/b/c", because
  // mkdir makes only one level.
  for (const fs::path& part : folder) {
    built /= part;
    if (IsFolder(built)) continue;
    // Another process may create the folder between the test and mkdir, so EEXIST is accepted.
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      throw GameError("Cannot create the folder " + shownName + ": " + std::strerror(errno));
    }
  }
  // EEXIST also comes back when a plain file has the name, and this last test catches that.
  if (!IsFolder(folder)) throw GameError("Cannot create the folder " + shownName);
}

std::optional<fs::path> ConfigHome(const HomeEnvironment& env) {
  return XdgHome(env.xdgConfigHome, env.home, ".config");
}

std::optional<fs::path> DataHome(const HomeEnvironment& env) {
  return XdgHome(env.xdgDataHome, env.home, ".local/share");
}

bool HoldsGameData(const fs::path& folder) {
  return IsFolder(ResolvePath(folder, "Data")) && IsFolder(ResolvePath(folder, "Skins"));
}

}  // namespace kelvaro
