// The network screens: the session list with its address box, the host
// set-up, the join screen and the lobby, and the chat box of a network game.
// The screens decide what a click means; the session itself (finding games,
// hosting, joining, sending) is the application's, reached through the
// callbacks below.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menus.h"

namespace kelvaro {

// One game found by a search.
struct SessionRow {
  std::string Session;  // the session's name
  std::string Player;   // the host player's name
  int Players = 2;      // the number of players of the game
  int Joined = 0;
  bool Password = false;
  std::string Version;
  std::string Address;  // where it answered from, for joining
  std::uint16_t Port = 0;
  // The host's number for its game: a refresh keeps the selection on it.
  std::uint64_t Game = 0;
  bool Started = false;
  // After the start: the seats whose player lost the connection.
  std::vector<std::string> FreeSeats;
  // Another version of the game (its host would refuse the join).
  bool OtherVersion = false;
  // Another row shows a game and host of the same names from another
  // address: the player is to look at the addresses.
  bool LookAlike = false;
};

// What a row offers the player named `player`: the game can be joined while
// it has room, or after the start when one of its free seats has his name.
bool RowJoinable(const SessionRow& row, std::string_view player);
// The row's last column: "joined/seats", or that it is full or started, and
// "*" when it needs a password.
std::string RowCount(const SessionRow& row);
// A line about the row when it cannot simply be joined, or looks like
// another (empty otherwise).
std::string RowNote(const SessionRow& row, std::string_view player);

// Picture of IL_Sessions that labels the address box (drawn by the skins).
inline constexpr int kAddressLabelPicture = 23;
// Where the session list lays out its parts.
inline constexpr int kSessionPanelX = 265, kSessionPanelY = 129;
inline constexpr int kSessionPanelW = 250, kSessionPanelH = 281;
inline constexpr int kSessionRowsY = kSessionPanelY + 21;
inline constexpr int kSessionRowHeight = 16;
inline constexpr int kSessionRowsShown = 14;
// Under the rows: a line about the selected game and one about the search.
inline constexpr int kSessionNotesY = kSessionRowsY + kSessionRowsShown * kSessionRowHeight + 2;
// The list is first read this long after TCP/IP is chosen, then again this
// often while it is shown (milliseconds).
inline constexpr std::uint32_t kConnectDelay = 300;
inline constexpr std::uint32_t kSessionRefresh = 2000;
inline constexpr int kAddressLabelX = 265, kAddressLabelY = 418;
inline constexpr int kAddressBoxX = 267, kAddressBoxY = 437;
// The host set-up's line naming the game hosted (a new one or a saved one),
// between two arrows.
inline constexpr int kHostSaveX = 290, kHostSaveY = 275, kHostSaveW = 220, kHostSaveFont = 12;
// The longest session name (what a session carries) and password typed.
inline constexpr std::size_t kSessionNameMax = 20;
inline constexpr std::size_t kPasswordMax = 64;
// The lines of the error box for the connection kinds this computer lacks.
inline constexpr const char* kOnlyTcpIp = "Only TCP/IP connections are available on this computer.";

// The lobby as the session tells it: the game's name, its seats, and who sits
// in them with which ship and whether they pressed Start.
struct LobbyRoster {
  std::string session;
  int seats = 0;
  std::vector<std::string> names;  // slot order
  std::vector<int> ships;
  std::vector<bool> started;
  bool begun = false;  // every seat taken and started: the game begins
  // A saved game going on: the names are its seats', `players` who took
  // each (empty: nobody, the computer plays it), `out` the seats already out.
  bool saved = false;
  std::vector<std::string> players{};
  std::vector<bool> out{};
};

// The lobby's line over its panel: the game's name and the seats taken
// ("Galaxy Night  2 / 3").
std::string LobbyTitle(const LobbyRoster& r);
// Who the game waits for: "Waiting for 1 more player to join", "Waiting for
// Bob, Chloé to press Start"; empty once everybody has. `self` (a slot, 0:
// none) is left out: the player who reads it knows about himself.
std::string LobbyWaiting(const LobbyRoster& r, int self);

// The player name box's characters; it starts with the user's login name.
inline constexpr std::size_t kNameBoxChars = 9;

struct NetScreens {
  explicit NetScreens(MenuScreens& menus) : menus(menus), ui(menus.ui), controls(menus.controls) {}
  NetScreens(const NetScreens&) = delete;
  NetScreens& operator=(const NetScreens&) = delete;

  MenuScreens& menus;
  Ui& ui;
  ControlLayer& controls;

  // The connection kind chosen on the multiplayer menu (1 is TCP/IP).
  int Provider = 1;

  EditBox* PlayerName = nullptr;
  EditBox* SessionName = nullptr;
  EditBox* EPassword = nullptr;
  EditBox* EAddress = nullptr;  // a host's name or address, optional ":port"
  EditBox* EChat = nullptr;

  // The games found, in the order they answered, and the selected row.
  std::vector<SessionRow> Sessions;
  int Selected = -1;
  // The address the list asks besides the local network: the box's text as
  // it was when Enter was pressed (or the list first read), not mid-typing.
  std::string TypedAddress;
  // What the search has to say (a typed address that does not answer, ...).
  std::string SearchNote;
  // The game of the join screen, as it was chosen (the list may change
  // meanwhile).
  SessionRow Joining;
  // The host's line in the lobby: where others can join from outside.
  std::string HostNote;
  // The names of the players in the session; a name's position is its slot.
  std::vector<std::string> LBPlayers;
  // The lobby as the session last told it.
  LobbyRoster Lobby;
  // Host set-up: the game hosted, a new one (empty) or a saved game of the
  // Save folder going on, chosen with the arrows among HostSaves; the saved
  // game's seats (0 when it cannot be read: Connect is unavailable).
  std::vector<std::string> HostSaves;
  std::string HostSave;
  int HostSaveSeats = 0;
  // Start may be clicked in the lobby.
  bool BBStartGame = false;
  // This instance created the session.
  bool IsHost = false;

