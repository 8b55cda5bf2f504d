#include "ui/board_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/property.h"
#include "platform/draw.h"
#include "platform/pixel_layer.h"
#include "platform/text.h"
#include "ui/ui.h"

namespace kelvaro {

namespace {

constexpr int kSquareSize = 60;
// Nothing the board draws before its sprites (the players' cards, the square
// close-up and its card) reaches above this row.
constexpr int kFirstRowUnderSprites = 501;

// What a layer shows, as a list of numbers.
class Key {
 public:
  void Clear() { values_.clear(); }
  void Add(std::int64_t v) { values_.push_back(static_cast<std::uint64_t>(v)); }
  void Add(std::string_view text) {
    Add(static_cast<std::int64_t>(text.size()));
    std::uint64_t word = 0;
    int bytes = 0;
    for (const char c : text) {
      word = (word << 8) | static_cast<unsigned char>(c);
      if (++bytes == 8) values_.push_back(word), word = 0, bytes = 0;
    }
    if (bytes > 0) values_.push_back(word);
  }
  // The picture as drawing sees it.
  void Add(const ImageItem& item) {
    values_.push_back(item.Prepared().Serial());
    Add(item.Transparent ? 1 : 0);
    Add(item.TransparentColor);
    Add(item.PatternWidth);
    Add(item.PatternHeight);
    Add(item.SkipWidth);
    Add(item.SkipHeight);
  }
  void Add(const ImageList& list) {
    Add(list.Count());
    for (const ImageItem& item : list.Items) Add(item);
  }
  bool operator==(const Key&) const = default;

 private:
  std::vector<std::uint64_t> values_;
};

struct CachedLayer {
  Key key;
  int compositions = 0;
  bool composed = false;  // the key has been seen once
  bool usable = false;    // the layer holds that key's pixels
  PixelLayer layer;

