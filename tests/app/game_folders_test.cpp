#include "app/game_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "core/game.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

class Scratch {
 public:
  Scratch() {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("kelvaro-folders-" + std::to_string(rd()));
    fs::create_directories(root_);
  }
  ~Scratch() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A folder with the game's data in it.
  fs::path GameData(const std::string& relative) const {
    const fs::path p = root_ / relative;
    fs::create_directories(p / "Data");
    fs::create_directories(p / "Skins" / "space");
    return p;
  }
  fs::path Folder(const std::string& relative) const {
    fs::create_directories(root_ / relative);
    return root_ / relative;
  }

 private:
  fs::path root_;
};

// The empty middle entry makes the config folder fall back to .config under the home folder, while
// the data folder follows the third entry.
const HomeEnvironment kEnv{"/home/player", "", "/data-home"};
// Passed in place of a real check, so the results do not depend on who runs the tests; root could
// write anywhere.
bool Writable(const fs::path&) {
  return true;
}
bool ReadOnly(const fs::path&) {
  return false;
}

TEST(GameFolders, ProgramFolderWithDataIsPortableWhenWritable) {
  Scratch s;
  const fs::path game = s.GameData("build/game");
  GameFolders f = ChooseGameFolders(game, std::nullopt, kEnv, Writable);
  ASSERT_EQ(f.error, "");
  EXPECT_TRUE(f.portable);
  EXPECT_TRUE(fs::equivalent(f.data, game));

  Folders g;
  ApplyGameFolders(g, f);
  EXPECT_EQ(g.HomeConfigFolder, "");
  EXPECT_EQ(g.HomeDataFolder, "");

  // The same folder unwritable (unpacked by another user): the player's files go home.
  f = ChooseGameFolders(game, std::nullopt, kEnv, ReadOnly);
  ASSERT_EQ(f.error, "");
  EXPECT_FALSE(f.portable);
  EXPECT_EQ(f.config, "/home/player/.config/kelvaro");
  EXPECT_EQ(f.userData, "/data-home/kelvaro");
}

TEST(GameFolders, InstalledDataIsFoundBesideBinAndNeverWritten) {
  Scratch s;
  const fs::path share = s.GameData("opt/usr/share/kelvaro");
  const fs::path bin = s.Folder("opt/usr/bin");
  // Even where it could write there (root), an installed game keeps to home.
  const GameFolders f = ChooseGameFolders(bin, std::nullopt, kEnv, Writable);
  ASSERT_EQ(f.error, "");
  EXPECT_FALSE(f.portable);
  EXPECT_TRUE(fs::equivalent(f.data, share));
  // Stricter than equivalent: the path itself must be resolved, with no "bin/.." left in it.
  EXPECT_EQ(f.data, fs::weakly_canonical(share));

  Folders g;
  ApplyGameFolders(g, f);
  EXPECT_EQ(g.AppFolder, f.data.string());
  EXPECT_EQ(g.HomeConfigFolder, "/home/player/.config/kelvaro");
  EXPECT_EQ(g.HomeDataFolder, "/data-home/kelvaro");
}

TEST(GameFolders, DataOptionReadsElsewhereAndWritesHome) {
  Scratch s;
  const fs::path other = s.GameData("other");
  const fs::path game = s.GameData("game");
  GameFolders f = ChooseGameFolders(game, other.string(), kEnv, Writable);
  ASSERT_EQ(f.error, "");
  EXPECT_TRUE(fs::equivalent(f.data, other));
  EXPECT_FALSE(f.portable);
  // --data naming the program's own folder is the portable game again.
  f = ChooseGameFolders(game, game.string(), kEnv, Writable);
  EXPECT_TRUE(f.portable);
}

TEST(GameFolders, MissingDataOrHomeIsAnError) {
  Scratch s;
  const fs::path bin = s.Folder("usr/bin");
  EXPECT_NE(ChooseGameFolders(bin, std::nullopt, kEnv, Writable).error, "");
  EXPECT_NE(ChooseGameFolders(bin, s.Folder("empty").string(), kEnv, Writable).error, "");
  // Added only now: earlier, the first check would have found this data beside bin. Here it leaves
  // the empty environment as the sole cause of the error.
  s.GameData("usr/share/kelvaro");
  EXPECT_NE(ChooseGameFolders(bin, std::nullopt, HomeEnvironment{}, Writable).error, "");
}

}  // namespace
}  // namespace kelvaro
