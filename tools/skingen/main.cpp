// kelvaro-skingen GAME_DIR BOARD.txt [SHEET.png]: writes every picture, list,
// text, sound and video file of the game folder, the same bytes on every run.
// kelvaro-skingen --check SKIN_DIR: lists the problems of a hand-made skin.
// kelvaro-skingen --icons HICOLOR_DIR NAME: the program's icon at every size.
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "card_texts.h"
#include "check.h"
#include "files/board_file.h"
#include "icons.h"
#include "output.h"

using namespace kelvaro;
using namespace kelvaro::skingen;

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--check") {
    const auto problems = CheckSkin(argv[2]);
    for (const auto& p : problems) std::cout << p << "\n";
    if (problems.empty()) std::cout << argv[2] << ": skin is complete\n";
    return problems.empty() ? 0 : 1;
  }
  if (argc == 4 && std::string(argv[1]) == "--icons") {
    try {
      WriteIcons(argv[2], argv[3]);
    } catch (const std::exception& e) {
      std::cerr << "kelvaro-skingen: " << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: kelvaro-skingen GAME_DIR BOARD.txt [CONTACT_SHEET.png]\n"
                 "       kelvaro-skingen --check SKIN_DIR\n"
                 "       kelvaro-skingen --icons HICOLOR_DIR NAME\n";
    return 2;
  }
  try {
    std::ifstream in(argv[2]);
    if (!in) throw std::runtime_error(std::string("cannot open ") + argv[2]);
    std::stringstream text;
    text << in.rdbuf();
    const Board board = ParseBoardTable(text.str());
    std::array<std::string, 40> names;
    for (std::size_t i = 0; i < 40; ++i) names[i] = board[i].Name.text();
    SetCardSquareNames(names);

    Output out(argv[1]);
    WriteSharedFiles(out, board);
    WriteSkin(out, SpaceTheme(), board);
    if (argc == 4) WriteContactSheet(out, argv[3]);
    out.sheet().clear();
    WriteSkin(out, AuroraTheme(), board);
    // The second skin has land videos of its own and plays the first's intro.
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    WriteVideos(out, {&SpaceTheme(), &AuroraTheme()});
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    std::cout << "kelvaro-skingen: videos made in " << spent.count() << " s ("
              << static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC
              << " s of processor time)\n";
  } catch (const std::exception& e) {
    std::cerr << "kelvaro-skingen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
