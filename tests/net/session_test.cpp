// Sessions with in-process peers on loopback: every socket here talks to
// 127.0.0.1 only, on ports the system picks.
#include "net/session.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "net/session_peers.h"
#include "net/wire.h"

namespace kelvaro::net {
namespace {

using namespace test;

// "Session count: slot name, …".
std::string Names(const Roster& r) {
  std::string out = r.sessionName + " " + std::to_string(r.playerCount) + ":";
  for (const auto& p : r.players) out += " " + std::to_string(p.slot) + " " + p.name + ",";
  out.pop_back();
  return out;
}

// The ships flown, each once.
std::set<int> Ships(const Roster& r) {
  std::set<int> ships;
  for (const auto& p : r.players) {
    if (p.ship >= 1 && p.ship <= kShips) ships.insert(p.ship);
  }
  return ships;
}

TEST(Session, ThreePlayersShareOneRosterAndOneOrder) {
  Peer host = HostPeer(Hosting(3));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  Peer cy = JoinPeer(host, "Cy");
  ASSERT_NE(cy.Await(Kind::Joined), nullptr);
  EXPECT_EQ(bo.s->LocalSlot(), 2);
  EXPECT_EQ(cy.s->LocalSlot(), 3);
  ASSERT_NE(bo.Await([](const SessionEvent& e) {
    return e.kind == Kind::RosterChanged && e.roster.players.size() == 3;
  }),
            nullptr);
  ASSERT_NE(host.Await([](const SessionEvent& e) {
    return e.kind == Kind::RosterChanged && e.roster.players.size() == 3;
  }),
            nullptr);
  EXPECT_EQ(Names(host.s->roster()), "Rings 3: 1 Ada, 2 Bo, 3 Cy");
  EXPECT_EQ(bo.s->roster(), host.s->roster());
  EXPECT_EQ(cy.s->roster(), host.s->roster());
  EXPECT_EQ(Ships(host.s->roster()).size(), 3u);

  // Everyone sends at once; the host's numbering is the order everywhere,
  // the senders' own commands included.
  for (int i = 0; i < 5; ++i) {
    host.Say("CHT a" + std::to_string(i));
    bo.Say("CHT b" + std::to_string(i));
    cy.Say("CHT c" + std::to_string(i));
  }
  for (Peer* p : {&host, &bo, &cy}) {
    for (std::string last : {"CHT a4", "CHT b4", "CHT c4"})
      ASSERT_NE(p->AwaitCommand(last), nullptr);
  }
  EXPECT_EQ(host.Commands().size(), 15u);
  EXPECT_EQ(bo.Commands(), host.Commands());
  EXPECT_EQ(cy.Commands(), host.Commands());
}

TEST(Session, OverIPv6Too) {
  HostOptions o = Hosting(2);
  o.bindAddress = "::1";
  std::unique_ptr<Session> s;
  try {
    s = Session::Host(o);
  } catch (const NetError& e) {
    GTEST_SKIP() << "no IPv6 loopback here: " << e.what();
  }
  Peer host{std::move(s), {}};
  JoinOptions j;
  j.host = "::1";
  j.port = host.s->Port();
  j.playerName = "Bo";
  Peer bo{Session::Join(j), {}};
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  bo.Say("CHT six");
  ASSERT_NE(host.AwaitCommand("CHT six"), nullptr);
}

TEST(Session, JoinsAreRefusedWithTheirReason) {
  Peer host = HostPeer(Hosting(2));
  Peer old = JoinPeer(host, "Old", "", "kelvaro-net-0");
  const SessionEvent* r = old.Await(Kind::Refused);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refusal, Refusal::Version);
  // The first version said hello with its name where the nonce is now; it
  // is told the version too.
  RawPeer first(host.s->Port());
  ByteWriter hello;
  hello.Str("kelvaro-net-1");
  hello.Str("Old");
  first.Frame(FrameType::Hello, hello.bytes);
  const auto refusal = first.Read();
  ASSERT_TRUE(refusal && refusal->first == FrameType::Refuse);
  EXPECT_EQ(refusal->second,
            std::vector<std::uint8_t>{static_cast<std::uint8_t>(Refusal::Version)});

  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  Peer late = JoinPeer(host, "Late");
  r = late.Await(Kind::Refused);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refusal, Refusal::Full);
  EXPECT_EQ(r->text, RefusalText(Refusal::Full));

