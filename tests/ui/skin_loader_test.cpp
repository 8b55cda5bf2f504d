/*
 * Checks how a skin's pictures, positions and texts get into a Ui, by loading real skin folders
 * and comparing the items with the files on disk. One parameterised test starts up on each of two
 * skins directly from the game folder; the others work in a scratch folder built for each test,
 * where files can be removed, damaged or renamed. There the start-up steps usually run first, then
 * LoadSkin or SwitchSkin brings in another skin. The two differ on failure: LoadSkin keeps what it
 * had loaded up to that point, while SwitchSkin leaves the old skin whole. Errors arrive as
 * GameError and are compared by their text.
 */
#include "ui/skin_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/errors.h"
#include "platform/bitmap.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

// An unset variable gives an empty path, which the fixtures assert against, so a missing setting
// fails the test at once instead of reading relative to the working folder.
fs::path GameDir() {
  const char* game = std::getenv("KELVARO_GAME_DIR");
  return game ? fs::path(game) : fs::path();
}

// Start-up's share of the loading, in the main window's order.
void StartUp(Ui& ui) {
  // Cells are read before the picture lists are set up, because a square's picture is placed at 30
  // times its cell's column and row.
  ReadStartupHouseLabels(ui);
  ReadCoordinates(ui);
  LoadImageLists(ui);
  SetUpPictureLists(ui);
}

// The item shows the picture of `file`.
bool Shows(const ImageItem& item, const fs::path& file) {
  // Sizes are compared first, so the pixel loop stays inside both pictures. The file's colours go
  // through PixelFromRgb because the loaded picture holds converted pixels.
  const Bitmap b = ReadBmp(ReadWholeFile(file));
  if (item.Picture.Width() != b.width || item.Picture.Height() != b.height) return false;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (item.Picture.Row(y)[x] != PixelFromRgb(b.at(x, y))) return false;
    }
  }
  return true;
}

// An empty result means nothing was thrown, so a search for an expected phrase then fails.
// Exceptions of other types pass through and fail the test themselves.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const GameError& e) {
    return e.what();
  }
  return "";
}

class SkinLoad : public ::testing::TestWithParam<const char*> {
 protected:
  Game game;
  View view;
  Surface surface;
  Ui ui{game, view, surface};
};

