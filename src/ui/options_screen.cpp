/*
 * Builds, draws and handles the options screen: loading, saving and deleting games, switching
 * skin, sound and planet names. CreateOptions makes the hidden controls once, and OpenOptions
 * fills and shows them. From then on DrawOptions and ClickOptions work from shared state in
 * OptionsScreen: the game list, the name box and the three Available flags, which
 * SavedGamesChanged and EFileNameChange keep in step. Actions on a game go from a click through a
 * question to SaveNow, LoadNow or DeleteNow, which read the folder again. A skin change is split
 * in two, the click starting a timer that does the loading.
 */
#include "ui/options_screen.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "core/utf8.h"
#include "files/folders.h"
#include "files/paths.h"
#include "files/saved_games.h"
#include "files/settings.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ui/tint.h"

namespace kelvaro {
namespace {

// Shared by CreateOptions, which places the labels, and FitFileText, which measures the room from
// the same left edge and font size.
constexpr int kFileLabelX = 184, kFileLabelPixels = 11;

ImageSprite* Button(Ui& ui, const ImageList& list, int index, int x, int y) {
  ImageSprite& s = ui.sprites.Add(list, index, x, y, 20);
  s.Visible = false;
  return &s;
}

// The back button is left out because a network game hides these five but still needs the way
// back.
std::vector<ImageSprite*> FileAndSwitchSprites(const OptionsScreen& o) {
  return {o.BLoad, o.BDelete, o.BSave, o.BSound, o.BNames};
}

// The pointer over a sprite that acts: its second picture.
int Picture(const ImageSprite* s, int normal, bool available, const Ui& ui) {
  // Pictures come in pairs, normal then lit: Save is 6 and turns to 7 under the pointer, but stays
  // 6 while unavailable.
  return available && s->HitTest(ui.MouseX, ui.MouseY) ? normal + 1 : normal;
}

void HideLabels(OptionsScreen& o) {
  for (TextLabel* l : o.FileLabels) l->Visible = false;
  for (TextLabel* l : o.SkinLabels) l->Visible = false;
}

// Leaves ScreenState and the frame timer alone. PanelEntered may have stopped that timer, so the
// callers start it again themselves.
void ClosePanels(OptionsScreen& o) {
  HideLabels(o);
  o.FilePanel->Visible = false;
  o.SkinsPanel->Visible = false;
  ShowSprites(FileAndSwitchSprites(o), false);
  o.BBack->Visible = false;
}

// While the pointer rests on a panel the frame stands still, so that it does
// not paint over the panel; the screen is drawn once more first.
void PanelEntered(OptionsScreen& o) {
  o.ui.view.Timers.Stop(FrameTimer);
  DrawOptions(o);
}

// Labels of games no longer there are hidden, not left showing old names.
// The box then shows `selected` (the game just saved, or nothing after a
// delete), so that a second click acts on the same game, not on another.
void RereadFiles(OptionsScreen& o, const std::string& selected) {
  // SavedGamesChanged shows labels but hides none, so they are hidden first. It also puts a name
  // of its own into the box, which is why `selected` is set after it.
  for (TextLabel* l : o.FileLabels) l->Visible = false;
  SavedGamesChanged(o);
  o.EFileName->SetText(selected);
}

// "Mars.sav" gives "Mars". A bare ".sav" is kept whole, as is an ending in other case such as
// ".SAV".
std::string Stem(const std::string& fileName) {
  const std::size_t n = fileName.size();
  if (n > 4 && fileName.compare(n - 4, 4, ".sav") == 0) return fileName.substr(0, n - 4);
  return fileName;
}

// Without a question callback the action runs at once. With one it may run later, so actions hold
// their own copy of the file name.
void Ask(OptionsScreen& o, const std::string& question, std::function<void()> onOk) {
  if (o.Ask) {
    o.Ask(question, std::move(onOk));
  } else {
    onOk();
  }
}

void SaveNow(OptionsScreen& o, const std::string& name) {
  Game& g = o.ui.game;
  // Tested again here because the game may have ended between the question and its answer.
  if (g.NoGameRunning) return;
  const std::string file = SaveGame(g, o.ui.view, name);
  RereadFiles(o, Stem(file));
}

void LoadNow(OptionsScreen& o, const std::string& file) {
  Ui& ui = o.ui;
  if (ui.view.ScreenState != ssOptions) return;  // the question's answer came late
  // Loading comes before any change of screen, so an exception from it leaves the options open as
  // they were.
  LoadGame(ui.game, ui.view, file);
  ui.view.ScreenState = ssBoard;
  ui.view.Timers.Start(FrameTimer);
  o.ChosenFile.clear();
  ClosePanels(o);
  RereadFiles(o, "");
  // RereadFiles has just made the labels of existing games visible again, so they are hidden a
  // second time.
  HideLabels(o);
  // Wherever the options were opened from, the board is next.
  ShowMainMenu(o.menus, false);
  ShowSetup(o.menus, false);
  ShowPlanets(ui, true);
  if (o.menus.GameBegun) {
    // Tells the callback whether the automatic save was resumed or another game loaded;
    // SaveFileName brings both spellings of a name to one form for the comparison.
    const bool kept = SaveFileName(file) == kAutoSaveName;
    o.menus.GameBegun(kept ? GameBegins::Kept : GameBegins::Loaded, SaveFileName(file));
  }
}

void DeleteNow(OptionsScreen& o, const std::string& file) {
  DeleteGame(o.ui.view, file);
  RereadFiles(o, "");
  // Has to follow the reread, which turns saving back on when a game is running and other saves
  // remain. The box is now empty, so there is no name to save under.
  o.SaveAvailable = false;
}

// The skin in use stands out in lime with a mark before its name.
void MarkSkins(OptionsScreen& o) {
  for (int i = 0; i < kSkinLabels && i < static_cast<int>(o.Skins.size()); ++i) {
    TextLabel& l = *o.SkinLabels[i];
    const bool current = o.Skins[i] == o.ui.view.SkinName;
    l.Text = current ? "> " + o.Skins[i] : o.Skins[i];
    l.NormalColor = current ? clLime : clWhite;
    l.Color = l.NormalColor;
  }
}

// A saved game's line within the panel: a long name gives up its end ("…")
// and the date stays whole. Room for the "> " of the chosen one is kept.
std::string FitFileText(const OptionsScreen& o, const std::string& label) {
  TextRenderer* text = o.ui.surface.Text;
  if (!text) return label;
  const int pt = PointsForPixels(kFileLabelPixels);
  // The panel starts at 168 and is 249 wide, so its right edge is 417; less the margin of 8 and
  // the label's 184 that leaves 225 pixels, before the mark is taken off.
  const int room = o.FilePanel->Bounds.Right - 8 - kFileLabelX - text->TextWidth("> ", pt);
  if (text->TextWidth(label, pt) <= room) return label;
  // Three spaces are the separator SavedGameLabel puts before the date. The search runs from the
  // end, so a name with such a gap inside it is not split there.
  const std::size_t gap = label.rfind("   ");
  const std::string date = gap == std::string::npos ? std::string() : label.substr(gap);
  std::string_view stem = std::string_view(label).substr(0, label.size() - date.size());
  while (!stem.empty()) {
    // Shortens by whole characters, not bytes, so a UTF-8 letter such as "é" is never cut in half.
    stem = CutText(stem, CharCount(stem) - 1);
    const std::string shown = std::string(stem) + "…" + date;
    if (text->TextWidth(shown, pt) <= room) return shown;
  }
  return "…" + date;
}

void RestoreCursor(OptionsScreen& o) {
  if (o.SetCursor) o.SetCursor(CursorKind::Hand);
}

}  // namespace

// The date is an extra: when the file time cannot be read or converted, the name alone is returned
// instead of an error.
std::string SavedGameLabel(const View& v, const std::string& fileName) {
  std::string label = Stem(fileName);
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(SaveFolder(v) / fileName, ec);
  if (ec) return label;
  // The file clock may count from another epoch than the system clock, so the time is converted
  // before it becomes a time_t.
  const std::time_t t =
      std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  if (!localtime_r(&t, &local)) return label;
  char date[32];
  if (std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local) == 0) return label;
  return label + "   " + date;
}

