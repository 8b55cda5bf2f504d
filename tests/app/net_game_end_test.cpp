// What the players of a network game see of each other and of the end: the
// offer from the partner's side, the answer on everyone's event line, the
// way out when the game is over or the host leaves, the same saved game on
// every computer, and the host's log replayed.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "files/folders.h"
#include "net_game_fixture.h"
#include "sim/replay.h"
#include "ui/trade_screen.h"

namespace kelvaro {
namespace {

using nettest::Bytes;
using nettest::Instance;
using nettest::NetGameTest;

bool Told(const Instance& in, const std::string& line) {
  const auto& lines = in.app.ui.MessageLines;
  return lines[0] == line || lines[1] == line;
}

class NetGameEndTest : public NetGameTest {
 protected:
  // Ann, on turn, offers P2 a trade: 100 of her money.
  void Offer(int ownMoney, int partnerMoney) {
    Instance& a = *all[0];
    a.app.Submit(MakeCommand(CommandKey::TRD));
    a.app.Submit(MakeCommand(CommandKey::TRR));
    if (ownMoney) a.app.Submit(MakeCommand(CommandKey::TM1, ownMoney));
    if (partnerMoney) a.app.Submit(MakeCommand(CommandKey::TM2, partnerMoney));
    a.app.Submit(MakeCommand(CommandKey::TRP));
    ASSERT_TRUE(RunUntil([&] {
      for (auto& in : all) {
        if (in->app.view.ScreenState != ssTrade || !in->app.game.ProposalPending) return false;
      }
      return true;
    }));
  }
  // Where the trade screen's button `item` of the money list lies.
  static std::pair<int, int> MoneyButton(const Instance& in, int item) {
    const ImageItem& b = in.app.ui.lists.ILMoney[item];
    return {b.Left + 5, b.Top + 5};
  }
};

TEST_F(NetGameEndTest, ThePartnerAnswersAnOfferFromHerSideAndEveryoneReadsTheAnswer) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  ASSERT_NO_FATAL_FAILURE(Start(3));
  ASSERT_NO_FATAL_FAILURE(Offer(100, 0));
  Instance& p2 = *all[1];
  Instance& p3 = *all[2];
  EXPECT_TRUE(PartnerView(p2.app.ui));
  EXPECT_FALSE(PartnerView(p3.app.ui));
  for (auto& in : all) EXPECT_TRUE(Told(*in, "Ann offers P2 100 for nothing"));
  // The partner has a pointer over her OK; the third player has none there,
  // and one over the chat box.
  const auto [okX, okY] = MoneyButton(p2, 12);
  p2.app.PointerMove(okX, okY);
  p3.app.PointerMove(okX, okY);
  TickAll();
  EXPECT_EQ(p2.host.cursor, CursorKind::Hand);
  EXPECT_EQ(p3.host.cursor, CursorKind::Hidden);
  p3.app.PointerMove(310, 5);
  TickAll();
  EXPECT_EQ(p3.host.cursor, CursorKind::Hand);

  p2.Click(okX, okY);
  ASSERT_TRUE(RunUntil([&] {
    for (auto& in : all) {
      if (in->app.view.ScreenState != ssBoard) return false;
    }
    return true;
  }));
  for (auto& in : all) {
    EXPECT_TRUE(Told(*in, "P2 accepts Ann's offer")) << in->app.view.LocalSlot;
    EXPECT_TRUE(Told(*in, "Ann gave 100 to P2 for nothing")) << in->app.view.LocalSlot;
    EXPECT_EQ(in->app.game.Player(2).Money, 1600);
  }

