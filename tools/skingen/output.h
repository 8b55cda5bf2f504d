// Writing the generated files, and the list of pictures for the contact sheet.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/board_file.h"
#include "platform/bitmap.h"
#include "platform/image_list_file.h"
#include "theme.h"

namespace kelvaro::skingen {

class Output {
 public:
  explicit Output(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  // Writes only when the bytes differ, so rebuilding leaves file times alone.
  void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes);
  void Bmp(const std::string& relative, const Bitmap& b, bool sheet = true);
  void Text(const std::string& relative, const std::string& text);
  void Il(const std::string& relative, const std::vector<ImageListFileItem>& items,
          const std::string& resource);

  struct Shown {
    std::string name;
    Bitmap picture;
  };
  std::vector<Shown>& sheet() { return sheet_; }

 private:
  std::filesystem::path root_;
  std::vector<Shown> sheet_;
};

void WriteSkin(Output& out, const Theme& theme, const Board& board);
void WriteSharedFiles(Output& out, const Board& board);
// The skins' land videos, and the first skin's intro.
void WriteVideos(Output& out, const std::vector<const Theme*>& skins);
std::vector<std::uint8_t> ClickSound();
Bitmap BoardScene(Output& out, const std::string& skin);
Bitmap MenuScene(Output& out);
void WriteContactSheet(Output& out, const std::filesystem::path& png);

}  // namespace kelvaro::skingen
