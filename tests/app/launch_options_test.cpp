/*
 * Feeds argument lists to the command-line parser and compares the options and error text that
 * come back. An empty error means success, so the refusals ask just for a non-empty one and leave
 * its wording free. The join address parser is also called directly, to pin down where a host ends
 * and its port begins.
 */
#include "app/launch_options.h"

#include <gtest/gtest.h>

#include "kelvaro/version.h"

namespace kelvaro {
namespace {

TEST(LaunchOptions, ReadsEveryOption) {
  const auto r = ParseLaunchOptions(
      {"--window", "--data", "/opt/game", "--port=4000", "--join", "[::1]:5000"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.fullScreen, false);
  EXPECT_EQ(r.options.dataFolder, "/opt/game");
  EXPECT_EQ(r.options.port, 4000);
  EXPECT_EQ(r.options.joinHost, "::1");
  EXPECT_EQ(r.options.joinPort, 5000);
  EXPECT_FALSE(r.options.help);

  // Three states: nullopt when neither switch is given, so a caller can tell "no choice" from
  // --window, which gives false.
  EXPECT_EQ(ParseLaunchOptions({}).options.fullScreen, std::nullopt);
  // The last of --window and --fullscreen wins.
  EXPECT_EQ(ParseLaunchOptions({"--window", "--fullscreen"}).options.fullScreen, true);
  EXPECT_TRUE(ParseLaunchOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseLaunchOptions({"--version"}).options.version);
  // 0 is accepted for --port, unlike in a join address, where host:0 is refused below.
  EXPECT_EQ(ParseLaunchOptions({"--port", "0"}).options.port, 0);
}

TEST(LaunchOptions, RefusesWhatItDoesNotKnow) {
  // Each inner list is a whole command line. 65536 is one above what a 16-bit port holds.
  const std::vector<std::vector<std::string>> bad = {
      {"--frobnicate"},     {"-x"},
      {"game.sav"},         {"--data"},
      {"--data="},          {"--port"},
      {"--port", "65536"},  {"--port", "-1"},
      {"--port", "12a"},    {"--port", ""},
      {"--join", ""},       {"--join", "host:0"},
      {"--join", "host:"},  {"--join", "[::1"},
      {"--join", "[::1]x"}, {"--window=yes"},
  };
  for (const auto& args : bad) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_NE(ParseLaunchOptions(args).error, "") << shown;
  }
}

TEST(LaunchOptions, JoinAddresses) {
  struct Case {
    const char* text;
    const char* host;
    std::optional<std::uint16_t> port;
  };
  // Several colons without brackets make the whole text the host: in fe80::1:2 the final 2 is no
  // port. Brackets are what let an IPv6 address carry one.
  const Case cases[] = {
      {"example.lan", "example.lan", std::nullopt},
      {"127.0.0.1:6100", "127.0.0.1", 6100},
      {"::1", "::1", std::nullopt},
      {"fe80::1:2", "fe80::1:2", std::nullopt},
      {"[::1]", "::1", std::nullopt},
      {"[fe80::1]:65535", "fe80::1", 65535},
  };
  for (const Case& c : cases) {
    std::string host;
    std::optional<std::uint16_t> port;
    ASSERT_TRUE(ParseJoinAddress(c.text, host, port)) << c.text;
    EXPECT_EQ(host, c.host) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
  }
}

TEST(LaunchOptions, VersionAndUsageNameTheGame) {
  EXPECT_EQ(VersionText(), std::string("Kelvaro ") + KELVARO_VERSION + "\n");
  const std::string usage = UsageText("kelvaro");
  for (const char* option : {"--help", "--version", "--window", "--fullscreen", "--data DIR",
                             "--port N", "--join HOST[:PORT]"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace kelvaro
