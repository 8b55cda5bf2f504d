// Whole-file reading and crash-safe writing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kelvaro {

// Reads at most `limit` bytes. Throws GameError naming `shownName` when the
// file cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path,
                                        const std::string& shownName, std::size_t limit = SIZE_MAX);

// Writes to a new temporary file of a unique name beside `path` (created
// exclusively, never through a link), flushes it to disk, renames it over
// `path` and flushes the folder, so the old file stays whole until the new
// one is complete and two writers never share a temporary file.
// Throws GameError naming `shownName` on any failure.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     const std::string& shownName);

}  // namespace kelvaro
