#include "ui/top_lines.h"

#include <algorithm>

#include "core/utf8.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/tint.h"
#include "ui/ui.h"

namespace kelvaro {
namespace {

constexpr int kSizePt = 8;
constexpr int kMargin = 2;
// Rows under the strip at most, for a line that needs them.
constexpr int kMaxRows = 6;
constexpr const char* kLabel = "Message:";

int Width(TextRenderer* text, std::string_view s) {
  return text ? text->TextWidth(s, kSizePt) : 6 * static_cast<int>(CharCount(s));
}

// The longest start of `s` no wider than `room`, in whole characters; at
// least one character, so that every row takes something.
std::size_t FitBytes(TextRenderer* text, std::string_view s, int room) {
  if (Width(text, s) <= room) return s.size();
  std::size_t lo = 1, hi = CharCount(s);
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (Width(text, CutText(s, mid)) <= room) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return CutText(s, lo).size();
}

bool NetworkStrip(const Ui& ui) {
  return ui.game.NetworkGame != 0;
}

// The first row's room: in a network game it ends before the chat box's
// label.
int FirstRowWidth(const Ui& ui) {
  if (!NetworkStrip(ui)) return 800 - kMargin;
  return kChatBoxX - Width(ui.surface.Text, kLabel) - 12;
}

// The second row leaves room for the characters-left count while typing.
int SecondRowWidth(const Ui& ui) {
  return ui.ChatRoom >= 0 ? kChatBoxX - 8 : 800 - kMargin;
}

// A chat line's words are white; the speaker's name, which every computer
// draws from the seat that sent the line, is orange; the game's own notices
// are aqua like its events. No player's line can take a notice's look.
constexpr TColor kChatWords = clWhite;
constexpr TColor kSpeakerName = 0x40B0FF;
constexpr TColor kNotice = 0xFFFF00;

// One row of the strip: its text in `colour`, the first `lead` bytes in
// `leadColour` (a speaker's name).
struct Row {
  std::string text;
  TColor colour = clWhite;
  std::size_t lead = 0;
  TColor leadColour = clWhite;
};

void WriteRows(Ui& ui, const std::vector<Row>& rows, int firstRow) {
  Surface& s = ui.surface;
  s.FontSize = kSizePt;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    const int y = row * kTopRowHeight;
    // Rows past the strip stand on a dark band over the board.
    if (row >= kTopRows) TintRect(s, Bounds(0, y, 800, kTopRowHeight), 0, 200);
    const Row& r = rows[i];
    const std::size_t lead = std::min(r.lead, r.text.size());
    int x = 0;
    if (lead > 0) {
      const std::string_view name = std::string_view(r.text).substr(0, lead);
      s.FontColor = r.leadColour;
      WriteText(s, 0, y, std::string(name));
      x = Width(s.Text, name);
    }
    s.FontColor = r.colour;
    if (lead < r.text.size()) WriteText(s, x, y, r.text.substr(lead));
  }
}

// A text wrapped into rows of one colour.
std::vector<Row> Rows(TextRenderer* text, std::string_view line, TColor colour, int first,
                      int width) {
  std::vector<Row> rows;
  for (std::string& r : WrapRows(text, line, first, width)) rows.push_back({std::move(r), colour});
  return rows;
}

// A chat line wrapped into rows: the speaker's name and its colon in the
// name's colour, the words white; a notice all aqua.
std::vector<Row> Rows(TextRenderer* text, const ChatLine& line, int first, int width) {
  if (line.empty()) return {};
  if (line.notice) return Rows(text, line.text, kNotice, first, width);
  std::vector<Row> rows = Rows(text, line.shown(), kChatWords, first, width);
  if (!rows.empty()) {
    rows.front().lead = line.speaker.size() + 1;
    rows.front().leadColour = kSpeakerName;
  }
  return rows;
}

// Two lines into the strip: the older from the first row, the newer after
// it; either wraps.
template <typename Line, typename... Colour>
void DrawPair(Ui& ui, const Line& older, const Line& newer, Colour... colour) {
  TextRenderer* text = ui.surface.Text;
  const int first = FirstRowWidth(ui), second = SecondRowWidth(ui);
  std::vector<Row> rows;
  if (!older.empty()) rows = Rows(text, older, colour..., first, second);
  if (!newer.empty()) {
    const int at = static_cast<int>(rows.size());
    const auto more = Rows(text, newer, colour..., at == 0 ? first : second, second);
    rows.insert(rows.end(), more.begin(), more.end());
  }
  if (rows.size() > static_cast<std::size_t>(kMaxRows)) {
    rows.erase(rows.begin(), rows.end() - kMaxRows);
  }
  WriteRows(ui, rows, 0);
}

void DrawHistory(Ui& ui) {
  TextRenderer* text = ui.surface.Text;
  std::vector<Row> rows;
  for (const ChatLine& line : ui.view.ChatHistory) {
    const auto wrapped = Rows(text, line, 800 - kMargin, 800 - kMargin);
    rows.insert(rows.end(), wrapped.begin(), wrapped.end());
  }
  if (rows.empty()) rows.push_back({"No chat lines yet.", clWhite});
  // Under the strip, the newest at the bottom.
  const std::size_t keep = kChatHistoryLines + 4;
  if (rows.size() > keep) rows.erase(rows.begin(), rows.end() - static_cast<long>(keep));
  WriteRows(ui, rows, kTopRows);
}

}  // namespace

