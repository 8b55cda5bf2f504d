/*
 * Builds the JSON text by appending to one string. Keys and values first pass through BeforeValue,
 * which decides on the comma from two pieces of state: the stack of open containers and whether a
 * key was just written. Callers keep the order: a key before each value in an object, and a Close
 * for each Open.
 */
#include "sim/json_writer.h"

#include <cmath>
#include <cstdio>

#include "core/utf8.h"

namespace kelvaro::sim {

void JsonWriter::BeforeValue() {
  // Key has already placed the comma: in {"a":1,"b":2} it comes before "b", and the 2 follows its
  // colon directly.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  // Outside any container the stack is empty and no comma is due.
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void JsonWriter::Open(char c) {
  BeforeValue();
  out_ += c;
  first_.push_back(true);
}

void JsonWriter::Close(char c) {
  // Needs a container still open; popping an empty vector is undefined.
  first_.pop_back();
  out_ += c;
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  Quoted(key);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Decimal(double value) {
  BeforeValue();
  char buf[64];
  // JSON has no form for NaN or infinity, so they are written as 0.0.
  std::snprintf(buf, sizeof buf, "%.1f", std::isfinite(value) ? value : 0.0);
  out_ += buf;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  Quoted(text);
}

void JsonWriter::Quoted(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  out_ += '"';
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.front());
    char32_t cp = 0;
    const std::size_t n = DecodeChar(text, cp);
    if (n == 0) {
      out_ += "\\ufffd";
      // Skips just one byte, so decoding resumes at the very next one and valid text after a
      // damaged byte survives.
      text.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      out_ += "\\u00";
      out_ += kHex[c >> 4];
      out_ += kHex[c & 15];
    } else {
      out_ += text.substr(0, n);
    }
    text.remove_prefix(n);
  }
  out_ += '"';
}

}  // namespace kelvaro::sim
