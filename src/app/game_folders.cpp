/*
 * Decides where the game finds its data and where its settings and saved games go. ProgramFolder
 * and ReadHomeEnvironment ask the system, ChooseGameFolders makes the choice from what it is
 * handed, and ApplyGameFolders copies the result into the folder strings the game uses. A filled
 * error means no usable choice was made.
 */
#include "app/game_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "ui/view.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

fs::path Normal(const fs::path& p) {
  // The error code overloads keep a bad path from throwing; if links cannot be resolved, the path
  // is tidied as text alone.
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  if (ec) abs = p;
  fs::path canon = fs::weakly_canonical(abs, ec);
  return ec ? abs.lexically_normal() : canon;
}

// Compares the folders on disk, not their spelling; a failed lookup counts as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  const bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

GameFolders ChooseGameFolders(const fs::path& programFolder,
                              const std::optional<std::string>& dataOption,
                              const HomeEnvironment& env,
                              const std::function<bool(const fs::path&)>& writable) {
  GameFolders f;
  // A folder named by the option is the sole candidate: if it holds no data, the choice fails
  // without trying the others.
  if (dataOption) {
    f.data = Normal(*dataOption);
    if (!HoldsGameData(f.data)) {
      f.error = "no game data in " + f.data.string() + " (it needs its Data and Skins folders)";
      return f;
    }
  } else {
    const fs::path own = Normal(programFolder);
    const fs::path installed = Normal(programFolder / ".." / "share" / "kelvaro");
    if (HoldsGameData(own)) {
      f.data = own;
    } else if (HoldsGameData(installed)) {
      f.data = installed;
    } else {
      f.error = "no game data beside the program: looked in " + own.string() + " and " +
                installed.string() + "; start it with --data DIR";
      return f;
    }
  }
  // Only the program's own folder is ever written to: data named by --data or
  // found in share/ is read, never changed (even by root).
  f.portable = SameFolder(f.data, programFolder) && writable(f.data);
  // A portable game leaves config and userData empty and needs no home folder.
  if (f.portable) return f;
  const auto config = ConfigHome(env);
  const auto data = DataHome(env);
  if (!config || !data) {
    f.error = "no home folder for the settings and saved games: set HOME";
    return f;
  }
  f.config = *config;
  f.userData = *data;
  return f;
}

fs::path ProgramFolder() {
  std::error_code ec;
  // The link names the running program, so the folder it was started from does not matter.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.parent_path();
  return fs::current_path(ec);
}

HomeEnvironment ReadHomeEnvironment() {
  HomeEnvironment env;
  env.home = Env("HOME");
  env.xdgConfigHome = Env("XDG_CONFIG_HOME");
  env.xdgDataHome = Env("XDG_DATA_HOME");
  if (env.home.empty()) {
    // No HOME (a service, a bare environment): the account's own home.
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // The call can return 0 and find no account, so found is tested too. Its strings lie in buf,
    // hence the copy into env.home.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
      env.home = found->pw_dir;
    }
  }
  return env;
}

bool FolderWritable(const fs::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

void ApplyGameFolders(Folders& v, const GameFolders& folders) {
  v.AppFolder = folders.data.string();
  // Both strings are cleared for a portable game, so no earlier home folder stays set.
  v.HomeConfigFolder = folders.portable ? std::string() : folders.config.string();
  v.HomeDataFolder = folders.portable ? std::string() : folders.userData.string();
}

}  // namespace kelvaro
