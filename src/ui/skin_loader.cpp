// The main window's picture lists: their start-up set-up and the skin loader.
#include "ui/skin_loader.h"

#include <string>

#include "files/paths.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

constexpr int kTokenCount = 6;
constexpr int kPlanetGroups = 8;
constexpr int kCardsPerDeck = 10;

// While set, the skin loader only proves every picture can be loaded: each
// one is read and dropped at once, and the lists keep what they hold.
bool gCheckOnly = false;

void Picture(Ui& ui, ImageList& list, int index, const std::string& skinPath) {
  const std::filesystem::path file = RequiredSkinFile(ui, skinPath);
  if (gCheckOnly) {
    ImageItem scratch = list[index];
    LoadPicture(scratch, file);
    return;
  }
  LoadPicture(list[index], file);
}

// `count` empty items with the fuchsia key.
void AddItems(ImageList& list, int count, bool transparent) {
  for (int i = 0; i < count; ++i) {
    ImageItem& item = list.Add();
    item.Transparent = transparent;
    item.TransparentColor = clFuchsia;
  }
}

void Place(ImageItem& item, int left, int top) {
  item.Left = left;
  item.Top = top;
}

// The pictures that ship with the program, stored beside the shared data.
void LoadBuiltInLists(Ui& ui) {
  MainLists& l = ui.lists;
  l.ILSB_Options.LoadFromFile(AppFile(ui, "Data\\Builtin\\options.il"));
  l.ILSB_Options2.LoadFromFile(AppFile(ui, "Data\\Builtin\\options2.il"));
  // Item 0 of both card lists: never drawn, there so card n is item n.
  l.ILCC.LoadFromFile(AppFile(ui, "Data\\Builtin\\card0.il"));
  l.ILCC.Items.resize(1);
  l.ILChance.Items.clear();
  l.ILChance.Items.push_back(l.ILCC[0]);
}

void AddSkinItems(Ui& ui) {
  MainLists& l = ui.lists;
  for (ImageList* list : {&l.ILDice, &l.ILMisc, &l.ILF, &l.ILP, &l.ILPCard, &l.ILBack, &l.ILButtons,
                          &l.IL_Land, &l.IL_House, &l.IL_Buttons, &l.ILMoney, &l.ILSB_Tokens}) {
    list->Items.clear();
  }
  AddItems(l.ILDice, 6, true);
  AddItems(l.ILMisc, 20, true);
  AddItems(l.ILF, kTokenCount + 1, true);
  AddItems(l.ILP, kTokenCount + 1, true);
  AddItems(l.ILPCard, kTokenCount + 1, false);
  AddItems(l.ILBack, 38, true);
  AddItems(l.ILButtons, 26, true);
  AddItems(l.ILCC, kCardsPerDeck, false);
  AddItems(l.ILChance, kCardsPerDeck, false);
  AddItems(l.IL_Land, kSquareCount, true);
  for (int i = 0; i < kSquareCount; ++i) {
    const SquareCell& cell = ui.SquareCells[static_cast<std::size_t>(i)];
    Place(l.IL_Land[i], 30 * cell.Column, 30 * cell.Row);
  }
  AddItems(l.IL_House, 6, true);
  for (int k = 0; k < 6; ++k) Place(l.IL_House[k], 142 + 70 * k, 527);
  AddItems(l.IL_Buttons, 5, true);
  Place(l.IL_Buttons[0], 12, 490);
  Place(l.IL_Buttons[2], 492, 511);
  Place(l.IL_Buttons[3], 492, 531);
  Place(l.IL_Buttons[4], 472, 511);
  AddItems(l.ILMoney, 22, true);
  AddItems(l.ILSB_Tokens, 8, true);
}

// The money buttons: the even item's place is the button on the current
// player's side, the odd one's on the partner's. Items 13, 15, 16, 17, 19 and
// 21 have none.
void PlaceMoney(Ui& ui) {
  ImageList& m = ui.lists.ILMoney;
  static constexpr int kPlaces[][3] = {
      {0, 234, 497},  {1, 486, 497},  {2, 274, 497},  {3, 526, 497}, {4, 234, 519},  {5, 486, 519},
      {6, 274, 519},  {7, 526, 519},  {8, 234, 541},  {9, 486, 541}, {10, 274, 541}, {11, 526, 541},
      {12, 350, 457}, {14, 350, 478}, {18, 420, 578}, {20, 440, 578}};
  for (const auto& p : kPlaces) Place(m[p[0]], p[1], p[2]);
}

void CreatePlanetSprites(Ui& ui) {
  for (int i = 0; i < kSquareCount; ++i) {
    const ImageItem& land = ui.lists.IL_Land[i];
    // Add takes the frame count from the patterns loaded just before.
    ImageSprite& s = ui.sprites.Add(ui.lists.IL_Land, i, land.Left, land.Top, kPlanetDepth);
    s.Visible = false;
    s.AnimLooped = true;
    s.AnimSpeed = kPlanetAnimSpeed;
    s.AnimPos = 0;
    ui.PlanetSprites[static_cast<std::size_t>(i)] = &s;
  }
}

