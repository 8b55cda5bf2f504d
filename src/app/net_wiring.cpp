#include "app/net_wiring.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "app/app.h"
#include "app/chat.h"
#include "app/message_line.h"
#include "core/errors.h"
#include "files/folders.h"
#include "files/saved_games.h"
#include "ui/menu_set.h"

namespace kelvaro {
namespace {

constexpr const char* kHostLeft = "The host has left the game.";

LobbyRoster LobbyOf(const net::Roster& r) {
  LobbyRoster l;
  l.session = r.sessionName;
  l.seats = r.playerCount;
  l.begun = r.begun;
  l.saved = r.saved;
  for (const net::RosterEntry& p : r.players) {
    l.names.push_back(p.name);
    l.ships.push_back(p.ship);
    l.started.push_back(p.started);
    l.players.push_back(p.player);
    l.out.push_back(p.out);
  }
  return l;
}

SessionRow RowOf(const net::SessionInfo& info) {
  SessionRow r;
  r.Session = info.sessionName;
  r.Player = info.hostName;
  r.Players = info.playerCount;
  r.Joined = info.joined;
  r.Password = info.password;
  r.Version = info.version;
  r.Address = info.address;
  r.Port = info.port;
  r.Game = info.gameId;
  r.Started = info.started;
  r.FreeSeats = info.freeSeats;
  r.OtherVersion = info.version != net::kNetVersion;
  r.LookAlike = info.lookAlike;
  return r;
}

void BackToMultiplayerMenu(NetWiring& w) {
  NetScreens& n = w.screens;
  View& v = w.app.view;
  if (v.ScreenState != ssLobby && v.ScreenState != ssJoinGame) return;
  for (ImageSprite* s : n.LobbySprites()) s->Visible = false;
  for (ImageSprite* s : n.LobbyTokens) s->Visible = false;
  for (ImageSprite* s : n.JoinSprites()) s->Visible = false;
  n.SessionName->Visible = false;
  n.EPassword->Visible = false;
  n.LBPlayers.clear();
  n.IsHost = false;
  w.app.view.LocalSlot = 0;
  ShowSprites(n.menus.MultiplayerSprites(), true);
  w.app.surface.FontSize = 8;
  v.ScreenState = ssMultiplayer;
}

// This computer leaves the session of a game that is over for it: nothing
// more goes out or comes in, and the lobby's seat is forgotten.
void LeaveSession(NetWiring& w) {
  w.hostGone = true;
  if (w.link) w.link->Close();
  w.app.log.Close();
  w.screens.LBPlayers.clear();
  w.screens.IsHost = false;
  w.screens.EChat->Visible = false;
  w.app.view.LocalSlot = 0;
}

// `why`: the line to show when it is not that the host left (a host that
// sent more than a game holds).
void HostLeft(NetWiring& w, const std::string& why = {}) {
  Game& g = w.app.game;
  if (w.hostGone) return;
  const std::string said = why.empty() ? std::string(kHostLeft) : why;
  w.app.log.Comment(why.empty() ? "the host left" : why);
  LeaveSession(w);
  if (!g.NetworkGame) {
    w.app.ShowError(said);
    BackToMultiplayerMenu(w);
    return;
  }
  // A game already won has nothing to keep: the winner card leads on.
  if (g.Winner != 0) return;
  // Nothing of the game is lost: it can be loaded as a hot-seat game, and
  // the options show it chosen.
  std::string note = said;
  try {
    const std::string name = SaveGame(g, w.app.view, NetworkFileName(".sav"));
    w.set.options.ChosenFile = name;
    note += "\nThe game was saved as " + w.app.ShownPath(SaveFolder(w.app.view) / name) +
            ": Options loads it as a hot-seat game, Host goes on with it over the network.";
  } catch (const std::exception& e) {
    note += std::string("\n") + e.what();
  }
  if (w.app.backToMainMenu) w.app.backToMainMenu(w.app);
  w.app.ShowError(note);
}

// A session is open: its game keeps a log, and this computer's commands go
// to the session, nowhere once its host has gone (a new game set up goes
// back to the local order, App::GameReplaced).
void SessionOpened(NetWiring& w) {
  w.app.log.Open(SaveFolder(w.app.view).parent_path(), true, w.app.game.StartMoney);
  NetWiring* wp = &w;
  w.app.submit = [wp](int, const Command& c) {
    if (wp->link && wp->link->IsOpen() && !wp->hostGone) wp->link->Submit(c);
  };
}

}  // namespace

NetWiring::NetWiring(App& app, MenuSet& set, std::unique_ptr<net::NetGame> link)
    : app(app), set(set), screens(set.menus), link(std::move(link)) {}

void NetWiring::Poll() {
  if (!link) return;
  std::vector<net::NetNews> events;
  try {
    events = link->Poll();
  } catch (const std::exception& ex) {
    app.ShowError(ex.what());
  }
  // While a lost link is tried again the seat stays this computer's.
  if (link->IsOpen() && link->LocalSlot() != 0) app.view.LocalSlot = link->LocalSlot();
  if (!events.empty()) app.ScreenChanged();
  for (const net::NetNews& e : events) {
    try {
      Handle(e);
    } catch (const std::exception& ex) {
      app.ShowError(ex.what());
    }
  }
  if (app.view.ScreenState == ssLobby) UpdateStartRule(screens);
}

void NetWiring::Handle(const net::NetNews& e) {
  using Kind = net::NetNews::Kind;
  View& v = app.view;
  switch (e.kind) {
    case Kind::SessionsFound: {
      app.SetCursor(CursorKind::Arrow);
      std::vector<SessionRow> rows;
      for (const net::SessionInfo& info : e.sessions) rows.push_back(RowOf(info));
      SessionsRead(screens, rows, e.text);
      break;
    }
    case Kind::HostNote:
      routerNote = e.text;
      screens.HostNote = guessNote.empty() ? routerNote : guessNote + "\n" + routerNote;
      break;
    case Kind::Guessing:
      // The host's player is told, in the lobby and during the game.
      app.log.Comment(e.text);
      guessNote = e.text;
      screens.HostNote = guessNote + "\n" + routerNote;
      if (v.ScreenState != ssLobby) ReceiveChatLine(v, GameNotice(e.text));
      break;
    case Kind::Joined:
      if (v.ScreenState == ssJoinGame) {
        hostGone = false;
        screens.EPassword->SetText("");
        JoinAccepted(screens);
        SessionOpened(*this);
      }
      if (v.ScreenState == ssLobby) {
        ShowLobby(screens, LobbyOf(e.roster));
      } else if (link) {
        // The player went back from the join screen before the answer came.
        link->Close();
      }
      break;
    case Kind::Roster: {
      const LobbyRoster lobby = LobbyOf(e.roster);
      if (v.ScreenState == ssLobby) ShowLobby(screens, lobby);
      // Past the lobby, the board says whom it waits for.
      screens.Lobby = lobby;
      app.ui.WaitingLine = LobbyWaiting(lobby, v.LocalSlot);
      break;
    }
    case Kind::Refused:
      // The join screen stays as it was.
      app.SetCursor(CursorKind::Arrow);
      app.ShowError(e.text);
      break;
    case Kind::PlayerGone:
      // After the start the host's "LFT " and chat line follow in the order.
      app.log.Comment("player " + std::to_string(e.slot) + " (" + e.text + ") left");
      break;
    case Kind::SeatLost:
      app.log.Comment("player " + std::to_string(e.slot) + " (" + e.text + ") lost the connection");
      TellMessage(app.ui, e.text + " lost the connection");
      break;
    case Kind::SeatBack:
      app.log.Comment("player " + std::to_string(e.slot) + " (" + e.text + ") is back");
      TellMessage(app.ui, e.text + " is back");
      break;
    case Kind::ComputerPlays: {
      const std::string name =
          e.slot >= 1 && e.slot <= 4 ? std::string(app.game.Player(e.slot).Name.text()) : e.text;
      TellMessage(app.ui, "The computer plays for " + name + " until he is back");
      break;
    }
    case Kind::SeatAsked:
      // Nobody here can vouch for him: the seat waits for its key.
      TellMessage(app.ui, e.text + " wants his seat back without its key");
      break;
    case Kind::LinkLost:
      app.log.Comment("lost the connection to the host; trying again");
      TellMessage(app.ui, e.text + ". Reconnecting...");
      break;
    case Kind::Reconnected:
      app.log.Comment("back in the game");
      TellMessage(app.ui, "You are back in the game");
      break;
    case Kind::ReconnectFailed:
      app.ShowError(e.text);
      break;
    case Kind::GameOver:
      break;
    case Kind::HostGone:
      HostLeft(*this, e.text);
      break;
    case Kind::StateTaken:
      app.StateReplaced(e.text);
      break;
  }
}

void StartWithAddress(NetWiring& w, const std::string& address) {
  View& v = w.app.view;
  if (w.app.ErrorShown() || !w.screens.EAddress) return;
  w.screens.EAddress->SetText(address);
  w.app.view.Timers.Stop(LogoTimer);
  ShowMainMenu(w.screens.menus, false);
  ShowSprites(w.screens.menus.MultiplayerSprites(), true);
  v.ScreenState = ssMultiplayer;
  w.app.view.Timers.Start(FrameTimer);
  if (w.screens.menus.ChooseProvider) w.screens.menus.ChooseProvider(1);
}

NetWiring& WireNetwork(App& app, MenuSet& set, std::unique_ptr<net::NetGame> link) {
  auto w = std::make_shared<NetWiring>(app, set, std::move(link));
  NetWiring* wp = w.get();
  NetScreens& n = w->screens;

  set.menus.ChooseProvider = [wp](int provider) {
    const std::string refusal = ChooseProvider(wp->screens, provider);
    if (!refusal.empty()) {
      wp->app.ShowError(refusal);
      return;
    }
    wp->app.SetCursor(CursorKind::Hourglass);
  };
  n.ReadSessions = [wp](const std::string& address) {
    if (!wp->link) {
      wp->app.SetCursor(CursorKind::Arrow);
      wp->app.ShowError("The network is not available on this computer.");
      return;
    }
    wp->link->Search(address);
  };
  n.CreateSession = [wp]() {
    NetScreens& s = wp->screens;
    net::HostRequest r;
    r.session = s.SessionName->Text();
    r.player = s.PlayerName->Text();
    r.password = s.EPassword->Text();
    r.players = wp->app.game.PlayerCount;
    r.startMoney = wp->app.view.StartMoney;
    // A saved game going on becomes this computer's once the session is open.
    const std::string file = s.HostSave;
    if (!file.empty()) r.savedGame = SaveFolder(wp->app.view) / file;
    // The password lives in the box only as long as it takes to type it.
    s.EPassword->SetText("");
    s.HostNote.clear();
    wp->routerNote.clear();
    wp->guessNote.clear();
    try {
      wp->link->Host(r);
    } catch (const std::exception& e) {
      wp->app.ShowError(e.what());
      return false;
    }
    wp->hostGone = false;
    SessionOpened(*wp);
    if (!file.empty()) wp->app.log.Comment("continues the saved game " + file);
    return true;
  };
  n.OpenSession = [wp](const SessionRow& row) {
    // The game the row showed, and no other that answers there now.
    wp->link->Join(row.Address, row.Port, wp->screens.PlayerName->Text(),
                   wp->screens.EPassword->Text(), row.Game);
  };
  n.CloseSession = [wp] {
    if (wp->link) wp->link->Close();
    wp->app.log.Close();
  };
  n.ChangeToken = [wp](int step) {
    if (wp->link) wp->link->ChangeToken(step);
  };
  n.StartAvailable = [wp] { return wp->link && wp->link->IsOpen() && wp->link->StartAvailable(); };
  n.StartGame = [wp] {
    if (wp->link) wp->link->Start();
  };
  n.SendChat = [wp](const std::string& typed) {
    if (wp->link && wp->link->IsOpen() && !wp->hostGone) wp->link->SendChat(typed);
  };
  n.GameStarted = [wp] {
    Game& g = wp->app.game;
    const int seat = wp->app.view.LocalSlot;
    wp->app.log.Comment("the game starts; this computer plays slot " + std::to_string(seat));
    // A chat line carries at most kChatLineMax bytes of words (the name is
    // the seat's, drawn by every computer).
    wp->screens.EChat->MaxBytes = kChatLineMax;
    wp->app.SetCursor(seat == g.CurrentPlayer ? CursorKind::Hand : CursorKind::Hidden);
  };

  // A network game keeps its own autosave, apart from the local game's.
  app.networkAutoSaveName = "autosave-network.sav";
  // The winner card's click ends the network game here too: the session
  // closes before the game is set up afresh.
  auto back = app.backToMainMenu;
  app.backToMainMenu = [wp, back](App& a) {
    if (a.game.NetworkGame) LeaveSession(*wp);
    if (back) back(a);
  };
  // The host leaving a game in play ends it for everyone, and every computer
  // keeps it as a network-....sav: the host's own too.
  app.leavingGame = [wp](App& a) {
    const Game& g = a.game;
    if (!wp->link || !wp->link->IsOpen() || !wp->link->IsHost() || wp->hostGone) return;
    if (!g.NetworkGame || g.NoGameRunning || g.Winner != 0) return;
    SaveGame(g, a.view, NetworkFileName(".sav"));
  };
  if (wp->link) {
    wp->link->applied = [wp](int by, const Command& c) { wp->app.Applied(by, c); };
    wp->link->logFolder = [wp] { return SaveFolder(wp->app.view).parent_path() / "Logs"; };
    // A saved game hosted replaces this computer's game.
    wp->link->replacingGame = [wp] { wp->app.GameReplaced(); };
  }
  app.pollNetwork = [wp] { wp->Poll(); };
  app.sessionOpen = [wp] { return wp->link && wp->link->IsOpen(); };

  auto loadSkin = app.startup.LoadSkin;
  app.startup.LoadSkin = [loadSkin, w](App& a) {
    if (loadSkin) loadSkin(a);
    CreateNetScreens(w->screens);
  };
  // The list changes only through events (a click, a key, the list read
  // again): a frame with nothing new is neither drawn nor shown again.
  app.RegisterScreen(ssSessionList,
                     {[w](App& a) {
                        if (a.StillFrameCurrent(ssSessionList)) return;
                        DrawSessionList(w->screens);
                        a.StillFrameDrawn(ssSessionList);
                      },
                      [w](App&, int x, int y) { ClickSessionList(w->screens, x, y); },
                      {}});
  app.RegisterScreen(ssHostSetup, {[w](App&) { DrawHostSetup(w->screens); },
                                   [w](App&, int x, int y) { ClickHostSetup(w->screens, x, y); },
                                   {}});
  app.RegisterScreen(ssJoinGame, {[w](App&) { DrawJoinGame(w->screens); },
                                  [w](App&, int x, int y) { ClickJoinGame(w->screens, x, y); },
                                  {}});
  // The lobby too changes only through events: the pointer, a click, the
  // session's news (the roster, the router's answer).
  app.RegisterScreen(ssLobby, {[w](App& a) {
                                 if (a.StillFrameCurrent(ssLobby)) return;
                                 DrawLobby(w->screens);
                                 a.StillFrameDrawn(ssLobby);
                               },
                               [w](App&, int x, int y) { ClickLobby(w->screens, x, y); },
                               {}});
  app.SetTimerHandler(TimerConnect, [w](App&) { TimerConnectTimer(w->screens); });
  app.SetTimerHandler(ChatTimer, [](App& a) { ChatTimerTick(a.view); });
  // The wiring lives as long as the window's routines hold it.
  app.keepAlive.push_back(w);
  return *w;
}

}  // namespace kelvaro
