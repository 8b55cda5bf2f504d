// The network screens without a session: the callbacks stand in for it.
#include "ui/net_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "screen_fixture.h"
#include "ui/top_lines.h"

namespace kelvaro::testing {
namespace {

// Drives the network screens by clicks and key presses and checks the state they leave. Callbacks
// in the fixture take the session's place: some record what the screens ask for, others return
// flags a test can flip. The answers a session would give later are fed in by the tests through
// SessionsRead, JoinAccepted and ShowRoster. Most tests walk the real path, from the main menu
// over the multiplayer menu to the session list, and from there to the join or host screens and
// the lobby. The lobby's text lines are tested at the end from plain rosters, without the fixture.
class NetScreensTest : public MenuTest {
 protected:
  NetScreensTest() {
    FillList(ui.lists.ILSB_Sessions, 6, kButtonW, kButtonH);
    FillList(ui.lists.IL_Sessions, 24, 16, 20);
    net = std::make_unique<NetScreens>(set->menus);
    CreateNetScreens(*net);
    net->ReadSessions = [this](const std::string& address) { searches.push_back(address); };
    // Token steps, the start and chat lines share one list, so their order can be checked too; the
    // prefix tells them apart. Tests clear the list before the step they look at.
    net->ChangeToken = [this](int step) { sent.push_back("token " + std::to_string(step)); };
    // Read through `this` at each call, so a test can flip the flag in mid-lobby. The screen takes
    // up the new value when DrawLobby or ShowRoster runs.
    net->StartAvailable = [this] { return startAvailable; };
    net->StartGame = [this] { sent.push_back("start"); };
    net->SendChat = [this](const std::string& typed) { sent.push_back("chat " + typed); };
    net->CreateSession = [this] { return createWorks; };
    // Records the request and answers nothing: a join is complete only when the test calls
    // JoinAccepted.
    net->OpenSession = [this](const SessionRow& row) { joins.push_back(row.Session); };
    net->CloseSession = [this] { ++sessionCloses; };
    // Keeps the text ChooseProvider returns: empty when the connection kind is accepted, otherwise
    // the reason for the refusal.
    set->menus.ChooseProvider = [this](int p) { refusal = ChooseProvider(*net, p); };
  }

  // The controls get the click first, and one they take goes no further. Otherwise the handler of
  // the screen now shown gets it; screens that are not network screens fall to the menu fixture's
  // Click.
  void NetClick(int x, int y) {
    ui.MouseX = x;
    ui.MouseY = y;
    if (controls.Click(x, y)) return;
    switch (view.ScreenState) {
      case ssSessionList:
        return ClickSessionList(*net, x, y);
      case ssHostSetup:
        return ClickHostSetup(*net, x, y);
      case ssJoinGame:
        return ClickJoinGame(*net, x, y);
      case ssLobby:
        return ClickLobby(*net, x, y);
      default:
        return Click(x, y);
    }
  }
  // Clicks five pixels inside the sprite's top left corner. Only visibility is required, not
  // availability, so tests can also press a button that must do nothing. A failed ASSERT here ends
  // this helper only; the calling test runs on.
  void Press(const ImageSprite* b) {
    ASSERT_TRUE(b->Visible);
    NetClick(static_cast<int>(b->X) + 5, static_cast<int>(b->Y) + 5);
  }
  void ToMultiplayer() {
    Click(340, 205);  // new game
    Press(menus().NGMulti);
    ASSERT_EQ(view.ScreenState, ssMultiplayer);
  }
  // TCP/IP, then the search answers with `rows`.
  void ToSessionList(std::vector<SessionRow> rows) {
    ToMultiplayer();
    Press(menus().Multy[2]);
    ASSERT_TRUE(refusal.empty());
    ASSERT_TRUE(view.Timers.Enabled(TimerConnect));
    // Called directly rather than through the clock. This makes the first search, so a test that
    // arrives by this helper already has one entry in `searches`.
    TimerConnectTimer(*net);
    // It reads the list again while the list is shown.
    EXPECT_TRUE(view.Timers.Enabled(TimerConnect));
    EXPECT_EQ(view.Timers.Interval(TimerConnect), kSessionRefresh);
    SessionsRead(*net, std::move(rows));
    ASSERT_EQ(view.ScreenState, ssSessionList);
  }
  // Runs the clock on by `ms`, TimerConnect's firings included.
  void Pass(std::uint64_t ms) {
    // AdvanceTo takes an absolute time, hence the addition to Now. Firings of other timers are
    // passed over.
    view.Timers.AdvanceTo(view.Timers.Now() + ms, [this](TimerId id) {
      if (id == TimerConnect) TimerConnectTimer(*net);
    });
  }
  // The id is the game's number. Rows that must be told apart or followed across a refresh get
  // their own; the rest share 0.
  static SessionRow Row(std::string name, bool password = false, std::uint64_t id = 0) {
    SessionRow r;
    r.Game = id;
    r.Session = std::move(name);
    r.Player = "Host";
    r.Players = 3;
    r.Password = password;
    r.Address = "127.0.0.1";
    r.Port = 4000;
    return r;
  }
  // Hosts a game of `players` as `name`, into the lobby with slot 1.
  void HostLobby(const std::string& name, int players) {
    // `players` must be at least 2, because the buttons start at two players: 2 presses
    // HostPlayers[0], 3 presses HostPlayers[1]. The name must not be empty, or the Host button
    // does nothing. Slot and roster are set by hand at the end, as the session would do it.
    ToSessionList({});
    net->PlayerName->SetText(name);
    Press(net->SLHost);
    Press(net->HostPlayers[static_cast<std::size_t>(players - 2)]);
    Press(net->HostConnect);
    ASSERT_EQ(view.ScreenState, ssLobby);
    view.LocalSlot = 1;
    ShowRoster(*net, {name});
  }

