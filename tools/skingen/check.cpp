/*
 * Compares a skin folder with a fixed table of picture paths and sizes, then checks three text
 * files and the videos, and returns the problems as lines of text. CheckSkin drives it: Rules
 * supplies the picture table, Lines splits the text files, and CheckVideo reports through the same
 * callback as the other checks. After a missing or unreadable picture the check moves on to the
 * next, so one run can list many problems. An empty result means that none was found.
 */
#include "check.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "core/errors.h"
#include "files/file_io.h"
#include "files/paths.h"
#include "platform/bitmap.h"
#include "platform/video_file.h"

namespace kelvaro::skingen {

namespace {

// How a picture's size is held against its rule: Exact needs both sides equal, AtMost lets either
// be smaller, and Pattern ignores the rule's w and h and wants each side to be a multiple of 60.
enum class Fit { Exact, AtMost, Pattern };

struct Rule {
  std::string path;
  int w, h;
  Fit fit;
};

// The order of this table is the order in which picture problems are listed. Paths are relative to
// the skin folder and are put together in loops: "exit" with "_1" gives Buttons/exit_1.bmp.
std::vector<Rule> Rules() {
  std::vector<Rule> r;
  auto add = [&](const std::string& p, int w, int h, Fit f) { r.push_back({p, w, h, f}); };
  add("Misc/net.bmp", 80, 60, Fit::Exact);
  add("Misc/back_gnd.bmp", 800, 600, Fit::Exact);
  for (const char* p : {"Misc/toolbar.bmp", "Misc/trade.bmp", "Misc/build.bmp"})
    add(p, 800, 121, Fit::Exact);
  for (const char* p :
       {"big_hospital", "big_gem", "big_ship", "big_start", "big_pirates1", "big_pirates2",
        "big_toy", "big_treasure", "big_news", "big_alien", "bankrupt", "winner"}) {
    add("Misc/" + std::string(p) + ".bmp", 149, 86, Fit::AtMost);
  }
  for (const char* p : {"toy", "gem", "treasure", "hospital", "ship", "alien", "pirates",
                        "starport", "news", "start"}) {
    add("Misc/" + std::string(p) + ".bmp", 60, 60, Fit::Exact);
  }
  for (int g = 1; g <= 8; ++g) add("Grounds/" + std::to_string(g) + ".bmp", 60, 60, Fit::Pattern);
  for (const char* b : {"exit", "options", "trade", "buy", "usecard", "pay", "wait", "end"}) {
    for (const char* s : {"_1", "_2"})
      add("Buttons/" + std::string(b) + s + ".bmp", 76, 27, Fit::AtMost);
  }
  for (const char* b : {"dice_01", "dice_02"})
    add("Buttons/" + std::string(b) + ".bmp", 64, 57, Fit::AtMost);
  for (const char* b : {"cancel_1", "cancel_2"})
    add("Buttons/" + std::string(b) + ".bmp", 130, 37, Fit::AtMost);
  for (const char* b : {"mortgage", "unmortgage"})
    add("Buttons/" + std::string(b) + ".bmp", 150, 20, Fit::AtMost);
  add("Buttons/select.bmp", 20, 20, Fit::AtMost);
  for (const char* b : {"ok_1", "ok_2"})
    add("Buttons/" + std::string(b) + ".bmp", 149, 60, Fit::AtMost);
  add("Flags/mask.bmp", 60, 30, Fit::AtMost);
  add("Players/bank.bmp", 80, 60, Fit::AtMost);
  for (int t = 1; t <= 6; ++t) {
    const std::string n = std::to_string(t);
    add("Flags/" + n + ".bmp", 60, 30, Fit::AtMost);
    add("Players/player_" + n + ".bmp", 60, 60, Fit::AtMost);
    add("Players/big_" + n + ".bmp", 80, 60, Fit::AtMost);
    add("Players/small_" + n + ".bmp", 23, 30, Fit::AtMost);
    add("Dice/" + n + ".bmp", 30, 25, Fit::AtMost);
  }
  for (int k = 0; k <= 5; ++k) add("House/" + std::to_string(k) + ".bmp", 60, 60, Fit::AtMost);
  for (int n = 1; n <= 10; ++n) {
    add("News/" + std::to_string(n) + ".bmp", 149, 86, Fit::AtMost);
    add("Alien/" + std::to_string(n) + ".bmp", 149, 86, Fit::AtMost);
  }
  for (const char* a : {"1000", "500", "200", "100", "50", "10"}) {
    for (const char* s : {"_1", "_2"})
      add("trade/" + std::string(a) + s + ".bmp", 40, 22, Fit::AtMost);
  }
  for (const char* b : {"ok", "cancel", "propose"}) {
    for (const char* s : {"_1", "_2"})
      add("trade/" + std::string(b) + s + ".bmp", 70, 21, Fit::AtMost);
  }
  for (const char* b : {"LArrow", "RArrow"}) {
    for (const char* s : {"_1", "_2"})
      add("trade/" + std::string(b) + s + ".bmp", 20, 22, Fit::AtMost);
  }
  return r;
}

// Line ends may be LF or CR LF; the CR is dropped so that it does not count towards a label's
// length. A final line end adds no empty line, and a file that cannot be opened gives no lines.
std::vector<std::string> Lines(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A video the skin brings: it must decode from its first picture to its last
// and last a sensible time; the intro must fit the screen, since it is shown
// unscaled.
void CheckVideo(const std::filesystem::path& folder, const std::string& name, bool intro,
                const std::function<void(const std::string&, const std::string&)>& problem) {
  const auto path = ResolvePath(folder, name);
  if (!std::filesystem::is_regular_file(path)) return;  // videos are optional
  std::unique_ptr<VideoFile> video;
  try {
    video = VideoFile::Open(path);
  } catch (const GameError& e) {
    problem(name, std::string("unreadable (") + e.what() + ")");
    return;
  }
  int frames = 0;
  std::int64_t last = 0;
  // The number of pictures and the time of the last one are learnt only by running through the
  // whole video.
  while (video->NextFrame()) {
    ++frames;
    last = video->FrameTime();
  }
  if (frames == 0) {
    problem(name, "has no picture that can be shown");
    return;
  }
  const std::string size = std::to_string(video->Width()) + " x " + std::to_string(video->Height());
  if (intro && (video->Width() > 800 || video->Height() > 600)) {
    problem(name, "is " + size + ", must be at most 800 x 600 (the game area it is scaled to fill)");
  }
  // Only land videos have a lower limit: 16 x 16 passes, a side of 15 does not.
  if (!intro && (video->Width() < 16 || video->Height() < 16)) {
    problem(name, "is " + size + ", too small to fill its 149 x 86 window");
  }
  // The last picture's time is in milliseconds, and one picture's length is added for the time it
  // stays up: 10000 at 25 pictures a second makes 10.04 s.
  const double seconds = static_cast<double>(last) / 1000.0 + 1.0 / video->FrameRate();
  const double longest = intro ? 120 : 30;
  if (seconds > longest) {
    problem(name, "lasts " + std::to_string(static_cast<int>(seconds)) + " s, at most " +
                      std::to_string(static_cast<int>(longest)) + " s please");
  }
}

}  // namespace

std::vector<std::string> CheckSkin(const std::filesystem::path& folder) {
  std::vector<std::string> problems;
  // Holds the list and the folder by reference, so it may be used only while CheckSkin runs;
  // CheckVideo calls it and keeps no copy.
  auto problem = [&](const std::string& path, const std::string& what) {
    problems.push_back((folder / path).string() + ": " + what);
  };
  // Stops here with a single problem; otherwise every picture in the table would be listed as
  // missing.
  if (!std::filesystem::is_directory(folder)) {
    problems.push_back(folder.string() + ": not a folder");
    return problems;
  }
  for (const Rule& rule : Rules()) {
    const auto path = ResolvePath(folder, rule.path);
    if (!std::filesystem::is_regular_file(path)) {
      problem(rule.path, "missing");
      continue;
    }
    Bitmap b;
    try {
      b = ReadBmp(ReadFileBytes(path, path.string(), 64 << 20));
    } catch (const GameError& e) {
      problem(rule.path, std::string("unreadable (") + e.what() + ")");
      continue;
    }
    const std::string size = std::to_string(b.width) + " x " + std::to_string(b.height);
    const std::string want = std::to_string(rule.w) + " x " + std::to_string(rule.h);
    // A width of 0 would pass as small enough, so AtMost refuses it separately. For Pattern, 60 x
    // 480 passes as eight patterns, while 90 x 60 fails because 90 leaves 30 over.
    if (rule.fit == Fit::Exact && (b.width != rule.w || b.height != rule.h)) {
      problem(rule.path, "is " + size + ", must be " + want);
    } else if (rule.fit == Fit::AtMost && (b.width > rule.w || b.height > rule.h || b.width == 0)) {
      problem(rule.path, "is " + size + ", must be at most " + want);
    } else if (rule.fit == Fit::Pattern &&
               (b.width < 60 || b.height < 60 || b.width % 60 != 0 || b.height % 60 != 0)) {
      problem(rule.path, "is " + size + ", must be whole 60 x 60 patterns");
    }
  }

  // Text files.
  const auto coords = ResolvePath(folder, "Data/coordinates.txt");
  if (!std::filesystem::is_regular_file(coords)) {
    problem("Data/coordinates.txt", "missing");
  } else {
    const auto lines = Lines(coords);
    std::vector<std::pair<int, int>> cells;
    for (std::size_t i = 0; i < 40; ++i) {
      int col = 0, row = 0;
      std::istringstream in(i < lines.size() ? lines[i] : "");
      if (!(in >> col >> row)) {
        problem("Data/coordinates.txt",
                "line " + std::to_string(i + 1) + " needs a column and a row");
        continue;
      }
      // A cell is 30 pixels and a square 60, so the largest column is 24 (24 * 30 + 60 = 780,
      // while 25 gives 810) and the largest row is 13 (450, while 14 gives 480, past 479).
      if (col < 0 || row < 0 || col * 30 + 60 > 800 || row * 30 + 60 > 479) {
        problem("Data/coordinates.txt",
                "square " + std::to_string(i) + " lies outside the board above the tool bar");
      }
      for (std::size_t j = 0; j < cells.size(); ++j) {
        // A square covers two cells each way, so two squares collide only when they are less than
        // 2 apart in both directions: (24, 13) and (22, 13) just touch, (24, 13) and (23, 12)
        // overlap.
        if (std::abs(cells[j].first - col) < 2 && std::abs(cells[j].second - row) < 2) {
          problem("Data/coordinates.txt",
                  "squares " + std::to_string(j) + " and " + std::to_string(i) + " overlap");
        }
      }
      cells.push_back({col, row});
    }
  }
  const auto labels = ResolvePath(folder, "Data/labels.txt");
  if (!std::filesystem::is_regular_file(labels)) {
    problem("Data/labels.txt", "missing: the squares keep the board file's names");
  } else {
    const auto lines = Lines(labels);
    if (lines.size() < 40)
      problem("Data/labels.txt", "has " + std::to_string(lines.size()) + " lines, needs 40");
    // Lines after the fortieth are not looked at, and an empty label is accepted.
    for (std::size_t i = 0; i < lines.size() && i < 40; ++i) {
      if (lines[i].size() > 20) {
        problem("Data/labels.txt",
                "line " + std::to_string(i + 1) + " is longer than 20 characters");
      }
    }
  }
  const auto house = ResolvePath(folder, "Data/house.txt");
  if (!std::filesystem::is_regular_file(house)) {
    problem("Data/house.txt", "missing: the price cards show no building labels");
  } else if (Lines(house).size() < 6) {
    problem("Data/house.txt", "needs 6 lines: five building rows and the starport word");
  }
  // The flag picks the limits: 120 s for the intro, 30 s for a land video.
  CheckVideo(folder, "Video/intro.avi", true, problem);
  for (int g = 1; g <= 11; ++g) {
    CheckVideo(folder, "Video/land_" + std::to_string(g) + ".avi", false, problem);
  }
  return problems;
}

}  // namespace kelvaro::skingen
