#include "app/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <utility>

#include "app/board_wiring.h"
#include "app/chat.h"
#include "core/cards.h"
#include "core/checks.h"
#include "core/errors.h"
#include "core/trade.h"
#include "files/board_file.h"
#include "files/folders.h"
#include "files/paths.h"
#include "files/saved_games.h"
#include "files/settings.h"
#include "platform/draw.h"
#include "platform/png_file.h"

namespace kelvaro {
namespace {

// The settings' skin has a folder (the space skin is always looked for).
bool IsSpaceSkin(const std::string& name);

bool SkinFolderExists(const View& v) {
  if (IsSpaceSkin(v.SkinName)) return true;
  const std::filesystem::path folder = SkinFolder(v, v.SkinName);
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

bool IsSpaceSkin(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return lower == "space";
}

// One notice a line, each with its own full stop.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += ErrorBox::Displayed(line);
  }
  return text;
}

const char* StateName(std::uint8_t state) {
  switch (state) {
    case ssMainMenu:
      return "Main menu";
    case ssBoard:
      return "Board";
    case ssTrade:
      return "Trade";
    case ssBuild:
      return "Build";
    case ssNewGame:
      return "New game";
    case ssLocalSetup:
      return "Players";
    case ssMultiplayer:
      return "Multiplayer";
    case ssSessionList:
      return "Sessions";
    case ssHostSetup:
      return "Host a game";
    case ssJoinGame:
      return "Join a game";
    case ssLobby:
      return "Lobby";
    case ssOptions:
      return "Options";
    default:
      return "";
  }
}

}  // namespace

App::App(AppHost& host, std::filesystem::path appFolder, std::uint64_t seed)
    : order(game, pacing_, seed), host_(host), seed_(seed) {
  view.AppFolder = appFolder.string();
  game.shell = this;
  order.applied = [this](int by, const Command& c) { Applied(by, c); };
  GameReplaced();
  WireBoard(*this);
}

App::~App() {
  game.shell = &NullShell();
}

void App::RegisterScreen(std::uint8_t state, ScreenRoutines routines) {
  screens_[state] = std::move(routines);
}

void App::SetTimerHandler(TimerId id, std::function<void(App&)> handler) {
  timerHandlers_[id] = std::move(handler);
}

template <typename F>
void App::Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

void App::WindowOpened() {
  const auto step = [this](const std::function<void(App&)>& f) {
    if (f) f(*this);
  };
  // Everything the player should hear of start-up, shown together in one box.
  std::vector<std::string> notices;
  try {
    view.Timers.RememberPauseSet();
    // The window loop calls AppActivate and AppDeactivate from here on.
    step(startup.NetworkDefaults);
    ResetDeck(game.AlienDeck);
    ResetDeck(game.NewsDeck);
    view.SkinName = "space";
    view.Random.Seed(seed_);
    notices = ReadSettings(view).notices;
    if (!SkinFolderExists(view)) {
      // A skin that is not there any more must not keep the program from starting.
      notices.push_back("The skin \"" + view.SkinName +
                        "\" was not found: the space skin is used.");
      view.SkinName = "space";
    }
    // The steps that read the chosen skin. When one fails, the skin's name
    // and why go into the notices and start-up goes on with the space skin
    // from its first skin step; only a broken space skin stops the program.
    const auto skinPart = [&](const std::function<void()>& part) {
      try {
        part();
        return true;
      } catch (const std::exception& e) {
        if (IsSpaceSkin(view.SkinName)) {
          throw GameError(std::string("The space skin cannot be loaded, and the game cannot start "
                                      "without it: ") +
                          e.what());
        }
        notices.push_back("The skin \"" + view.SkinName + "\" cannot be used: " +
                          ErrorBox::Displayed(e.what()) + " The space skin is used.");
        view.SkinName = "space";
        return false;
      }
    };
    bool sharedLoaded = false;
    for (;;) {
      if (!skinPart([&] {
            step(startup.ReadHouseFile);
            // The window stands at (0, 0) with its 800 x 600 surface already.
            step(startup.ReadCoordinates);
          })) {
        continue;
      }
      if (!sharedLoaded) {
        step(startup.LoadImageLists);
        step(startup.LogoReady);
        sharedLoaded = true;
      }
      if (!skinPart([&] {
            NewGameSetup(game, view);
            step(startup.LoadSkin);
          })) {
        continue;
      }
      break;
    }
    host_.OpenClickSound(ResolveIn(view.AppFolder, "Sound\\button.wav"));
    game.CurrentPlayer = 1;
    view.Timers.Start(LogoTimer);
    view.ScreenState = ssLogo;
    if (!notices.empty()) ShowError(JoinLines(notices));
  } catch (const std::exception& e) {
    if (!notices.empty()) ShowError(JoinLines(notices));
    ShowError(e.what(), true);
  }
}

