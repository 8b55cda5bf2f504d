// The program's icon for the desktop's menus, drawn from the game's own art: a
// ringed gold planet and a token ship on a tile of the space skin's sky.
#include "icons.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "art.h"
#include "canvas.h"
#include "theme.h"

namespace kelvaro::skingen {
namespace {

void DrawIconPicture(Canvas& out) {
  const Theme& t = SpaceTheme();
  const double n = out.width();
  // The picture, square and opaque, then cut to a rounded tile.
  Canvas sky(out.width(), out.height());
  sky.Fill(t.space);
  if (n >= 32) Starfield(sky, t, t.seed * 13 + 5, 1.2);
  sky.Glow(n * 0.45, n * 0.45, n * 0.55, t.accent, 0.25);
  DrawPlanet(sky, t, 4, n * 0.44, n * 0.46, n * 0.27, 0.2);
  DrawShip(sky, n * 0.74, n * 0.76, n * 0.26, TokenColours()[0], -0.5);

  cairo_t* cr = out.cr();
  const double margin = n >= 32 ? n / 32.0 : 0.0;
  out.RoundRect(margin, margin, n - 2 * margin, n - 2 * margin, n * 0.18);
  cairo_set_source_surface(cr, sky.surface(), 0, 0);
  cairo_fill_preserve(cr);
  out.Colour(Mix(t.panelEdge, Hex(0xFFFFFF), 0.2), 0.8);
  cairo_set_line_width(cr, std::max(1.0, n / 48.0));
  cairo_stroke(cr);
}

}  // namespace

const std::vector<int>& IconSizes() {
  static const std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
  return sizes;
}

void WriteIcons(const std::filesystem::path& hicolor, const std::string& name) {
  for (int size : IconSizes()) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = hicolor / dim / "apps";
    std::filesystem::create_directories(folder);
    Canvas c(size, size);
    DrawIconPicture(c);
    cairo_surface_flush(c.surface());
    const std::filesystem::path file = folder / (name + ".png");
    if (cairo_surface_write_to_png(c.surface(), file.string().c_str()) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error("cannot write " + file.string());
    }
  }
}

}  // namespace kelvaro::skingen