  // Once every seat pressed Start nobody gets in, even into a freed slot.
  host.s->PressStart();
  bo.s->PressStart();
  ASSERT_NE(bo.Await(Kind::Begun), nullptr);
  bo.s->Close();
  ASSERT_NE(host.Await(Kind::PeerLeft), nullptr);
  Peer later = JoinPeer(host, "Later");
  r = later.Await(Kind::Refused);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refusal, Refusal::Started);
}

TEST(Session, NobodyListeningIsAFailedConnection) {
  std::uint16_t port = 0;
  {
    // A port that was free a moment ago and has no listener now.
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    port = a.local_endpoint().port();
  }
  JoinOptions o;
  o.host = "127.0.0.1";
  o.port = port;
  o.playerName = "Bo";
  Peer bo{Session::Join(o), {}};
  const SessionEvent* r = bo.Await(Kind::Refused);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refusal, Refusal::ConnectFailed);
}

TEST(Session, AHostThatNeverAnswersTimesOut) {
  // Something listens (the system completes the connection) but says nothing.
  asio::io_context io;
  asio::ip::tcp::acceptor mute(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  JoinOptions o;
  o.host = "127.0.0.1";
  o.port = mute.local_endpoint().port();
  o.playerName = "Bo";
  o.connectTimeout = 300ms;
  Peer bo{Session::Join(o), {}};
  const SessionEvent* r = bo.Await(Kind::Refused);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refusal, Refusal::TimedOut);
  EXPECT_EQ(r->text, "The connection timed out.");
}

TEST(Session, PasswordIsCheckedWithoutBeingSent) {
  Peer host = HostPeer(Hosting(3, "orbit"));
  Peer wrong = JoinPeer(host, "Eve", "orbiT");
  const SessionEvent* r = wrong.Await(Kind::Refused);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->text, "The password is not right.");
  Peer none = JoinPeer(host, "Nil");
  r = none.Await(Kind::Refused);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refusal, Refusal::Password);

  Peer bo = JoinPeer(host, "Bo", "orbit");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  EXPECT_EQ(bo.s->LocalSlot(), 2);
  // Frames now carry MACs both ways.
  bo.Say("CHT hello");
  host.Say("CHT back");
  for (Peer* p : {&host, &bo}) {
    ASSERT_NE(p->AwaitCommand("CHT hello"), nullptr);
    ASSERT_NE(p->AwaitCommand("CHT back"), nullptr);
  }
  EXPECT_EQ(bo.Commands(), host.Commands());
}

TEST(Session, LobbyDepartureRenumbersTheSlotsAfterIt) {
  Peer host = HostPeer(Hosting(4));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  Peer cy = JoinPeer(host, "Cy");
  ASSERT_NE(cy.Await(Kind::Joined), nullptr);
  Peer di = JoinPeer(host, "Di");
  ASSERT_NE(di.Await(Kind::Joined), nullptr);
  bo.s->Close();
  // The change that took a player out (an earlier one also had three).
  auto renumbered = [](const SessionEvent& e) {
    return e.kind == Kind::RosterChanged &&
           std::find(e.renumbered.begin(), e.renumbered.end(), 0) != e.renumbered.end();
  };
  for (Peer* p : {&host, &cy, &di}) ASSERT_NE(p->Await(renumbered), nullptr);
  EXPECT_EQ(cy.Await(renumbered)->renumbered, (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(cy.s->LocalSlot(), 2);
  EXPECT_EQ(di.s->LocalSlot(), 3);
  EXPECT_EQ(Names(host.s->roster()), "Rings 4: 1 Ada, 2 Cy, 3 Di");
  EXPECT_EQ(di.s->roster(), host.s->roster());
  // A newcomer takes the next slot, within the count.
  Peer ed = JoinPeer(host, "Ed");
  ASSERT_NE(ed.Await(Kind::Joined), nullptr);
  EXPECT_EQ(ed.s->LocalSlot(), 4);
  // Commands carry the new slots.
  di.Say("CHT di");
  const SessionEvent* c = host.AwaitCommand("CHT di");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->slot, 3);
}

TEST(Session, AfterTheStartALeaverKeepsTheSlotAndOnlyTheHostSaysSo) {
  Peer host = HostPeer(Hosting(3));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  Peer cy = JoinPeer(host, "Cy");
  ASSERT_NE(cy.Await(Kind::Joined), nullptr);
  for (Peer* p : {&host, &bo, &cy}) p->s->PressStart();
  for (Peer* p : {&host, &bo, &cy}) ASSERT_NE(p->Await(Kind::Begun), nullptr);
  cy.s->Close();
  for (Peer* p : {&host, &bo}) {
    const SessionEvent* left = p->Await(Kind::PeerLeft);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->slot, 3);
    EXPECT_EQ(left->text, "Cy");
    EXPECT_TRUE(p->s->Gone(3));
    EXPECT_EQ(p->s->roster().players.size(), 3u);
  }
}

