/*
 * Turns applied commands into the event lines the players read, working from the game state each
 * command leaves behind. Told picks the wording by command key, and the helpers above it describe
 * both sides of the trade. Two things last from one call to the next: the number of offers in the
 * current trade and the house count last seen on each square. So Reset comes first for a game
 * begun or loaded, and Told must then see the commands in the order they were applied.
 */
#include "app/command_lines.h"

#include <algorithm>

#include "core/property.h"
#include "core/trade.h"

namespace kelvaro {
namespace {

// Seats count from 1, so 0, which stands for the bank as a trade partner, is no seat.
bool Seat(const Game& g, int p) {
  return p >= 1 && p <= g.PlayerCount;
}

// "Tolmek, Quillon and 100", or "nothing".
std::string Items(const Game& g, const TTradeSide& side, bool withMoney) {
  std::vector<std::string> parts;
  // The clamp keeps the index inside Lands whatever Count holds.
  const int count = std::clamp(side.Count, 0, kMaxOfferLands);
  for (int k = 0; k < count; ++k) {
    const int square = side.Lands[static_cast<std::size_t>(k)];
    if (square >= 0 && square < kSquareCount) parts.push_back(g.Square(square).Name.text());
  }
  // Money goes last, so it is listed after the squares.
  if (withMoney && side.Money > 0) parts.push_back(std::to_string(side.Money));
  if (parts.empty()) return "nothing";
  std::string text = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // With parts S6, S9 and 100, i = 1 adds ", S9" and i = 2, the last, adds " and 100".
    text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  }
  return text;
}

// The trade between the player on turn and the partner, as it was done.
std::string Traded(const Game& g) {
  // Told calls this after the trade was applied, so both sides must still hold what changed hands.
  return PlayerName(g, g.CurrentPlayer) + " gave " + Items(g, g.OwnSide, true) + " to " +
         PlayerName(g, g.PartnerSide.Player) + " for " + Items(g, g.PartnerSide, true);
}

// Squares mortgaged to the bank or paid off.
std::string WithBank(const Game& g) {
  const std::string who = PlayerName(g, g.CurrentPlayer);
  // The sum is on the partner's side for a mortgage, since the bank pays it, and on the player's
  // own side for a payoff.
  if (g.MortgageMode == 1) {
    return who + " mortgaged " + Items(g, g.OwnSide, false) + " for " +
           std::to_string(g.PartnerSide.Money);
  }
  return who + " paid off " + Items(g, g.OwnSide, false) + " for " +
         std::to_string(g.OwnSide.Money);
}

// "S6 and 50 for S39": what the player on turn gives for what the partner
// gives.
std::string Offer(const Game& g) {
  return Items(g, g.OwnSide, true) + " for " + Items(g, g.PartnerSide, true);
}

// "offer", "second offer", "offer 12": the offers of one trade told apart.
std::string NthOffer(int nth) {
  static const char* const kOrdinals[] = {"second",  "third",  "fourth", "fifth", "sixth",
                                          "seventh", "eighth", "ninth",  "tenth"};
  // The table starts at "second": 2 reads entry 0 and 10 reads entry 8, "tenth".
  if (nth >= 2 && nth <= 10) return std::string(kOrdinals[nth - 2]) + " offer";
  if (nth > 10) return "offer " + std::to_string(nth);
  return "offer";
}

// "Bob's second offer".
std::string OfferOf(const Game& g, int nth) {
  return PlayerName(g, g.CurrentPlayer) + "'s " + NthOffer(nth);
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
  offers_ = 0;
}

std::string CommandLines::Offered(const Game& g) {
  // Counted before the line is worded, so the first offer is 1 and gets no suffix, while the third
  // ends in "(third offer)".
  ++offers_;
  return PlayerName(g, g.CurrentPlayer) + " offers " + PlayerName(g, g.PartnerSide.Player) + " " +
         Offer(g) + (offers_ >= 2 ? " (" + NthOffer(offers_) + ")" : "");
}

std::vector<std::string> CommandLines::Told(const Game& g, int by, const Command& c) {
  std::vector<std::string> told;
  const int partner = g.PartnerSide.Player;
  switch (c.key) {
    case CommandKey::TRD:
      offers_ = 0;
      break;
    case CommandKey::TRP:
      if (Seat(g, partner)) told.push_back(Offered(g));
      break;
    case CommandKey::TRO:
      // Away from the board the trade is not done yet, so no "gave" line may come from here.
      if (g.TurnScreen != ssBoard) {
        // A computer partner asked: it answers after its pause (CPA).
        if (g.ProposalPending != 0 && by == g.CurrentPlayer && Seat(g, partner)) {
          told.push_back(Offered(g));
        }
        break;
      }
      if (partner == 0) {
        if (g.OwnSide.Count > 0) told.push_back(WithBank(g));
      } else if (Seat(g, partner)) {
        // An acceptance is told only when the partner sent the command; the trade itself is told
        // either way.
        if (by == partner) {
          told.push_back(PlayerName(g, partner) + " accepts " + OfferOf(g, offers_));
        }
        told.push_back(Traded(g));
      }
      break;
    case CommandKey::TRC:
      if (!Seat(g, partner) || g.TurnScreen != ssTrade) break;  // the screen closed
      if (by == partner) {
        told.push_back(PlayerName(g, partner) + " refuses " + OfferOf(g, offers_) + ": " +
                       Offer(g));
      } else if (by == g.CurrentPlayer) {
        told.push_back(PlayerName(g, by) + " withdrew the offer");
      }
      break;
    case CommandKey::CPA:
      if (!Seat(g, partner) || g.PartnerIsComputer == 0) break;
      // The screen after the command tells the answer: back on the board means the computer
      // partner accepted.
      if (g.TurnScreen == ssBoard) {
        told.push_back(PlayerName(g, partner) + " accepts " + OfferOf(g, offers_));
        told.push_back(Traded(g));
      } else {
        told.push_back(PlayerName(g, partner) + " refuses " + OfferOf(g, offers_) + ": " +
                       Offer(g));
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
    // Changes under other commands, or on a square without a seated owner, give no line but are
    // still stored below, so they are not told later as building or selling. From 2 houses to 4
    // reads "built 2 houses" and "(4 now)".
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
