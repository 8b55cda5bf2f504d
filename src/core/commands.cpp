/*
 * Turns each command into a checked change of the game, driven by one constant table. Small
 * adapter functions give checks and effects the same two signatures, so that every row can hold
 * plain function pointers. A text is decoded first, then Perform finds the row by its key and
 * applies the sender rule, the row's check and its effect, in that order. The effects rely on the
 * check having passed and mostly do not test again. What passes between the steps is the Game, the
 * sender's seat and the command's a, b and text.
 */
#include "core/commands.h"

#include <array>

#include "core/cards.h"
#include "core/checks.h"
#include "core/computer.h"
#include "core/debts.h"
#include "core/game.h"
#include "core/landing.h"
#include "core/property.h"
#include "core/trade.h"
#include "core/turn.h"

namespace kelvaro {
namespace {

// The checks and effects that only take the state.
template <bool (*C)(const Game&)>
bool Is(const Game& g, int, const Command&) {
  // The sender and the arguments are dropped here, so this fits only checks whose answer depends
  // on the state alone. A check that needs either gets its own function below.
  return C(g);
}
template <void (*F)(Game&)>
void Do(Game& g, int, const Command&) {
  F(g);
}

// Setting up the game.
bool PlayerCountOpen(const Game& g, int, const Command& c) {
  return CanSetPlayerCount(g, c.a);
}
void SetPlayerCount(Game& g, int, const Command& c) {
  // The cast to a byte loses nothing for a count read from a text, as the row limits it to 2 to 4.
  g.PlayerCount = static_cast<std::uint8_t>(c.a);
}
bool NameOpen(const Game& g, int by, const Command& c) {
  // The sender rule for NAM lets any seat through, so the check gets both the seat named in a and
  // the sender, and has to match them itself. PIC works the same way.
  return CanNamePlayer(g, c.a, by);
}
void SetName(Game& g, int, const Command& c) {
  g.Player(c.a).Name.assign(c.text);
}
bool ShipOpen(const Game& g, int by, const Command& c) {
  return CanPickToken(g, c.a, by);
}
void SetShip(Game& g, int, const Command& c) {
  // The check is given the seat and the sender but not the ship. The limits 1 to 6 for b stand in
  // the row and apply when a text is read.
  g.Player(c.a).Token = static_cast<std::uint8_t>(c.b);
}
bool StartOpen(const Game& g, int, const Command&) {
  return CanMarkStarted(g);
}
void MarkStarted(Game& g, int, const Command&) {
  g.StartedCount += 1;
}
bool SeatOpen(const Game& g, int, const Command& c) {
  return CanChangeSeatPlayer(g, c.a);
}
template <std::uint8_t Human>
void SetSeatPlayer(Game& g, int, const Command& c) {
  // CMP and HUM share this function and differ only in the value written: 0 hands the seat to the
  // computer, which ComputerSeat below tests for, and 1 to a person.
  g.Player(c.a).Human = Human;
}

// The turn.
bool RollOpen(const Game& g, int, const Command& c) {
  // In a request the dice are still 0 and the roll is not open. Once the order has drawn them,
  // "DIC 35" arrives with a = 3 and b = 5.
  return c.a != 0 && CanRollDice(g);
}
void Roll(Game& g, int, const Command& c) {
  RollDice(g, c.a, c.b);
}
void Finish(Game& g, int, const Command&) {
  FinishTurn(g);
}
template <bool News>
bool CardOpen(const Game& g, int, const Command& c) {
  return c.a != 0 && CanDealCard(g, News);
}
template <bool News>
void DealCard(Game& g, int, const Command& c) {
  // News must have the same value in a row's check and effect, or one deck would be checked and a
  // card shown from the other: CHN uses false, CHS true.
  ShowCard(g, News ? g.NewsDeck : g.AlienDeck, c.a);
}

// The trade screen.
bool SelectOpen(const Game& g, int, const Command& c) {
  return CanTradeSelect(g, c.a);
}
void Select(Game& g, int, const Command& c) {
  // A land that cannot be offered stays off; square 0 changes nothing.
  if (c.b > 0) AddLandToOffer(g, c.b, c.a);
}
template <int Mode>
void Mortgage(Game& g, int, const Command&) {
  // Mode 1 is mortgaging with the bank (TRM) and 0 is paying off (TRU). The computer's planned
  // offers in computer.cpp set the same two values.
  SetMortgageMode(g, Mode);
}
template <int Side>
bool MoneyOpen(const Game& g, int, const Command& c) {
  return CanStepOfferMoney(g, Side, c.a);
}
template <int Side>
void Money(Game& g, int, const Command& c) {
  AddOfferMoney(g, Side, c.a);
}
void Previous(Game& g, int, const Command&) {
  PreviousPartner(g);
}
void Next(Game& g, int, const Command&) {
  NextPartner(g);
}
void Propose(Game& g, int, const Command&) {
  ProposeTrade(g);
}
bool ExecuteOpen(const Game& g, int by, const Command& c) {
  // The mark in a goes to the check only. The effect does not look at it again, so an acceptance
  // with a mark that does not fit has to be stopped here.
  return CanExecuteTrade(g, by, c.a);
}
void Execute(Game& g, int, const Command&) {
  if (OfferFrozen(g)) {
    AcceptTrade(g);  // the partner's OK (the check let no one else answer)
  } else {
    ExecuteTrade(g);
  }
}
bool CancelOpen(const Game& g, int by, const Command&) {
  return CanCancelTrade(g, by);
}
void Cancel(Game& g, int by, const Command&) {
  // One command has three meanings. With no frozen offer it closes the player's own trade; with
  // one, the player on turn withdraws it and any other sender refuses it. That last branch needs
  // no test of the seat, because the sender rule lets in only the partner of a pending proposal
  // besides the player on turn.
  if (!OfferFrozen(g)) {
    CancelTrade(g);
  } else if (by == g.CurrentPlayer) {
    WithdrawTrade(g);
  } else {
    RefuseTrade(g);
  }
}

// The build screen.
bool BuildSelectOpen(const Game& g, int, const Command& c) {
  return CanSelectBuild(g, c.a);
}
void BuildSelect(Game& g, int, const Command& c) {
  g.SelectedSquare = c.a;
  g.TurnScreen = ssBuild;
}
bool BuildOpen(const Game& g, int, const Command& c) {
  return CanApplyBuild(g, c.a);
}
void Build(Game& g, int, const Command& c) {
  ApplyBuild(g, c.a);
}
void BuildClose(Game& g, int, const Command&) {
  g.TurnScreen = ssBoard;
}

// The computer's own steps.
bool GiveUpOpen(const Game& g, int, const Command&) {
  return CanComputerGiveUp(g);
}
void GiveUp(Game& g, int, const Command&) {
  // This gives up the computer's lands and marks it bankrupt, but does not end its turn. The
  // computer plans a FIN to follow after a pause.
  ComputerGivesUp(g);
}
bool ComputerBuildOpen(const Game& g, int, const Command& c) {
  return CanComputerOpenBuild(g, c.a);
}
void ComputerBuild(Game& g, int, const Command& c) {
  // Opening the screen must come before any CBL: the step's check wants the build screen, and the
  // step starts from the square selected here.
  g.SelectedSquare = c.a;
  g.TurnScreen = ssBuild;
}
bool ComputerStepOpen(const Game& g, int, const Command&) {
  return CanComputerBuildStep(g);
}
void ComputerStep(Game& g, int, const Command& c) {
  // The argument is the number of houses the square shall have, not how many to add. Going from 1
  // to 3 costs two houses, and going from 3 to 1 refunds half the price of two. Each step moves
  // the selection to the group's next square, and the last one returns to the board.
  ComputerBuildStep(g, c.a);
}
void Answer(Game& g, int, const Command&) {
  ComputerPartnerAnswers(g);
}

// Around the game.
bool Always(const Game&, int, const Command&) {
  return true;
}
void Nothing(Game&, int, const Command&) {
  // A chat line changes nothing of the game: each computer's view shows it.
}
bool LeftOpen(const Game& g, int by, const Command& c) {
  // The host never leaves a running game this way (its leaving ends it).
  return c.a != by && c.a <= g.PlayerCount;
}
void Left(Game& g, int, const Command& c) {
  PlayerLeftGame(g, c.a);
}

using K = CommandKey;
using L = ArgLayout;
constexpr SenderRule kAnyone = SenderRule::Anyone;
constexpr SenderRule kTurn = SenderRule::CurrentPlayer;
constexpr SenderRule kTurnOrPartner = SenderRule::CurrentOrPartner;
constexpr SenderRule kHost = SenderRule::Host;
constexpr SenderRule kComputer = SenderRule::Computer;
// A computer partner answers while another player is on turn, so CPA cannot use kComputer, which
// also demands that the sender is the current player.
constexpr SenderRule kComputerSeat = SenderRule::ComputerSeat;
constexpr CommandCheck OwnMoneyOpen = MoneyOpen<kOwnSide>;
constexpr CommandCheck PartnerMoneyOpen = MoneyOpen<kPartnerSide>;
constexpr CommandEffect OwnMoney = Money<kOwnSide>;
constexpr CommandEffect PartnerMoney = Money<kPartnerSide>;
constexpr Asked kPlayer = Asked::ByPlayer;
constexpr Asked kOrder = Asked::ByOrder;
// Rows that leave this out get false. NXT has it because the complete groups are those of the
// player on turn, and that player changes.
constexpr bool kOwners = true;

// Every command, one row each, in the order of CommandKey: its letters, who
// may send it, whether a player may ask for it, its arguments (layout and
// ranges), its check, its effect, and whether owners may change by it.
// clang-format off
constexpr std::array<CommandDef, kCommandKeys> kCommands{{
    // key   letters sender          asked    arguments                       check                   effect               owners
    // Setting up the game.
    {K::PLN, "PLN", kHost,          kPlayer, {L::Digit, 2, 4},               PlayerCountOpen,        SetPlayerCount},
    {K::NAM, "NAM", kAnyone,        kPlayer, {L::SeatName, 1, 4},            NameOpen,               SetName},
    {K::PIC, "PIC", kAnyone,        kPlayer, {L::SeatShip, 1, 4, 1, 6},      ShipOpen,               SetShip},
    {K::NPJ, "NPJ", kAnyone,        kPlayer, {},                             StartOpen,              MarkStarted},
    {K::CMP, "CMP", kHost,          kOrder,  {L::Digit, 1, 4},               SeatOpen,               SetSeatPlayer<0>},
    {K::HUM, "HUM", kHost,          kOrder,  {L::Digit, 1, 4},               SeatOpen,               SetSeatPlayer<1>},
    // The turn.
    {K::DIC, "DIC", kTurn,          kPlayer, {L::Dice, 1, 6, 1, 6},          RollOpen,               Roll},
    {K::NXT, "NXT", kTurn,          kPlayer, {},                             Is<CanEndTurn>,         Do<NextPlayer>,      kOwners},
    {K::BUY, "BUY", kTurn,          kPlayer, {},                             Is<CanBuyLand>,         Do<BuyLand>,         kOwners},
    {K::PAY, "PAY", kTurn,          kPlayer, {},                             Is<CanPayRelease>,      Do<PayRelease>},
    {K::WAI, "WAI", kTurn,          kPlayer, {},                             Is<CanWaitTurn>,        Do<WaitTurn>},
    {K::CRD, "CRD", kTurn,          kPlayer, {},                             Is<CanUseReleaseCard>,  Do<UseReleaseCard>},
    {K::OKB, "OKB", kTurn,          kPlayer, {},                             Is<CanConfirmCard>,     Do<ApplyCard>},
    {K::FIN, "FIN", kTurn,          kPlayer, {},                             Is<CanFinishTurn>,      Finish,              kOwners},
    {K::CHN, "CHN", kTurn,          kOrder,  {L::Card, 1, 10},               CardOpen<false>,        DealCard<false>},
    {K::CHS, "CHS", kTurn,          kOrder,  {L::Card, 1, 10},               CardOpen<true>,         DealCard<true>},
    {K::TRD, "TRD", kTurn,          kPlayer, {},                             Is<CanOpenTrade>,       Do<OpenTrade>},
    // The trade screen.
    {K::TRS, "TRS", kTurn,          kPlayer, {L::PlayerSquare, 0, 4, 0, 39}, SelectOpen,             Select},
    {K::TRM, "TRM", kTurn,          kPlayer, {},                             Is<CanSetMortgageMode>, Mortgage<1>},
    {K::TRU, "TRU", kTurn,          kPlayer, {},                             Is<CanSetMortgageMode>, Mortgage<0>},
    {K::TM1, "TM1", kTurn,          kPlayer, {L::Amount, 0, 9990},           OwnMoneyOpen,           OwnMoney},
    {K::TM2, "TM2", kTurn,          kPlayer, {L::Amount, 0, 9990},           PartnerMoneyOpen,       PartnerMoney},
    {K::TRL, "TRL", kTurn,          kPlayer, {},                             Is<CanChangePartner>,   Previous},
    {K::TRR, "TRR", kTurn,          kPlayer, {},                             Is<CanChangePartner>,   Next},
    {K::TRP, "TRP", kTurn,          kPlayer, {},                             Is<CanProposeTrade>,    Propose},
    {K::TRO, "TRO", kTurnOrPartner, kPlayer, {L::Mark, 1, kOfferMarkMax},   ExecuteOpen,            Execute,             kOwners},
    {K::TRC, "TRC", kTurnOrPartner, kPlayer, {},                             CancelOpen,             Cancel},
    // The build screen.
    {K::BLH, "BLH", kTurn,          kPlayer, {L::Square, 0, 39},             BuildSelectOpen,        BuildSelect},
    {K::BLD, "BLD", kTurn,          kPlayer, {L::Digit, 0, 5},               BuildOpen,              Build},
    {K::BLC, "BLC", kTurn,          kPlayer, {},                             Is<CanCloseBuild>,      BuildClose},
    // The computer's own steps.
    {K::CBK, "CBK", kComputer,      kOrder,  {},                             GiveUpOpen,             GiveUp,              kOwners},
    {K::CBH, "CBH", kComputer,      kOrder,  {L::Square, 0, 39},             ComputerBuildOpen,      ComputerBuild},
    {K::CBL, "CBL", kComputer,      kOrder,  {L::Digit, 0, 5},               ComputerStepOpen,       ComputerStep},
    {K::CPA, "CPA", kComputerSeat,  kOrder,  {},                             Is<CanComputerAnswer>,  Answer,              kOwners},
    // Around the game.
    {K::CHT, "CHT", kAnyone,        kPlayer, {L::Text},                      Always,                 Nothing},
    {K::LFT, "LFT", kHost,          kOrder,  {L::Digit, 1, 4},               LeftOpen,               Left,                kOwners},
}};
// clang-format on

// The rows follow CommandKey, and no two commands share their letters.
constexpr bool RowsInOrder() {
  for (int i = 0; i < kCommandKeys; ++i) {
    const CommandDef& row = kCommands[static_cast<std::size_t>(i)];
    // DefOf uses the key as an index without searching, so a misplaced row would run another
    // command's check and effect. A forgotten row is caught too: the array's tail is then filled
    // with zero keys and empty names.
    if (static_cast<int>(row.key) != i || row.name.size() != 3) return false;
    // Comparing with the earlier rows only still covers each pair once.
    for (int j = 0; j < i; ++j) {
      if (kCommands[static_cast<std::size_t>(j)].name == row.name) return false;
    }
  }
  return true;
}
static_assert(RowsInOrder(), "one row per command, in the order of CommandKey");

bool ComputerSeat(const Game& g, int seat) {
  // The range is tested first, so that Player is not asked for a seat outside the game.
  return seat >= 1 && seat <= g.PlayerCount && g.Player(seat).Human == 0;
}

// The values the order fills in are there.
bool Filled(const Command& c) {
  // Only dice and cards are tested, since their values start at 1 and 0 can only mean not drawn
  // yet. Elsewhere 0 is a real value, as in "BLD 0" or a TRO without a mark.
  return !OrderDraws(DefOf(c.key)) || c.a != 0;
}

}  // namespace

std::span<const CommandDef> CommandDefs() {
  return kCommands;
}

const CommandDef& DefOf(CommandKey key) {
  // The key must be one of the enumerators, as the index is not checked.
  return kCommands[static_cast<std::size_t>(key)];
}

const char* ReceiptName(Receipt r) {
  switch (r) {
    case Receipt::Performed:
      return "performed";
    case Receipt::NotCommand:
      return "not a command";
    case Receipt::NotAllowed:
      return "sender not allowed";
    case Receipt::BadArgument:
      return "bad argument";
    case Receipt::Refused:
      return "not offered now";
  }
  // Reached only by a value outside the enum. With no default label, compilers can warn when a new
  // receipt has no text.
  return "?";
}

bool SenderAllowed(const Game& g, const Command& c, int by) {
  if (by < 1 || by > 4) return false;
  switch (DefOf(c.key).sender) {
    case SenderRule::Anyone:
      return true;
    case SenderRule::Host:
      return by == kHostSlot;
    case SenderRule::CurrentPlayer:
      return by == g.CurrentPlayer;
    case SenderRule::CurrentOrPartner:
      // The partner's seat counts only while a proposal is pending. Before that, a partner already
      // chosen on the trade screen cannot confirm or cancel anything.
      return by == g.CurrentPlayer || (g.ProposalPending != 0 && by == g.PartnerSide.Player);
    case SenderRule::Computer:
      return by == g.CurrentPlayer && ComputerSeat(g, by);
    case SenderRule::ComputerSeat:
      return ComputerSeat(g, by);
  }
  return false;
}

bool CommandOpen(const Game& g, int by, const Command& c) {
  // The sender rule is not part of this answer; a caller who needs it asks SenderAllowed as well.
  return Filled(c) && DefOf(c.key).check(g, by, c);
}

Receipt Perform(Game& g, int by, const Command& c) {
  if (!SenderAllowed(g, c, by)) return Receipt::NotAllowed;
  if (!Filled(c)) return Receipt::BadArgument;
  const CommandDef& def = DefOf(c.key);
  // This is the last point where the command can be turned away with the game unchanged. Effects
  // such as the computer's build step use the selected square without testing it again.
  if (!def.check(g, by, c)) return Receipt::Refused;
  def.effect(g, by, c);
  // The groups are worked out before the turn is settled, so SettleTurn already sees the new
  // owners.
  if (def.ownersMayChange) UpdateGroupComplete(g);
  SettleTurn(g);
  return Receipt::Performed;
}

Receipt PerformText(Game& g, int by, std::string_view text) {
  const Decoded d = DecodeCommand(text);
  // Performed from the decoder only means that the text could be read. "DIC " without dice passes
  // here and gets BadArgument from Perform if the sender is allowed.
  if (d.receipt != Receipt::Performed) return d.receipt;
  return Perform(g, by, d.command);
}

}  // namespace kelvaro
