// The commands: the unit of play. A click, a key, the computer's decision or
// the network's order each become a Command, and every computer applies the
// same commands in the same order (core/order.h). Each command is one row of
// the table in commands.cpp: its three letters (as they stand on the wire, in
// logs and in replays), who may give it, whether a player may ask for it, its
// arguments and how they stand in its text, the check that decides whether it
// is open now (the same check decides whether a click is offered), and what
// it does. A new command is a new CommandKey and its row there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvaro {

struct Game;

enum class CommandKey : std::uint8_t {
  // Setting up the game: only before the first roll.
  PLN,  // the number of players
  NAM,  // a seat's player name
  PIC,  // a seat's ship
  NPJ,  // a seat has pressed Start
  CMP,  // the computer plays a seat
  HUM,  // a person plays a seat
  // The turn.
  DIC,  // roll the dice (the order draws them)
  NXT,  // end the turn
  BUY,  // buy the square
  PAY,  // pay to leave hospital
  WAI,  // wait in hospital
  CRD,  // use the leave-hospital card
  OKB,  // the card's OK
  FIN,  // a bankrupt player's finish
  CHN,  // an alien card dealt (the order draws it)
  CHS,  // a news card dealt (the order draws it)
  TRD,  // open the trade screen
  // The trade screen.
  TRS,  // a square offered (or taken off) for a side
  TRM,  // mortgage mode with the bank
  TRU,  // pay-off mode with the bank
  TM1,  // money on the own side
  TM2,  // money on the partner's side
  TRL,  // the previous partner
  TRR,  // the next partner
  TRP,  // propose the trade to a player
  TRO,  // OK: the trade with the bank, a computer partner asked, or the
        // partner accepting the pending offer (with its mark)
  TRC,  // cancel; the proposer withdrawing, or the partner refusing
  // The build screen.
  BLH,  // open it on a square of a complete group
  BLD,  // the square's houses
  BLC,  // close it
  // The computer's own steps.
  CBK,  // the computer gives up: bankrupt
  CBH,  // the computer opens the build screen to build or sell
  CBL,  // the computer's houses on the selected square, then the next square
  CPA,  // the computer partner answers a proposal
  // Around the game.
  CHT,  // a chat line
  LFT,  // a player left the game
};
inline constexpr int kCommandKeys = static_cast<int>(CommandKey::LFT) + 1;

struct Command {
  CommandKey key = CommandKey::NXT;
  // The arguments, by key: the dice (DIC), a card (CHN, CHS), a seat and a
  // ship (PIC), a player and a square (TRS), an amount (TM1, TM2), the
  // offer's mark (TRO, 0 for none), a square
  // (BLH, CBH), houses (BLD, CBL), a seat (NAM, LFT, CMP, HUM), a count (PLN).
  int a = 0;
  int b = 0;
  std::string text;  // NAM's name, CHT's line
  bool operator==(const Command&) const = default;
};

inline Command MakeCommand(CommandKey key, int a = 0, int b = 0) {
  return Command{key, a, b, {}};
}

// Who may give a command, looked at on every computer before its check.
enum class SenderRule : std::uint8_t {
  Anyone,            // chat; each seat's own name, ship and start
  CurrentPlayer,     // the player on turn
  CurrentOrPartner,  // also the trade partner answering a proposal
  Host,              // the host's seat (slot 1) speaks for the game: count, leavers, seats
  Computer,          // the player on turn, held by the computer
  ComputerSeat,      // any seat held by the computer (a partner's answer)
};

// The host of a network game always plays slot 1; a local game's order
// speaks from that seat too.
inline constexpr int kHostSlot = 1;

// The longest chat line kept; a longer one is cut (between two characters).
inline constexpr std::size_t kChatLineMax = 200;
// The longest player name a game keeps, in characters and bytes.
inline constexpr std::size_t kPlayerNameMax = 10;
// The longest command text: a chat line of kChatLineMax bytes after "CHT ".
inline constexpr std::size_t kCommandTextMax = 4 + kChatLineMax;
// The steps a trade offer's money buttons add, largest first.
inline constexpr int kOfferSteps[] = {1000, 500, 200, 100, 50, 10};

