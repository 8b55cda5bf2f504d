#include "core/commands.h"

#include <array>

#include "core/actions.h"
#include "core/cards.h"
#include "core/checks.h"
#include "core/computer.h"
#include "core/debts.h"
#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"
#include "core/turn.h"

namespace kelvaro {
namespace {

using Check = bool (*)(const Game&, int by, const Command&);
using Apply = void (*)(Game&, int by, const Command&);

struct Rules {
  Check check;
  Apply apply;
};

// The checks and effects that only take the state.
template <bool (*C)(const Game&)>
bool Is(const Game& g, int, const Command&) {
  return C(g);
}
template <TGameAction A>
void Run(Game& g, int, const Command&) {
  Trigger(g, A);
}

// Setting up the game.
bool PlayerCountOpen(const Game& g, int, const Command& c) {
  return CanSetPlayerCount(g, c.a);
}
void SetPlayerCount(Game& g, int, const Command& c) {
  g.PlayerCount = static_cast<std::uint8_t>(c.a);
}
bool NameOpen(const Game& g, int by, const Command& c) {
  return CanNamePlayer(g, c.a, by);
}
void SetName(Game& g, int, const Command& c) {
  g.Player(c.a).Name.assign(c.text);
}
bool ShipOpen(const Game& g, int by, const Command& c) {
  return CanPickToken(g, c.a, by);
}
void SetShip(Game& g, int, const Command& c) {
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
  g.Player(c.a).Human = Human;
}

// The turn.
bool RollOpen(const Game& g, int, const Command& c) {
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
  ComputerGivesUp(g);
}
bool ComputerBuildOpen(const Game& g, int, const Command& c) {
  return CanComputerOpenBuild(g, c.a);
}
void ComputerBuild(Game& g, int, const Command& c) {
  g.SelectedSquare = c.a;
  g.TurnScreen = ssBuild;
}
bool ComputerStepOpen(const Game& g, int, const Command&) {
  return CanComputerBuildStep(g);
}
void ComputerStep(Game& g, int, const Command& c) {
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

constexpr CommandDef Def(CommandKey key, const char* name, SenderRule sender, bool asked) {
  return {key, name, sender, asked};
}

using K = CommandKey;
using S = SenderRule;

// Who gives each command, in the order of CommandKey.
constexpr std::array<CommandDef, kCommandKeys> kDefs{{
    Def(K::PLN, "PLN", S::Host, true),
    Def(K::NAM, "NAM", S::Anyone, true),
    Def(K::PIC, "PIC", S::Anyone, true),
    Def(K::NPJ, "NPJ", S::Anyone, true),
    Def(K::CMP, "CMP", S::Host, false),
    Def(K::HUM, "HUM", S::Host, false),
    Def(K::DIC, "DIC", S::CurrentPlayer, true),
    Def(K::NXT, "NXT", S::CurrentPlayer, true),
    Def(K::BUY, "BUY", S::CurrentPlayer, true),
    Def(K::PAY, "PAY", S::CurrentPlayer, true),
    Def(K::WAI, "WAI", S::CurrentPlayer, true),
    Def(K::CRD, "CRD", S::CurrentPlayer, true),
    Def(K::OKB, "OKB", S::CurrentPlayer, true),
    Def(K::FIN, "FIN", S::CurrentPlayer, true),
    Def(K::CHN, "CHN", S::CurrentPlayer, false),
    Def(K::CHS, "CHS", S::CurrentPlayer, false),
    Def(K::TRD, "TRD", S::CurrentPlayer, true),
    Def(K::TRS, "TRS", S::CurrentPlayer, true),
    Def(K::TRM, "TRM", S::CurrentPlayer, true),
    Def(K::TRU, "TRU", S::CurrentPlayer, true),
    Def(K::TM1, "TM1", S::CurrentPlayer, true),
    Def(K::TM2, "TM2", S::CurrentPlayer, true),
    Def(K::TRL, "TRL", S::CurrentPlayer, true),
    Def(K::TRR, "TRR", S::CurrentPlayer, true),
    Def(K::TRP, "TRP", S::CurrentPlayer, true),
    Def(K::TRO, "TRO", S::CurrentOrPartner, true),
    Def(K::TRC, "TRC", S::CurrentOrPartner, true),
    Def(K::BLH, "BLH", S::CurrentPlayer, true),
    Def(K::BLD, "BLD", S::CurrentPlayer, true),
    Def(K::BLC, "BLC", S::CurrentPlayer, true),
    Def(K::CBK, "CBK", S::Computer, false),
    Def(K::CBH, "CBH", S::Computer, false),
    Def(K::CBL, "CBL", S::Computer, false),
    Def(K::CPA, "CPA", S::ComputerSeat, false),
    Def(K::CHT, "CHT", S::Anyone, true),
    Def(K::LFT, "LFT", S::Host, false),
}};

// What each command checks and does, in the same order.
constexpr std::array<Rules, kCommandKeys> kRules{{
    {PlayerCountOpen, SetPlayerCount},               // PLN
    {NameOpen, SetName},                             // NAM
    {ShipOpen, SetShip},                             // PIC
    {StartOpen, MarkStarted},                        // NPJ
    {SeatOpen, SetSeatPlayer<0>},                    // CMP
    {SeatOpen, SetSeatPlayer<1>},                    // HUM
    {RollOpen, Roll},                                // DIC
    {Is<CanEndTurn>, Run<actNext>},                  // NXT
    {Is<CanBuyLand>, Run<actBuyLand>},               // BUY
    {Is<CanPayRelease>, Run<actPay>},                // PAY
    {Is<CanWaitTurn>, Run<actWait>},                 // WAI
    {Is<CanUseReleaseCard>, Run<actUseCard>},        // CRD
    {Is<CanConfirmCard>, Run<actCardOK>},            // OKB
    {Is<CanFinishTurn>, Finish},                     // FIN
    {CardOpen<false>, DealCard<false>},              // CHN
    {CardOpen<true>, DealCard<true>},                // CHS
    {Is<CanOpenTrade>, Run<actTrade>},               // TRD
    {SelectOpen, Select},                            // TRS
    {Is<CanSetMortgageMode>, Mortgage<1>},           // TRM
    {Is<CanSetMortgageMode>, Mortgage<0>},           // TRU
    {MoneyOpen<kOwnSide>, Money<kOwnSide>},          // TM1
    {MoneyOpen<kPartnerSide>, Money<kPartnerSide>},  // TM2
    {Is<CanChangePartner>, Previous},                // TRL
    {Is<CanChangePartner>, Next},                    // TRR
    {Is<CanProposeTrade>, Propose},                  // TRP
    {ExecuteOpen, Execute},                          // TRO
    {CancelOpen, Cancel},                            // TRC
    {BuildSelectOpen, BuildSelect},                  // BLH
    {BuildOpen, Build},                              // BLD
    {Is<CanCloseBuild>, BuildClose},                 // BLC
    {GiveUpOpen, GiveUp},                            // CBK
    {ComputerBuildOpen, ComputerBuild},              // CBH
    {ComputerStepOpen, ComputerStep},                // CBL
    {Is<CanComputerAnswer>, Answer},                 // CPA
    {Always, Nothing},                               // CHT
    {LeftOpen, Left},                                // LFT
}};

constexpr bool InKeyOrder() {
  for (int i = 0; i < kCommandKeys; ++i) {
    if (static_cast<int>(kDefs[static_cast<std::size_t>(i)].key) != i) return false;
  }
  return true;
}
static_assert(InKeyOrder(), "the definitions follow CommandKey");

bool ComputerSeat(const Game& g, int seat) {
  return seat >= 1 && seat <= g.PlayerCount && g.Player(seat).Human == 0;
}

// The values the order fills in are there.
bool Filled(const Command& c) {
  return !(c.key == K::DIC || c.key == K::CHN || c.key == K::CHS) || c.a != 0;
}

}  // namespace

std::span<const CommandDef> CommandDefs() {
  return kDefs;
}

const CommandDef& DefOf(CommandKey key) {
  return kDefs[static_cast<std::size_t>(key)];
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
      return by == g.CurrentPlayer || (g.ProposalPending != 0 && by == g.PartnerSide.Player);
    case SenderRule::Computer:
      return by == g.CurrentPlayer && ComputerSeat(g, by);
    case SenderRule::ComputerSeat:
      return ComputerSeat(g, by);
  }
  return false;
}

bool CommandOpen(const Game& g, int by, const Command& c) {
  return Filled(c) && kRules[static_cast<std::size_t>(c.key)].check(g, by, c);
}

namespace {

// Who owns what, or who is on turn, may change: the groups the player on
// turn owns whole (GroupComplete) follow.
bool OwnersMayChange(CommandKey key) {
  switch (key) {
    case K::NXT:
    case K::FIN:
    case K::BUY:
    case K::TRO:
    case K::CPA:
    case K::CBK:
    case K::LFT:
      return true;
    default:
      return false;
  }
}

}  // namespace

Receipt Perform(Game& g, int by, const Command& c) {
  if (!SenderAllowed(g, c, by)) return Receipt::NotAllowed;
  if (!Filled(c)) return Receipt::BadArgument;
  if (!kRules[static_cast<std::size_t>(c.key)].check(g, by, c)) return Receipt::Refused;
  kRules[static_cast<std::size_t>(c.key)].apply(g, by, c);
  if (OwnersMayChange(c.key)) UpdateGroupComplete(g);
  SettleTurn(g);
  return Receipt::Performed;
}

Receipt PerformText(Game& g, int by, std::string_view text) {
  const Decoded d = DecodeCommand(text);
  if (d.receipt != Receipt::Performed) return d.receipt;
  return Perform(g, by, d.command);
}

}  // namespace kelvaro
