#include "sim/net_peer.h"

#include <chrono>
#include <csignal>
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
#include "net/net_game.h"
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
volatile std::sig_atomic_t gTerminated = 0;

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
    } else if (o.host && a == "--lost-wait") {
      o.lostWait = std::chrono::seconds(WholeNumber(a, value(), 1, 3600));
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

// What a headless peer says about a seat's connection.
std::string NewsLine(const net::NetNews& e) {
  using K = net::NetNews::Kind;
  switch (e.kind) {
    case K::LinkLost:
      return e.text + "; trying again";
    case K::Reconnected:
      return "back in the game";
    case K::SeatLost:
      return e.text + " lost the connection";
    case K::SeatBack:
      return e.text + " is back";
    case K::ComputerPlays:
      return "the computer plays for " + e.text + " until he is back";
    default:
      return e.text;
  }
}

int Run(const NetPeerOptions& o, std::ostream& err) {
  Game g = NewNetGame(o);
  // The host keeps the game's order; joiners apply what it passes on.
  TimerSet timers = HeadlessTimers();
  TimerPacing pacing(timers);
  GameOrder order(g, pacing, o.seed);
  net::NetGameOptions options;
  options.host = o.port;
  options.broadcast = false;
  // Headless peers play at machine speed: many more commands a second than
  // players click, still far below a flood.
  options.commandsPerSecond = kHeadlessCommandsPerSecond;
  options.lostWait = o.lostWait;
  // A joiner keeps its seat keys in the folder it runs in: started again,
  // it takes its seat back.
  options.keyFolder = o.save ? o.save->parent_path() : o.appFolder;
  net::NetGame net(g, order, options);
  if (o.host) {
    try {
      net::HostRequest h;
      h.session = "sim";
      h.player = "Host";
      h.password = o.password;
      h.players = o.players;
      h.startMoney = g.StartMoney;
      h.savedGame = o.load;
      net.Host(h);
      // With --port 0 the joiners learn the port from here.
      std::cout << "port " << net.Port() << std::endl;
    } catch (const GameError& e) {
      throw InputError(e.what());
    } catch (const std::exception& e) {
      err << "kelvaro-sim net: " << e.what() << "\n";
      return kExitFailed;
    }
  } else {
    const auto address = net::ParseAddress(o.address);
    net.Join(address->host, address->port, o.name, o.password);
  }
  // A saved game's host waits for this many seats taken, itself included.
  const int waitFor = o.players > 0 ? o.players : g.PlayerCount;

  int maxTurns = o.maxTurns;
  int turns = 0;
  int before = 1;  // the player on turn before the last command
  bool over = false;
  bool playing = false;
  auto after = [&](int by, const Command& c) {
    // Joiners play to the host's limit, which it says before anyone starts.
    if (!o.host && by == 1 && c.key == CommandKey::CHT && c.text.starts_with(kTurnLimit)) {
      maxTurns = std::atoi(c.text.c_str() + kTurnLimit.size());
      if (maxTurns < 1) maxTurns = 1;
    }
    if (g.NetworkGame == 0) return;
    if (g.CurrentPlayer != before) ++turns;
    before = g.CurrentPlayer;
    if (g.Winner != 0 || turns >= maxTurns) {
      over = true;
      net.Freeze();
    }
  };
  if (o.host) {
    order.applied = after;
  } else {
    net.applied = after;
  }

  // SIGTERM: this player leaves on purpose (the others hear so).
  std::signal(SIGTERM, [](int) { gTerminated = 1; });
  auto lastEvent = std::chrono::steady_clock::now();
  bool acted = false;  // the host's own commands bring no event: it goes on at once
  while (!over) {
    if (gTerminated) {
      net.Close();
      WriteResult(g, o);
      return kExitFailed;
    }
    if (net.WaitForEvent(acted ? 0ms : 100ms)) {
      lastEvent = std::chrono::steady_clock::now();
    }
    for (const net::NetNews& e : net.Poll()) {
      using K = net::NetNews::Kind;
      if (e.kind == K::Refused) {
        err << "kelvaro-sim net: " << e.text << "\n";
        return kExitRefused;
      }
      if (e.kind == K::StateTaken && !e.text.empty()) {
        err << "kelvaro-sim net: " << e.text << "\n";
      }
      if (e.kind == K::LinkLost || e.kind == K::Reconnected || e.kind == K::SeatLost ||
          e.kind == K::SeatBack || e.kind == K::ComputerPlays) {
        err << "kelvaro-sim net: " << NewsLine(e) << "\n";
      }
      // A headless host gives a lost seat back to whoever has its name and
      // the password.
      if (e.kind == K::SeatAsked) net.AllowSeat(e.slot, true);
      if (e.kind == K::ReconnectFailed) {
        err << "kelvaro-sim net: " << e.text << "\n";
        WriteResult(g, o);
        return kExitFailed;
      }
      // The host's game is over: whatever this one counted, it ends here.
      if (e.kind == K::GameOver && !o.host) {
        over = true;
        net.Freeze();
      }
      if (e.kind == K::HostGone) {
        err << "kelvaro-sim net: " << (e.text.empty() ? "The host has left the game." : e.text)
            << "\n";
        WriteResult(g, o);
        return kExitFailed;
      }
    }
    if (over) break;
    const bool ready = !o.host || !o.load || EnoughSeated(net.roster(), waitFor);
    if (!net.Started() && net.StartAvailable() && ready) {
      if (o.host) net.SendChat(std::string(kTurnLimit) + std::to_string(maxTurns));
      net.Start();
    }
    if (!playing && net.Started() && net.EveryoneStarted()) {
      // Tests wait for this line before they disturb a running game.
      playing = true;
      std::cout << "playing as " << net.LocalSlot() << std::endl;
    }
    if (net.Started() && net.EveryoneStarted() && net.Outstanding() == 0) {
      const auto clicks = PlayOneStep(g, net.LocalSlot());
      for (const Command& c : clicks) {
        if (o.pace.count() > 0) std::this_thread::sleep_for(o.pace);
        net.Submit(c);
      }
      acted = !clicks.empty();
      if (acted) lastEvent = std::chrono::steady_clock::now();
    } else {
      acted = false;
    }
    // The host's computer players (a saved game's seats nobody took) act
    // when their pause is over: the clock jumps to it.
    if (o.host && net.Started() && net.EveryoneStarted() && !acted && !over &&
        StepClock(order, timers)) {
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
      const net::Roster r = net.roster();
      for (const auto& p : r.players)
        present += !net.Gone(p.slot) && !net.Lost(p.slot) && p.slot != 1 && net::Seated(r, p);
      if (present == 0) break;
      net.WaitForEvent(100ms);
      net.Poll();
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
           " [--max-turns T] [--pace MS] [--lost-wait SECONDS] [--save OUT.sav]"
           " [--json OUT.json]\n"
           "       kelvaro-sim net host --port PORT --load GAME.sav [--players N] ...\n"
           "       kelvaro-sim net join --address HOST:PORT --name NAME [--password P]"
           " [--seed S] [--pace MS] [--save OUT.sav] [--json OUT.json]\n";
    return kExitBadInput;
  }
}

}  // namespace kelvaro::sim