// Turns the box's text into the exact file name in the list, or empty when no such game is listed.
// The text is tried as it stands first, then as SaveFileName completes it, since the box normally
// shows names without their ending.
std::string ListedSave(const OptionsScreen& o, const std::string& boxName) {
  if (boxName.empty()) return {};
  for (const std::string& candidate : {boxName, SaveFileName(boxName)}) {
    if (std::find(o.SavedGames.begin(), o.SavedGames.end(), candidate) != o.SavedGames.end()) {
      return candidate;
    }
  }
  return {};
}

std::vector<std::string> ListSkins(const View& v) {
  return ListSkinNames(v);
}

// The handlers keep a reference to `o` and the controls are stored in it as pointers, so `o` must
// stay in place as long as the controls exist.
void CreateOptions(OptionsScreen& o) {
  Ui& ui = o.ui;
  ControlLayer& layer = o.menus.controls;
  const ImageList& opt = ui.lists.ILSB_Options;
  const ImageList& opt2 = ui.lists.ILSB_Options2;
  const int backHeight = opt.Has(0) ? opt[0].Height() : 0;
  o.BBack = Button(ui, opt, 0, 0, kScreenHeight - backHeight);
  o.BLoad = Button(ui, opt, 2, 168, 472);
  o.BDelete = Button(ui, opt, 4, 256, 472);
  o.BSave = Button(ui, opt, 6, 344, 472);
  o.BSound = Button(ui, opt2, 0, 460, 330);
  o.BNames = Button(ui, opt2, 4, 460, 370);

  const std::filesystem::path panels = ResolveIn(ui.view.AppFolder, "Data\\Builtin\\panels.il");
  if (std::filesystem::exists(panels)) o.Panels.LoadFromFile(panels);
  // The panels' own copies of their pictures, keyed: a window panel shows no
  // key colour, whatever the list item says.
  o.Backgrounds.Items.clear();
  // Picture 9 becomes Backgrounds[0] for the file panel and 8 becomes Backgrounds[1] for the
  // skins. An item is added even when the picture is absent, so these positions hold, and both are
  // added before the panels take their addresses.
  for (int index : {9, 8}) {
    ImageItem& item = o.Backgrounds.Add();
    if (opt.Has(index)) item = opt[index];
    item.Transparent = true;
    item.TransparentColor = clFuchsia;
  }

  Panel& files = layer.AddPanel();
  files.Bounds = Bounds(168, 120, 249, 340);
  files.Background = &o.Backgrounds[0];
  // The cover stays off until OpenOptions shows it for a network game.
  files.Cover = o.Panels.Has(0) ? &o.Panels[0] : nullptr;
  files.OnMouseMove = [&o] { PanelEntered(o); };
  o.FilePanel = &files;
  for (int i = 0; i < kFileLabels; ++i) {
    TextLabel& l = layer.AddLabel(files);
    l.X = kFileLabelX;
    l.Y = 154 + 20 * i;
    l.FontPixels = kFileLabelPixels;
    l.OnClick = [&o, i] { FileLabelClick(o, i); };
    o.FileLabels[i] = &l;
  }
  EditBox& box = layer.AddEditBox(&files);
  box.Bounds = Bounds(272, 434, 137, 21);
  box.FontPixels = 13;
  box.OnChange = [&o] { EFileNameChange(o); };
  o.EFileName = &box;

  Panel& skins = layer.AddPanel();
  skins.Bounds = Bounds(456, 120, 250, 200);
  skins.Background = &o.Backgrounds[1];
  skins.OnMouseMove = [&o] { PanelEntered(o); };
  o.SkinsPanel = &skins;
  for (int i = 0; i < kSkinLabels; ++i) {
    TextLabel& l = layer.AddLabel(skins);
    // Two columns, filled row by row: label 3 lands at x 592 and y 188, beside label 2.
    l.X = i % 2 == 0 ? 472 : 592;
    l.Y = 158 + 30 * (i / 2);
    l.FontPixels = 13;
    l.OnClick = [&o, i] { SkinLabelClick(o, i); };
    o.SkinLabels[i] = &l;
  }
}