  // Composes the layer again when `next` differs from the key it was made
  // for; true when the layer can be laid.
  bool Ready(Key& next, const Surface& like, const std::function<void(Surface&)>& draw) {
    if (!composed || !(next == key)) {
      std::swap(key, next);
      composed = true;
      ++compositions;
      usable = layer.Capture(like, draw);
    }
    return usable;
  }
};

}  // namespace

struct BoardLayers {
  CachedLayer background, ownership, names;
  CachedLayer tradeSquares, buildSquares;
  CachedLayer tradeBackdrop, buildBackdrop;
  // Sprites laid with the background, by their place in the sprite engine.
  std::vector<char> baked;
  int namesFontSize = 8;
  Key next;  // this frame's key, built in place
  // Where the last frame drew over its backdrop (the board's background or
  // the trade or build screen's), and what the surface's write count was
  // when that frame was done: while it still is, the surface holds that
  // frame, and laying the same backdrop again only there gives it back whole.
  DamageMap drawnOver;
  bool drawnOverKnown = false;
  std::uint64_t writesAfterFrame = 0;
  const CachedLayer* under = nullptr;  // the backdrop under that frame
  int underComposition = -1;           // and its composition
};

namespace {

BoardLayers& LayersOf(Ui& ui) {
  if (!ui.boardLayers) ui.boardLayers = std::make_shared<BoardLayers>();
  return *ui.boardLayers;
}

// Lays a backdrop layer, ready to be laid, and marks from then on where the
// frame draws over it.
void LayBackdrop(Ui& ui, CachedLayer& backdrop) {
  BoardLayers& layers = LayersOf(ui);
  Surface& s = ui.surface;
  const bool lastFrameShown = layers.drawnOverKnown && s.Writes() == layers.writesAfterFrame &&
                              layers.under == &backdrop &&
                              layers.underComposition == backdrop.compositions;
  if (lastFrameShown) {
    backdrop.layer.DrawDamaged(s, layers.drawnOver);
  } else {
    backdrop.layer.Draw(s);
  }
  layers.under = &backdrop;
  layers.underComposition = backdrop.compositions;
  s.StartDamage();
}

// A screen's backdrop from `draw`, composed again when `k` changed; drawn
// picture by picture when it cannot be a layer.
void DrawBackdrop(Ui& ui, CachedLayer& backdrop, Key& k,
                  const std::function<void(Surface&)>& draw) {
  if (!ui.KeepBoardLayers) {
    draw(ui.surface);
    return;
  }
  if (!backdrop.Ready(k, ui.surface, draw)) {
    LayersOf(ui).drawnOverKnown = false;
    draw(ui.surface);
    return;
  }
  LayBackdrop(ui, backdrop);
}

void AddPicture(Key& k, const ImageList& list, int index) {
  if (list.Has(index)) {
    k.Add(list[index]);
  } else {
    k.Add(-1);
  }
}

// The start of every key of owners' marks (the board's and the squares of the
// trade and build screens): the surface and the flag and house pictures.
Key& StartMarksKey(Ui& ui) {
  Key& k = LayersOf(ui).next;
  k.Clear();
  k.Add(ui.surface.Width());
  k.Add(ui.surface.Height());
  k.Add(ui.lists.ILF);
  k.Add(ui.lists.IL_House);
  return k;
}

Rect SpriteRect(const ImageSprite& sprite) {
  const ImageItem* item = sprite.Image();
  return Bounds(static_cast<int>(std::floor(sprite.X)), static_cast<int>(std::floor(sprite.Y)),
                item->Width(), item->Height());
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The visible sprites that show the same picture every frame, lie clear of
// every other visible sprite (so the depth order does not matter to them)
// and above everything drawn before the sprites.
void ChooseBaked(Ui& ui, std::vector<char>& baked) {
  const std::size_t n = ui.sprites.Count();
  baked.assign(n, 0);
  thread_local std::vector<Rect> rects;
  thread_local std::vector<std::size_t> shown;
  rects.clear();
  shown.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const ImageSprite& sprite = ui.sprites[i];
    if (!sprite.Visible || !sprite.Image()) continue;
    shown.push_back(i);
    rects.push_back(SpriteRect(sprite));
  }
  for (std::size_t a = 0; a < shown.size(); ++a) {
    const ImageSprite& sprite = ui.sprites[shown[a]];
    const bool still =
        sprite.Image()->PatternCount() <= 1 || sprite.AnimSpeed == 0 || sprite.AnimCount <= 0;
    if (!still || rects[a].Bottom > kFirstRowUnderSprites) continue;
    const Rect r = rects[a];
    const auto overlaps = [&](const Rect& o) { return Overlap(r, o); };
    const bool alone =
        std::none_of(rects.begin(), rects.begin() + static_cast<std::ptrdiff_t>(a), overlaps) &&
        std::none_of(rects.begin() + static_cast<std::ptrdiff_t>(a) + 1, rects.end(), overlaps);
    if (alone) baked[shown[a]] = 1;
  }
}

int Frame(const ImageSprite& sprite) {
  return static_cast<int>(std::floor(sprite.AnimPos));
}

void DrawBackgroundPictures(Ui& ui, Surface& s) {
  DrawImage(s, ui.lists.ILMisc, 5, 0, 0);
  DrawImage(s, ui.lists.ILMisc, 6, 0, 479);
}

void DrawOwnership(Ui& ui, Surface& s) {
  const Game& g = ui.game;
  const MainLists& l = ui.lists;
  for (int i = 0; i < kSquareCount; ++i) {
    const TLand& land = g.Square(i);
    if (land.Owner <= 0 || land.Owner > 4 || !l.IL_Land.Has(i)) continue;
    const int x = l.IL_Land[i].Left, y = l.IL_Land[i].Top;
    if (land.Houses > 0) DrawImage(s, l.IL_House, land.Houses, x, y);
    DrawImage(s, l.ILF, g.Player(land.Owner).Token, x, y + 30);
    if (land.Mortgaged) DrawImage(s, l.ILF, 0, x, y + 30);
  }
}

// A square's name inside its own 60-pixel cell: one line, or two split at a
// space, in the largest type (8 down to 6 points) in which it fits.
struct FittedName {
  std::string lines[2];
  int size = 8;
};

FittedName FitName(Surface& s, const std::string& name) {
  constexpr int kRoom = kSquareSize - 2;
  FittedName f;
  for (int size = 8; size >= 6; --size) {
    f.size = size;
    if (TextWidthOf(s, name, size) <= kRoom) {
      f.lines[0] = name;
      f.lines[1].clear();
      return f;
    }
    // The split that leaves the longer line shortest.
    int best = -1, bestWidth = 1 << 30;
    for (std::size_t i = name.find(' '); i != std::string::npos; i = name.find(' ', i + 1)) {
      const int w = std::max(TextWidthOf(s, name.substr(0, i), size),
                             TextWidthOf(s, name.substr(i + 1), size));
      if (w < bestWidth) best = static_cast<int>(i), bestWidth = w;
    }
    if (best >= 0 && bestWidth <= kRoom) {
      f.lines[0] = name.substr(0, static_cast<std::size_t>(best));
      f.lines[1] = name.substr(static_cast<std::size_t>(best) + 1);
      return f;
    }
  }
  // Still too wide at the smallest type: cut it to the cell.
  std::string cut = name;
  while (!cut.empty() && TextWidthOf(s, cut, f.size) > kRoom) cut.pop_back();
  f.lines[0] = cut;
  f.lines[1].clear();
  return f;
}

void DrawSquareNames(Ui& ui, Surface& s) {
  s.BrushColor = clBlack;
  s.FontColor = clWhite;
  for (int i = 0; i < kSquareCount; ++i) {
    const SquareCell c = ui.SquareCells[static_cast<std::size_t>(i)];
    const FittedName f = FitName(s, ui.game.Square(i).Name.text());
    s.FontSize = f.size;
    const int lineHeight = s.Text ? s.Text->LineHeight(f.size) : f.size + 4;
    // At the top of the cell; on a square with houses (never mortgaged) at
    // its foot, clear of the houses and of the owner's flag.
    const int lines = f.lines[1].empty() ? 1 : 2;
    const int y =
        30 * c.Row + (ui.game.Square(i).Houses > 0 ? kSquareSize - lines * lineHeight : 0);
    WriteText(s, 30 * c.Column, y, f.lines[0]);
    if (!f.lines[1].empty()) WriteText(s, 30 * c.Column, y + lineHeight, f.lines[1]);
  }
}

}  // namespace

int TextWidthOf(Surface& s, const std::string& text, int size) {
  if (s.Text) return s.Text->TextWidth(text, size);
  return static_cast<int>(text.size()) * (size - 2);  // no font: a fair guess
}

void DrawBoardBackground(Ui& ui) {
  BoardLayers& layers = LayersOf(ui);
  Surface& s = ui.surface;
  if (!ui.KeepBoardLayers) {
    layers.baked.assign(ui.sprites.Count(), 0);
    DrawBackgroundPictures(ui, s);
    return;
  }
  ChooseBaked(ui, layers.baked);
  Key& k = layers.next;
  k.Clear();
  k.Add(s.Width());
  k.Add(s.Height());
  for (int index : {5, 6}) AddPicture(k, ui.lists.ILMisc, index);
  for (std::size_t i = 0; i < layers.baked.size(); ++i) {
    if (!layers.baked[i]) continue;
    const ImageSprite& sprite = ui.sprites[i];
    const Rect place = SpriteRect(sprite);
    const Rect source = sprite.Image()->PatternRect(Frame(sprite));
    k.Add(static_cast<std::int64_t>(i));
    k.Add(*sprite.Image());
    k.Add(place.Left);
    k.Add(place.Top);
    k.Add(source.Left);
    k.Add(source.Top);
  }
  const bool ready = layers.background.Ready(k, s, [&](Surface& t) {
    DrawBackgroundPictures(ui, t);
    for (std::size_t i = 0; i < layers.baked.size(); ++i) {
      if (layers.baked[i]) ui.sprites[i].Draw(t);
    }
  });
  if (!ready) {
    layers.drawnOverKnown = false;
    layers.baked.assign(ui.sprites.Count(), 0);
    DrawBackgroundPictures(ui, s);
    return;
  }
  LayBackdrop(ui, layers.background);
}

void FinishFrameOverBackdrop(Ui& ui) {
  if (!ui.boardLayers) return;
  BoardLayers& layers = *ui.boardLayers;
  layers.drawnOverKnown = ui.surface.StopDamage(layers.drawnOver);
  layers.writesAfterFrame = ui.surface.Writes();
}

void DrawBoardSprites(Ui& ui) {
  const BoardLayers& layers = LayersOf(ui);
  thread_local std::vector<const ImageSprite*> order;
  order.clear();
  for (std::size_t i = 0; i < ui.sprites.Count(); ++i) {
    const ImageSprite& sprite = ui.sprites[i];
    const bool baked = i < layers.baked.size() && layers.baked[i];
    if (sprite.Visible && !baked) order.push_back(&sprite);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const ImageSprite* a, const ImageSprite* b) { return a->Z < b->Z; });
  for (const ImageSprite* sprite : order) sprite->Draw(ui.surface);
}

