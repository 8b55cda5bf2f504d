// The generated game folder: every list the loader reads has its items in
// the right order and size, both skins pass the checker, and the generator
// writes the same bytes every time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "check.h"
#include "files/file_io.h"
#include "platform/image_list_file.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;
const fs::path kGame = KELVARO_TEST_GAME_DIR;

// Reads and parses the file anew on each call and returns the items by value.
std::vector<ImageListFileItem> List(const std::string& name) {
  return ReadImageListFile(ReadFileBytes(kGame / "Data" / name, name));
}

// Keeps order and repeats, since callers find items by index and some names, such as "options",
// occur twice.
std::vector<std::string> Names(const std::vector<ImageListFileItem>& items) {
  std::vector<std::string> n;
  for (const auto& i : items) n.push_back(i.Name);
  return n;
}

TEST(GameDataTest, MenuListsHaveTheirItemsInOrder) {
  using V = std::vector<std::string>;
  // The expected list stands in parentheses because the preprocessor would otherwise split the
  // macro's arguments at the commas inside the braces.
  EXPECT_EQ(Names(List("data_05.il")), (V{"new_game_1", "new_game_2", "options", "options", "exit",
                                          "exit", "continue_1", "continue_2"}));
  EXPECT_EQ(Names(List("data_06.il")),
            (V{"back_1", "back_2", "single_1", "single_2", "multy_1", "multy_2"}));
  EXPECT_EQ(Names(List("data_07.il")),
            (V{"back_1", "back_2", "hot_seat_1", "hot_seat_2", "tcpip_1", "tcpip_2", "modem_1",
               "modem_2", "serial_1", "serial_2", "ipx_1", "ipx_2"}));
  EXPECT_EQ(Names(List("data_08.il")),
            (V{"back_1", "back_2", "host_1", "host_2", "join_1", "join_2"}));
  // The third picture of each player count comes after all the pairs, so the pairs keep their even
  // starting indexes: 4, 6 and 8 for two, three and four players. The overlap test below relies on
  // these numbers.
  EXPECT_EQ(Names(List("data_09.il")),
            (V{"back_1", "back_2", "connect_1", "connect_2", "2players1", "2players2", "3players1",
               "3players2", "4players1", "4players2", "2players3", "3players3", "4players3"}));
  EXPECT_GE(List("data_10.il").size(), 23u);
  const auto logo = List("data_11.il");
  // Stops here on an empty list, because the next lines read item 0.
  ASSERT_FALSE(logo.empty());
  EXPECT_EQ(logo[0].Picture.width, 800);
  EXPECT_EQ(logo[0].Picture.height, 600);
}

TEST(GameDataTest, PriceCardPiecesAreIndexedAsTheCloseUpDrawsThem) {
  const auto rent = List("data_01.il"), rent2 = List("data_02.il"), price = List("data_03.il");
  // The sizes must be right before the loops index the lists: item 0 plus items 1 to 16 for the
  // two rent lists, and item 0 plus 1 to 15 for the prices.
  ASSERT_EQ(rent.size(), 17u);
  ASSERT_EQ(rent2.size(), 17u);
  ASSERT_EQ(price.size(), 16u);
  EXPECT_EQ(rent[0].Picture.width, 79);
  for (int i = 1; i <= 16; ++i) {
    EXPECT_EQ(rent[i].Picture.width, 70);
    EXPECT_EQ(rent[i].Picture.height, 57);
    EXPECT_EQ(rent2[i].Picture.height, 29);
  }
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(price[i].Picture.width, 79);
}

TEST(GameDataTest, MenuButtonsOfOneScreenDoNotOverlap) {
  // The item is an index into the named list, and x and y are the picture's top left corner. The
  // list is given for each button because one screen may mix several.
  struct Button {
    const char* list;
    int item, x, y;
  };
  // Each screen's buttons at their positions.
  const std::vector<std::vector<Button>> screens = {
      {{"data_05.il", 6, 335, 120},
       {"data_05.il", 0, 335, 200},
       {"data_05.il", 2, 335, 280},
       {"data_05.il", 4, 335, 360}},
      {{"data_06.il", 0, 20, 520}, {"data_06.il", 2, 120, 240}, {"data_06.il", 4, 500, 240}},
      {{"data_07.il", 0, 20, 520},
       {"data_07.il", 2, 100, 151},
       {"data_07.il", 4, 100, 201},
       {"data_07.il", 6, 100, 251},
       {"data_07.il", 8, 100, 301},
       {"data_07.il", 10, 100, 351}},
      {{"data_08.il", 0, 20, 520}, {"data_08.il", 2, 548, 192}, {"data_08.il", 4, 548, 282}},
      {{"data_09.il", 0, 20, 520},
       {"data_09.il", 2, 335, 410},
       {"data_09.il", 4, 274, 232},
       {"data_09.il", 6, 374, 232},
       {"data_09.il", 8, 474, 232}},
      {{"data_09.il", 0, 20, 520},
       {"data_10.il", 19, 335, 470},
       {"data_09.il", 4, 273, 205},
       {"data_09.il", 6, 373, 205},
       {"data_09.il", 8, 473, 205},
       {"data_10.il", 15, 478, 352},
       {"data_10.il", 10, 529, 325},
       {"data_10.il", 12, 570, 325}}};
  for (const auto& screen : screens) {
    for (std::size_t a = 0; a < screen.size(); ++a) {
      // Copies the picture, because the list is a temporary that is gone after this statement; a
      // reference into it would dangle.
      const auto pa = List(screen[a].list)[screen[a].item].Picture;
      // Starting after a takes each pair once and never compares a button with itself.
      for (std::size_t b = a + 1; b < screen.size(); ++b) {
        const auto pb = List(screen[b].list)[screen[b].item].Picture;
        // One gap on either axis is enough. The comparison is strict, so buttons that merely touch
        // count as overlapping: the one at x 274 must be at most 99 wide to clear its neighbour at
        // x 374 in the same row.
        const bool apart =
            screen[a].x + pa.width < screen[b].x || screen[b].x + pb.width < screen[a].x ||
            screen[a].y + pa.height < screen[b].y || screen[b].y + pb.height < screen[a].y;
        EXPECT_TRUE(apart) << screen[a].list << " " << screen[a].item << " and " << screen[b].list
                           << " " << screen[b].item;
      }
    }
  }
}

