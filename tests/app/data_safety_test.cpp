// Nothing a player did is lost: the game in play is kept when the program
// ends, saving over a game and deleting one ask first, and a skin that fails
// to load leaves the one in use.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "files/saved_games.h"
#include "game_folder_fixture.h"
#include "platform/bitmap.h"

namespace kelvaro::testing {
namespace {

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataSafetyTest : public GameFolderTest {};

TEST_F(DataSafetyTest, LeavingWithAGameRunningKeepsItAsTheAutosaveThatLoadsBack) {
  struct Way {
    const char* name;
    std::function<void(App&)> leave;
  };
  const Way ways[] = {
      {"exit area", [](App& a) { a.PointerClick(8 + 10, 488 + 10); }},
      {"close box", [](App& a) { a.WindowClose(); }},
      {"quit signal", [](App& a) { a.Terminate(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::filesystem::remove_all(folder_ / "Save");
    std::filesystem::remove(folder_ / "kelvaro.ini");
    App& app = Run();
    StartGame();
    // The first human turn has been kept already.
    EXPECT_TRUE(std::filesystem::exists(SaveFile("autosave.sav")));
    // Roll, walk and land, and a change of the settings.
    app.PointerClick(170, 530);
    Play(6000);
    ASSERT_EQ(app.view.ScreenState, ssBoard);
    app.view.ShowPlanetNames = 1;
    const SaveRecord before = MakeSaveRecord(app.game);
    way.leave(app);
    EXPECT_EQ(host_.closes, 1);
    ASSERT_TRUE(std::filesystem::exists(SaveFile("autosave.sav")));
    EXPECT_EQ(ReadText(folder_ / "kelvaro.ini").substr(0, 7), "space\r\n");
    EXPECT_NE(ReadText(folder_ / "kelvaro.ini").find("planet names"), std::string::npos);

    // The next run: the autosave is listed like any saved game and loads the
    // game as it was left.
    App& next = Run();
    OptionsFromMainMenu();
    EXPECT_EQ(options().FileLabels[0]->Text.substr(0, 10), "> autosave");
    ASSERT_EQ(options().EFileName->Text(), "autosave");
    ClickSprite(options().BLoad);
    ASSERT_EQ(next.view.ScreenState, ssBoard);
    EXPECT_EQ(MakeSaveRecord(next.game), before);
  }
}

TEST_F(DataSafetyTest, NoGameNoAutosave) {
  App& app = Run();
  OptionsFromMainMenu();
  ClickSprite(options().BBack);
  app.PointerClick(menus_->menus.BExit->X + 5, menus_->menus.BExit->Y + 5);
  EXPECT_EQ(host_.closes, 1);
  EXPECT_FALSE(std::filesystem::exists(SaveFile("autosave.sav")));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "kelvaro.ini"));
}

TEST_F(DataSafetyTest, SavingOverAGameAndDeletingAskFirstAndKeepTheChoice) {
  App& app = Run();
  StartGame();
  std::filesystem::remove(SaveFile("autosave.sav"));
  app.PointerClick(84 + 10, 488 + 10);  // options
  app.FrameTimerTick();
  ASSERT_EQ(app.view.ScreenState, ssOptions);
  EditBox& box = *options().EFileName;
  const auto typeName = [&](const std::string& name) {
    app.PointerClick(box.Bounds.Left + 5, box.Bounds.Top + 5);
    while (!box.Text().empty()) app.KeyDown(ControlKey::Backspace);
    app.TextInput(name);
  };
  typeName("five");
  ClickSprite(options().BSave);
  typeName("four");
  ClickSprite(options().BSave);
  EXPECT_FALSE(app.ErrorShown());  // a new name is saved at once
  ASSERT_TRUE(std::filesystem::exists(SaveFile("four.sav")));
  EXPECT_EQ(box.Text(), "four");  // the name just saved stays chosen

  app.game.Player(1).Money = 4321;
  const std::string old = ReadText(SaveFile("four.sav"));
  ClickSprite(options().BSave);
  ASSERT_TRUE(app.ErrorShown());
  EXPECT_EQ(app.MessageBox().Message(), "Replace the saved game \"four\"?");
  BoxCancel();
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_EQ(ReadText(SaveFile("four.sav")), old);
  ClickSprite(options().BSave);
  BoxOk();
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_NE(ReadText(SaveFile("four.sav")), old);
  EXPECT_EQ(box.Text(), "four");

  ClickSprite(options().BDelete);
  ASSERT_TRUE(app.ErrorShown());
  EXPECT_EQ(app.MessageBox().Message(), "Delete the saved game \"four\"?");
  app.KeyDismiss();  // Escape cancels
  EXPECT_TRUE(std::filesystem::exists(SaveFile("four.sav")));
  ClickSprite(options().BDelete);
  app.KeyAcknowledge();  // Enter is OK
  EXPECT_FALSE(std::filesystem::exists(SaveFile("four.sav")));
  // No other game is chosen in its place: a second Delete deletes nothing.
  EXPECT_EQ(box.Text(), "");
  ClickSprite(options().BDelete);
  EXPECT_FALSE(app.ErrorShown());
  EXPECT_TRUE(std::filesystem::exists(SaveFile("five.sav")));
}

// A skin whose back ground differs from the space skin's and whose last
// picture is damaged.
void MakeBrokenSkin(const std::filesystem::path& folder, const std::filesystem::path& space) {
  namespace fs = std::filesystem;
  const fs::path broken = folder / "Skins" / "broken";
  fs::create_directories(broken);
  for (const auto& entry : fs::directory_iterator(space)) {
    const std::string name = entry.path().filename().string();
    if (name == "Misc" || name == "trade") {
      fs::create_directory(broken / name);
      for (const auto& file : fs::directory_iterator(entry.path())) {
        fs::create_symlink(file.path(), broken / name / file.path().filename());
      }
    } else {
      fs::create_directory_symlink(entry.path(), broken / name);
    }
  }
  Bitmap red;
  red.width = red.height = 8;
  red.pixels.assign(64, 0xFF0000);
  fs::remove(broken / "Misc" / "back_gnd.bmp");
  const auto bytes = WriteBmp(red);
  std::ofstream(broken / "Misc" / "back_gnd.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  fs::remove(broken / "trade" / "RArrow_2.bmp");
  std::ofstream(broken / "trade" / "RArrow_2.bmp", std::ios::binary) << "BM not a picture";
}

TEST_F(DataSafetyTest, ASkinThatFailsToLoadLeavesTheOldOneWholeAndUnwritten) {
  MakeBrokenSkin(folder_, game_ / "Skins" / "space");
  App& app = Run();
  const ImageItem background = app.ui.lists.ILMisc[5];
  const std::string name1 = app.game.Square(1).Name.text();
  OptionsFromMainMenu();
  int broken = -1;
  for (int i = 0; i < kSkinLabels; ++i) {
    if (options().SkinLabels[i]->Visible && options().Skins[i] == "broken") broken = i;
  }
  ASSERT_GE(broken, 0);
  const TextLabel& label = *options().SkinLabels[broken];
  app.PointerClick(label.X + 3, label.Y + 3);
  EXPECT_EQ(app.view.SkinName, "broken");
  Play(600);
  ASSERT_TRUE(app.ErrorShown());
  const std::string damaged = (folder_ / "Skins" / "broken" / "trade" / "RArrow_2.bmp").string();
  EXPECT_EQ(app.MessageBox().Message(), "Invalid stream format: " + damaged + ".");
  BoxOk();
  EXPECT_EQ(app.view.SkinName, "space");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "kelvaro.ini"));
  // The pictures loaded before the damaged one went back to the old skin's.
  const SurfacePicture& now = app.ui.lists.ILMisc[5].Picture;
  ASSERT_EQ(now.Width(), background.Picture.Width());
  ASSERT_EQ(now.Height(), background.Picture.Height());
  for (int y = 0; y < now.Height(); y += 37) {
    EXPECT_TRUE(std::equal(now.Row(y), now.Row(y) + now.Width(), background.Picture.Row(y)));
  }
  EXPECT_EQ(app.game.Square(1).Name.text(), name1);
  EXPECT_EQ(options().SkinLabels[broken]->Text, "broken");  // not marked as in use
  ClickSprite(options().BBack);
  app.PointerClick(menus_->menus.BExit->X + 5, menus_->menus.BExit->Y + 5);
  EXPECT_EQ(ReadText(folder_ / "kelvaro.ini").substr(0, 7), "space\r\n");
}

}  // namespace
}  // namespace kelvaro::testing