void DrawBoardOwnership(Ui& ui) {
  Surface& s = ui.surface;
  if (!ui.KeepBoardLayers) {
    DrawOwnership(ui, s);
    return;
  }
  BoardLayers& layers = LayersOf(ui);
  const Game& g = ui.game;
  const MainLists& l = ui.lists;
  Key& k = StartMarksKey(ui);
  for (int i = 0; i < kSquareCount; ++i) {
    const TLand& land = g.Square(i);
    if (land.Owner <= 0 || land.Owner > 4 || !l.IL_Land.Has(i)) continue;
    k.Add(i);
    k.Add(l.IL_Land[i].Left);
    k.Add(l.IL_Land[i].Top);
    k.Add(g.Player(land.Owner).Token);
    k.Add(land.Houses);
    k.Add(land.Mortgaged);
  }
  if (layers.ownership.Ready(k, s, [&](Surface& t) { DrawOwnership(ui, t); })) {
    layers.ownership.layer.Draw(s);
  } else {
    DrawOwnership(ui, s);
  }
}

void DrawBoardNames(Ui& ui) {
  Surface& s = ui.surface;
  if (!ui.KeepBoardLayers) {
    DrawSquareNames(ui, s);
    return;
  }
  BoardLayers& layers = LayersOf(ui);
  Key& k = layers.next;
  k.Clear();
  k.Add(s.Width());
  k.Add(s.Height());
  k.Add(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(s.Text)));
  for (int i = 0; i < kSquareCount; ++i) {
    const TLand& land = ui.game.Square(i);
    const SquareCell c = ui.SquareCells[static_cast<std::size_t>(i)];
    k.Add(c.Column);
    k.Add(c.Row);
    k.Add(land.Houses > 0 ? 1 : 0);
    const std::size_t length = std::min<std::size_t>(land.Name.Length, land.Name.Chars.size());
    k.Add(std::string_view(land.Name.Chars.data(), length));
  }
  const bool ready = layers.names.Ready(k, s, [&](Surface& t) {
    DrawSquareNames(ui, t);
    layers.namesFontSize = t.FontSize;
  });
  if (!ready) {
    DrawSquareNames(ui, s);
    return;
  }
  layers.names.layer.Draw(s);
  // The text state as the names leave it.
  s.BrushColor = clBlack;
  s.FontColor = clWhite;
  s.FontSize = layers.namesFontSize;
}