void SavedGamesChanged(OptionsScreen& o) {
  const Game& g = o.ui.game;
  o.SavedGames = ListSavedGames(o.ui.view);
  o.FileTexts.clear();
  // With no saves all three buttons go off; typing a name turns Save on again through
  // EFileNameChange.
  if (o.SavedGames.empty()) {
    o.LoadAvailable = o.DeleteAvailable = o.SaveAvailable = false;
    return;
  }
  for (int i = 0; i < kFileLabels; ++i) {
    TextLabel* l = o.FileLabels[i];
    if (i < static_cast<int>(o.SavedGames.size())) {
      // FileTexts[i] belongs to SavedGames[i], and MarkChosenFile relies on that. Games beyond the
      // last label get no text but can still be reached by typing their name.
      o.FileTexts.push_back(
          FitFileText(o, SavedGameLabel(o.ui.view, o.SavedGames[static_cast<std::size_t>(i)])));
      l->Visible = true;
    }
  }
  // The remembered choice is used while it is still listed; otherwise the first game is put in the
  // box.
  const std::string chosen = ListedSave(o, o.ChosenFile);
  o.EFileName->SetText(Stem(chosen.empty() ? o.SavedGames.front() : chosen));
  MarkChosenFile(o);
  o.LoadAvailable = o.DeleteAvailable = true;
  // Set after the box's text, because the box's change handler allows saving under any name, even
  // with no game running.
  o.SaveAvailable = g.NoGameRunning == 0;
}