void App::ScreenRoutine(std::uint8_t state) {
  if (state == ssIntro) {
    IntroStep();
    return;
  }
  if (state < screens_.size() && screens_[state].Tick) {
    screens_[state].Tick(*this);
  } else if (state == ssLogo) {
    LogoScreen();
  } else {
    Placeholder(state);
  }
}

namespace {

// The order in which the screens' routines get their chance in a tick.
constexpr std::array<std::uint8_t, 13> kRoutineOrder = {
    ssLogo,     ssMainMenu, ssNewGame, ssLocalSetup, ssMultiplayer, ssSessionList, ssHostSetup,
    ssJoinGame, ssLobby,    ssOptions, ssBoard,      ssTrade,       ssBuild};

// Each state's place in kRoutineOrder; states without a routine there (none,
// the intro, unknown values) come after the end.
constexpr std::array<std::uint8_t, 256> kRoutinePlace = [] {
  std::array<std::uint8_t, 256> place{};
  place.fill(static_cast<std::uint8_t>(kRoutineOrder.size()));
  for (std::size_t i = 0; i < kRoutineOrder.size(); ++i) {
    place[kRoutineOrder[i]] = static_cast<std::uint8_t>(i);
  }
  return place;
}();

// The board walks a token this long a square.
constexpr std::uint32_t kStepInterval = 300;
constexpr std::uint32_t kFrameInterval = 30;

}  // namespace

void App::FrameTimerTick() {
  // The walk on the board goes a square on, whatever the screen.
  StepWalkPicture();
  FollowTurnScreen(view, game);
  // The intro starts its video (or falls through to the main menu) first.
  if (view.ScreenState == ssIntro) ScreenRoutine(ssIntro);
  // Walking the order and testing the state afresh at each place comes down
  // to: run the state's routine, then that of the state it changed to if
  // that comes later in the order, and so on.
  std::size_t place = kRoutinePlace[view.ScreenState];
  while (place < kRoutineOrder.size()) {
    const std::uint8_t state = kRoutineOrder[place];
    if (state == ssBoard) {
      if (drawBoard) drawBoard(*this);
    } else {
      ScreenRoutine(state);
    }
    FollowTurnScreen(view, game);
    const std::size_t next = kRoutinePlace[view.ScreenState];
    if (next <= place) break;
    place = next;
  }
}

void App::StepWalkPicture() {
  if (!Walking(view)) return;
  ++view.WalkShown;
  if (Walking(view)) {
    view.Timers.SetInterval(FrameTimer, kStepInterval);
    return;
  }
  // The token has arrived: the frame keeps its pace again, and the
  // computer's pause before its next move starts from here, as the players
  // see it.
  view.Timers.SetInterval(FrameTimer, kFrameInterval);
  view.WalkSquares.clear();
  view.WalkShown = 0;
  for (TimerId id : {TimerComputer, BuildTimer, MortgageTimer, ProposeTimer}) {
    if (view.Timers.Enabled(id)) {
      view.Timers.Stop(id);
      view.Timers.Start(id);
    }
  }
  ScreenChanged();
  AfterEvent();
}

void App::IntroStep() {
  std::filesystem::path video = SkinPath(view, view.SkinName, "Video\\intro.avi");
  if (video.empty() || !std::filesystem::exists(video)) {
    video = SkinPath(view, "Space", "Video\\intro.avi");
  }
  if (std::filesystem::exists(video)) {
    view.Timers.Stop(FrameTimer);
    if (host_.PlayIntroVideo(video)) return;
  }
  // No video, or none that plays: straight to the main menu.
  host_.ShowIntroPlayer(false);
  view.ScreenState = ssMainMenu;
  view.Timers.Start(FrameTimer);
}

