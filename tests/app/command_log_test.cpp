// A game's command log on disk: bounded however much chat its lines carry,
// and one command a line whatever a peer's text holds.
#include "app/command_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/commands.h"

namespace kelvaro {
namespace {

// A scratch game folder, gone with the test.
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("kelvaro-log-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  const std::filesystem::path& path() const { return dir; }
};

std::string Text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A host that orders chat without end fills no disk: past the bound the
// chat is left out, said once, and the game's commands are still written.
TEST(CommandLog, AFloodOfChatStopsAtTheBoundAndTheGameGoesOnBeingLogged) {
  Scratch dir;
  CommandLog log;
  constexpr std::size_t kBound = 64 * 1024;
  log.SetChatBound(kBound);
  log.Open(dir.path(), true, 1500);
  ASSERT_TRUE(log.IsOpen());
  Command chat = MakeCommand(CommandKey::CHT);
  chat.text = std::string(kChatLineMax, 'x');
  for (int i = 0; i < 5000; ++i) log.Write(2, chat);
  log.Write(1, MakeCommand(CommandKey::NXT));
  log.Write(2, chat);
  log.Write(2, MakeCommand(CommandKey::DIC, 3, 4));
  const std::string text = Text(log.Path());
  EXPECT_LE(text.size(), kBound + 2 * (kChatLineMax + 16) + 200);
  EXPECT_LE(log.Bytes(), text.size());
  const std::string said = "# the log is full: chat lines are no longer written\n";
  const auto at = text.find(said);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.find(said, at + 1), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n1 NXT \n2 DIC 34\n")) << text.substr(text.size() - 80);
  EXPECT_EQ(log.Lines(), 5003u);
}

// A line break in a peer's text never starts a line of its own, in a
// command or in a comment (a name the host sent).
TEST(CommandLog, APeersLineBreakNeverMakesALineOfItsOwn) {
  Scratch dir;
  CommandLog log;
  log.Open(dir.path(), true, 1500);
  Command chat = MakeCommand(CommandKey::CHT);
  chat.text = "hi\n1 BUY ";
  log.Write(2, chat);
  log.Comment("player 2 (Bo\r\n1 FIN ) left");
  const std::string text = Text(log.Path());
  EXPECT_NE(text.find("\n2 CHT hi 1 BUY \n# player 2 (Bo  1 FIN ) left\n"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace kelvaro