void BOpenOptionsClick(OptionsScreen& o) {
  HideLabels(o);
  o.Skins = ListSkins(o.ui.view);
  for (int i = 0; i < kSkinLabels && i < static_cast<int>(o.Skins.size()); ++i) {
    o.SkinLabels[i]->Visible = true;
  }
  MarkSkins(o);
  SavedGamesChanged(o);
  o.EFileName->Enabled = o.ui.game.NoGameRunning == 0;
  o.FilePanel->Visible = true;
  o.SkinsPanel->Visible = true;
}

void OpenOptions(OptionsScreen& o, bool fromBoard) {
  Game& g = o.ui.game;
  View& v = o.ui.view;
  BOpenOptionsClick(o);
  o.BBack->Visible = true;
  const bool network = g.NetworkGame != 0;
  // In a network game the file buttons and switches disappear and the cover lies over the file
  // panel; the skins and the back button remain.
  ShowSprites(FileAndSwitchSprites(o), !network);
  o.FilePanel->CoverShown = network;
  if (network && fromBoard) o.EFileName->Enabled = false;
  if (fromBoard) {
    ShowPlanets(o.ui, false);
  } else if (g.NoGameRunning) {
    ShowMainMenu(o.menus, false);
  }
  v.ScreenState = ssOptions;
}

void MarkChosenFile(OptionsScreen& o) {
  const std::string chosen = ListedSave(o, o.EFileName->Text());
  for (std::size_t i = 0; i < o.FileTexts.size() && i < o.FileLabels.size(); ++i) {
    TextLabel& l = *o.FileLabels[i];
    const bool marked = !chosen.empty() && o.SavedGames[i] == chosen;
    l.Text = marked ? "> " + o.FileTexts[i] : o.FileTexts[i];
    // Read before NormalColor changes. A label under the pointer keeps its hover colour, and the
    // new normal colour is there for when the pointer leaves.
    const bool hovered = l.Color == l.HoverColor;
    l.NormalColor = marked ? clLime : clWhite;
    if (!hovered) l.Color = l.NormalColor;
  }
}

void EFileNameChange(OptionsScreen& o) {
  MarkChosenFile(o);
  const std::string& name = o.EFileName->Text();
  o.LoadAvailable = o.DeleteAvailable = false;
  if (name.empty()) return;
  // Any name will do here, whether or not a game is running; ClickOptions tests for a running game
  // before it saves.
  o.SaveAvailable = true;
  if (!ListedSave(o, name).empty()) o.LoadAvailable = o.DeleteAvailable = true;
}

void FileLabelClick(OptionsScreen& o, int i) {
  if (i < static_cast<int>(o.SavedGames.size())) {
    o.EFileName->SetText(Stem(o.SavedGames[static_cast<std::size_t>(i)]));
  }
  o.SaveAvailable = o.ui.game.NoGameRunning == 0;
}

void SkinLabelClick(OptionsScreen& o, int i) {
  View& v = o.ui.view;
  if (o.SetCursor) o.SetCursor(CursorKind::Hourglass);
  if (i >= static_cast<int>(o.Skins.size())) return;
  // Remembered on the first click of a series only. Going from skin A to B and then to C before
  // the timer fires keeps A, the last one really loaded, to fall back on.
  if (!v.Timers.Enabled(TimerChangeSkin)) o.PreviousSkin = v.SkinName;
  v.SkinName = o.Skins[static_cast<std::size_t>(i)];
  v.Timers.Start(TimerChangeSkin);
}

void TimerChangeSkinTimer(OptionsScreen& o) {
  View& v = o.ui.view;
  // Stopped first, so that the load runs once per choice even when it throws.
  v.Timers.Stop(TimerChangeSkin);
  try {
    if (o.LoadSkin) o.LoadSkin();
  } catch (...) {
    // The old skin stays, and so does its name in the settings file.
    if (!o.PreviousSkin.empty()) v.SkinName = o.PreviousSkin;
    RestoreCursor(o);
    MarkSkins(o);
    throw;
  }
  try {
    // Written only after the skin has loaded. If writing fails the new skin stays in use and the
    // error is passed on.
    WriteSettings(v);
  } catch (...) {
    RestoreCursor(o);
    MarkSkins(o);
    throw;
  }
  RestoreCursor(o);
  MarkSkins(o);
}

