// Names and chat lines as a host lets them into its game: nothing in them
// may make one player look like another, or a line look like more than one
// line or like the game's own words. The host cleans what its joiners send
// before anything of it is ordered or shown.
#pragma once

#include <string>
#include <string_view>

namespace kelvaro::net {

// A chat line: characters that draw nothing or change how the text around
// them draws are dropped (control characters and terminal escapes,
// direction overrides, zero-width and other invisible characters, runs of
// marks stacked on one letter), a line or paragraph break becomes a space,
// every byte that is no part of a well-formed UTF-8 character becomes "?",
// and the rest is put in its composed form (NFC).
std::string CleanLine(std::string_view text);

// A player's name: a clean line with its spaces run together and none at
// either end.
std::string CleanName(std::string_view name);

// Whether two names would look alike on the screen: equal once case is
// ignored and every character is taken for the one it may be mistaken for
// (Unicode's confusable skeletons, from ICU's spoof checker): "root" and
// "rооt" with Cyrillic "о", "Bob" and "BOB".
bool NamesLookAlike(std::string_view a, std::string_view b);

}  // namespace kelvaro::net