  // Refused: the proposer reads it, and the offer stays on her screen to be
  // changed and proposed again.
  ASSERT_NO_FATAL_FAILURE(Offer(0, 50));
  const auto [cancelX, cancelY] = MoneyButton(p2, 14);
  p2.Click(cancelX, cancelY);
  ASSERT_TRUE(RunUntil([&] { return !all[0]->app.game.ProposalPending; }));
  EXPECT_TRUE(Told(*all[0], "P2 refuses Ann's offer: nothing for 50"));
  EXPECT_EQ(all[0]->app.view.ScreenState, ssTrade);
  EXPECT_EQ(all[0]->app.game.PartnerSide.Money, 50);
  EXPECT_EQ(all[0]->app.game.Player(1).Money, 1400);
}

// While an offer waits for its partner nobody can change it: the requests a
// hand-made proposer sends (lands, money, partner, a second proposal) and
// her clicks on the dimmed buttons change nothing on any computer, and her
// Cancel takes the offer back, which every player reads.
TEST_F(NetGameEndTest, AProposedOfferCannotBeChangedAndItsWithdrawalIsSeen) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  ASSERT_NO_FATAL_FAILURE(Start(3));
  ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
  // P2, a joiner, offers P3 100 and asks for nothing.
  Instance& p2 = *all[1];
  ASSERT_EQ(p2.app.game.CurrentPlayer, 2);
  for (const Command& c :
       {MakeCommand(CommandKey::TRD), MakeCommand(CommandKey::TRR), MakeCommand(CommandKey::TRR),
        MakeCommand(CommandKey::TM1, 100), MakeCommand(CommandKey::TRP)}) {
    p2.app.Submit(c);
  }
  ASSERT_TRUE(RunUntil([&] {
    for (auto& in : all) {
      if (in->app.view.ScreenState != ssTrade || !in->app.game.ProposalPending) return false;
    }
    return true;
  }));
  ASSERT_EQ(p2.app.game.PartnerSide.Player, 3);
  Game proposed = p2.app.game;
  for (const Command& c : {MakeCommand(CommandKey::TM1, 500), MakeCommand(CommandKey::TM2, 100),
                           MakeCommand(CommandKey::TRR), MakeCommand(CommandKey::TRL),
                           MakeCommand(CommandKey::TRP), MakeCommand(CommandKey::TRS, 2, 0)}) {
    p2.app.Submit(c);
  }
  const auto [moneyX, moneyY] = MoneyButton(p2, 2);  // her 500
  p2.Click(moneyX, moneyY);
  const auto [rightX, rightY] = MoneyButton(p2, 20);
  p2.Click(rightX, rightY);
  const auto [okX, okY] = MoneyButton(p2, 12);
  p2.Click(okX, okY);
  // Her Cancel takes it back; it reaches the host after her other requests,
  // so once every computer has it they were all dealt with.
  const auto [cancelX, cancelY] = MoneyButton(p2, 14);
  p2.Click(cancelX, cancelY);
  ASSERT_TRUE(RunUntil([&] {
    for (auto& in : all) {
      if (in->app.game.ProposalPending) return false;
    }
    return true;
  }));
  proposed.ProposalPending = 0;
  for (auto& in : all) {
    const int slot = in->app.view.LocalSlot;
    EXPECT_TRUE(in->app.game == proposed) << slot;
    EXPECT_TRUE(Told(*in, "P2 offers P3 100 for nothing")) << slot;
    EXPECT_TRUE(Told(*in, "P2 withdrew the offer")) << slot;
    EXPECT_EQ(in->app.view.ScreenState, ssTrade) << slot;
  }
  // The partner has nothing left to answer; the offer is P2's to change.
  EXPECT_FALSE(TradeScreenClickable(all[2]->app.ui, okX, okY));
  p2.Click(moneyX, moneyY);
  ASSERT_TRUE(RunUntil([&] {
    for (auto& in : all) {
      if (in->app.game.OwnSide.Money != 600) return false;
    }
    return true;
  }));
}

// A computer's offer reaches the person it is made to on his own computer,
// from his side, and his OK carries it out everywhere. The computer makes it
// with the commands a person gives, from its own seat.
TEST_F(NetGameEndTest, AComputersOfferIsAnsweredByItsPartnerOnHisOwnComputer) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  ASSERT_NO_FATAL_FAILURE(Start(3));
  Instance& host = *all[0];
  Instance& p2 = *all[1];
  ASSERT_EQ(host.app.game.CurrentPlayer, 1);
  // The computer takes the first seat, on turn; it offers P2 100 for nothing.
  ASSERT_EQ(host.app.order.Give(kHostSlot, MakeCommand(CommandKey::CMP, 1)), Receipt::Performed);
  for (const Command& c : {MakeCommand(CommandKey::TRD), MakeCommand(CommandKey::TRR),
                           MakeCommand(CommandKey::TM1, 100), MakeCommand(CommandKey::TRP)}) {
    ASSERT_EQ(host.app.order.Request(1, c), Receipt::Performed) << EncodeCommand(c);
  }
  ASSERT_TRUE(RunUntil([&] {
    for (auto& in : all) {
      if (in->app.view.ScreenState != ssTrade || !in->app.game.ProposalPending) return false;
    }
    return true;
  }));
  EXPECT_TRUE(PartnerView(p2.app.ui));
  EXPECT_FALSE(PartnerView(all[2]->app.ui));
  for (auto& in : all) EXPECT_TRUE(Told(*in, "Ann offers P2 100 for nothing"));
  // The computer's own steps and pauses (a roll it had planned) wait with
  // the offer it made.
  const Game proposed = p2.app.game;
  TickAll(3000);
  ASSERT_TRUE(RunUntil([&] { return Synced(); }));
  EXPECT_TRUE(p2.app.game == proposed);
  const auto [okX, okY] = MoneyButton(p2, 12);
  EXPECT_TRUE(TradeScreenClickable(p2.app.ui, okX, okY));
  p2.Click(okX, okY);
  ASSERT_TRUE(RunUntil([&] {
    for (auto& in : all) {
      if (in->app.game.Player(2).Money != 1600) return false;
    }
    return true;
  }));
  for (auto& in : all) {
    EXPECT_TRUE(Told(*in, "P2 accepts Ann's offer")) << in->app.view.LocalSlot;
    EXPECT_EQ(in->app.game.Player(1).Money, 1400) << in->app.view.LocalSlot;
  }
}

