// A seat lives apart from its connection: a lost joiner keeps his seat and
// takes it back with his key; a wrong key, or none, does not get it (unless
// the host's player allows); a removed seat and a game that is over take
// nobody back.
#include <gtest/gtest.h>

#include "net/seats.h"
#include "net/session_peers.h"

namespace kelvaro::net::test {
namespace {

SeatKey KeyOf(std::uint8_t b) {
  SeatKey k{};
  k.fill(b);
  return k;
}

Peer JoinWithKey(const Peer& host, const std::string& name, std::optional<SeatKey> key) {
  JoinOptions o;
  o.host = "127.0.0.1";
  o.port = host.s->Port();
  o.playerName = name;
  o.keyFor = [key](std::uint64_t) { return key; };
  return Peer{Session::Join(std::move(o)), {}};
}

TEST(Seats, WhoTakesASeatAfterTheStart) {
  Seats s("Rings", "Ada", 3, 1500, {});
  s.Sit("Bo");
  s.Sit("Cy");
  s.SetKey(2, KeyOf(2));
  s.SetKey(3, KeyOf(3));
  for (int slot = 1; slot <= 3; ++slot) s.PressStart(slot);
  ASSERT_TRUE(s.Begun());
  s.Lose(2);
  using K = SeatAnswer::Kind;
  struct Case {
    const char* name;
    std::optional<SeatKey> key;
    K kind;
    int slot;
  };
  const Case cases[] = {
      {"Bo", KeyOf(2), K::Back, 2},         // his key
      {"Eve", KeyOf(2), K::Back, 2},        // the key, whatever the name
      {"Cy", KeyOf(3), K::Back, 3},         // a seat still held: its key takes it over
      {"Bo", KeyOf(9), K::WrongKey, 0},     // a key of no seat
      {"bo", std::nullopt, K::Ask, 2},      // the lost seat's name, no key
      {"Cy", std::nullopt, K::Started, 0},  // not lost: nobody asks for it
      {"Di", std::nullopt, K::Started, 0},
  };
  for (const Case& c : cases) {
    const SeatAnswer a = s.Rejoin(c.name, c.key);
    EXPECT_EQ(a.kind, c.kind) << c.name;
    EXPECT_EQ(a.slot, c.slot) << c.name;
  }
  EXPECT_EQ(s.LostNames(), std::vector<std::string>{"Bo"});
  s.GiveUp(2);
  EXPECT_EQ(s.Rejoin("Bo", KeyOf(2)).kind, K::Over);
  EXPECT_TRUE(s.LostNames().empty());
  s.End();
  EXPECT_EQ(s.Rejoin("Cy", KeyOf(3)).kind, K::Over);
}

struct Begun {
  Peer host;
  Peer bo;
  SeatKey key{};
};

Begun TwoPlayersBegin(HostOptions o) {
  Begun b{HostPeer(std::move(o)), {}};
  b.bo = JoinPeer(b.host, "Bo");
  const SessionEvent* joined = b.bo.Await(Kind::Joined);
  EXPECT_TRUE(joined && joined->seatKey);
  if (joined && joined->seatKey) b.key = *joined->seatKey;
  b.host.s->PressStart();
  b.bo.s->PressStart();
  EXPECT_NE(b.host.Await(Kind::Begun), nullptr);
  EXPECT_NE(b.bo.Await(Kind::Begun), nullptr);
  return b;
}

TEST(Rejoin, ALostJoinerKeepsHisSeatAndOnlyHisKeyTakesItBack) {
  HostOptions o = Hosting(2);
  o.lostWait = 3600s;
  Begun b = TwoPlayersBegin(o);
  b.bo.s->Drop();  // the link is lost: no word to the host
  const SessionEvent* lost = b.host.Await(Kind::SeatLost);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->slot, 2);
  EXPECT_EQ(lost->text, "Bo");
  for (const auto& e : b.host.seen) EXPECT_NE(e.kind, Kind::PeerLeft);

  Peer wrong = JoinWithKey(b.host, "Bo", KeyOf(1));
  const SessionEvent* refused = wrong.Await(Kind::Refused);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->refusal, Refusal::SeatKey);

