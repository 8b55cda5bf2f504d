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

void WriteRows(Ui& ui, const std::vector<std::string>& rows, int firstRow, TColor colour) {
  Surface& s = ui.surface;
  s.FontColor = colour;
  s.FontSize = kSizePt;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    // Rows past the strip stand on a dark band over the board.
    if (row >= kTopRows) {
      TintRect(s, Bounds(0, row * kTopRowHeight, 800, kTopRowHeight), 0, 200);
    }
    WriteText(s, 0, row * kTopRowHeight, rows[i]);
  }
}

// Two lines into the strip: the older from the first row, the newer after
// it; either wraps.
void DrawPair(Ui& ui, const std::string& older, const std::string& newer, TColor colour) {
  TextRenderer* text = ui.surface.Text;
  const int first = FirstRowWidth(ui), second = SecondRowWidth(ui);
  std::vector<std::string> rows;
  if (!older.empty()) rows = WrapRows(text, older, first, second);
  if (!newer.empty()) {
    const int at = static_cast<int>(rows.size());
    const auto more = WrapRows(text, newer, at == 0 ? first : second, second);
    rows.insert(rows.end(), more.begin(), more.end());
  }
  if (rows.size() > static_cast<std::size_t>(kMaxRows)) {
    rows.erase(rows.begin(), rows.end() - kMaxRows);
  }
  WriteRows(ui, rows, 0, colour);
}

void DrawHistory(Ui& ui) {
  TextRenderer* text = ui.surface.Text;
  std::vector<std::string> rows;
  for (const std::string& line : ui.view.ChatHistory) {
    const auto wrapped = WrapRows(text, line, 800 - kMargin, 800 - kMargin);
    rows.insert(rows.end(), wrapped.begin(), wrapped.end());
  }
  if (rows.empty()) rows.push_back("No chat lines yet.");
  // Under the strip, the newest at the bottom.
  const std::size_t keep = kChatHistoryLines + 4;
  if (rows.size() > keep) rows.erase(rows.begin(), rows.end() - static_cast<long>(keep));
  WriteRows(ui, rows, kTopRows, clWhite);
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
    DrawPair(ui, v.ChatLine1, v.ChatLine2, clWhite);
  } else if (!ui.WaitingLine.empty() && NetworkStrip(ui) &&
             ui.game.StartedCount < ui.game.PlayerCount) {
    DrawPair(ui, ui.WaitingLine, "", clSilver);
  } else {
    DrawPair(ui, ui.MessageLines[0], ui.MessageLines[1], 0xFFFF00);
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