void App::IntroVideoStarted() {
  ScreenChanged();
  view.Timers.Stop(FrameTimer);
}

void App::IntroVideoEnded() {
  ScreenChanged();
  Guarded([this] {
    host_.ShowIntroPlayer(false);
    if (view.ScreenState == ssIntro) view.ScreenState = ssMainMenu;
    view.Timers.Start(FrameTimer);
  });
}

void App::LogoScreen() {
  if (StillFrameCurrent(ssLogo)) return;
  surface.Fill(0);
  DrawImage(surface, ui.lists.IL_Logo, 0, 0, 0);
  FlipScreen(surface);
  StillFrameDrawn(ssLogo);
}

void App::Placeholder(std::uint8_t state) {
  // A screen whose drawing is not here yet: its name on black.
  surface.Fill(0);
  const char* name = StateName(state);
  if (*name) {
    const int size = surface.FontSize;
    const TColor font = surface.FontColor, brush = surface.BrushColor;
    surface.FontSize = 16;
    surface.FontColor = clGray;
    surface.BrushColor = clBlack;
    WriteText(surface, 40, 40, name);
    surface.FontSize = size;
    surface.FontColor = font;
    surface.BrushColor = brush;
  }
  FlipScreen(surface);
}

void App::LogoTimerTick() {
  host_.ShowIntroPlayer(true);
  view.ScreenState = ssIntro;
  view.Timers.Stop(LogoTimer);
}

std::string App::AutoSaveName() const {
  return game.NetworkGame ? networkAutoSaveName : std::string("autosave.sav");
}

void App::AutoSave() {
  if (game.NoGameRunning || game.Winner != 0) return;
  const std::string name = AutoSaveName();
  if (name.empty()) return;
  SaveGame(game, view, name);
  if (name == kAutoSaveName) keptIsThisGame_ = true;
}

void App::GameBegun(GameBegins how, const std::string& file) {
  turnSeen_ = 0;
  keptIsThisGame_ = how == GameBegins::Kept;
  // What happened in the game left is no news of this one.
  glance_ = GameGlance{};
  ui.MessageLines = {};
  GameReplaced();
  log.Open(SaveFolder(view).parent_path(), game.NetworkGame != 0, game.StartMoney);
  if (how == GameBegins::New) {
    // The seats are set up before the game runs.
    game.NoGameRunning = 1;
    const int n = game.PlayerCount;
    order.Give(kHostSlot, MakeCommand(CommandKey::PLN, n));
    for (int s = 1; s <= n; ++s) {
      Command name = MakeCommand(CommandKey::NAM, s);
      name.text = game.Player(s).Name.text();
      order.Give(s, name);
      order.Give(s, MakeCommand(CommandKey::PIC, s, game.Player(s).Token));
      order.Give(kHostSlot,
                 MakeCommand(game.Player(s).Human ? CommandKey::HUM : CommandKey::CMP, s));
    }
    for (int s = 1; s <= n; ++s) order.Give(s, MakeCommand(CommandKey::NPJ));
    game.NoGameRunning = 0;
  } else {
    log.Comment("continues the saved game " + file + ": replay with --load " + file);
  }
  order.ComputerLooks();
}

void App::ForgetWonGame() {
  // A game that is over has nothing left to continue: its kept copy goes, so
  // the main menu offers no Continue into its last turn.
  if (!keptIsThisGame_ || game.Winner == 0 || game.NetworkGame) return;
  keptIsThisGame_ = false;
  std::error_code ec;
  std::filesystem::remove(SaveFolder(view) / kAutoSaveName, ec);
}

void App::LeaveGame() {
  if (leavingGame) leavingGame(*this);
}

void App::ExitProgram() {
  try {
    LeaveGame();
    AutoSave();
    WriteSettings(view);
  } catch (const std::exception&) {
    // Shown once; the next Exit leaves, so a read-only folder traps nobody.
    if (!exitWriteFailed_) {
      exitWriteFailed_ = true;
      throw;
    }
  }
  host_.Close();
}

