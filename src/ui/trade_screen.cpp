#include "ui/trade_screen.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/property.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/board_layers.h"
#include "ui/board_screen.h"
#include "ui/pulse.h"
#include "ui/ui.h"

namespace kelvaro {
namespace {

constexpr int kOk = 12, kCancel = 14, kPropose = 16, kLeft = 18, kRight = 20;
// The lines of a pending offer, in the strip between the squares' lower row
// and the panel: who offers whom left of OK and Cancel, what they do right of
// them, so neither button is covered.
constexpr int kTitleY = 455, kTitleRight = 340, kHintLeft = 422, kHintY = 459;

int ShownSide(const Ui& ui, int side);

std::string PlayerNameOf(const Game& g, int p) {
  const std::string name = g.Player(p).Name.text();
  return name.empty() ? "Player " + std::to_string(p) : name;
}

Rect ItemRect(const ImageItem& item) {
  return Bounds(item.Left, item.Top, item.Width(), item.Height());
}

bool Over(const ImageList& list, int index, int x, int y) {
  return list.Has(index) && MouseOver(list[index], x, y);
}

// Picture `shown` of a list at the place of item `place`.
void DrawAt(Ui& ui, const ImageList& list, int shown, int place) {
  if (!list.Has(place)) return;
  DrawImage(ui.surface, list, shown, list[place].Left, list[place].Top);
}

// Normal picture, or the next one while the pointer is on the place.
void DrawPair(Ui& ui, const ImageList& list, int normal, int place) {
  DrawAt(ui, list, normal + (Over(list, place, ui.MouseX, ui.MouseY) ? 1 : 0), place);
}

void GlowOrPlain(Ui& ui, const ImageList& list, int index, bool glow) {
  if (!list.Has(index)) return;
  if (glow) {
    BlendImage(ui.surface, list, index, ItemRect(list[index]), ui.GlowAlpha);
  } else {
    DrawImage(ui.surface, list, index, list[index].Left, list[index].Top);
  }
}

bool OnOffer(const TTradeSide& side, int square) {
  const int count = std::clamp(side.Count, 0, kMaxOfferLands);
  return std::find(side.Lands.begin(), side.Lands.begin() + count, square) !=
         side.Lands.begin() + count;
}

// A square that a click would put on the offer now.
bool Offerable(const Game& g, int square) {
  if (OfferFrozen(g)) return false;
  const TLand& land = g.Square(square);
  const int partner = g.PartnerSide.Player;
  const bool bank = partner == 0;
  if (GroupOf(square) == 0 || land.Owner <= 0) return false;
  if (land.Owner != g.CurrentPlayer && (bank || land.Owner != partner)) return false;
  if (OnOffer(g.OwnSide, square) || OnOffer(g.PartnerSide, square)) return false;
  if (GroupHouses(g, GroupOf(square)) > 0 || land.Houses > 0) return false;
  if (bank && g.MortgageMode == 1 && land.Mortgaged) return false;
  if (bank && g.MortgageMode == 0 && !land.Mortgaged) return false;
  return true;
}

void DrawSquare(Ui& ui, Surface& s, int i, bool lit) {
  const Game& g = ui.game;
  const MainLists& l = ui.lists;
  const ImageItem& item = l.IL_Land[i];
  if (lit) {
    BlendImage(s, l.IL_Land, i, ItemRect(item), ui.GlowAlpha);
  } else {
    DrawImage(s, l.IL_Land, i, item.Left, item.Top);
  }
  const TLand& land = g.Square(i);
  if (land.Owner <= 0 || land.Owner > 4) return;
  const int x = item.Left, y = item.Top + 30;
  DrawImage(s, l.ILF, g.Player(land.Owner).Token, x, y);
  if (land.Mortgaged) DrawImage(s, l.ILF, 0, x, y);
}

// The squares; those a click would offer glow, the others stay the same
// from frame to frame.
void DrawSquares(Ui& ui) {
  std::array<bool, kSquareCount> lit{};
  for (int i = 0; i < kSquareCount; ++i) lit[static_cast<std::size_t>(i)] = Offerable(ui.game, i);
  DrawSquaresLayered(
      ui, SquareScreen::Trade, [&](int i) { return lit[static_cast<std::size_t>(i)]; },
      [&](Surface& s, int i) { DrawSquare(ui, s, i, lit[static_cast<std::size_t>(i)]); },
      [&](int i) { return SquareRegion(ui, i, 0, false); });
}

void Dimmed(Ui& ui, const ImageList& list, int shown, int place) {
  if (!list.Has(shown) || !list.Has(place)) return;
  BlendImage(ui.surface, list, shown,
             Bounds(list[place].Left, list[place].Top, list[shown].Width(), list[shown].Height()),
             80);
}

void DrawOkAndCancel(Ui& ui) {
  const Game& g = ui.game;
  const View& v = ui.view;
  const ImageList& m = ui.lists.ILMoney;
  const int viewer = TradeViewer(ui);
  const bool frozen = OfferFrozen(g);
  const bool withPlayer = g.PartnerSide.Player != 0;
  if (viewer == g.CurrentPlayer) {
    // A player partner is asked (the propose picture); the bank settles.
    const int okPicture = withPlayer ? kPropose : kOk;
    if (frozen) {
      // Proposed: the offer waits; only Cancel (taking it back) answers.
      Dimmed(ui, m, okPicture, kOk);
    } else {
      DrawPair(ui, m, okPicture, kOk);
    }
    DrawPair(ui, m, kCancel, kCancel);
  } else if (PartnerView(ui) && frozen) {
    DrawPair(ui, m, kOk, kOk);
    DrawPair(ui, m, kCancel, kCancel);
  }
  // The computer's answer shows during its pause.
  if (v.Timers.Enabled(MortgageTimer)) DrawAt(ui, m, kOk + 1, kOk);
  if (v.Timers.Enabled(ProposeTimer)) {
    if (g.ComputerAccepts) {
      DrawAt(ui, m, kOk + 1, kOk);
      DrawAt(ui, m, kCancel, kCancel);
    } else {
      DrawAt(ui, m, kCancel + 1, kCancel);
      DrawAt(ui, m, kOk, kOk);
    }
  }
}

// The names on the two players' cards, where the board's bar writes them.
void DrawCardNames(Ui& ui) {
  const Game& g = ui.game;
  Surface& s = ui.surface;
  s.BrushColor = clBlack;
  s.FontColor = clWhite;
  s.FontSize = 9;
  // The partner's own card stands on the left on her screen.
  const bool mirrored = PartnerView(ui);
  WriteText(s, mirrored ? 388 : 308, 538, g.Current().Name.text());
  const int partner = g.PartnerSide.Player;
  if (partner >= 1 && partner <= g.PlayerCount)
    WriteText(s, mirrored ? 308 : 388, 538, g.Player(partner).Name.text());
}

// With the bank the sides' labels say what the mode does.
void DrawBankSideLabels(Ui& ui) {
  const Game& g = ui.game;
  if (g.PartnerSide.Player != 0) return;
  Surface& s = ui.surface;
  const bool mortgage = g.MortgageMode == 1;
  const auto label = [&](int centre, const char* text) {
    // Over the panel's own label, on the panel's colour beside it.
    s.FillRect({centre - 70, 483, centre + 70, 498}, s.At(centre - 75, 490));
    const int w =
        s.Text ? s.Text->TextWidth(text, 8) : 6 * static_cast<int>(std::string(text).size());
    WriteText(s, centre - w / 2, 484, text);
  };
  s.BrushColor = clBlack;
  s.FontColor = clYellow;
  s.FontSize = 8;
  label(120, mortgage ? "YOU MORTGAGE" : "YOU PAY OFF");
  label(680, mortgage ? "THE BANK PAYS" : "YOU GET THEM BACK");
}

// Over the panel's own labels, on the panel's colour beside them: the
// partner's "YOU GIVE" and "YOU GET" hold once her side is on the left; a
// player looking on reads who gives what.
void DrawOnlookerSideLabels(Ui& ui) {
  const Game& g = ui.game;
  const int partner = g.PartnerSide.Player;
  const int slot = ui.view.LocalSlot;
  if (!g.NetworkGame || slot == 0 || slot == g.CurrentPlayer || slot == partner) return;
  if (partner < 1 || partner > g.PlayerCount) return;
  Surface& s = ui.surface;
  const auto label = [&](int centre, const std::string& text) {
    s.FillRect({centre - 70, 483, centre + 70, 498}, s.At(centre - 75, 490));
    const int w = s.Text ? s.Text->TextWidth(text, 8) : 6 * static_cast<int>(text.size());
    WriteText(s, centre - w / 2, 484, text);
  };
  s.BrushColor = clBlack;
  s.FontColor = clYellow;
  s.FontSize = 8;
  label(120, std::string(g.Current().Name.text()) + " gives");
  label(680, std::string(g.Player(partner).Name.text()) + " gives");
}

void DrawOffered(Ui& ui, const ImageList& list, int count) {
  const int n = std::min({count, list.Count(), kMaxOfferLands});
  for (int i = 0; i < n; ++i) {
    StretchImage(ui.surface, list, i, Bounds(list[i].Left, list[i].Top, 40, 40));
  }
}

// The offered land's picture: its group's picture, as the close-up has it.
int PictureOf(int square) {
  const int group = GroupOf(square);
  if (group >= 1 && group <= kStreetGroups) return 29 + group;
  if (group == kStarportGroup) return 17;
  if (group == kGemGroup) return 11;
  if (group == kToyGroup) return 10;
  return -1;
}

ImageList& PicturesOf(Ui& ui, int side) {
  return side == kOwnSide ? ui.lists.IL_Trade_1 : ui.lists.IL_Trade_2;
}

bool GlideSide(Ui& ui, int side, int count) {
  ImageList& list = PicturesOf(ui, side);
  const int n = std::min({count, list.Count(), kMaxOfferLands});
  bool moving = false;
  for (int k = 0; k < n; ++k) {
    ImageItem& item = list[k];
    const TradeSlot slot = TradeSlotOf(ShownSide(ui, side), k);
    if (item.Left > slot.x) item.Left -= 10;
    if (item.Left < slot.x) item.Left += 10;
    if (item.Top < slot.y) {
      item.Top += 10;
    } else {
      item.Top = slot.y;
    }
    if (ShownSide(ui, side) == kOwnSide) {
      if (item.Left <= slot.x - 30) item.Left = slot.x - 20;
    } else if (slot.x - item.Left <= 10) {
      item.Left = slot.x;
    }
    if (item.Left != slot.x || item.Top != slot.y) moving = true;
  }
  return moving;
}

// The side whose things this computer's player gives, drawn on the left.
int ShownSide(const Ui& ui, int side) {
  if (!PartnerView(ui)) return side;
  return side == kOwnSide ? kPartnerSide : kOwnSide;
}

// Over the offer: who offers whom, for the partner who answers, for the
// proposer who waits and for the others looking on.
void DrawOfferTitle(Ui& ui) {
  const Game& g = ui.game;
  const int partner = g.PartnerSide.Player;
  if (!OfferFrozen(g) || partner < 1 || partner > g.PlayerCount) return;
  const std::string proposer = PlayerNameOf(g, g.CurrentPlayer);
  const std::string asked = PlayerNameOf(g, partner);
  std::string title, hint;
  if (PartnerView(ui)) {
    title = proposer + " offers you a trade";
    hint = "OK accepts it, Cancel refuses";
  } else if (TradeViewer(ui) == g.CurrentPlayer) {
    title = "Waiting for " + asked + " to answer";
    hint = "Cancel takes the offer back";
  } else {
    title = proposer + " offers " + asked + " a trade";
  }
  Surface& s = ui.surface;
  s.BrushColor = clBlack;
  s.FontColor = clYellow;
  s.FontSize = 10;
  const int w = s.Text ? s.Text->TextWidth(title, 10) : 7 * static_cast<int>(title.size());
  WriteText(s, std::max(0, kTitleRight - w), kTitleY, title);
  if (!hint.empty()) {
    s.FontColor = clWhite;
    s.FontSize = 8;
    WriteText(s, kHintLeft, kHintY, hint);
  }
}

}  // namespace

int TradeViewer(const Ui& ui) {
  const Game& g = ui.game;
  if (g.NetworkGame) return ui.view.LocalSlot;
  const int asked = AskedPerson(g);
  return asked != 0 ? asked : g.CurrentPlayer;
}

bool PartnerView(const Ui& ui) {
  const Game& g = ui.game;
  const int viewer = TradeViewer(ui);
  return viewer != 0 && viewer == g.PartnerSide.Player && viewer != g.CurrentPlayer;
}

bool TradeScreenClickable(const Ui& ui, int x, int y) {
  const TradeButton b = TradeButtonAt(ui, x, y);
  if (b == TradeButton::None) return true;
  const bool answering = PartnerView(ui) && OfferFrozen(ui.game);
  return answering && (b == TradeButton::OK || b == TradeButton::Cancel);
}

TradeSlot TradeSlotOf(int side, int k) {
  const int column = k < 5 ? k : k - 5;
  const int y = k < 5 ? 500 : 540;
  return side == kOwnSide ? TradeSlot{40 * column + 20, y} : TradeSlot{740 - 40 * column, y};
}

void DrawTradeScreen(Ui& ui) {
  const Game& g = ui.game;
  const MainLists& l = ui.lists;
  Surface& s = ui.surface;
  const bool bank = g.PartnerSide.Player == 0;

  AdvanceScreenPulse(ui);
  const int partner = g.PartnerSide.Player;
  const int partnerToken = partner >= 1 && partner <= 4 ? g.Player(partner).Token : 0;
  const bool mirrored = PartnerView(ui);
  DrawTradeBackdrop(ui, mirrored ? partnerToken : g.Current().Token,
                    mirrored ? g.Current().Token : partnerToken);
  // Only the player on turn may choose the bank's mode: for the others the
  // buttons do not light.
  const bool choosing = TradeViewer(ui) == g.CurrentPlayer;
  if (bank) {
    for (int b : {2, 3})
      GlowOrPlain(ui, l.IL_Buttons, b, choosing && Over(l.IL_Buttons, b, ui.MouseX, ui.MouseY));
    if (l.IL_Buttons.Has(4)) DrawImage(s, l.IL_Buttons, 4, 472, g.MortgageMode == 1 ? 511 : 531);
  }
  DrawSquares(ui);
  // The buttons that change the offer are dimmed when they cannot: a proposed
  // offer is frozen, and they are the proposer's alone.
  const bool fixed = OfferFrozen(g) || TradeViewer(ui) != g.CurrentPlayer;
  const auto button = [&](int normal, int place) {
    if (fixed) {
      Dimmed(ui, l.ILMoney, normal, place);
    } else {
      DrawPair(ui, l.ILMoney, normal, place);
    }
  };
  if (!bank) {
    for (int k = 0; k < 6; ++k) {
      button(2 * k, 2 * k);      // own side
      button(2 * k, 2 * k + 1);  // partner side
    }
  }
  DrawOkAndCancel(ui);
  button(kLeft, kLeft);
  button(kRight, kRight);
  DrawOffered(ui, l.IL_Trade_1, g.OwnSide.Count);
  DrawOffered(ui, l.IL_Trade_2, g.PartnerSide.Count);
  s.BrushColor = clBlack;
  s.FontColor = clRed;
  s.FontSize = 9;
  WriteText(s, mirrored ? 510 : 250, 575, std::to_string(g.OwnSide.Money));
  WriteText(s, mirrored ? 250 : 510, 575, std::to_string(g.PartnerSide.Money));
  DrawCardNames(ui);
  DrawOfferTitle(ui);
  DrawBankSideLabels(ui);
  DrawOnlookerSideLabels(ui);
  // The event line goes on over the trade: a computer's answer shows here.
  DrawMessageLine(ui);
  FlipScreen(s);
  FinishFrameOverBackdrop(ui);
}

TradeButton TradeButtonAt(const Ui& ui, int x, int y) {
  const ImageList& m = ui.lists.ILMoney;
  const ImageList& b = ui.lists.IL_Buttons;
  // The mode buttons overlap the partner's money buttons: each set answers
  // only while it is shown.
  const bool bank = ui.game.PartnerSide.Player == 0;
  if (bank && Over(b, 2, x, y)) return TradeButton::Mortgage;
  if (bank && Over(b, 3, x, y)) return TradeButton::PayOff;
  for (int k = 0; !bank && k < 6; ++k) {
    if (Over(m, 2 * k, x, y))
      return static_cast<TradeButton>(static_cast<int>(TradeButton::Own1000) + k);
    if (Over(m, 2 * k + 1, x, y)) {
      return static_cast<TradeButton>(static_cast<int>(TradeButton::Partner1000) + k);
    }
  }
  if (Over(m, kOk, x, y)) return TradeButton::OK;
  if (Over(m, kCancel, x, y)) return TradeButton::Cancel;
  if (Over(m, kLeft, x, y)) return TradeButton::Left;
  if (Over(m, kRight, x, y)) return TradeButton::Right;
  return TradeButton::None;
}

void AddTradePicture(Ui& ui, int side, int square) {
  ImageList& list = PicturesOf(ui, side);
  const int picture = PictureOf(square);
  ImageItem& item = list.Add();
  if (ui.lists.ILBack.Has(picture)) item = ui.lists.ILBack[picture];
  // The first square frame of the picture (a planet's is a strip of frames),
  // squeezed into the offer's 40 x 40 place when drawn.
  const int w = item.Picture.Width();
  item.PatternWidth = w;
  item.PatternHeight = std::min(w, item.Picture.Height());
  if (ui.lists.IL_Land.Has(square)) {
    item.Left = ui.lists.IL_Land[square].Left;
    item.Top = ui.lists.IL_Land[square].Top;
  }
}

void ClearTradePictures(Ui& ui, int side) {
  PicturesOf(ui, side).Items.clear();
}

bool TradeGlideTick(Ui& ui) {
  const bool own = GlideSide(ui, kOwnSide, ui.game.OwnSide.Count);
  const bool partner = GlideSide(ui, kPartnerSide, ui.game.PartnerSide.Count);
  return own || partner;
}

}  // namespace kelvaro