TEST_P(SkinLoad, GeneratedSkinLoadsWithEveryListInPlace) {
  ASSERT_FALSE(GameDir().empty());
  view.AppFolder = GameDir().string();
  view.SkinName = GetParam();
  StartUp(ui);
  const MainLists& l = ui.lists;

  // Counts.
  const std::pair<const ImageList*, int> counts[] = {
      {&l.ILMisc, 20},     {&l.ILBack, 38},      {&l.ILButtons, 26},    {&l.ILF, 7},
      {&l.ILP, 7},         {&l.ILPCard, 7},      {&l.ILSB_Tokens, 8},   {&l.ILDice, 6},
      {&l.ILCC, 11},       {&l.ILChance, 11},    {&l.IL_Land, 40},      {&l.IL_House, 6},
      {&l.IL_Buttons, 5},  {&l.ILMoney, 22},     {&l.ILSB_Options, 10}, {&l.ILSB_Options2, 8},
      {&l.ILS_Buttons, 8}, {&l.ILSB_NewGame, 6}, {&l.ILSB_Multy, 12},   {&l.ILSB_Sessions, 6},
      {&l.ILSB_Host, 13},  {&l.ILCRent, 17}};
  for (const auto& [list, n] : counts) EXPECT_EQ(list->Count(), n);
  // For these lists only a lower bound is checked; extra items are no failure.
  EXPECT_GE(l.IL_Sessions.Count(), 23);
  EXPECT_GE(l.ILCPrice.Count(), 16);
  EXPECT_GE(l.ILCRent2.Count(), 17);
  ASSERT_GE(l.IL_Logo.Count(), 1);
  EXPECT_FALSE(l.IL_Logo[0].Picture.Empty());

  // Item order of the menu files and the built-in names.
  EXPECT_EQ(l.ILS_Buttons.Find("exit"), 4);
  EXPECT_EQ(l.ILSB_Host.Find("4players3"), 12);
  // The space before "_1" belongs to the name being looked up.
  EXPECT_EQ(l.ILSB_Options.Find("go_back _1"), 0);
  EXPECT_EQ(l.ILSB_Options.Find("load_save"), 9);

  // Keys.
  EXPECT_TRUE(l.ILSB_Options[0].Transparent);
  // The key differs within one list: item 0 is keyed on black, item 8 on fuchsia, and item 9 has
  // none.
  EXPECT_EQ(l.ILSB_Options[0].TransparentColor, clBlack);
  EXPECT_EQ(l.ILSB_Options[8].TransparentColor, clFuchsia);
  EXPECT_FALSE(l.ILSB_Options[9].Transparent);
  EXPECT_EQ(l.ILSB_Options2[3].TransparentColor, clBlack);
  // Item 0 of both card lists is a keyed placeholder without a picture, while item 10 is an opaque
  // one that must be loaded.
  for (const ImageList* cards : {&l.ILCC, &l.ILChance}) {
    EXPECT_TRUE((*cards)[0].Transparent);
    EXPECT_EQ((*cards)[0].TransparentColor, clBlack);
    EXPECT_TRUE((*cards)[0].Picture.Empty());
    EXPECT_FALSE((*cards)[10].Transparent);
    EXPECT_FALSE((*cards)[10].Picture.Empty());
  }
  EXPECT_FALSE(l.ILPCard[3].Transparent);
  EXPECT_TRUE(l.ILP[3].Transparent);
  EXPECT_EQ(l.ILP[3].TransparentColor, clFuchsia);

  // Items no skin file fills stay empty; the menu background is a screen.
  for (const auto& [list, i] : {std::pair{&l.ILMisc, 9},
                                {&l.ILMisc, 19},
                                {&l.ILBack, 0},
                                {&l.ILBack, 29},
                                {&l.ILButtons, 18},
                                {&l.ILButtons, 23},
                                {&l.ILP, 0},
                                {&l.ILSB_Tokens, 6}}) {
    EXPECT_TRUE((*list)[i].Picture.Empty()) << i;
  }
  EXPECT_EQ(l.ILMisc[10].Picture.Width(), 800);
  EXPECT_EQ(l.ILMisc[10].Picture.Height(), 600);
  EXPECT_TRUE(Shows(l.ILButtons[25], SkinFile(ui, "Buttons\\end_2.bmp")));
  // A ground's file number is not its square number: square 37 shows picture 8.
  EXPECT_TRUE(Shows(l.IL_Land[37], SkinFile(ui, "Grounds\\8.bmp")));

  // Patterns and positions.
  EXPECT_EQ(l.ILSB_Tokens[0].PatternWidth, 0);
  // With a pattern width of 0 the item's width is that of the whole picture.
  EXPECT_EQ(l.ILSB_Tokens[0].Width(), l.ILSB_Tokens[0].Picture.Width());
  for (int i = 0; i < kSquareCount; ++i) {
    const ImageItem& land = l.IL_Land[i];
    const SquareCell& cell = ui.SquareCells[static_cast<std::size_t>(i)];
    EXPECT_EQ(land.PatternWidth, 60);
    EXPECT_EQ(land.PatternHeight, 60);
    EXPECT_EQ(land.Left, 30 * cell.Column);
    EXPECT_EQ(land.Top, 30 * cell.Row);
    EXPECT_GE(land.PatternCount(), 1);
    const ImageSprite* s = ui.PlanetSprites[static_cast<std::size_t>(i)];
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Images, &l.IL_Land);
    EXPECT_EQ(s->ImageIndex, i);
    // The sprite must run through exactly as many frames as the picture holds, or it would skip
    // some or run past the end.
    EXPECT_EQ(s->AnimCount, land.PatternCount());
    EXPECT_EQ(s->X, land.Left);
    EXPECT_EQ(s->Y, land.Top);
    EXPECT_EQ(s->Z, 9);
    EXPECT_FALSE(s->Visible);
    EXPECT_TRUE(s->AnimLooped);
    EXPECT_DOUBLE_EQ(s->AnimSpeed, 1.0 / 300);
  }
  // Square 1's picture holds several 60-pixel frames, square 0's a single one.
  EXPECT_GT(l.IL_Land[1].PatternCount(), 1);  // planets turn
  EXPECT_EQ(l.IL_Land[0].PatternCount(), 1);
  const std::tuple<const ImageList*, int, int, int> places[] = {
      {&l.IL_House, 0, 142, 527}, {&l.IL_House, 5, 492, 527},   {&l.IL_Buttons, 0, 12, 490},
      {&l.IL_Buttons, 1, 0, 0},   {&l.IL_Buttons, 4, 472, 511}, {&l.ILMoney, 0, 234, 497},
      {&l.ILMoney, 11, 526, 541}, {&l.ILMoney, 13, 0, 0},       {&l.ILMoney, 20, 440, 578}};
  // These places agree with those SetUpScreens writes by hand for the screen tests, such as house
  // 5 at 142 + 70 * 5 = 492, so change both together. Entries at 0, 0 are items that get no place.
  for (const auto& [list, i, x, y] : places) {
    EXPECT_EQ((*list)[i].Left, x) << i;
    EXPECT_EQ((*list)[i].Top, y) << i;
  }

  // Texts.
  for (const std::string& label : ui.HouseLabels) EXPECT_FALSE(label.empty());
  EXPECT_FALSE(ui.StationWord.empty());
  for (int i = 0; i < kSquareCount; ++i) EXPECT_GT(game.Square(i).Name.Length, 0) << i;
}

