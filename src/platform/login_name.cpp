#include "platform/login_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "core/utf8.h"

namespace kelvaro {

std::string LoginName(std::size_t chars) {
  std::string name;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) name = pw->pw_name;
  if (name.empty()) {
    if (const char* user = std::getenv("USER")) name = user;
  }
  // Login names are plain letters and digits; anything else is not taken.
  for (const char c : name) {
    if (c < 0x21 || c > 0x7e) return "Player";
  }
  if (name.empty()) return "Player";
  return std::string(CutText(name, chars));
}

}  // namespace kelvaro
