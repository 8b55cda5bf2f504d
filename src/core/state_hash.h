// The fields of the game every computer shares, listed once. The game's
// bytes (GameBytes: what a computer that drifted apart is sent to go on
// from), its hash (two computers agree when their hashes do), the comparison
// of two games and the text that shows a game (a desync log, the simulator's
// JSON) are all made from this one list, so a new field cannot be forgotten
// by one of them: add it to Game and here, and the size check below reminds
// whoever adds a field to Game alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/game.h"

namespace kelvaro {

// Calls f(name, field) for every field of the shared game, in a fixed order.
template <typename G, typename F>
void VisitGameFields(G& g, F&& f) {
  f("Squares", g.Squares);
  f("Players", g.Players);
  f("AlienDeck", g.AlienDeck);
  f("NewsDeck", g.NewsDeck);
  f("TurnScreen", g.TurnScreen);
  f("CurrentPlayer", g.CurrentPlayer);
  f("PlayerCount", g.PlayerCount);
  f("Die1", g.Die1);
  f("Die2", g.Die2);
  f("DiceSum", g.DiceSum);
  f("TargetSquare", g.TargetSquare);
  f("TokenMoving", g.TokenMoving);
  f("CardMove", g.CardMove);
  f("MovingBack", g.MovingBack);
  f("Pot", g.Pot);
  f("CardDue", g.CardDue);
  f("GroupComplete", g.GroupComplete);
  f("Winner", g.Winner);
  f("StartMoney", g.StartMoney);
  f("NetworkGame", g.NetworkGame);
  f("NoGameRunning", g.NoGameRunning);
  f("StartedCount", g.StartedCount);
  f("SelectedSquare", g.SelectedSquare);
  f("MortgageMode", g.MortgageMode);
  f("OwnSide", g.OwnSide);
  f("PartnerSide", g.PartnerSide);
  f("PartnerIsComputer", g.PartnerIsComputer);
  f("ComputerAccepts", g.ComputerAccepts);
  f("ProposalPending", g.ProposalPending);
  f("Actions", g.Actions);
}

// The shared game as bytes, field by field in the list's order, numbers
// little-endian, records as in the game's files.
std::vector<std::uint8_t> GameBytes(const Game& g);
// Reads GameBytes back into a game (its shell stays). Bytes from a peer are
// outside input: the wrong length, or a field no game can hold, gives
// nothing and changes nothing.
bool ReadGameBytes(std::span<const std::uint8_t> bytes, Game& g);
// One number for the shared game (64-bit FNV-1a of GameBytes).
std::uint64_t StateHash(const Game& g);
// The shared game as text, a field a line ("Pot: 250"), for people to read.
std::string GameText(const Game& g);

}  // namespace kelvaro
