#include "platform/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>

namespace kelvaro {
namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
using PatternPtr = std::unique_ptr<FcPattern, Freer<FcPattern, FcPatternDestroy>>;
using CharSetPtr = std::unique_ptr<FcCharSet, Freer<FcCharSet, FcCharSetDestroy>>;

std::filesystem::path Lookup(char32_t c) {
  // The system's font list is read once, on the first character looked up.
  static FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  PatternPtr want(FcPatternCreate());
  CharSetPtr chars(FcCharSetCreate());
  if (!want || !chars || !FcCharSetAddChar(chars.get(), c)) return {};
  FcPatternAddCharSet(want.get(), FC_CHARSET, chars.get());
  FcPatternAddBool(want.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, want.get(), &result));
  if (!match) return {};
  // The best match is some font even when none has the character.
  FcCharSet* has = nullptr;
  FcChar8* file = nullptr;
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) != FcResultMatch ||
      !FcCharSetHasChar(has, c) ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
    return {};
  }
  return std::filesystem::path(reinterpret_cast<const char*>(file));
}

}  // namespace

std::filesystem::path SystemFontFor(char32_t c) {
  // Asked from the drawing thread only; a lookup takes milliseconds, so each
  // character is looked up once (a bounded number: a chat line is short).
  static std::map<char32_t, std::filesystem::path> found;
  if (const auto it = found.find(c); it != found.end()) return it->second;
  if (found.size() >= 4096) found.clear();
  return found.emplace(c, Lookup(c)).first->second;
}

}  // namespace kelvaro
