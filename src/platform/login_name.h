// The name the user logged in with, as a player's name to begin with.
#pragma once

#include <string>

namespace kelvaro {

// The login name (the account's, else $USER), cut to `chars` characters;
// "Player" when there is none or it is not plain text.
std::string LoginName(std::size_t chars);

}  // namespace kelvaro
