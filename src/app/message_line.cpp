/*
 * Turns changes in the game state into short lines of text. Glance copies the watched values out
 * of the game and the view, Happenings compares a glance from before an event with one from after
 * it, and TellMessage puts a line into the two-line display. The rules report nothing themselves,
 * so each line is inferred from how money, owners, pot, cards and player flags moved together.
 */
#include "app/message_line.h"

#include <cstdlib>

#include "core/turn.h"
#include "ui/ui.h"

namespace kelvaro {
namespace {

std::string NameOf(const Game& g, int p) {
  std::string name = g.Player(p).Name.text();
  return name.empty() ? "Player " + std::to_string(p) : name;
}

// Player numbers start at 1 and the arrays at 0, so p must be at least 1; 0 would wrap round to a
// huge index.
std::size_t At(int p) {
  return static_cast<std::size_t>(p - 1);
}

}  // namespace

GameGlance Glance(const Game& g, const View& v) {
  GameGlance s;
  s.running = g.NoGameRunning == 0;
  s.current = g.CurrentPlayer;
  s.pot = g.Pot;
  s.news = g.NewsDeck.Current;
  s.alien = g.AlienDeck.Current;
  s.winner = g.Winner;
  for (int p = 1; p <= 4; ++p) {
    const TPlayer& pl = g.Player(p);
    s.money[At(p)] = pl.Money;
    s.position[At(p)] = pl.Position;
    s.bankrupt[At(p)] = pl.Bankrupt;
    s.inHospital[At(p)] = pl.InHospital;
    s.left[At(p)] = v.Left[At(p)];
  }
  for (int i = 0; i < kSquareCount; ++i) s.owner[static_cast<std::size_t>(i)] = g.Square(i).Owner;
  return s;
}

// Here b is the glance before the event and a the one after it. Names and prices come from the
// live game.
std::vector<std::string> Happenings(const Ui& ui, const GameGlance& b, const GameGlance& a) {
  std::vector<std::string> told;
  const Game& g = ui.game;
  const int count = g.PlayerCount;
  const auto turn = [&] { told.push_back(NameOf(g, a.current) + "'s turn"); };
  // A new game or a loaded one starts with a clean slate: whose turn it is.
  if (a.running && a.current >= 1 && a.current <= count && a.winner == 0 &&
      (!b.running || b.current < 1)) {
    turn();
    return told;
  }
  // Both glances must show a running game with a player on turn; this also keeps At(cur) from
  // being called with 0.
  if (!b.running || !a.running || b.current < 1 || a.current < 1) return told;
  const auto gain = [&](int p) { return a.money[At(p)] - b.money[At(p)]; };
  const int cur = b.current;

  // Squares bought from the bank, and rent paid to the owner of the square
  // the player on turn came to.
  bool tradeOrSale = false;
  for (int i = 0; i < kSquareCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    if (b.owner[k] == a.owner[k]) continue;
    const int to = a.owner[k];
    // A purchase must cost the new owner exactly the price: at price 200, money going from 1500 to
    // 1300 gives a gain of -200 and is told.
    if (b.owner[k] == 0 && to >= 1 && to <= count && gain(to) == -g.Square(i).Price) {
      told.push_back(NameOf(g, to) + " bought " + g.Square(i).Name.text() + " for " +
                     std::to_string(g.Square(i).Price));
    } else {
      // Any other change of owner may move money between players as well, so the rent check below
      // is skipped.
      tradeOrSale = true;
    }
  }
  if (!tradeOrSale && cur <= count && a.position[At(cur)] >= 0 &&
      a.position[At(cur)] < kSquareCount) {
    const int owner = a.owner[static_cast<std::size_t>(a.position[At(cur)])];
    const int paid = -gain(cur);
    // Payer and owner must match exactly: 500 to 380 and 300 to 420 is told as 120 rent. A square
    // just bought belongs to cur and is passed over.
    if (owner >= 1 && owner <= count && owner != cur && paid > 0 && gain(owner) == paid) {
      told.push_back(NameOf(g, cur) + " paid " + std::to_string(paid) + " rent to " +
                     NameOf(g, owner));
    }
  }
  // The pot: taxes in, treasure out.
  if (cur <= count && a.pot > b.pot && gain(cur) == b.pot - a.pot) {
    told.push_back(NameOf(g, cur) + " paid " + std::to_string(a.pot - b.pot) + " into the pot");
  } else if (cur <= count && a.pot == 0 && b.pot > 0 && gain(cur) >= b.pot) {
    told.push_back(NameOf(g, cur) + " takes the pot of " + std::to_string(b.pot));
  }
  // A card dealt: the card's own words when the skin tells them.
  const auto card = [&](int before, int after, const std::array<std::string, 10>& words,
                        const char* deck) {
    // Cards count from 1 to 10, matching the ten entries of words; an unchanged number is not
    // taken as a draw.
    if (after <= 0 || after > 10 || after == before) return;
    const std::string& w = words[static_cast<std::size_t>(after - 1)];
    told.push_back(NameOf(g, a.current) + " drew: " +
                   (w.empty() ? std::string(deck) + " card " + std::to_string(after) : w));
  };
  card(b.news, a.news, ui.NewsWords, "news");
  card(b.alien, a.alien, ui.AlienWords, "alien");
  for (int p = 1; p <= count; ++p) {
    if (!b.inHospital[At(p)] && a.inHospital[At(p)])
      told.push_back(NameOf(g, p) + " goes to hospital");
    // The fee leaves the game: no one else's money shows it.
    if (b.inHospital[At(p)] && !a.inHospital[At(p)] && gain(p) == -kReleaseFee) {
      told.push_back(NameOf(g, p) + " paid " + std::to_string(kReleaseFee) + " to leave hospital");
    }
    if (!b.bankrupt[At(p)] && a.bankrupt[At(p)]) {
      told.push_back(NameOf(g, p) + (a.left[At(p)] ? " left the game" : " is bankrupt"));
    }
  }
  if (b.winner == 0 && a.winner >= 1 && a.winner <= count) {
    told.push_back(NameOf(g, a.winner) + " wins the game");
  } else if (a.winner == 0 && a.current != b.current && a.current <= count) {
    // The turn line comes last, and not once there is a winner.
    turn();
  }
  return told;
}

void TellMessage(Ui& ui, const std::string& line) {
  // The older line must move up before the new one overwrites its place.
  ui.MessageLines[0] = std::move(ui.MessageLines[1]);
  ui.MessageLines[1] = line;
}

}  // namespace kelvaro
