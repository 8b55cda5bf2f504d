#include "core/clicks.h"

#include "core/checks.h"
#include "core/game.h"

namespace kelvaro {
namespace {

// Side and amount of a money button; side 0 for any other control.
struct MoneyButton {
  int side;
  int amount;
};

MoneyButton MoneyOf(TradeButton b) {
  const int i = static_cast<int>(b);
  const int own = static_cast<int>(TradeButton::Own1000);
  const int partner = static_cast<int>(TradeButton::Partner1000);
  if (i >= own && i < own + 6) return {kOwnSide, kOfferSteps[i - own]};
  if (i >= partner && i < partner + 6) return {kPartnerSide, kOfferSteps[i - partner]};
  return {0, 0};
}

bool WithBank(const Game& g) {
  return g.PartnerSide.Player == 0;
}

// The mode and money buttons of the player on turn.
void OfferButtons(const Game& g, TradeButton button, std::vector<Command>& out) {
  if (WithBank(g)) {
    if (!CanSetMortgageMode(g)) return;
    if (button == TradeButton::Mortgage) out.push_back(MakeCommand(CommandKey::TRM));
    if (button == TradeButton::PayOff) out.push_back(MakeCommand(CommandKey::TRU));
    return;
  }
  const MoneyButton money = MoneyOf(button);
  if (money.side == 0 || !CanStepOfferMoney(g, money.side, money.amount)) return;
  out.push_back(
      MakeCommand(money.side == kOwnSide ? CommandKey::TM1 : CommandKey::TM2, money.amount));
}

}  // namespace

bool ClickOpen(const Game& g, int by, CommandKey key) {
  Command c = MakeCommand(key);
  // The dice are the order's to draw; any pair tells whether a roll is open.
  if (key == CommandKey::DIC) c.a = c.b = 1;
  return SenderAllowed(g, c, by) && CommandOpen(g, by, c);
}

std::vector<Command> TradeScreenCommands(const Game& g, int by, int squareUnderCursor,
                                         TradeButton button) {
  std::vector<Command> out;
  const bool current = by == g.CurrentPlayer;
  // The computer's own offers are its own; a person it offers a trade to
  // answers from his seat.
  if (current && ComputerHoldsTurn(g)) return out;
  const bool partner = !current && by != 0 && by == g.PartnerSide.Player;

  if (current && TradeOpen(g)) {
    int who = g.CurrentPlayer;
    int square = OwnedSquareUnderMouse(g, who, squareUnderCursor);
    if (square == 0 && !WithBank(g)) {
      who = g.PartnerSide.Player;
      square = OwnedSquareUnderMouse(g, who, squareUnderCursor);
    }
    if (square != 0 && CanTradeSelect(g, who))
      out.push_back(MakeCommand(CommandKey::TRS, who, square));
    OfferButtons(g, button, out);
  }

  switch (button) {
    case TradeButton::Left:
      if (current && CanChangePartner(g)) out.push_back(MakeCommand(CommandKey::TRL));
      break;
    case TradeButton::Right:
      if (current && CanChangePartner(g)) out.push_back(MakeCommand(CommandKey::TRR));
      break;
    case TradeButton::OK:
      if (partner) {
        // The partner's OK names the offer he sees: it is carried out only
        // if it is still that offer.
        const int mark = OfferMark(g);
        if (CanExecuteTrade(g, by, mark)) out.push_back(MakeCommand(CommandKey::TRO, mark));
      } else if (current && g.PartnerIsComputer == 0 && CanProposeTrade(g)) {
        // A person is asked, at this table or on his own computer.
        out.push_back(MakeCommand(CommandKey::TRP));
      } else if (current && CanExecuteTrade(g, by)) {
        // The bank settles at once; the computer answers after its pause.
        out.push_back(MakeCommand(CommandKey::TRO));
      }
      break;
    case TradeButton::Cancel:
      if ((current || partner) && CanCancelTrade(g, by))
        out.push_back(MakeCommand(CommandKey::TRC));
      break;
    default:
      break;
  }
  return out;
}

std::optional<Command> BoardBuildCommand(const Game& g, int squareUnderCursor) {
  if (ComputerHoldsTurn(g) || !CanSelectBuild(g, squareUnderCursor)) return std::nullopt;
  return MakeCommand(CommandKey::BLH, squareUnderCursor);
}

std::vector<Command> BuildScreenCommands(const Game& g, int squareUnderCursor, BuildButton button) {
  std::vector<Command> out;
  if (ComputerHoldsTurn(g)) return out;  // the computer's own building
  if (const auto select = BoardBuildCommand(g, squareUnderCursor)) out.push_back(*select);
  if (button == BuildButton::None) return out;
  if (button == BuildButton::Close) {
    if (CanCloseBuild(g)) out.push_back(MakeCommand(CommandKey::BLC));
    return out;
  }
  const int n = static_cast<int>(button) - static_cast<int>(BuildButton::House0);
  if (CanApplyBuild(g, n)) out.push_back(MakeCommand(CommandKey::BLD, n));
  return out;
}

}  // namespace kelvaro
