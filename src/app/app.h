// The main window's logic without the window: start-up, the frame tick, the
// timers, clicks and mouse moves by screen state, activation, and the error
// box. The SDL loop feeds it events and real time; tests feed it directly.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_lines.h"
#include "app/command_log.h"
#include "app/error_box.h"
#include "app/help_screen.h"
#include "app/keys.h"
#include "app/launch_options.h"
#include "app/message_line.h"
#include "clock/timer_pacing.h"
#include "core/commands.h"
#include "core/game.h"
#include "core/order.h"
#include "platform/controls.h"
#include "platform/image_list.h"
#include "platform/sprites.h"
#include "platform/surface.h"
#include "ui/board_screen.h"
#include "ui/menus.h"
#include "ui/ui.h"

namespace kelvaro {

// A turn's key pressed while a ship walked, and whose turn it was.
struct KeyAhead {
  BarArea area = BarArea::None;
  int player = 0;
};

class App;

// What a screen state does on each frame tick and with the mouse. The board's
// Tick here is not used (see App::drawBoard).
struct ScreenRoutines {
  std::function<void(App&)> Tick;
  std::function<void(App&, int x, int y)> Click;
  std::function<void(App&, int x, int y)> MouseMove;
};

// Start-up steps that the skin, data and network code fill in.
struct StartupSteps {
  std::function<void(App&)> NetworkDefaults;
  std::function<void(App&)> ReadHouseFile;
  std::function<void(App&)> ReadCoordinates;
  std::function<void(App&)> LoadImageLists;
  // The logo's pictures are loaded: the window shows the logo now (ShowLogo),
  // and the rest of start-up goes on behind it.
  std::function<void(App&)> LogoReady;
  std::function<void(App&)> LoadSkin;  // picture items, every skin picture, sprites
};

// The video windows over the surface.
enum class VideoWindow { None, Intro, Land };

// The window side: cursor, closing, the video windows and the sound.
class AppHost {
 public:
  virtual ~AppHost() = default;
  virtual void SetCursor(CursorKind /*kind*/) {}
  // Ends the program once the current event is handled.
  virtual void Close() {}
  virtual void ShowIntroPlayer(bool /*show*/) {}
  // Starts the full-screen intro video; false when it cannot be played.
  virtual bool PlayIntroVideo(const std::filesystem::path& /*file*/) { return false; }
  virtual void StopIntroVideo() {}
  // Starts the land video in its window over the board, replacing a running
  // one; false when it cannot be played.
  virtual bool PlayLandVideo(const std::filesystem::path& /*file*/) { return false; }
  virtual void StopLandVideo() {}
  // The shown video window that takes a click at this point of the surface.
  virtual VideoWindow VideoWindowAt(int /*x*/, int /*y*/) const { return VideoWindow::None; }
  // Opens the click sound for the whole run; throws GameError naming the file
  // when it cannot be opened.
  virtual void OpenClickSound(const std::filesystem::path& /*file*/) {}
  virtual void PlayClickSound() {}
};

// Window timers fire no closer together than this, as on the desktop the game
// was made for; the 1 ms trade glide timer would otherwise keep a core awake.
inline constexpr std::uint64_t kMinTimerStep = 10;

class App : public Shell {
 public:
  App(AppHost& host, std::filesystem::path appFolder, std::uint64_t seed);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The game, and this computer's view of it (ui/view.h).
  Game game;
  View view;

 private:
  // The computer players' pauses run on the view's timers.
  TimerPacing pacing_{view.Timers};

 public:
  // The order of a local game's commands (core/order.h): checked, drawn,
  // applied, and the computer players' own.
  GameOrder order;
  // Every game's command log: local games write theirs here, network games
  // too.
  CommandLog log;
  // The command line this run was started with.
  LaunchOptions launch;
  Surface surface;
  // The picture lists, skin texts, sprites and pointer the screens share.
  Ui ui{game, view, surface};
  StartupSteps startup;
  // Draws the board screen, every frame while it shows.
  std::function<void(App&)> drawBoard;
  // The winner picture's click: the game is over, a new one can be set up.
  std::function<void(App&)> backToMainMenu;
  // This computer leaves the game in play (Exit, the window's close box, a
  // quit signal), before the autosave: a network host keeps the game as
  // the others do.
  std::function<void(App&)> leavingGame;
  // The options screen's back button, for the Escape key.
  std::function<void(App&)> optionsBack;
  // Edit boxes, labels and panels over the surface; the window hands its
  // frames and events to them first.
  ControlLayer controls;
  // Where this computer's commands go (Submit): the local order, or in a
  // network game the host, which orders them for every computer.
  std::function<void(int by, const Command&)> submit;
  // The network session, when one is wired: the collection of the session's
  // events (the window calls PollNetwork when it is woken), and whether a
  // session is open (its game does not pause in the background, since the
  // other players go on).
  std::function<void()> pollNetwork;
  std::function<bool()> sessionOpen;
  // Keys pressed during a walk, waiting for its end (app/keys.h).
  std::deque<KeyAhead> keysAhead;
  // Wirings that live as long as the window.
  std::vector<std::shared_ptr<void>> keepAlive;

