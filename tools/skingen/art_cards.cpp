// The 149 x 86 cards of the card area: news and alien cards that say exactly
// what they do, the special squares' cards, debt and winner.
#include <cmath>
#include <sstream>

#include "art.h"
#include "card_texts.h"

namespace kelvaro::skingen {

namespace {

// Draws the cards as opaque bitmaps on a shared base of dark ground, tinted gradient and coloured
// rim. News and alien cards look up their texts by number and go through one layout with a header
// band; the special cards keep an icon column on the left and text on the right. Both layouts wrap
// the text at a trial size, then shrink it by half a unit and wrap again until the block fits or
// size 7 is reached. The debt and winner cards place fixed lines by hand.
constexpr int kW = 149, kH = 86;

// Breaks greedily: a word joins the line as long as the result stays within width. Splitting with
// >> swallows runs of spaces and line breaks, and empty text gives no lines. The widths depend on
// size and bold, so the result holds only for the values passed in.
std::vector<std::string> Wrap(Canvas& c, const std::string& text, double size, double width,
                              bool bold) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    // The check for an empty line lets a word wider than the limit stand alone on its line; words
    // are not split, and no empty line is pushed before it.
    if (!line.empty() && c.TextWidth(candidate, size, bold) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void CardBase(Canvas& c, Rgb colour) {
  cairo_t* cr = c.cr();
  // The whole canvas is filled first so that the corners outside the rounded outline are dark too.
  c.Fill(Hex(0x05060C));
  c.RoundRect(0.5, 0.5, kW - 1, kH - 1, 7);
  c.VerticalGradient(0, kH, Mix(colour, Hex(0x0A0E1A), 0.78), Hex(0x05070E));
  cairo_fill_preserve(cr);
  c.Colour(colour);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// Header band with an icon and a title; the body text below it, wrapped and
// shrunk until it fits.
Bitmap TextCard(const Theme& t, Icon icon, Rgb colour, const std::string& header,
                const std::string& headline, const std::string& body, const std::string& corner) {
  Canvas c(kW, kH);
  CardBase(c, colour);
  cairo_t* cr = c.cr();
  c.RoundRect(3, 3, kW - 6, 17, 5);
  c.VerticalGradient(3, 20, Mix(colour, Hex(0xFFFFFF), 0.15), Scale(colour, 0.55));
  cairo_fill(cr);
  DrawIcon(c, icon, 13, 11.5, 14, t);
  // The header may run from x = 24 to 123, which keeps it clear of the number set flush right at
  // 142.
  c.Text(header, 24, 15.5, c.FitSize(header, 9.5, kW - 50), Hex(0xFFFFFF), true);
  if (!corner.empty()) c.Text(corner, kW - 7, 15.5, 8, Hex(0xFFFFFF), true, Align::Right);
  double y = 33;
  if (!headline.empty()) {
    const double hs = c.FitSize(headline, 11, kW - 12);
    c.Text(headline, kW / 2.0, y, hs, Mix(colour, Hex(0xFFFFFF), 0.6), true, Align::Center);
    y += 5;
  }
  double size = 10;
  std::vector<std::string> lines;
  for (;; size -= 0.5) {
    lines = Wrap(c, body, size, kW - 14, false);
    // With a headline, y is 38 and 44 pixels remain. Four lines need 48 at size 10 and 46 at 9.5,
    // but exactly 44 at size 9, so 9 is taken. Size 7 ends the search whether or not the text
    // fits.
    if (y + lines.size() * (size + 2) <= kH - 4 || size <= 7) break;
  }
  const double block = lines.size() * (size + 2);
  // Centres the block in the space left; adding size turns its top edge into the first baseline.
  // Three lines at size 10 fill 36 of 44 pixels, so y goes from 38 to 52.
  y += ((kH - 4 - y) - block) / 2 + size;
  for (const auto& line : lines) {
    c.Text(line, kW / 2.0, y, size, t.text, false, Align::Center);
    y += size + 2;
  }
  return c.Opaque();
}

}  // namespace

Bitmap NewsCard(const Theme& t, int n) {
  // Cards are numbered from 1, so n must lie between 1 and the number of texts; a 0 would turn
  // into a huge index in the cast. AlienCard follows the same rule.
  const CardText& card = NewsCards()[static_cast<std::size_t>(n - 1)];
  return TextCard(t, Icon::News, Hex(0xE8B830), "STAR NEWS", card.headline, card.effect,
                  std::to_string(n));
}

Bitmap AlienCard(const Theme& t, int n) {
  const CardText& card = AlienCards()[static_cast<std::size_t>(n - 1)];
  return TextCard(t, Icon::Alien, Hex(0x5CD04A), "ALIEN CONTACT", card.headline, card.effect,
                  std::to_string(n));
}

Bitmap SpecialCard(const Theme& t, Icon icon, const std::string& title,
                   const std::vector<std::string>& lines) {
  Canvas c(kW, kH);
  const Rgb colour = Mix(t.accent, Hex(0xFFFFFF), 0.1);
  CardBase(c, colour);
  c.Glow(26, 43, 26, colour, 0.3);
  DrawIcon(c, icon, 26, 43, 36, t);
  c.Text(title, 52, 19, c.FitSize(title, 11, kW - 58), Mix(colour, Hex(0xFFFFFF), 0.5), true);
  cairo_move_to(c.cr(), 52, 24);
  cairo_line_to(c.cr(), kW - 8, 24);
  c.Colour(colour, 0.6);
  cairo_set_line_width(c.cr(), 1);
  cairo_stroke(c.cr());
  std::vector<std::string> wrapped;
  double size = 9.5;
  for (;; size -= 0.5) {
    // Emptied for each trial size, or the lines of the larger sizes would pile up. Each entry is
    // wrapped separately and so starts on a new line.
    wrapped.clear();
    for (const auto& l : lines) {
      for (auto& w : Wrap(c, l, size, kW - 58, false)) wrapped.push_back(w);
    }
    // The text has 55 pixels, from 28 to 83: four lines fit at 9.5, while five need size 9, where
    // 5 x 11 fills the space exactly.
    if (28 + wrapped.size() * (size + 2) <= kH - 3 || size <= 7) break;
  }
  double y = 28 + size;
  for (const auto& l : wrapped) {
    c.Text(l, 52, y, size, t.text, false);
    y += size + 2;
  }
  return c.Opaque();
}

Bitmap PiratesSecond(const Theme& t) {
  // Laid over the first pirates card: the icon of that card shows through the
  // key colour, the text side is its own.
  Canvas full(kW, kH);
  const Bitmap second = SpecialCard(t, Icon::Pirates, "PIRATE TOLL",
                                    {"Pirates stop you at the gate.", "Pay 125 into the pot."});
  Bitmap b = second;
  for (int y = 0; y < kH; ++y) {
    // Keys out columns 0 to 47 in all rows, rim included. The text and the rule start at x = 52,
    // so they stay whole.
    for (int x = 0; x < 48; ++x) b.pixels[static_cast<std::size_t>(y) * kW + x] = kKey;
  }
  return b;
}

Bitmap Bankrupt(const Theme& t) {
  Canvas c(kW, kH);
  CardBase(c, Hex(0xE83030));
  c.GlowText("IN DEBT!", kW / 2.0, 27, 20, Hex(0xFFFFFF), Hex(0xFF3030));
  const char* lines[] = {"Your money is below zero.", "Sell buildings, mortgage",
                         "or trade to pay your debt."};
  double y = 46;
  for (const char* l : lines) {
    c.Text(l, kW / 2.0, y, 9.5, t.text, false, Align::Center);
    y += 12;
  }
  return c.Opaque();
}

Bitmap Winner(const Theme& t) {
  (void)t;
  Canvas c(kW, kH);
  CardBase(c, Hex(0xFFD040));
  cairo_t* cr = c.cr();
  c.Glow(55, 55, 50, Hex(0xFFD040), 0.35);
  // The winner's player card is drawn at (15, 26) by the game.
  c.RoundRect(13, 24, 84, 64, 6);
  c.Colour(Hex(0xFFE080));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  c.GlowText("WINNER!", kW / 2.0, 19, 15, Hex(0xFFF4C0), Hex(0xFFB020));
  for (int i = 0; i < 3; ++i) {
    // The stars stand right of the frame, which ends at x = 97, and shrink downwards with radii 6,
    // 5 and 4.
    const double cx = 122, cy = 38 + 16 * i, r = 6 - i;
    // Without a fresh path the first line could start from a point left by earlier drawing.
    cairo_new_path(cr);
    for (int k = 0; k < 10; ++k) {
      // Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. The start
      // at -90 degrees points up, because y grows downwards.
      const double a = -M_PI / 2 + k * M_PI / 5;
      const double rr = (k % 2) ? r * 0.45 : r;
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    c.Colour(Hex(0xFFE060));
    cairo_fill(cr);
  }
  return c.Opaque();
}

}  // namespace kelvaro::skingen
