// Screens put together from the generated pictures at the game's own
// positions, so the contact sheet shows how they look in play.
#include "art.h"
#include "layout.h"
#include "output.h"

namespace kelvaro::skingen {

namespace {

// Returns the first entry whose name matches exactly, or null when there is none. The pointer
// refers to an element inside the sheet's vector, so adding to the sheet can leave it dangling;
// use it before anything more is added.
const Bitmap* Find(Output& out, const std::string& name) {
  for (const auto& s : out.sheet()) {
    if (s.name == name) return &s.picture;
  }
  return nullptr;
}

// A name missing from the sheet is skipped without a message, so a renamed picture shows up only
// as a gap in the scene. Later calls paint over earlier ones, which makes the order of calls the
// stacking order.
void Put(Canvas& c, Output& out, const std::string& name, int x, int y, bool keyed = true) {
  const Bitmap* b = Find(out, name);
  if (!b) return;
  // A picture 60 wide and taller than 60 is taken as frames stacked one below the other, and only
  // the first is drawn.
  if (b->width == 60 && b->height > 60) {
    Bitmap frame;
    frame.width = 60;
    frame.height = 60;
    // One frame is 60 rows of 60 pixels, so the first 3600 entries are exactly the first frame.
    frame.pixels.assign(b->pixels.begin(), b->pixels.begin() + 3600);
    c.BlitBitmap(frame, x, y, keyed);
  } else {
    c.BlitBitmap(*b, x, y, keyed);
  }
}

// The box is sized from the measured text plus one pixel on either side. Its height of 13 and the
// baseline at y + 10 belong to text size 11, so change them together.
void BoxText(Canvas& c, const std::string& text, int x, int y, Rgb colour) {
  const double w = c.TextWidth(text, 11, false);
  cairo_rectangle(c.cr(), x, y, w + 2, 13);
  c.Colour(Hex(0));
  cairo_fill(c.cr());
  c.Text(text, x + 1, y + 10, 11, colour, false);
}

}  // namespace

// Pictures are looked up in the sheet under "Skins/<skin>/", so that skin's pictures must already
// be there when this runs.
Bitmap BoardScene(Output& out, const std::string& skin) {
  const std::string d = "Skins/" + skin + "/";
  Canvas c(800, 600);
  Put(c, out, d + "Misc/back_gnd.bmp", 0, 0, false);
  Put(c, out, d + "Misc/toolbar.bmp", 0, 479, false);
  const auto cells = BoardCells();
  // Planet group of each square, with 0 for the special squares that squareFile picks by number.
  // Square 6 holds 2 and gives Grounds/2.bmp; square 5 holds 0, matches no case and falls through
  // to the starport.
  static const int group[40] = {0, 1, 0, 1, 0, 0, 2, 0, 2, 2, 0, 3, 0, 3, 3, 0, 4, 0, 4, 4,
                                0, 5, 0, 5, 5, 0, 6, 6, 0, 6, 0, 7, 7, 0, 7, 0, 0, 8, 0, 8};
  auto squareFile = [&](int i) -> std::string {
    if (group[i]) return "Grounds/" + std::to_string(group[i]) + ".bmp";
    switch (i) {
      case 0:
        return "Misc/start.bmp";
      case 2:
      case 17:
      case 33:
        return "Misc/news.bmp";
      case 4:
      case 38:
        return "Misc/pirates.bmp";
      case 7:
      case 22:
      case 36:
        return "Misc/alien.bmp";
      case 10:
        return "Misc/hospital.bmp";
      case 12:
        return "Misc/gem.bmp";
      case 20:
        return "Misc/treasure.bmp";
      case 28:
        return "Misc/toy.bmp";
      case 30:
        return "Misc/ship.bmp";
      default:
        return "Misc/starport.bmp";
    }
  };
  // BoardCells counts in steps of 30 pixels, so a cell of (2, 4) would land at (60, 120).
  for (int i = 0; i < 40; ++i) {
    Put(c, out, d + squareFile(i), cells[static_cast<std::size_t>(i)].first * 30,
        cells[static_cast<std::size_t>(i)].second * 30);
  }
  // A game in progress: owners, buildings, a mortgage and four tokens.
  const int owned[][3] = {{1, 1, 2},  {3, 1, 3},  {6, 2, 0},  {8, 2, 1}, {9, 2, 5},
                          {15, 3, 0}, {21, 4, 4}, {28, 4, 0}, {37, 1, 0}};
  // Each row is square, flag number and house picture. {3, 1, 3} puts House/3.bmp and Flags/1.bmp
  // on square 3, while a last value of 0 draws no building. The mask on square 37 comes last so
  // that it lies over the flag.
  for (const auto& o : owned) {
    const int x = cells[static_cast<std::size_t>(o[0])].first * 30;
    const int y = cells[static_cast<std::size_t>(o[0])].second * 30;
    if (o[2] > 0) Put(c, out, d + "House/" + std::to_string(o[2]) + ".bmp", x, y);
    Put(c, out, d + "Flags/" + std::to_string(o[1]) + ".bmp", x, y + 30);
    if (o[0] == 37) Put(c, out, d + "Flags/mask.bmp", x, y + 30);
  }
  const int tokens[][3] = {{7, 0, 1}, {7, 1, 2}, {24, 0, 3}, {33, 0, 4}};
  for (const auto& t : tokens) {
    // Two tokens share square 7, so they are moved 20 pixels left and right of its position; a
    // token alone on its square is not moved.
    const int dx = t[0] == 7 ? (t[1] ? 20 : -20) : 0;
    Put(c, out, d + "Players/player_" + std::to_string(t[2]) + ".bmp",
        cells[static_cast<std::size_t>(t[0])].first * 30 + dx,
        cells[static_cast<std::size_t>(t[0])].second * 30);
  }
  // Tool bar: buttons, dice, cards, the drawn alien card.
  Put(c, out, d + "Buttons/exit_1.bmp", 8, 488);
  Put(c, out, d + "Buttons/options_1.bmp", 84, 488);
  Put(c, out, d + "Buttons/trade_2.bmp", 8, 515);
  Put(c, out, d + "Buttons/buy_1.bmp", 84, 515);
  Put(c, out, d + "Buttons/usecard_1.bmp", 8, 542);
  Put(c, out, d + "Buttons/pay_1.bmp", 84, 542);
  Put(c, out, d + "Buttons/end_1.bmp", 8, 569);
  Put(c, out, d + "Buttons/wait_1.bmp", 84, 569);
  Put(c, out, d + "Buttons/dice_02.bmp", 158, 518);
  Put(c, out, d + "Dice/3.bmp", 160, 575);
  Put(c, out, d + "Dice/5.bmp", 190, 575);
  const char* names[4] = {"Ada", "Boris", "Cyra", "Dex"};
  const int money[4] = {1240, 860, 1575, -40};
  for (int p = 0; p < 4; ++p) {
    // The four panels start at x 222, 312, 402 and 492, and the next step of 90 gives the 582 used
    // for the alien square below.
    const int x = 222 + 90 * p;
    Put(c, out, d + "Players/big_" + std::to_string(p + 1) + ".bmp", x, 527, false);
    BoxText(c, names[p], x + 8, 535, Hex(0xFFFFFF));
    BoxText(c, std::to_string(money[p]), x + 8, 565, Hex(0xFFFFFF));
    // The net goes on after the name and money so that it covers them too, leaving only the first
    // player's panel clear.
    if (p != 0) Put(c, out, d + "Misc/net.bmp", x, 527);
  }
  Put(c, out, d + "Misc/alien.bmp", 582, 527);
  Put(c, out, d + "Alien/5.bmp", 642, 501, false);
  Put(c, out, d + "Buttons/ok_1.bmp", 590, 535);
  BoxText(c, "Ada draws a card", 0, 0, Hex(0xFFFFFF));
  return c.Opaque();
}

// Names such as "Data/data_10.il setup" are the list file, a space and the item's name, and must
// match the sheet entries letter for letter. The lists, Screen/1.bmp and the space skin's pictures
// must be in the sheet first.
Bitmap MenuScene(Output& out) {
  Canvas c(800, 600);
  Put(c, out, "Screen/1.bmp", 0, 0, false);
  // Ten by ten steps of 80 by 60 reach across the whole 800 by 600 screen.
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) Put(c, out, "Skins/space/Misc/net.bmp", 80 * i, 60 * j);
  }
  Put(c, out, "Data/data_10.il setup", 200, 150);
  Put(c, out, "Data/data_09.il 2players1", 273, 205);
  Put(c, out, "Data/data_09.il 3players3", 373, 205);
  Put(c, out, "Data/data_09.il 4players2", 473, 205);
  for (int p = 1; p <= 3; ++p) {
    const int y = 322 + 30 * (p - 1);
    // The rows are tied to the numbers drawn on the set-up panel. The panel stands at (200, 150)
    // with "1." at height 186 inside it, which gives 336, the same baseline as the first name
    // here.
    cairo_rectangle(c.cr(), 295, 320 + 30 * (p - 1), 121, 21);
    c.Colour(Hex(0));
    cairo_fill(c.cr());
    c.Text("Player " + std::to_string(p), 298, 336 + 30 * (p - 1), 13, Hex(0xFFFFFF), false);
    Put(c, out, std::string("Data/data_10.il ") + (p == 1 ? "human" : "computer"), 478, y);
    Put(c, out, "Data/data_10.il prev_1", 529, 325 + 30 * (p - 1));
    Put(c, out, "Skins/space/Players/small_" + std::to_string(p) + ".bmp", 547, 317 + 30 * (p - 1));
    Put(c, out, "Data/data_10.il next_1", 570, 325 + 30 * (p - 1));
  }
  // The fourth row would start at 320 + 90 = 410, so the cover hides just that row, in keeping
  // with the chosen three players button.
  Put(c, out, "Data/data_10.il cover4", 212, 410);
  Put(c, out, "Data/data_09.il back_1", 20, 520);
  Put(c, out, "Data/data_10.il start_2", 335, 470);
  return c.Opaque();
}

}  // namespace kelvaro::skingen
