// Whole frames of the board, trade and build screens, from the generated
// skin in the middle of a game, pinned by a checksum of every pixel: a change
// meant only to draw faster must leave them alone. (Texts are drawn as blocks
// of their colour, so the figures do not depend on the font library.) A
// deliberate change to the pictures or to what a screen shows changes them:
// print the new figures with --gtest_also_run_disabled_tests and check the
// screens by eye before taking them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "mid_game.h"
#include "screen_fixture.h"
#include "ui/build_screen.h"

namespace kelvaro {
namespace {

std::uint64_t Checksum(const Surface& s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const Pixel p : s.Pixels()) {
    h = (h ^ (p & 0xFF)) * 1099511628211ULL;
    h = (h ^ (p >> 8)) * 1099511628211ULL;
  }
  return h;
}

class FrameChecksums : public ::testing::TestWithParam<const char*> {
 protected:
  Game game;
  View view;
  Surface surface;
  test::LoggingText text;
  Ui ui{game, view, surface};
  test::PictureShell shell;

  void SetUp() override {
    surface.Text = &text;
    test::SetUpMidGame(ui, shell, KELVARO_GAME_DIR, GetParam());
  }

  // Several frames: planets turn and the pulse moves between them.
  std::uint64_t Frames(void (*draw)(Ui&)) {
    std::uint64_t all = 0;
    for (int f = 0; f < 4; ++f) {
      draw(ui);
      all = all * 31 + Checksum(surface);
    }
    return all;
  }

  std::uint64_t Board() { return Frames(DrawBoardScreen); }
  std::uint64_t Trade() {
    test::OpenMidGameTrade(ui);
    return Frames(DrawTradeScreen);
  }
  std::uint64_t Build() {
    test::OpenMidGameBuild(ui);
    return Frames(DrawBuildScreen);
  }
};

struct Pinned {
  const char* skin;
  std::uint64_t board, trade, build;
};
constexpr Pinned kPinned[] = {
    {"space", 0x3ecaf93bf4862f62ULL, 0xa63ca6a93dcb9020ULL, 0xe16e4a793a40f1d3ULL},
    {"aurora", 0x65338a19df6cfbf8ULL, 0xa83b1055394cf6f5ULL, 0xeae052b5124ec7c8ULL},
};

const Pinned& PinnedFor(const char* skin) {
  for (const Pinned& p : kPinned) {
    if (std::string_view(p.skin) == skin) return p;
  }
  return kPinned[0];
}

TEST_P(FrameChecksums, BoardTradeAndBuildFramesKeepEveryPixel) {
  const Pinned& pinned = PinnedFor(GetParam());
  EXPECT_EQ(Board(), pinned.board);
  EXPECT_EQ(Trade(), pinned.trade);
  EXPECT_EQ(Build(), pinned.build);
}

TEST_P(FrameChecksums, DISABLED_Print) {
  const std::uint64_t board = Board(), trade = Trade(), build = Build();
  std::printf("    {\"%s\", 0x%016llxULL, 0x%016llxULL, 0x%016llxULL},\n", GetParam(),
              static_cast<unsigned long long>(board), static_cast<unsigned long long>(trade),
              static_cast<unsigned long long>(build));
}

INSTANTIATE_TEST_SUITE_P(BothSkins, FrameChecksums, ::testing::Values("space", "aurora"));

}  // namespace
}  // namespace kelvaro
