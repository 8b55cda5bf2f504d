// A small JSON writer: objects, arrays, whole numbers and strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro::sim {

class JsonWriter {
 public:
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // The key of the next value inside an object.
  void Key(std::string_view key);
  void Number(std::int64_t value);
  // A fraction, with one decimal (measurements, averages).
  void Decimal(double value);
  // Game text is UTF-8 and is written as it is; control characters are
  // escaped, and bytes that are no UTF-8 (a damaged file's) become U+FFFD, so
  // the output is always valid JSON.
  void String(std::string_view text);

  // A key and its value at once.
  void Field(std::string_view key, std::int64_t value) {
    Key(key);
    Number(value);
  }
  void Field(std::string_view key, std::string_view text) {
    Key(key);
    String(text);
  }

  const std::string& Text() const { return out_; }

 private:
  void Open(char c);
  void Close(char c);
  void BeforeValue();
  void Quoted(std::string_view text);

  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
  bool afterKey_ = false;
};

}  // namespace kelvaro::sim