  // Session list: back, host, join.
  ImageSprite* SLBack = nullptr;
  ImageSprite* SLHost = nullptr;
  ImageSprite* SLJoin = nullptr;
  // Host set-up: back, connect, 2/3/4 players.
  ImageSprite* HostBack = nullptr;
  ImageSprite* HostConnect = nullptr;
  std::array<ImageSprite*, 3> HostPlayers{};
  ImageSprite* HostSavePrev = nullptr;
  ImageSprite* HostSaveNext = nullptr;
  // Join screen: back, join.
  ImageSprite* JoinBack = nullptr;
  ImageSprite* JoinJoin = nullptr;
  // Lobby: back, start, the token arrows, the token of each row.
  ImageSprite* LobbyBack = nullptr;
  ImageSprite* LobbyStart = nullptr;
  ImageSprite* LobbyPrev = nullptr;
  ImageSprite* LobbyNext = nullptr;
  std::array<ImageSprite*, 4> LobbyTokens{};

  // Looks for games: on the local network, and at `address` when it is not
  // empty. The application calls SessionsRead with what it found, as often
  // as the list changes.
  std::function<void(const std::string& address)> ReadSessions;
  // Creates the session of the host set-up. False when it failed (the
  // application has shown why); the screen then stays.
  std::function<bool()> CreateSession;
  // Asks to join the session of the row; the answer comes later
  // (JoinAccepted, or a refusal the application shows).
  std::function<void(const SessionRow& row)> OpenSession;
  // Closes the session (the lobby's back button).
  std::function<void()> CloseSession;
  // The lobby's game side: the token arrows, whether Start may be clicked,
  // and Start itself (the sends of a player starting and the game's network
  // flags); the screens switch themselves.
  std::function<void(int step)> ChangeToken;
  std::function<bool()> StartAvailable;
  std::function<void()> StartGame;
  // The board has been entered (the pointer of the player on turn, ...).
  std::function<void()> GameStarted;
  // A line typed into the chat box.
  std::function<void(const std::string& typed)> SendChat;

  std::vector<ImageSprite*> SessionListSprites() const;
  std::vector<ImageSprite*> HostSprites() const;
  std::vector<ImageSprite*> JoinSprites() const;
  std::vector<ImageSprite*> LobbySprites() const;
};

// Start-up, after the menus: the sprites (hidden) and the boxes (hidden).
void CreateNetScreens(NetScreens& n);

// The multiplayer menu's connection buttons: TCP/IP searches (the list is
// read when TimerConnect fires); the others are not on this computer and
// return the message for the error box.
std::string ChooseProvider(NetScreens& n, int provider);
// TimerConnect: the list is read, and again every kSessionRefresh while it
// is shown.
void TimerConnectTimer(NetScreens& n);
// The list as the search has it now: the rows fill the list, which is shown
// (the selection stays on its game), and the search's line under it.
void SessionsRead(NetScreens& n, std::vector<SessionRow> rows, std::string note = {});
// The two lines under the rows: the selected game's, the search's.
std::array<std::string, 2> SessionNotes(const NetScreens& n);

// Whether each button may be clicked now.
bool HostAvailable(const NetScreens& n);
bool JoinAvailable(const NetScreens& n);
bool CreateAvailable(const NetScreens& n);
bool JoinButtonAvailable(const NetScreens& n);

void DrawSessionList(NetScreens& n);
void ClickSessionList(NetScreens& n, int x, int y);
// The host set-up's saved-game arrows: the next choice up (+1) or down (-1),
// "a new game" coming before the first saved game.
void ChooseHostSave(NetScreens& n, int step);
// What the host set-up's saved-game line says.
std::string HostSaveText(const NetScreens& n);
void DrawHostSetup(NetScreens& n);
void ClickHostSetup(NetScreens& n, int x, int y);
void DrawJoinGame(NetScreens& n);
void ClickJoinGame(NetScreens& n, int x, int y);

// The address typed, or given on the command line: the list is read again.
void ReadAddress(NetScreens& n);

// Shows the lobby once this instance is in a session.
void EnterLobby(NetScreens& n);
// The join was accepted: the lobby is shown, then the roster is set.
void JoinAccepted(NetScreens& n);

// The roster changed (the game's names, tokens and LocalSlot already
// follow it): the rows, the token pictures and the arrows are shown anew.
void ShowRoster(NetScreens& n, const std::vector<std::string>& names);
// The lobby as the session tells it: its names, and over the panel the
// game's name, the seats taken, who pressed Start and who is awaited.
void ShowLobby(NetScreens& n, const LobbyRoster& r);
// Start may be clicked while the lobby is full and the local token chosen.
void UpdateStartRule(NetScreens& n);
void ChangeLobbyToken(NetScreens& n, int step);
void BBStartGameClick(NetScreens& n);
void LeaveLobby(NetScreens& n);
void DrawLobby(NetScreens& n);
void ClickLobby(NetScreens& n, int x, int y);

// The chat box: Enter sends the line and empties the box.
void EChatEnter(NetScreens& n);

}  // namespace kelvaro