// Each name must be a folder under Skins; the scratch tests use the same two.
INSTANTIATE_TEST_SUITE_P(BothSkins, SkinLoad, ::testing::Values("space", "aurora"));

// A game folder of its own: the shared data linked, each skin's pictures
// linked file by file (so one can go missing) and its texts copied.
class ScratchSkins : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep runs in parallel out of each other's folders.
    folder_ = fs::temp_directory_path() /
              (std::string("kelvaro_ui_") + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "Skins");
    const fs::path game = GameDir();
    // A failed assertion here ends SetUp and the test body is skipped, but TearDown still runs;
    // folder_ is already set by then.
    ASSERT_FALSE(game.empty());
    // These two are links to the real folders, so a test must not write inside them.
    fs::create_directory_symlink(game / "Data", folder_ / "Data");
    fs::create_directory_symlink(game / "Screen", folder_ / "Screen");
    for (const char* skin : {"space", "aurora"}) {
      // A folder is visited before its contents, so its copy exists by the time its files are
      // linked.
      for (const auto& e : fs::recursive_directory_iterator(game / "Skins" / skin)) {
        const fs::path to = folder_ / fs::relative(e.path(), game);
        if (e.is_directory()) {
          fs::create_directories(to);
        } else if (e.path().parent_path().filename() == "Data") {
          // Copied because tests overwrite these texts; writing through a link would change the
          // real game's file.
          fs::copy_file(e.path(), to);
        } else {
          fs::create_symlink(e.path(), to);
        }
      }
    }
    // SkinName keeps its default, which the tests below count on being "space".
    this->view.AppFolder = folder_.string();
  }
  // Removing the tree deletes the links themselves, not the files and folders they point to.
  void TearDown() override { fs::remove_all(folder_); }

  // Writes into the folder of the skin named in view at that moment, so set SkinName first. Binary
  // mode keeps "\r\n" and "\n" exactly as given.
  void Write(const std::string& skinPath, const std::string& text) {
    std::ofstream(folder_ / "Skins" / view.SkinName / skinPath, std::ios::binary) << text;
  }
  // Deletes only the link for a picture. The assertion leaves this helper alone: the calling test
  // goes on, though marked as failed.
  void Remove(const std::string& skinPath) {
    ASSERT_TRUE(fs::remove(folder_ / "Skins" / view.SkinName / skinPath));
  }

  fs::path folder_;
  Game game;
  View view;
  Surface surface;
  Ui ui{game, view, surface};
};