void DrawOptions(OptionsScreen& o) {
  Ui& ui = o.ui;
  const Game& g = ui.game;
  const View& v = ui.view;
  DrawMenuBackground(ui);
  o.BBack->ImageIndex = Picture(o.BBack, 0, true, ui);
  o.BLoad->ImageIndex = Picture(o.BLoad, 2, o.LoadAvailable, ui);
  o.BDelete->ImageIndex = Picture(o.BDelete, 4, o.DeleteAvailable, ui);
  o.BSave->ImageIndex = Picture(o.BSave, 6, o.SaveAvailable, ui);
  // The switches show their state by picture pair: sound on 0 and 1, off 2 and 3; names on 4 and
  // 5, off 6 and 7.
  o.BSound->ImageIndex = Picture(o.BSound, v.SoundOn ? 0 : 2, true, ui);
  o.BNames->ImageIndex = Picture(o.BNames, v.ShowPlanetNames ? 4 : 6, true, ui);
  ui.sprites.Draw(ui.surface);
  // Without a game there is nothing to save: the button says so.
  if (g.NoGameRunning && o.BSave->Visible) {
    // Painted after the sprites so that the tint lies over the button.
    TintRect(ui.surface,
             Bounds(static_cast<int>(o.BSave->X), static_cast<int>(o.BSave->Y), o.BSave->Width(),
                    o.BSave->Height()),
             0, 150);
  }
  FlipScreen(ui.surface);
}

void ClickOptions(OptionsScreen& o, int x, int y) {
  Ui& ui = o.ui;
  Game& g = ui.game;
  View& v = ui.view;
  if (Hit(o.BBack, x, y)) {
    ClosePanels(o);
    o.EFileName->SetText("");
    if (g.NoGameRunning) {
      ShowMainMenu(o.menus, true);
      v.ScreenState = ssMainMenu;
    } else {
      ShowPlanets(ui, true);
      v.ScreenState = ssBoard;
    }
    // The pointer may have rested on a panel, which stops the frames; the next screen needs them
    // running.
    v.Timers.Start(FrameTimer);
  }
  if (Hit(o.BLoad, x, y) && o.LoadAvailable) {
    const std::string listed = ListedSave(o, o.EFileName->Text());
    const std::string file = listed.empty() ? o.EFileName->Text() : listed;
    // Holds the file name by value, because the answer may come after this click has returned and
    // the box has changed.
    const auto load = [&o, file] { LoadNow(o, file); };
    // The kept game itself goes nowhere; any other game takes its place at
    // its first human turn.
    if (SaveFileName(file) == kAutoSaveName) {
      load();
    } else {
      AskBeforeReplacingKept(o.menus, "Load \"" + Stem(file) + "\"?", load);
    }
  }
  if (Hit(o.BDelete, x, y) && o.DeleteAvailable) {
    std::string file = ListedSave(o, o.EFileName->Text());
    if (file.empty()) file = o.EFileName->Text();
    Ask(o, "Delete the saved game \"" + Stem(file) + "\"?", [&o, file] { DeleteNow(o, file); });
  }
  // Saving needs a game: never from the main menu, whatever the box holds.
  if (Hit(o.BSave, x, y) && o.SaveAvailable && g.NoGameRunning == 0) {
    // The completed name is what the list holds, so "Mars" typed over an existing "Mars.sav" is
    // recognised as a replacement and asked about.
    const std::string file = SaveFileName(o.EFileName->Text());
    CheckSaveName(file);
    if (std::find(o.SavedGames.begin(), o.SavedGames.end(), file) != o.SavedGames.end()) {
      Ask(o, "Replace the saved game \"" + Stem(file) + "\"?", [&o, file] { SaveNow(o, file); });
    } else {
      SaveNow(o, file);
    }
  }
  if (Hit(o.BSound, x, y)) v.SoundOn = v.SoundOn ? 0 : 1;
  if (Hit(o.BNames, x, y)) v.ShowPlanetNames = v.ShowPlanetNames ? 0 : 1;
}

}  // namespace kelvaro
