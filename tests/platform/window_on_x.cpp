// The window on a real (private) X server: what the server shows after each
// frame is exactly the frame, whichever parts changed. Run by xvfb-run, at the
// screen's size (one to one at 800 x 600, scaled up on a larger screen, where
// texts are written again at the window's size).
// gtest before Xlib, whose macros (None, Bool) its names would meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/scaled_picture.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "platform/window.h"

// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

namespace kelvaro {
namespace {

class WindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<Window>(true);
    // The server's answers to the window's creation and size.
    SDL_PumpEvents();
    SDL_Window* w = SDL_GetWindowFromID(window_->Id());
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(w, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    display_ = info.info.x11.display;
    xwindow_ = info.info.x11.window;
    SDL_GetWindowSizeInPixels(w, &width_, &height_);
  }

  // What the frame must look like in the window: black bars, the picture
  // scaled to fit (by the scaler, whose filter its own tests check), in the
  // window's 32-bit pixels; with `text`, the frame's texts written again.
  std::vector<std::uint32_t> Expected(const Surface& frame, TextRenderer* text = nullptr) const {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(frame.Pixels().data()), kScreenWidth, kScreenHeight, 16,
        kScreenWidth * sizeof(Pixel), SDL_PIXELFORMAT_RGB565);
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(to, nullptr, 0);
    const Rect r = FitPicture(width_, height_);
    SDL_Rect dst{r.Left, r.Top, r.Width(), r.Height()};
    if (r.Width() == kScreenWidth && r.Height() == kScreenHeight) {
      SDL_BlitSurface(from, nullptr, to, &dst);
    } else {
      PictureScaler scaler;
      EXPECT_TRUE(scaler.Prepare(to, r));
      // Without the texts that still show, then the texts over it.
      std::vector<Pixel> clean = frame.Pixels();
      const std::vector<TextMark>& marks = frame.TextMarks();
      if (text) {
        UnwriteTexts(marks.data(), marks.data() + marks.size(), clean.data(), kScreenWidth,
                     {0, 0, kScreenWidth, kScreenHeight});
      }
      const SDL_Rect area = scaler.Scale(clean.data(), to, {0, 0, kScreenWidth, kScreenHeight});
      if (text) scaler.WriteTexts(frame.Pixels().data(), frame.TextMarks(), *text, to, area);
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const char*>(to->pixels) + static_cast<std::size_t>(y) * to->pitch);
      for (int x = 0; x < width_; ++x)
        out[static_cast<std::size_t>(y) * width_ + x] = row[x] & 0xFFFFFF;
    }
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
    return out;
  }

  // What the server shows in the window now.
  std::vector<std::uint32_t> Shown() const {
    XImage* image = XGetImage(display_, xwindow_, 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width_) * height_);
    if (!image) return out;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        out[static_cast<std::size_t>(y) * width_ + x] =
            static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
      }
    }
    XDestroyImage(image);
    return out;
  }

  // The first place where the window and the frame differ, or "".
  std::string Difference(const Surface& frame, TextRenderer* text = nullptr) const {
    const std::vector<std::uint32_t> want = Expected(frame, text), got = Shown();
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (want[i] != got[i]) {
        return "at " + std::to_string(i % width_) + "," + std::to_string(i / width_) + ": shown " +
               std::to_string(got[i]) + ", frame " + std::to_string(want[i]);
      }
    }
    return "";
  }

  std::unique_ptr<Window> window_;
  Display* display_ = nullptr;
  ::Window xwindow_ = 0;
  int width_ = 0, height_ = 0;
};

TEST_F(WindowOnX, ShowsEveryFrameExactlyWhateverChanged) {
  ASSERT_STREQ(window_->PathName(), "shared memory");
  Surface frame;
  std::mt19937 random(13);
  const auto colour = [&] { return static_cast<Pixel>(random() & 0xFFFF); };
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) frame.Set(x, y, static_cast<Pixel>(x * 7 + y * 13));
  }
  window_->Present(frame);
  ASSERT_EQ(Difference(frame), "");
  // Changes of every kind: single pixels at the edges and corners, runs
  // across the compared columns and bands, a frame without change, small
  // scattered patches (planets turning), and the whole picture.
  struct Change {
    Rect r;
  };
  const std::vector<std::vector<Change>> frames = {
      {{{0, 0, 1, 1}}, {{799, 599, 800, 600}}, {{799, 0, 800, 1}}, {{0, 599, 1, 600}}},
      {{{15, 31, 17, 33}}, {{300, 100, 301, 400}}},
      {},
      {{{0, 300, 800, 301}}},
      {{{40, 40, 80, 80}}, {{60, 60, 120, 90}}, {{500, 400, 540, 440}}, {{784, 580, 800, 600}}},
      {{{0, 0, 800, 600}}},
  };
  for (std::size_t n = 0; n < frames.size(); ++n) {
    for (const Change& c : frames[n]) frame.FillRect(c.r, colour());
    window_->Present(frame);
    ASSERT_EQ(Difference(frame), "") << "frame " << n;
  }
  for (int n = 0; n < 30; ++n) {
    for (int k = 0; k < 22; ++k) {
      const int x = static_cast<int>(random() % 780), y = static_cast<int>(random() % 580);
      const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 40);
      for (int yy = y; yy < std::min(y + h, kScreenHeight); ++yy) {
        for (int xx = x; xx < std::min(x + w, kScreenWidth); ++xx) frame.Set(xx, yy, colour());
      }
    }
    window_->Present(frame);
    ASSERT_EQ(Difference(frame), "") << "random frame " << n;
  }
}