TEST_F(ScratchSkins, MissingPictureIsNamedAndWhatLoadedBeforeStays) {
  StartUp(ui);
  // Changed only after StartUp, so the old pictures are those of "space" and Remove acts on
  // "aurora".
  view.SkinName = "aurora";
  Remove("Grounds/3.bmp");
  const std::string error = Message([&] { LoadSkin(ui); });
  EXPECT_NE(error.find("Cannot open file"), std::string::npos) << error;
  EXPECT_NE(error.find("aurora/Grounds/3.bmp"), std::string::npos) << error;
  // Before the failing square: the new skin. From it on: the old one.
  EXPECT_EQ(ui.HouseLabels[0], "1 Habitat");
  EXPECT_TRUE(Shows(ui.lists.ILMisc[5], folder_ / "Skins/aurora/Misc/back_gnd.bmp"));
  EXPECT_TRUE(Shows(ui.lists.IL_Land[10], folder_ / "Skins/aurora/Misc/hospital.bmp"));
  // Square 10 is already new and square 12 still old, so the load stopped between them; the house
  // pictures come later still and are old too.
  EXPECT_TRUE(Shows(ui.lists.IL_Land[12], folder_ / "Skins/space/Misc/gem.bmp"));
  EXPECT_TRUE(Shows(ui.lists.IL_House[0], folder_ / "Skins/space/House/0.bmp"));
}

// Tries a missing ground, a damaged trade picture and a missing background, so that faults at
// different points of the load all leave the old skin in place.
TEST_F(ScratchSkins, ASwitchToASkinThatCannotLoadChangesNothing) {
  struct Case {
    const char* file;
    bool damaged;  // else missing
    const char* says;
  };
  StartUp(ui);
  for (const Case& c : {Case{"Grounds/3.bmp", false, "Cannot open file"},
                        Case{"trade/RArrow_2.bmp", true, "Invalid stream format"},
                        Case{"Misc/back_gnd.bmp", false, "Cannot open file"}}) {
    SCOPED_TRACE(c.file);
    view.SkinName = "aurora";
    if (c.damaged) {
      // The picture is a link, so it has to go before the write; otherwise the text would land in
      // the real skin's file. It begins with the bitmap signature "BM" but has no valid header
      // after it.
      Remove(c.file);
      Write(c.file, "BM not a picture");
    } else {
      Remove(c.file);
    }
    const Rng random = view.Random;
    // The menu background comes from a screen chosen at random, not from a skin file, so it is
    // compared with a copy taken beforehand.
    const ImageItem background = ui.lists.ILMisc[10];
    const std::string label = ui.HouseLabels[0], name = game.Square(1).Name.text();
    const std::string error = Message([&] { SwitchSkin(ui); });
    // Finding the phrase with rfind at position 0 means the message starts with it.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    EXPECT_NE(error.find(std::string("aurora/") + c.file), std::string::npos) << error;
    // Every picture and word is the old skin's, the menu background too.
    EXPECT_EQ(ui.HouseLabels[0], label);
    EXPECT_EQ(game.Square(1).Name.text(), name);
    EXPECT_TRUE(Shows(ui.lists.ILMisc[5], folder_ / "Skins/space/Misc/back_gnd.bmp"));
    EXPECT_TRUE(Shows(ui.lists.IL_Land[10], folder_ / "Skins/space/Misc/hospital.bmp"));
    EXPECT_TRUE(Shows(ui.lists.IL_House[0], folder_ / "Skins/space/House/0.bmp"));
    EXPECT_TRUE(Shows(ui.lists.ILMoney[0], folder_ / "Skins/space/trade/1000_1.bmp"));
    EXPECT_EQ(ui.lists.ILMisc[10].Picture.Row(0), background.Picture.Row(0));
    EXPECT_EQ(ui.LoadedSkin, "space");
    EXPECT_TRUE(view.Random == random) << "a failed switch draws no number";
    const fs::path damaged = folder_ / "Skins/aurora" / c.file;
    // Puts the link back so the next case meets one fault only. When the file was missing, remove
    // simply finds nothing and returns false.
    fs::remove(damaged);
    fs::create_symlink(GameDir() / "Skins/aurora" / c.file, damaged);
    view.SkinName = "space";
  }
  // Whole again, the skin switches.
  view.SkinName = "aurora";
  SwitchSkin(ui);
  EXPECT_TRUE(Shows(ui.lists.ILMisc[5], folder_ / "Skins/aurora/Misc/back_gnd.bmp"));
}

