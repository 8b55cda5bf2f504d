#include "net/names.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <mutex>

#include "core/utf8.h"

namespace kelvaro::net {
namespace {

// Marks stacked on one letter beyond these draw over the lines around it.
constexpr int kMarksPerLetter = 2;

bool Dropped(char32_t cp) {
  const auto c = static_cast<UChar32>(cp);
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:  // C0, C1
    case U_FORMAT_CHAR:   // direction marks and overrides, zero-width joiners, tags
    case U_SURROGATE:     // never well-formed UTF-8, listed for completeness
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:  // and the noncharacters
      return true;
    default:
      // Fillers, variation selectors and the like: nothing to see.
      return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
  }
}

bool Mark(char32_t cp) {
  const auto t = u_charType(static_cast<UChar32>(cp));
  return t == U_NON_SPACING_MARK || t == U_ENCLOSING_MARK;
}

bool Space(char32_t cp) {
  const auto t = u_charType(static_cast<UChar32>(cp));
  return t == U_SPACE_SEPARATOR || t == U_LINE_SEPARATOR || t == U_PARAGRAPH_SEPARATOR;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  while (!utf8.empty()) {
    char32_t cp = 0;
    std::size_t n = DecodeChar(utf8, cp);
    if (n == 0) {
      cp = '?';
      n = 1;
    }
    utf8.remove_prefix(n);
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      out += static_cast<char16_t>(U16_LEAD(cp));
      out += static_cast<char16_t>(U16_TRAIL(cp));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size();) {
    UChar32 cp = 0;
    U16_NEXT(utf16.data(), i, utf16.size(), cp);
    AppendUtf8(out, cp < 0 ? U'?' : static_cast<char32_t>(cp));
  }
  return out;
}

// An ICU call that writes UTF-16 into a buffer, asked first how much room
// it needs; empty when it fails.
template <typename Call>
std::u16string Written(Call call) {
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = call(nullptr, 0, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
  std::u16string out(static_cast<std::size_t>(n), u'\0');
  status = U_ZERO_ERROR;
  call(reinterpret_cast<UChar*>(out.data()), n, &status);
  if (U_FAILURE(status)) return {};
  return out;
}

std::u16string Folded(const std::u16string& text) {
  return Written([&](UChar* dest, int32_t room, UErrorCode* status) {
    return u_strFoldCase(dest, room, reinterpret_cast<const UChar*>(text.data()),
                         static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, status);
  });
}

// The case-folded skeleton of a text; empty when ICU cannot make one.
std::u16string Skeleton(const std::u16string& text) {
  static std::once_flag once;
  static USpoofChecker* checker = nullptr;
  std::call_once(once, [] {
    UErrorCode status = U_ZERO_ERROR;
    checker = uspoof_open(&status);
    if (U_FAILURE(status)) checker = nullptr;
  });
  if (!checker || text.empty()) return {};
  const std::u16string skeleton = Written([&](UChar* dest, int32_t room, UErrorCode* status) {
    return uspoof_getSkeleton(checker, 0, reinterpret_cast<const UChar*>(text.data()),
                              static_cast<int32_t>(text.size()), dest, room, status);
  });
  return Folded(skeleton);
}

}  // namespace

std::string CleanLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int marks = 0;
  while (!text.empty()) {
    // A terminal's escape sequence goes whole: ESC "[" ... final letter.
    if (text.size() >= 2 && text[0] == '\x1B' && text[1] == '[') {
      std::size_t end = 2;
      while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
      text.remove_prefix(std::min(end + 1, text.size()));
      continue;
    }
    char32_t cp = 0;
    const std::size_t n = DecodeChar(text, cp);
    if (n == 0) {
      out += '?';
      marks = 0;
      text.remove_prefix(1);
      continue;
    }
    text.remove_prefix(n);
    if (cp == '\t' || cp == '\n' || cp == '\r' || Space(cp)) {
      out += ' ';
      marks = 0;
    } else if (Dropped(cp)) {
      continue;
    } else if (Mark(cp)) {
      if (++marks <= kMarksPerLetter) AppendUtf8(out, cp);
    } else {
      AppendUtf8(out, cp);
      marks = 0;
    }
  }
  // The composed form; the text as it stands when ICU cannot.
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return out;
  const std::u16string in = ToUtf16(out);
  const std::u16string composed = Written([&](UChar* dest, int32_t room, UErrorCode* st) {
    return unorm2_normalize(nfc, reinterpret_cast<const UChar*>(in.data()),
                            static_cast<int32_t>(in.size()), dest, room, st);
  });
  return in.empty() || !composed.empty() ? ToUtf8(composed) : out;
}

std::string CleanName(std::string_view name) {
  const std::string line = CleanLine(name);
  std::string out;
  for (char c : line) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool NamesLookAlike(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const std::u16string ta = ToUtf16(a), tb = ToUtf16(b);
  // The skeletons as written ("I" looks like "l" before it is folded to
  // "i"), and of the folded names ("RINGS" and "Rings").
  const std::u16string sa = Skeleton(ta), sb = Skeleton(tb);
  if (!sa.empty() && sa == sb) return true;
  const std::u16string fa = Skeleton(Folded(ta)), fb = Skeleton(Folded(tb));
  return !fa.empty() && fa == fb;
}

}  // namespace kelvaro::net
