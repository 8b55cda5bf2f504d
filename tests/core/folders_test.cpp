/*
 * Checks where settings, saved games and skins are read from and written to, for an installed game
 * and for a portable one. The folders in Settings decide: with the home folders set, files go
 * there and the data folder stays untouched; with them empty, AppFolder takes their place. The
 * tests lay out real files in temporary folders, call the file functions and look at the resulting
 * paths, listings and permission bits.
 */
#include "files/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/errors.h"
#include "core/game.h"
#include "files/board_file.h"
#include "files/saved_games.h"
#include "files/settings.h"
#include "temp_folder.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Masks off the file type and leaves the permission bits, so 0700 means access for the owner
// alone. A failed stat is reported but does not stop the test; st starts zeroed, so the result is
// then 0.
unsigned Mode(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

// An installed game: read-only data in one folder, the player's files in two
// others that do not exist yet.
struct Installed {
  TempFolder data, home;
  Settings g;
  Installed() {
    g.AppFolder = data.str();
    g.HomeConfigFolder = (home.path() / "config" / "kelvaro").string();
    g.HomeDataFolder = (home.path() / "share" / "kelvaro").string();
  }
};

TEST(Folders, InstalledGameWritesSettingsAndSavesInTheHomeFoldersOnly) {
  Installed in;
  in.g.SkinName = "aurora";
  in.g.StartMoney = 2500;
  WriteSettings(in.g);
  const fs::path ini = in.home.path() / "config" / "kelvaro" / "kelvaro.ini";
  ASSERT_TRUE(fs::is_regular_file(ini));
  // Created on first need, for the owner alone, parents included.
  EXPECT_EQ(Mode(ini.parent_path()), 0700u);
  EXPECT_EQ(Mode(ini.parent_path().parent_path()), 0700u);

  // A fresh Settings gets just the folders, so the skin and the money can have come from the file
  // alone.
  Settings back;
  back.AppFolder = in.g.AppFolder;
  back.HomeConfigFolder = in.g.HomeConfigFolder;
  EXPECT_TRUE(ReadSettings(back).fileFound);
  EXPECT_EQ(back.SkinName, "aurora");
  EXPECT_EQ(back.StartMoney, 2500);

  EXPECT_EQ(SaveGame(Game{}, in.g, "first"), "first.sav");
  const fs::path save = in.home.path() / "share" / "kelvaro" / "Save";
  EXPECT_TRUE(fs::is_regular_file(save / "first.sav"));
  EXPECT_EQ(Mode(save), 0700u);
  EXPECT_EQ(ListSavedGames(in.g), std::vector<std::string>{"first.sav"});
  // The same name rules as in a portable game.
  EXPECT_THROW(SaveGame(Game{}, in.g, "../outside"), GameError);
  Game game;
  EXPECT_THROW(LoadGame(game, in.g, "sub/first.sav"), GameError);

  // Nothing was written beside the data.
  EXPECT_TRUE(fs::is_empty(in.data.path()));
}

TEST(Folders, HomeFoldersAreLookedUpWithoutRegardToCase) {
  Installed in;
  // Names in another case must be found and then reused: the later save has to land in SAVE, not
  // make a second folder Save beside it.
  in.home.Write("share/kelvaro/SAVE/old.sav", std::string(kSaveRecordSize, '\0'));
  in.home.Write("config/kelvaro/KELVARO.INI", "ice\r\nno sound\r\n");
  EXPECT_EQ(ListSavedGames(in.g), std::vector<std::string>{"old.sav"});
  EXPECT_TRUE(ReadSettings(in.g).fileFound);
  EXPECT_EQ(in.g.SkinName, "ice");
  SaveGame(Game{}, in.g, "new");
  EXPECT_TRUE(fs::is_regular_file(in.home.path() / "share/kelvaro/SAVE/new.sav"));
  EXPECT_FALSE(fs::exists(in.home.path() / "share/kelvaro/Save"));
}

TEST(Folders, PortableGameKeepsEverythingInItsFolder) {
  TempFolder dir;
  Settings g;
  g.AppFolder = dir.str();
  // The home folders are left unset, which makes the user's folder the game folder itself.
  EXPECT_EQ(UserFolder(g), dir.path());
  EXPECT_EQ(SettingsFile(g), dir.path() / "kelvaro.ini");
  WriteSettings(g);
  SaveGame(Game{}, g, "here");
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "kelvaro.ini"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "Save" / "here.sav"));
}

