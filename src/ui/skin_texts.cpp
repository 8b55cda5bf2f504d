// Paths of the game's files and the skin's three text files.
#include <charconv>
#include <string>
#include <vector>

#include "core/errors.h"
#include "files/file_io.h"
#include "files/folders.h"
#include "files/paths.h"
#include "platform/controls.h"
#include "ui/skin_loader.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

// A text file bigger than this is not one of ours; the rest is not read.
constexpr std::size_t kTextLimit = 1 << 20;
// Cells further out than this would overflow the pixel arithmetic.
constexpr int kCellLimit = 1'000'000;

// The path as written, for a message about a skin whose files cannot exist.
std::string ShownSkinPath(const Ui& ui, std::string_view skinPath) {
  const fs::path folder = SkinFolder(ui.view, ui.view.SkinName);
  std::string shown =
      (folder.empty() ? fs::path(ui.view.AppFolder) / "Skins" / ui.view.SkinName : folder).string();
  shown += '/';
  for (const char c : skinPath) shown += c == '\\' ? '/' : c;
  return shown;
}

// The file's lines without their line ends; nothing when it does not exist.
bool ReadLines(const fs::path& file, std::vector<std::string>& lines) {
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return false;
  const std::vector<std::uint8_t> bytes = ReadFileBytes(file, file.string(), kTextLimit);
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  lines.clear();
  while (!text.empty()) {
    const auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return true;
}

std::string Line(const std::vector<std::string>& lines, std::size_t i) {
  return i < lines.size() ? lines[i] : std::string();
}

// Skips blanks, then reads one decimal whole number.
bool NextNumber(std::string_view& rest, int& value) {
  const auto start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  rest.remove_prefix(start);
  const char* first = rest.data();
  if (!rest.empty() && rest.front() == '+') ++first;
  const auto [end, ec] = std::from_chars(first, rest.data() + rest.size(), value);
  if (ec != std::errc() || value < -kCellLimit || value > kCellLimit) return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return rest.empty() || rest.front() == ' ' || rest.front() == '\t';
}

}  // namespace

fs::path AppFile(const Ui& ui, std::string_view gamePath) {
  return ResolveIn(ui.view.AppFolder, gamePath);
}

fs::path SkinFile(const Ui& ui, std::string_view skinPath) {
  if (!PlainFolderName(ui.view.SkinName)) return {};
  return SkinPath(ui.view, ui.view.SkinName, skinPath);
}

void ReadHouseFile(Ui& ui, bool withStationWord) {
  std::vector<std::string> lines;
  if (!ReadLines(SkinFile(ui, "Data\\house.txt"), lines)) return;
  for (std::size_t i = 0; i < ui.HouseLabels.size(); ++i) ui.HouseLabels[i] = Line(lines, i);
  if (withStationWord) ui.StationWord = Line(lines, ui.HouseLabels.size());
}

void ReadStartupHouseLabels(Ui& ui) {
  ReadHouseFile(ui, false);
}

void ReadLabels(Ui& ui) {
  std::vector<std::string> lines;
  if (!ReadLines(SkinFile(ui, "Data\\labels.txt"), lines)) return;
  for (int i = 0; i < kSquareCount; ++i) {
    const std::string line = Line(lines, static_cast<std::size_t>(i));
    ui.game.Square(i).Name.assign(std::string_view(line).substr(0, kLabelLength));
  }
}

void ReadCardWords(Ui& ui) {
  std::vector<std::string> lines;
  const bool found = ReadLines(SkinFile(ui, "Data\\cards.txt"), lines);
  for (std::size_t i = 0; i < ui.NewsWords.size(); ++i) {
    // Only the skin's own words: a skin without the file has none.
    ui.NewsWords[i] = found ? std::string(CutText(Line(lines, i), kCardWordsLength)) : "";
    ui.AlienWords[i] = found ? std::string(CutText(Line(lines, i + 10), kCardWordsLength)) : "";
  }
}

void ReadCoordinates(Ui& ui) {
  const fs::path file = SkinFile(ui, "Data\\coordinates.txt");
  std::vector<std::string> lines;
  if (!ReadLines(file, lines)) {
    throw GameError("File not found: " +
                    (file.empty() ? ShownSkinPath(ui, "Data\\coordinates.txt") : file.string()));
  }
  // All forty or none: a damaged file leaves the board as it was.
  std::array<SquareCell, kSquareCount> cells{};
  for (int i = 0; i < kSquareCount; ++i) {
    std::string_view rest = i < static_cast<int>(lines.size()) ? std::string_view(lines[i]) : "";
    SquareCell& cell = cells[static_cast<std::size_t>(i)];
    if (!NextNumber(rest, cell.Column) || !NextNumber(rest, cell.Row)) {
      throw GameError("Invalid numeric input: " + file.string() + ", line " +
                      std::to_string(i + 1));
    }
  }
  ui.SquareCells = cells;
}

fs::path RequiredSkinFile(const Ui& ui, std::string_view skinPath) {
  const fs::path file = SkinFile(ui, skinPath);
  if (file.empty()) throw GameError("Cannot open file " + ShownSkinPath(ui, skinPath));
  return file;
}

}  // namespace kelvaro
