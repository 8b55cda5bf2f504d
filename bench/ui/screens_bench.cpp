// The board, trade and build frames as the game draws them, from the
// generated game folder's skin, in the middle of a game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/property.h"
#include "core/trade.h"
#include "platform/text.h"
#include "ui/board_screen.h"
#include "ui/build_screen.h"
#include "ui/skin_loader.h"
#include "ui/trade_screen.h"

namespace kelvaro {
namespace {

// The offered lands' pictures follow the offer, as the window's do.
struct PictureShell : Shell {
  Ui* ui = nullptr;
  void TradeLandAdded(int side, int square) override { AddTradePicture(*ui, side, square); }
  void TradeLandsCleared(int side) override { ClearTradePictures(*ui, side); }
};

struct MidGame {
  Game game;
  Surface surface;
  TtfText text{GameFontPath(KELVARO_GAME_DIR)};
  Ui ui{game, surface};
  PictureShell shell;

  MidGame() {
    game.AppFolder = KELVARO_GAME_DIR;
    surface.Text = &text;
    NewGameSetup(game);
    ReadStartupHouseLabels(ui);
    ReadCoordinates(ui);
    LoadImageLists(ui);
    SetUpPictureLists(ui);
    for (ImageSprite* s : ui.PlanetSprites) {
      if (s) s->Visible = true;
    }
    shell.ui = &ui;
    game.shell = &shell;
    game.NoGameRunning = 0;
    game.ScreenState = ssBoard;
    game.CurrentPlayer = 2;
    game.FadePlayers = 1;
    game.ShowPlanetNames = 1;
    // Four players spread over the board, one pair sharing a square.
    const int positions[] = {6, 18, 18, 31};
    for (int p = 1; p <= 4; ++p) game.Player(p).Position = positions[p - 1];
    game.Player(2).Human = 1;
    game.Die1 = 4;
    game.Die2 = 5;
    game.Actions[actNext] = {true, true};
    game.Actions[actBuyLand] = {true, true};
    game.Actions[actTrade] = {true, true};
    // Half the ownable squares owned, some built on, some mortgaged.
    int i = 0;
    for (int s : kOwnableSquares) {
      TLand& land = game.Square(s);
      land.Owner = static_cast<std::int8_t>(1 + i % 4);
      land.Sold = 1;
      if (i % 5 == 0) land.Mortgaged = 1;
      ++i;
    }
    for (int s : {6, 8, 9}) {
      game.Square(s).Owner = 2;
      game.Square(s).Mortgaged = 0;
      game.Square(s).Houses = 2;
    }
    game.NewsDeck.Current = 3;
    game.ChatLine1 = "Player 1: your move";
    game.ChatLine2 = "Player 3: I want the starports";
    ui.MouseX = 100;
    ui.MouseY = 525;  // over the buy button
  }
};

void BM_BoardFrame(benchmark::State& state) {
  MidGame m;
  for (auto _ : state) {
    DrawBoardScreen(m.ui);
    benchmark::DoNotOptimize(m.surface.Pixels().data());
  }
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

void BM_TradeFrame(benchmark::State& state) {
  MidGame m;
  OpenTrade(m.game);
  NextPartner(m.game);  // player 3
  int own = 0, partner = 0;
  for (int s : kOwnableSquares) {
    const int owner = m.game.Square(s).Owner;
    if (owner == 2 && own < 6) AddLandToOffer(m.game, s, 2), ++own;
    if (owner == m.game.PartnerSide.Player && partner < 6)
      AddLandToOffer(m.game, s, owner), ++partner;
  }
  MoneyStep(m.game, kOwnSide, 200);
  for (int t = 0; t < 20; ++t) TradeGlideTick(m.ui);  // half way: pictures on the move
  m.ui.MouseX = 240;
  m.ui.MouseY = 500;
  for (auto _ : state) {
    DrawTradeScreen(m.ui);
    benchmark::DoNotOptimize(m.surface.Pixels().data());
  }
}
BENCHMARK(BM_TradeFrame)->Unit(benchmark::kMicrosecond);

void BM_BuildFrame(benchmark::State& state) {
  MidGame m;
  m.game.SelectedSquare = 8;
  m.game.ScreenState = ssBuild;
  m.ui.MouseX = 142 + 70 * 4 + 30;
  m.ui.MouseY = 557;
  for (auto _ : state) {
    DrawBuildScreen(m.ui);
    benchmark::DoNotOptimize(m.surface.Pixels().data());
  }
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// What the frames are measured against: a plain copy of a whole 800 x 600
// surface, in the same run.
void BM_PlainSurfaceCopy(benchmark::State& state) {
  Surface from, to;
  from.Fill(Rgb565(10, 20, 30));
  for (auto _ : state) {
    std::memcpy(to.Pixels().data(), from.Pixels().data(), from.Pixels().size() * sizeof(Pixel));
    benchmark::DoNotOptimize(to.Pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainSurfaceCopy)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each frame's time as a multiple of the copy's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.iterations > 0) times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    const auto copy = times_.find("BM_PlainSurfaceCopy");
    if (copy == times_.end() || copy->second <= 0) return;
    for (const char* name : {"BM_BoardFrame", "BM_TradeFrame", "BM_BuildFrame"}) {
      const auto it = times_.find(name);
      if (it != times_.end()) {
        std::printf("%s / plain surface copy: %.2fx\n", name, it->second / copy->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kelvaro::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
