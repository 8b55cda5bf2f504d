/*
 * Holds the two sets of colours and words from which the skins are drawn. Each function builds its
 * theme on the first call and then hands out the same constant object, so callers may keep the
 * reference or its address until the program ends. The drawing code takes a theme as a parameter,
 * except for the shared files, which fetch the space theme directly.
 */
#include "theme.h"

namespace kelvaro::skingen {

// The values are matched to Theme's fields by position alone, so reordering the struct would
// silently swap colours. Planet group n is entry n - 1.
const Theme& SpaceTheme() {
  static const Theme t{
      "space",
      1,
      Hex(0x03040C),
      Hex(0x3A1E78),
      Hex(0x0E5A8A),
      Hex(0x1A2236),
      Hex(0x6FA8DC),
      Hex(0x39C6FF),
      Hex(0xE8F4FF),
      {{
          {Hex(0x5A2A12), Hex(0xD9733A), Hex(0xFF9A5A), false, false},  // 1 rust
          {Hex(0x2B4F7A), Hex(0x9FD4F0), Hex(0x9AD8FF), true, false},   // 2 ice giant
          {Hex(0x4A1845), Hex(0xD065B8), Hex(0xFF8AE0), false, false},  // 3 orchid
          {Hex(0x6A4A18), Hex(0xF0C868), Hex(0xFFE08A), true, true},    // 4 ringed gold
          {Hex(0x124A2A), Hex(0x5ED08A), Hex(0x8AFFB8), false, false},  // 5 jungle
          {Hex(0x6A1A1A), Hex(0xF25A4A), Hex(0xFF8060), true, false},   // 6 red giant
          {Hex(0x16306A), Hex(0x4A8AF2), Hex(0x7AB0FF), false, true},   // 7 ocean, ringed
          {Hex(0x3A2A6A), Hex(0xE8E0FF), Hex(0xC8B8FF), true, true},    // 8 pearl
      }},
      {"1 Outpost", "2 Outposts", "3 Outposts", "4 Outposts", "Colony", "Starport"},
  };
  return t;
}

// The folder name differs from the space theme's, which keeps the two skins' files apart.
const Theme& AuroraTheme() {
  static const Theme t{
      "aurora",
      7,
      Hex(0x020A08),
      Hex(0x0E6A4A),
      Hex(0x6A1E5A),
      Hex(0x1E261E),
      Hex(0x8ADCA0),
      Hex(0x5CFFB0),
      Hex(0xF0FFF4),
      {{
          {Hex(0x3A2A1A), Hex(0xB89A6A), Hex(0xE0C8A0), false, false},
          {Hex(0x1A4A4A), Hex(0x7AE0D0), Hex(0x9AFFF0), true, false},
          {Hex(0x5A1A2A), Hex(0xE86A7A), Hex(0xFF9AA8), false, false},
          {Hex(0x4A4A12), Hex(0xE0E060), Hex(0xFFFF9A), true, true},
          {Hex(0x0A3A4A), Hex(0x40B0E0), Hex(0x80D8FF), false, false},
          {Hex(0x4A2A0A), Hex(0xF0A040), Hex(0xFFC070), true, false},
          {Hex(0x2A1A5A), Hex(0x9A7AF0), Hex(0xB8A0FF), false, true},
          {Hex(0x1A3A1A), Hex(0xC0F0B0), Hex(0xD8FFD0), true, true},
      }},
      {"1 Habitat", "2 Habitats", "3 Habitats", "4 Habitats", "Megacity", "Dock"},
  };
  return t;
}

}  // namespace kelvaro::skingen
