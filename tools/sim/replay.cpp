/*
 * Applies a text log of player commands to one game and writes the state it ends in. RunReplay has
 * ParseLog turn the log into entries and a head before it builds ReplayGame, because the head
 * decides the start money and whether the game is a network one. ApplyEntry then takes the entries
 * in log order, through Perform or, with --hotseat, through the order and its virtual clock. A
 * refused command is reported and counted and the run goes on, while malformed input ends it with
 * an InputError.
 */
#include "sim/replay.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "core/checks.h"
#include "core/commands.h"
#include "core/errors.h"
#include "core/turn.h"
#include "files/board_file.h"
#include "files/file_io.h"
#include "files/saved_games.h"
#include "sim/game_json.h"
#include "sim/headless_clock.h"

namespace kelvaro::sim {
namespace {

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  // On some platforms a directory opens like a file, so it is ruled out separately; passing `ec`
  // keeps is_directory from throwing.
  if (!in || std::filesystem::is_directory(path, ec)) {
    throw InputError("cannot read " + path.string());
  }
  std::stringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on `text`, not on `in`, so it passes and gives an empty
  // string.
  if (in.bad()) throw InputError("cannot read " + path.string());
  return text.str();
}

bool Blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::vector<LogEntry> ParseLog(std::string_view text, std::string_view logName, LogHead* head) {
  std::vector<LogEntry> entries;
  int lineNo = 0;
  // Builds the error and leaves the throw to the caller. lineNo is captured by reference, so the
  // message names the line being read, as in "game.log:7: ...".
  const auto bad = [&](const std::string& why) {
    return InputError(std::string(logName) + ":" + std::to_string(lineNo) + ": " + why);
  };
  while (!text.empty()) {
    const auto end = text.find('\n');
    // Without a final newline `end` is npos: the substr takes all that is left, and the next
    // statement empties `text`, which ends the loop.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNo;
    // Must come before the comparisons below, or "GAME LOCAL" from a file with CR LF line ends
    // would not match.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A '#' counts only in the first column; with a space before it the line fails the slot check
    // below.
    if (Blank(line) || line.front() == '#') continue;
    if (line == "GAME LOCAL" || line == "GAME NETWORK") {
      // WAIT lines are entries too, so a GAME or MONEY line after a WAIT is refused as well.
      if (!entries.empty()) throw bad("GAME belongs before the first command");
      if (head) head->network = line == "GAME NETWORK";
      continue;
    }
    if (line.starts_with("MONEY ")) {
      const std::string_view n = line.substr(6);
      if (!entries.empty()) throw bad("MONEY belongs before the first command");
      // The length and digit tests come first, so std::stoi sees at most seven digits, just enough
      // for 1000000, and cannot overflow.
      if (n.empty() || n.size() > 7 || n.find_first_not_of("0123456789") != n.npos ||
          std::stoi(std::string(n)) < 1 || std::stoi(std::string(n)) > 1000000) {
        throw bad("MONEY needs a sum from 1 to 1000000");
      }
      if (head) head->money = std::stoi(std::string(n));
      continue;
    }
    if (line.starts_with("WAIT ")) {
      const std::string_view ms = line.substr(5);
      if (ms.empty() || ms.size() > 9 || ms.find_first_not_of("0123456789") != ms.npos) {
        throw InputError(std::string(logName) + ":" + std::to_string(lineNo) +
                         ": WAIT needs a number of milliseconds");
      }
      // Slot 0 marks the entry as a wait, which ApplyEntry and RunReplay rely on.
      entries.push_back({lineNo, 0, std::string(line), std::stoi(std::string(ms))});
      continue;
    }
    if (line.size() < 3 || line[0] < '1' || line[0] > '4' || line[1] != ' ') {
      throw InputError(std::string(logName) + ":" + std::to_string(lineNo) +
                       ": expected a slot 1-4, one space and a command");
    }
    // Just one space is taken off: "2  X" gives slot 2 and the text " X".
    entries.push_back({lineNo, line[0] - '0', std::string(line.substr(2))});
  }
  return entries;
}

ReplayOptions ParseReplayArgs(const std::vector<std::string>& args,
                              const std::filesystem::path& appFolder) {
  ReplayOptions o;
  o.appFolder = appFolder;
  bool haveLog = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw InputError(a + " needs a value");
      return args[++i];
    };
    if (a == "--board") {
      o.board = value();
    } else if (a == "--load") {
      o.load = value();
    } else if (a == "--save") {
      o.save = value();
    } else if (a == "--json") {
      o.json = value();
    } else if (a == "--hotseat") {
      o.hotseat = true;
    } else if (a == "--seed") {
      const std::string& v = value();
      // Nineteen digits always fit in 64 unsigned bits, so std::stoull cannot overflow; twenty
      // might not.
      if (v.empty() || v.size() > 19 || v.find_first_not_of("0123456789") != std::string::npos)
        throw InputError("--seed needs a whole number");
      o.seed = std::stoull(v);
    } else if (a == "--players") {
      const std::string& v = value();
      if (v.size() != 1 || v[0] < '2' || v[0] > '4')
        throw InputError("--players must be 2, 3 or 4");
      o.players = v[0] - '0';
    } else if (!a.empty() && a[0] == '-') {
      throw InputError("unknown option " + a);
    } else if (!haveLog) {
      o.log = a;
      haveLog = true;
    } else {
      throw InputError("more than one log given");
    }
  }
  if (!haveLog) throw InputError("no log given");
  // A saved game brings its own board and players.
  if (o.load && (o.board || o.players)) {
    throw InputError("--load cannot be combined with --board or --players");
  }
  return o;
}

