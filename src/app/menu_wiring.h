// The menus and the options screen in the main window.
#pragma once

namespace kelvaro {

class App;
struct MenuSet;

// Registers the menu states' routines and the skin-change timer, and makes the
// menus at the end of the skin's start-up step (so call it after WireSkin).
// The menu set lives as long as the app's routines.
MenuSet& WireMenus(App& app);

}  // namespace kelvaro
