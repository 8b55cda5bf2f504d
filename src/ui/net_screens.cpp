/*
 * Runs the session list, the host set-up and the join screen, up to entering the lobby.
 * ChooseProvider starts TimerConnect, the timer has ReadSessions fetch rows, and SessionsRead
 * takes the answer and shows the list; its clicks lead to hosting or joining, and both end in
 * EnterLobby. View::ScreenState tells the timer and a late answer whether the list is still
 * wanted. The network sits behind hooks such as ReadSessions and CreateSession, which are tested
 * before they are called. CreateNetScreens must run first, since the boxes are used without a null
 * test.
 */
#include "ui/net_screens.h"

#include <algorithm>
#include <optional>

#include "core/errors.h"
#include "core/utf8.h"
#include "files/saved_games.h"
#include "platform/draw.h"
#include "platform/login_name.h"
#include "platform/text.h"
#include "ui/options_screen.h"
#include "ui/top_lines.h"

namespace kelvaro {
namespace {

ImageSprite* Button(Ui& ui, const ImageList& list, int index, int x, int y) {
  ImageSprite& s = ui.sprites.Add(list, index, x, y, 20);
  s.Visible = false;
  return &s;
}

EditBox* Box(ControlLayer& controls, int x, int y, int w, int fontPixels, std::size_t maxLength) {
  EditBox& box = controls.AddEditBox();
  box.Bounds = Bounds(x, y, w, 21);
  box.MaxLength = maxLength;
  box.FontPixels = fontPixels;
  box.FontColor = clWhite;
  box.BrushColor = clBlack;
  box.Visible = false;
  return &box;
}

void ShowSessionListParts(NetScreens& n, bool visible) {
  ShowSprites(n.SessionListSprites(), visible);
  n.PlayerName->Visible = visible;
  n.EAddress->Visible = visible;
}

// The list is read now and then again every kSessionRefresh while shown.
void RefreshSessions(NetScreens& n) {
  TimerSet& t = n.ui.view.Timers;
  t.SetInterval(TimerConnect, kSessionRefresh);
  t.Stop(TimerConnect);
  t.Start(TimerConnect);
  if (n.ReadSessions) n.ReadSessions(n.TypedAddress);
}

// Leaving the list: no more reading, and the next choice of TCP/IP reads
// after the usual short delay.
void StopRefresh(NetScreens& n) {
  TimerSet& t = n.ui.view.Timers;
  t.Stop(TimerConnect);
  t.SetInterval(TimerConnect, kConnectDelay);
}

void ShowBoxes(NetScreens& n, bool visible) {
  n.SessionName->Visible = visible;
  n.EPassword->Visible = visible;
}

bool Listed(const NetScreens& n, const std::string& name) {
  return std::any_of(n.Sessions.begin(), n.Sessions.end(),
                     [&](const SessionRow& r) { return r.Session == name; });
}

// The pointer leads into n.Sessions and is good only until that list is replaced. Null means that
// nothing is selected, as with the -1 of an empty list.
const SessionRow* SelectedRow(const NetScreens& n) {
  if (n.Selected < 0 || n.Selected >= static_cast<int>(n.Sessions.size())) return nullptr;
  return &n.Sessions[static_cast<std::size_t>(n.Selected)];
}

// The row of the session list under the point, or -1.
int RowAt(const NetScreens& n, int x, int y) {
  if (x < kSessionPanelX || x >= kSessionPanelX + kSessionPanelW) return -1;
  // Tested before the division, which rounds toward zero: a point a few pixels above the rows
  // would otherwise count as row 0.
  if (y < kSessionRowsY) return -1;
  const int row = (y - kSessionRowsY) / kSessionRowHeight;
  if (row >= kSessionRowsShown || row >= static_cast<int>(n.Sessions.size())) return -1;
  return row;
}

// Serves Back on both the host and the join screen, so the sprites of both are hidden. The state
// changes before the reading starts, because TimerConnectTimer and SessionsRead go by it.
void BackToSessionList(NetScreens& n) {
  ShowBoxes(n, false);
  ShowSprites(n.HostSprites(), false);
  ShowSprites(n.JoinSprites(), false);
  ShowSessionListParts(n, true);
  n.ui.view.ScreenState = ssSessionList;
  RefreshSessions(n);
}

// Size and colours belong to the shared surface, so they are put back; otherwise the next writer
// would inherit them.
void WriteAt(Surface& s, int x, int y, std::string_view text, TColor colour, int size,
             TColor background = clBlack) {
  const int oldSize = s.FontSize;
  const TColor font = s.FontColor, brush = s.BrushColor;
  s.FontSize = size;
  s.FontColor = colour;
  s.BrushColor = background;
  WriteText(s, x, y, text);
  s.FontSize = oldSize;
  s.FontColor = font;
  s.BrushColor = brush;
}

// The longest start of `text` that fits `width` pixels at the size.
std::string Fit(Surface& s, std::string_view text, int size, int width) {
  if (!s.Text) return std::string(CutText(text, 12));
  // Tries the whole text, then one character fewer each time. The test for 0 ends the loop before
  // the unsigned count could wrap, so a width too small for one character gives an empty text.
  for (std::size_t chars = CharCount(text);; --chars) {
    const std::string_view cut = CutText(text, chars);
    if (chars == 0 || s.Text->TextWidth(cut, size) <= width) return std::string(cut);
  }
}

// The list of games: lime text on black for a game that can be joined, grey
// for one that cannot; the selected row on blue; two lines of notes below.
void DrawSessionPanel(NetScreens& n) {
  Surface& s = n.ui.surface;
  s.FillRect(Bounds(kSessionPanelX, kSessionPanelY, kSessionPanelW, kSessionPanelH),
             PixelFromColor(clBlack));
  s.FillRect(Bounds(kSessionPanelX, kSessionPanelY, kSessionPanelW, 21), PixelFromColor(0x402000));
  constexpr int kText = 10;    // 13 pixels high
  constexpr int kAddress = 8;  // the address column's smaller text
  // kHeader has to equal the colour of the strip filled above, since the titles are written with
  // it as their background.
  constexpr TColor kHeader = 0x402000, kSelected = 0x800000, kLookAlike = clYellow;
  // Columns: session, host player, count, and the address the game answered
  // from (anyone can answer as any game: the address tells them apart).
  constexpr int kColumn[] = {4, 68, 128, 178}, kWidth[] = {60, 56, 46, 68};
  const char* kTitles[] = {"Session", "Player", "Players", "Address"};
  for (int c = 0; c < 4; ++c) {
    WriteAt(s, kSessionPanelX + kColumn[c], kSessionPanelY + 3, kTitles[c], clSilver, kText,
            kHeader);
  }
  const std::string& player = n.PlayerName->Text();
  for (int i = 0; i < kSessionRowsShown && i < static_cast<int>(n.Sessions.size()); ++i) {
    const SessionRow& r = n.Sessions[static_cast<std::size_t>(i)];
    const int y = kSessionRowsY + i * kSessionRowHeight;
    const TColor brush = i == n.Selected ? kSelected : clBlack;
    if (i == n.Selected) {
      s.FillRect(Bounds(kSessionPanelX + 2, y, kSessionPanelW - 4, kSessionRowHeight),
                 PixelFromColor(brush));
    }
    const TColor colour = RowJoinable(r, player) ? clLime : clGray;
    // A row like another from elsewhere is marked, its names in yellow.
    const std::string texts[] = {(r.LookAlike ? "! " : "") + r.Session, r.Player, RowCount(r)};
    for (int c = 0; c < 3; ++c) {
      // Yellow goes to the two names alone; the count (c = 2) keeps lime or grey, so a marked row
      // still shows whether it can be joined.
      WriteAt(s, kSessionPanelX + kColumn[c], y + 1, Fit(s, texts[c], kText, kWidth[c]),
              r.LookAlike && c < 2 ? kLookAlike : colour, kText, brush);
    }
    WriteAt(s, kSessionPanelX + kColumn[3], y + 3, Fit(s, r.Address, kAddress, kWidth[3]),
            r.LookAlike ? kLookAlike : clSilver, kAddress, brush);
  }
  const auto notes = SessionNotes(n);
  for (int k = 0; k < 2; ++k) {
    WriteAt(s, kSessionPanelX + 4, kSessionNotesY + k * kSessionRowHeight,
            Fit(s, notes[static_cast<std::size_t>(k)], kText, kSessionPanelW - 8), clSilver, kText);
  }
}

}  // namespace

// A password plays no part here; the join screen asks for it. A started game takes just a player
// whose name equals a free seat's: with seats A and B free, C cannot join. Before the start, 2 of
// 4 joined is open and 4 of 4 is not.
bool RowJoinable(const SessionRow& row, std::string_view player) {
  if (row.OtherVersion) return false;
  if (row.Started) {
    return std::find(row.FreeSeats.begin(), row.FreeSeats.end(), player) != row.FreeSeats.end();
  }
  return row.Joined < row.Players;
}

// A game with 1 of 3 players gives "1/3", a full one with a password "3/3 full *". A started game
// shows no numbers.
std::string RowCount(const SessionRow& row) {
  std::string text;
  if (row.Started) {
    text = "started";
  } else {
    text = std::to_string(row.Joined) + "/" + std::to_string(row.Players);
    if (row.Joined >= row.Players) text += " full";
  }
  if (row.Password) text += " *";
  return text;
}

// The first case that fits wins, so the order is the rank: the look-alike warning hides all
// others, and a full game does not mention its password. An open game without a password gives an
// empty note.
std::string RowNote(const SessionRow& row, std::string_view player) {
  if (row.LookAlike)
    return "! Games alike answer from " + row.Address +
           " and elsewhere: join the address you know.";
  if (row.OtherVersion) return "Another version of Kelvaro.";
  if (row.Started) {
    if (row.FreeSeats.empty()) return "The game has started.";
    if (RowJoinable(row, player)) return "Started: your seat is free.";
    std::string names;
    // The version was ruled out above and RowJoinable has just said no, so the player's name is
    // not among these seats; two of them read "A, B".
    for (const std::string& s : row.FreeSeats) names += (names.empty() ? "" : ", ") + s;
    return "Started; free seats: " + names + ".";
  }
  if (row.Joined >= row.Players) return "The game is full.";
  if (row.Password) return "Joining needs the game's password.";
  return {};
}

std::array<std::string, 2> SessionNotes(const NetScreens& n) {
  const SessionRow* row = SelectedRow(n);
  return {row ? RowNote(*row, n.PlayerName->Text()) : std::string(), n.SearchNote};
}

std::vector<ImageSprite*> NetScreens::SessionListSprites() const {
  return {SLBack, SLHost, SLJoin};
}

std::vector<ImageSprite*> NetScreens::HostSprites() const {
  return {HostBack,       HostConnect,  HostPlayers[0], HostPlayers[1],
          HostPlayers[2], HostSavePrev, HostSaveNext};
}

std::vector<ImageSprite*> NetScreens::JoinSprites() const {
  return {JoinBack, JoinJoin};
}

std::vector<ImageSprite*> NetScreens::LobbySprites() const {
  return {LobbyBack, LobbyStart, LobbyPrev, LobbyNext};
}

// The box handlers set here hold n by reference, so n must stay in place as long as a box can call
// them.
void CreateNetScreens(NetScreens& n) {
  Ui& ui = n.ui;
  MainLists& l = ui.lists;
  n.SLBack = Button(ui, l.ILSB_Sessions, 0, 20, 520);
  n.SLHost = Button(ui, l.ILSB_Sessions, 2, 548, 192);
  n.SLJoin = Button(ui, l.ILSB_Sessions, 4, 548, 282);

  n.HostBack = Button(ui, l.ILSB_Host, 0, 20, 520);
  n.HostConnect = Button(ui, l.ILSB_Host, 2, 335, 410);
  // The three counts side by side, centred in the panel (400) and inside it.
  for (int k = 0; k < 3; ++k)
    n.HostPlayers[k] = Button(ui, l.ILSB_Host, 4 + 2 * k, 262 + 94 * k, 232);
  // The saved game to go on with: the lobby's arrows, at the line's ends.
  n.HostSavePrev = Button(ui, l.IL_Sessions, 10, kHostSaveX - 26, kHostSaveY);
  n.HostSaveNext = Button(ui, l.IL_Sessions, 12, kHostSaveX + kHostSaveW + 6, kHostSaveY);

  n.JoinBack = Button(ui, l.ILSB_Host, 0, 20, 520);
  n.JoinJoin = Button(ui, l.ILSB_Host, 2, 335, 410);

  n.LobbyBack = Button(ui, l.ILSB_Host, 0, 20, 520);
  n.LobbyStart = Button(ui, l.IL_Sessions, 19, 335, 470);
  n.LobbyPrev = Button(ui, l.IL_Sessions, 10, 494, 285);
  n.LobbyNext = Button(ui, l.IL_Sessions, 12, 535, 285);
  for (int s = 1; s <= 4; ++s) {
    n.LobbyTokens[s - 1] = Button(ui, l.ILSB_Tokens, s - 1, 512, 277 + 30 * (s - 1));
  }

  n.PlayerName = Box(n.controls, 534, 147, 89, 16, kNameBoxChars);
  n.PlayerName->SetText(LoginName(kNameBoxChars));
  // The boxes scroll: a session name takes what the session carries (20
  // characters, 20 bytes), a password up to 64 characters.
  n.SessionName = Box(n.controls, 387, 311, 121, 16, kSessionNameMax);
  n.SessionName->MaxBytes = kSessionNameMax;
  n.EPassword = Box(n.controls, 387, 351, 121, 21, kPasswordMax);
  n.EPassword->PasswordChar = '*';
  n.EAddress = Box(n.controls, kAddressBoxX, kAddressBoxY, 246, 16, 64);
  n.EAddress->OnEnter = [&n] { ReadAddress(n); };

  n.EChat = Box(n.controls, kChatBoxX, kChatBoxY, kChatBoxW, 11, 0);
  n.EChat->Bounds = Bounds(kChatBoxX, kChatBoxY, kChatBoxW, kChatBoxH);
  n.EChat->OnEnter = [&n] { EChatEnter(n); };
  // While a line is typed the strip counts down what it may still take; a
  // line stops at what a chat line carries, so what is sent is what shows.
  n.EChat->OnChange = [&n] {
    const std::size_t have = n.EChat->Text().size(), most = n.EChat->MaxBytes;
    // -1 stands for an empty line or one without a limit. std::min keeps the unsigned difference
    // from wrapping: with 100 bytes allowed, 30 give 70 and 120 give 0.
    n.ui.ChatRoom = have == 0 || most == 0 ? -1 : static_cast<int>(most - std::min(have, most));
  };
}

// The text returned is the reason for refusing, and is empty when the search starts. The screen
// does not change here: the multiplayer menu stays until SessionsRead brings an answer. Rows and
// selection are cleared so that SessionsRead has no earlier choice to restore.
std::string ChooseProvider(NetScreens& n, int provider) {
  if (provider != 1) return kOnlyTcpIp;
  n.Provider = provider;
  n.TypedAddress = n.EAddress->Text();
  n.Sessions.clear();
  n.Selected = -1;
  n.SearchNote.clear();
  n.ui.view.Timers.SetInterval(TimerConnect, kConnectDelay);
  n.ui.view.Timers.Start(TimerConnect);
  return {};
}

void TimerConnectTimer(NetScreens& n) {
  const std::uint8_t state = n.ui.view.ScreenState;
  // The first reading is asked for on the multiplayer menu, the later ones
  // while the list is shown.
  if (state != ssSessionList && state != ssMultiplayer) return StopRefresh(n);
  n.ui.view.Timers.SetInterval(TimerConnect, kSessionRefresh);
  if (n.ReadSessions) n.ReadSessions(n.TypedAddress);
}

// Keeps the selection on the same game while rows move: if game 7 was selected in row 2 and now
// comes first, Selected becomes 0. When that game is gone, or nothing was selected, the first row
// is taken.
void SessionsRead(NetScreens& n, std::vector<SessionRow> rows, std::string note) {
  const SessionRow* was = SelectedRow(n);
  // The number is copied out because the row pointer leads into the vector that the next line
  // replaces.
  const std::optional<std::uint64_t> selected = was ? std::optional(was->Game) : std::nullopt;
  n.Sessions = std::move(rows);
  n.SearchNote = std::move(note);
  n.Selected = n.Sessions.empty() ? -1 : 0;
  if (selected) {
    for (std::size_t i = 0; i < n.Sessions.size(); ++i) {
      if (n.Sessions[i].Game == *selected) {
        n.Selected = static_cast<int>(i);
        break;
      }
    }
  }
  View& v = n.ui.view;
  // From the multiplayer menu (or again from the list itself, when an address
  // was typed): the list is shown.
  if (v.ScreenState == ssMultiplayer || v.ScreenState == ssSessionList) {
    ShowSprites(n.menus.MultiplayerSprites(), false);
    ShowSessionListParts(n, true);
    v.ScreenState = ssSessionList;
  }
}

// The typed address is taken over here and in ChooseProvider, not at each key, so the timer does
// not ask for one half typed.
void ReadAddress(NetScreens& n) {
  n.TypedAddress = n.EAddress->Text();
  if (n.ui.view.ScreenState == ssSessionList) {
    RefreshSessions(n);
  } else if (n.ReadSessions) {
    n.ReadSessions(n.TypedAddress);
  }
}

bool HostAvailable(const NetScreens& n) {
  return !n.PlayerName->Text().empty();
}

bool JoinAvailable(const NetScreens& n) {
  const SessionRow* row = SelectedRow(n);
  return row && !n.PlayerName->Text().empty() && RowJoinable(*row, n.PlayerName->Text());
}

// An empty HostSave means a new game. A saved one needs at least 2 seats, and ChooseHostSave
// leaves 0 when its file cannot be read, so such a file cannot be hosted.
bool CreateAvailable(const NetScreens& n) {
  const std::string& name = n.SessionName->Text();
  return !name.empty() && !n.PlayerName->Text().empty() && !Listed(n, name) &&
         (n.HostSave.empty() || n.HostSaveSeats >= 2);
}

void ChooseHostSave(NetScreens& n, int step) {
  // Choice 0 is a new game, choice i the i-th saved game.
  const int choices = static_cast<int>(n.HostSaves.size()) + 1;
  const auto at = std::find(n.HostSaves.begin(), n.HostSaves.end(), n.HostSave);
  int i = n.HostSave.empty() || at == n.HostSaves.end()
              ? 0
              : static_cast<int>(at - n.HostSaves.begin()) + 1;
  // The % operator keeps the sign, so the size is added before the second %. With 3 saved games
  // there are 4 choices: back from 0 gives (-1 + 4) % 4 = 3, and on from 3 gives 0.
  i = ((i + (step < 0 ? -1 : 1)) % choices + choices) % choices;
  n.HostSave = i == 0 ? std::string() : n.HostSaves[static_cast<std::size_t>(i - 1)];
  // Set before the reading, so a failure leaves 0 and not the count of the game chosen before.
  n.HostSaveSeats = 0;
  if (n.HostSave.empty()) return;
  try {
    // Read into a Game of its own, just for the player count, so that stepping through the list
    // leaves the shared game alone.
    Game saved;
    ReadSaveFile(saved, SaveFolder(n.ui.view) / n.HostSave);
    n.HostSaveSeats = saved.PlayerCount;
  } catch (const GameError&) {
    // Shown as unreadable; Connect stays unavailable.
  }
}

std::string HostSaveText(const NetScreens& n) {
  if (n.HostSave.empty()) return "A new game";
  const std::string label = SavedGameLabel(n.ui.view, n.HostSave);
  if (n.HostSaveSeats < 2) return label + " (cannot be read)";
  return label;
}

bool JoinButtonAvailable(const NetScreens& n) {
  return !n.Joining.Password || !n.EPassword->Text().empty();
}

void DrawSessionList(NetScreens& n) {
  Ui& ui = n.ui;
  static constexpr int kTitles[] = {7, 4, 5, 6};  // ipx, tcpip, modem, serial
  DrawMenuBackground(ui);
  DrawImage(ui.surface, ui.lists.IL_Sessions, 9, 101, 151);
  // The table is in provider order, so provider 1 gives picture 4. The clamp keeps the index
  // inside it.
  DrawImage(ui.surface, ui.lists.IL_Sessions, kTitles[std::clamp(n.Provider, 0, 3)], 100, 119);
  DrawImage(ui.surface, ui.lists.IL_Sessions, 8, 299, 119);
  DrawImage(ui.surface, ui.lists.IL_Sessions, 1, 522, 130);
  DrawImage(ui.surface, ui.lists.IL_Sessions, kAddressLabelPicture, kAddressLabelX, kAddressLabelY);
  DrawSessionPanel(n);
  SetHover(n.SLBack, 0, true, ui.MouseX, ui.MouseY);
  SetHover(n.SLHost, 1, HostAvailable(n), ui.MouseX, ui.MouseY);
  SetHover(n.SLJoin, 2, JoinAvailable(n), ui.MouseX, ui.MouseY);
  ui.sprites.Draw(ui.surface);
  FlipScreen(ui.surface);
}

void ClickSessionList(NetScreens& n, int x, int y) {
  Game& g = n.ui.game;
  View& v = n.ui.view;
  // The row is taken first, so that JoinAvailable below judges the row now selected. A click
  // outside the rows gives -1 and leaves the selection.
  const int row = RowAt(n, x, y);
  if (row >= 0) n.Selected = row;
  if (Hit(n.SLBack, x, y)) {
    StopRefresh(n);
    ShowSessionListParts(n, false);
    ShowSprites(n.menus.MultiplayerSprites(), true);
    v.ScreenState = ssMultiplayer;
    return;
  }
  if (Hit(n.SLHost, x, y) && HostAvailable(n)) {
    StopRefresh(n);
    ShowSessionListParts(n, false);
    // Joining disables this box and both screens share it, so hosting has to enable it again.
    n.SessionName->Enabled = true;
    n.SessionName->SetText("Session1");
    n.EPassword->SetText("");
    ShowBoxes(n, true);
    ShowSprites(n.HostSprites(), true);
    g.PlayerCount = 2;
    n.HostSaves = ListSavedGames(v);
    n.HostSave.clear();
    n.HostSaveSeats = 0;
    v.ScreenState = ssHostSetup;
    return;
  }
  if (Hit(n.SLJoin, x, y) && JoinAvailable(n)) {
    StopRefresh(n);
    // A copy, since an answer still under way may replace the rows while the join screen is up.
    n.Joining = *SelectedRow(n);
    ShowSessionListParts(n, false);
    n.SessionName->SetText(n.Joining.Session);
    n.SessionName->Enabled = false;
    n.EPassword->SetText("");
    ShowBoxes(n, true);
    ShowSprites(n.JoinSprites(), true);
    v.ScreenState = ssJoinGame;
  }
}

namespace {

// The saved-game line between its arrows, shortened to fit.
void DrawHostSaveLine(NetScreens& n) {
  Surface& s = n.ui.surface;
  const TColor font = s.FontColor, brush = s.BrushColor;
  const int size = s.FontSize;
  s.FontSize = kHostSaveFont;
  s.FontColor = n.HostSave.empty() ? clSilver : clLime;
  s.BrushColor = clBlack;
  std::string text = HostSaveText(n);
  if (s.Text) {
    // Shortened between two characters, with "…", until it fits.
    while (text.size() > 1 && s.Text->TextWidth(text, s.FontSize) > kHostSaveW) {
      // Four bytes go and the three of the dots come back, so a pass makes the text at least one
      // byte shorter: 20 bytes become 19, then 18. From the second pass on, the cut takes the old
      // dots with it, so they do not pile up.
      std::string_view cut = CutText(text, std::string_view::npos, text.size() - 4);
      text = std::string(cut) + "\u2026";
      if (cut.empty()) break;
    }
  }
  const int width = s.Text ? s.Text->TextWidth(text, s.FontSize) : 0;
  WriteText(s, kHostSaveX + (kHostSaveW - width) / 2, kHostSaveY + 3, text);
  s.FontSize = size;
  s.FontColor = font;
  s.BrushColor = brush;
}

}  // namespace

void DrawHostSetup(NetScreens& n) {
  Ui& ui = n.ui;
  const int mx = ui.MouseX, my = ui.MouseY;
  DrawMenuBackground(ui);
  DrawImage(ui.surface, ui.lists.IL_Sessions, 2, 250, 200);
  SetHover(n.HostBack, 0, true, mx, my);
  SetHover(n.HostConnect, 1, CreateAvailable(n), mx, my);
  // A saved game has the players it had: its count is shown chosen.
  const int players = n.HostSave.empty() ? ui.game.PlayerCount : n.HostSaveSeats;
  // A saved game that could not be read has 0 seats, so none of the three buttons shows as chosen.
  for (int k = 0; k < 3; ++k) {
    if (players == k + 2) {
      n.HostPlayers[k]->ImageIndex = 10 + k;
    } else {
      SetHover(n.HostPlayers[k], 2 + k, n.HostSave.empty(), mx, my);
    }
  }
  n.HostSavePrev->ImageIndex = n.HostSavePrev->HitTest(mx, my) ? 11 : 10;
  n.HostSaveNext->ImageIndex = n.HostSaveNext->HitTest(mx, my) ? 13 : 12;
  ui.sprites.Draw(ui.surface);
  DrawHostSaveLine(n);
  FlipScreen(ui.surface);
}

void ClickHostSetup(NetScreens& n, int x, int y) {
  Game& g = n.ui.game;
  if (Hit(n.HostBack, x, y)) {
    BackToSessionList(n);
    return;
  }
  if (Hit(n.HostConnect, x, y) && CreateAvailable(n)) {
    // Emptied before CreateSession and not after it, so that players entered during the creation
    // are kept.
    n.LBPlayers.clear();
    if (!n.CreateSession || !n.CreateSession()) return;
    n.IsHost = true;
    EnterLobby(n);
    return;
  }
  if (Hit(n.HostSavePrev, x, y)) ChooseHostSave(n, -1);
  if (Hit(n.HostSaveNext, x, y)) ChooseHostSave(n, +1);
  // With a saved game the count comes from its file, so the count buttons do nothing. The arrows
  // above may just have changed that choice.
  if (!n.HostSave.empty()) return;
  for (int k = 0; k < 3; ++k) {
    if (Hit(n.HostPlayers[k], x, y)) g.PlayerCount = static_cast<std::uint8_t>(k + 2);
  }
}

void DrawJoinGame(NetScreens& n) {
  Ui& ui = n.ui;
  DrawMenuBackground(ui);
  DrawImage(ui.surface, ui.lists.IL_Sessions, 22, 245, 280);
  SetHover(n.JoinBack, 0, true, ui.MouseX, ui.MouseY);
  SetHover(n.JoinJoin, 1, JoinButtonAvailable(n), ui.MouseX, ui.MouseY);
  ui.sprites.Draw(ui.surface);
  FlipScreen(ui.surface);
}

void ClickJoinGame(NetScreens& n, int x, int y) {
  if (Hit(n.JoinBack, x, y)) {
    BackToSessionList(n);
    return;
  }
  // The click does not change the screen; the move to the lobby is made by JoinAccepted.
  if (Hit(n.JoinJoin, x, y) && JoinButtonAvailable(n) && n.OpenSession) {
    n.OpenSession(n.Joining);
  }
}

// Reached from hosting and from joining, so the parts of the list, host and join screens are all
// hidden, whichever was up. Of the tokens just the first shows at the start.
void EnterLobby(NetScreens& n) {
  View& v = n.ui.view;
  ShowBoxes(n, false);
  ShowSprites(n.HostSprites(), false);
  ShowSprites(n.JoinSprites(), false);
  ShowSessionListParts(n, false);
  ShowSprites(n.LobbySprites(), true);
  for (ImageSprite* t : n.LobbyTokens) t->Visible = false;
  n.LobbyTokens[0]->Visible = true;
  n.BBStartGame = false;
  n.Lobby = {};
  n.ui.surface.FontSize = 16;
  v.ScreenState = ssLobby;
}

// IsHost is cleared here because it may still be true from a game hosted earlier in the same run.
void JoinAccepted(NetScreens& n) {
  n.LBPlayers.clear();
  n.IsHost = false;
  EnterLobby(n);
}

}  // namespace kelvaro