void App::WindowClose() {
  try {
    LeaveGame();
    AutoSave();
    WriteSettings(view);
  } catch (const std::exception& e) {
    ShowError(e.what(), true);
    return;
  }
  host_.Close();
}

void App::Terminate() {
  try {
    LeaveGame();
    AutoSave();
    WriteSettings(view);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvaro: %s\n", e.what());
  }
  host_.Close();
}

void App::AfterEvent() {
  view.Computer = order.computer().plan();
  FollowTurnScreen(view, game);
  if (ErrorShown()) return;
  // The walk has ended: the keys pressed during it act now.
  if (!keysAhead.empty() && !Walking(view)) {
    Guarded([this] { PressKeysAhead(*this); });
    FollowTurnScreen(view, game);
    if (ErrorShown()) return;
  }
  // What the landing brought is told when the walk on the board arrives.
  if (Walking(view)) return;
  const GameGlance now = Glance(game, view);
  // A game that starts here (a network game, or one set up after a win) has
  // its first human turn kept whoever starts it.
  if (!glance_.running && now.running) turnSeen_ = 0;
  for (const std::string& line : Happenings(ui, glance_, now)) TellMessage(ui, line);
  if (!now.running) ui.MessageLines = {};
  glance_ = now;
  TurnStartSave();
  ForgetWonGame();
}

void App::TurnStartSave() {
  if (game.NoGameRunning || game.Winner != 0 || view.ScreenState != ssBoard || Walking(view) ||
      game.CurrentPlayer < 1 || game.CurrentPlayer > game.PlayerCount) {
    return;
  }
  if (game.CurrentPlayer == turnSeen_) return;
  turnSeen_ = game.CurrentPlayer;
  // A crash or a power cut loses at most the turn being played.
  if (game.Current().Human) Guarded([this] { AutoSave(); });
}

void App::OnTimer(TimerId id) {
  if (Held()) return;  // the box holds the game until it is acknowledged
  // The frame's own tick changes nothing a still screen shows; every other
  // timer may.
  if (id != FrameTimer) ScreenChanged();
  Guarded([this, id] {
    if (id == FrameTimer) {
      FrameTimerTick();
    } else if (id == LogoTimer) {
      LogoTimerTick();
    } else if (timerHandlers_[id]) {
      timerHandlers_[id](*this);
    }
  });
  AfterEvent();
}

void App::OnBoardClick(int x, int y) {
  ScreenChanged();
  if (ErrorShown()) {
    BoxClosed(errors_.Click(x, y));
    return;
  }
  if (HelpShown()) {
    HideHelp();
    return;
  }
  if (!view.Timers.Enabled(FrameTimer)) return;
  FollowTurnScreen(view, game);
  Guarded([this, x, y] {
    switch (view.ScreenState) {
      case ssLogo:
        view.Timers.Stop(LogoTimer);
        view.ScreenState = ssMainMenu;
        view.Timers.Start(FrameTimer);
        break;
      case ssIntro:
        host_.StopIntroVideo();
        host_.ShowIntroPlayer(false);
        view.ScreenState = ssMainMenu;
        view.Timers.Start(FrameTimer);
        break;
      default:
        if (view.ScreenState < screens_.size() && screens_[view.ScreenState].Click) {
          screens_[view.ScreenState].Click(*this, x, y);
        }
    }
  });
  AfterEvent();
}

void App::OnBoardMouseMove(int x, int y) {
  ScreenChanged();
  ui.MouseX = x;
  ui.MouseY = y;
  if (ErrorShown()) {
    errors_.Draw(surface, x, y);  // the OK button's highlight
    return;
  }
  if (HelpShown()) return;
  Guarded([this, x, y] {
    // Back on the surface from an overlay panel: the frame runs again.
    if (view.ScreenState == ssOptions || view.ScreenState == ssSessionList) {
      view.Timers.Start(FrameTimer);
    }
    if (view.ScreenState < screens_.size() && screens_[view.ScreenState].MouseMove) {
      screens_[view.ScreenState].MouseMove(*this, x, y);
    }
  });
}

void App::KeyAcknowledge() {
  ScreenChanged();
  if (ErrorShown()) BoxClosed(errors_.Acknowledge());
}

