// The skin loader in the main window's start-up.
#pragma once

namespace kelvaro {

class App;

// Fills the start-up steps that read the skin's texts and load the picture
// lists, in the order the main window is created.
void WireSkin(App& app);

}  // namespace kelvaro
