// The build screen: the selected square, the six house levels to choose from
// and what each costs or refunds.
#pragma once

#include "core/property.h"

namespace kelvaro {

struct Ui;

void DrawBuildScreen(Ui& ui);

// The close button or the house button under the pointer.
BuildButton BuildButtonAt(const Ui& ui, int x, int y);

}  // namespace kelvaro