TEST_F(NetGameEndTest, TheWinnerCardLeadsToTheMainMenuOutOfTheSession) {
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(2));
  ASSERT_NO_FATAL_FAILURE(Start(2));
  ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
  all[1].reset();
  all.pop_back();
  Instance& a = *all[0];
  ASSERT_TRUE(RunUntil([&] { return a.app.game.Winner == 1; }));
  Settle();
  a.Click(700, 550);
  EXPECT_EQ(a.app.view.ScreenState, ssMainMenu);
  EXPECT_EQ(a.app.game.NetworkGame, 0);
  EXPECT_FALSE(a.net->link->IsOpen());
  EXPECT_EQ(a.app.view.LocalSlot, 0);
  EXPECT_FALSE(a.screens().EChat->Visible);
}

TEST_F(NetGameEndTest, AfterTheHostLeavesTheOthersLoadTheSavedGameFromTheMainMenu) {
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(2));
  ASSERT_NO_FATAL_FAILURE(Start(2));
  ASSERT_NO_FATAL_FAILURE(PlayTurns(1));
  // The host ends the game: it keeps it as the others do.
  all[0]->app.ExitProgram();
  std::vector<std::string> hostSaves = ListSavedGames(all[0]->app.view);
  EXPECT_EQ(std::count_if(hostSaves.begin(), hostSaves.end(),
                          [](const std::string& s) { return s.starts_with("network-"); }),
            1);
  all[0].reset();
  Instance& b = *all[1];
  ASSERT_TRUE(RunUntil([&] { return b.app.ErrorShown(); }));
  EXPECT_EQ(b.app.view.ScreenState, ssMainMenu);
  EXPECT_EQ(b.app.game.NetworkGame, 0);
  std::vector<std::string> saves = ListSavedGames(b.app.view);
  std::erase(saves, "autosave-network.sav");
  ASSERT_EQ(saves.size(), 1u);
  const std::string said = b.app.MessageBox().Message();
  EXPECT_NE(said.find("Save/" + saves[0]), std::string::npos) << said;
  EXPECT_EQ(said.find('\\'), std::string::npos) << said;
  b.app.KeyAcknowledge();
  // Options shows the saved games (no network cover) with that one chosen.
  b.Press(b.menus->menus.BOptions);
  ASSERT_EQ(b.app.view.ScreenState, ssOptions);
  EXPECT_FALSE(b.menus->options.FilePanel->CoverShown);
  EXPECT_EQ(b.menus->options.EFileName->Text() + ".sav", saves[0]);
  EXPECT_TRUE(b.menus->options.LoadAvailable);
}

TEST_F(NetGameEndTest, EveryComputerSavesTheSameBytesAndTheHostsLogReplaysTheGame) {
  Add();
  Add();
  Add();
  ASSERT_NO_FATAL_FAILURE(Gather(3));
  ASSERT_NO_FATAL_FAILURE(Start(3));
  ASSERT_NO_FATAL_FAILURE(PlayTurns(4));
  // Clicks on squares, by the player on turn and by the others, change no
  // computer's game on its own.
  const auto clickSquares = [&] {
    for (auto& in : all) {
      for (int sq : {1, 3, 6, 39}) {
        const ImageItem& land = in->app.ui.lists.IL_Land[sq];
        in->Click(land.Left + 30, land.Top + 30);
      }
    }
  };
  clickSquares();
  ASSERT_NO_FATAL_FAILURE(PlayTurns(4));
  clickSquares();
  Settle();
  std::string first;
  for (auto& in : all) {
    const std::string name = SaveGame(in->app.game, in->app.view, "same");
    const std::string bytes = Bytes(SaveFolder(in->app.view) / name);
    ASSERT_FALSE(bytes.empty());
    if (first.empty()) first = bytes;
    EXPECT_EQ(bytes, first) << "computer " << in->app.view.LocalSlot;
  }

  // The host's log, replayed as its header says, is the same game.
  const std::filesystem::path log = all[0]->app.log.Path();
  const std::filesystem::path out = folder / "replayed.sav";
  std::ostringstream err;
  ASSERT_EQ(sim::ReplayMain({log.string(), "--save", out.string()}, dir, err), 0) << err.str();
  std::string last = err.str();
  last.pop_back();
  last = last.substr(last.rfind('\n') + 1);
  EXPECT_EQ(last.find(" 0 ignored"), last.size() - 10) << err.str();
  Game replayed;
  ReadSaveFile(replayed, out);
  EXPECT_EQ(replayed.PlayerCount, 3);
  EXPECT_TRUE(MakeSaveRecord(replayed) == MakeSaveRecord(all[0]->app.game));
}

}  // namespace
}  // namespace kelvaro