void App::KeyDismiss() {
  ScreenChanged();
  if (ErrorShown()) BoxClosed(errors_.Dismiss());
}

void App::BoxClosed(ErrorBox::Result result) {
  switch (result) {
    case ErrorBox::Result::CloseProgram:
      host_.Close();
      return;
    case ErrorBox::Result::Dismissed:
      if (ErrorShown()) {
        errors_.Draw(surface, ui.MouseX, ui.MouseY);
      } else {
        ErrorsGone();
      }
      break;
    case ErrorBox::Result::None:
      return;
  }
  // A question answered with OK: what it asked for happens now.
  if (std::function<void()> confirmed = errors_.TakeConfirmed()) Guarded(confirmed);
}

bool App::GameKeyDown(GameKey key) {
  ScreenChanged();
  if (ErrorShown()) {
    if (key == GameKey::EndOrOk || key == GameKey::Roll) {
      KeyAcknowledge();
    } else if (key == GameKey::Back) {
      KeyDismiss();
    } else {
      return false;
    }
    return true;
  }
  if (HelpShown()) {
    if (key == GameKey::Screenshot) {
      Guarded([this] { TellScreenshot(SaveScreenshot()); });
    } else {
      HideHelp();
    }
    return true;
  }
  bool meant = false;
  Guarded([&] { meant = PressGameKey(*this, key); });
  AfterEvent();
  return meant;
}

void App::ShowHelp() {
  ScreenChanged();
  if (Held()) return;
  const bool withControls = !controls.Passthrough && controls.HasFrame();
  help_.Show(withControls ? controls.Composed() : surface);
  controls.Passthrough = true;
  help_.Draw(surface);
}

void App::HideHelp() {
  help_.Hide();
  ErrorsGone();
}

std::filesystem::path App::SaveScreenshot() {
  // The frame as the player sees it, the controls over it.
  const Surface& frame =
      !controls.Passthrough && controls.HasFrame() ? controls.Composed() : surface;
  const std::filesystem::path folder = SaveFolder(view).parent_path() / "Screenshots";
  EnsureFolder(folder, "Screenshots");
  std::error_code ec;
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = folder / (std::string("kelvaro-") + stamp + ".png");
  for (int n = 2; std::filesystem::exists(file, ec); ++n) {
    file = folder / (std::string("kelvaro-") + stamp + "-" + std::to_string(n) + ".png");
  }
  WritePng(frame, file);
  return file;
}

std::string App::ShownPath(const std::filesystem::path& file) const {
  // A portable game's files are found in its own folder; an installed one's
  // in the home folder.
  if (view.HomeDataFolder.empty()) {
    std::error_code ec;
    const std::filesystem::path relative = std::filesystem::relative(file, view.AppFolder, ec);
    if (!ec && !relative.empty() && *relative.begin() != "..") return relative.generic_string();
  }
  const char* home = std::getenv("HOME");
  const std::string full = file.generic_string();
  if (home && *home) {
    const std::string prefix = std::filesystem::path(home).generic_string() + "/";
    if (full.rfind(prefix, 0) == 0) return "~/" + full.substr(prefix.size());
  }
  return full;
}

void App::TellScreenshot(const std::filesystem::path& file) {
  const std::string text = "Screenshot saved: " + ShownPath(file);
  // The screens with an event line tell it there; the others in the box.
  const std::uint8_t state = view.ScreenState;
  if (!game.NoGameRunning && (state == ssBoard || state == ssTrade || state == ssBuild) &&
      !HelpShown()) {
    TellMessage(ui, text);
  } else {
    ShowError(text);
  }
}

void App::ErrorsGone() {
  ScreenChanged();
  // The screen behind the box comes back with its controls.
  controls.Passthrough = false;
  controls.Refresh();
}

void App::PointerMove(int x, int y) {
  ScreenChanged();
  ui.PointerOnControl = !Held() && controls.Over(x, y);
  if (!Held() && controls.MouseMove(x, y)) return;
  OnBoardMouseMove(x, y);
}

