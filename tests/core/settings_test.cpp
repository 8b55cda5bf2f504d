#include "core/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/errors.h"
#include "core/game.h"
#include "temp_folder.h"

namespace kelvaro {
namespace {

using testing::TempFolder;

struct SettingsCase {
  const char* text;
  const char* skin;
  int sound, names, fade, money;
  bool bad;
};

TEST(Settings, ReadsTheFiveLinesByExactComparison) {
  const SettingsCase cases[] = {
      {"space\r\nsound\r\nplanet names\r\nfade players\r\n2500\r\n", "space", 1, 1, 1, 2500, false},
      {"mars\r\nno sound\r\nno planet names\r\nno fade players\r\n1500\r\n", "mars", 0, 0, 0, 1500,
       false},
      // Case and trailing blanks matter; an empty line switches a setting off.
      {"space\r\nSound\r\nplanet names \r\n\r\n100\r\n", "space", 0, 0, 0, 100, false},
      // Lines ended by LF alone read the same.
      {"ice\nsound\nplanet names\nfade players\n20\n", "ice", 1, 1, 1, 20, false},
      // Outside 1..1000000: reported, and 1500.
      {"ice\nsound\nplanet names\nfade players\n-20\n", "ice", 1, 1, 1, 1500, true},
      {"ice\nsound\nplanet names\nfade players\n0\n", "ice", 1, 1, 1, 1500, true},
      {"ice\nsound\nplanet names\nfade players\n1000000\n", "ice", 1, 1, 1, 1000000, false},
      {"ice\nsound\nplanet names\nfade players\n1000001\n", "ice", 1, 1, 1, 1500, true},
      {"ice\nsound\nplanet names\nfade players\n2147483647\n", "ice", 1, 1, 1, 1500, true},
      // Blanks and line breaks before the number are skipped; the rest of its line is not read.
      {"space\r\nsound\r\nno planet names\r\nfade players\r\n  \r\n 2000 coins\r\n", "space", 1, 0,
       1, 2000, false},
      // A short file: the missing lines read as empty, and start money as 1500, reported.
      {"space\r\nsound\r\nplanet names\r\nfade players\r\n", "space", 1, 1, 1, 1500, true},
      {"", "", 0, 0, 0, 1500, true},
      // A fifth line that is no number: the rest is read, start money stays 1500.
      {"space\r\nsound\r\nplanet names\r\nfade players\r\nlots\r\n", "space", 1, 1, 1, 1500, true},
      {"space\r\nsound\r\nplanet names\r\nfade players\r\n99999999999\r\n", "space", 1, 1, 1, 1500,
       true},
  };
  for (const auto& c : cases) {
    View g;
    const auto result = ParseSettings(g, c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(g.SkinName, c.skin);
    EXPECT_EQ(g.SoundOn, c.sound);
    EXPECT_EQ(g.ShowPlanetNames, c.names);
    EXPECT_EQ(g.FadePlayers, c.fade);
    EXPECT_EQ(g.StartMoney, c.money);
    EXPECT_EQ(result.badStartMoney, c.bad);
  }
}

TEST(Settings, MissingFileKeepsTheStartValues) {
  TempFolder dir;
  View g;
  g.AppFolder = dir.str();
  EXPECT_FALSE(ReadSettings(g).fileFound);
  EXPECT_EQ(g.SkinName, "space");
  EXPECT_EQ(g.SoundOn, 1);
  EXPECT_EQ(g.ShowPlanetNames, 0);
  EXPECT_EQ(g.FadePlayers, 1);
  EXPECT_EQ(g.StartMoney, 1500);
}

TEST(Settings, WriteThenReadKeepsEveryValue) {
  TempFolder dir;
  View g;
  g.AppFolder = dir.str();
  g.SkinName = "nebula";
  g.SoundOn = 0;
  g.ShowPlanetNames = 1;
  g.FadePlayers = 0;
  g.StartMoney = 2500;
  WriteSettings(g);
  EXPECT_EQ(dir.Read("kelvaro.ini"),
            "nebula\r\nno sound\r\nplanet names\r\nno fade players\r\n2500\r\n");
  View back;
  back.AppFolder = dir.str();
  EXPECT_TRUE(ReadSettings(back).fileFound);
  EXPECT_EQ(FormatSettings(back), FormatSettings(g));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Settings, FailedWriteReportsAnErrorAndKeepsTheOldFile) {
  if (::geteuid() == 0) {
    // Root writes through permissions; a missing folder fails for everyone.
    View g;
    g.AppFolder = "/nonexistent-kelvaro-folder/sub";
    EXPECT_THROW(WriteSettings(g), GameError);
    return;
  }
  TempFolder dir;
  dir.Write("kelvaro.ini", "space\r\nsound\r\nplanet names\r\nfade players\r\n1500\r\n");
  ::chmod(dir.path().c_str(), 0500);
  View g;
  g.AppFolder = dir.str();
  g.SkinName = "other";
  EXPECT_THROW(WriteSettings(g), GameError);
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(dir.Read("kelvaro.ini").substr(0, 5), "space");
}

}  // namespace
}  // namespace kelvaro
