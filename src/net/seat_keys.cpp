/*
 * Stores and finds the key for a game and player name. Keep puts it in memory first and then tries
 * the disk; Find looks in the same order, and both reach the file through FileOf, so they agree on
 * its name.
 */
#include "net/seat_keys.h"

#include <fstream>

#include "files/file_io.h"

namespace kelvaro::net {
namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string Hex(std::span<const std::uint8_t> b) {
  std::string out;
  for (std::uint8_t c : b) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

}  // namespace

std::filesystem::path SeatKeys::FileOf(std::uint64_t game, std::string_view name) const {
  std::uint8_t id[8];
  // Highest byte first, so game 1 becomes 0000000000000001.
  for (int i = 0; i < 8; ++i) id[i] = static_cast<std::uint8_t>(game >> (56 - 8 * i));
  // The name in hexadecimal: any name makes a plain file name.
  const auto* n = reinterpret_cast<const std::uint8_t*>(name.data());
  return folder_ / "Seats" / (Hex(id) + "-" + Hex(std::span(n, name.size())) + ".key");
}

std::optional<SeatKey> SeatKeys::Find(std::uint64_t game, std::string_view name) const {
  // Memory holds one key only, and the name must match exactly, case included.
  if (last_ && std::get<0>(*last_) == game && std::get<1>(*last_) == name) {
    return std::get<2>(*last_);
  }
  if (folder_.empty()) return std::nullopt;
  try {
    // The limit is one byte above a key's size, so an overlong file cannot pass as a key.
    const auto bytes = ReadFileBytes(FileOf(game, name), "seat key", kSeatKeyBytes + 1);
    if (bytes.size() != kSeatKeyBytes) return std::nullopt;
    SeatKey key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void SeatKeys::Keep(std::uint64_t game, std::string_view name, const SeatKey& key) {
  last_.emplace(game, std::string(name), key);
  if (folder_.empty()) return;
  try {
    // Folder errors land here unread; the write below still gets its try.
    std::error_code ec;
    std::filesystem::create_directories(folder_ / "Seats", ec);
    std::filesystem::permissions(folder_ / "Seats", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    WriteFileAtomic(FileOf(game, name), key, "seat key");
  } catch (const std::exception&) {
    // Kept in memory: this run still takes its seat back.
  }
}

}  // namespace kelvaro::net