void App::PointerClick(int x, int y) {
  ScreenChanged();
  if (!Held()) {
    // The video windows lie over the surface and take the clicks on them.
    switch (host_.VideoWindowAt(x, y)) {
      case VideoWindow::Intro:
        Guarded([this] { host_.StopIntroVideo(); });
        IntroVideoEnded();
        return;
      case VideoWindow::Land:
        Guarded([this] { host_.StopLandVideo(); });
        return;
      case VideoWindow::None:
        break;
    }
    bool taken = false;
    Guarded([&] { taken = controls.Click(x, y); });
    if (taken) return;
  }
  if (x != ui.MouseX || y != ui.MouseY) OnBoardMouseMove(x, y);
  OnBoardClick(x, y);
}

bool App::KeyDown(ControlKey key) {
  ScreenChanged();
  if (Held()) return false;
  bool taken = false;
  Guarded([&] { taken = controls.KeyDown(key); });
  return taken;
}

void App::TextInput(std::string_view text) {
  ScreenChanged();
  if (Held()) return;
  Guarded([&] { controls.TextInput(text); });
}

void App::AppActivate() {
  ScreenChanged();
  view.Timers.Activate();
}

void App::AppDeactivate() {
  ScreenChanged();
  // A session's game goes on for the others: its timers keep running.
  if (sessionOpen && sessionOpen()) return;
  view.Timers.Deactivate();
}

void App::AdvanceClock(std::uint64_t now) {
  if (Held()) return;
  lastAdvance_ = now;
  advancedOnce_ = true;
  // Coalesced like window timers: one that fell behind fires once.
  view.Timers.AdvanceTo(
      now, [this](TimerId id) { OnTimer(id); }, true);
}

std::optional<std::uint64_t> App::NextWake() const {
  if (Held()) return std::nullopt;
  // A still screen whose frame is shown needs no frame tick until something
  // happens: the loop sleeps until an event or another timer. The frame
  // timer keeps its beat and fires (once) when the loop is awake again.
  const bool still = StillFrameCurrent(view.ScreenState);
  std::optional<std::uint64_t> due =
      still ? view.Timers.NextDueExcept(FrameTimer) : view.Timers.NextDue();
  if (still && stillWake_ && view.Timers.Enabled(FrameTimer) && (!due || *stillWake_ < *due)) {
    due = stillWake_;
  }
  if (due && advancedOnce_ && *due < lastAdvance_ + kMinTimerStep) {
    due = lastAdvance_ + kMinTimerStep;
  }
  return due;
}

BoxStyle App::BoxLook() const {
  BoxStyle style;
  const ImageList& money = ui.lists.ILMoney;
  // The trade screen's OK and Cancel are the skin's plain buttons.
  if (money.Count() > 15 && !money[12].Picture.Empty() && !money[14].Picture.Empty()) {
    style.ok = &money[12];
    style.okHot = &money[13];
    style.cancel = &money[14];
    style.cancelHot = &money[15];
    // The frame takes the colour of the button's own edge: the brightest of
    // the first columns of its middle row.
    const SurfacePicture& p = money[12].Picture;
    const Pixel* row = p.Row(p.Height() / 2);
    int best = -1;
    for (int x = 0; x < std::min(4, p.Width()); ++x) {
      if (row[x] == PixelFromColor(clFuchsia)) continue;  // the key
      const int r = (row[x] >> 11) << 3, g = ((row[x] >> 5) & 0x3F) << 2, b = (row[x] & 0x1F) << 3;
      if (r + g + b > best) {
        best = r + g + b;
        // A little brighter than the edge, as the panels' frames are.
        const auto up = [](int c) { return std::min(255, c * 5 / 4 + 8); };
        style.frame = static_cast<TColor>(up(r) | (up(g) << 8) | (up(b) << 16));
      }
    }
    if (best < 96) style.frame = BoxStyle{}.frame;  // too dark to frame anything
  }
  return style;
}

void App::ShowError(const std::string& message, bool closeAfter) {
  ScreenChanged();
  if (!errors_.Shown()) errors_.SetStyle(BoxLook());
  // The box stands over the screen as shown, controls included.
  const bool withControls = !controls.Passthrough && controls.HasFrame();
  errors_.Push(message, closeAfter, withControls ? controls.Composed() : surface);
  controls.Passthrough = true;
  errors_.Draw(surface, ui.MouseX, ui.MouseY);
}