TEST(GameDataTest, BothSkinsPassTheChecker) {
  // An empty problem list means the skin passed; on failure only the first problem is printed.
  for (const char* skin : {"space", "aurora"}) {
    const auto problems = skingen::CheckSkin(kGame / "Skins" / skin);
    EXPECT_TRUE(problems.empty()) << skin << ": " << (problems.empty() ? "" : problems[0]);
  }
}

// Damages a copy of a good skin in several ways at once and checks it in a single call, so the
// checker has to carry on after the first problem it finds.
TEST(GameDataTest, CheckerNamesEveryProblemWithItsPath) {
  const fs::path dir =
      fs::temp_directory_path() / ("kelvaro_skin_check_test." + std::to_string(::getpid()));
  // Clears any leftovers of an earlier run that had the same process id.
  fs::remove_all(dir);
  fs::copy(kGame / "Skins" / "space", dir, fs::copy_options::recursive);
  fs::remove(dir / "Dice" / "3.bmp");
  // A readable picture of the wrong size, to set it apart from the unreadable one written next.
  // Without overwrite_existing the copy would throw, as the target is already there.
  fs::copy_file(kGame / "Skins" / "space" / "Misc" / "toolbar.bmp", dir / "Misc" / "net.bmp",
                fs::copy_options::overwrite_existing);
  { std::ofstream(dir / "Players" / "big_2.bmp") << "not a picture"; }
  { std::ofstream(dir / "Data" / "labels.txt") << "Only one line that is far too long\n"; }
  { std::ofstream(dir / "Data" / "coordinates.txt") << "0 0\n1 1\n"; }
  const auto problems = skingen::CheckSkin(dir);
  // One and the same problem must start with the file's full path and contain the words; further
  // problems in the list do no harm.
  auto has = [&](const std::string& path, const std::string& words) {
    for (const auto& p : problems) {
      if (p.find((dir / path).string()) == 0 && p.find(words) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("Dice/3.bmp", "missing"));
  EXPECT_TRUE(has("Misc/net.bmp", "is 800 x 121, must be 80 x 60"));
  EXPECT_TRUE(has("Players/big_2.bmp", "Invalid stream format"));
  EXPECT_TRUE(has("Data/labels.txt", "needs 40"));
  // The single line written above has 34 characters, so that file is wrong in both length and line
  // count.
  EXPECT_TRUE(has("Data/labels.txt", "longer than 20"));
  EXPECT_TRUE(has("Data/coordinates.txt", "overlap"));
  // Only two lines were written, so the third is the first one missing.
  EXPECT_TRUE(has("Data/coordinates.txt", "line 3"));
  const std::string command =
      std::string(KELVARO_TEST_SKINGEN) + " --check " + dir.string() + " >/dev/null";
  // The program itself must also report the problems through its exit status. The damaged folder
  // has to exist until this has run.
  EXPECT_NE(std::system(command.c_str()), 0);
  fs::remove_all(dir);
}

TEST(GameDataTest, GeneratorWritesTheSameBytesEveryTime) {
  const fs::path dir =
      fs::temp_directory_path() / ("kelvaro_skingen_again." + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string command =
      std::string(KELVARO_TEST_SKINGEN) + " " + dir.string() + " " + KELVARO_TEST_BOARD;
  // Without a successful run there is nothing to compare, so the test ends here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    // The path relative to the new folder finds the counterpart in the built one. If that cannot
    // be opened, it reads as empty and differs from any file with content.
    const auto built = kGame / fs::relative(entry.path(), dir);
    std::ifstream a(entry.path(), std::ios::binary), b(built, std::ios::binary);
    const std::string ba((std::istreambuf_iterator<char>(a)), {}),
        bb((std::istreambuf_iterator<char>(b)), {});
    // Compared with EXPECT_TRUE so that a failure prints the path and not the bytes of both files.
    EXPECT_TRUE(ba == bb) << built;
    ++files;
  }
  // The loop above would pass on an empty folder, so the count makes sure that files were really
  // compared.
  EXPECT_GT(files, 300);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kelvaro