// The picture of each square on the board.
std::string LandFile(int square) {
  switch (square) {
    case 0:
      return "Misc\\start.bmp";
    case 2:
    case 17:
    case 33:
      return "Misc\\news.bmp";
    case 4:
    case 38:
      return "Misc\\pirates.bmp";
    case 5:
    case 15:
    case 25:
    case 35:
      return "Misc\\starport.bmp";
    case 7:
    case 22:
    case 36:
      return "Misc\\alien.bmp";
    case 10:
      return "Misc\\hospital.bmp";
    case 12:
      return "Misc\\gem.bmp";
    case 20:
      return "Misc\\treasure.bmp";
    case 28:
      return "Misc\\toy.bmp";
    case 30:
      return "Misc\\ship.bmp";
    default:
      break;
  }
  static constexpr int kGroupOf[kSquareCount] = {0, 1, 0, 1, 0, 0, 2, 0, 2, 2, 0, 3, 0, 3,
                                                 3, 0, 4, 0, 4, 4, 0, 5, 0, 5, 5, 0, 6, 6,
                                                 0, 6, 0, 7, 7, 0, 7, 0, 0, 8, 0, 8};
  return "Grounds\\" + std::to_string(kGroupOf[square]) + ".bmp";
}

}  // namespace

void LoadImageLists(Ui& ui) {
  MainLists& l = ui.lists;
  l.ILCRent.LoadFromFile(AppFile(ui, "Data\\data_01.il"));
  l.ILCRent2.LoadFromFile(AppFile(ui, "Data\\data_02.il"));
  l.ILCPrice.LoadFromFile(AppFile(ui, "Data\\data_03.il"));
  l.ILS_Buttons.LoadFromFile(AppFile(ui, "Data\\data_05.il"));
  l.ILSB_NewGame.LoadFromFile(AppFile(ui, "Data\\data_06.il"));
  l.ILSB_Multy.LoadFromFile(AppFile(ui, "Data\\data_07.il"));
  l.ILSB_Sessions.LoadFromFile(AppFile(ui, "Data\\data_08.il"));
  l.ILSB_Host.LoadFromFile(AppFile(ui, "Data\\data_09.il"));
  l.IL_Sessions.LoadFromFile(AppFile(ui, "data\\data_10.il"));
  l.IL_Logo.LoadFromFile(AppFile(ui, "data\\data_11.il"));
}

void SetUpPictureLists(Ui& ui) {
  LoadBuiltInLists(ui);
  AddSkinItems(ui);
  LoadSkin(ui);
  PlaceMoney(ui);
  CreatePlanetSprites(ui);
}