void App::ClickSound() {
  if (view.SoundOn) host_.PlayClickSound();
}

void App::Ask(const std::string& question, std::function<void()> onOk) {
  ScreenChanged();
  if (!errors_.Shown()) errors_.SetStyle(BoxLook());
  const bool withControls = !controls.Passthrough && controls.HasFrame();
  errors_.PushQuestion(question, std::move(onOk), withControls ? controls.Composed() : surface);
  controls.Passthrough = true;
  errors_.Draw(surface, ui.MouseX, ui.MouseY);
}

void App::SetCursor(CursorKind kind) {
  host_.SetCursor(kind);
}

void App::Submit(const Command& c) {
  if (submit) submit(Seat(), c);
}

int App::Seat() const {
  if (view.LocalSlot != 0) return view.LocalSlot;
  // At a shared table the person an offer waits for answers it.
  const int asked = AskedPerson(game);
  return asked != 0 ? asked : game.CurrentPlayer;
}

bool App::MayPlay() const {
  if (Walking(view)) return false;
  if (game.NetworkGame) return view.LocalSlot != 0 && game.StartedCount >= game.PlayerCount;
  return !ComputerHoldsTurn(game) || AskedPerson(game) != 0;
}

void App::Applied(int by, const Command& c) {
  ScreenChanged();
  log.Write(by, c);
  for (const std::string& line : commandLines_.Told(game, by, c)) TellMessage(ui, line);
  switch (c.key) {
    case CommandKey::CHT:
      // The speaker is the seat the order names, never the text.
      ReceiveChatLine(view, ChatFrom(game, by, c.text));
      break;
    case CommandKey::LFT:
      if (c.a >= 1 && c.a <= 4) {
        view.Left[static_cast<std::size_t>(c.a - 1)] = true;
        const std::string name = game.Player(c.a).Name.text();
        ReceiveChatLine(view, GameNotice((name.empty() ? "Player " + std::to_string(c.a) : name) +
                                         " left the game"));
      }
      break;
    case CommandKey::TRP:
    case CommandKey::TRO:
    case CommandKey::TRC:
    case CommandKey::CPA:
      // At a shared table the trade screen turns to the player asked and
      // back: the offered lands glide to the sides they are shown on.
      if (game.TurnScreen == ssTrade && !view.Timers.Paused()) view.Timers.Start(TimerTradeAnim);
      break;
    case CommandKey::BUY:
      // The buyer's own computer shows the square's video.
      if (view.LocalSlot == 0 || view.LocalSlot == by) PlayLandVideo(game.Current().Position);
      break;
    default:
      break;
  }
}

void App::StateReplaced(const std::string& line) {
  ScreenChanged();
  commandLines_.Reset(game);
  // What differed is no event of the game: nothing is told of it.
  glance_ = Glance(game, view);
  if (!line.empty()) {
    log.Comment(line);
    TellMessage(ui, line);
  }
}

void App::GameReplaced() {
  commandLines_.Reset(game);
  submit = [this](int by, const Command& c) { order.Request(by, c); };
  order.Forget();
  view.Left = {};
  view.WalkSquares.clear();
  view.WalkShown = 0;
  view.Timers.SetInterval(FrameTimer, kFrameInterval);
  log.Close();
}

void App::TokenWalked(int player, int from, int to, bool backwards) {
  // Another token's walk while one still shows: the first arrives at once.
  if (Walking(view) && player != view.WalkPlayer) view.WalkShown = view.WalkSquares.size();
  if (!Walking(view)) {
    view.WalkPlayer = player;
    view.WalkFrom = from;
    view.WalkSquares.clear();
    view.WalkShown = 0;
  }
  // A walk goes a lap at most; the bound keeps a damaged game's picture
  // short.
  int square = from;
  for (int i = 0; i < kSquareCount && square != to; ++i) {
    square = backwards ? (square + kSquareCount - 1) % kSquareCount : (square + 1) % kSquareCount;
    if (view.WalkSquares.size() < 4 * kSquareCount) {
      view.WalkSquares.push_back(static_cast<std::uint8_t>(square));
    }
  }
}

}  // namespace kelvaro
