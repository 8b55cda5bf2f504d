#include "core/trade.h"

#include <algorithm>
#include <string>

#include "core/checks.h"
#include "core/computer.h"
#include "core/computer_rating.h"
#include "core/game.h"
#include "core/property.h"

namespace kelvaro {
namespace {

TTradeSide& SideOf(Game& g, int side) {
  return side == kOwnSide ? g.OwnSide : g.PartnerSide;
}

void ClearSide(Game& g, int side) {
  TTradeSide& s = SideOf(g, side);
  const int player = s.Player;
  s = TTradeSide{};
  s.Player = player;
  g.shell->TradeLandsCleared(side);
}

bool OnTurnHere(const Game& g) {
  return g.LocalSlot == g.CurrentPlayer;
}
bool WithBank(const Game& g) {
  return g.PartnerSide.Player == 0;
}

struct MoneyButton {
  int side;
  int amount;
};

// Side and amount of a money button; side 0 for any other control.
MoneyButton MoneyOf(TradeButton b) {
  static constexpr int kAmounts[] = {1000, 500, 200, 100, 50, 10};
  const int i = static_cast<int>(b);
  const int own = static_cast<int>(TradeButton::Own1000);
  const int partner = static_cast<int>(TradeButton::Partner1000);
  if (i >= own && i < own + 6) return {kOwnSide, kAmounts[i - own]};
  if (i >= partner && i < partner + 6) return {kPartnerSide, kAmounts[i - partner]};
  return {0, 0};
}

std::string FourDigits(int n) {
  std::string s = std::to_string(n);
  return std::string(4 - std::min<std::size_t>(4, s.size()), '0') + s;
}

std::string TwoDigits(int n) {
  return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// The mode and money buttons of a trade click. In a network game only the
// current player's instance decides them and sends them as commands.
void TradeButtons(Game& g, TradeButton button) {
  if (WithBank(g)) {
    if (button != TradeButton::Mortgage && button != TradeButton::PayOff) return;
    const int mode = button == TradeButton::Mortgage ? 1 : 0;
    if (!CanSetMortgageMode(g)) return;
    if (g.NetworkGame == 0) {
      SetMortgageMode(g, mode);
    } else if (OnTurnHere(g)) {
      g.shell->SendCommand(mode == 1 ? "TRM " : "TRU ");
    }
    return;
  }
  const MoneyButton money = MoneyOf(button);
  if (money.side == 0) return;
  if (g.NetworkGame == 0) {
    MoneyStep(g, money.side, money.amount);
  } else if (OnTurnHere(g) && CanStepOfferMoney(g, money.side, money.amount)) {
    g.shell->SendCommand((money.side == kOwnSide ? "TM1 " : "TM2 ") + FourDigits(money.amount));
  }
}

void MoveLands(Game& g, const TTradeSide& side, int to) {
  for (int i = 0; i < side.Count && i < kMaxOfferLands; ++i) {
    TLand& land = g.Square(side.Lands[static_cast<std::size_t>(i)]);
    land.Owner = static_cast<std::int8_t>(to);
    land.OwnerName = g.Player(to).Name;
  }
}

// Lands and money change hands between the current player and player p.
void TransferWith(Game& g, int p) {
  MoveLands(g, g.OwnSide, p);
  MoveLands(g, g.PartnerSide, g.CurrentPlayer);
  g.Current().Money += g.PartnerSide.Money - g.OwnSide.Money;
  g.Player(p).Money += g.OwnSide.Money - g.PartnerSide.Money;
}

int NextOf(int p, int c, int n) {
  switch (p) {
    case 0:
      return c == 1 ? 2 : 1;
    case 1:
      return n >= 3 ? (c == 2 ? 3 : 2) : 0;
    case 2:
      return n == 4 ? (c == 3 ? 4 : 3) : n == 3 ? (c == 3 ? 0 : 3) : 0;
    case 3:
      return n == 4 ? (c == 4 ? 0 : 4) : 0;
    default:
      return 0;
  }
}

int PreviousOf(int p, int c, int n) {
  switch (p) {
    case 0:
      return c == n ? n - 1 : n;
    case 1:
      return 0;
    case 2:
      return c == 1 ? 0 : 1;
    case 3:
      return c == 2 ? 1 : 2;
    default:
      return c == 3 ? 2 : 3;
  }
}

template <typename Step>
void ChangePartner(Game& g, Step step) {
  ClearSide(g, kOwnSide);
  ClearSide(g, kPartnerSide);
  int p = g.PartnerSide.Player;
  const int n = g.PlayerCount;
  // The cycle always comes back to the bank, so the skipping ends.
  do {
    p = step(p, g.CurrentPlayer, n);
  } while (p != 0 && g.Player(p).Bankrupt != 0);
  g.PartnerSide.Player = p;
  g.PartnerIsComputer = p != 0 && g.Player(p).Human == 0 ? 1 : 0;
}

}  // namespace

void OpenTrade(Game& g) {
  g.PartnerIsComputer = 0;
  g.ProposalPending = 0;
  g.OwnSide = TTradeSide{};
  g.PartnerSide = TTradeSide{};
  g.OwnSide.Player = g.CurrentPlayer;
  // Every trade starts in mortgage mode: a pay-off mode left from an earlier
  // trade would make clicks on unmortgaged squares do nothing.
  g.MortgageMode = 1;
  g.shell->TradeLandsCleared(kOwnSide);
  g.shell->TradeLandsCleared(kPartnerSide);
  g.TurnScreen = ssTrade;
  if (g.Current().Human == 0) ComputerOpenTrade(g);
}

int OwnedSquareUnderMouse(const Game& g, int player, int squareUnderCursor) {
  if (GroupOf(squareUnderCursor) == 0) return 0;
  return g.Square(squareUnderCursor).Owner == player ? squareUnderCursor : 0;
}

void TradeScreenClick(Game& g, int squareUnderCursor, TradeButton button) {
  if (ComputerHoldsTurn(g)) return;  // the computer's own trade with the bank
  const bool network = g.NetworkGame != 0;
  const bool current = !network || OnTurnHere(g);
  const bool partner = network && g.LocalSlot != 0 && g.LocalSlot == g.PartnerSide.Player;

  if (current && TradeOpen(g)) {
    int who = g.CurrentPlayer;
    int square = OwnedSquareUnderMouse(g, who, squareUnderCursor);
    if (square == 0 && !WithBank(g)) {
      who = g.PartnerSide.Player;
      square = OwnedSquareUnderMouse(g, who, squareUnderCursor);
    }
    if (network) {
      if (CanTradeSelect(g, who)) {
        g.shell->SendCommand("TRS " + std::to_string(who) + TwoDigits(square));
      }
      TradeButtons(g, button);
    } else {
      TradeClick(g, who, square, button);
    }
  }

  switch (button) {
    case TradeButton::Left:
      if (!CanChangePartner(g)) {
        break;
      } else if (!network) {
        PreviousPartner(g);
      } else if (current) {
        g.shell->SendCommand("TRL ");
      }
      break;
    case TradeButton::Right:
      if (!CanChangePartner(g)) {
        break;
      } else if (!network) {
        NextPartner(g);
      } else if (current) {
        g.shell->SendCommand("TRR ");
      }
      break;
    case TradeButton::OK:
      if (!network) {
        if (CanExecuteTrade(g, g.CurrentPlayer)) ExecuteTrade(g);
      } else if (current) {
        if (WithBank(g) ? CanExecuteTrade(g, g.CurrentPlayer) : CanProposeTrade(g)) {
          g.shell->SendCommand(WithBank(g) ? "TRO " : "TRP ");
        }
      } else if (partner && CanExecuteTrade(g, g.LocalSlot)) {
        g.shell->SendCommand("TRO ");
      }
      break;
    case TradeButton::Cancel:
      if (!network) {
        if (CanCancelTrade(g, g.CurrentPlayer)) CancelTrade(g);
      } else if ((current || partner) &&
                 CanCancelTrade(g, current ? g.CurrentPlayer : g.LocalSlot)) {
        g.shell->SendCommand("TRC ");
      }
      break;
    default:
      break;
  }
}

void TradeClick(Game& g, int player, int square, TradeButton button) {
  if (square > 0) AddLandToOffer(g, square, player);
  TradeButtons(g, button);
}

namespace {

// Undoes what adding the land at `index` of the side did: its place, the
// bank's money for it and the computer's rating of it.
void TakeLandOffOffer(Game& g, bool own, int index) {
  TTradeSide& side = own ? g.OwnSide : g.PartnerSide;
  const int square = side.Lands[static_cast<std::size_t>(index)];
  const TLand& land = g.Square(square);
  if (own && WithBank(g)) {
    (g.MortgageMode == 1 ? g.PartnerSide : g.OwnSide).Money -= MortgageValue(land);
  }
  if (g.Current().Human != 0 && g.PartnerIsComputer != 0) {
    const LandRating r =
        RateLandForComputer(g, g.PartnerSide.Player, g.CurrentPlayer, GroupOf(square));
    if (own) {
      g.OwnSide.Value -= r.GainValue;
    } else {
      g.PartnerSide.Value -= r.LossValue;
    }
  }
  const int count = std::clamp(side.Count, 0, kMaxOfferLands);
  for (int k = index; k + 1 < count; ++k) {
    side.Lands[static_cast<std::size_t>(k)] = side.Lands[static_cast<std::size_t>(k + 1)];
  }
  side.Lands[static_cast<std::size_t>(count - 1)] = 0;
  side.Count = count - 1;
  // The pictures of the lands still offered glide to their places again.
  const int shellSide = own ? kOwnSide : kPartnerSide;
  g.shell->TradeLandsCleared(shellSide);
  for (int k = 0; k < side.Count; ++k) {
    g.shell->TradeLandAdded(shellSide, side.Lands[static_cast<std::size_t>(k)]);
  }
}

}  // namespace

void AddLandToOffer(Game& g, int square, int player) {
  // Only the current player's and the partner's own lands can be offered; a
  // command naming anything else (a third player's or the bank's square)
  // would hand it over in the trade.
  if (GroupOf(square) == 0) return;
  const bool own = player == g.CurrentPlayer;
  if (!own && (player == 0 || player != g.PartnerSide.Player)) return;
  const TLand& land = g.Square(square);
  if (land.Owner != player) return;

  TTradeSide& side = own ? g.OwnSide : g.PartnerSide;
  const bool bank = own && WithBank(g);
  const auto lands = side.Lands.begin();
  const int count = std::clamp(side.Count, 0, kMaxOfferLands);
  if (const auto at = std::find(lands, lands + count, square); at != lands + count) {
    // A second click on an offered square takes it off again.
    TakeLandOffOffer(g, own, static_cast<int>(at - lands));
    return;
  }
  if (land.Houses != 0) return;
  if (bank && g.MortgageMode == 1 && land.Mortgaged != 0) return;
  if (bank && g.MortgageMode == 0 && land.Mortgaged == 0) return;
  if (GroupHouses(g, GroupOf(square)) > 0) return;
  if (count >= kMaxOfferLands) return;

  if (bank) (g.MortgageMode == 1 ? g.PartnerSide : g.OwnSide).Money += MortgageValue(land);
  side.Lands[static_cast<std::size_t>(count)] = square;
  side.Count = count + 1;

  if (g.Current().Human != 0 && g.PartnerIsComputer != 0) {
    const LandRating r =
        RateLandForComputer(g, g.PartnerSide.Player, g.CurrentPlayer, GroupOf(square));
    if (own) {
      g.OwnSide.Value += r.GainValue;
    } else {
      g.PartnerSide.Value += r.LossValue;
    }
  }
  g.shell->TradeLandAdded(own ? kOwnSide : kPartnerSide, square);
}

void PreviousPartner(Game& g) {
  ChangePartner(g, PreviousOf);
}
void NextPartner(Game& g) {
  ChangePartner(g, NextOf);
}

void SetMortgageMode(Game& g, int mode) {
  g.OwnSide.Money = 0;
  g.PartnerSide.Money = 0;
  g.OwnSide.Count = 0;
  g.OwnSide.Lands.fill(0);
  g.shell->TradeLandsCleared(kOwnSide);
  g.MortgageMode = static_cast<std::uint8_t>(mode);
}

bool MoneyStep(Game& g, int side, int amount) {
  if (!CanStepOfferMoney(g, side, amount)) return false;
  AddOfferMoney(g, side, amount);
  return true;
}

void AddOfferMoney(Game& g, int side, int amount) {
  SideOf(g, side).Money += amount;
}

void ProposeTrade(Game& g) {
  g.ProposalPending = 1;
}

void ExecuteTrade(Game& g) {
  if (g.PartnerIsComputer != 0) {
    g.ComputerAccepts =
        g.PartnerSide.Value + g.PartnerSide.Money <= g.OwnSide.Value + g.OwnSide.Money ? 1 : 0;
    g.shell->SetCursor(CursorKind::Hidden);
    g.Timers.Start(Timer_Propose);
    return;
  }
  if (WithBank(g)) {
    SettleWithBank(g);
    return;
  }
  TransferWith(g, g.PartnerSide.Player);
  g.TurnScreen = ssBoard;
}

void CancelTrade(Game& g) {
  g.TurnScreen = ssBoard;
}

void Timer_ProposeTimer(Game& g) {
  // The partner arrows still work during the pause; after a change to the
  // bank or to a human there is no computer left to accept.
  const int p = g.PartnerSide.Player;
  if (g.ComputerAccepts != 0 && g.PartnerIsComputer != 0 && p >= 1 && p <= 4) TransferWith(g, p);
  g.shell->SetCursor(CursorKind::Hand);
  g.TurnScreen = ssBoard;
}

void SettleWithBank(Game& g) {
  const bool mortgage = g.MortgageMode == 1;
  if (mortgage) {
    g.Current().Money += g.PartnerSide.Money;
  } else {
    g.Current().Money -= g.OwnSide.Money;
  }
  for (int i = 0; i < g.OwnSide.Count && i < kMaxOfferLands; ++i) {
    g.Square(g.OwnSide.Lands[static_cast<std::size_t>(i)]).Mortgaged = mortgage ? 1 : 0;
  }
  g.TurnScreen = ssBoard;
}

}  // namespace kelvaro