// The lobby counts one Start per seat that is there: a text that looks like
// a game's start does nothing, a Start sent twice counts once, and a seat
// left before the start is free again with the starts counted afresh.
TEST(Session, StartsAreTheSessionsOwnOncePerSeatAndASeatLeftIsFreeAgain) {
  Peer host = HostPeer(Hosting(3));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  RawPeer raw(host.s->Port());
  ASSERT_TRUE(raw.Seat("Raw"));
  raw.Command("NPJ ");
  raw.Frame(FrameType::Start, {});
  raw.Frame(FrameType::Start, {});
  host.s->PressStart();
  ASSERT_NE(host.Await([](const SessionEvent& e) {
    return e.kind == Kind::RosterChanged && e.roster.players.size() == 3 &&
           e.roster.players[0].started && e.roster.players[2].started;
  }),
            nullptr);
  EXPECT_FALSE(host.s->Started());
  // Raw goes before Bo pressed Start: its seat is free, its start forgotten.
  raw.socket.close();
  ASSERT_NE(host.Await(Kind::PeerLeft), nullptr);
  bo.s->PressStart();
  Peer cy = JoinPeer(host, "Cy");
  ASSERT_NE(cy.Await(Kind::Joined), nullptr);
  EXPECT_EQ(cy.s->LocalSlot(), 3);
  EXPECT_FALSE(host.s->Started());
  cy.s->PressStart();
  for (Peer* p : {&host, &bo, &cy}) ASSERT_NE(p->Await(Kind::Begun), nullptr);
  EXPECT_EQ(Names(bo.s->roster()), "Rings 3: 1 Ada, 2 Bo, 3 Cy");
}

// Ships are unique: a newcomer gets a free one, the arrows skip taken ones,
// and names are told apart.
TEST(Session, ShipsAreUniqueAndNamesToldApart) {
  Peer host = HostPeer(Hosting(4));
  std::vector<Peer> joiners;
  for (const char* name : {"Ada", "Ada", "Player"}) {
    joiners.push_back(JoinPeer(host, name));
    ASSERT_NE(joiners.back().Await(Kind::Joined), nullptr);
  }
  for (int step : {1, 1, -1, 1, 1, 1, 1, 1}) {
    for (auto& j : joiners) j.s->PickShip(step);
    host.s->PickShip(step);
  }
  // A joiner's ship frames reach the host before its command, and the host's
  // rosters reach every joiner before the order that follows them.
  for (std::size_t i = 0; i < joiners.size(); ++i) joiners[i].Say("CHT " + std::to_string(i));
  for (const char* c : {"CHT 0", "CHT 1", "CHT 2"}) ASSERT_NE(host.AwaitCommand(c), nullptr);
  host.Say("CHT host");
  for (auto& j : joiners) {
    for (const char* c : {"CHT 0", "CHT 1", "CHT 2", "CHT host"})
      ASSERT_NE(j.AwaitCommand(c), nullptr);
  }
  EXPECT_EQ(Names(host.s->roster()), "Rings 4: 1 Ada, 2 Ada 2, 3 Ada 3, 4 Player");
  EXPECT_EQ(Ships(host.s->roster()).size(), 4u);
  for (auto& j : joiners) EXPECT_EQ(Ships(j.s->roster()), Ships(host.s->roster()));
}

// A saved game's seats as the roster shows them: "slot name<ship>[player|-|out]+".
std::string Seats(const Roster& r) {
  std::string out;
  for (const auto& p : r.players) {
    out += std::to_string(p.slot) + " " + p.name + "<" + std::to_string(p.ship) + ">[" +
           (p.out              ? "out"
            : p.player.empty() ? "-"
                               : p.player) +
           "]" + (p.started ? "+" : "") + ", ";
  }
  return out;
}

