// kelvaro: the command line, the game's folders, the splash, the main window,
// start-up, then the event loop, which sleeps until the next timer is due or
// an event arrives.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/game_folders.h"
#include "app/launch_options.h"
#include "app/media_host.h"
#include "app/menu_wiring.h"
#include "app/net_wiring.h"
#include "app/skin_wiring.h"
#include "app/splash_picture.h"
#include "core/errors.h"
#include "files/folders.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

using namespace kelvaro;

constexpr int kIdleLook = 500;  // milliseconds

class SdlHost : public MediaHost {
 public:
  SdlHost(Window& window, std::function<std::uint64_t()> clock) : MediaHost(std::move(clock)) {
    ApplyCursor = [&window](CursorKind kind) { window.SetCursor(kind); };
  }
  void Close() override { closed = true; }
  bool closed = false;
  // The close box was pressed: the quit event that follows it is no signal.
  bool closeAsked = false;
};

std::unique_ptr<TtfText> OpenFont(const std::filesystem::path& folder) {
  try {
    return std::make_unique<TtfText>(GameFontPath(folder));
  } catch (const std::exception& e) {
    // The game folder lost its font: the system's copy still shows the texts.
    std::fprintf(stderr, "kelvaro: %s\n", e.what());
    return std::make_unique<TtfText>("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  }
}

ControlKey ControlKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return ControlKey::Backspace;
    case SDLK_DELETE:
      return ControlKey::Delete;
    case SDLK_LEFT:
      return ControlKey::Left;
    case SDLK_RIGHT:
      return ControlKey::Right;
    case SDLK_HOME:
      return ControlKey::Home;
    case SDLK_END:
      return ControlKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return ControlKey::Enter;
    default:
      return ControlKey::Other;
  }
}

// The game's keys. Letters and Space are typing while an edit box has the
// focus; Alt and Ctrl combinations are not the game's.
std::optional<GameKey> GameKeyOf(const SDL_Keysym& k, const App& app) {
  if (k.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) return std::nullopt;
  const bool typing = app.controls.Focus() != nullptr && !app.ErrorShown() && !app.HelpShown();
  switch (k.sym) {
    case SDLK_F1:
      return GameKey::Help;
    case SDLK_F12:
      return GameKey::Screenshot;
    case SDLK_F2:
      return GameKey::ChatLines;
    case SDLK_ESCAPE:
      return GameKey::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return GameKey::EndOrOk;
    default:
      break;
  }
  if (typing) return std::nullopt;
  switch (k.sym) {
    case SDLK_SPACE:
    case SDLK_r:
      return GameKey::Roll;
    case SDLK_b:
      return GameKey::Buy;
    case SDLK_t:
      return GameKey::Trade;
    default:
      return std::nullopt;
  }
}

void Handle(const SDL_Event& ev, App& app, Window& window, SdlHost& host) {
  int x = 0, y = 0;
  switch (ev.type) {
    case SDL_QUIT:
      // SDL turns SIGTERM and SIGINT into this event as well.
      if (!host.closeAsked) app.Terminate();
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.windowID != window.Id()) break;
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          app.AppActivate();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          app.AppDeactivate();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          window.Repaint();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          host.closeAsked = true;
          app.WindowClose();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.windowID != window.Id()) break;
      window.MapMouse(ev.motion.x, ev.motion.y, x, y);
      host.PointerAt(x, y);
      app.PointerMove(x, y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.windowID != window.Id() || ev.button.button != SDL_BUTTON_LEFT) break;
      window.MapMouse(ev.button.x, ev.button.y, x, y);
      app.PointerClick(x, y);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = ev.key.keysym.sym;
      const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
      if (enter && (ev.key.keysym.mod & KMOD_ALT)) {
        if (!ev.key.repeat) window.ToggleFullScreen();
      } else if (app.KeyDown(ControlKeyOf(key))) {
        // An edit box took it.
      } else if (const std::optional<GameKey> game = GameKeyOf(ev.key.keysym, app)) {
        // A held key presses its button once.
        if (!ev.key.repeat) app.GameKeyDown(*game);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (ev.text.windowID == window.Id()) app.TextInput(ev.text.text);
      break;
    default:
      break;
  }
}

