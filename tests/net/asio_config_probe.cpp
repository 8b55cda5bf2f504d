// A standard header first, then Asio: the other order the game's files use.
#include <cstdlib>
#include <string>

// Asio after them.
#include <asio.hpp>

namespace kelvaro::net {

bool ProbeAlignedHandlerMemory() {
#if defined(ASIO_HAS_STD_ALIGNED_ALLOC)
  return true;
#else
  return false;
#endif
}

int ProbeDefaultAlign() {
  return static_cast<int>(ASIO_DEFAULT_ALIGN);
}

}  // namespace kelvaro::net
