#include "files/paths.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace kelvaro {
namespace {

TEST(Paths, ComponentsMatchWithoutRegardToCase) {
  testing::TempFolder dir;
  dir.Write("Skins/Space/Data/Prices.dat", "x");
  dir.Write("Save/a.sav", "x");
  const auto& root = dir.path();
  EXPECT_EQ(ResolvePath(root, "Skins\\space\\Data\\prices.dat"),
            root / "Skins" / "Space" / "Data" / "Prices.dat");
  EXPECT_EQ(ResolvePath(root, "skins/SPACE/data/PRICES.DAT"),
            root / "Skins" / "Space" / "Data" / "Prices.dat");
  // An exact match wins over one that differs in case.
  dir.Write("Skins/space/x.txt", "y");
  EXPECT_EQ(ResolvePath(root, "Skins\\space\\x.txt"), root / "Skins" / "space" / "x.txt");
  // Missing parts are kept as written, so new files can be named.
  EXPECT_EQ(ResolvePath(root, "save\\New.sav"), root / "Save" / "New.sav");
  EXPECT_EQ(ResolvePath(root, "Nowhere\\Data\\x"), root / "Nowhere" / "Data" / "x");
  EXPECT_EQ(ResolvePath(root, "\\Save\\\\a.sav"), root / "Save" / "a.sav");
}

}  // namespace
}  // namespace kelvaro
