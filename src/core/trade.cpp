#include "core/trade.h"

#include <algorithm>
#include <cstdint>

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

bool WithBank(const Game& g) {
  return g.PartnerSide.Player == 0;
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
}

int OwnedSquareUnderMouse(const Game& g, int player, int squareUnderCursor) {
  if (GroupOf(squareUnderCursor) == 0) return 0;
  return g.Square(squareUnderCursor).Owner == player ? squareUnderCursor : 0;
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

void AddOfferMoney(Game& g, int side, int amount) {
  SideOf(g, side).Money += amount;
}

bool OfferFrozen(const Game& g) {
  return g.ProposalPending != 0;
}

int AskedPerson(const Game& g) {
  const int p = g.PartnerSide.Player;
  if (!OfferFrozen(g) || g.TurnScreen != ssTrade) return 0;
  if (p < 1 || p > g.PlayerCount || p == g.CurrentPlayer || g.Player(p).Human == 0) return 0;
  return p;
}

void ProposeTrade(Game& g) {
  g.ProposalPending = 1;
}

void ExecuteTrade(Game& g) {
  if (g.PartnerIsComputer != 0) {
    // The computer partner has made up its mind; it answers after a pause
    // (CPA, core/computer.h), and the offer waits for it unchanged.
    g.ComputerAccepts =
        g.PartnerSide.Value + g.PartnerSide.Money <= g.OwnSide.Value + g.OwnSide.Money ? 1 : 0;
    g.ProposalPending = 1;
    return;
  }
  if (WithBank(g)) {
    SettleWithBank(g);
    return;
  }
  AcceptTrade(g);
}

void AcceptTrade(Game& g) {
  const int p = g.PartnerSide.Player;
  if (p >= 1 && p <= 4) TransferWith(g, p);
  g.ProposalPending = 0;
  g.TurnScreen = ssBoard;
}

void RefuseTrade(Game& g) {
  g.ProposalPending = 0;
}

void WithdrawTrade(Game& g) {
  g.ProposalPending = 0;
}

void CancelTrade(Game& g) {
  g.TurnScreen = ssBoard;
}

void ComputerPartnerAnswers(Game& g) {
  const int p = g.PartnerSide.Player;
  if (g.ComputerAccepts != 0 && g.PartnerIsComputer != 0 && p >= 1 && p <= 4) {
    AcceptTrade(g);
  } else {
    RefuseTrade(g);
  }
}

int OfferMark(const Game& g) {
  // FNV-1a over the offer's words: a different offer gives another mark but
  // for a chance of one in a million.
  std::uint64_t h = 1469598103934665603ULL;
  const auto mix = [&h](std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFF;
      h *= 1099511628211ULL;
    }
  };
  for (const TTradeSide* side : {&g.OwnSide, &g.PartnerSide}) {
    const int count = std::clamp(side->Count, 0, kMaxOfferLands);
    mix(side->Player);
    mix(side->Money);
    mix(count);
    for (int k = 0; k < count; ++k) mix(side->Lands[static_cast<std::size_t>(k)]);
  }
  return static_cast<int>(h % kOfferMarkMax) + 1;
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
