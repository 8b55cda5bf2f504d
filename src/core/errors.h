// The error a failed operation raises. The window shows its message in the
// standard error box; the operation stops and the program goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace kelvaro {

class GameError : public std::runtime_error {
 public:
  explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelvaro
