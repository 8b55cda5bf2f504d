#include "sim/replay.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "core/board_file.h"
#include "core/checks.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/frame.h"
#include "core/game_clock.h"
#include "core/saved_games.h"
#include "core/turn.h"
#include "net/message.h"
#include "net/receiver.h"
#include "sim/game_json.h"
#include "sim/headless_clock.h"

namespace kelvaro::sim {
namespace {

// No walk the rules can start lasts this long; a bound keeps a damaged input
// from spinning the simulator.
constexpr int kMaxSettleFrames = 100000;

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path, ec)) {
    throw InputError("cannot read " + path.string());
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw InputError("cannot read " + path.string());
  return text.str();
}

bool Blank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::vector<LogEntry> ParseLog(std::string_view text, std::string_view logName) {
  std::vector<LogEntry> entries;
  int lineNo = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (Blank(line) || line.front() == '#') continue;
    if (line.starts_with("WAIT ")) {
      const std::string_view ms = line.substr(5);
      if (ms.empty() || ms.size() > 9 || ms.find_first_not_of("0123456789") != ms.npos) {
        throw InputError(std::string(logName) + ":" + std::to_string(lineNo) +
                         ": WAIT needs a number of milliseconds");
      }
      entries.push_back({lineNo, 0, std::string(line), std::stoi(std::string(ms))});
      continue;
    }
    if (line.size() < 3 || line[0] < '1' || line[0] > '4' || line[1] != ' ') {
      throw InputError(std::string(logName) + ":" + std::to_string(lineNo) +
                       ": expected a slot 1-4, one space and a command");
    }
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

Game StartReplayGame(const ReplayOptions& o) {
  Game g;
  try {
    if (o.load) {
      LoadGameFile(g, *o.load);
    } else {
      SetUpNewPlayers(g, 1500);
      g.Squares = o.board ? ReadBoardFile(*o.board)
                          : ReadBoardFile(BoardFilePath(o.appFolder.string(), "space"));
      g.PlayerCount = static_cast<std::uint8_t>(o.players.value_or(4));
      g.CurrentPlayer = 1;
      g.NoGameRunning = 0;
    }
  } catch (const GameError& e) {
    throw InputError(e.what());
  }
  if (o.seed) g.Random.Seed(*o.seed);
  StopWindowTimers(g);
  if (o.hotseat) {
    // A local game: the players are as set up or loaded, computers included.
    g.NetworkGame = 0;
    return g;
  }
  // An observer of a network game: every random outcome comes from the log.
  g.NetworkGame = 1;
  g.LocalSlot = 0;
  g.StartedCount = g.PlayerCount;
  for (TPlayer& p : g.Players) p.Human = 1;
  return g;
}

void SettleFrames(Game& g) {
  for (int frames = 0; g.TokenMoving == 1; ++frames) {
    if (frames == kMaxSettleFrames) throw InputError("a token never stops walking");
    FrameTick(g);
  }
  FrameTick(g);
}

std::optional<std::string> ApplyEntry(Game& g, const LogEntry& entry) {
  if (entry.slot == 0) {
    RunClockTo(g, g.Timers.Now() + static_cast<TimerSet::Millis>(entry.waitMs));
    return std::nullopt;
  }
  Receipt r;
  if (g.NetworkGame == 0) {
    // Local clicks wait while a computer plays its turn.
    if (ComputerHoldsTurn(g)) return "a computer is on turn";
    // A dice click without dice rolls them as the local click does.
    if (entry.text == "DIC" || entry.text == "DIC ") {
      if (!CanRollDice(g)) return ReceiptName(Receipt::Refused);
      RollDice(g, true);
      return std::nullopt;
    }
    r = PerformCommand(g, entry.slot, entry.text);
  } else {
    r = DXPlayMessage(g, entry.slot, EncodeMessage(entry.text));
  }
  if (r == Receipt::Performed) return std::nullopt;
  return ReceiptName(r);
}

int RunReplay(const ReplayOptions& o, std::ostream& err) {
  Game g;
  try {
    const std::string logText = ReadWholeFile(o.log);
    const auto entries = ParseLog(logText, o.log.string());
    g = StartReplayGame(o);
    for (const LogEntry& e : entries) {
      SettleFrames(g);
      if (auto ignored = ApplyEntry(g, e)) {
        err << o.log.string() << ":" << e.line << ": ignored (" << *ignored << "): " << e.text
            << "\n";
      }
    }
    SettleFrames(g);
  } catch (const InputError& e) {
    err << "kelvaro-sim replay: " << e.what() << "\n";
    return kExitBadInput;
  }
  try {
    if (o.save) WriteSaveFile(g, *o.save);
    if (o.json) {
      const std::string json = GameToJson(g);
      WriteFileAtomic(*o.json,
                      std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()),
                      o.json->string());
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
