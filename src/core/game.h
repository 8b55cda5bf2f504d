// The whole state of one running game. Rules are plain functions over it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/records.h"
#include "core/shell.h"
#include "core/turn_screen.h"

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
// The start money unless kelvaro.ini says otherwise.
inline constexpr std::int32_t kDefaultStartMoney = 1500;
// CardDue: the deck a landing asked for a card from in a network game.
inline constexpr std::uint8_t kCardDueNews = 1;
inline constexpr std::uint8_t kCardDueAlien = 2;
inline constexpr int kHospitalSquare = 10;

struct Game {
  Game();
  Game(const Game&) = default;
  Game& operator=(const Game&) = default;
  // Every field compared (core/state_hash.h lists them for the hash).
  bool operator==(const Game& o) const;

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

  // How many seats have pressed Start ("NPJ "); the game's first roll waits
  // for all of them.
  std::int32_t StartedCount = 0;

  // Building, mortgage and trade.
  std::int32_t SelectedSquare = -1;
  std::uint8_t MortgageMode = 1;
  TTradeSide OwnSide;
  TTradeSide PartnerSide;
  std::uint8_t PartnerIsComputer = 0;
  std::uint8_t ComputerAccepts = 0;
  std::uint8_t ProposalPending = 0;

  TGameActions Actions;
  // Where the rules tell what they do (a walk's squares, a trade's lands); not
  // part of the game.
  Shell* shell = &NullShell();

  // Players are numbered 1..4.
  TPlayer& Player(int p) { return Players[static_cast<std::size_t>(p - 1)]; }
  const TPlayer& Player(int p) const { return Players[static_cast<std::size_t>(p - 1)]; }
  TPlayer& Current() { return Player(CurrentPlayer); }
  const TPlayer& Current() const { return Player(CurrentPlayer); }
  TLand& Square(int s) { return Squares[static_cast<std::size_t>(s)]; }
  const TLand& Square(int s) const { return Squares[static_cast<std::size_t>(s)]; }
};

// The players and counters of a new game, each player with `startMoney` (the
// board comes from the skin's board file: files/board_file.h's NewGameSetup).
void SetUpNewPlayers(Game& g, std::int32_t startMoney = kDefaultStartMoney);

}  // namespace kelvaro
