// A player's own game folder for tests through the App: the built game's
// data linked in, Save and kelvaro.ini its own, the real skin and fonts.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/menu_wiring.h"
#include "app/skin_wiring.h"
#include "platform/text.h"
#include "ui/menu_set.h"

namespace kelvaro::testing {

struct RecordingHost : AppHost {
  void Close() override { ++closes; }
  int closes = 0;
};

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("KELVARO_GAME_DIR");
    ASSERT_NE(dir, nullptr);
    game_ = dir;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("kelvaro_folder_") + std::to_string(::getpid()) + "_" +
               info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Skins");
    for (const char* part : {"Data", "Fonts", "Screen", "Sound"}) {
      if (std::filesystem::exists(game_ / part)) {
        std::filesystem::create_directory_symlink(game_ / part, folder_ / part);
      }
    }
    std::filesystem::create_directory_symlink(game_ / "Skins" / "space",
                                              folder_ / "Skins" / "space");
    text_ = std::make_unique<TtfText>(GameFontPath(game_));
  }
  void TearDown() override {
    app_.reset();
    std::filesystem::remove_all(folder_);
  }

  // A new run of the program in the folder, started to its logo (with no
  // box shown unless `quiet` is false).
  App& Run(bool quiet = true) {
    app_.reset();
    host_ = RecordingHost{};
    clock_ = 0;
    app_ = std::make_unique<App>(host_, folder_, 11);
    app_->surface.Text = text_.get();
    app_->controls.Text = text_.get();
    WireSkin(*app_);
    menus_ = &WireMenus(*app_);
    app_->WindowOpened();
    if (quiet) {
      EXPECT_FALSE(app_->ErrorShown());
    }
    return *app_;
  }

  void ClickSprite(const ImageSprite* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Visible);
    app_->PointerClick(static_cast<int>(button->X) + button->Width() / 2,
                       static_cast<int>(button->Y) + button->Height() / 2);
  }

  // Logo, main menu, new game, single player set-up, start: on the board.
  void StartGame() {
    App& app = *app_;
    app.PointerClick(400, 300);
    app.FrameTimerTick();
    ClickSprite(menus_->menus.BNewGame);
    app.FrameTimerTick();
    ClickSprite(menus_->menus.NGSingle);
    app.FrameTimerTick();
    ClickSprite(menus_->menus.SetupStart);
    ASSERT_EQ(app.view.ScreenState, ssBoard);
  }

  // A skin folder that mirrors `from` (files linked, not copied) but for the
  // file `missing` ("Grounds/5.bmp").
  void MirrorSkin(const std::filesystem::path& from, const std::filesystem::path& to,
                  const std::filesystem::path& missing) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
      const auto relative = std::filesystem::relative(entry.path(), from);
      if (entry.is_directory()) {
        std::filesystem::create_directories(to / relative);
      } else if (relative != missing) {
        std::filesystem::create_symlink(entry.path(), to / relative);
      }
    }
  }
  void WriteSettingsFile(const std::string& text) {
    std::ofstream(folder_ / "kelvaro.ini", std::ios::binary) << text;
  }

  // From the logo to the main menu's options.
  void OptionsFromMainMenu() {
    app_->PointerClick(400, 300);
    app_->FrameTimerTick();
    ClickSprite(menus_->menus.BOptions);
    ASSERT_EQ(app_->view.ScreenState, ssOptions);
  }

  // The frame clock moved on by `ms` milliseconds, 30 at a time.
  void Play(std::uint64_t ms) {
    for (std::uint64_t end = clock_ + ms; clock_ < end;) {
      clock_ += 30;
      app_->AdvanceClock(clock_);
    }
  }

  // The box's buttons.
  void BoxOk() {
    const Rect r = app_->MessageBox().OkButton();
    app_->PointerClick(r.Left + 5, r.Top + 5);
  }
  void BoxCancel() {
    const Rect r = app_->MessageBox().CancelButton();
    app_->PointerClick(r.Left + 5, r.Top + 5);
  }

  OptionsScreen& options() { return menus_->options; }
  std::filesystem::path SaveFile(const std::string& name) const { return folder_ / "Save" / name; }

  std::filesystem::path game_;
  std::filesystem::path folder_;
  RecordingHost host_;
  std::unique_ptr<TtfText> text_;
  std::unique_ptr<App> app_;
  MenuSet* menus_ = nullptr;
  std::uint64_t clock_ = 0;
};

}  // namespace kelvaro::testing
