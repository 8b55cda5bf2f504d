#include <gtest/gtest.h>

#include "core/game.h"
#include "sim/game_json.h"
#include "sim/json_writer.h"

namespace kelvaro::sim {
namespace {

// Game text is UTF-8 and goes into JSON once, as it stands.
TEST(JsonText, StringsAsJsonReadsThem) {
  struct Case {
    std::string_view text, json;
  };
  const Case cases[] = {
      {"Chloé", "\"Chloé\""},
      {"日本", "\"日本\""},
      {"a \"b\" \\c", R"("a \"b\" \\c")"},
      {"tab\there", R"("tab\u0009here")"},
      // A damaged file's stray bytes: the output stays valid JSON.
      {"Chlo\xE9", R"("Chlo\ufffd")"},
      {"\xC3", R"("\ufffd")"},
  };
  for (const Case& c : cases) {
    JsonWriter w;
    w.String(c.text);
    EXPECT_EQ(w.Text(), c.json) << c.text;
  }
}

TEST(JsonText, PlayerNameInTheGame) {
  Game g;
  g.Player(2).Name.assign("Chloé");
  EXPECT_NE(GameToJson(g).find("\"Name\":\"Chloé\""), std::string::npos);
}

}  // namespace
}  // namespace kelvaro::sim
