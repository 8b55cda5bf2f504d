// The seat keys this computer holds, one file per game and seat in its data
// folder (Seats/<game>-<name>.key), so that a program started again (after a
// crash, a kill, a reboot) takes its seat back without asking, and several
// players started from one folder never mix their keys up. A key is a
// secret: the file is written for its owner alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "net/session.h"

namespace kelvaro::net {

class SeatKeys {
 public:
  // No folder: keys are kept in memory only.
  explicit SeatKeys(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  std::optional<SeatKey> Find(std::uint64_t game, std::string_view name) const;
  // Keeps the key (a write that fails keeps it in memory only).
  void Keep(std::uint64_t game, std::string_view name, const SeatKey& key);

 private:
  std::filesystem::path FileOf(std::uint64_t game, std::string_view name) const;
  std::filesystem::path folder_;
  // The last key kept, for a folder that cannot be written.
  std::optional<std::tuple<std::uint64_t, std::string, SeatKey>> last_;
};

}  // namespace kelvaro::net
