/*
 * Both functions step the same GlowAlpha and GlowRising; a call either moves the alpha or flips
 * the direction, never both.
 */
#include "ui/pulse.h"

#include "ui/ui.h"

namespace kelvaro {

void AdvanceBoardPulse(Ui& ui) {
  if (ui.GlowRising) {
    if (ui.GlowAlpha >= 235) {
      ui.GlowRising = 0;
    } else {
      // The bound is tested before adding, so a climb from 150 peaks at 250.
      ui.GlowAlpha += 20;
    }
  } else if (ui.GlowAlpha <= 150) {
    ui.GlowRising = 1;
  } else {
    ui.GlowAlpha -= 20;
  }
}

void AdvanceScreenPulse(Ui& ui) {
  if (ui.GlowRising) {
    if (ui.GlowAlpha < 235) {
      ui.GlowAlpha += 10;
    } else {
      ui.GlowRising = 0;
    }
  } else if (ui.GlowAlpha > 150) {
    ui.GlowAlpha -= 10;
  } else {
    ui.GlowRising = 1;
  }
}

}  // namespace kelvaro