TEST_F(WindowOnX, OnlyTheSameSurfaceToldWhereItWasWrittenIsComparedInPart) {
  // The window compares only where a surface says it was written since the
  // window last took it; another surface in between, or writes the surface
  // cannot place, mean the whole frame.
  Surface a, b, c;
  a.FillRect({0, 0, 800, 600}, Rgb565(200, 30, 30));
  b.FillRect({0, 0, 800, 600}, Rgb565(30, 30, 200));
  c.FillRect({0, 0, 800, 600}, Rgb565(30, 200, 30));
  struct Step {
    const char* what;
    std::function<void()> write;
    const Surface* shown;
  };
  const Step steps[] = {
      {"a", [] {}, &a},
      {"a, drawn on",
       [&] {
         a.FillRect({100, 100, 140, 130}, Rgb565(255, 255, 0));
       },
       &a},
      {"b", [] {}, &b},
      {"a again, drawn on while b showed",
       [&] {
         a.FillRect({500, 300, 520, 310}, Rgb565(0, 255, 255));
       },
       &a},
      {"a, a pixel set",
       [&] {
         a.Set(799, 599, Rgb565(255, 255, 255)), a.FillRect({0, 0, 8, 8}, 0);
       },
       &a},
      {"a, another surface assigned over it", [&] { a = c; }, &a},
      {"a, drawn on again",
       [&] {
         a.FillRect({300, 500, 420, 560}, Rgb565(90, 0, 90));
       },
       &a},
  };
  for (const Step& step : steps) {
    step.write();
    window_->Present(*step.shown);
    ASSERT_EQ(Difference(*step.shown), "") << step.what;
  }
}

TEST_F(WindowOnX, AFrameShowsAtOnceAndAgainOnRepaint) {
  Surface frame;
  frame.FillRect({100, 100, 300, 200}, Rgb565(255, 128, 0));
  window_->Present(frame);
  ASSERT_EQ(Difference(frame), "");
  window_->Repaint();
  ASSERT_EQ(Difference(frame), "");
}

TEST_F(WindowOnX, TextsAreWrittenAgainAtTheWindowsSizeWhereTheyStillShow) {
  const char* dir = std::getenv("KELVARO_GAME_DIR");
  if (!dir) GTEST_SKIP() << "KELVARO_GAME_DIR not set";
  TtfText text(GameFontPath(dir));
  window_->Text = &text;
  Surface frame;
  frame.KeepTextMarks = true;
  frame.Text = &text;
  frame.Fill(Rgb565(20, 40, 90));
  frame.FontSize = 9;
  frame.FontColor = clWhite;
  frame.BrushColor = clBlack;
  WriteText(frame, 100, 100, "Kelvaro 1500");
  frame.FontColor = clGray;
  WriteTextOver(frame, 301, 201, "over the picture");
  frame.FontColor = clYellow;
  WriteTextOver(frame, 300, 200, "over the picture");
  window_->Present(frame);
  const bool scaled = width_ != kScreenWidth || height_ != kScreenHeight;
  ASSERT_EQ(Difference(frame, scaled ? &text : nullptr), "");
  // A picture laid over part of a text: there the picture shows; a text
  // written over the first: the first shows only where it still lies.
  frame.FillRect({110, 104, 118, 109}, Rgb565(255, 0, 0));
  frame.FontColor = clLime;
  WriteText(frame, 130, 102, "12");
  window_->Present(frame);
  ASSERT_EQ(Difference(frame, scaled ? &text : nullptr), "");
  window_->Repaint();
  ASSERT_EQ(Difference(frame, scaled ? &text : nullptr), "");
  window_->Text = nullptr;
}

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  SDL_Quit();
  return result;
}