Rect Joined(const Rect& a, const Rect& b) {
  if (a.Width() <= 0 || a.Height() <= 0) return b;
  if (b.Width() <= 0 || b.Height() <= 0) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

Rect SquareRegion(const Ui& ui, int square, int pictureSize, bool houses) {
  const MainLists& l = ui.lists;
  const ImageItem& item = l.IL_Land[square];
  const int x = item.Left, y = item.Top;
  Rect r =
      Joined(Bounds(x, y, item.Width(), item.Height()), Bounds(x, y, pictureSize, pictureSize));
  const auto add = [&](const ImageList& list, int index, int top) {
    if (list.Has(index)) r = Joined(r, Bounds(x, top, list[index].Width(), list[index].Height()));
  };
  const TLand& land = ui.game.Square(square);
  if (land.Owner > 0 && land.Owner <= 4) {
    add(l.ILF, ui.game.Player(land.Owner).Token, y + 30);
    add(l.ILF, 0, y + 30);
    if (houses) add(l.IL_House, land.Houses, y);
  }
  return r;
}

void DrawSquaresLayered(Ui& ui, SquareScreen screen, const std::function<bool(int)>& lit,
                        const std::function<void(Surface&, int)>& draw,
                        const std::function<Rect(int)>& region) {
  Surface& s = ui.surface;
  const int count = std::min(kSquareCount, ui.lists.IL_Land.Count());
  const auto each = [&](Surface& t, bool litToo) {
    for (int i = 0; i < count; ++i) {
      if (litToo || !lit(i)) draw(t, i);
    }
  };
  if (!ui.KeepBoardLayers) {
    each(s, true);
    return;
  }
  // A lit square drawn after the others must touch none of their pixels.
  thread_local std::vector<Rect> regions;
  regions.clear();
  thread_local std::vector<char> lits;
  lits.assign(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    regions.push_back(region(i));
    lits[static_cast<std::size_t>(i)] = lit(i) ? 1 : 0;
  }
  for (int i = 0; i < count; ++i) {
    if (!lits[static_cast<std::size_t>(i)]) continue;
    for (int j = 0; j < count; ++j) {
      if (j != i &&
          Overlap(regions[static_cast<std::size_t>(i)], regions[static_cast<std::size_t>(j)])) {
        each(s, true);
        return;
      }
    }
  }
  BoardLayers& layers = LayersOf(ui);
  const Game& g = ui.game;
  const MainLists& l = ui.lists;
  Key& k = StartMarksKey(ui);
  for (int i = 0; i < count; ++i) {
    const TLand& land = g.Square(i);
    const ImageItem& item = l.IL_Land[i];
    k.Add(lits[static_cast<std::size_t>(i)]);
    k.Add(item);
    k.Add(item.Left);
    k.Add(item.Top);
    k.Add(land.Owner);
    if (land.Owner > 0 && land.Owner <= 4) k.Add(g.Player(land.Owner).Token);
    k.Add(land.Houses);
    k.Add(land.Mortgaged);
  }
  CachedLayer& layer = screen == SquareScreen::Trade ? layers.tradeSquares : layers.buildSquares;
  if (!layer.Ready(k, s, [&](Surface& t) { each(t, false); })) {
    each(s, true);
    return;
  }
  layer.layer.Draw(s);
  for (int i = 0; i < count; ++i) {
    if (lits[static_cast<std::size_t>(i)]) draw(s, i);
  }
}

void DrawTradeBackdrop(Ui& ui, int ownToken, int partnerToken) {
  const MainLists& l = ui.lists;
  Key& k = LayersOf(ui).next;
  k.Clear();
  k.Add(ui.surface.Width());
  k.Add(ui.surface.Height());
  AddPicture(k, l.ILMisc, 5);
  AddPicture(k, l.ILPCard, ownToken);
  AddPicture(k, l.ILPCard, partnerToken);
  AddPicture(k, l.ILMisc, 16);
  DrawBackdrop(ui, LayersOf(ui).tradeBackdrop, k, [&](Surface& s) {
    DrawImage(s, l.ILMisc, 5, 0, 0);
    DrawImage(s, l.ILPCard, ownToken, 300, 530);
    DrawImage(s, l.ILPCard, partnerToken, 380, 530);
    DrawImage(s, l.ILMisc, 16, 0, 479);
  });
}

void DrawBuildBackdrop(Ui& ui, int token) {
  const MainLists& l = ui.lists;
  Key& k = LayersOf(ui).next;
  k.Clear();
  k.Add(ui.surface.Width());
  k.Add(ui.surface.Height());
  AddPicture(k, l.ILMisc, 5);
  AddPicture(k, l.ILMisc, 17);
  AddPicture(k, l.ILPCard, token);
  DrawBackdrop(ui, LayersOf(ui).buildBackdrop, k, [&](Surface& s) {
    DrawImage(s, l.ILMisc, 5, 0, 0);
    DrawImage(s, l.ILMisc, 17, 0, 479);
    DrawImage(s, l.ILPCard, token, 22, 527);
  });
}

int BoardLayerCompositions(const Ui& ui) {
  if (!ui.boardLayers) return 0;
  const BoardLayers& l = *ui.boardLayers;
  return l.background.compositions + l.ownership.compositions + l.names.compositions +
         l.tradeSquares.compositions + l.buildSquares.compositions + l.tradeBackdrop.compositions +
         l.buildBackdrop.compositions;
}

std::size_t BoardLayerBytes(const Ui& ui) {
  if (!ui.boardLayers) return 0;
  const BoardLayers& l = *ui.boardLayers;
  return l.background.layer.Bytes() + l.ownership.layer.Bytes() + l.names.layer.Bytes() +
         l.tradeSquares.layer.Bytes() + l.buildSquares.layer.Bytes() +
         l.tradeBackdrop.layer.Bytes() + l.buildBackdrop.layer.Bytes();
}

}  // namespace kelvaro