// A saved game going on: every seat shows from the start, the host sits in
// the first, a joiner gets the free seat of his name or the first free one
// (never one already out of the game), moves to a free one with the arrows,
// frees his seat when he leaves, and the game begins when the host and
// everyone seated have started; a seat nobody took stays free.
TEST(Session, ASavedGamesSeatsAreTakenByNameOrChosen) {
  HostOptions o = Hosting(2);
  o.savedSeats = {{"Ann", 1}, {"Bob", 3}, {"Cy", 4, true}, {"Dee", 3}};
  Peer host = HostPeer(o);
  Peer bob = JoinPeer(host, "bob");
  ASSERT_NE(bob.Await(Kind::Joined), nullptr);
  EXPECT_EQ(bob.s->LocalSlot(), 2);  // his own seat
  Peer cy = JoinPeer(host, "Cy");
  ASSERT_NE(cy.Await(Kind::Joined), nullptr);
  EXPECT_EQ(cy.s->LocalSlot(), 4);  // his is out of the game: the first free one
  EXPECT_EQ(Seats(cy.s->roster()), "1 Ann<1>[Ada], 2 Bob<3>[bob], 3 Cy<4>[out], 4 Dee<3>[Cy], ");
  Peer eve = JoinPeer(host, "Eve");
  const SessionEvent* r = eve.Await(Kind::Refused);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->refusal, Refusal::Full);

  // No free seat to move to; then Bob goes, and his seat is free.
  cy.s->PickShip(-1);
  cy.Say("CHT after the arrow");  // the host takes a joiner's frames in order
  ASSERT_NE(host.AwaitCommand("CHT after the arrow"), nullptr);
  bob.s->Close();
  ASSERT_NE(cy.Await([](const SessionEvent& e) {
    return e.kind == Kind::RosterChanged && e.roster.players[1].player.empty();
  }),
            nullptr);
  EXPECT_EQ(cy.s->LocalSlot(), 4);
  cy.s->PickShip(+1);  // past the host's seat to Bob's
  ASSERT_NE(
      cy.Await([](const SessionEvent& e) { return e.kind == Kind::RosterChanged && e.slot == 2; }),
      nullptr);
  EXPECT_EQ(cy.s->LocalSlot(), 2);

  host.s->PressStart();
  ASSERT_NE(host.Await([](const SessionEvent& e) {
    return e.kind == Kind::RosterChanged && e.roster.players[0].started;
  }),
            nullptr);
  EXPECT_FALSE(host.s->Started());  // Cy has not started yet
  cy.s->PressStart();
  for (Peer* p : {&host, &cy}) ASSERT_NE(p->Await(Kind::Begun), nullptr);
  EXPECT_EQ(Seats(cy.s->roster()), "1 Ann<1>[Ada]+, 2 Bob<3>[Cy]+, 3 Cy<4>[out], 4 Dee<3>[-], ");
  EXPECT_EQ(cy.s->roster(), host.s->roster());
  // The session's commands carry the seat's slot.
  cy.Say("CHT cy");
  const SessionEvent* c = host.AwaitCommand("CHT cy");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->slot, 2);
}

TEST(Session, TheHostLeavingEndsTheSession) {
  Peer host = HostPeer(Hosting(3));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  Peer cy = JoinPeer(host, "Cy");
  ASSERT_NE(cy.Await(Kind::Joined), nullptr);
  host.s->Close();
  ASSERT_NE(bo.Await(Kind::HostLeft), nullptr);
  ASSERT_NE(cy.Await(Kind::HostLeft), nullptr);
}

// Once the keys are agreed every frame must open with them; one that does
// not ends its sender's connection, and nothing after it counts.
TEST(Session, AFrameThatDoesNotOpenEndsItsConnection) {
  const auto command = [](const std::string& text) {
    ByteWriter w;
    w.Str(text);
    return w.bytes;
  };
  struct Case {
    const char* what;
    std::function<std::vector<std::uint8_t>(RawPeer&)> bytes;
  };
  const Case cases[] = {
      {"sealed under another key",
       [&](RawPeer& raw) {
         Key forged = *raw.sendKey;
         forged[0] ^= 1;
         return EncodeFrame(FrameType::Command, command("CHT bad"), &forged, raw.sent++);
       }},
      {"a byte changed",
       [&](RawPeer& raw) {
         auto bytes = raw.Encode(FrameType::Command, command("CHT bad"));
         bytes[6] ^= 0x20;
         return bytes;
       }},
      {"repeated",
       [&](RawPeer& raw) {
         auto bytes = raw.Encode(FrameType::Command, command("CHT once"));
         bytes.insert(bytes.end(), bytes.begin(), bytes.end());
         return bytes;
       }},
      {"one left out",
       [&](RawPeer& raw) {
         raw.Encode(FrameType::Command, command("CHT lost"));
         return raw.Encode(FrameType::Command, command("CHT bad"));
       }},
      {"in clear", [&](RawPeer&) { return EncodeFrame(FrameType::Command, command("CHT bad")); }},
  };
  for (const char* password : {"", "pw"}) {
    Peer host = HostPeer(Hosting(3, password));
    Peer bo = JoinPeer(host, "Bo", password);
    ASSERT_NE(bo.Await(Kind::Joined), nullptr);
    for (const Case& c : cases) {
      host.seen.clear();
      RawPeer raw(host.s->Port());
      ASSERT_TRUE(raw.Seat("Raw", password));
      raw.Write(c.bytes(raw));
      raw.Command("CHT after");
      EXPECT_TRUE(raw.ClosedByHost()) << c.what;
      const SessionEvent* left = host.Await(Kind::PeerLeft);
      ASSERT_NE(left, nullptr) << c.what;
      EXPECT_EQ(left->text, "Raw");
      const std::string line = std::string("CHT past ") + c.what;
      bo.Say(line);
      ASSERT_NE(host.AwaitCommand(line), nullptr) << c.what;
      ASSERT_NE(bo.AwaitCommand(line), nullptr) << c.what;
      for (const auto& e : host.seen) {
        EXPECT_FALSE(e.kind == Kind::Command && (e.text == "CHT bad" || e.text == "CHT after"))
            << c.what << ": " << e.text;
      }
    }
  }
}