TEST_F(ScratchSkins, ASwitchLoadsTheNewSkinWholeAndDrawsOneBackground) {
  StartUp(ui);
  view.SkinName = "aurora";
  // Drawing from a copy foretells the screen number, 1 to 3, without moving the real generator.
  // Equality after the switch then proves that exactly this one draw was made.
  Rng expected = view.Random;
  const int screen = expected.Range(1, 3);
  SwitchSkin(ui);
  EXPECT_EQ(ui.LoadedSkin, "aurora");
  EXPECT_TRUE(view.Random == expected) << "the check draws from a copy";
  EXPECT_TRUE(Shows(ui.lists.ILMisc[10], folder_ / ("Screen/" + std::to_string(screen) + ".bmp")));
  EXPECT_TRUE(Shows(ui.lists.ILMisc[5], folder_ / "Skins/aurora/Misc/back_gnd.bmp"));
  EXPECT_TRUE(Shows(ui.lists.IL_Land[12], folder_ / "Skins/aurora/Misc/gem.bmp"));
  EXPECT_TRUE(Shows(ui.lists.ILMoney[21], folder_ / "Skins/aurora/trade/RArrow_2.bmp"));
  EXPECT_NE(ui.HouseLabels[0], "");
}

TEST_F(ScratchSkins, SkinSwitchKeepsStartUpPositionsAndSprites) {
  StartUp(ui);
  std::string cells;
  // Goes into the coordinates of "space", still the current skin, after start-up has used the real
  // ones. Square 25 gets column 25 % 20 = 5 and row 2.
  for (int i = 0; i < kSquareCount; ++i) cells += std::to_string(i % 20) + " 2\n";
  Write("Data/coordinates.txt", cells);
  const int left = ui.lists.IL_Land[25].Left;
  view.SkinName = "aurora";
  LoadSkin(ui);
  view.SkinName = "space";
  LoadSkin(ui);
  EXPECT_EQ(ui.SquareCells[25].Column, 5);  // the names move with the cells
  // Loading a skin reads the new cells but does not move pictures or sprites; they stay where
  // start-up put them.
  EXPECT_EQ(ui.lists.IL_Land[25].Left, left);
  EXPECT_EQ(ui.PlanetSprites[25]->X, left);
  // Two more loads have added no second set of sprites.
  EXPECT_EQ(ui.sprites.Count(), static_cast<std::size_t>(kSquareCount));
}

