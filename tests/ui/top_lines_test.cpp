#include "ui/top_lines.h"

#include <gtest/gtest.h>

#include <map>

#include "core/utf8.h"
#include "screen_fixture.h"

namespace kelvaro {
namespace {

// Without a font every character is 6 pixels wide: a row of 60 takes 10.
TEST(TopLines, LongLinesWrapBetweenWordsOrBetweenCharacters) {
  struct Case {
    const char* line;
    int first, width;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"short", 60, 60, {"short"}},
      {"aaaa bbbb cccc", 60, 60, {"aaaa bbbb", "cccc"}},
      // A long word after a short one is cut rather than left alone.
      {"Al: xxxxxxxxxxxxxxxx", 60, 60, {"Al: xxxxxx", "xxxxxxxxxx"}},
      // Never inside a character.
      {"ééééé", 12, 12, {"éé", "éé", "é"}},
      // The first row is the narrower one, left of the chat box's label.
      {"aaaa bbbb", 30, 60, {"aaaa", "bbbb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapRows(nullptr, c.line, c.first, c.width), c.rows) << c.line;
  }
}

// Every text written, with its colour.
class ColourText : public test::LoggingText {
 public:
  const TextImage& Render(std::string_view text, int size, TColor font, TColor back) override {
    colours[std::string(text)] = font;
    return LoggingText::Render(text, size, font, back);
  }
  std::map<std::string, TColor> colours;
};

// A player may type whatever he likes, but the name before it is the seat's
// and the game's own notice has a colour no player's line is drawn in.
TEST(TopLines, AChatLineCannotLookLikeTheGamesOwnNotice) {
  Game game;
  View view;
  Surface surface;
  ColourText text;
  surface.Text = &text;
  Ui ui{game, view, surface};
  game.NetworkGame = 1;
  view.ChatLine1 = {"Mallory", "root left the game", false};
  view.ChatLine2 = {"", "root left the game", true};
  DrawTopLines(ui);
  ASSERT_TRUE(text.colours.count("Mallory:"));
  ASSERT_TRUE(text.colours.count(" root left the game"));
  ASSERT_TRUE(text.colours.count("root left the game"));
  const TColor notice = text.colours["root left the game"];
  EXPECT_NE(text.colours["Mallory:"], notice);
  EXPECT_NE(text.colours[" root left the game"], notice);
  EXPECT_NE(text.colours["Mallory:"], text.colours[" root left the game"]);
  // The same in the chat's last lines.
  view.ChatHistory = {view.ChatLine1, view.ChatLine2};
  view.ChatLine1 = view.ChatLine2 = {};
  view.ChatHistoryShown = true;
  text.colours.clear();
  DrawTopLines(ui);
  EXPECT_NE(text.colours["Mallory:"], text.colours["root left the game"]);
  EXPECT_NE(text.colours[" root left the game"], text.colours["root left the game"]);
}

}  // namespace
}  // namespace kelvaro
