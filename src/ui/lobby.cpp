// The lobby, the start of a network game, and the chat box. The game side of
// each (the announcements, the tokens, the start's commands) is the session's.
#include <algorithm>
#include <string>

#include "core/game.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/net_screens.h"
#include "ui/tint.h"

namespace kelvaro {
namespace {

// The host's lines about being reachable from outside, centred between the
// panel and Start.
constexpr int kHostNoteY = 429, kHostNoteSize = 12;
// The line under a saved game's seat naming who took it.
constexpr int kSeatPlayerFont = 9, kSeatPlayerY = 301;
// The game's name and seats, and who is awaited, centred over the panel.
constexpr int kTitleY = 206, kWaitingY = 228, kTitleSize = 12;
// A seat whose player pressed Start is ticked left of the name.
constexpr int kTickX = 304;
// Start, while it may not be pressed, is dimmed this much (of 255).
constexpr int kUnavailableDim = 150;

void WriteCentred(Surface& s, int y, std::string_view text) {
  const int width = s.Text ? s.Text->TextWidth(text, s.FontSize) : 0;
  WriteText(s, 400 - width / 2, y, text);
}

void PlaceArrows(NetScreens& n) {
  const int y = 285 + 30 * (std::clamp(n.ui.view.LocalSlot, 1, 4) - 1);
  n.LobbyPrev->Y = y;
  n.LobbyNext->Y = y;
}

void ShowLobbyTokens(NetScreens& n) {
  const Game& g = n.ui.game;
  const View& v = n.ui.view;
  for (int s = 1; s <= 4; ++s) {
    ImageSprite* t = n.LobbyTokens[s - 1];
    t->Visible = v.ScreenState == ssLobby && s <= static_cast<int>(n.LBPlayers.size());
    t->ImageIndex = std::max(1, static_cast<int>(g.Player(s).Token)) - 1;
  }
}

// A saved game's seats: under each seat's name, who took it.
void DrawSeatPlayers(NetScreens& n) {
  Surface& s = n.ui.surface;
  const int size = s.FontSize;
  s.FontSize = kSeatPlayerFont;
  for (std::size_t i = 0; i < n.LBPlayers.size() && i < 4; ++i) {
    const LobbyRoster& r = n.Lobby;
    const bool out = i < r.out.size() && r.out[i];
    const std::string who = i < r.players.size() ? r.players[i] : std::string();
    s.FontColor = out ? clGray : who.empty() ? clSilver : clLime;
    WriteText(s, 330, kSeatPlayerY + 30 * static_cast<int>(i),
              out           ? "out of the game"
              : who.empty() ? "the computer plays"
                            : "played by " + who);
  }
  s.FontSize = size;
}

void HideLobby(NetScreens& n) {
  ShowSprites(n.LobbySprites(), false);
  for (ImageSprite* t : n.LobbyTokens) t->Visible = false;
}

}  // namespace

std::string LobbyTitle(const LobbyRoster& r) {
  // A saved game's seats are all there; those taken count.
  const auto taken = r.saved ? std::count_if(r.players.begin(), r.players.end(),
                                             [](const std::string& p) { return !p.empty(); })
                             : static_cast<std::ptrdiff_t>(r.names.size());
  return r.session + "   " + std::to_string(taken) + " / " + std::to_string(r.seats);
}

std::string LobbyWaiting(const LobbyRoster& r, int self) {
  if (r.begun) return {};
  if (r.saved) {
    // Nobody waits for the free seats: the computer plays them.
    std::string names;
    for (std::size_t i = 0; i < r.players.size(); ++i) {
      const bool started = i < r.started.size() && r.started[i];
      if (r.players[i].empty() || started || static_cast<int>(i) + 1 == self) continue;
      names += (names.empty() ? "" : ", ") + r.players[i];
    }
    return names.empty() ? std::string() : "Waiting for " + names + " to press Start";
  }
  const int missing = r.seats - static_cast<int>(r.names.size());
  if (missing > 0) {
    return "Waiting for " + std::to_string(missing) + " more player" + (missing > 1 ? "s" : "") +
           " to join";
  }
  std::string names;
  for (std::size_t i = 0; i < r.names.size(); ++i) {
    const bool started = i < r.started.size() && r.started[i];
    if (started || static_cast<int>(i) + 1 == self) continue;
    names += (names.empty() ? "" : ", ") + r.names[i];
  }
  return names.empty() ? std::string() : "Waiting for " + names + " to press Start";
}

void ShowLobby(NetScreens& n, const LobbyRoster& r) {
  n.Lobby = r;
  ShowRoster(n, r.names);
}

void ShowRoster(NetScreens& n, const std::vector<std::string>& names) {
  n.LBPlayers.assign(
      names.begin(),
      names.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(names.size()), 4));
  PlaceArrows(n);
  ShowLobbyTokens(n);
  UpdateStartRule(n);
}

void UpdateStartRule(NetScreens& n) {
  // A player leaving the lobby empties a row again, so the rule is kept up
  // to date both ways.
  n.BBStartGame = n.StartAvailable && n.StartAvailable();
}