TEST_F(ScratchSkins, TextFiles) {
  StartUp(ui);
  struct Case {
    const char* name;
    const char* house;   // nullptr: no file
    const char* labels;  // nullptr: no file
    // The first five lines are the house labels, the sixth is StationWord.
    std::array<const char*, 6> houseWant;
    std::array<const char*, 3> labelWant;  // squares 0, 1, 39
  };
  const Case cases[] = {
      {"long label cut at 20",
       "a\nb\nc\nd\ne\nf\n",
       "Twenty characters!!!and more\r\nSecond\r\n",
       {"a", "b", "c", "d", "e", "f"},
       {"Twenty characters!!!", "Second", ""}},
      {"short files give empty strings",
       "one\r\ntwo",
       "only one",
       {"one", "two", "", "", "", ""},
       {"only one", "", ""}},
      {"missing files keep the previous texts",
       nullptr,
       nullptr,
       {"one", "two", "", "", "", ""},
       {"only one", "", ""}},
  };
  // The order of the cases matters: the last has no files and expects the texts the second one
  // left. A file that is too short blanks the remaining entries, whereas a missing file leaves
  // them as they were.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files go first, so a nullptr in a case really means that the file is absent.
    fs::remove(folder_ / "Skins/space/Data/house.txt");
    fs::remove(folder_ / "Skins/space/Data/labels.txt");
    if (c.house) Write("Data/house.txt", c.house);
    if (c.labels) Write("Data/labels.txt", c.labels);
    LoadSkin(ui);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ui.HouseLabels[i], c.houseWant[i]);
    EXPECT_EQ(ui.StationWord, c.houseWant[5]);
    EXPECT_EQ(game.Square(0).Name.text(), c.labelWant[0]);
    EXPECT_EQ(game.Square(1).Name.text(), c.labelWant[1]);
    EXPECT_EQ(game.Square(39).Name.text(), c.labelWant[2]);
  }
}

TEST_F(ScratchSkins, StartUpReadsFiveHouseLabelsAndNamesInAnyCase) {
  // Skin folder, data folder and file name now all differ in case from the names asked for, and
  // the labels must still be found.
  fs::rename(folder_ / "Skins/space/Data", folder_ / "Skins/space/dATA");
  fs::rename(folder_ / "Skins/space/dATA/house.txt", folder_ / "Skins/space/dATA/HOUSE.Txt");
  view.SkinName = "Space";
  ui.StationWord = "before";
  ReadStartupHouseLabels(ui);
  EXPECT_EQ(ui.HouseLabels[4], "Colony");
  // The start-up reader takes the five labels only; the sixth line, read by LoadSkin, is left
  // alone.
  EXPECT_EQ(ui.StationWord, "before");
}

TEST_F(ScratchSkins, CoordinatesAreRequiredAndReadWhole) {
  ReadCoordinates(ui);
  const auto cells = ui.SquareCells;
  // Guards the comparison below: were this column 0, a cell reset to zero would look unchanged.
  ASSERT_NE(cells[1].Column, 0);
  Write("Data/coordinates.txt", "0 0\n1 x\n");
  EXPECT_NE(Message([&] { ReadCoordinates(ui); }).find("coordinates.txt, line 2"),
            std::string::npos);
  EXPECT_EQ(ui.SquareCells[1].Column, cells[1].Column);  // a damaged file changes nothing
  // Unlike the label files, which may be absent, missing coordinates are an error.
  Remove("Data/coordinates.txt");
  const std::string error = Message([&] { ReadCoordinates(ui); });
  EXPECT_EQ(error.rfind("File not found: ", 0), 0u) << error;
  EXPECT_NE(error.find("coordinates.txt"), std::string::npos) << error;
}

TEST_F(ScratchSkins, SkinNameThatLeavesTheSkinsFolderHasNoFiles) {
  ui.HouseLabels[0] = "kept";
  // Two of these names lead back to folders that exist, yet they are refused as well. SkinFile
  // then gives an empty path, which the label reader passes over quietly and LoadSkin reports as
  // an error.
  for (const char* name : {"../Skins/space", "..", "", "space/../aurora"}) {
    view.SkinName = name;
    EXPECT_TRUE(SkinFile(ui, "Data\\house.txt").empty()) << name;
    ReadStartupHouseLabels(ui);
    EXPECT_EQ(Message([&] { LoadSkin(ui); }).rfind("File not found: ", 0), 0u) << name;
  }
  EXPECT_EQ(ui.HouseLabels[0], "kept");
}

}  // namespace
}  // namespace kelvaro
