// kelvaro-boardgen TABLE OUT: writes a board price file from the readable table.
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/errors.h"
#include "files/board_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kelvaro-boardgen BOARD.txt PRICES.dat\n";
    // Exit code 2 means wrong arguments or a table that cannot be opened; 1 means an exception
    // while parsing or writing.
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "kelvaro-boardgen: cannot open " << argv[1] << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // Parsed before the output path is touched: if this throws, no folder is created and no price
    // file is written.
    const auto board = kelvaro::ParseBoardTable(text.str());
    std::filesystem::create_directories(std::filesystem::path(argv[2]).parent_path());
    kelvaro::WriteBoardFile(argv[2], board);
  } catch (const std::exception& e) {
    std::cerr << "kelvaro-boardgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
