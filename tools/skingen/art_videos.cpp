// The intro and the land videos: pictures drawn frame by frame with the
// skin's planets, ships and icons, and a sound track of synthesised notes.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "art.h"
#include "avi_writer.h"
#include "output.h"
#include "theme.h"
#include "videos.h"

namespace kelvaro::skingen {
namespace {

// MPEG-4 quantisers: the intro a little finer than the small land videos.
constexpr int kIntroQuality = 5;
constexpr int kLandQuality = 4;

double Smooth(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double Midi(int note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// One synthesised note.
enum class Voice { Pad, Pluck, Bell };
struct Note {
  double start, length;
  int midi;
  double amp;
  Voice voice;
};

double VoiceSample(Voice v, double f, double t, double length) {
  const double w = 2 * M_PI * f * t;
  switch (v) {
    case Voice::Pad: {
      // Soft odd harmonics, slow swell and release.
      const double env = Smooth(0, 0.5, t) * (1 - Smooth(length - 0.6, length, t));
      return env * (std::sin(w) + 0.3 * std::sin(3 * w) + 0.12 * std::sin(5 * w) +
                    0.2 * std::sin(w * 1.003));
    }
    case Voice::Pluck: {
      const double env = Smooth(0, 0.004, t) * std::exp(-t * 7);
      return env * (std::sin(w) + 0.4 * std::sin(2 * w) * std::exp(-t * 10));
    }
    case Voice::Bell: {
      const double env = Smooth(0, 0.003, t) * std::exp(-t * 3.2);
      return env * (std::sin(w) + 0.5 * std::sin(2.76 * w) * std::exp(-t * 4) +
                    0.25 * std::sin(5.4 * w) * std::exp(-t * 8));
    }
  }
  return 0;
}

std::vector<std::int16_t> Render(const std::vector<Note>& notes, double seconds) {
  const std::size_t count = static_cast<std::size_t>(seconds * kSoundRate);
  std::vector<double> mix(count, 0.0);
  for (const Note& n : notes) {
    const auto from = static_cast<std::size_t>(n.start * kSoundRate);
    const auto to = std::min(count, static_cast<std::size_t>((n.start + n.length) * kSoundRate));
    const double f = Midi(n.midi);
    for (std::size_t i = from; i < to; ++i) {
      const double t = static_cast<double>(i - from) / kSoundRate;
      mix[i] += n.amp * VoiceSample(n.voice, f, t, n.length);
    }
  }
  std::vector<std::int16_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    // A gentle limiter, then a short fade at both ends against clicks.
    const double edge =
        std::min({1.0, static_cast<double>(i) / 200.0, static_cast<double>(count - i) / 2000.0});
    const double v = std::tanh(mix[i]) * edge;
    out[i] = static_cast<std::int16_t>(std::lround(v * 26000));
  }
  return out;
}

// Eight seconds in A: minor chords under a plucked arpeggio that turn to a
// bright major chord and a bell when the title appears.
std::vector<std::int16_t> IntroMusic() {
  std::vector<Note> notes;
  const struct {
    double start, length;
    std::array<int, 3> chord;
  } chords[] = {{0.0, 2.1, {45, 52, 60}},   // A minor
                {2.0, 2.1, {41, 48, 57}},   // F
                {4.0, 1.6, {43, 50, 59}},   // G
                {5.5, 2.5, {45, 52, 61}}};  // A major
  for (const auto& c : chords) {
    for (int m : c.chord) notes.push_back({c.start, c.length, m, 0.12, Voice::Pad});
    // The arpeggio: chord tones two octaves up, an eighth note apart.
    const int steps = static_cast<int>(c.length / 0.25);
    for (int i = 0; i < steps && c.start + i * 0.25 < 7.2; ++i) {
      const int m = c.chord[static_cast<std::size_t>(i % 3)] + (i % 6 < 3 ? 24 : 12);
      notes.push_back({c.start + i * 0.25, 0.9, m, 0.16, Voice::Pluck});
    }
  }
  notes.push_back({5.0, 3.0, 81, 0.3, Voice::Bell});
  notes.push_back({5.12, 2.9, 88, 0.2, Voice::Bell});
  notes.push_back({5.24, 2.8, 85, 0.18, Voice::Bell});
  return Render(notes, static_cast<double>(kIntroFrames) / kVideoFps);
}

// A short rising chime, its pitch by group.
std::vector<std::int16_t> LandChime(int group) {
  static const int roots[kLandGroups] = {72, 74, 76, 77, 79, 81, 83, 84, 67, 88, 86};
  const int root = roots[group - 1];
  std::vector<Note> notes = {{0.05, 2.0, root, 0.35, Voice::Bell},
                             {0.17, 1.9, root + 4, 0.3, Voice::Bell},
                             {0.29, 1.8, root + 7, 0.28, Voice::Bell},
                             {0.50, 1.8, root + 12, 0.25, Voice::Bell}};
  return Render(notes, static_cast<double>(kLandFrames) / kVideoFps);
}

// One frame's share of a sound track.
std::vector<std::int16_t> Slice(const std::vector<std::int16_t>& all, int frame) {
  const auto from = static_cast<std::size_t>(frame) * kSoundRate / kVideoFps;
  const auto to =
      std::min(all.size(), static_cast<std::size_t>(frame + 1) * kSoundRate / kVideoFps);
  if (from >= to) return {};
  return {all.begin() + static_cast<std::ptrdiff_t>(from),
          all.begin() + static_cast<std::ptrdiff_t>(to)};
}

void PaintAlpha(Canvas& c, double alpha, const std::function<void()>& draw) {
  if (alpha <= 0) return;
  cairo_push_group(c.cr());
  draw();
  cairo_pop_group_to_source(c.cr());
  cairo_paint_with_alpha(c.cr(), std::min(alpha, 1.0));
}

void Darken(Canvas& c, double amount) {
  if (amount <= 0) return;
  cairo_set_source_rgba(c.cr(), 0, 0, 0, std::min(amount, 1.0));
  cairo_paint(c.cr());
}

// The land video's flat colour behind its picture.
Rgb LandBackground(const Theme& t, int group) {
  if (group <= 8) return t.groups[static_cast<std::size_t>(group - 1)].dark;
  return Scale(t.panel, 1.2);
}

}  // namespace

std::vector<std::uint8_t> IntroVideo(const Theme& t) {
  const int w = kIntroWidth, h = kIntroHeight;
  Canvas sky(w, h);
  Starfield(sky, t, t.seed * 11 + 5, 1.0);
  sky.Glow(470, 300, 230, t.groups[3].atmosphere, 0.18);

  // The planet turns slowly; a new picture of it every tenth frame is plenty.
  constexpr double kPlanetX = 470, kPlanetY = 300, kPlanetR = 86;
  const int side = static_cast<int>(kPlanetR * 3.4);
  std::map<int, std::unique_ptr<Canvas>> planets;
  auto planet = [&](int frame) -> const Canvas& {
    const int key = frame / 10;
    auto& p = planets[key];
    if (!p) {
      p = std::make_unique<Canvas>(side, side);
      DrawPlanet(*p, t, 4, side / 2.0, side / 2.0, kPlanetR, 0.05 + key * 10 * 0.0012);
    }
    return *p;
  };

  const std::vector<std::int16_t> music = IntroMusic();
  AviWriter avi(w, h, kVideoFps, kSoundRate, kIntroQuality);
  for (int f = 0; f < kIntroFrames; ++f) {
    const double s = static_cast<double>(f) / kVideoFps;
    Canvas c(w, h);
    c.Blit(sky, 0, 0);
    // The planet drifts up into view.
    const double rise = 60 * (1 - Smooth(0, 5, s));
    c.Blit(planet(f), kPlanetX - side / 2.0, kPlanetY - side / 2.0 + rise);

    // Six ships cross, one in each player's colour, two of them back again.
    for (int i = 0; i < 6; ++i) {
      const double start = 0.2 + i * 0.55, length = 3.4 - 0.2 * i;
      const double u = (s - start) / length;
      if (u < 0 || u > 1) continue;
      const bool back = i % 3 == 2;
      const double x = back ? w + 40 - u * (w + 80) : -40 + u * (w + 80);
      const double y = 90 + 52 * i + 18 * std::sin(u * M_PI * 2 + i);
      const Rgb colour = TokenColours()[static_cast<std::size_t>(i)];
      c.Glow(back ? x + 20 : x - 20, y, 16, Hex(0xFFB040), 0.35);
      DrawShip(c, x, y, 28 + 3 * (i % 2), colour, back ? -M_PI / 2 : M_PI / 2);
    }

    // The title, and the bright line under it.
    const double title = Smooth(4.6, 5.6, s);
    PaintAlpha(c, title, [&] { c.GlowText("KELVARO", w / 2.0, 210, 78, Hex(0xFFFFFF), t.accent); });
    const double line = Smooth(4.9, 5.9, s);
    if (line > 0) {
      const double half = 150 * line;
      c.Glow(w / 2.0, 240, half, t.accent, 0.35);
      cairo_rectangle(c.cr(), w / 2.0 - half, 236, 2 * half, 8);
      c.Colour(t.accent);
      cairo_fill(c.cr());
    }
    PaintAlpha(c, Smooth(5.6, 6.4, s), [&] {
      c.Text("A TRADING GAME AMONG THE STARS", w / 2.0, 276, 17, Mix(t.text, t.accent, 0.3), true,
             Align::Center);
    });
    // In from black, and out to black for the menu.
    Darken(c, 1 - Smooth(0, 0.8, s));
    Darken(c, Smooth(7.4, 7.96, s));
    avi.AddFrame(c);
    avi.AddSound(Slice(music, f));
  }
  return avi.Finish();
}

std::vector<std::uint8_t> LandVideo(const Theme& t, int group) {
  const int w = kLandWidth, h = kLandHeight;
  const Rgb back = LandBackground(t, group);
  const Rgb glow = group <= 8 ? t.groups[static_cast<std::size_t>(group - 1)].atmosphere : t.accent;
  const Rgb light = group <= 8 ? t.groups[static_cast<std::size_t>(group - 1)].light : t.panelEdge;
  const std::vector<std::int16_t> chime = LandChime(group);
  Random random(t.seed * 101u + static_cast<std::uint32_t>(group));
  struct Spark {
    double x, y, phase;
  };
  std::vector<Spark> sparks(14);
  for (auto& k : sparks)
    k = {random.Range(14, w - 14), random.Range(12, h - 12), random.Range(0, 6)};

  // The planet at its full size, a new turn every tenth frame, scaled down
  // while it grows.
  constexpr double kFull = 36;
  const int side = static_cast<int>(kFull * 3.4);
  std::map<int, std::unique_ptr<Canvas>> planets;
  auto planet = [&](int frame) -> const Canvas& {
    const int key = frame / 10;
    auto& p = planets[key];
    if (!p) {
      p = std::make_unique<Canvas>(side, side);
      DrawPlanet(*p, t, group, side / 2.0, side / 2.0, kFull * 0.9, key * 10 * 0.18 / kVideoFps);
    }
    return *p;
  };

  AviWriter avi(w, h, kVideoFps, kSoundRate, kLandQuality);
  for (int f = 0; f < kLandFrames; ++f) {
    const double s = static_cast<double>(f) / kVideoFps;
    Canvas c(w, h);
    c.Fill(back);
    // A pulsing halo in the group's colours behind the picture.
    const double grow = Smooth(0, 0.8, s);
    c.Glow(w / 2.0, h / 2.0 - 6, 30 + 22 * grow + 4 * std::sin(s * 6), glow, 0.55);
    for (const Spark& k : sparks) {
      const double a = 0.5 + 0.5 * std::sin(s * 5 + k.phase);
      c.Glow(k.x, k.y, 2.5, light, a * grow);
    }
    const double size = 12 + 24 * grow;
    if (group <= 8) {
      const double k = size / kFull;
      cairo_save(c.cr());
      cairo_translate(c.cr(), w / 2.0, h / 2.0 - 6);
      cairo_scale(c.cr(), k, k);
      c.Blit(planet(f), -side / 2.0, -side / 2.0);
      cairo_restore(c.cr());
    } else {
      const Icon icon = group == 9 ? Icon::Starport : group == 10 ? Icon::Gem : Icon::Toy;
      cairo_save(c.cr());
      cairo_translate(c.cr(), w / 2.0, h / 2.0 - 6);
      cairo_rotate(c.cr(), 0.15 * std::sin(s * 3));
      DrawIcon(c, icon, 0, 0, size * 1.6, t);
      cairo_restore(c.cr());
    }
    PaintAlpha(c, Smooth(0.7, 1.2, s),
               [&] { c.GlowText("SOLD", w / 2.0, h - 7, 15, Hex(0xFFFFFF), glow); });
    Darken(c, Smooth(2.15, 2.4, s));
    avi.AddFrame(c);
    avi.AddSound(Slice(chime, f));
  }
  return avi.Finish();
}

void WriteVideos(Output& out, const std::vector<const Theme*>& skins) {
  // Each video is made on its own, two at a time; the files are written in
  // order afterwards, so the bytes do not depend on the threads.
  struct Job {
    std::string file;
    std::function<std::vector<std::uint8_t>()> make;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Job> jobs;
  for (const Theme* t : skins) {
    const std::string dir = "Skins/" + t->folder + "/Video/";
    // The second skin plays the first's intro.
    if (t == skins.front()) jobs.push_back({dir + "intro.avi", [t] { return IntroVideo(*t); }, {}});
    for (int g = 1; g <= kLandGroups; ++g) {
      jobs.push_back(
          {dir + "land_" + std::to_string(g) + ".avi", [t, g] { return LandVideo(*t, g); }, {}});
    }
  }
  std::atomic<std::size_t> next{0};
  std::exception_ptr failed;
  std::mutex failedLock;
  auto work = [&] {
    for (std::size_t i; (i = next++) < jobs.size();) {
      try {
        jobs[i].bytes = jobs[i].make();
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failedLock);
        failed = std::current_exception();
      }
    }
  };
  std::thread helper(work);
  work();
  helper.join();
  if (failed) std::rethrow_exception(failed);
  for (const Job& j : jobs) out.Write(j.file, j.bytes);
}

}  // namespace kelvaro::skingen
