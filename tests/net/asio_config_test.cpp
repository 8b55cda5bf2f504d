// Asio first, before any standard header: the order in which some of the
// game's files include it.
#include <asio.hpp>

// Then the rest.
#include <gtest/gtest.h>

namespace kelvaro::net {

// The same facts from a file that includes a standard header first.
bool ProbeAlignedHandlerMemory();
int ProbeDefaultAlign();

namespace {

bool AlignedHandlerMemory() {
#if defined(ASIO_HAS_STD_ALIGNED_ALLOC)
  return true;
#else
  return false;
#endif
}

// Memory Asio takes for a handler in one file and gives back in another
// must be taken and given back the same way, whatever each file included
// first: the sanitizer build stops at the first connection otherwise.
TEST(AsioConfig, EveryFileBuildsTheSameAsio) {
  EXPECT_EQ(AlignedHandlerMemory(), ProbeAlignedHandlerMemory());
  EXPECT_TRUE(AlignedHandlerMemory());
  EXPECT_EQ(static_cast<int>(ASIO_DEFAULT_ALIGN), ProbeDefaultAlign());
  // Taken here, given back there: the same allocator on both sides.
  void* p = asio::aligned_new(64, 100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
  asio::aligned_delete(p);
}

}  // namespace
}  // namespace kelvaro::net
