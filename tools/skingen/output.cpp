/*
 * Puts generated bytes into files under one root folder and draws a contact sheet of the pictures.
 * Bmp, Text and Il pass their bytes to Write, which replaces a file only when its content differs.
 * Bmp and Il also collect pictures in sheet_, which WriteContactSheet reads, so it has to run
 * after the pictures are written and before the list is cleared. ClickSound builds a WAV file in
 * memory.
 */
#include "output.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "canvas.h"
#include "core/errors.h"
#include "files/file_io.h"

namespace kelvaro::skingen {

// An existing file with equal bytes is left alone, so its modification time stays too.
void Output::Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
  const auto path = root_ / relative;
  std::ifstream in(path, std::ios::binary);
  if (in) {
    const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)), {});
    if (old == bytes) return;
  }
  std::filesystem::create_directories(path.parent_path());
  WriteFileAtomic(path, bytes, path.string());
}

void Output::Bmp(const std::string& relative, const Bitmap& b, bool sheet) {
  Write(relative, WriteBmp(b));
  if (sheet) sheet_.push_back({relative, b});
}

void Output::Text(const std::string& relative, const std::string& text) {
  Write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void Output::Il(const std::string& relative, const std::vector<ImageListFileItem>& items,
                const std::string& resource) {
  Write(relative, WriteImageListFile(items, resource));
  for (const auto& item : items) {
    if (!item.Picture.pixels.empty()) sheet_.push_back({relative + " " + item.Name, item.Picture});
  }
}

std::vector<std::uint8_t> ClickSound() {
  // 40 ms at 22050 Hz, 16-bit mono: a short tick and a soft, falling blip.
  const int rate = 22050, count = rate * 40 / 1000;
  std::vector<std::uint8_t> wav;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* s) {
    for (; *s; ++s) wav.push_back(static_cast<std::uint8_t>(*s));
  };
  auto u16 = [&](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  tag("RIFF");
  // 882 samples take 1764 bytes, so this size is 1800: the whole file of 1808 less its first 8.
  u32(36 + count * 2);
  tag("WAVEfmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(count * 2);
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double freq = 2400 - 1400 * (t / 0.04);
    // The pitch falls from 2400 to 1000 Hz, so the phase is summed sample by sample to keep the
    // wave continuous.
    phase += 2 * M_PI * freq / rate;
    // Rising from zero over 1.5 ms, about 33 samples, avoids a jump at the start.
    const double attack = std::min(1.0, t / 0.0015);
    const double env = attack * std::exp(-t / 0.008);
    const double v = 0.55 * env * std::sin(phase);
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
  }
  return wav;
}

void WriteContactSheet(Output& out, const std::filesystem::path& png) {
  // Pictures in rows, each under its name; tall animation strips show their
  // first four patterns side by side.
  const int width = 1640, pad = 8, label = 12;
  // Points into out.sheet(), so that list must not change between layout and drawing.
  struct Placed {
    const Output::Shown* shown;
    int x, y, w, h;
  };
  // The two scenes go first because the loop below takes entries 0 and 1.
  std::vector<Output::Shown> scenes;
  scenes.push_back({"board screen", BoardScene(out, "space")});
  scenes.push_back({"set-up screen", MenuScene(out)});
  scenes.insert(scenes.end(), out.sheet().begin(), out.sheet().end());
  out.sheet() = std::move(scenes);
  // Screens for a closer look beside the sheet.
  for (int i = 0; i < 2; ++i) {
    Canvas one(800, 600);
    one.BlitBitmap(out.sheet()[static_cast<std::size_t>(i)].picture, 0, 0, false);
    auto name = png;
    name.replace_filename(png.stem().string() + (i ? "_menu.png" : "_board.png"));
    cairo_surface_write_to_png(one.surface(), name.string().c_str());
  }
  std::vector<Placed> placed;
  int x = pad, y = pad, rowHeight = 0;
  for (const auto& s : out.sheet()) {
    int w = s.picture.width, h = s.picture.height;
    if (h > 4 * w && w == 60) {
      w = 240;
      h = 60;
    }
    if (w > width - 2 * pad) continue;
    if (x + w > width - pad) {
      x = pad;
      y += rowHeight + label + pad;
      rowHeight = 0;
    }
    placed.push_back({&s, x, y + label, w, h});
    // A narrow picture still takes 70 pixels, which leaves room for its name.
    x += std::max(w, 70) + pad;
    rowHeight = std::max(rowHeight, h);
  }
  Canvas c(width, y + rowHeight + label + 2 * pad);
  c.Fill(Hex(0x30343C));
  for (const auto& p : placed) {
    const Bitmap& b = p.shown->picture;
    if (p.w == 240 && b.width == 60) {
      for (int f = 0; f < 4; ++f) {
        Bitmap frame;
        frame.width = 60;
        frame.height = 60;
        // Spreads the four patterns evenly over the strip: with 16 patterns it takes 0, 4, 8 and
        // 12. Strips are taller than 240, so there are at least four.
        const int first = f * (b.height / 60) / 4;
        frame.pixels.assign(b.pixels.begin() + first * 3600, b.pixels.begin() + (first + 1) * 3600);
        c.BlitBitmap(frame, p.x + 60 * f, p.y, true);
      }
    } else {
      c.BlitBitmap(b, p.x, p.y, true);
    }
    std::string name = p.shown->name;
    const auto slash = name.find_last_of('/');
    // Drops the folder, so Misc/net.bmp reads net.bmp; a name with a space, as Il makes them,
    // stays whole.
    if (slash != std::string::npos && name.find(' ') == std::string::npos)
      name = name.substr(slash + 1);
    c.Text(name, p.x, p.y - 3, 8, Hex(0xD0D8E8), false);
  }
  cairo_surface_flush(c.surface());
  if (cairo_surface_write_to_png(c.surface(), png.string().c_str()) != CAIRO_STATUS_SUCCESS) {
    throw GameError("Cannot write " + png.string());
  }
}

}  // namespace kelvaro::skingen