  Peer back = JoinWithKey(b.host, "Bo", b.key);
  const SessionEvent* rejoined = back.Await(Kind::Joined);
  ASSERT_NE(rejoined, nullptr);
  EXPECT_TRUE(rejoined->rejoined);
  EXPECT_EQ(rejoined->slot, 2);
  ASSERT_NE(b.host.Await(Kind::SeatBack), nullptr);
  // He goes on from the host's game, then from its order.
  b.host.Say("CHT Ada: before");
  b.host.s->SendState(2, {1, 2, 3});
  b.host.Say("CHT Ada: after");
  const SessionEvent* state = back.Await(Kind::State);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->state, (std::vector<std::uint8_t>{1, 2, 3}));
  ASSERT_NE(back.AwaitCommand("CHT Ada: after"), nullptr);
  for (const auto& e : back.seen) EXPECT_NE(e.text, "CHT Ada: before");

  // The game is over: nobody takes a seat any more, and every joiner hears so.
  b.host.s->EndGame();
  ASSERT_NE(back.Await(Kind::GameOver), nullptr);
  Peer late = JoinWithKey(b.host, "Bo", b.key);
  const SessionEvent* over = late.Await(Kind::Refused);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->refusal, Refusal::Over);
}

TEST(Rejoin, WithoutTheKeyTheHostsPlayerDecidesAndARemovedSeatIsGone) {
  HostOptions o = Hosting(2);
  o.lostWait = 3600s;
  Begun b = TwoPlayersBegin(o);
  b.bo.s->Drop();
  ASSERT_NE(b.host.Await(Kind::SeatLost), nullptr);

  Peer refused = JoinWithKey(b.host, "Bo", std::nullopt);
  const SessionEvent* asked = b.host.Await(Kind::SeatAsked);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->slot, 2);
  b.host.s->AllowSeat(2, false);
  const SessionEvent* no = refused.Await(Kind::Refused);
  ASSERT_NE(no, nullptr);
  EXPECT_EQ(no->refusal, Refusal::NotAllowed);

  b.host.seen.clear();
  Peer allowed = JoinWithKey(b.host, "Bo", std::nullopt);
  ASSERT_NE(b.host.Await(Kind::SeatAsked), nullptr);
  b.host.s->AllowSeat(2, true);
  const SessionEvent* joined = allowed.Await(Kind::Joined);
  ASSERT_NE(joined, nullptr);
  EXPECT_TRUE(joined->rejoined);
  ASSERT_TRUE(joined->seatKey);
  EXPECT_NE(*joined->seatKey, b.key);  // the old key may be in other hands

  // Removed: his squares go back to the bank (the host's game orders it on
  // PeerLeft) and no key brings him back.
  b.host.s->RemoveSeat(2);
  const SessionEvent* left = b.host.Await(Kind::PeerLeft);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->slot, 2);
  Peer again = JoinWithKey(b.host, "Bo", *joined->seatKey);
  const SessionEvent* over = again.Await(Kind::Refused);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->refusal, Refusal::Over);
}

TEST(Rejoin, TheWaitForALostPlayerHasAnEnd) {
  HostOptions o = Hosting(2);
  o.lostWait = 200ms;
  Begun b = TwoPlayersBegin(o);
  b.bo.s->Drop();
  const SessionEvent* over = b.host.Await(Kind::LostWaitOver);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->slot, 2);
}

TEST(Rejoin, AJoinerThatLosesTheHostIsToldSoAndOneThatHearsGoodbyeThatItLeft) {
  {
    Begun b = TwoPlayersBegin(Hosting(2));
    b.host.s->Drop();
    ASSERT_NE(b.bo.Await(Kind::LinkLost), nullptr);
    for (const auto& e : b.bo.seen) EXPECT_NE(e.kind, Kind::HostLeft);
  }
  {
    Begun b = TwoPlayersBegin(Hosting(2));
    b.host.s->Close();
    ASSERT_NE(b.bo.Await(Kind::HostLeft), nullptr);
  }
}

}  // namespace
}  // namespace kelvaro::net::test
