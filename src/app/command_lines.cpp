#include "app/command_lines.h"

#include <algorithm>

#include "core/property.h"
#include "core/trade.h"

namespace kelvaro {
namespace {

bool Seat(const Game& g, int p) {
  return p >= 1 && p <= g.PlayerCount;
}

// "Tolmek, Quillon and 100", or "nothing".
std::string Items(const Game& g, const TTradeSide& side, bool withMoney) {
  std::vector<std::string> parts;
  const int count = std::clamp(side.Count, 0, kMaxOfferLands);
  for (int k = 0; k < count; ++k) {
    const int square = side.Lands[static_cast<std::size_t>(k)];
    if (square >= 0 && square < kSquareCount) parts.push_back(g.Square(square).Name.text());
  }
  if (withMoney && side.Money > 0) parts.push_back(std::to_string(side.Money));
  if (parts.empty()) return "nothing";
  std::string text = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) {
    text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  }
  return text;
}

// The trade between the player on turn and the partner, as it was done.
std::string Traded(const Game& g) {
  return PlayerName(g, g.CurrentPlayer) + " gave " + Items(g, g.OwnSide, true) + " to " +
         PlayerName(g, g.PartnerSide.Player) + " for " + Items(g, g.PartnerSide, true);
}

// Squares mortgaged to the bank or paid off.
std::string WithBank(const Game& g) {
  const std::string who = PlayerName(g, g.CurrentPlayer);
  if (g.MortgageMode == 1) {
    return who + " mortgaged " + Items(g, g.OwnSide, false) + " for " +
           std::to_string(g.PartnerSide.Money);
  }
  return who + " paid off " + Items(g, g.OwnSide, false) + " for " +
         std::to_string(g.OwnSide.Money);
}

std::string Houses(int n) {
  return std::to_string(n) + (n == 1 ? " house" : " houses");
}

}  // namespace

std::string PlayerName(const Game& g, int p) {
  if (p < 1 || p > 4) return "The bank";
  std::string name = g.Player(p).Name.text();
  return name.empty() ? "Player " + std::to_string(p) : name;
}

void CommandLines::Reset(const Game& g) {
  for (int i = 0; i < kSquareCount; ++i) houses_[static_cast<std::size_t>(i)] = g.Square(i).Houses;
}

std::vector<std::string> CommandLines::Told(const Game& g, int by, const Command& c) {
  std::vector<std::string> told;
  const int partner = g.PartnerSide.Player;
  switch (c.key) {
    case CommandKey::TRP:
      if (Seat(g, partner)) {
        told.push_back(PlayerName(g, by) + " offers " + PlayerName(g, partner) + " a trade");
      }
      break;
    case CommandKey::TRO:
      // A computer partner answers after its pause (CPA); the board is back
      // when the trade is done.
      if (g.TurnScreen != ssBoard) break;
      if (partner == 0) {
        if (g.OwnSide.Count > 0) told.push_back(WithBank(g));
      } else if (Seat(g, partner)) {
        if (by == partner) told.push_back(PlayerName(g, partner) + " accepts");
        told.push_back(Traded(g));
      }
      break;
    case CommandKey::TRC:
      // The partner refusing an offer; the player on turn's own cancel
      // changes nothing to tell.
      if (Seat(g, partner) && by == partner) told.push_back(PlayerName(g, partner) + " refuses");
      break;
    case CommandKey::CPA:
      if (g.ComputerAccepts != 0 && g.PartnerIsComputer != 0 && Seat(g, partner)) {
        told.push_back(Traded(g));
      }
      break;
    default:
      break;
  }
  // Houses built or sold, by a click or by the computer's steps.
  for (int i = 0; i < kSquareCount; ++i) {
    std::int8_t& before = houses_[static_cast<std::size_t>(i)];
    const int now = g.Square(i).Houses;
    if (now == before) continue;
    const int owner = g.Square(i).Owner;
    if (Seat(g, owner) && (c.key == CommandKey::BLD || c.key == CommandKey::CBL)) {
      const std::string where = " on " + std::string(g.Square(i).Name.text());
      told.push_back(PlayerName(g, owner) +
                     (now > before ? " built " + Houses(now - before) + where
                                   : " sold " + Houses(before - now) + where) +
                     " (" + std::to_string(now) + " now)");
    }
    before = static_cast<std::int8_t>(now);
  }
  return told;
}

}  // namespace kelvaro