  void PollNetwork() {
    if (pollNetwork) pollNetwork();
  }

  void RegisterScreen(std::uint8_t state, ScreenRoutines routines);
  void SetTimerHandler(TimerId id, std::function<void(App&)> handler);

  // Start-up in its fixed order. A failing step shows its error, skips the
  // rest, and the program closes when the error is acknowledged.
  void WindowOpened();

  // The one way in for every click and key of this computer's player: the
  // command goes to `submit` from this computer's seat.
  void Submit(const Command& c);
  // The seat this computer's player clicks for: its own in a network game,
  // the player on turn in a local one.
  int Seat() const;
  // Whether this computer's player may give the game's commands now: no
  // walk is being shown, and in a network game every seat has started, in a
  // local one no computer holds the turn.
  bool MayPlay() const;
  // A command was applied to the game (here or, in a network game, in the
  // host's order): the log, the chat and the land video follow it.
  void Applied(int by, const Command& c);
  // A game was loaded or set up anew: nothing the computer planned goes on.
  void GameReplaced();
  // A network game's shared state came from the host in place of this
  // computer's: the screen and the message line start from it, and `line`
  // (when not empty) is told.
  void StateReplaced(const std::string& line);

  // Event handlers of the main window.
  void FrameTimerTick();
  void OnBoardClick(int x, int y);
  void OnBoardMouseMove(int x, int y);
  void AppActivate();
  void AppDeactivate();
  void LogoTimerTick();
  // The logo's frame, before its first frame tick (start-up).
  void ShowLogo() { LogoScreen(); }
  // The intro video's window events: it started playing; it stopped at its
  // end or was clicked.
  void IntroVideoStarted();
  void IntroVideoEnded();
  // The board's click sound, when sound is switched on.
  void ClickSound();
  // Every click on the board first stops the land video.
  void StopLandVideo() { host_.StopLandVideo(); }
  // Enter or Space: the box's OK. Escape: its Cancel, or OK when it only
  // tells.
  void KeyAcknowledge();
  void KeyDismiss();
  // Ends the program once the current event is handled.
  void CloseWindow() { host_.Close(); }

  // Leaving with a game running keeps it: the autosave is written, then the
  // settings, then the window closes. The board's exit area: a failure is
  // shown and the program stays.
  void ExitProgram();
  // The window's close box: a failure is shown and its OK ends the program.
  void WindowClose();
  // A quit signal: nothing can be asked any more; a failure goes to stderr.
  void Terminate();
  // The game in play is kept as the autosave (when one is running and nobody
  // has won yet). Throws GameError when it cannot be written.
  void AutoSave();
  // The autosave's file name: "autosave.sav" in a local game; the network
  // wiring names its own (empty: a network game keeps none).
  std::string AutoSaveName() const;
  // A game has just begun on the board (a new one, a loaded one, or the kept
  // one continued): its first human turn is kept whoever starts, the event
  // line starts afresh, the computer forgets what it planned in the game
  // left, and the game's log starts. A new one's seats are set up through
  // the order, so its log begins with them.
  void GameBegun(GameBegins how, const std::string& file);
  // A local game that is won lets its kept copy go (when the copy is this
  // game's): the main menu then offers no Continue into its last turn.
  void ForgetWonGame();
  std::string networkAutoSaveName;

  // The window's pointer, keys and typed text: the controls take what lies
  // over them or belongs to the focused box, the surface the rest. KeyDown is
  // false when no control took the key.
  void PointerMove(int x, int y);
  void PointerClick(int x, int y);
  bool KeyDown(ControlKey key);
  void TextInput(std::string_view text);
  // A key of the game (one the controls did not take): the box's OK or
  // Cancel while a box shows, else the button it stands for. True when it
  // meant something.
  bool GameKeyDown(GameKey key);

