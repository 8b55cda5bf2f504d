/*
 * Gives a game its starting values: the action flags from a table, and the four seats with their
 * money. SetUpNewPlayers leaves the board, the decks and the action flags as they are.
 */
#include "core/game.h"

namespace kelvaro {
namespace {

struct ActionRow {
  const char* name;
  bool enabled;
  bool visible;
};

// Looked up by the number of a TGameAction, so the rows must stay in the order of that enum.
constexpr std::array<ActionRow, kActionCount> kActionTable{{
    {"actDice", true, true},
    {"actBuyLand", false, true},
    {"actPay", true, false},
    {"actWait", true, false},
    {"actNext", false, false},
    {"actTrade", true, true},
    {"actUseCard", true, false},
    {"actCardOK", true, true},
}};

}  // namespace

const char* ActionName(TGameAction action) {
  return kActionTable[action].name;
}

TGameActions::TGameActions() {
  for (int i = 0; i < kActionCount; ++i) {
    Items[i] = {kActionTable[i].enabled, kActionTable[i].visible};
  }
}

Game::Game() = default;

void SetUpNewPlayers(Game& g, std::int32_t startMoney) {
  g.StartMoney = startMoney;
  // Nobody is on turn yet. Current() must not be used until this is 1 to 4, as player 0 has no
  // entry in Players.
  g.CurrentPlayer = 0;
  g.Pot = 0;
  g.PlayerCount = 4;
  for (int p = 1; p <= 4; ++p) {
    TPlayer& pl = g.Player(p);
    pl.Money = startMoney;
    pl.Position = 0;
    pl.Name.assign("Player " + std::to_string(p));
    pl.Token = static_cast<std::uint8_t>(p);
    pl.Bankrupt = 0;
    pl.Unused28 = 5;
    pl.InHospital = 0;
    pl.HasReleaseCard = 0;
    pl.HospitalTurns = 0;
    pl.Human = p == 1 ? 1 : 0;
  }
}

}  // namespace kelvaro
