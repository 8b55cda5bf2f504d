// The files all skins share: price-card pieces, menu pictures, the logo,
// menu backgrounds, the click sound and the window's own pictures.
#include <cmath>

#include "art.h"
#include "output.h"

namespace kelvaro::skingen {

namespace {

// The picture is taken by value and moved into the item, so a freshly drawn bitmap is not copied
// again. The key colour is stored even when the item is not transparent. Lists keyed on black must
// pass 0 themselves, as the default is magenta.
ImageListFileItem Item(const std::string& name, Bitmap picture, bool transparent = true,
                       std::uint32_t key = 0xFF00FF) {
  ImageListFileItem item;
  item.Name = name;
  item.Picture = std::move(picture);
  item.Transparent = transparent;
  item.TransparentColor = key;
  return item;
}

// Normal and highlighted pictures of one menu button.
void Pair(std::vector<ImageListFileItem>& list, const Theme& t, const std::string& n1,
          const std::string& n2, int w, int h, const std::string& label) {
  // The normal picture goes in before the highlighted one, so each call takes two neighbouring
  // places in the list.
  list.push_back(Item(n1, Button(t, w, h, label, Glow::Off)));
  list.push_back(Item(n2, Button(t, w, h, label, Glow::On)));
}

// Labels are text with a position, and boxes are x, y, width and height, both measured from the
// panel's own corner. Boxes are painted after the labels and would hide any label they overlap.
Bitmap PanelPicture(const Theme& t, int w, int h, const std::string& title,
                    const std::vector<std::pair<std::string, std::pair<int, int>>>& labels = {},
                    const std::vector<std::array<int, 4>>& boxes = {}) {
  Canvas c(w, h);
  Panel(c, t, 1, 1, w - 2, h - 2, title);
  for (const auto& [text, at] : labels) c.Text(text, at.first, at.second, 12, t.text, true);
  for (const auto& b : boxes) {
    // The outline runs 2 pixels outside the box and the black fill covers the box itself. A box of
    // {137, 111, 121, 21} gets an outline from (135, 109), 125 by 25, so the field keeps its full
    // size.
    cairo_rectangle(c.cr(), b[0] - 2, b[1] - 2, b[2] + 4, b[3] + 4);
    c.Colour(t.accent, 0.7);
    cairo_set_line_width(c.cr(), 1);
    cairo_stroke(c.cr());
    cairo_rectangle(c.cr(), b[0], b[1], b[2], b[3]);
    c.Colour(Hex(0x000000));
    cairo_fill(c.cr());
  }
  return c.Keyed();
}

// The close-up's price-card pieces: the left column 79 wide, the right 70; a
// top row 29 high and the bottom 57.
Bitmap Piece(int w, int h, const std::vector<std::pair<std::string, Rgb>>& rows, double top,
             double step, Align align) {
  // The pieces are shared by all skins, so the colours come from the space theme instead of a
  // parameter.
  const Theme& t = SpaceTheme();
  Canvas c(w, h);
  c.Fill(Hex(0x070A14));
  cairo_rectangle(c.cr(), 0.5, 0.5, w - 1, h - 1);
  c.Colour(t.accent, 0.4);
  cairo_set_line_width(c.cr(), 1);
  cairo_stroke(c.cr());
  double y = top;
  for (const auto& [text, colour] : rows) {
    // Left-aligned text starts 4 pixels in, and right-aligned text ends at w - 5, which is 65 in a
    // 70 wide piece. FitSize is given w - 8 so that long text keeps clear of the border on both
    // sides.
    const double x = align == Align::Left ? 4 : w - 5;
    c.Text(text, x, y, c.FitSize(text, 9, w - 8), colour, true, align);
    y += step;
  }
  return c.Opaque();
}

// Fills three lists whose order carries meaning: place n in each belongs to entry n of the
// matching square table. Place 0 is taken by the labels or by an empty picture, so the loops start
// at 1.
void PriceCardLists(Output& out, const Board& board) {
  const Theme& t = SpaceTheme();
  const Rgb yellow = Hex(0xFFFF00), red = Hex(0xFF4040), lime = Hex(0x00FF00),
            white = Hex(0xFFFFFF);
  // Square of each price and rent piece, as the close-up indexes them.
  const int priceSquare[16] = {0, 1, 6, 9, 11, 14, 16, 19, 21, 24, 26, 29, 31, 34, 37, 39};
  // Square 3 has a rent piece but no price piece, so from square 6 on the rent index is one higher
  // than the price index. Square 6 is price 2 but rent 3, and square 39 is price 15 but rent 16.
  const int rentSquare[17] = {0, 1, 3, 6, 9, 11, 14, 16, 19, 21, 24, 26, 29, 31, 34, 37, 39};
  std::vector<ImageListFileItem> rent, rent2, price;
  {
    std::vector<std::pair<std::string, Rgb>> labels;
    // The first five house names stand beside Rent[1] to Rent[5]. Both pieces use top 10 and step
    // 11, giving baselines 10, 21, 32, 43 and 54, so a change to one must be made to the other or
    // the rows no longer line up.
    for (int k = 0; k < 5; ++k) labels.push_back({t.houseText[static_cast<std::size_t>(k)], lime});
    rent.push_back(Item("labels", Piece(79, 57, labels, 10, 11, Align::Left), false));
  }
  // An empty picture holds place 0, so that rent0_1 and price_1 sit at index 1 like rent_1.
  rent2.push_back(Item("unused", Bitmap{}, false));
  price.push_back(Item("unused", Bitmap{}, false));
  for (int r = 1; r <= 16; ++r) {
    const TLand& land = board[static_cast<std::size_t>(rentSquare[r])];
    std::vector<std::pair<std::string, Rgb>> rows;
    for (int k = 1; k <= 5; ++k) rows.push_back({std::to_string(land.Rent[k]), white});
    rent.push_back(
        Item("rent_" + std::to_string(r), Piece(70, 57, rows, 10, 11, Align::Right), false));
    // Rent[0] gets a piece of its own in the 29 high top row, while the five rents above it in the
    // table go into the 57 high bottom piece.
    rent2.push_back(Item("rent0_" + std::to_string(r),
                         Piece(70, 29, {{"Rent:", red}, {std::to_string(land.Rent[0]), white}}, 12,
                               12, Align::Right),
                         false));
  }
  for (int p = 1; p <= 15; ++p) {
    const TLand& land = board[static_cast<std::size_t>(priceSquare[p])];
    price.push_back(Item("price_" + std::to_string(p),
                         Piece(79, 29,
                               {{"Price: " + std::to_string(land.Price), yellow},
                                {"Build: " + std::to_string(land.HouseCost), red}},
                               12, 12, Align::Left),
                         false));
  }
  out.Il("Data/data_01.il", rent, "ILCRent");
  out.Il("Data/data_02.il", rent2, "ILCRent2");
  out.Il("Data/data_03.il", price, "ILCPrice");
}

// Filling with the path preserved lets the same rounded outline be stroked afterwards. The longer
// word is set at 8.5 instead of 10 to fit the 40 pixel width.
Bitmap Marker(const Theme& t, bool computer) {
  Canvas c(40, 22);
  cairo_t* cr = c.cr();
  c.RoundRect(1, 1, 38, 20, 6);
  c.Colour(computer ? Hex(0x4A2A6A) : Hex(0x1A4A2A));
  cairo_fill_preserve(cr);
  c.Colour(computer ? Hex(0xC89AFF) : Hex(0x8AFFB0));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  c.Text(computer ? "CPU" : "HUMAN", 20, 15, computer ? 10 : 8.5, Hex(0xFFFFFF), true,
         Align::Center);
  (void)t;
  return c.Keyed();
}

// At width 376 the words are centred on x 290. With the cover at x 212, as in the menu scene, that
// is 502 on screen, within the 478 to 518 taken by a marker.
Bitmap Cover(const Theme& t, int w, int h) {
  Canvas c(w, h);
  c.Fill(Mix(t.panel, t.space, 0.55));
  // The disabled name boxes stay on top of the cover (they are window
  // controls), so the words sit to their right, where the markers were.
  c.Text("not in play", w - 86.0, h / 2.0 + 4, 10, Mix(t.text, t.space, 0.6), false, Align::Center);
  return c.Opaque();
}

// The line is 2 pixels thick around the middle, from 3 to 5 at height 8. The glow's radius is half
// the width, far more than the height, so the canvas edge cuts it off above and below.
Bitmap Strip(const Theme& t, int w, int h) {
  Canvas c(w, h);
  cairo_rectangle(c.cr(), 0, h / 2.0 - 1, w, 2);
  c.Colour(t.accent);
  cairo_fill(c.cr());
  c.Glow(w / 2.0, h / 2.0, w / 2.0, t.accent, 0.6);
  return c.Keyed();
}

// Size and baseline follow the height: 28 gives size 19.6 and baseline 20.16. FitSize also gets
// the width less 8, to keep long text inside the picture.
Bitmap Title(const Theme& t, int w, int h, const std::string& text) {
  Canvas c(w, h);
  c.GlowText(text, w / 2.0, h * 0.72, c.FitSize(text, h * 0.7, w - 8), t.text, t.accent);
  return c.Keyed();
}

// One vector is reused for each list and must be cleared after it is written, or the earlier
// pictures would stay in front and shift the places of the new ones.
void MenuLists(Output& out) {
  const Theme& t = SpaceTheme();
  std::vector<ImageListFileItem> l;
  // Main menu at (335, 200 / 280 / 360).
  Pair(l, t, "new_game_1", "new_game_2", 130, 48, "New game");
  // Both pictures of this button carry the same name, as do those of Exit, so only their order
  // tells normal from highlighted.
  Pair(l, t, "options", "options", 130, 48, "Options");
  Pair(l, t, "exit", "exit", 130, 48, "Exit");
  // Continue, at (335, 120) while a kept game exists.
  Pair(l, t, "continue_1", "continue_2", 130, 48, "Continue");
  out.Il("Data/data_05.il", l, "ILS_Buttons");
  // New-game menu: back (20, 520), single (120, 240), multi (500, 240).
  l.clear();
  Pair(l, t, "back_1", "back_2", 100, 40, "Back");
  Pair(l, t, "single_1", "single_2", 180, 90, "Single player");
  Pair(l, t, "multy_1", "multy_2", 180, 90, "Multiplayer");
  out.Il("Data/data_06.il", l, "ILSB_NewGame");
  // Multiplayer menu: buttons at x 100, 50 apart from y 151.
  l.clear();
  Pair(l, t, "back_1", "back_2", 100, 40, "Back");
  Pair(l, t, "hot_seat_1", "hot_seat_2", 150, 42, "Hot seat");
  Pair(l, t, "tcpip_1", "tcpip_2", 150, 42, "Internet (TCP/IP)");
  Pair(l, t, "modem_1", "modem_2", 150, 42, "Modem");
  Pair(l, t, "serial_1", "serial_2", 150, 42, "Serial cable");
  Pair(l, t, "ipx_1", "ipx_2", 150, 42, "IPX network");
  out.Il("Data/data_07.il", l, "ILSB_Multy");
  // Session list: host (548, 192), join (548, 282).
  l.clear();
  Pair(l, t, "back_1", "back_2", 100, 40, "Back");
  Pair(l, t, "host_1", "host_2", 130, 48, "Host game");
  Pair(l, t, "join_1", "join_2", 130, 48, "Join game");
  out.Il("Data/data_08.il", l, "ILSB_Sessions");
  // Set-up and host screens: players buttons 100 apart.
  l.clear();
  Pair(l, t, "back_1", "back_2", 100, 40, "Back");
  Pair(l, t, "connect_1", "connect_2", 130, 48, "Connect");
  Pair(l, t, "2players1", "2players2", 90, 36, "2 players");
  Pair(l, t, "3players1", "3players2", 90, 36, "3 players");
  Pair(l, t, "4players1", "4players2", 90, 36, "4 players");
  // The third picture of each players button shows the choice in force. Its label is built from
  // the first character of the name, so "3players3" reads "3 players" and the names must keep
  // starting with the digit.
  for (const char* n : {"2players3", "3players3", "4players3"}) {
    l.push_back(Item(n, ChosenButton(t, 90, 36, std::string(1, n[0]) + " players")));
  }
  out.Il("Data/data_09.il", l, "ILSB_Host");

  // Session pictures.
  l.clear();
  l.push_back(Item("multiplayer", PanelPicture(t, 300, 290, "MULTIPLAYER",
                                               {{"Hot seat: all players", {24, 70}},
                                                {"share this computer.", {24, 88}},
                                                {"The others connect", {24, 124}},
                                                {"computers: one player", {24, 142}},
                                                {"hosts, the others join.", {24, 160}}})));
  l.push_back(Item("your_name", Title(t, 130, 16, "Your name:")));
  // Each label's baseline lies 17 pixels below the top of its box, 128 against 111 and 168 against
  // 151. The join panel keeps the same distance.
  l.push_back(Item("host", PanelPicture(t, 300, 200, "HOST A GAME",
                                        {{"Session:", {30, 128}}, {"Password:", {30, 168}}},
                                        {{137, 111, 121, 21}, {137, 151, 121, 21}})));
  // An empty picture keeps this place filled; taking it out would move each later item up by one.
  l.push_back(Item("unused", Bitmap{}));
  l.push_back(Item("title_tcpip", Title(t, 160, 28, "TCP/IP")));
  l.push_back(Item("title_modem", Title(t, 160, 28, "Modem")));
  l.push_back(Item("title_serial", Title(t, 160, 28, "Serial")));
  l.push_back(Item("title_ipx", Title(t, 160, 28, "IPX")));
  l.push_back(Item("strip", Strip(t, 180, 8)));
  l.push_back(Item("frame", PanelPicture(t, 160, 260, "SESSIONS",
                                         {{"Pick a game", {14, 70}},
                                          {"from the list,", {14, 88}},
                                          {"or host one.", {14, 106}}})));
  l.push_back(Item("prev_1", ArrowButton(t, 16, 20, true, Glow::Off)));
  l.push_back(Item("prev_2", ArrowButton(t, 16, 20, true, Glow::On)));
  l.push_back(Item("next_1", ArrowButton(t, 16, 20, false, Glow::Off)));
  l.push_back(Item("next_2", ArrowButton(t, 16, 20, false, Glow::On)));
  {
    // The row numbers come out at heights 186, 216, 246 and 276. This spacing of 30 is also what
    // the covers rely on.
    std::vector<std::pair<std::string, std::pair<int, int>>> rows{{"Players:", {12, 76}}};
    for (int p = 1; p <= 4; ++p)
      rows.push_back({std::to_string(p) + ".", {70, 186 + 30 * (p - 1)}});
    l.push_back(Item("setup", PanelPicture(t, 400, 300, "LOCAL GAME", rows)));
  }
  l.push_back(Item("human", Marker(t, false)));
  l.push_back(Item("computer", Marker(t, true)));
  // The covers match the 30 pixel rows: 60 high hides two of them and 30 high hides one. They are
  // opaque, so nothing of the rows shows through.
  l.push_back(Item("cover34", Cover(t, 376, 60), false));
  l.push_back(Item("cover4", Cover(t, 376, 30), false));
  l.push_back(Item("start_1", Button(t, 130, 48, "Start", Glow::Off)));
  l.push_back(Item("start_2", Button(t, 130, 48, "Start", Glow::On)));
  l.push_back(Item("lobby", PanelPicture(t, 310, 170, "LOBBY")));
  l.push_back(Item(
      "join", PanelPicture(t, 310, 110, "JOIN", {{"Session:", {30, 48}}, {"Password:", {30, 88}}},
                           {{142, 31, 121, 21}, {142, 71, 121, 21}})));
  // Over the session list's address box.
  l.push_back(Item("address", Title(t, 250, 16, "Host address (Enter looks there):")));
  out.Il("Data/data_10.il", l, "IL_Sessions");

  l.clear();
  l.push_back(Item("logo", Logo(t), false));
  out.Il("Data/data_11.il", l, "IL_Logo");
}

// The knob has radius 9 and sits at x 13 for off and 37 for on, which leaves it 3 pixels from the
// end of the track in both states. Hover changes only colours, so the picture does not jump when
// the mouse enters.
Bitmap Switch(const Theme& t, const std::string& label, bool on, bool hover) {
  Canvas c(200, 30);
  cairo_t* cr = c.cr();
  c.RoundRect(1, 3, 48, 24, 12);
  c.Colour(on ? Scale(t.accent, hover ? 0.9 : 0.6) : Hex(hover ? 0x40485A : 0x262A36));
  cairo_fill_preserve(cr);
  c.Colour(hover ? Hex(0xFFFFFF) : t.accent);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, on ? 37 : 13, 15, 9, 0, 2 * M_PI);
  c.VerticalGradient(6, 24, Hex(0xFFFFFF), Hex(0x98A0B0));
  cairo_fill(cr);
  c.Text(label + (on ? ": on" : ": off"), 58, 20, 13, hover ? Hex(0xFFFFFF) : t.text, true);
  return c.Keyed(Hex(0x000000));
}

void BuiltIn(Output& out) {
  const Theme& t = SpaceTheme();
  std::vector<ImageListFileItem> l;
  // Turns a magenta-keyed picture into a black-keyed one. Real black first has to become 0x010101,
  // since it would otherwise turn transparent along with the background. The else keeps a pixel
  // just changed to 0 from being raised again. It works on its own copy.
  auto blackKeyed = [](Bitmap b) {
    for (auto& p : b.pixels) {
      if (p == kKey)
        p = 0;
      else if (p == 0)
        p = 0x010101;
    }
    return b;
  };
  l.push_back(Item("go_back _1", blackKeyed(Button(t, 100, 40, "Back", Glow::Off)), true, 0));
  l.push_back(Item("go_back_2", blackKeyed(Button(t, 100, 40, "Back", Glow::On)), true, 0));
  // These buttons keep the magenta key while the back buttons use black. That works within one
  // list because each item stores its own key colour.
  Pair(l, t, "load_1", "load_2", 80, 30, "Load");
  Pair(l, t, "delete_1", "delete_2", 80, 30, "Delete");
  Pair(l, t, "save_1", "save_2", 80, 30, "Save");
  l.push_back(Item("skins", PanelPicture(t, 250, 200, "SKINS")));
  l.push_back(
      Item("load_save", PanelPicture(t, 250, 340, "SAVED GAMES", {{"Name:", {20, 328}}}), false));
  out.Il("Data/Builtin/options.il", l, "ILSB_Options");
  l.clear();
  for (const char* name : {"sound", "names"}) {
    // Converting the name to std::string makes this compare the text, where comparing two char
    // pointers would only compare addresses.
    const std::string label = std::string(name) == "sound" ? "Sound" : "Planet names";
    for (int i = 0; i < 4; ++i) {
      // The four pictures of a switch share one name and are told apart by place: on, on with
      // hover, off, off with hover. Sound takes places 0 to 3 and planet names 4 to 7.
      l.push_back(Item(name, blackKeyed(Switch(t, label, i < 2, i % 2 == 1)), true, 0));
    }
  }
  out.Il("Data/Builtin/options2.il", l, "ILSB_Options2");
  l.clear();
  l.push_back(Item("card0", Bitmap{}, true, 0));
  out.Il("Data/Builtin/card0.il", l, "ILCC");
  // Window panels: the file panel's cover and the session panel's pictures.
  l.clear();
  {
    Canvas cover(250, 350);
    cover.Fill(Hex(0x000000));
    cover.Text("Not in a network game", 125, 175, 12, Mix(t.text, t.space, 0.4), false,
               Align::Center);
    l.push_back(Item("file_cover", cover.Opaque(), false));
    Canvas header(250, 21);
    // The gradient only sets the source, and cairo_paint then covers the whole canvas with it. Its
    // end value is the canvas height, so change the two together.
    header.VerticalGradient(0, 21, Mix(t.accent, t.panel, 0.4), t.panel);
    cairo_paint(header.cr());
    header.Text("Open sessions", 8, 15, 11, t.text, true);
    l.push_back(Item("session_header", header.Opaque(), false));
    Canvas back(250, 281);
    back.VerticalGradient(0, 281, Mix(t.panel, t.space, 0.3), t.space);
    cairo_paint(back.cr());
    l.push_back(Item("session_back", back.Opaque(), false));
  }
  out.Il("Data/Builtin/panels.il", l, "Panels");
  // The splash picture, 400 x 300.
  Canvas splash(400, 300);
  // Stars, planet and words are drawn from back to front, so the text stays readable over the
  // rest.
  Starfield(splash, t, 77, 1.0);
  DrawPlanet(splash, t, 4, 330, 230, 60, 0.3);
  splash.GlowText("KELVARO", 200, 140, 52, Hex(0xFFFFFF), t.accent);
  // The escapes are the three UTF-8 bytes of an ellipsis. A hex escape takes in any hex digits
  // that follow, so text added after it needs a separate string literal.
  splash.Text("loading the stars\xE2\x80\xA6", 200, 175, 13, t.text, false, Align::Center);
  out.Bmp("Data/Builtin/splash.bmp", splash.Opaque());
}

}  // namespace

// The board must already hold its prices and rents, because they are drawn into the price-card
// pieces. The three menu backgrounds use the space theme whichever skins are built.
void WriteSharedFiles(Output& out, const Board& board) {
  PriceCardLists(out, board);
  MenuLists(out);
  BuiltIn(out);
  for (int n = 1; n <= 3; ++n)
    out.Bmp("Screen/" + std::to_string(n) + ".bmp", MenuScreen(SpaceTheme(), n));
  // The sound goes straight through Write as finished bytes, as it is no picture for the contact
  // sheet.
  out.Write("Sound/button.wav", ClickSound());
}

}  // namespace kelvaro::skingen
