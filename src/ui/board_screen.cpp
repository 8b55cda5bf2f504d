#include "ui/board_screen.h"

#include <algorithm>
#include <string>

#include "core/property.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/board_layers.h"
#include "ui/closeup.h"
#include "ui/pulse.h"
#include "ui/tint.h"
#include "ui/top_lines.h"
#include "ui/trade_screen.h"
#include "ui/ui.h"

namespace kelvaro {
namespace {

constexpr int kCardX = 642, kCardY = 501;
// The player cards of the bar, and the winner's on the winner picture.
constexpr int kSlotY = 527, kSlotW = 80, kSlotH = 60;
constexpr int kWinnerCardX = 657, kWinnerCardY = 527;
constexpr int kDiceX = 158, kDiceY = 518;
constexpr int kSquareSize = 60;
// How dark the cards of the players not on turn get (of 255).
constexpr int kWaitingTint = 110;

struct BoardButton {
  int picture;  // the normal picture; the highlighted one follows it
  int x, y;
};
constexpr BoardButton kExit{0, 8, 488}, kOptions{2, 84, 488}, kTrade{4, 8, 515},
    kUseCard{8, 8, 542}, kNext{24, 8, 569}, kBuy{6, 84, 515}, kPay{10, 84, 542}, kWait{12, 84, 569};
// The card OK button's hot place; a wide OK picture is drawn 8 pixels up and
// left of the narrow one's place.
constexpr int kOkX = 590, kOkY = 535, kWideOkX = 582, kWideOkY = 527;

bool StrictlyInside(int x, int y, int w, int h, int mx, int my) {
  return mx > x && mx < x + w && my > y && my < y + h;
}

bool PictureHot(const ImageList& list, int index, int x, int y, int mx, int my) {
  if (!list.Has(index)) return false;
  return StrictlyInside(x, y, list[index].Width(), list[index].Height(), mx, my);
}

// Picture 2 of the pair while the pointer is on it, else picture 1.
void DrawHover(Ui& ui, const BoardButton& b) {
  const ImageList& l = ui.lists.ILButtons;
  const bool hot = ButtonHot(l, b.picture, b.x, b.y, ui.MouseX, ui.MouseY);
  DrawImage(ui.surface, l, b.picture + (hot ? 1 : 0), b.x, b.y);
}

void DrawPicture(Ui& ui, const BoardButton& b, bool highlighted) {
  DrawImage(ui.surface, ui.lists.ILButtons, b.picture + (highlighted ? 1 : 0), b.x, b.y);
}

bool CardShown(const Game& g) {
  return g.NewsDeck.Current > 0 || g.AlienDeck.Current > 0;
}

bool HumanLeft(const Game& g) {
  for (int p = 1; p <= g.PlayerCount; ++p) {
    if (g.Player(p).Human && !g.Player(p).Bankrupt) return true;
  }
  return false;
}

void DrawOkButton(Ui& ui) {
  const ImageList& l = ui.lists.ILButtons;
  if (l.Has(16) && l[16].Width() >= 60) {
    const bool hot = PictureHot(l, 16, kWideOkX, kWideOkY, ui.MouseX, ui.MouseY);
    DrawImage(ui.surface, l, hot ? 17 : 16, kWideOkX, kWideOkY);
  } else {
    const bool hot = ButtonHot(l, 16, kOkX, kOkY, ui.MouseX, ui.MouseY);
    DrawImage(ui.surface, l, hot ? 17 : 16, kOkX, kOkY);
  }
}

void DrawDiceButton(Ui& ui) {
  DrawImage(ui.surface, ui.lists.ILButtons, 14 + (ui.view.DiceBlink != 0 ? 1 : 0), kDiceX, kDiceY);
}

void HumanButtons(Ui& ui) {
  const Game& g = ui.game;
  const auto& a = g.Actions;
  const bool solvent = g.Current().Money >= 0;
  DrawHover(ui, kExit);
  if (a[actTrade].Enabled && a[actTrade].Visible) DrawHover(ui, kTrade);
  if (a[actUseCard].Visible) DrawHover(ui, kUseCard);
  if (solvent && a[actNext].Enabled && a[actNext].Visible) DrawHover(ui, kNext);
  DrawHover(ui, kOptions);
  if (a[actBuyLand].Enabled && a[actBuyLand].Visible) DrawHover(ui, kBuy);
  if (a[actPay].Visible) DrawHover(ui, kPay);
  if (a[actWait].Visible) DrawHover(ui, kWait);
  if (solvent && a[actDice].Enabled && a[actDice].Visible) DrawDiceButton(ui);
}

void ComputerButtons(Ui& ui) {
  const Game& g = ui.game;
  const View& v = ui.view;
  const auto& a = g.Actions;
  const int action = v.Computer.Action;
  if (!HumanLeft(g)) {
    DrawHover(ui, kExit);
    DrawHover(ui, kOptions);
    if (g.Winner == 0) DrawPicture(ui, kTrade, action == 8);
  } else {
    DrawPicture(ui, kExit, false);
    DrawPicture(ui, kOptions, false);
    DrawPicture(ui, kTrade, action == 8);
  }
  if (a[actUseCard].Visible) DrawPicture(ui, kUseCard, false);
  if (a[actPay].Visible) DrawPicture(ui, kPay, false);
  if (a[actWait].Visible) DrawPicture(ui, kWait, false);
  if (action == 1) DrawDiceButton(ui);
  if (CardShown(g) || g.Current().Bankrupt) {
    DrawImage(ui.surface, ui.lists.ILButtons, 17, kWideOkX, kWideOkY);
  }
  // What the computer is about to do, lit over the pictures above.
  switch (action) {
    case 3:
      DrawPicture(ui, kNext, true);
      break;
    case 4:
      DrawPicture(ui, kUseCard, true);
      break;
    case 5:
      DrawPicture(ui, kPay, true);
      break;
    case 6:
      DrawPicture(ui, kWait, true);
      break;
    case 7:
      DrawPicture(ui, kBuy, true);
      break;
    default:
      break;
  }
}

// Where a token stands among the others on its square, in player order.
void TokenOffset(const Game& g, const View& v, int player, int& dx, int& dy) {
  const int square = ShownSquare(v, g, player);
  int count = 0, rank = 0;
  for (int p = 1; p <= g.PlayerCount; ++p) {
    if (ShownSquare(v, g, p) != square || g.Player(p).Bankrupt) continue;
    if (p < player) ++rank;
    ++count;
  }
  static constexpr int kDx[] = {-20, 20, 0, 0};
  static constexpr int kDy[] = {0, 0, 10, -20};
  dx = count > 1 ? kDx[rank] : 0;
  dy = count > 1 ? kDy[rank] : 0;
}

void DrawTokens(Ui& ui) {
  const Game& g = ui.game;
  const View& v = ui.view;
  const MainLists& l = ui.lists;
  for (int p = 1; p <= g.PlayerCount; ++p) {
    const TPlayer& pl = g.Player(p);
    const int square = ShownSquare(v, g, p);
    // A bankrupt player's ship has left the board.
    if (pl.Bankrupt || !l.IL_Land.Has(square)) continue;
    int dx = 0, dy = 0;
    TokenOffset(g, v, p, dx, dy);
    const int x = l.IL_Land[square].Left + dx, y = l.IL_Land[square].Top + dy;
    if (p == g.CurrentPlayer && v.FadePlayers) {
      BlendImage(ui.surface, l.ILP, pl.Token, Bounds(x, y, kSquareSize, kSquareSize), ui.GlowAlpha);
      if (!ui.PulseHeld) AdvanceBoardPulse(ui);
    } else {
      DrawImage(ui.surface, l.ILP, pl.Token, x, y);
    }
  }
}

void DrawSlotTexts(Ui& ui) {
  const Game& g = ui.game;
  Surface& s = ui.surface;
  s.BrushColor = clBlack;
  s.FontColor = clWhite;
  s.FontSize = 9;
  for (int p = 1; p <= g.PlayerCount; ++p) {
    WriteText(s, PlayerSlotX(p) + 8, 535, g.Player(p).Name.text());
    WriteText(s, PlayerSlotX(p) + 8, 565, std::to_string(g.Player(p).Money));
  }
}

void DrawOut(Ui& ui, int p) {
  Surface& s = ui.surface;
  s.BrushColor = clBlack;
  s.FontColor = clRed;
  s.FontSize = 12;
  WriteText(s, PlayerSlotX(p) + 40, 545, "OUT");
}

// The OK button of a bankrupt player ends that player's game: it says so.
void DrawGiveUp(Ui& ui) {
  Surface& s = ui.surface;
  s.BrushColor = clBlack;
  s.FontColor = clYellow;
  s.FontSize = 8;
  WriteText(s, kWideOkX, 513, "Give up");
}

// The winner's name and the way on, on the winner's card where a player card
// has its name and money, clear of the picture's stars and frame.
void DrawWinnerName(Ui& ui) {
  const Game& g = ui.game;
  Surface& s = ui.surface;
  s.FontColor = clYellow;
  s.FontSize = 9;
  WriteTextOver(s, kWinnerCardX + 8, kWinnerCardY + 6, g.Player(g.Winner).Name.text());
  s.FontColor = clWhite;
  s.FontSize = 7;
  // Between the card's rule and the token's name at its foot.
  WriteTextOver(s, kWinnerCardX + 8, kWinnerCardY + 29, "Click:");
  WriteTextOver(s, kWinnerCardX + 8, kWinnerCardY + 39, "main menu");
}

// The player on turn: a frame round the card, in the highlight colour.
void DrawTurnMarker(Ui& ui, int p) {
  Surface& s = ui.surface;
  const Pixel colour = PixelFromColor(clYellow);
  const int x = PlayerSlotX(p) - 3, y = kSlotY - 3, w = kSlotW + 6, h = kSlotH + 6;
  s.FillRect(Bounds(x, y, w, 2), colour);
  s.FillRect(Bounds(x, y + h - 2, w, 2), colour);
  s.FillRect(Bounds(x, y, 2, h), colour);
  s.FillRect(Bounds(x + w - 2, y, 2, h), colour);
}

// The square the pointer rests on, else the current player's: its card.
int ShownSquare(const Ui& ui) {
  const int hovered = SquareUnderCursor(ui, ui.MouseX, ui.MouseY);
  return hovered >= 0 ? hovered : ShownSquare(ui.view, ui.game, ui.game.CurrentPlayer);
}

// Over the free strip under the board: the shown square's name, its owner and
// what the bank lends on it.
void DrawSquareFacts(Ui& ui, int square) {
  const Game& g = ui.game;
  if (square < 0 || square >= kSquareCount || GroupOf(square) == 0) return;
  const TLand& land = g.Square(square);
  std::string facts = land.Name.text();
  if (land.Owner >= 1 && land.Owner <= g.PlayerCount) {
    facts += "  owner: " + std::string(g.Player(land.Owner).Name.text());
  } else {
    facts += "  for sale";
  }
  facts += land.Mortgaged ? "  mortgaged" : "  mortgage: " + std::to_string(MortgageValue(land));
  Surface& s = ui.surface;
  s.BrushColor = clBlack;
  s.FontColor = clWhite;
  s.FontSize = 8;
  WriteText(s, std::max(0, 798 - TextWidthOf(s, facts, 8)), 461, facts);
}

}  // namespace

bool ButtonHot(const ImageList& list, int index, int x, int y, int mouseX, int mouseY) {
  return PictureHot(list, index, x + 2, y + 2, mouseX, mouseY);
}

bool PlayerOnTurn(const Game& g, const View& v) {
  if (g.NetworkGame) return v.LocalSlot == g.CurrentPlayer;
  return g.Current().Human || !HumanLeft(g);
}

CursorKind GameScreenCursor(const Ui& ui, int x, int y, bool overControl) {
  const Game& g = ui.game;
  const View& v = ui.view;
  if (overControl || PlayerOnTurn(g, v) || g.Winner != 0) return CursorKind::Hand;
  if (SquareUnderCursor(ui, x, y) >= 0) return CursorKind::Hidden;
  if (v.ScreenState == ssTrade) {
    return TradeScreenClickable(ui, x, y) ? CursorKind::Hand : CursorKind::Hidden;
  }
  if (v.ScreenState == ssBuild) return CursorKind::Hand;
  // Exit and Options work for everyone; the game's buttons and the dice
  // belong to the player on turn.
  const BarArea area = BarAreaAt(ui, x, y);
  return area == BarArea::None || area == BarArea::Exit || area == BarArea::Options
             ? CursorKind::Hand
             : CursorKind::Hidden;
}

void DrawBoardScreen(Ui& ui) {
  const Game& g = ui.game;
  const View& v = ui.view;
  const MainLists& l = ui.lists;
  Surface& s = ui.surface;
  const TPlayer& current = g.Current();

  // The sprites' pictures for this frame are known before anything is drawn.
  ui.sprites.Move(200);
  DrawBoardBackground(ui);
  for (int p = 1; p <= g.PlayerCount; ++p) {
    const int token = g.Player(p).Token;
    if (p == g.CurrentPlayer && v.FadePlayers) {
      BlendImage(s, l.ILPCard, token, Bounds(PlayerSlotX(p), 527, 80, 60), ui.GlowAlpha);
    } else {
      DrawImage(s, l.ILPCard, token, PlayerSlotX(p), 527);
    }
  }
  const int shown = ShownSquare(ui);
  SquareCloseUp(ui, shown);
  DrawBoardSprites(ui);
  DrawBoardOwnership(ui);
  DrawTokens(ui);
  // The dice stand on the dice panel's floor, inside its frame and the window
  // (a taller die moves up).
  constexpr int kDiceFloor = 592;
  const auto dieY = [&](int item) {
    return l.ILDice.Has(item) ? std::min(kDiceFloor, s.Height()) - l.ILDice[item].Height()
                              : kDiceFloor - 25;
  };
  if (g.Die1 > 0) DrawImage(s, l.ILDice, g.Die1 - 1, 160, dieY(g.Die1 - 1));
  if (g.Die2 > 0) DrawImage(s, l.ILDice, g.Die2 - 1, 190, dieY(g.Die2 - 1));

  // While the token walks on screen the landing has not happened yet for the
  // players: its card and the bar's buttons wait for the picture.
  const bool walking = Walking(v);
  if (!walking) {
    if (g.NewsDeck.Current > 0) {
      DrawImage(s, l.ILCC, g.NewsDeck.Current, kCardX, kCardY);
      DrawOkButton(ui);
    }
    if (g.AlienDeck.Current > 0) {
      DrawImage(s, l.ILChance, g.AlienDeck.Current, kCardX, kCardY);
      DrawOkButton(ui);
    }
    if (current.Bankrupt) DrawOkButton(ui);
  }

  if (walking) {
    DrawHover(ui, kExit);
    DrawHover(ui, kOptions);
  } else if (current.Human) {
    HumanButtons(ui);
  } else {
    ComputerButtons(ui);
  }
  if (current.Money < 0 && !walking) DrawImage(s, l.ILMisc, 15, kCardX, kCardY);

  DrawSlotTexts(ui);
  // Those not on turn step back under a dark tint that leaves their names
  // and money readable; a bankrupt player's card says so.
  for (int p = 1; p <= g.PlayerCount; ++p) {
    if (p != g.CurrentPlayer) TintRect(s, Bounds(PlayerSlotX(p), 527, 80, 60), 0, kWaitingTint);
    if (g.Player(p).Bankrupt) DrawOut(ui, p);
  }
  if (g.Winner == 0 && g.CurrentPlayer >= 1 && g.CurrentPlayer <= g.PlayerCount) {
    DrawTurnMarker(ui, g.CurrentPlayer);
  }
  if (current.Bankrupt && current.Human) DrawGiveUp(ui);
  if (v.ShowPlanetNames) DrawBoardNames(ui);
  DrawSquareFacts(ui, shown);
  if (g.Winner > 0 && g.Winner <= 4) {
    DrawImage(s, l.ILMisc, 18, kCardX, kCardY);
    DrawImage(s, l.ILPCard, g.Player(g.Winner).Token, kWinnerCardX, kWinnerCardY);
    DrawWinnerName(ui);
  }
  DrawMessageLine(ui);
  FlipScreen(s);
  FinishFrameOverBackdrop(ui);
}

bool WinnerPictureAt(const Ui& ui, int x, int y) {
  return ui.game.Winner > 0 && x >= kCardX && x < 792 && y >= kCardY && y < 588;
}

BarArea BarAreaAt(const Ui& ui, int x, int y) {
  const ImageList& l = ui.lists.ILButtons;
  struct Area {
    BarArea area;
    BoardButton button;
  };
  static constexpr Area kAreas[] = {{BarArea::Exit, kExit},    {BarArea::Options, kOptions},
                                    {BarArea::Trade, kTrade},  {BarArea::UseCard, kUseCard},
                                    {BarArea::EndTurn, kNext}, {BarArea::Buy, kBuy},
                                    {BarArea::Pay, kPay},      {BarArea::Wait, kWait}};
  for (const Area& a : kAreas) {
    if (ButtonHot(l, a.button.picture, a.button.x, a.button.y, x, y)) return a.area;
  }
  if (MouseOverDice(ui, x, y)) return BarArea::Dice;
  // The click always takes the narrow OK picture's place, whatever is drawn.
  if (ButtonHot(l, 16, kOkX, kOkY, x, y)) return BarArea::CardOK;
  return BarArea::None;
}

std::span<const CommandKey> BarCommands(BarArea area) {
  using K = CommandKey;
  static constexpr K kTrade[] = {K::TRD}, kUseCard[] = {K::CRD}, kEndTurn[] = {K::NXT},
                     kBuy[] = {K::BUY}, kPay[] = {K::PAY}, kWait[] = {K::WAI}, kDice[] = {K::DIC},
                     kCardOK[] = {K::OKB, K::FIN};
  switch (area) {
    case BarArea::Trade:
      return kTrade;
    case BarArea::UseCard:
      return kUseCard;
    case BarArea::EndTurn:
      return kEndTurn;
    case BarArea::Buy:
      return kBuy;
    case BarArea::Pay:
      return kPay;
    case BarArea::Wait:
      return kWait;
    case BarArea::Dice:
      return kDice;
    case BarArea::CardOK:
      return kCardOK;
    case BarArea::None:
    case BarArea::Exit:
    case BarArea::Options:
      break;
  }
  return {};
}

bool MouseOverDice(const Ui& ui, int x, int y) {
  return PictureHot(ui.lists.ILButtons, 14, kDiceX, kDiceY, x, y);
}

int SquareUnderCursor(const Ui& ui, int x, int y) {
  const ImageList& land = ui.lists.IL_Land;
  int found = -1;
  for (int i = 0; i < kSquareCount && i < land.Count(); ++i) {
    if (StrictlyInside(land[i].Left, land[i].Top, kSquareSize, kSquareSize, x, y)) found = i;
  }
  return found;
}

void DrawMessageLine(Ui& ui) {
  DrawTopLines(ui);
}

}  // namespace kelvaro
