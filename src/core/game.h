// The whole state of one running game. Rules are plain functions over it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/random.h"
#include "core/records.h"
#include "core/screen_state.h"
#include "core/shell.h"
#include "core/timers.h"
#include "core/view.h"

namespace kelvaro {

enum TGameAction : int {
  actDice,
  actBuyLand,
  actPay,
  actWait,
  actNext,
  actTrade,
  actUseCard,
  actCardOK,
  kActionCount
};

const char* ActionName(TGameAction action);

struct TActionFlags {
  bool Enabled = false;
  bool Visible = false;
  bool operator==(const TActionFlags&) const = default;
};

struct TGameActions {
  std::array<TActionFlags, kActionCount> Items;
  TGameActions();  // the start flags of the action table
  TActionFlags& operator[](TGameAction a) { return Items[a]; }
  const TActionFlags& operator[](TGameAction a) const { return Items[a]; }
  bool operator==(const TGameActions&) const = default;
};

// One side of a trade offer.
struct TTradeSide {
  std::int32_t Money = 0;
  std::int32_t Player = 0;  // on the partner side 0 is the bank
  std::array<std::int32_t, 10> Lands{};
  std::int32_t Count = 0;
  std::int32_t Value = 0;
  bool operator==(const TTradeSide&) const = default;
};

inline constexpr int kStartBonus = 300;
// CardDue: the deck a landing asked for a card from in a network game.
inline constexpr std::uint8_t kCardDueNews = 1;
inline constexpr std::uint8_t kCardDueAlien = 2;
inline constexpr int kHospitalSquare = 10;

struct Game {
  Game();
  Game(const Game&) = default;
  Game& operator=(const Game&) = default;
  // Whole-state comparison: a headless clock skips frames that change nothing.
  bool operator==(const Game&) const = default;

  // Board, players and decks.
  std::array<TLand, kSquareCount> Squares{};
  std::array<TPlayer, 4> Players{};
  TCardDeck AlienDeck;
  TCardDeck NewsDeck;

  // The global game variables.
  // The screen of the turn: the board, or the trade or build screen the
  // player on turn (or the computer) has opened. Every computer shows it
  // unless its own view covers it (the options, a menu).
  std::uint8_t TurnScreen = ssBoard;
  std::int32_t CurrentPlayer = 0;
  std::uint8_t PlayerCount = 4;
  std::uint8_t Die1 = 0;
  std::uint8_t Die2 = 0;
  std::uint8_t DiceSum = 0;
  std::int32_t TargetSquare = 0;
  std::uint8_t TokenMoving = 0;
  std::uint8_t CardMove = 0;
  std::uint8_t MovingBack = 0;
  std::int32_t Pot = 0;
  // Network: a landing on a card square waits for the drawer's card ("CHS "
  // / "CHN "); nothing else may deal one.
  std::uint8_t CardDue = 0;
  std::array<std::uint8_t, 8> GroupComplete{};
  std::int32_t Winner = 0;
  // The money every player started with.
  std::int32_t StartMoney = kDefaultStartMoney;
  std::uint8_t NetworkGame = 0;
  std::uint8_t NoGameRunning = 1;

  // Network: this instance's player (0 = none) and how many players started.
  std::int32_t LocalSlot = 0;
  std::int32_t StartedCount = 0;

  // Chat: the two lines shown, ChatLine1 the older.
  std::string ChatLine1;
  std::string ChatLine2;

  // Building, mortgage and trade.
  std::int32_t SelectedSquare = -1;
  std::uint8_t MortgageMode = 1;
  TTradeSide OwnSide;
  TTradeSide PartnerSide;
  std::uint8_t PartnerIsComputer = 0;
  std::uint8_t ComputerAccepts = 0;
  std::uint8_t ProposalPending = 0;

  // The computer player.
  std::int32_t ComputerAction = 0;
  std::int32_t BuildTarget = -1;
  std::int32_t BuildGroup = 0;
  std::uint8_t ComputerMortgaging = 0;

  TGameActions Actions;
  TimerSet Timers;
  Rng Random;
  Shell* shell = &NullShell();

  // Players are numbered 1..4.
  TPlayer& Player(int p) { return Players[static_cast<std::size_t>(p - 1)]; }
  const TPlayer& Player(int p) const { return Players[static_cast<std::size_t>(p - 1)]; }
  TPlayer& Current() { return Player(CurrentPlayer); }
  const TPlayer& Current() const { return Player(CurrentPlayer); }
  TLand& Square(int s) { return Squares[static_cast<std::size_t>(s)]; }
  const TLand& Square(int s) const { return Squares[static_cast<std::size_t>(s)]; }
};

// Players, counters and the board file for a new game (start-up, once the
// settings are read): the view's start money and skin.
void NewGameSetup(Game& g, const View& view);
// The players and counters of NewGameSetup, without the board file, each
// player with `startMoney`.
void SetUpNewPlayers(Game& g, std::int32_t startMoney = kDefaultStartMoney);

// Fills the squares from the view's skin's board file, or the space skin's
// when the skin has none. Throws GameError when the file is missing or short.
void LoadBoardFile(Game& g, const View& view);

}  // namespace kelvaro
