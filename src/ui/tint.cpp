/*
 * Blends a colour into a rectangle of 5-6-5 pixels in place, then has the text marks there
 * recoloured with the same Tint through two callbacks.
 */
#include "ui/tint.h"

#include <algorithm>

namespace kelvaro {

namespace {

struct Tint {
  Pixel color;
  int alpha;
};

Pixel TintPixel(Pixel p, const void* how) {
  const Tint& t = *static_cast<const Tint*>(how);
  const int keep = 255 - t.alpha;
  const int cr = t.color >> 11, cg = (t.color >> 5) & 63, cb = t.color & 31;
  // The weights add up to 255, so no channel outgrows its bits: red 31 under black at alpha 200
  // gives 31 * 55 / 255 = 6.
  const int pr = (((p >> 11) * keep) + cr * t.alpha) / 255;
  const int pg = ((((p >> 5) & 63) * keep) + cg * t.alpha) / 255;
  const int pb = (((p & 31) * keep) + cb * t.alpha) / 255;
  return static_cast<Pixel>((pr << 11) | (pg << 5) | pb);
}

// The same mix on a colour's eight-bit channels (0x00BBGGRR).
TColor TintColour(TColor c, const void* how) {
  const Tint& t = *static_cast<const Tint*>(how);
  const int keep = 255 - t.alpha;
  // Widened to eight bits, red first to match the low byte of TColor; green 32 becomes 129.
  const int tint[3] = {((t.color >> 11) & 31) * 255 / 31, ((t.color >> 5) & 63) * 255 / 63,
                       (t.color & 31) * 255 / 31};
  TColor out = 0;
  for (int k = 0; k < 3; ++k) {
    const int v = static_cast<int>((c >> (8 * k)) & 0xFF);
    out |= static_cast<TColor>((v * keep + tint[k] * t.alpha) / 255) << (8 * k);
  }
  return out;
}

}  // namespace

void TintRect(Surface& s, Rect r, Pixel color, int alpha) {
  r = s.Clip(r);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  s.Drawing(r);
  // An alpha above 255 would make keep negative and spill channels into each other.
  const Tint tint{color, std::clamp(alpha, 0, 255)};
  for (int y = r.Top; y < r.Bottom; ++y) {
    Pixel* row = s.DrawRow(y);
    for (int x = r.Left; x < r.Right; ++x) row[x] = TintPixel(row[x], &tint);
  }
  // The texts under the tint stay texts, in tinted colours.
  if (!s.TextMarks().empty()) s.RecolourTextMarks(r, TintPixel, TintColour, &tint);
}

}  // namespace kelvaro
