#include "app/net_wiring.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "app/app.h"
#include "core/chat.h"
#include "core/errors.h"
#include "core/folders.h"
#include "core/saved_games.h"
#include "ui/menu_set.h"

namespace kelvaro {
namespace {

constexpr const char* kHostLeft = "The host has left the game.";

void BackToMultiplayerMenu(NetWiring& w) {
  NetScreens& n = w.screens;
  Game& g = w.app.game;
  View& v = w.app.view;
  if (v.ScreenState != ssLobby && v.ScreenState != ssJoinGame) return;
  for (ImageSprite* s : n.LobbySprites()) s->Visible = false;
  for (ImageSprite* s : n.LobbyTokens) s->Visible = false;
  for (ImageSprite* s : n.JoinSprites()) s->Visible = false;
  n.SessionName->Visible = false;
  n.EPassword->Visible = false;
  n.LBPlayers.clear();
  n.IsHost = false;
  g.LocalSlot = 0;
  ShowSprites(n.menus.MultiplayerSprites(), true);
  w.app.surface.FontSize = 8;
  v.ScreenState = ssMultiplayer;
}

void HostLeft(NetWiring& w) {
  Game& g = w.app.game;
  if (w.hostGone) return;
  w.hostGone = true;
  if (w.link) w.link->Close();
  w.log.Comment("the host left");
  w.log.Close();
  if (!g.NetworkGame) {
    w.app.ShowError(kHostLeft);
    BackToMultiplayerMenu(w);
    return;
  }
  w.app.ShowError(kHostLeft);
  // Nothing of the game is lost: it can be loaded as a hot-seat game.
  try {
    const std::string name = SaveGame(g, w.app.view, NetworkFileName(".sav"));
    w.app.ShowError("The game was saved as Save\\" + name + ".");
  } catch (const std::exception& e) {
    w.app.ShowError(e.what());
  }
}

void OpenLog(NetWiring& w) {
  w.log.Open(SaveFolder(w.app.view).parent_path(), w.app.game.PlayerCount);
}

}  // namespace

std::string NetworkFileName(std::string_view extension) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return "network-" + std::string(stamp) + std::string(extension);
}

void CommandLog::Open(const std::filesystem::path& gameFolder, int players) {
  Close();
  const auto folder = gameFolder / "Logs";
  try {
    EnsureFolder(folder, "Logs");
  } catch (const GameError&) {
    return;  // the game goes on without its log
  }
  path_ = folder / NetworkFileName(".log");
  out_.open(path_, std::ios::binary | std::ios::trunc);
  if (!out_) {
    path_.clear();
    return;
  }
  out_ << "# Kelvaro network game, " << players << " players when the session opened.\n"
       << "# Replay: kelvaro-sim replay " << path_.filename().string() << " --save OUT.sav\n";
  out_.flush();
}

void CommandLog::Write(std::string_view entry) {
  ++lines_;
  if (!out_.is_open()) return;
  // One command per line: a line break inside a peer's text would start a
  // line of its own in the log.
  std::string line(entry);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  out_ << line << '\n';
  out_.flush();
}

void CommandLog::Comment(std::string_view text) {
  if (!out_.is_open()) return;
  out_ << "# " << text << '\n';
  out_.flush();
}

void CommandLog::Close() {
  if (out_.is_open()) out_.close();
}

NetWiring::NetWiring(App& app, MenuSet& set, std::unique_ptr<NetLink> link)
    : app(app), screens(set.menus), link(std::move(link)) {}

void NetWiring::Poll() {
  if (!link) return;
  std::vector<NetEvent> events;
  try {
    events = link->Poll();
  } catch (const std::exception& ex) {
    app.ShowError(ex.what());
  }
  for (const std::string& line : link->TakeLog()) log.Write(line);
  if (!events.empty()) app.ScreenChanged();
  for (const NetEvent& e : events) {
    try {
      Handle(e);
    } catch (const std::exception& ex) {
      app.ShowError(ex.what());
    }
  }
  if (app.view.ScreenState == ssLobby) UpdateStartRule(screens);
}

