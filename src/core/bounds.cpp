/*
 * Checks that a game's values lie within the ranges its rules allow, and pulls sums of money back
 * into theirs. OutOfBounds runs four checks in turn and returns the text of the first failure,
 * such as "square 5 owner", or an empty string when all pass. It changes nothing. KeepInBounds is
 * the counterpart that does change the game, but it touches money only and reports nothing.
 */
#include "core/bounds.h"

#include <algorithm>

#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"

namespace kelvaro {
namespace {

// Both ends are included. The long long parameters let callers pass any of the narrower integer
// fields without losing the sign or the value.
bool In(long long v, long long lo, long long hi) {
  return v >= lo && v <= hi;
}

bool Money(long long v) {
  return In(v, -kMaxMoney, kMaxMoney);
}

// Flags are stored as bytes, so a value from 2 to 255 is possible and has to be refused.
bool Flag(std::uint8_t v) {
  return v <= 1;
}

std::string Squares(const Game& g) {
  for (int i = 0; i < kSquareCount; ++i) {
    const TLand& s = g.Square(i);
    const std::string at = "square " + std::to_string(i);
    if (!In(s.Owner, 0, 4)) return at + " owner";
    if (!In(s.Houses, 0, 5)) return at + " houses";
    if (!LandAmountsInRange(s)) return at + " prices";
    if (!Flag(s.IsUtility)) return at + " utility flag";
    if (!Flag(s.IsSpecial)) return at + " special flag";
    if (!Flag(s.IsStation)) return at + " starport flag";
    if (!Flag(s.Mortgaged)) return at + " mortgage flag";
    // What no game can reach: houses off the planets, an owner of a square
    // nobody can buy.
    const int group = GroupOf(i);
    // Houses need a street group, 1 to kStreetGroups. A square in a higher group may have an owner
    // but no houses, and one in group 0 may have neither.
    if (s.Houses > 0 && (group < 1 || group > kStreetGroups)) return at + " houses";
    if (s.Owner != 0 && group == 0) return at + " owner";
  }
  return {};
}

std::string Players(const Game& g) {
  // All four slots must be valid, even in a game with fewer players.
  for (int p = 1; p <= 4; ++p) {
    const TPlayer& pl = g.Player(p);
    const std::string at = "player " + std::to_string(p);
    if (!In(pl.Position, 0, kSquareCount - 1)) return at + " position";
    if (!In(pl.Token, 1, 6)) return at + " token";
    if (!Money(pl.Money)) return at + " money";
    if (!Flag(pl.Human)) return at + " human flag";
    if (!Flag(pl.Bankrupt)) return at + " bankrupt flag";
    if (!Flag(pl.InHospital)) return at + " hospital flag";
    if (!Flag(pl.HasReleaseCard)) return at + " release card flag";
    // A player in hospital must have 1 to 3 turns on the counter; for one outside, 0 is allowed as
    // well.
    if (!In(pl.HospitalTurns, pl.InHospital == 1 ? 1 : 0, 3)) return at + " hospital stay";
  }
  return {};
}

std::string Globals(const Game& g) {
  if (!In(g.PlayerCount, 2, 4)) return "player count";
  // The upper end is the player count, which the line above has already limited to 2 to 4.
  if (!In(g.CurrentPlayer, 1, g.PlayerCount)) return "current player";
  // The sum must match the dice: 3 and 4 need 7. Two zeros with a sum of 0 pass too.
  if (g.Die1 > 6 || g.Die2 > 6 || g.DiceSum != g.Die1 + g.Die2) return "dice";
  if (!In(g.TargetSquare, 0, kSquareCount - 1)) return "target square";
  if (!Money(g.Pot)) return "pot";
  if (!Flag(g.MovingBack)) return "walk direction";
  if (!Flag(g.TokenMoving)) return "walk flag";
  if (!Flag(g.CardMove)) return "card walk flag";
  if (!std::all_of(g.GroupComplete.begin(), g.GroupComplete.end(), Flag)) return "group flags";
  for (const TCardDeck* d : {&g.NewsDeck, &g.AlienDeck}) {
    if (!In(d->Current, 0, 10) || !std::all_of(d->Used.begin(), d->Used.end(), Flag)) {
      return "card deck";
    }
  }
  return {};
}

// What a saved game does not hold: the screen of the turn, the trade and the
// build, the counters of a network game.
std::string TurnState(const Game& g) {
  if (g.TurnScreen != ssBoard && g.TurnScreen != ssTrade && g.TurnScreen != ssBuild) {
    return "screen of the turn";
  }
  // -1 is accepted besides the real squares, unlike the target square above.
  if (!In(g.SelectedSquare, -1, kSquareCount - 1)) return "selected square";
  if (!In(g.CardDue, 0, 2)) return "card due";
  if (!In(g.Winner, 0, 4)) return "winner";
  if (!In(g.StartMoney, 0, kMaxMoney)) return "start money";
  if (!Flag(g.NetworkGame) || !Flag(g.NoGameRunning)) return "game flags";
  if (!In(g.StartedCount, 0, 4)) return "started count";
  if (!Flag(g.MortgageMode) || !Flag(g.PartnerIsComputer) || !Flag(g.ComputerAccepts) ||
      !Flag(g.ProposalPending)) {
    return "trade flags";
  }
  for (const TTradeSide* side : {&g.OwnSide, &g.PartnerSide}) {
    // The sums offered are never below nothing and never above what a player
    // can hold; their difference then fits any player's money.
    if (!In(side->Player, 0, 4) || !In(side->Count, 0, kMaxOfferLands) ||
        !In(side->Money, 0, kMaxMoney) || !Money(side->Value)) {
      return "trade offer";
    }
    // Every entry is checked whatever Count says, so unused places must hold a valid square number
    // too.
    for (std::int32_t land : side->Lands) {
      if (!In(land, 0, kSquareCount - 1)) return "trade offer";
    }
  }
  return {};
}

// The lower end defaults to the largest debt. Money on offer passes 0 instead: Clamp(-5) stays -5,
// while Clamp(-5, 0) gives 0.
std::int32_t Clamp(std::int32_t v, std::int32_t lo = -kMaxMoney) {
  return std::clamp(v, lo, kMaxMoney);
}

}  // namespace

std::string OutOfBounds(const Game& g) {
  // The list needs functions of one signature: each takes the game and returns an empty string for
  // no fault found.
  for (auto part : {Squares, Players, Globals, TurnState}) {
    std::string why = part(g);
    if (!why.empty()) return why;
  }
  return {};
}

// Limits the players' money, the pot and both trade sides to the ranges the checks above accept,
// so a sum that grew too large is cut to kMaxMoney and the excess is lost.
void KeepInBounds(Game& g) {
  for (TPlayer& p : g.Players) p.Money = Clamp(p.Money);
  g.Pot = Clamp(g.Pot);
  for (TTradeSide* side : {&g.OwnSide, &g.PartnerSide}) {
    side->Money = Clamp(side->Money, 0);
    side->Value = Clamp(side->Value);
  }
}

}  // namespace kelvaro
