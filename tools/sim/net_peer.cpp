#include "sim/net_peer.h"

#include <chrono>
#include <iostream>
#include <ostream>
#include <thread>

#include "core/clicks.h"
#include "core/errors.h"
#include "core/order.h"
#include "core/property.h"
#include "core/trade.h"
#include "files/board_file.h"
#include "files/file_io.h"
#include "files/saved_games.h"
#include "net/discovery.h"
#include "net/net_play.h"
#include "net/session.h"
#include "sim/game_json.h"
#include "sim/headless_clock.h"
#include "sim/replay.h"

namespace kelvaro::sim {
namespace {

using namespace std::chrono_literals;

// Nothing at all happening for this long means the session is stuck.
constexpr auto kStallLimit = 60s;
// How long a finished host waits for the others to take the last commands.
constexpr auto kGoodbyeLimit = 10s;
constexpr std::string_view kTurnLimit = "turn limit ";
constexpr int kHeadlessCommandsPerSecond = 20000;

std::uint64_t WholeNumber(const std::string& option, const std::string& v, std::uint64_t lo,
                          std::uint64_t hi) {
  if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos) {
    throw InputError(option + " needs a whole number");
  }
  const std::uint64_t n = std::stoull(v);
  if (n < lo || n > hi) {
    throw InputError(option + " must be from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  return n;
}

// A square of the player on turn the bank would take as a mortgage.
int MortgageableSquare(const Game& g) {
  for (int s = 0; s < kSquareCount; ++s) {
    const TLand& land = g.Square(s);
    if (GroupOf(s) != 0 && land.Owner == g.CurrentPlayer && land.Mortgaged == 0 &&
        land.Houses == 0) {
      return s;
    }
  }
  return 0;
}

void WriteResult(const Game& g, const NetPeerOptions& o) {
  if (o.save) WriteSaveFile(g, *o.save);
  if (o.json) {
    const std::string json = GameToJson(g);
    WriteFileAtomic(*o.json,
                    std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()),
                    o.json->string());
  }
}

// A new game on the folder's board, as every instance of a session starts it.
Game NewNetGame(const NetPeerOptions& o) {
  Game g;
  SetUpNewPlayers(g, 1500);
  try {
    g.Squares = ReadBoardFile(BoardFilePath(o.appFolder.string(), "space"));
  } catch (const GameError& e) {
    throw InputError(e.what());
  }
  g.CurrentPlayer = 1;
  return g;
}

}  // namespace

NetPeerOptions ParseNetPeerArgs(const std::vector<std::string>& args,
                                const std::filesystem::path& appFolder) {
  NetPeerOptions o;
  o.appFolder = appFolder;
  if (args.empty() || (args[0] != "host" && args[0] != "join")) {
    throw InputError("net needs host or join");
  }
  o.host = args[0] == "host";
  bool havePort = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw InputError(a + " needs a value");
      return args[++i];
    };
    if (a == "--password") {
      o.password = value();
    } else if (a == "--seed") {
      o.seed = WholeNumber(a, value(), 0, UINT64_MAX / 2);
    } else if (a == "--pace") {
      o.pace = std::chrono::milliseconds(WholeNumber(a, value(), 0, 60000));
    } else if (a == "--save") {
      o.save = value();
    } else if (a == "--json") {
      o.json = value();
    } else if (o.host && a == "--port") {
      o.port = static_cast<std::uint16_t>(WholeNumber(a, value(), 0, 65535));
      havePort = true;
    } else if (o.host && a == "--load") {
      o.load = value();
    } else if (o.host && a == "--players") {
      o.players = static_cast<int>(WholeNumber(a, value(), 2, 4));
    } else if (o.host && a == "--max-turns") {
      o.maxTurns = static_cast<int>(WholeNumber(a, value(), 1, 1000000));
    } else if (!o.host && a == "--address") {
      o.address = value();
    } else if (!o.host && a == "--name") {
      o.name = value();
    } else {
      throw InputError("unknown option " + a);
    }
  }
  if (o.host && (!havePort || (o.players == 0 && !o.load))) {
    throw InputError("host needs --port and --players (or --load)");
  }
  if (!o.host) {
    if (o.address.empty() || o.name.empty()) throw InputError("join needs --address and --name");
    if (!net::ParseAddress(o.address)) throw InputError("not an address: " + o.address);
    if (o.name.size() > 10) throw InputError("--name has at most 10 characters");
  }
  return o;
}

