#include "files/paths.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::vector<std::string> Components(std::string_view gamePath) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= gamePath.size()) {
    std::size_t end = gamePath.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = gamePath.size();
    std::string_view part = gamePath.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

// The entries of `dir` that `part` names: the exact name first, then the ones
// that differ only in case, in name order.
std::vector<std::string> Candidates(const fs::path& dir, const std::string& part) {
  std::vector<std::string> hits;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), last; !ec && it != last; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name != part && SameIgnoringCase(name, part)) hits.push_back(std::move(name));
  }
  std::sort(hits.begin(), hits.end());
  if (fs::exists(dir / part, ec)) hits.insert(hits.begin(), part);
  return hits;
}

// Depth-first: the first spelling under which the whole path exists.
bool Find(const fs::path& at, const std::vector<std::string>& parts, std::size_t i,
          fs::path& found) {
  if (i == parts.size()) {
    found = at;
    return true;
  }
  for (const std::string& name : Candidates(at, parts[i])) {
    if (Find(at / name, parts, i + 1, found)) return true;
  }
  return false;
}

}  // namespace

std::filesystem::path ResolvePath(const std::filesystem::path& appFolder,
                                  std::string_view gamePath) {
  const auto parts = Components(gamePath);
  fs::path found;
  if (Find(appFolder, parts, 0, found)) return found;
  // Nothing exists under any spelling: follow the existing folders as far as
  // they go and keep the rest as written, so new files can be named.
  fs::path result = appFolder;
  std::size_t i = 0;
  for (; i < parts.size(); ++i) {
    const auto c = Candidates(result, parts[i]);
    if (c.empty()) break;
    result /= c.front();
  }
  for (; i < parts.size(); ++i) result /= parts[i];
  return result;
}

bool PlainFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::filesystem::path ResolveIn(const std::string& appFolder, std::string_view gamePath) {
  return ResolvePath(std::filesystem::path(appFolder), gamePath);
}

}  // namespace kelvaro