// How a command's arguments stand in its text, after its three letters and a
// space; positions count from 1.
enum class ArgLayout : std::uint8_t {
  None,          // "NXT "
  Digit,         // one digit at 5: "BLD 3", "LFT 2", "PLN 3"
  Dice,          // two digits at 5 and 6: "DIC 35"; none in a request (the order draws them)
  Card,          // a card's number from 5: "CHS 10"; none in a request (the order draws it)
  Mark,          // an offer's mark from 5, or none: "TRO 48213", "TRO "
  Square,        // two digits at 5: "BLH 05"
  PlayerSquare,  // a digit at 5, two at 6: "TRS 105"
  Amount,        // four digits at 5, the last never read: "TM1 0050"
  SeatName,      // a digit at 5, the name from 7: "NAM 2 Bob"
  SeatShip,      // a digit at 5, a number from 7: "PIC 2 4"
  Text,          // the rest from 5: "CHT Ann: hi"
};

// The arguments of a command: their layout and the range each number read
// from a text must lie in (a and b of Command).
struct CommandArgs {
  ArgLayout layout = ArgLayout::None;
  int lo = 0, hi = 0;    // the first argument's range
  int lo2 = 0, hi2 = 0;  // the second's
};

// A command's check (whether it is open now for `by`) and its effect.
using CommandCheck = bool (*)(const Game&, int by, const Command&);
using CommandEffect = void (*)(Game&, int by, const Command&);

// Who a command is for: a player may ask for it (a click, a key, a network
// request), or only the order gives it (the cards it draws, the computer's
// steps, a leaver, a seat's new player).
enum class Asked : std::uint8_t { ByPlayer, ByOrder };

struct CommandDef {
  CommandKey key;
  std::string_view name;  // the three letters
  SenderRule sender;
  Asked asked;
  CommandArgs args;
  CommandCheck check;
  CommandEffect effect;
  // Who owns what, or who is on turn, may change: the groups the player on
  // turn owns whole (GroupComplete) are worked out again after it.
  bool ownersMayChange = false;
};

// A player may ask for the command; otherwise only the order gives it.
inline bool PlayerMayAsk(const CommandDef& def) {
  return def.asked == Asked::ByPlayer;
}
// The order fills in the command's values (the dice, a card) before it is
// applied; a player asks for it without them.
inline bool OrderDraws(const CommandDef& def) {
  return def.args.layout == ArgLayout::Dice || def.args.layout == ArgLayout::Card;
}

// Every command's row, in the order of CommandKey.
std::span<const CommandDef> CommandDefs();
const CommandDef& DefOf(CommandKey key);

// What became of a command.
enum class Receipt {
  Performed,
  NotCommand,   // empty text, or an unknown key
  NotAllowed,   // from a sender the command's rule does not allow
  BadArgument,  // an argument missing, not a number or out of its range
  Refused,      // not open in this state (the check said no)
};
const char* ReceiptName(Receipt r);

// The text of a command as it travels and is logged ("DIC 35", "NXT ",
// "TRS 105"). A DIC without dice or a card without its number is written as
// a player asks for it ("DIC ").
std::string EncodeCommand(const Command& c);
// Reads a command text, which may come from a peer or a damaged log: every
// argument is checked against its range. Unknown keys give NotCommand, bad
// arguments BadArgument. A dice or card command may come without its values
// (a request): they read as 0.
struct Decoded {
  Receipt receipt = Receipt::NotCommand;
  Command command;
};
Decoded DecodeCommand(std::string_view text);

// Whether `by` (a seat, 1..4) may give `c` under its sender rule now.
bool SenderAllowed(const Game& g, const Command& c, int by);
// The command's check: whether it is open in this state, for `by`. A dice or
// card command with its values missing is never open (the order fills them).
bool CommandOpen(const Game& g, int by, const Command& c);

// The one way to change a game: the sender rule, the check, then what the
// command does, then what follows from every command (core/turn.h's
// SettleTurn). Changes nothing unless it returns Performed.
Receipt Perform(Game& g, int by, const Command& c);
// The same from a command's text.
Receipt PerformText(Game& g, int by, std::string_view text);

}  // namespace kelvaro