int Run(const LaunchOptions& options, const GameFolders& folders) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "kelvaro: cannot open the display: %s\n", SDL_GetError());
    return 1;
  }
  const std::filesystem::path& folder = folders.data;
  std::unique_ptr<TtfText> text = OpenFont(folder);

  auto splash = std::make_unique<SplashWindow>(SplashPicture(folder, text.get()));
  // The window opens, and the game starts up behind the splash.
  Window window(options.fullScreen.value_or(true));
  window.Text = text.get();
  const auto start = std::chrono::steady_clock::now();
  const auto now = [start] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
  };
  SdlHost host(window, now);
  const auto seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
      std::random_device{}();
  App app(host, folder, seed);
  host.Attach(&app);
  ApplyGameFolders(app.view, folders);
  app.launch = options;
  app.surface.Text = text.get();
  // The texts are kept as texts too, for the window to write them again at
  // its own size.
  app.surface.KeepTextMarks = true;
  // Frames pass the edit boxes and panels, then the video windows, on their
  // way to the window.
  app.controls.Text = text.get();
  app.controls.Screen = &host.layer;
  host.layer.Screen = &window;
  app.surface.Screen = &app.controls;
  // Typed text arrives as text input, whatever the keyboard layout.
  SDL_StartTextInput();
  WireSkin(app);
  MenuSet& menus = WireMenus(app);
  // Network traffic wakes the loop with an event of its own, posted from the
  // session's thread; the events are then handled here, on the main thread.
  const Uint32 wakeEvent = SDL_RegisterEvents(1);
  // --port: where this run hosts, and the port searches and typed addresses use.
  net::NetGameOptions ports;
  if (options.port) ports.host = ports.search = *options.port;
  // A host asks the router to let players from outside in.
  ports.upnp = net::UpnpOptions{};
  // A joiner keeps its seat keys in the player's data folder.
  ports.keyFolder = UserFolder(app.view);
  NetWiring& net =
      WireNetwork(app, menus, std::make_unique<net::NetGame>(app.game, app.order, ports));
  if (net.link && wakeEvent != static_cast<Uint32>(-1)) {
    net.link->wake = [wakeEvent] {
      SDL_Event e{};
      e.type = wakeEvent;
      SDL_PushEvent(&e);
    };
  }
  // The logo shows as soon as its pictures are in; the skin, the menus and
  // the click sound load behind it. (--join goes straight to the list of
  // games, without the logo.)
  if (!options.joinHost) {
    app.startup.LogoReady = [](App& a) { a.ShowLogo(); };
  }
  app.WindowOpened();
  // --join: straight to the list of games, read at that address.
  if (options.joinHost) {
    std::string address = *options.joinHost;
    if (address.find(':') != std::string::npos) address = "[" + address + "]";
    if (options.joinPort) address += ":" + std::to_string(*options.joinPort);
    StartWithAddress(net, address);
  }
  splash.reset();

  SDL_Event ev;
  while (!host.closed) {
    app.AdvanceClock(now());
    if (host.closed) break;
    host.Advance(now());
    if (host.closed) break;
    // With no timer running the loop still looks up now and then, so that a
    // quit signal, which raises no window event, is seen.
    int timeout = kIdleLook;
    std::optional<std::uint64_t> wake = app.NextWake();
    if (const auto video = host.NextWake(); video && (!wake || *video < *wake)) wake = video;
    if (wake) {
      const std::uint64_t t = now();
      timeout = *wake > t ? static_cast<int>(std::min<std::uint64_t>(*wake - t, kIdleLook)) : 0;
    }
    const int got = SDL_WaitEventTimeout(&ev, timeout);
    if (got) {
      Handle(ev, app, window, host);
      while (!host.closed && SDL_PollEvent(&ev)) Handle(ev, app, window, host);
    }
    app.PollNetwork();
  }
  if (net.link) net.link->Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures, surfaces and whole files read at once are large blocks; each
  // gets its own mapping, returned to the system when freed. Left to itself
  // the allocator raises this limit after the first such block is freed and
  // keeps the later ones in its heap, where the holes they leave stay
  // resident.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  const std::string program =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("kelvaro");
  const LaunchParse parsed =
      ParseLaunchOptions(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                 UsageText(program).c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(UsageText(program).c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  const GameFolders folders = ChooseGameFolders(ProgramFolder(), parsed.options.dataFolder,
                                                ReadHomeEnvironment(), FolderWritable);
  if (!folders.error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), folders.error.c_str());
    return 1;
  }
  int rc = 1;
  try {
    rc = Run(parsed.options, folders);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvaro: %s\n", e.what());
  }
  SDL_Quit();
  return rc;
}