void NetWiring::Handle(const NetEvent& e) {
  View& v = app.view;
  switch (e.kind) {
    case NetEvent::Kind::SessionsFound:
      app.SetCursor(CursorKind::Arrow);
      SessionsRead(screens, e.sessions, e.text);
      break;
    case NetEvent::Kind::HostNote:
      screens.HostNote = e.text;
      break;
    case NetEvent::Kind::Joined:
      if (v.ScreenState == ssJoinGame) {
        hostGone = false;
        screens.EPassword->SetText("");
        JoinAccepted(screens);
        OpenLog(*this);
      }
      if (v.ScreenState == ssLobby) {
        ShowRoster(screens, e.names);
      } else if (link) {
        // The player went back from the join screen before the answer came.
        link->Close();
      }
      break;
    case NetEvent::Kind::Roster:
      if (v.ScreenState == ssLobby) ShowRoster(screens, e.names);
      break;
    case NetEvent::Kind::Refused:
      // The join screen stays as it was.
      app.SetCursor(CursorKind::Arrow);
      app.ShowError(e.text);
      break;
    case NetEvent::Kind::PlayerGone:
      // After the start the host's "LFT " and chat line follow in the order.
      log.Comment("player " + std::to_string(e.slot) + " (" + e.text + ") left");
      break;
    case NetEvent::Kind::HostGone:
      HostLeft(*this);
      break;
  }
}

void StartWithAddress(NetWiring& w, const std::string& address) {
  Game& g = w.app.game;
  View& v = w.app.view;
  if (w.app.ErrorShown() || !w.screens.EAddress) return;
  w.screens.EAddress->SetText(address);
  g.Timers.Stop(Timer_Logo);
  ShowMainMenu(w.screens.menus, false);
  ShowSprites(w.screens.menus.MultiplayerSprites(), true);
  v.ScreenState = ssMultiplayer;
  g.Timers.Start(DXTimer);
  if (w.screens.menus.ChooseProvider) w.screens.menus.ChooseProvider(1);
}

NetWiring& WireNetwork(App& app, MenuSet& set, std::unique_ptr<NetLink> link) {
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
    HostRequest r;
    r.session = s.SessionName->Text();
    r.player = s.PlayerName->Text();
    r.password = s.EPassword->Text();
    r.players = wp->app.game.PlayerCount;
    r.startMoney = wp->app.view.StartMoney;
    // The password lives in the box only as long as it takes to type it.
    s.EPassword->SetText("");
    s.HostNote.clear();
    try {
      wp->link->Host(r);
    } catch (const std::exception& e) {
      wp->app.ShowError(e.what());
      return false;
    }
    wp->hostGone = false;
    OpenLog(*wp);
    return true;
  };
  n.OpenSession = [wp](const SessionRow& row) {
    wp->link->Join(row, wp->screens.PlayerName->Text(), wp->screens.EPassword->Text());
  };
  n.CloseSession = [wp] {
    if (wp->link) wp->link->Close();
    wp->log.Close();
  };
  n.ChangeToken = [wp](int step) {
    if (wp->link) wp->link->ChangeToken(step);
  };
  n.StartAvailable = [wp] { return wp->link && wp->link->IsOpen() && wp->link->StartAvailable(); };
  n.StartGame = [wp](const std::string& name) {
    if (wp->link) wp->link->Start(name);
  };
  n.SendChat = [wp](const std::string& typed) {
    if (wp->link && wp->link->IsOpen() && !wp->hostGone) wp->link->SendChat(typed);
  };
  n.GameStarted = [wp] {
    Game& g = wp->app.game;
    wp->log.Comment("the game starts; this instance plays slot " + std::to_string(g.LocalSlot));
    wp->app.SetCursor(g.LocalSlot == g.CurrentPlayer ? CursorKind::Hand : CursorKind::Hidden);
  };

  // A network game keeps its own autosave, apart from the local game's.
  app.networkAutoSaveName = "autosave-network.sav";
  app.sendCommand = [wp](std::string_view text) {
    if (wp->link && wp->link->IsOpen() && !wp->hostGone) wp->link->Send(text);
  };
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
  app.RegisterScreen(ssLobby, {[w](App&) { DrawLobby(w->screens); },
                               [w](App&, int x, int y) { ClickLobby(w->screens, x, y); },
                               {}});
  app.SetTimerHandler(TimerConnect, [w](App&) { TimerConnectTimer(w->screens); });
  app.SetTimerHandler(Timer_Chat, [](App& a) { ChatTimerTick(a.game); });
  // The wiring lives as long as the window's routines hold it.
  app.keepAlive.push_back(w);
  return *w;
}

}  // namespace kelvaro