TEST(Folders, PlayersOwnSkinHidesTheInstalledOneOfTheSameName) {
  Installed in;
  in.data.Write("Skins/space/Data/prices.dat", "installed");
  // The installed aurora has no prices.dat while the home one has, so the board path below shows
  // which of the two was taken.
  in.data.Write("Skins/aurora/Data/house.txt", "");
  in.data.Write("Skins/ice/Data/house.txt", "");
  in.home.Write("share/kelvaro/Skins/Aurora/Data/prices.dat", "home");
  in.home.Write("share/kelvaro/Skins/mine/Data/house.txt", "");

  // Aurora appears once, in the spelling of the home folder, though both places hold it.
  EXPECT_EQ(ListSkinNames(in.g), (std::vector<std::string>{"Aurora", "ice", "mine", "space"}));
  EXPECT_EQ(SkinFolder(in.g, "aurora"), in.home.path() / "share/kelvaro/Skins/Aurora");
  EXPECT_EQ(SkinFolder(in.g, "ice"), in.data.path() / "Skins/ice");
  EXPECT_EQ(SkinPath(in.g, "mine", "data\\HOUSE.TXT"),
            in.home.path() / "share/kelvaro/Skins/mine/Data/house.txt");
  EXPECT_TRUE(SkinFolder(in.g, "../space").empty());

  // The board comes from the skin that loads, else from the space skin.
  in.g.SkinName = "aurora";
  EXPECT_EQ(BoardFilePath(in.g), in.home.path() / "share/kelvaro/Skins/Aurora/Data/prices.dat");
  in.g.SkinName = "mine";
  EXPECT_EQ(BoardFilePath(in.g), in.data.path() / "Skins/space/Data/prices.dat");

  // A portable game offers its own folder's skins only.
  in.g.HomeDataFolder.clear();
  EXPECT_EQ(ListSkinNames(in.g), (std::vector<std::string>{"aurora", "ice", "space"}));
}

TEST(Folders, AFolderThatCannotBeMadeIsAClearError) {
  TempFolder dir;
  // A plain file stands where a parent folder is needed, so creating the folder must fail, and
  // WriteSettings must pass that on as a GameError.
  dir.Write("file", "x");
  EXPECT_THROW(EnsureFolder(dir.path() / "file" / "kelvaro", "kelvaro"), GameError);
  Settings g;
  g.AppFolder = dir.str();
  g.HomeConfigFolder = (dir.path() / "file" / "kelvaro").string();
  EXPECT_THROW(WriteSettings(g), GameError);
}

TEST(Folders, XdgVariablesAndTheirDefaults) {
  // env holds the home folder, then the config and data variables. Each variable is judged alone:
  // with no home but /cfg set, config is /cfg/kelvaro while data has no place at all, shown as
  // nullopt.
  struct Case {
    HomeEnvironment env;
    std::optional<fs::path> config, data;
  };
  const Case cases[] = {
      {{"/home/a", "", ""}, "/home/a/.config/kelvaro", "/home/a/.local/share/kelvaro"},
      {{"/home/a", "/cfg", "/dat"}, "/cfg/kelvaro", "/dat/kelvaro"},
      // A relative path in a variable is ignored, as the XDG rules say.
      {{"/home/a", "cfg", "dat"}, "/home/a/.config/kelvaro", "/home/a/.local/share/kelvaro"},
      {{"", "/cfg", ""}, "/cfg/kelvaro", std::nullopt},
      {{"", "", ""}, std::nullopt, std::nullopt},
      {{"relative", "", ""}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env.home + "|" + c.env.xdgConfigHome + "|" + c.env.xdgDataHome);
    EXPECT_EQ(ConfigHome(c.env), c.config);
    EXPECT_EQ(DataHome(c.env), c.data);
  }
}

}  // namespace
}  // namespace kelvaro
