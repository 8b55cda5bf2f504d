// One skin folder: every picture the skin loader reads, and the text files.
#include <sstream>

#include "art.h"
#include "card_texts.h"
#include "layout.h"
#include "output.h"

namespace kelvaro::skingen {

namespace {

std::string Num(int v) {
  return std::to_string(v);
}

}  // namespace

// Everything lands under "Skins/<folder>/", so two themes with the same folder would overwrite
// each other. Theme gives the colours and building names, while names, prices and rents come from
// the board, which must be filled in beforehand.
void WriteSkin(Output& out, const Theme& t, const Board& board) {
  const std::string dir = "Skins/" + t.folder + "/";
  auto bmp = [&](const std::string& name, const Bitmap& b) { out.Bmp(dir + name, b); };

  // Text files.
  {
    std::ostringstream house;
    // The line ends are written out as carriage return and line feed, so the bytes are the same on
    // whichever system the generator runs.
    for (const auto& line : t.houseText) house << line << "\r\n";
    out.Text(dir + "Data/house.txt", house.str());
    std::ostringstream labels;
    // One line per square in board order, so line number minus one is the square's index.
    for (const auto& land : board) labels << land.Name.text() << "\r\n";
    out.Text(dir + "Data/labels.txt", labels.str());
    // What each card says, for the game's message line: ten news cards,
    // then ten alien cards, one line each.
    std::ostringstream cards;
    for (const auto* deck : {&NewsCards(), &AlienCards()}) {
      for (const CardText& c : *deck) cards << c.headline << ": " << c.effect << "\r\n";
    }
    out.Text(dir + "Data/cards.txt", cards.str());
    std::ostringstream coords;
    // The same cells that place the squares in the contact sheet's board scene, written as column
    // and row in steps of 30 pixels, not as pixel positions.
    for (const auto& [col, row] : BoardCells()) coords << col << " " << row << "\r\n";
    out.Text(dir + "Data/coordinates.txt", coords.str());
  }

  // Backgrounds and panels.
  bmp("Misc/net.bmp", NetTile());
  bmp("Misc/back_gnd.bmp", BoardBackground(t));
  bmp("Misc/toolbar.bmp", Toolbar(t));
  bmp("Misc/trade.bmp", TradePanel(t));
  bmp("Misc/build.bmp", BuildPanel(t));

  // Squares.
  bmp("Misc/start.bmp", SpecialSquare(t, Icon::Start));
  bmp("Misc/news.bmp", SpecialSquare(t, Icon::News));
  bmp("Misc/alien.bmp", SpecialSquare(t, Icon::Alien));
  bmp("Misc/pirates.bmp", SpecialSquare(t, Icon::Pirates));
  bmp("Misc/hospital.bmp", SpecialSquare(t, Icon::Hospital));
  bmp("Misc/treasure.bmp", SpecialSquare(t, Icon::Treasure));
  bmp("Misc/ship.bmp", SpecialSquare(t, Icon::Ship));
  bmp("Misc/starport.bmp", SpecialSquare(t, Icon::Starport));
  bmp("Misc/gem.bmp", SpecialSquare(t, Icon::Gem));
  bmp("Misc/toy.bmp", SpecialSquare(t, Icon::Toy));
  // Groups are numbered from 1 in file names, matching the non-zero values in the board scene's
  // table.
  for (int g = 1; g <= 8; ++g) bmp("Grounds/" + Num(g) + ".bmp", PlanetStrip(t, g));

  // Cards of the special squares, from the board's own numbers.
  const TLand& gem = board[12];
  const TLand& toy = board[28];
  // For these two squares Rent[1] and Rent[2] are used as factors on the dice, not as sums of
  // money: one for a single square owned, the other for both. A change on the board reaches the
  // card text by itself.
  auto utilityLines = [&](const TLand& u) {
    return std::vector<std::string>{"Price " + Num(u.Price) + ".",
                                    "Rent: " + Num(u.Rent[1]) + " times the dice,",
                                    Num(u.Rent[2]) + " times with both."};
  };
  const std::string start = board[0].Name.text();
  // The sums on this card are plain text and not read from the board, unlike those on the gem and
  // toy cards. If the rule changes, the wording here has to be changed by hand; the same goes for
  // the hospital and pirates cards.
  bmp("Misc/big_start.bmp",
      SpecialCard(t, Icon::Start, start,
                  {"Collect 300 each time you pass.", "Land here: 300 more."}));
  bmp("Misc/big_hospital.bmp",
      SpecialCard(
          t, Icon::Hospital, board[10].Name.text(),
          {"Visitors: nothing happens.", "Patients wait up to 3 turns, pay 100 or use a pass."}));
  bmp("Misc/big_gem.bmp", SpecialCard(t, Icon::Gem, gem.Name.text(), utilityLines(gem)));
  bmp("Misc/big_toy.bmp", SpecialCard(t, Icon::Toy, toy.Name.text(), utilityLines(toy)));
  // The destination's name is taken from square 10, so this card and the hospital's own card agree
  // when the square is renamed.
  bmp("Misc/big_ship.bmp",
      SpecialCard(t, Icon::Ship, board[30].Name.text(),
                  {"You are arrested!", "Go to " + board[10].Name.text() + " for 3 turns."}));
  bmp("Misc/big_pirates1.bmp", SpecialCard(t, Icon::Pirates, board[4].Name.text(),
                                           {"Pirates raid your cargo.", "Pay 250 into the pot."}));
  bmp("Misc/big_pirates2.bmp", PiratesSecond(t));
  bmp("Misc/big_treasure.bmp",
      SpecialCard(t, Icon::Treasure, board[20].Name.text(), {"Collect everything in the pot."}));
  bmp("Misc/big_news.bmp", SpecialCard(t, Icon::News, "STAR NEWS", {"Draw a news card."}));
  bmp("Misc/big_alien.bmp", SpecialCard(t, Icon::Alien, "ALIEN CONTACT", {"Draw an alien card."}));
  bmp("Misc/bankrupt.bmp", Bankrupt(t));
  bmp("Misc/winner.bmp", Winner(t));
  // The count of ten must agree with the decks, since the text file pairs its lines with these
  // pictures by number.
  for (int n = 1; n <= 10; ++n) {
    bmp("News/" + Num(n) + ".bmp", NewsCard(t, n));
    bmp("Alien/" + Num(n) + ".bmp", AlienCard(t, n));
  }

  // Players.
  bmp("Flags/mask.bmp", MortgageMark());
  bmp("Players/bank.bmp", BankCard(t));
  // One number ties together a player's flag, token, card and small token. The dice share the loop
  // only because there are also six faces.
  for (int k = 1; k <= 6; ++k) {
    bmp("Flags/" + Num(k) + ".bmp", Flag(k));
    bmp("Players/player_" + Num(k) + ".bmp", Token(k));
    bmp("Players/big_" + Num(k) + ".bmp", PlayerCard(t, k));
    bmp("Players/small_" + Num(k) + ".bmp", SmallToken(k));
    bmp("Dice/" + Num(k) + ".bmp", DiceFace(t, k));
  }
  // Starts at 0, unlike the other numbered sets, and runs to 5.
  for (int k = 0; k <= 5; ++k) bmp("House/" + Num(k) + ".bmp", House(t, k));

  // Board tool bar buttons, 72 x 25.
  const std::pair<const char*, const char*> board_buttons[] = {
      {"exit", "Exit"},        {"options", "Options"}, {"trade", "Trade"}, {"buy", "Buy"},
      {"usecard", "Use pass"}, {"pay", "Pay 100"},     {"wait", "Wait"},   {"end", "End turn"}};
  // Throughout the buttons, _1 is the normal picture and _2 the highlighted one. Both must have
  // the same size and label, or the button would seem to move under the mouse.
  for (const auto& [file, label] : board_buttons) {
    bmp("Buttons/" + std::string(file) + "_1.bmp", Button(t, 72, 25, label, Glow::Off, 12));
    bmp("Buttons/" + std::string(file) + "_2.bmp", Button(t, 72, 25, label, Glow::On, 12));
  }
  bmp("Buttons/dice_01.bmp", DiceButton(t, Glow::Off));
  bmp("Buttons/dice_02.bmp", DiceButton(t, Glow::On));
  bmp("Buttons/ok_1.bmp", OkButton(t, Glow::Off));
  bmp("Buttons/ok_2.bmp", OkButton(t, Glow::On));
  // Build screen.
  bmp("Buttons/cancel_1.bmp", Button(t, 96, 28, "Close", Glow::Off));
  bmp("Buttons/cancel_2.bmp", Button(t, 96, 28, "Close", Glow::On));
  // The two mortgage buttons and the select arrow have a single picture each, so their names carry
  // no _1 or _2.
  bmp("Buttons/mortgage.bmp", Button(t, 110, 19, "Mortgage", Glow::Off, 10));
  bmp("Buttons/unmortgage.bmp", Button(t, 110, 19, "Pay off", Glow::Off, 10));
  bmp("Buttons/select.bmp", MarkerArrow(t));
  // Trade screen.
  for (int amount : {1000, 500, 200, 100, 50, 10}) {
    // The amount serves as both file name and label, so a new value in the list gives
    // trade/<amount>_1.bmp and _2.bmp with the number drawn on them.
    bmp("trade/" + Num(amount) + "_1.bmp", Button(t, 40, 22, Num(amount), Glow::Off, 10));
    bmp("trade/" + Num(amount) + "_2.bmp", Button(t, 40, 22, Num(amount), Glow::On, 10));
  }
  bmp("trade/ok_1.bmp", Button(t, 64, 20, "OK", Glow::Off, 11));
  bmp("trade/ok_2.bmp", Button(t, 64, 20, "OK", Glow::On, 11));
  bmp("trade/cancel_1.bmp", Button(t, 64, 20, "Cancel", Glow::Off, 11));
  bmp("trade/cancel_2.bmp", Button(t, 64, 20, "Cancel", Glow::On, 11));
  bmp("trade/propose_1.bmp", Button(t, 64, 20, "Propose", Glow::Off, 11));
  bmp("trade/propose_2.bmp", Button(t, 64, 20, "Propose", Glow::On, 11));
  bmp("trade/LArrow_1.bmp", ArrowButton(t, 20, 20, true, Glow::Off));
  bmp("trade/LArrow_2.bmp", ArrowButton(t, 20, 20, true, Glow::On));
  bmp("trade/RArrow_1.bmp", ArrowButton(t, 20, 20, false, Glow::Off));
  bmp("trade/RArrow_2.bmp", ArrowButton(t, 20, 20, false, Glow::On));
}

}  // namespace kelvaro::skingen