TEST(Session, ABrokenFrameDropsOnlyItsSender) {
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    const char* what;
    bool seated;
    std::function<Bytes(RawPeer&)> bytes;  // sealed as the peer's next frame when seated
  };
  const auto fixed = [](Bytes b) { return [b](RawPeer&) { return b; }; };
  const auto sealed = [](FrameType t, Bytes payload) {
    return [t, payload](RawPeer& raw) { return raw.Encode(t, payload); };
  };
  const auto big = [] {
    Bytes b{0x70, 0x11, 0x01, 0x00};  // 70000 bytes announced
    b.resize(4 + 1000, 7);
    return b;
  }();
  const Case cases[] = {
      {"empty frame", true, fixed({0, 0, 0, 0})},
      {"over 64 KiB", true, fixed(big)},
      {"unknown type", true, sealed(static_cast<FrameType>(99), {1})},
      {"a host's frame", true, sealed(FrameType::Ordered, {1, 2, 3})},
      {"a handshake frame again", true, sealed(FrameType::Join, {2, 0, 'B', 'o'})},
      {"a command with junk after it", true, sealed(FrameType::Command, {1, 0, 'X', 'Y'})},
      {"a command before hello", false, fixed(EncodeFrame(FrameType::Command, Bytes{1, 0, 'X'}))},
      {"garbage", false, fixed({0xff, 0xff, 0xff, 0xff, 1, 2, 3})},
  };
  Peer host = HostPeer(Hosting(4));
  Peer bo = JoinPeer(host, "Bo");
  ASSERT_NE(bo.Await(Kind::Joined), nullptr);
  int round = 0;
  for (const Case& c : cases) {
    host.seen.clear();
    RawPeer raw(host.s->Port());
    if (c.seated) {
      ASSERT_TRUE(raw.Seat("Raw")) << c.what;
    }
    raw.Write(c.bytes(raw));
    EXPECT_TRUE(raw.ClosedByHost()) << c.what;
    if (c.seated) {
      const SessionEvent* left = host.Await(Kind::PeerLeft);
      ASSERT_NE(left, nullptr) << c.what;
      EXPECT_EQ(left->text, "Raw");
    }
    // The others play on.
    const std::string line = "CHT still " + std::to_string(round++);
    bo.Say(line);
    ASSERT_NE(host.AwaitCommand(line), nullptr) << c.what;
    ASSERT_NE(bo.AwaitCommand(line), nullptr) << c.what;
  }
  EXPECT_EQ(host.s->roster().players.size(), 2u);
  EXPECT_EQ(bo.s->LocalSlot(), 2);
}

TEST(Session, ASilentPeerHasLeft) {
  HostOptions o = Hosting(3);
  o.silenceLimit = 300ms;
  Peer host = HostPeer(o);
  RawPeer raw(host.s->Port());
  ASSERT_TRUE(raw.Seat("Quiet"));
  // It never speaks again, not even a heartbeat.
  const SessionEvent* e = host.Await(Kind::PeerLeft);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text, "Quiet");
  EXPECT_TRUE(raw.ClosedByHost());
  ASSERT_NE(host.Await([](const SessionEvent& e) {
    return e.kind == Kind::RosterChanged && e.roster.players.size() == 1;
  }),
            nullptr);
}

}  // namespace
}  // namespace kelvaro::net
