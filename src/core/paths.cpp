/*
 * Builds a real path from the application folder, one component of the game's name at a time.
 * While components are found, each is tried as written and then against the folder's listing;
 * after the first miss the rest is appended without looking at the disk. ResolveIn only converts
 * its folder and calls ResolvePath.
 */
#include "core/paths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelvaro {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path ResolvePath(const std::filesystem::path& appFolder,
                                  std::string_view gamePath) {
  namespace fs = std::filesystem;
  fs::path result = appFolder;
  bool matching = true;
  std::size_t start = 0;
  while (start <= gamePath.size()) {
    std::size_t end = gamePath.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = gamePath.size();
    std::string_view part = gamePath.substr(start, end - start);
    start = end + 1;
    // Leading, doubled or trailing separators give empty parts, so an empty gamePath returns
    // appFolder unchanged.
    if (part.empty() || part == ".") continue;
    if (matching) {
      std::error_code ec;
      if (fs::exists(result / part, ec)) {
        result /= part;
        continue;
      }
      std::vector<std::string> hits;
      // A folder that cannot be listed sets ec, which ends the scan with no hits.
      for (fs::directory_iterator it(result, ec), last; !ec && it != last; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (SameIgnoringCase(name, part)) hits.push_back(std::move(name));
      }
      if (!hits.empty()) {
        // Directory order is unspecified, so the smallest name is taken: for DATA, with Data and
        // data both present, Data wins because 'D' sorts before 'd'.
        result /= *std::min_element(hits.begin(), hits.end());
        continue;
      }
      matching = false;
    }
    result /= part;
  }
  return result;
}

std::filesystem::path ResolveIn(const std::string& appFolder, std::string_view gamePath) {
  return ResolvePath(std::filesystem::path(appFolder), gamePath);
}

}  // namespace kelvaro
