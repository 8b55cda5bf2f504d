// The colours and words that make one skin; the second skin differs only here.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "canvas.h"

namespace kelvaro::skingen {

struct PlanetStyle {
  Rgb dark, light;  // surface colours, mixed by noise
  Rgb atmosphere;
  bool banded;  // gas giant bands instead of continents
  bool ringed;
};

struct Theme {
  std::string folder;
  std::uint32_t seed;
  Rgb space;  // deepest background
  Rgb nebulaA, nebulaB;
  Rgb panel;      // tool bar metal
  Rgb panelEdge;  // bright trim
  Rgb accent;     // button glow
  Rgb text;
  std::array<PlanetStyle, 8> groups;
  std::array<std::string, 6> houseText;  // house.txt
};

const Theme& SpaceTheme();
const Theme& AuroraTheme();

// Token colours are the players' colours and do not change with the skin.
inline const std::array<Rgb, 6>& TokenColours() {
  static const std::array<Rgb, 6> c{Hex(0xE8413C), Hex(0x3C8CF0), Hex(0x3CCB5A),
                                    Hex(0xF2C230), Hex(0xB05CE8), Hex(0xF08A2C)};
  return c;
}
inline const std::array<const char*, 6>& TokenNames() {
  static const std::array<const char*, 6> n{"Red", "Blue", "Green", "Gold", "Violet", "Amber"};
  return n;
}

}  // namespace kelvaro::skingen
