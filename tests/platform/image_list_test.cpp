/*
 * Checks loading an image list from disk: how a missing or damaged file is reported and what a
 * good one turns into. Each test has a temporary directory, made before it and removed after it.
 * The failure tests put an item in the list first, to see that a failed load leaves it alone; the
 * last test writes a file, loads it and draws from it.
 */
#include "platform/image_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/errors.h"
#include "platform/draw.h"
#include "platform/image_list_file.h"
#include "test_pictures.h"

namespace kelvaro {
namespace {

class ImageListFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run's seed and the test's name make up the directory name, so tests of one run do not
    // share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvaro_il_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path p = dir_ / name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned. Binary mode keeps bytes such as 0x0A unchanged.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  std::filesystem::path dir_;
};

// Gives the message of a GameError, or "" when nothing was thrown. Other exceptions pass through
// and fail the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

TEST_F(ImageListFileTest, MissingFileIsCannotOpenFileWithThePath) {
  ImageList list;
  list.Add().Name = "kept";
  const std::filesystem::path missing = dir_ / "data_99.il";
  EXPECT_EQ(ErrorOf([&] { list.LoadFromFile(missing); }), "Cannot open file " + missing.string());
  // A directory exists but cannot be read as a list; it gets the same message as a missing file.
  EXPECT_EQ(ErrorOf([&] { list.LoadFromFile(dir_); }), "Cannot open file " + dir_.string());
  ImageItem item;
  EXPECT_EQ(ErrorOf([&] { LoadPicture(item, missing); }), "Cannot open file " + missing.string());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0].Name, "kept");
}

TEST_F(ImageListFileTest, DamagedFileIsInvalidStreamFormatAndKeepsTheList) {
  ImageList list;
  list.Add().Name = "kept";
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{}, {0xFF, 0x0A, 0x00}, {'T', 'P', 'F', '0', 1, 2, 3}}) {
    const auto p = Write("bad.il", bytes);
    EXPECT_EQ(ErrorOf([&] { list.LoadFromFile(p); }), "Invalid stream format: " + p.string());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0].Name, "kept");
  }
}

TEST_F(ImageListFileTest, LoadedListHasTheFilesItemsConvertedForDrawing) {
#ifdef KELVARO_FORMATS_PENDING
  GTEST_SKIP() << "image-list files cannot be read in this tree yet";
#endif
  ImageListFileItem a;
  a.Name = "Dice";
  a.PatternWidth = 2;
  a.PatternHeight = 2;
  a.Left = 7;
  a.Top = 9;
  a.Transparent = true;
  a.TransparentColor = clFuchsia;
  a.Picture = test::Solid(4, 2, 0x00FF00);
  test::Put(a.Picture, 0, 0, test::kKeyRgb);
  ImageListFileItem b;
  b.Name = "Empty";
  b.Transparent = false;
  const auto p = Write("data_01.il", WriteImageListFile({a, b}, "ILCRent"));

  ImageList list;
  // This item must be gone after the load: a count of 2 shows that loading replaces the contents
  // and does not add to them.
  list.Add();
  list.LoadFromFile(p);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0].Name, "Dice");
  EXPECT_EQ(list[0].PatternCount(), 2);
  EXPECT_EQ(list[0].Left, 7);
  EXPECT_EQ(list[0].Top, 9);
  EXPECT_TRUE(list[1].Picture.Empty());
  EXPECT_FALSE(list[1].Transparent);
  // Not filled first: the checks for 0 below rely on a new surface being all zero.
  Surface s(4, 4);
  DrawImage(s, list, 0, 0, 0);
  EXPECT_EQ(s.At(0, 0), 0);  // keyed
  EXPECT_EQ(s.At(1, 0), Rgb565(0, 255, 0));
  EXPECT_EQ(s.At(2, 0), 0);  // pattern 0 only
  // Names are found whatever their case, and -1 means there is none.
  EXPECT_EQ(list.Find("dice"), 0);
  EXPECT_EQ(list.Find("none"), -1);
}

}  // namespace
}  // namespace kelvaro