std::vector<std::string> WrapRows(TextRenderer* text, std::string_view line, int firstWidth,
                                  int width) {
  std::vector<std::string> rows;
  std::string_view rest = line;
  while (!rest.empty() && rows.size() < 64) {
    const int room = rows.empty() ? firstWidth : width;
    std::size_t cut = FitBytes(text, rest, room);
    if (cut < rest.size()) {
      // Back to the last space in the part that fits, when that keeps at
      // least half the row: a long word is rather cut than left alone.
      const std::size_t space = rest.substr(0, cut + 1).rfind(' ');
      if (space != std::string_view::npos && space > 0 && 2 * space >= cut) cut = space;
    }
    std::string_view row = rest.substr(0, cut);
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    rows.emplace_back(row);
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  return rows;
}

void DrawTopLines(Ui& ui) {
  const View& v = ui.view;
  Surface& s = ui.surface;
  s.BrushColor = clBlack;
  // Chat has the place while a chat line shows; aqua tells events apart.
  if (!v.ChatLine1.empty() || !v.ChatLine2.empty()) {
    DrawPair(ui, v.ChatLine1, v.ChatLine2);
  } else if (!ui.WaitingLine.empty() && NetworkStrip(ui) &&
             ui.game.StartedCount < ui.game.PlayerCount) {
    DrawPair(ui, ui.WaitingLine, std::string(), clSilver);
  } else {
    DrawPair(ui, ui.MessageLines[0], ui.MessageLines[1], kNotice);
  }
  if (NetworkStrip(ui)) {
    s.FontColor = clWhite;
    s.FontSize = kSizePt;
    WriteText(s, kChatBoxX - Width(s.Text, kLabel) - 4, 0, kLabel);
    if (ui.ChatRoom >= 0) {
      const std::string left = std::to_string(ui.ChatRoom) + " left";
      s.FontColor = ui.ChatRoom < 20 ? clYellow : clGray;
      WriteText(s, kChatBoxX + kChatBoxW - Width(s.Text, left), kTopRowHeight, left);
    }
  }
  if (v.ChatHistoryShown) DrawHistory(ui);
}

bool TopLinesAt(const Ui& ui, int x, int y) {
  return y >= 0 && y < kTopRows * kTopRowHeight && x >= 0 &&
         (!NetworkStrip(ui) || x < kChatBoxX - 60);
}

}  // namespace kelvaro
