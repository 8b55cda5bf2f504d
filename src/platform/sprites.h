// The sprite engine: image sprites with a depth, a visible flag and an
// animation, moved and then drawn once per frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/image_list.h"
#include "platform/surface.h"

namespace kelvaro {

struct ImageSprite {
  const ImageList* Images = nullptr;
  int ImageIndex = -1;
  double X = 0;
  double Y = 0;
  int Z = 0;  // lower depths are drawn first
  bool Visible = true;
  int AnimCount = 0;  // frames; normally the item's pattern count
  bool AnimLooped = false;
  double AnimSpeed = 0;  // frames per move unit
  double AnimPos = 0;

  const ImageItem* Image() const {
    return Images && Images->Has(ImageIndex) ? &(*Images)[ImageIndex] : nullptr;
  }
  int Width() const { return Image() ? Image()->Width() : 0; }
  int Height() const { return Image() ? Image()->Height() : 0; }
  // The point lies within [X, X + width] and [Y, Y + height], edges included.
  bool HitTest(int x, int y) const;
  void Move(double n);
  void Draw(Surface& s) const;
};

class SpriteEngine {
 public:
  // A visible sprite of the item at (x, y), its frame count the item's
  // pattern count.
  ImageSprite& Add(const ImageList& list, int index, double x, double y, int z = 0);
  void Clear() { sprites_.clear(); }
  std::size_t Count() const { return sprites_.size(); }
  ImageSprite& operator[](std::size_t i) { return *sprites_[i]; }

  // Every visible sprite moves its animation by n * speed.
  void Move(double n);
  // Visible sprites, lower depths first; equal depths in the order added.
  void Draw(Surface& s) const;

 private:
  std::vector<std::unique_ptr<ImageSprite>> sprites_;
};

}  // namespace kelvaro