void LoadSkin(Ui& ui) {
  MainLists& l = ui.lists;
  ReadHouseFile(ui, true);
  ReadLabels(ui);
  ReadCardWords(ui);
  ReadCoordinates(ui);

  static constexpr const char* kMisc[] = {
      "net",      "big_hospital", "big_gem",      "big_ship",     "big_start",
      "back_gnd", "toolbar",      "big_pirates1", "big_pirates2", nullptr,
      nullptr,    "big_toy",      "big_treasure", "big_news",     "big_alien",
      "bankrupt", "trade",        "build",        "winner"};
  for (int i = 0; i < static_cast<int>(std::size(kMisc)); ++i) {
    if (kMisc[i]) Picture(ui, l.ILMisc, i, std::string("Misc\\") + kMisc[i] + ".bmp");
  }
  // A new menu background at every load, a skin switch included.
  // (A check draws the same number as the load that follows it.)
  Rng drawn = ui.view.Random;
  Rng& random = gCheckOnly ? drawn : ui.view.Random;
  const int screen = random.Range(1, 3);
  const std::filesystem::path background =
      AppFile(ui, "Screen\\" + std::to_string(screen) + ".bmp");
  if (gCheckOnly) {
    ImageItem scratch = l.ILMisc[10];
    LoadPicture(scratch, background);
  } else {
    LoadPicture(l.ILMisc[10], background);
  }

  Picture(ui, l.ILPCard, 0, "Players\\bank.bmp");
  Picture(ui, l.ILF, 0, "Flags\\mask.bmp");
  for (int t = 1; t <= kTokenCount; ++t) {
    const std::string n = std::to_string(t);
    Picture(ui, l.ILF, t, "Flags\\" + n + ".bmp");
    Picture(ui, l.ILP, t, "Players\\player_" + n + ".bmp");
    Picture(ui, l.ILPCard, t, "Players\\big_" + n + ".bmp");
  }

  static constexpr const char* kBack[] = {"toy",   "gem",     "treasure", "hospital", "ship",
                                          "alien", "pirates", "starport", "news",     "start"};
  for (int i = 0; i < 10; ++i)
    Picture(ui, l.ILBack, 10 + i, std::string("Misc\\") + kBack[i] + ".bmp");
  for (int g = 1; g <= kPlanetGroups; ++g) {
    Picture(ui, l.ILBack, 30 + g - 1, "Grounds\\" + std::to_string(g) + ".bmp");
  }

  static constexpr const char* kButtons[] = {
      "exit_1", "exit_2", "options_1", "options_2", "trade_1", "trade_2",
      "buy_1",  "buy_2",  "usecard_1", "usecard_2", "pay_1",   "pay_2",
      "wait_1", "wait_2", "dice_01",   "dice_02",   "ok_1",    "ok_2"};
  for (int i = 0; i < static_cast<int>(std::size(kButtons)); ++i) {
    Picture(ui, l.ILButtons, i, std::string("Buttons\\") + kButtons[i] + ".bmp");
  }
  Picture(ui, l.ILButtons, 24, "Buttons\\end_1.bmp");
  Picture(ui, l.ILButtons, 25, "Buttons\\end_2.bmp");

  for (int t = 1; t <= kTokenCount; ++t) {
    Picture(ui, l.ILSB_Tokens, t - 1, "Players\\small_" + std::to_string(t) + ".bmp");
    l.ILSB_Tokens[t - 1].PatternWidth = 0;
    l.ILSB_Tokens[t - 1].PatternHeight = 0;
  }

  for (int n = 1; n <= kCardsPerDeck; ++n) {
    const std::string file = std::to_string(n) + ".bmp";
    Picture(ui, l.ILCC, n, "News\\" + file);
    Picture(ui, l.ILChance, n, "Alien\\" + file);
  }

  for (int k = 0; k < 6; ++k) Picture(ui, l.ILDice, k, "Dice\\" + std::to_string(k + 1) + ".bmp");

  for (int i = 0; i < kSquareCount; ++i) Picture(ui, l.IL_Land, i, LandFile(i));
  for (int i = 0; i < kSquareCount; ++i) {
    l.IL_Land[i].PatternWidth = 60;
    l.IL_Land[i].PatternHeight = 60;
  }

  for (int k = 0; k < 6; ++k) Picture(ui, l.IL_House, k, "House\\" + std::to_string(k) + ".bmp");

  static constexpr const char* kTradeButtons[] = {"cancel_1", "cancel_2", "mortgage", "unmortgage",
                                                  "select"};
  for (int i = 0; i < 5; ++i) {
    Picture(ui, l.IL_Buttons, i, std::string("Buttons\\") + kTradeButtons[i] + ".bmp");
  }

  static constexpr const char* kMoney[] = {
      "1000_1",   "1000_2",   "500_1",    "500_2",    "200_1",     "200_2",
      "100_1",    "100_2",    "50_1",     "50_2",     "10_1",      "10_2",
      "ok_1",     "ok_2",     "cancel_1", "cancel_2", "propose_1", "propose_2",
      "LArrow_1", "LArrow_2", "RArrow_1", "RArrow_2"};
  for (int i = 0; i < static_cast<int>(std::size(kMoney)); ++i) {
    Picture(ui, l.ILMoney, i, std::string("trade\\") + kMoney[i] + ".bmp");
  }
  if (!gCheckOnly) ui.LoadedSkin = ui.view.SkinName;
}

void SwitchSkin(Ui& ui) {
  const auto houseLabels = ui.HouseLabels;
  const std::string stationWord = ui.StationWord;
  const auto cells = ui.SquareCells;
  const auto newsWords = ui.NewsWords, alienWords = ui.AlienWords;
  std::array<decltype(TLand::Name), kSquareCount> names;
  for (int i = 0; i < kSquareCount; ++i)
    names[static_cast<std::size_t>(i)] = ui.game.Square(i).Name;
  const auto restoreTexts = [&] {
    ui.HouseLabels = houseLabels;
    ui.StationWord = stationWord;
    ui.SquareCells = cells;
    ui.NewsWords = newsWords;
    ui.AlienWords = alienWords;
    for (int i = 0; i < kSquareCount; ++i)
      ui.game.Square(i).Name = names[static_cast<std::size_t>(i)];
  };
  // First every file of the new skin is read once and dropped: a skin that
  // cannot load fails here with the loader's own error, while the lists
  // still hold the old skin whole. Only then are the old pictures replaced,
  // one by one, so the two skins are never resident together.
  try {
    gCheckOnly = true;
    LoadSkin(ui);
    gCheckOnly = false;
  } catch (...) {
    gCheckOnly = false;
    restoreTexts();
    throw;
  }
  try {
    LoadSkin(ui);
  } catch (...) {
    // A file changed since the check: the old skin is read again.
    const std::string wanted = ui.view.SkinName;
    restoreTexts();
    if (!ui.LoadedSkin.empty() && ui.LoadedSkin != wanted) {
      ui.view.SkinName = ui.LoadedSkin;
      try {
        LoadSkin(ui);
      } catch (...) {
      }
      ui.view.SkinName = wanted;
      restoreTexts();
    }
    throw;
  }
}

}  // namespace kelvaro
