// The session over the network library, behind the application's NetLink.
#pragma once

#include <memory>

#include "app/net_link.h"

namespace kelvaro {

std::unique_ptr<NetLink> MakeSessionLink();

}  // namespace kelvaro
