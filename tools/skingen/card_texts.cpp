/*
 * Holds the wording of the news and alien cards and works the board's own square names into it.
 * SetCardSquareNames stores the forty names and then builds both sets; the two getters hand out
 * references to those sets, so before that first call the cards have empty text.
 */
#include "card_texts.h"

namespace kelvaro::skingen {

namespace {
std::array<std::string, 40> gNames;
std::array<CardText, 10> gNews, gAlien;

// The names are copied into the sentences, so a change to gNames shows only after another Build.
// Indexes are board squares counted from 0: with gNames[8] "Rigel" and gNames[0] "Start" the first
// alien card begins: Fly to Rigel. Pass Start: collect 300.
void Build() {
  const std::string start = gNames[0];
  gNews = {{
      {"FREE PASS", "Leave hospital free when you need it. You keep this pass."},
      {"SALVAGE REWARD", "Collect 100."},
      {"CUSTOMS FINE", "Pay 100 into the pot."},
      {"SOLAR STORM", "Repairs: pay 40 for each building you own into the pot."},
      {"MINING BONUS", "Collect 120."},
      {"COMET JACKPOT", "Collect 350."},
      {"BIRTHDAY PARTY", "Collect 60 from every other player."},
      {"LOST CREDITS FOUND", "Collect 30."},
      {"TRADE PRIZE", "Collect 75."},
      {"SPACE FLU", "Go to " + gNames[10] + " for 3 turns. No 300 for passing " + start + "."},
  }};
  gAlien = {{
      {"TRACTOR BEAM", "Fly to " + gNames[8] + ". Pass " + start +
                           ": collect 300. If another player owns it, pay its rent."},
      {"WARP GATE", "Fly to " + start + ". Collect 300 for passing and 300 on arrival."},
      {"GIFTS FOR ALL", "Pay 75 to every other player."},
      {"ALIEN TAX", "Pay 35 for each building you own into the pot."},
      {"HYPERJUMP", "Fly to the next starport. If another player owns it, pay 3 times its rent."},
      {"ABDUCTED", "Fly to " + gNames[26] + ". Pass " + start +
                       ": collect 300. If another player owns it, pay its rent."},
      {"FREE PASS", "Leave hospital free when you need it. You keep this pass."},
      {"TELEPORT", "Fly to the next utility. If another player owns it, pay 15 times the dice."},
      {"TIME WARP", "Go back 3 squares."},
      {"ALIEN TOLL", "Pay 45 into the pot."},
  }};
}
}  // namespace

void SetCardSquareNames(const std::array<std::string, 40>& names) {
  gNames = names;
  Build();
}
const std::array<CardText, 10>& NewsCards() {
  return gNews;
}
const std::array<CardText, 10>& AlienCards() {
  return gAlien;
}

}  // namespace kelvaro::skingen
