#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <utility>

#include "app/board_wiring.h"
#include "core/cards.h"
#include "core/errors.h"
#include "core/folders.h"
#include "core/frame.h"
#include "core/paths.h"
#include "core/saved_games.h"
#include "core/settings.h"
#include "platform/draw.h"
#include "platform/png_file.h"

namespace kelvaro {
namespace {

// The settings' skin has a folder (the space skin is always looked for).
bool SkinFolderExists(const View& v) {
  std::string lower = v.SkinName;
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  if (lower == "space") return true;
  const std::filesystem::path folder = SkinFolder(v, v.SkinName);
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec);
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
    : host_(host), seed_(seed) {
  view.AppFolder = appFolder.string();
  game.shell = this;
  WireBoard(*this);
}

App::~App() {
  game.shell = &NullShell();
}

void App::RegisterScreen(TScreenState state, ScreenRoutines routines) {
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

void App::FormCreate() {
  const auto step = [this](const std::function<void(App&)>& f) {
    if (f) f(*this);
  };
  try {
    game.Timers.RememberPauseSet();
    // The window loop calls AppActivate and AppDeactivate from here on.
    step(startup.NetworkDefaults);
    ResetDeck(game.AlienDeck);
    ResetDeck(game.NewsDeck);
    view.SkinName = "space";
    game.Random.Seed(seed_);
    std::string notice;
    if (ReadSettings(view).badStartMoney) {
      notice = "The start money in kelvaro.ini is not a number from 1 to 1000000: 1500 is used.";
    }
    if (!SkinFolderExists(view)) {
      // A skin that is not there any more must not keep the program from starting.
      notice = "The skin \"" + view.SkinName + "\" was not found: the space skin is used.";
      view.SkinName = "space";
    }
    step(startup.ReadHouseFile);
    // The window stands at (0, 0) with its 800 x 600 surface already.
    step(startup.ReadCoordinates);
    step(startup.LoadImageLists);
    step(startup.LogoReady);
    NewGameSetup(game, view);
    step(startup.LoadSkin);
    host_.OpenClickSound(ResolveIn(view.AppFolder, "Sound\\button.wav"));
    game.CurrentPlayer = 1;
    game.Timers.Start(Timer_Logo);
    view.ScreenState = ssLogo;
    if (!notice.empty()) ShowError(notice);
  } catch (const std::exception& e) {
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

void App::DXTimerTimer() {
  FrameTick(game, view);
}

void App::IntroStep() {
  std::filesystem::path video = SkinPath(view, view.SkinName, "Video\\intro.avi");
  if (video.empty() || !std::filesystem::exists(video)) {
    video = SkinPath(view, "Space", "Video\\intro.avi");
  }
  if (std::filesystem::exists(video)) {
    game.Timers.Stop(DXTimer);
    if (host_.PlayIntroVideo(video)) return;
  }
  // No video, or none that plays: straight to the main menu.
  host_.ShowIntroPlayer(false);
  view.ScreenState = ssMainMenu;
  game.Timers.Start(DXTimer);
}

void App::IntroVideoStarted() {
  ScreenChanged();
  game.Timers.Stop(DXTimer);
}

void App::IntroVideoEnded() {
  ScreenChanged();
  Guarded([this] {
    host_.ShowIntroPlayer(false);
    if (view.ScreenState == ssIntro) view.ScreenState = ssMainMenu;
    game.Timers.Start(DXTimer);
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

void App::Timer_LogoTimer() {
  host_.ShowIntroPlayer(true);
  view.ScreenState = ssIntro;
  game.Timers.Stop(Timer_Logo);
}

std::string App::AutoSaveName() const {
  return game.NetworkGame ? networkAutoSaveName : std::string("autosave.sav");
}

void App::AutoSave() {
  if (game.NoGameRunning || game.Winner != 0) return;
  const std::string name = AutoSaveName();
  if (!name.empty()) SaveGame(game, view, name);
}

void App::ExitProgram() {
  try {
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
    AutoSave();
    WriteSettings(view);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvaro: %s\n", e.what());
  }
  host_.Close();
}

void App::AfterEvent() {
  FollowTurnScreen(view, game);
  if (ErrorShown()) return;
  const GameGlance now = Glance(game);
  for (const std::string& line : Happenings(ui, glance_, now)) TellMessage(ui, line);
  if (!now.running) ui.MessageLines = {};
  glance_ = now;
  TurnStartSave();
}

void App::TurnStartSave() {
  if (game.NoGameRunning || game.Winner != 0 || view.ScreenState != ssBoard || game.TokenMoving ||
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
  if (id != DXTimer) ScreenChanged();
  Guarded([this, id] {
    if (id == DXTimer) {
      DXTimerTimer();
    } else if (id == Timer_Logo) {
      Timer_LogoTimer();
    } else if (timerHandlers_[id]) {
      timerHandlers_[id](*this);
    }
  });
  AfterEvent();
}

void App::DXDrawClick(int x, int y) {
  ScreenChanged();
  if (ErrorShown()) {
    BoxClosed(errors_.Click(x, y));
    return;
  }
  if (HelpShown()) {
    HideHelp();
    return;
  }
  if (!game.Timers.Enabled(DXTimer)) return;
  FollowTurnScreen(view, game);
  Guarded([this, x, y] {
    switch (view.ScreenState) {
      case ssLogo:
        game.Timers.Stop(Timer_Logo);
        view.ScreenState = ssMainMenu;
        game.Timers.Start(DXTimer);
        break;
      case ssIntro:
        host_.StopIntroVideo();
        host_.ShowIntroPlayer(false);
        view.ScreenState = ssMainMenu;
        game.Timers.Start(DXTimer);
        break;
      default:
        if (view.ScreenState < screens_.size() && screens_[view.ScreenState].Click) {
          screens_[view.ScreenState].Click(*this, x, y);
        }
    }
  });
  AfterEvent();
}

void App::DXDrawMouseMove(int x, int y) {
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
      game.Timers.Start(DXTimer);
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
      Guarded([this] { SaveScreenshot(); });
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

void App::ErrorsGone() {
  ScreenChanged();
  // The screen behind the box comes back with its controls.
  controls.Passthrough = false;
  controls.Refresh();
}

void App::PointerMove(int x, int y) {
  ScreenChanged();
  if (!Held() && controls.MouseMove(x, y)) return;
  DXDrawMouseMove(x, y);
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
  if (x != ui.MouseX || y != ui.MouseY) DXDrawMouseMove(x, y);
  DXDrawClick(x, y);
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
  game.Timers.Activate();
}

void App::AppDeactivate() {
  ScreenChanged();
  // A session's game goes on for the others: its timers keep running.
  if (sessionOpen && sessionOpen()) return;
  game.Timers.Deactivate();
}

void App::AdvanceClock(std::uint64_t now) {
  if (Held()) return;
  lastAdvance_ = now;
  advancedOnce_ = true;
  // Coalesced like window timers: one that fell behind fires once.
  game.Timers.AdvanceTo(
      now, [this](TimerId id) { OnTimer(id); }, true);
}

std::optional<std::uint64_t> App::NextWake() const {
  if (Held()) return std::nullopt;
  // A still screen whose frame is shown needs no frame tick until something
  // happens: the loop sleeps until an event or another timer. The frame
  // timer keeps its beat and fires (once) when the loop is awake again.
  std::optional<std::uint64_t> due = StillFrameCurrent(view.ScreenState)
                                         ? game.Timers.NextDueExcept(DXTimer)
                                         : game.Timers.NextDue();
  if (due && advancedOnce_ && *due < lastAdvance_ + kMinTimerStep) {
    due = lastAdvance_ + kMinTimerStep;
  }
  return due;
}

void App::ShowError(const std::string& message, bool closeAfter) {
  ScreenChanged();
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
  const bool withControls = !controls.Passthrough && controls.HasFrame();
  errors_.PushQuestion(question, std::move(onOk), withControls ? controls.Composed() : surface);
  controls.Passthrough = true;
  errors_.Draw(surface, ui.MouseX, ui.MouseY);
}

void App::SetCursor(CursorKind kind) {
  host_.SetCursor(kind);
}

void App::RedrawBoard() {
  if (drawBoard) drawBoard(*this);
}

}  // namespace kelvaro