  std::unique_ptr<NetScreens> net;
  std::vector<std::string> searches, sent, joins;
  std::string refusal;
  bool createWorks = true;
  bool startAvailable = false;
  int sessionCloses = 0;
};

TEST_F(NetScreensTest, OnlyTcpIpReadsTheListTheOtherKindsSayWhy) {
  ToMultiplayer();
  // modem, serial, ipx
  for (int k : {3, 4, 5}) {
    // Cleared each time round, so that every kind has to give the message itself and not pass on
    // the text of the one before.
    refusal.clear();
    Press(menus().Multy[static_cast<std::size_t>(k)]);
    EXPECT_EQ(refusal, "Only TCP/IP connections are available on this computer.");
    EXPECT_EQ(view.ScreenState, ssMultiplayer);
    EXPECT_FALSE(view.Timers.Enabled(TimerConnect));
  }
  Press(menus().Multy[2]);
  EXPECT_TRUE(refusal.empty());
  EXPECT_TRUE(view.Timers.Enabled(TimerConnect));
  EXPECT_EQ(view.ScreenState, ssMultiplayer);  // until the list is read
}

TEST_F(NetScreensTest, NoSessionFoundLeavesJoinUnavailableAndHostAvailable) {
  ToSessionList({});
  EXPECT_TRUE(net->SLHost->Visible && net->SLJoin->Visible);
  EXPECT_FALSE(menus().Multy[0]->Visible);
  EXPECT_FALSE(JoinAvailable(*net));
  EXPECT_TRUE(HostAvailable(*net));
  net->PlayerName->SetText("");
  EXPECT_FALSE(HostAvailable(*net));
  // Both buttons are visible but unavailable, Join for want of a row and Host for want of a player
  // name, so neither press may leave the list.
  Press(net->SLJoin);
  Press(net->SLHost);
  EXPECT_EQ(view.ScreenState, ssSessionList);
}

TEST_F(NetScreensTest, TheSecondRowPickedIsTheOneJoined) {
  ToSessionList({Row("Alpha"), Row("Beta")});
  EXPECT_EQ(net->Selected, 0);
  // One row height below the first row's top, and three pixels more, lands inside the second row,
  // index 1.
  NetClick(kSessionPanelX + 20, kSessionRowsY + kSessionRowHeight + 3);
  EXPECT_EQ(net->Selected, 1);
  Press(net->SLJoin);
  ASSERT_EQ(view.ScreenState, ssJoinGame);
  EXPECT_EQ(net->SessionName->Text(), "Beta");
  EXPECT_FALSE(net->SessionName->Enabled);
  EXPECT_FALSE(net->PlayerName->Visible);
  Press(net->JoinJoin);
  EXPECT_EQ(joins, std::vector<std::string>{"Beta"});
  // The answer comes later; until then the screen stays.
  EXPECT_EQ(view.ScreenState, ssJoinGame);
  JoinAccepted(*net);
  EXPECT_EQ(view.ScreenState, ssLobby);
  // The lobby draws in size 16; the board and the multiplayer menu go back to 8, as later tests
  // check.
  EXPECT_EQ(surface.FontSize, 16);
}

TEST_F(NetScreensTest, JoinNeedsAPasswordOnlyForAGameWithOne) {
  struct Case {
    bool password;
    const char* typed;
    bool available;
  };
  for (const Case c : {Case{false, "", true}, Case{false, "x", true}, Case{true, "", false},
                       Case{true, "secret", true}}) {
    // Set directly, without opening a screen: the answer depends on the chosen row and the
    // password box alone. A password typed for a game without one does no harm.
    net->Joining = Row("Game", c.password);
    net->EPassword->SetText(c.typed);
    EXPECT_EQ(JoinButtonAvailable(*net), c.available) << c.password << " '" << c.typed << "'";
  }
  // With nothing typed for a game with a password, the button does nothing.
  ToSessionList({Row("Locked", true)});
  // The last case above left "secret" in the password box. It has to be emptied on the way to the
  // join screen, or the press below would join.
  Press(net->SLJoin);
  Press(net->JoinJoin);
  EXPECT_TRUE(joins.empty());
  EXPECT_EQ(net->EPassword->Shown(), "");
  net->EPassword->SetText("abc");
  EXPECT_EQ(net->EPassword->Shown(), "***");
  Press(net->JoinJoin);
  EXPECT_EQ(joins.size(), 1u);
}

TEST_F(NetScreensTest, ASessionNameAlreadyListedCannotBeCreatedTheComparisonIsExact) {
  ToSessionList({Row("Alpha")});
  Press(net->SLHost);
  ASSERT_EQ(view.ScreenState, ssHostSetup);
  EXPECT_EQ(net->SessionName->Text(), "Session1");
  EXPECT_TRUE(CreateAvailable(*net));
  net->SessionName->SetText("Alpha");
  EXPECT_FALSE(CreateAvailable(*net));
  // The name is still the listed one, so the press must not create a session. "alpha" differs only
  // in case and is allowed.
  Press(net->HostConnect);
  EXPECT_EQ(view.ScreenState, ssHostSetup);
  net->SessionName->SetText("alpha");
  EXPECT_TRUE(CreateAvailable(*net));
  net->SessionName->SetText("");
  EXPECT_FALSE(CreateAvailable(*net));
}

TEST_F(NetScreensTest, SessionNameAndPasswordTakeWhatTheSessionCarries) {
  struct Case {
    EditBox* box;
    std::string typed, kept;
  };
  ToSessionList({});
  Press(net->SLHost);
  ASSERT_EQ(view.ScreenState, ssHostSetup);
  const std::string password64(64, 'p');
  // The name "Galaxy Night at home" is exactly 20 bytes, so the "!" is dropped. "Nineteen
  // characters" is 19 and é takes two in UTF-8, which would make 21, so the whole letter is left
  // out. The password stops at 64, which drops the "q".
  const Case cases[] = {
      {net->SessionName, "Galaxy Night at home", "Galaxy Night at home"},
      {net->SessionName, "Galaxy Night at home!", "Galaxy Night at home"},
      // Twenty bytes: the session carries no more, so no é is cut in half.
      {net->SessionName, "Nineteen charactersé", "Nineteen characters"},
      {net->EPassword, password64 + "q", password64},
  };
  for (const Case& c : cases) {
    c.box->SetText("");
    // Insert goes the way of typed text, where the limit applies; SetText only empties the box
    // between cases.
    c.box->Insert(c.typed);
    EXPECT_EQ(c.box->Text(), c.kept) << c.typed;
  }
}

TEST_F(NetScreensTest, AFailedCreateKeepsTheHostSetUp) {
  ToSessionList({});
  Press(net->SLHost);
  // The refused create must leave the screen usable: the same set-up is then changed to three
  // players and connected again without going back.
  createWorks = false;
  Press(net->HostConnect);
  EXPECT_EQ(view.ScreenState, ssHostSetup);
  createWorks = true;
  Press(net->HostPlayers[1]);
  EXPECT_EQ(game.PlayerCount, 3);
  Press(net->HostConnect);
  EXPECT_EQ(view.ScreenState, ssLobby);
  EXPECT_TRUE(net->IsHost);
  EXPECT_FALSE(net->SessionName->Visible || net->EPassword->Visible);
}

TEST_F(NetScreensTest, TheAddressBoxAsksThatAddressToo) {
  ToSessionList({});
  ASSERT_TRUE(net->EAddress->Visible);
  NetClick(kAddressBoxX + 5, kAddressBoxY + 5);
  controls.TextInput("127.0.0.1:4100");
  // Enter asks at once; no clock is advanced here.
  controls.KeyDown(ControlKey::Enter);
  EXPECT_EQ(searches.back(), "127.0.0.1:4100");
  SessionsRead(*net, {Row("There")});
  EXPECT_EQ(view.ScreenState, ssSessionList);
  EXPECT_EQ(net->Selected, 0);
}

TEST_F(NetScreensTest, TheListIsReadAgainWhileItIsShownAndOnlyThen) {
  net->EAddress->SetText("10.0.0.9");
  ToSessionList({Row("Alpha")});
  ASSERT_EQ(searches, std::vector<std::string>{"10.0.0.9"});
  // One search came from ToSessionList, and each full interval adds one, which makes three.
  Pass(kSessionRefresh);
  Pass(kSessionRefresh);
  EXPECT_EQ(searches.size(), 3u);
  // A half-typed address is not asked until Enter is pressed; then at once.
  NetClick(kAddressBoxX + 5, kAddressBoxY + 5);
  controls.TextInput(":4100");
  Pass(kSessionRefresh);
  EXPECT_EQ(searches.back(), "10.0.0.9");
  controls.KeyDown(ControlKey::Enter);
  EXPECT_EQ(searches.back(), "10.0.0.9:4100");
  // Not while the host set-up is shown; again on coming back.
  const std::size_t before = searches.size();
  Press(net->SLHost);
  Pass(3 * kSessionRefresh);
  EXPECT_EQ(searches.size(), before);
  Press(net->HostBack);
  EXPECT_EQ(searches.size(), before + 1);
  Pass(kSessionRefresh);
  EXPECT_EQ(searches.size(), before + 2);
  // Not after leaving the list; the next TCP/IP reads after the short delay.
  Press(net->SLBack);
  Pass(3 * kSessionRefresh);
  EXPECT_EQ(searches.size(), before + 2);
  EXPECT_FALSE(view.Timers.Enabled(TimerConnect));
  EXPECT_EQ(view.Timers.Interval(TimerConnect), kConnectDelay);
}

TEST_F(NetScreensTest, RowsShowTheirCountAndWhetherTheyCanBeJoined) {
  struct Case {
    int joined, players;
    bool started;
    std::vector<std::string> free;
    bool password, otherVersion;
    std::string count;
    bool joinable;
    std::string note;
  };
  // A started game shows "started" even with all seats taken, and can be joined only by a name
  // among its free seats: "Bo" gets in where Bo's seat is free, not where Cy's and Di's are. The
  // star for a password is added to either form of the count.
  const Case cases[] = {
      {1, 3, false, {}, false, false, "1/3", true, ""},
      {2, 2, false, {}, false, false, "2/2 full", false, "The game is full."},
      {1, 4, false, {}, true, false, "1/4 *", true, "Joining needs the game's password."},
      {4, 4, true, {}, false, false, "started", false, "The game has started."},
      {4, 4, true, {"Bo"}, false, false, "started", true, "Started: your seat is free."},
      {4, 4, true, {"Cy", "Di"}, true, false, "started *", false, "Started; free seats: Cy, Di."},
      {1, 3, false, {}, false, true, "1/3", false, "Another version of Kelvaro."},
  };
  ToSessionList({});
  // JoinAvailable takes the player's name from this box, while RowJoinable is handed it; both must
  // use "Bo" to agree.
  net->PlayerName->SetText("Bo");
  for (const Case& c : cases) {
    SessionRow r = Row("Game", c.password);
    r.Joined = c.joined;
    r.Players = c.players;
    r.Started = c.started;
    r.FreeSeats = c.free;
    r.OtherVersion = c.otherVersion;
    EXPECT_EQ(RowCount(r), c.count);
    EXPECT_EQ(RowJoinable(r, "Bo"), c.joinable) << c.count;
    SessionsRead(*net, {r}, "No answer from 10.0.0.9.");
    EXPECT_EQ(JoinAvailable(*net), c.joinable) << c.count;
    EXPECT_EQ(SessionNotes(*net), (std::array<std::string, 2>{c.note, "No answer from 10.0.0.9."}));
  }
}

// Anyone on the network may answer as any game: every row shows the address
// it answered from, and rows alike from several addresses are marked.
TEST_F(NetScreensTest, RowsShowTheirAddressAndLookAlikesAreMarked) {
  test::LoggingText text;
  surface.Text = &text;
  SessionRow real = Row("Rings", false, 7);
  real.Player = "root";
  real.Address = "10.0.0.20";
  real.LookAlike = true;
  // Copies the game number, names and mark; only the address then differs.
  SessionRow clone = real;
  clone.Address = "10.0.0.66";
  SessionRow other = Row("Moons", false, 8);
  other.Address = "10.0.0.30";
  ToSessionList({real, clone, other});
  // Drops what was written on the way here, so only the one drawing below is searched.
  text.log.clear();
  DrawSessionList(*net);
  for (const char* shown : {"10.0.0.20", "10.0.0.66", "10.0.0.30", "! Rings", "Moons"}) {
    EXPECT_TRUE(text.Wrote(shown)) << shown;
  }
  EXPECT_FALSE(text.Wrote("! Moons"));
  EXPECT_EQ(SessionNotes(*net)[0],
            "! Games alike answer from 10.0.0.20 and elsewhere: join the address you know.");
  // `text` is local to this test and the fixture's surface outlives it, so the pointer must not
  // stay behind.
  surface.Text = nullptr;
}

TEST_F(NetScreensTest, ARefreshKeepsTheSelectionOnItsGameAndTheJoinScreenOnItsChoice) {
  ToSessionList({Row("Alpha", false, 1), Row("Beta", false, 2)});
  NetClick(kSessionPanelX + 20, kSessionRowsY + kSessionRowHeight + 3);
  ASSERT_EQ(net->Selected, 1);
  // Gamma comes in at the front and moves Beta from index 1 to 2; the selection has to follow the
  // game, not the index.
  SessionsRead(*net, {Row("Gamma", false, 3), Row("Alpha", false, 1), Row("Beta", false, 2)});
  EXPECT_EQ(net->Selected, 2);
  Press(net->SLJoin);
  ASSERT_EQ(view.ScreenState, ssJoinGame);
  // Beta stops answering while the password is typed: the join is still Beta's.
  SessionsRead(*net, {Row("Alpha", false, 1)});
  EXPECT_EQ(view.ScreenState, ssJoinGame);
  Press(net->JoinJoin);
  EXPECT_EQ(joins, std::vector<std::string>{"Beta"});
  Press(net->JoinBack);
  // The list now holds Alpha alone, so the old index 2 would point past its end.
  EXPECT_EQ(net->Selected, 0);
}

TEST_F(NetScreensTest, TheLobbyShowsTheRosterAndStartFollowsTheSession) {
  HostLobby("Ann", 3);
  EXPECT_TRUE(net->LobbyTokens[0]->Visible);
  EXPECT_FALSE(net->LobbyTokens[1]->Visible);
  EXPECT_FALSE(net->BBStartGame);
  // Set before ShowRoster, which picks the picture from it. Tokens count from 1 and images from 0,
  // so token 4 shows image 3.
  game.Player(2).Token = 4;
  ShowRoster(*net, {"Ann", "Bob"});
  EXPECT_TRUE(net->LobbyTokens[1]->Visible);
  EXPECT_EQ(net->LobbyTokens[1]->ImageIndex, 3);
  Press(net->LobbyStart);
  EXPECT_EQ(view.ScreenState, ssLobby);  // not available
  startAvailable = true;
  DrawLobby(*net);
  EXPECT_TRUE(net->BBStartGame);
  // Someone leaves the lobby: the row is free again and Start unavailable.
  startAvailable = false;
  ShowRoster(*net, {"Ann"});
  EXPECT_FALSE(net->BBStartGame);
  EXPECT_FALSE(net->LobbyTokens[1]->Visible);
}

TEST_F(NetScreensTest, TheArrowsStandOnTheLocalRowAndMoveWithIt) {
  ToSessionList({Row("Game")});
  net->PlayerName->SetText("Cy");
  Press(net->SLJoin);
  Press(net->JoinJoin);
  JoinAccepted(*net);
  // Rows are 30 pixels apart with slot 1 at 285, so slot 3 stands at 285 + 2 * 30 = 345 and slot 2
  // at 315. The slot is set before ShowRoster, which places the arrows.
  view.LocalSlot = 3;
  ShowRoster(*net, {"Ann", "Bob", "Cy"});
  EXPECT_EQ(net->LobbyPrev->Y, 285 + 60);
  EXPECT_EQ(net->LobbyNext->Y, 285 + 60);
  view.LocalSlot = 2;  // Bob left: the session moved this player up
  ShowRoster(*net, {"Ann", "Cy"});
  EXPECT_EQ(net->LobbyPrev->Y, 285 + 30);
}

TEST_F(NetScreensTest, TheTokenArrowsAskTheSession) {
  HostLobby("Ann", 2);
  sent.clear();
  Press(net->LobbyPrev);
  Press(net->LobbyNext);
  EXPECT_EQ(sent, (std::vector<std::string>{"token -1", "token 1"}));
}

TEST_F(NetScreensTest, StartOpensTheBoardWithTheChatBox) {
  HostLobby("Ann", 2);
  ShowRoster(*net, {"Ann", "Bob"});
  startAvailable = true;
  // Start's availability is taken up when the lobby is drawn; without this the press below would
  // do nothing.
  DrawLobby(*net);
  sent.clear();
  Press(net->LobbyStart);
  EXPECT_EQ(sent, (std::vector<std::string>{"start"}));
  EXPECT_EQ(view.ScreenState, ssBoard);
  EXPECT_EQ(surface.FontSize, 8);
  EXPECT_TRUE(net->EChat->Visible);
  EXPECT_FALSE(net->LobbyStart->Visible || net->LobbyTokens[0]->Visible);
  EXPECT_TRUE(ui.PlanetSprites[0]->Visible);
}

TEST_F(NetScreensTest, TheLobbysBackButtonClosesTheSession) {
  HostLobby("Ann", 2);
  Press(net->LobbyBack);
  EXPECT_EQ(sessionCloses, 1);
  EXPECT_EQ(view.ScreenState, ssMultiplayer);
  EXPECT_EQ(surface.FontSize, 8);
  EXPECT_TRUE(menus().Multy[2]->Visible);
  EXPECT_FALSE(net->LobbyBack->Visible);
  // Slot 0 means no seat; a slot left over would outlive the session.
  EXPECT_EQ(view.LocalSlot, 0);
}

TEST_F(NetScreensTest, EnterInTheChatBoxSendsTheLineAndEmptiesTheBox) {
  HostLobby("Ann", 2);
  startAvailable = true;
  DrawLobby(*net);
  Press(net->LobbyStart);
  game.NetworkGame = 1;  // the session's start sets it
  sent.clear();
  // Gives the chat box the focus, so that the keys below reach it.
  NetClick(kChatBoxX + 5, 5);
  controls.KeyDown(ControlKey::Enter);
  // Enter on an empty box still sends a line, an empty one.
  EXPECT_EQ(sent.back(), "chat ");
  controls.TextInput("hello");
  controls.KeyDown(ControlKey::Enter);
  EXPECT_EQ(sent.back(), "chat hello");
  EXPECT_TRUE(net->EChat->Text().empty());
}

}  // namespace
}  // namespace kelvaro::testing