std::vector<Command> PlayOneStep(const Game& g, int seat) {
  std::vector<Command> out;
  if (g.CurrentPlayer != seat) return out;
  if (g.TurnScreen == ssTrade) {
    // Raising money with the bank: one square per visit.
    const int square = g.OwnSide.Count == 0 ? MortgageableSquare(g) : 0;
    if (square != 0 && g.Current().Money < 0) {
      out = TradeScreenCommands(g, seat, square, TradeButton::None);
    } else {
      out = TradeScreenCommands(g, seat, -1,
                                g.OwnSide.Count > 0 ? TradeButton::OK : TradeButton::Cancel);
    }
    return out;
  }
  if (g.TurnScreen == ssBuild) return BuildScreenCommands(g, -1, BuildButton::Close);
  if (g.TurnScreen != ssBoard) return out;
  using K = CommandKey;
  auto click = [&](CommandKey key) {
    if (!ClickOpen(g, seat, key)) return false;
    out.push_back(MakeCommand(key));
    return true;
  };
  if (click(K::OKB)) return out;
  if (g.Current().Money < 0 && MortgageableSquare(g) != 0 && click(K::TRD)) return out;
  if (click(K::FIN)) return out;
  for (K key : {K::BUY, K::DIC, K::CRD, K::PAY, K::WAI, K::NXT}) {
    if (click(key)) return out;
  }
  return out;
}

