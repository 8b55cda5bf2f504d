/*
 * Keeps animated image sprites, advances their frames and draws the visible ones by depth. Sprites
 * only point to their image list, so the list must outlive them.
 */
#include "platform/sprites.h"

#include <algorithm>
#include <cmath>

#include "platform/draw.h"

namespace kelvaro {

bool ImageSprite::HitTest(int x, int y) const {
  const double w = Width(), h = Height();
  return x >= X && x <= X + w && y >= Y && y <= Y + h;
}

// With 4 frames, a step of 1 from 3.5 gives 0.5 when looped and 3 when not.
void ImageSprite::Move(double n) {
  if (AnimCount <= 0 || AnimSpeed == 0) return;
  AnimPos += n * AnimSpeed;
  if (AnimLooped) {
    AnimPos = std::fmod(AnimPos, static_cast<double>(AnimCount));
    // fmod keeps the sign, so running backwards to -1 of 4 frames becomes 3.
    if (AnimPos < 0) AnimPos += AnimCount;
  } else {
    // A run that is not looped stops on its last frame.
    AnimPos = std::clamp(AnimPos, 0.0, static_cast<double>(AnimCount - 1));
  }
}

void ImageSprite::Draw(Surface& s) const {
  const ImageItem* item = Image();
  if (!item) return;
  const int frame = static_cast<int>(std::floor(AnimPos));
  DrawPattern(s, *item, frame, static_cast<int>(std::floor(X)), static_cast<int>(std::floor(Y)));
}

ImageSprite& SpriteEngine::Add(const ImageList& list, int index, double x, double y, int z) {
  auto sprite = std::make_unique<ImageSprite>();
  sprite->Images = &list;
  sprite->ImageIndex = index;
  sprite->X = x;
  sprite->Y = y;
  sprite->Z = z;
  // For a missing item the count stays 0, and Move leaves the sprite alone.
  if (list.Has(index)) sprite->AnimCount = list[index].PatternCount();
  sprites_.push_back(std::move(sprite));
  // Each sprite has its own allocation, so this reference survives later additions, until Clear.
  return *sprites_.back();
}

void SpriteEngine::Move(double n) {
  for (auto& sprite : sprites_) {
    if (sprite->Visible) sprite->Move(n);
  }
}

void SpriteEngine::Draw(Surface& s) const {
  thread_local std::vector<const ImageSprite*> order;
  order.clear();
  for (const auto& sprite : sprites_) {
    if (sprite->Visible) order.push_back(sprite.get());
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const ImageSprite* a, const ImageSprite* b) { return a->Z < b->Z; });
  for (const ImageSprite* sprite : order) sprite->Draw(s);
}

}  // namespace kelvaro