// Members are built in the order the struct declares them: game, timers, pace, order. The order's
// constructor is given game and pace, so moving those declarations would hand it members not yet
// built. Without --seed the seed is 1.
ReplayGame::ReplayGame(const ReplayOptions& o)
    : timers(HeadlessTimers()), order(game, pace, o.seed.value_or(1)), hotseat(o.hotseat) {
  Game& g = game;
  // A log without a GAME line counts as a network game; --hotseat makes the game local whatever
  // the log says.
  const bool network = !o.hotseat && o.head.network.value_or(true);
  try {
    if (o.load) {
      // With --load the head's MONEY has no effect, as start money is set just for a new game.
      LoadGameFile(g, *o.load);
      // A loaded game is past its setting up.
      g.StartedCount = g.PlayerCount;
    } else {
      SetUpNewPlayers(g, o.head.money.value_or(kDefaultStartMoney));
      g.Squares = o.board ? ReadBoardFile(*o.board)
                          : ReadBoardFile(BoardFilePath(o.appFolder.string(), "space"));
      g.PlayerCount = static_cast<std::uint8_t>(o.players.value_or(4));
      g.CurrentPlayer = 1;
      g.NoGameRunning = 0;
      // The log sets the seats up ("PLN ", "NAM ", "PIC ", "NPJ "); a log
      // without them plays with --players as set up here.
      g.StartedCount = 0;
    }
  } catch (const GameError& e) {
    // Turned into an InputError so that RunReplay reports it and returns kExitBadInput.
    throw InputError(e.what());
  }
  g.NetworkGame = network ? 1 : 0;
  // A network game's seats are all people unless the log says otherwise; a
  // local game keeps its seats as set up or loaded.
  if (network) {
    // This runs after --load too and replaces the Human marks the file brought.
    for (TPlayer& p : g.Players) p.Human = 1;
  }
  SettleTurn(g);
  if (hotseat) order.ComputerLooks();
}

// An empty result means the command was performed or the entry was a wait; otherwise it holds the
// reason for ignoring it.
std::optional<std::string> ApplyEntry(ReplayGame& r, const LogEntry& entry) {
  Game& g = r.game;
  if (entry.slot == 0) {
    // Time passes just in a hot-seat replay; elsewhere a WAIT changes nothing.
    if (r.hotseat)
      RunClockTo(r.order, r.timers, r.timers.Now() + static_cast<TimerSet::Millis>(entry.waitMs));
    return std::nullopt;
  }
  const Decoded d = DecodeCommand(entry.text);
  if (d.receipt != Receipt::Performed) return ReceiptName(d.receipt);
  Receipt receipt;
  if (r.hotseat) {
    // Local clicks wait while a computer plays its turn.
    if (ComputerHoldsTurn(g) && PlayerMayAsk(DefOf(d.command.key))) return "a computer is on turn";
    // Commands a player may ask for go through Request as clicks; the others are passed to Give.
    // The computer-on-turn check above holds back just the first kind.
    receipt = PlayerMayAsk(DefOf(d.command.key)) ? r.order.Request(entry.slot, d.command)
                                                 : r.order.Give(entry.slot, d.command);
  } else {
    receipt = Perform(g, entry.slot, d.command);
  }
  if (receipt == Receipt::Performed) return std::nullopt;
  return ReceiptName(receipt);
}

int RunReplay(const ReplayOptions& options, std::ostream& err) {
  // Declared outside the try block because the game is still needed for writing the results.
  std::unique_ptr<ReplayGame> r;
  int applied = 0, ignored = 0;
  try {
    // A copy, because ParseLog fills in the head and the caller's options are const.
    ReplayOptions o = options;
    const std::string logText = ReadWholeFile(o.log);
    const auto entries = ParseLog(logText, o.log.string(), &o.head);
    r = std::make_unique<ReplayGame>(o);
    for (const LogEntry& e : entries) {
      // Ignored entries do not change the exit status. Waits count as neither applied nor ignored.
      if (auto why = ApplyEntry(*r, e)) {
        ++ignored;
        err << o.log.string() << ":" << e.line << ": ignored (" << *why << "): " << e.text << "\n";
      } else if (e.slot != 0) {
        ++applied;
      }
    }
  } catch (const InputError& e) {
    err << "kelvaro-sim replay: " << e.what() << "\n";
    return kExitBadInput;
  }
  err << "kelvaro-sim replay: " << applied << " commands applied, " << ignored << " ignored\n";
  const Game& g = r->game;
  try {
    // The save comes first, so if it fails no JSON is written.
    if (options.save) WriteSaveFile(g, *options.save);
    if (options.json) {
      const std::string json = GameToJson(g);
      WriteFileAtomic(*options.json,
                      std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()),
                      options.json->string());
    }
  } catch (const std::exception& e) {
    err << "kelvaro-sim replay: " << e.what() << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

int ReplayMain(const std::vector<std::string>& args, const std::filesystem::path& appFolder,
               std::ostream& err) {
  ReplayOptions o;
  try {
    o = ParseReplayArgs(args, appFolder);
  } catch (const InputError& e) {
    err << "kelvaro-sim replay: " << e.what() << "\n"
        << "usage: kelvaro-sim replay LOG [--board PRICES.dat] [--load GAME.sav] [--players N]"
           " [--hotseat] [--seed N] [--save OUT.sav] [--json OUT.json]\n";
    return kExitBadInput;
  }
  return RunReplay(o, err);
}

}  // namespace kelvaro::sim