namespace {

// The saved game a host goes on with, and its seats.
std::vector<net::SavedSeat> LoadSavedGame(Game& g, const std::filesystem::path& file) {
  try {
    LoadGameFile(g, file);
  } catch (const GameError& e) {
    throw InputError(e.what());
  }
  // Nothing of it runs before everyone has started.
  g.NoGameRunning = 1;
  std::vector<net::SavedSeat> seats;
  for (int s = 1; s <= g.PlayerCount; ++s) {
    const TPlayer& p = g.Player(s);
    seats.push_back({p.Name.text(), p.Token, p.Bankrupt != 0});
  }
  return seats;
}

// A saved game's host starts when this many seats are taken (itself
// included, at most the seats still in the game); the rest are the computer's.
bool EnoughSeated(const net::Roster& r, int wanted) {
  int seated = 0, open = 0;
  for (const net::RosterEntry& p : r.players) {
    seated += !p.player.empty();
    open += !p.out;
  }
  return seated >= std::min(wanted, open);
}

int Run(const NetPeerOptions& o, std::ostream& err) {
  Game g = NewNetGame(o);
  std::vector<net::SavedSeat> savedSeats;
  if (o.load) savedSeats = LoadSavedGame(g, *o.load);
  const int waitFor = o.players > 0 ? o.players : static_cast<int>(savedSeats.size());
  std::unique_ptr<net::Session> session;
  std::string name = o.name;
  if (o.host) {
    name = "Host";
    try {
      net::HostOptions h;
      h.sessionName = "sim";
      h.playerName = name;
      h.password = o.password;
      h.playerCount = o.load ? static_cast<int>(savedSeats.size()) : o.players;
      h.startMoney = g.StartMoney;
      h.savedSeats = savedSeats;
      h.port = o.port;
      // Headless peers play at machine speed: many more commands a second
      // than players click, still far below a flood.
      h.commandsPerSecond = kHeadlessCommandsPerSecond;
      session = net::Session::Host(std::move(h));
      // With --port 0 the joiners learn the port from here.
      std::cout << "port " << session->Port() << std::endl;
    } catch (const std::exception& e) {
      err << "kelvaro-sim net: " << e.what() << "\n";
      return kExitFailed;
    }
  } else {
    const auto address = net::ParseAddress(o.address);
    net::JoinOptions j;
    j.host = address->host;
    j.port = address->port;
    j.playerName = name;
    j.password = o.password;
    session = net::Session::Join(std::move(j));
  }
  // The host keeps the game's order; joiners apply what it passes on.
  TimerSet timers = HeadlessTimers();
  TimerPacing pacing(timers);
  std::unique_ptr<GameOrder> order;
  if (o.host) order = std::make_unique<GameOrder>(g, pacing, o.seed);
  net::NetPlay play(g, *session, order.get());

  int maxTurns = o.maxTurns;
  int turns = 0;
  int before = 1;  // the player on turn before the last command
  bool over = false;
  bool playing = false;
  auto after = [&](int by, const Command& c) {
    // Joiners play to the host's limit, which it says before anyone starts.
    const auto at = c.text.find(": " + std::string(kTurnLimit));
    if (!o.host && by == 1 && c.key == CommandKey::CHT && at != std::string::npos) {
      maxTurns = std::atoi(c.text.c_str() + at + 2 + kTurnLimit.size());
      if (maxTurns < 1) maxTurns = 1;
    }
    if (g.NetworkGame == 0) return;
    if (g.CurrentPlayer != before) ++turns;
    before = g.CurrentPlayer;
    if (g.Winner != 0 || turns >= maxTurns) {
      over = true;
      play.Freeze();
    }
  };
  if (order) {
    order->applied = after;
  } else {
    play.SetAfterCommand(after);
  }

  auto lastEvent = std::chrono::steady_clock::now();
  bool acted = false;  // the host's own commands bring no event: it goes on at once
  while (!over) {
    if (session->WaitForEvent(acted ? 0ms : 100ms)) {
      lastEvent = std::chrono::steady_clock::now();
    }
    for (const net::SessionEvent& e : play.Pump()) {
      using K = net::SessionEvent::Kind;
      if (e.kind == K::Refused) {
        err << "kelvaro-sim net: " << e.text << "\n";
        return kExitRefused;
      }
      if (e.kind == K::State && !e.text.empty()) err << "kelvaro-sim net: " << e.text << "\n";
      if (e.kind == K::HostLeft) {
        err << "kelvaro-sim net: The host has left the game.\n";
        WriteResult(g, o);
        return kExitFailed;
      }
    }
    if (over) break;
    const bool ready = !o.host || !o.load || EnoughSeated(session->roster(), waitFor);
    if (!play.Started() && play.StartAvailable() && ready) {
      if (o.host) play.SendChat(std::string(kTurnLimit) + std::to_string(maxTurns));
      play.Start();
    }
    if (!playing && play.Started() && play.EveryoneStarted()) {
      // Tests wait for this line before they disturb a running game.
      playing = true;
      std::cout << "playing as " << play.LocalSlot() << std::endl;
    }
    if (play.Started() && play.EveryoneStarted() && play.Outstanding() == 0) {
      const auto clicks = PlayOneStep(g, play.LocalSlot());
      for (const Command& c : clicks) {
        if (o.pace.count() > 0) std::this_thread::sleep_for(o.pace);
        play.Submit(c);
      }
      acted = !clicks.empty();
      if (acted) lastEvent = std::chrono::steady_clock::now();
    } else {
      acted = false;
    }
    // The host's computer players (a saved game's seats nobody took) act
    // when their pause is over: the clock jumps to it.
    if (order && play.Started() && play.EveryoneStarted() && !acted && !over &&
        StepClock(*order, timers)) {
      acted = true;
      lastEvent = std::chrono::steady_clock::now();
    }
    if (std::chrono::steady_clock::now() - lastEvent > kStallLimit) {
      err << "kelvaro-sim net: nothing happened for a minute\n";
      return kExitFailed;
    }
  }
  WriteResult(g, o);
  if (o.host) {
    // The others still take the last commands; the session ends when they go.
    const auto until = std::chrono::steady_clock::now() + kGoodbyeLimit;
    while (std::chrono::steady_clock::now() < until) {
      int present = 0;
      const net::Roster r = session->roster();
      for (const auto& p : r.players)
        present += !session->Gone(p.slot) && p.slot != 1 && net::Seated(r, p);
      if (present == 0) break;
      session->WaitForEvent(100ms);
      play.Pump();
    }
  }
  return kExitOk;
}

}  // namespace

int NetPeerMain(const std::vector<std::string>& args, const std::filesystem::path& appFolder,
                std::ostream& err) {
  NetPeerOptions o;
  try {
    o = ParseNetPeerArgs(args, appFolder);
    return Run(o, err);
  } catch (const InputError& e) {
    err << "kelvaro-sim net: " << e.what() << "\n"
        << "usage: kelvaro-sim net host --port PORT --players N [--password P] [--seed S]"
           " [--max-turns T] [--pace MS] [--save OUT.sav] [--json OUT.json]\n"
           "       kelvaro-sim net host --port PORT --load GAME.sav [--players N] ...\n"
           "       kelvaro-sim net join --address HOST:PORT --name NAME [--password P]"
           " [--seed S] [--pace MS] [--save OUT.sav] [--json OUT.json]\n";
    return kExitBadInput;
  }
}

}  // namespace kelvaro::sim
