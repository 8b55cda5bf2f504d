// The bounds every game keeps (core/bounds.h): the host's game a joiner
// takes, and the games the rules make from any game within them.
#include "core/bounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "core/commands.h"
#include "core/state_hash.h"
#include "core/trade.h"
#include "rules_fixture.h"

namespace kelvaro {
namespace {

using testing::BoardGame;

// A game that came from a host is taken only within the bounds; a damaged
// one is told by what lies outside them and changes nothing.
TEST(Bounds, AHostsGameBeyondThemIsNotTaken) {
  struct Case {
    const char* what;
    std::function<void(Game&)> damage;
  };
  const Case cases[] = {
      // A start bonus, the pot or a rent would overflow this one's money.
      {"player 2 money", [](Game& g) { g.Player(2).Money = 2'147'483'600; }},
      {"player 3 money", [](Game& g) { g.Player(3).Money = -kMaxMoney - 1; }},
      {"pot", [](Game& g) { g.Pot = kMaxMoney + 1; }},
      {"trade offer", [](Game& g) { g.OwnSide.Money = -1; }},
      {"trade offer", [](Game& g) { g.PartnerSide.Money = kMaxMoney + 1; }},
      {"trade offer", [](Game& g) { g.OwnSide.Value = -kMaxMoney - 1; }},
      {"start money", [](Game& g) { g.StartMoney = kMaxMoney + 1; }},
      {"player 1 token", [](Game& g) { g.Player(1).Token = 7; }},
      {"player 4 human flag", [](Game& g) { g.Player(4).Human = 2; }},
      {"player 2 hospital stay", [](Game& g) { g.Player(2).InHospital = 1; }},
      {"square 3 prices", [](Game& g) { g.Square(3).Rent[5] = 2'000'000'000; }},
      {"square 0 owner", [](Game& g) { g.Square(0).Owner = 2; }},
      {"dice", [](Game& g) { g.Die1 = 3; }},
      {"started count", [](Game& g) { g.StartedCount = 5; }},
      {"trade flags", [](Game& g) { g.ProposalPending = 2; }},
      {"game flags", [](Game& g) { g.NetworkGame = 7; }},
  };
  const Game good = BoardGame();
  ASSERT_EQ(OutOfBounds(good), "");
  for (const Case& c : cases) {
    Game sent = good;
    c.damage(sent);
    EXPECT_EQ(OutOfBounds(sent), c.what);
    Game mine = BoardGame();
    mine.Pot = 50;
    const auto before = GameBytes(mine);
    EXPECT_FALSE(ReadGameBytes(GameBytes(sent), mine)) << c.what;
    EXPECT_TRUE(GameBytes(mine) == before) << c.what;
  }
  // At the bounds themselves a game is taken.
  Game edge = good;
  edge.Player(1).Money = kMaxMoney;
  edge.Player(2).Money = -kMaxMoney;
  edge.Pot = kMaxMoney;
  Game mine = BoardGame();
  EXPECT_TRUE(ReadGameBytes(GameBytes(edge), mine));
  EXPECT_EQ(mine.Player(1).Money, kMaxMoney);
}

// Every command open to anyone, with every argument it may carry.
std::vector<std::pair<int, Command>> OpenCommands(const Game& g) {
  std::vector<Command> all;
  for (const CommandDef& d : CommandDefs()) {
    switch (d.key) {
      case CommandKey::DIC:
        for (int a = 1; a <= 6; ++a) {
          for (int b = 1; b <= 6; ++b) all.push_back(MakeCommand(d.key, a, b));
        }
        break;
      case CommandKey::CHN:
      case CommandKey::CHS:
        for (int k = 1; k <= 10; ++k) all.push_back(MakeCommand(d.key, k));
        break;
      case CommandKey::TRS:
        for (int p = 0; p <= 4; ++p) {
          for (int s = 0; s < kSquareCount; ++s) all.push_back(MakeCommand(d.key, p, s));
        }
        break;
      case CommandKey::TM1:
      case CommandKey::TM2:
        for (int step : kOfferSteps) all.push_back(MakeCommand(d.key, step));
        break;
      case CommandKey::BLH:
      case CommandKey::CBH:
        for (int s = 0; s < kSquareCount; ++s) all.push_back(MakeCommand(d.key, s));
        break;
      case CommandKey::BLD:
      case CommandKey::CBL:
        for (int n = 0; n <= 5; ++n) all.push_back(MakeCommand(d.key, n));
        break;
      case CommandKey::PLN:
      case CommandKey::NAM:
      case CommandKey::PIC:
      case CommandKey::NPJ:
      case CommandKey::CMP:
      case CommandKey::HUM:
      case CommandKey::CHT:
      case CommandKey::LFT:
        // The seats and the talk: no sums.
        break;
      default:
        all.push_back(MakeCommand(d.key));
    }
  }
  std::vector<std::pair<int, Command>> open;
  for (int by = 1; by <= g.PlayerCount; ++by) {
    for (const Command& c : all) {
      if (SenderAllowed(g, c, by) && CommandOpen(g, by, c)) open.emplace_back(by, c);
    }
  }
  return open;
}

// From games at the very edge of the bounds (the richest players, the
// deepest debts, a full pot), whatever commands follow, no sum overflows
// (the sanitizer build stops at one) and the game stays within the bounds.
TEST(Bounds, NoCommandLeavesThemFromAGameAtTheirEdge) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    Game g = BoardGame(2 + static_cast<int>(seed % 3));
    for (TPlayer& p : g.Players) p.Human = seed % 2 == 0 ? 1 : 0;
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto edge = [&] {
      const std::int32_t amounts[] = {kMaxMoney, -kMaxMoney, kMaxMoney - 1, 0};
      for (int p = 1; p <= 4; ++p) g.Player(p).Money = amounts[pick(4)];
      g.Pot = amounts[pick(4)] < 0 ? 0 : kMaxMoney;
    };
    edge();
    for (int step = 0; step < 600 && g.Winner == 0; ++step) {
      if (step % 50 == 49) edge();
      const auto open = OpenCommands(g);
      if (open.empty()) break;
      const auto& [by, c] = open[static_cast<std::size_t>(pick(static_cast<int>(open.size())))];
      ASSERT_EQ(Perform(g, by, c), Receipt::Performed) << EncodeCommand(c);
      ASSERT_EQ(OutOfBounds(g), "")
          << "seed " << seed << " step " << step << " after " << EncodeCommand(c);
    }
  }
}

}  // namespace
}  // namespace kelvaro