void ChangeLobbyToken(NetScreens& n, int step) {
  if (n.ChangeToken) n.ChangeToken(step);
  ShowLobbyTokens(n);
  UpdateStartRule(n);
}

void BBStartGameClick(NetScreens& n) {
  Ui& ui = n.ui;
  View& v = ui.view;
  if (n.StartGame) n.StartGame();
  ShowMainMenu(n.menus, false);
  ShowSprites(n.menus.MultiplayerSprites(), false);
  ShowPlanets(ui, true);
  ui.surface.FontSize = 8;
  ui.surface.FontColor = clWhite;
  n.EChat->Visible = true;
  v.ScreenState = ssBoard;
  if (n.GameStarted) n.GameStarted();
}

void LeaveLobby(NetScreens& n) {
  View& v = n.ui.view;
  if (n.CloseSession) n.CloseSession();
  HideLobby(n);
  n.LBPlayers.clear();
  n.BBStartGame = false;
  n.IsHost = false;
  v.LocalSlot = 0;
  ShowSprites(n.menus.MultiplayerSprites(), true);
  n.ui.surface.FontSize = 8;
  v.ScreenState = ssMultiplayer;
}

void DrawLobby(NetScreens& n) {
  Ui& ui = n.ui;
  Surface& s = ui.surface;
  const int mx = ui.MouseX, my = ui.MouseY;
  UpdateStartRule(n);
  DrawMenuBackground(ui);
  DrawImage(s, ui.lists.IL_Sessions, 21, 245, 250);
  const TColor font = s.FontColor, brush = s.BrushColor;
  s.FontColor = clRed;
  s.BrushColor = clBlack;
  for (int slot = 1; slot <= static_cast<int>(n.LBPlayers.size()); ++slot) {
    const int y = 280 + 30 * (slot - 1);
    WriteText(s, 330, y, ui.game.Player(slot).Name.text());
    const auto at = static_cast<std::size_t>(slot - 1);
    if (at < n.Lobby.started.size() && n.Lobby.started[at]) {
      s.FontColor = clLime;
      WriteText(s, kTickX, y, "\u2713");
      s.FontColor = clRed;
    }
  }
  // Between the rows, over the names' black ground below their letters.
  if (n.Lobby.saved) DrawSeatPlayers(n);
  s.FontColor = clRed;
  if (n.Lobby.seats > 0) {
    const int size = s.FontSize;
    s.FontSize = kTitleSize;
    s.FontColor = clWhite;
    WriteCentred(s, kTitleY, LobbyTitle(n.Lobby));
    s.FontColor = clSilver;
    WriteCentred(s, kWaitingY, LobbyWaiting(n.Lobby, ui.view.LocalSlot));
    s.FontSize = size;
    s.FontColor = clRed;
  }
  if (n.IsHost) {
    // Where others join from outside, or why they cannot: one line or two.
    const int size = s.FontSize;
    s.FontColor = clSilver;
    s.FontSize = kHostNoteSize;
    std::string_view note = n.HostNote;
    for (int line = 0; line < 2 && !note.empty(); ++line) {
      const auto end = note.find('\n');
      WriteCentred(s, kHostNoteY + line * 18, note.substr(0, end));
      note = end == note.npos ? std::string_view() : note.substr(end + 1);
    }
    s.FontSize = size;
  }
  s.FontColor = font;
  s.BrushColor = brush;
  SetHover(n.LobbyBack, 0, true, mx, my);
  n.LobbyStart->ImageIndex = n.BBStartGame && n.LobbyStart->HitTest(mx, my) ? 20 : 19;
  // A saved game's host keeps the first seat: no arrows to move with.
  n.LobbyPrev->Visible = n.LobbyNext->Visible = !(n.Lobby.saved && n.IsHost);
  n.LobbyPrev->ImageIndex = n.LobbyPrev->HitTest(mx, my) ? 11 : 10;
  n.LobbyNext->ImageIndex = n.LobbyNext->HitTest(mx, my) ? 13 : 12;
  ShowLobbyTokens(n);
  ui.sprites.Draw(s);
  if (!n.BBStartGame) {
    const ImageSprite& start = *n.LobbyStart;
    TintRect(s, Bounds(start.X, start.Y, start.Width(), start.Height()), 0, kUnavailableDim);
  }
  FlipScreen(s);
}

void ClickLobby(NetScreens& n, int x, int y) {
  if (Hit(n.LobbyBack, x, y)) {
    LeaveLobby(n);
    return;
  }
  if (Hit(n.LobbyStart, x, y) && n.BBStartGame) {
    HideLobby(n);
    BBStartGameClick(n);
    return;
  }
  if (Hit(n.LobbyPrev, x, y)) ChangeLobbyToken(n, -1);
  if (Hit(n.LobbyNext, x, y)) ChangeLobbyToken(n, +1);
}

void EChatEnter(NetScreens& n) {
  if (!n.ui.game.NetworkGame) return;
  if (n.SendChat) n.SendChat(n.EChat->Text());
  n.EChat->SetText("");
}

}  // namespace kelvaro