  // F1: the help screen over the frozen game, until a click or a key.
  void ShowHelp();
  bool HelpShown() const { return help_.Shown(); }
  // F12: the frame as shown, as Screenshots/kelvaro-<date>-<time>.png beside
  // the Save folder. Returns the file written.
  std::filesystem::path SaveScreenshot();
  // Says where a screenshot went: on the event line over a game, else in
  // the box ("Screenshot saved: Screenshots/kelvaro-....png").
  void TellScreenshot(const std::filesystem::path& file);
  // A file as the player finds it: within the game folder, or from ~.
  std::string ShownPath(const std::filesystem::path& file) const;

  // The still screens (the logo and the menus) change only through events:
  // their frame tick draws again only when an event arrived since their last
  // frame, or another picture went to the surface in between. True when the
  // frame `state` drew last is still the one shown.
  bool StillFrameCurrent(std::uint8_t state) const {
    return stillState_ == state && stillFlips_ == surface.FlipCount;
  }
  // A still screen's routine has drawn and shown its frame; with `wake`, it
  // wants a frame tick again then (the board's pulse) even if nothing happens.
  void StillFrameDrawn(std::uint8_t state, std::optional<std::uint64_t> wake = std::nullopt) {
    stillState_ = state;
    stillFlips_ = surface.FlipCount;
    stillWake_ = wake;
  }
  // Milliseconds of the run at the last AdvanceClock.
  std::uint64_t Clock() const { return lastAdvance_; }
  // Something a still screen shows may have changed (an event, a timer of
  // the game, the network): its next frame tick draws.
  void ScreenChanged() { stillState_ = kNoStillFrame; }

  // Fires every timer due by `now` (milliseconds of the run).
  void AdvanceClock(std::uint64_t now);
  // When AdvanceClock has work next; none while the error box waits. A still
  // screen's frame tick is no work while its frame is current.
  std::optional<std::uint64_t> NextWake() const;

  // The standard error box over the screen, with an OK button.
  void ShowError(const std::string& message, bool closeAfter = false);
  bool ErrorShown() const { return errors_.Shown(); }
  // The same box asking a question with OK and Cancel; OK runs `onOk`.
  void Ask(const std::string& question, std::function<void()> onOk);
  const ErrorBox& MessageBox() const { return errors_; }

  void SetCursor(CursorKind kind);
  // The land video of a square a person of this computer just bought (kept
  // with the board's wiring, board_wiring.cpp).
  void PlayLandVideo(int square);
  // The per-tick routine of a screen other than the board (intro included).
  void ScreenRoutine(std::uint8_t state);

  // Shell: what the rules tell while they apply a command.
  void TokenWalked(int player, int from, int to, bool backwards) override;
  void TradeLandAdded(int side, int square) override;
  void TradeLandsCleared(int side) override;

 private:
  void OnTimer(TimerId id);
  // The walk picture's next square; at its end what the landing brought shows.
  void StepWalkPicture();
  void ErrorsGone();
  void BoxClosed(ErrorBox::Result result);
  void HideHelp();
  // The box or the help screen holds the game.
  bool Held() const { return errors_.Shown() || help_.Shown(); }
  // After every event: a human player's turn that has just begun is saved,
  // and what the rules did goes on the message line.
  void AfterEvent();
  void TurnStartSave();
  void LeaveGame();
  void IntroStep();
  void LogoScreen();
  void Placeholder(std::uint8_t state);
  template <typename F>
  void Guarded(F&& f);

  AppHost& host_;
  std::uint64_t seed_;
  std::array<ScreenRoutines, 16> screens_;
  std::array<std::function<void(App&)>, kTimerCount> timerHandlers_;
  ErrorBox errors_;
  HelpScreen help_;
  std::uint64_t lastAdvance_ = 0;
  bool advancedOnce_ = false;
  bool exitWriteFailed_ = false;
  // The player whose turn the autosave last looked at (0: none yet).
  int turnSeen_ = 0;
  // The kept game (the local autosave) is the game in play: a win lets it go.
  bool keptIsThisGame_ = false;
  // The box in the skin's colours and buttons, once the skin is loaded.
  BoxStyle BoxLook() const;
  GameGlance glance_;
  // The event lines the commands give (trades, mortgages, houses).
  CommandLines commandLines_;
  static constexpr std::uint8_t kNoStillFrame = 0xFF;
  std::uint8_t stillState_ = kNoStillFrame;
  int stillFlips_ = 0;
  std::optional<std::uint64_t> stillWake_;
};

}  // namespace kelvaro
