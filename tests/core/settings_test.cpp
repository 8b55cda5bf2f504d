#include "files/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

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
  // The lines the notices name, in order.
  std::vector<int> named;
};

TEST(Settings, ReadsTheFiveLinesByExactComparisonAndNamesEveryOddLine) {
  const SettingsCase cases[] = {
      {"space\r\nsound\r\nplanet names\r\nfade players\r\n2500\r\n",
       "space",
       1,
       1,
       1,
       2500,
       false,
       {}},
      {"mars\r\nno sound\r\nno planet names\r\nno fade players\r\n1500\r\n",
       "mars",
       0,
       0,
       0,
       1500,
       false,
       {}},
      // Case and trailing blanks matter; an empty line switches a setting off.
      // Each such line is read as off and named.
      {"space\r\nSound\r\nplanet names \r\n\r\n100\r\n", "space", 0, 0, 0, 100, false, {2, 3, 4}},
      // Lines ended by LF alone read the same.
      {"ice\nsound\nplanet names\nfade players\n20\n", "ice", 1, 1, 1, 20, false, {}},
      // Outside 1..1000000: reported, and 1500.
      {"ice\nsound\nplanet names\nfade players\n-20\n", "ice", 1, 1, 1, 1500, true, {5}},
      {"ice\nsound\nplanet names\nfade players\n0\n", "ice", 1, 1, 1, 1500, true, {5}},
      {"ice\nsound\nplanet names\nfade players\n1000000\n", "ice", 1, 1, 1, 1000000, false, {}},
      {"ice\nsound\nplanet names\nfade players\n1000001\n", "ice", 1, 1, 1, 1500, true, {5}},
      {"ice\nsound\nplanet names\nfade players\n2147483647\n", "ice", 1, 1, 1, 1500, true, {5}},
      // The number is the whole fifth line, blanks around it aside.
      {"ice\nsound\nplanet names\nfade players\n \t+2000 \n", "ice", 1, 1, 1, 2000, false, {}},
      {"ice\nsound\nplanet names\nfade players\n12abc\n", "ice", 1, 1, 1, 1500, true, {5}},
      {"space\r\nsound\r\nno planet names\r\nfade players\r\n 2000 coins\r\n",
       "space",
       1,
       0,
       1,
       1500,
       true,
       {5}},
      {"space\r\nsound\r\nno planet names\r\nfade players\r\n  \r\n2000\r\n",
       "space",
       1,
       0,
       1,
       1500,
       true,
       {5}},
      // A short file: the missing lines read as empty, and start money as 1500, reported.
      {"space\r\nsound\r\nplanet names\r\nfade players\r\n", "space", 1, 1, 1, 1500, true, {5}},
      {"", "", 0, 0, 0, 1500, true, {2, 3, 4, 5}},
      // A fifth line that is no number: the rest is read, start money stays 1500.
      {"space\r\nsound\r\nplanet names\r\nfade players\r\nlots\r\n",
       "space",
       1,
       1,
       1,
       1500,
       true,
       {5}},
      {"space\r\nsound\r\nplanet names\r\nfade players\r\n99999999999\r\n",
       "space",
       1,
       1,
       1,
       1500,
       true,
       {5}},
  };
  for (const auto& c : cases) {
    Settings g;
    const auto result = ParseSettings(g, c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(g.SkinName, c.skin);
    EXPECT_EQ(g.SoundOn, c.sound);
    EXPECT_EQ(g.ShowPlanetNames, c.names);
    EXPECT_EQ(g.FadePlayers, c.fade);
    EXPECT_EQ(g.StartMoney, c.money);
    EXPECT_EQ(result.badStartMoney, c.bad);
    ASSERT_EQ(result.notices.size(), c.named.size());
    for (std::size_t i = 0; i < c.named.size(); ++i) {
      EXPECT_NE(result.notices[i].find("line " + std::to_string(c.named[i])), std::string::npos)
          << result.notices[i];
    }
  }
}

TEST(Settings, ANoticeQuotesTheLineAndSaysWhatIsUsed) {
  Settings g;
  const auto result =
      ParseSettings(g, "space\r\nSound\r\nplanet names\r\nfade players\r\n12abc\r\n");
  ASSERT_EQ(result.notices.size(), 2u);
  EXPECT_EQ(
      result.notices[0],
      "kelvaro.ini, line 2 (\"Sound\") is neither \"sound\" nor \"no sound\": the sound is off.");
  EXPECT_EQ(result.notices[1],
            "kelvaro.ini, line 5 (\"12abc\") is not a whole number from 1 to 1000000: the start "
            "money is 1500.");
  // A long line is cut in the notice.
  const auto longLine = ParseSettings(
      g, "space\nsound\nplanet names\nfade players\n" + std::string(5000, '7') + "\n");
  ASSERT_EQ(longLine.notices.size(), 1u);
  EXPECT_LT(longLine.notices[0].size(), 160u);
}

TEST(Settings, MissingFileKeepsTheStartValues) {
  TempFolder dir;
  Settings g;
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
  Settings g;
  g.AppFolder = dir.str();
  g.SkinName = "nebula";
  g.SoundOn = 0;
  g.ShowPlanetNames = 1;
  g.FadePlayers = 0;
  g.StartMoney = 2500;
  WriteSettings(g);
  EXPECT_EQ(dir.Read("kelvaro.ini"),
            "nebula\r\nno sound\r\nplanet names\r\nno fade players\r\n2500\r\n");
  Settings back;
  back.AppFolder = dir.str();
  EXPECT_TRUE(ReadSettings(back).fileFound);
  EXPECT_EQ(FormatSettings(back), FormatSettings(g));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Settings, FailedWriteReportsAnErrorAndKeepsTheOldFile) {
  if (::geteuid() == 0) {
    // Root writes through permissions; a missing folder fails for everyone.
    Settings g;
    g.AppFolder = "/nonexistent-kelvaro-folder/sub";
    EXPECT_THROW(WriteSettings(g), GameError);
    return;
  }
  TempFolder dir;
  dir.Write("kelvaro.ini", "space\r\nsound\r\nplanet names\r\nfade players\r\n1500\r\n");
  ::chmod(dir.path().c_str(), 0500);
  Settings g;
  g.AppFolder = dir.str();
  g.SkinName = "other";
  EXPECT_THROW(WriteSettings(g), GameError);
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(dir.Read("kelvaro.ini").substr(0, 5), "space");
}

}  // namespace
}  // namespace kelvaro
