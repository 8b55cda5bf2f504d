#include "app/session_link.h"

namespace kelvaro {

std::unique_ptr<NetLink> MakeSessionLink() {
  return nullptr;
}

}  // namespace kelvaro
