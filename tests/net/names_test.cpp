// Names and chat lines a host lets into its game (net/names.h), and the host
// telling apart the names of hand-made joiners that pose as another player.
#include "net/names.h"

#include <gtest/gtest.h>

#include "net/session_peers.h"

namespace kelvaro::net {
namespace {

using namespace test;

TEST(Names, WhatCannotBeSeenOrTurnsTheTextRoundIsCleanedAway) {
  struct Case {
    const char* what;
    std::string in, line, name;
  };
  const Case cases[] = {
      {"plain", "Chloé", "Chloé", "Chloé"},
      {"zero-width space", "ro\u200Bot", "root", "root"},
      {"zero-width joiner and word joiner", "r\u200Doo\u2060t", "root", "root"},
      {"byte order mark", "\uFEFFroot", "root", "root"},
      {"right-to-left override", "\u202Etoor", "toor", "toor"},
      {"isolates and marks", "\u2067a\u2069\u200Fb\u200E", "ab", "ab"},
      {"soft hyphen", "ro\u00ADot", "root", "root"},
      {"Hangul filler", "\u3164root", "root", "root"},
      {"tag characters", "root\U000E0041\U000E007F", "root", "root"},
      {"variation selector", "root\uFE0F", "root", "root"},
      {"terminal colour", "\x1B[1;31mroot\x1B[0m", "root", "root"},
      {"bell and escape", "ro\x07ot\x1B", "root", "root"},
      {"C1 control", "ro\u0085ot", "root", "root"},
      {"line breaks", "a\nb\r\nc\u2028d", "a b  c d", "a b c d"},
      {"tab and wide spaces", "a\tb\u3000c", "a b c", "a b c"},
      {"spaces at the ends", "  Ann  Lee ", "  Ann  Lee ", "Ann Lee"},
      {"invalid UTF-8", "r\xFFo\xC3", "r?o?", "r?o?"},
      {"surrogate", "\xED\xA0\x80x", "???x", "???x"},
      {"private use", "a\uE000b", "ab", "ab"},
      {"composed", "Chloe\u0301", "Chloé", "Chloé"},
      {"marks stacked", "a\u0301\u0302\u0303\u0304\u0305b", "\u00E1\u0302b", "\u00E1\u0302b"},
      {"nothing left", "\u200B\u200B", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CleanLine(c.in), c.line) << c.what;
    EXPECT_EQ(CleanName(c.in), c.name) << c.what;
  }
}

TEST(Names, NamesThatOnlyLookAlikeAreTold) {
  struct Case {
    const char* a;
    const char* b;
    bool alike;
  };
  const Case cases[] = {
      {"root", "root", true},
      {"root", "r\u043Eot", true},       // Cyrillic o
      {"root", "r\u043E\u043Et", true},  // two of them
      {"Bob", "BOB", true},              // case
      {"Bob", "\u0412\u043Eb", true},    // Cyrillic Ve and o
      {"paypal", "p\u0430ypal", true},   // Cyrillic a
      {"Il1", "lI1", true},              // l, I and 1
      {"Chloé", "Chloe\u0301", true},    // composed or not
      {"Ada", "Bo", false},
      {"root", "roots", false},
      {"Chloé", "Chloe", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesLookAlike(c.a, c.b), c.alike) << c.a << " / " << c.b;
    EXPECT_EQ(NamesLookAlike(c.b, c.a), c.alike) << c.b << " / " << c.a;
  }
}

// Hand-made joiners whose names pose as the host's player: each is cleaned
// and, where it would still look like one already seated, told apart.
TEST(Names, TheHostTellsApartNamesThatPoseAsAnother) {
  HostOptions o = Hosting(4);
  o.playerName = "root";
  Peer host = HostPeer(std::move(o));
  struct Case {
    std::string sent;
    std::string seated;
  };
  const Case cases[] = {
      {"r\u043Eot", "r\u043Eot 2"},       // a Cyrillic o
      {"\u202Etoor\u200B", "toor"},       // turned round and hidden
      {"\x1B[31mROOT\x1B[0m", "ROOT 3"},  // in red, in capitals
  };
  std::vector<std::unique_ptr<RawPeer>> raws;
  for (const Case& c : cases) {
    raws.push_back(std::make_unique<RawPeer>(host.s->Port()));
    ASSERT_TRUE(raws.back()->Seat(c.sent)) << c.seated;
    const std::size_t n = raws.size() + 1;
    ASSERT_NE(host.Await([&](const SessionEvent& e) {
      return e.kind == Kind::RosterChanged && e.roster.players.size() == n;
    }),
              nullptr);
    EXPECT_EQ(host.s->roster().players.back().name, c.seated);
  }
}

}  // namespace
}  // namespace kelvaro::net