namespace kelvaro::testing {
namespace {

// The lobby says how full it is and whom it waits for; the reader is left
// out of the names, and a begun game waits for nobody.
TEST(LobbyLines, SayTheSeatsAndWhoIsAwaited) {
  struct Case {
    LobbyRoster lobby;
    int self;
    const char* title;
    const char* waiting;
  };
  // While seats are free the line counts them: 3 - 2 gives "1 more player", 4 - 1 gives "3 more
  // players". In a full lobby it names those whose flag is false, except the reader: Bob, slot 2,
  // reads Alice and Chloé. With two players and only Alice's flag false, Alice herself reads
  // nothing.
  const Case cases[] = {
      {{"Galaxy Night", 3, {"Alice", "Bob"}, {1, 2}, {false, true}, false},
       1,
       "Galaxy Night   2 / 3",
       "Waiting for 1 more player to join"},
      {{"Rings", 4, {"Alice"}, {1}, {false}, false},
       1,
       "Rings   1 / 4",
       "Waiting for 3 more players to join"},
      {{"Rings", 3, {"Alice", "Bob", "Chloé"}, {1, 2, 3}, {false, true, false}, false},
       2,
       "Rings   3 / 3",
       "Waiting for Alice, Chloé to press Start"},
      {{"Rings", 2, {"Alice", "Bob"}, {1, 2}, {false, true}, false}, 1, "Rings   2 / 2", ""},
      {{"Rings", 2, {"Alice", "Bob"}, {1, 2}, {true, true}, true}, 0, "Rings   2 / 2", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LobbyTitle(c.lobby), c.title);
    EXPECT_EQ(LobbyWaiting(c.lobby, c.self), c.waiting) << c.title;
  }
}

}  // namespace
}  // namespace kelvaro::testing
