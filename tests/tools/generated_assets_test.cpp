// The committed art and the generated kitchen scene are what their generators write: a
// change to a generator that was not run again, or a hand edit of a generated file,
// fails here. (The main scene is written by hand; the scene tests check it.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene_file.h"
#include "tests/engine/harness.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are, so the comparisons are byte for byte. A file that
// cannot be opened reads as empty.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path Source() { return fs::path(sh::assets_dir()).parent_path(); }

// The shell's status is also non-zero when python3 is not found, and the tests then skip instead
// of failing.
bool HavePython() { return std::system("python3 -c 'import sys' >/dev/null 2>&1") == 0; }

// Compares in both directions: each generated file must be committed with the same bytes, and each
// entry in the two sprite folders must still be generated. The second pass finds leftovers of art
// the generator has dropped.
TEST(GeneratedAssets, SpritesFigureAndCustomerAnimatorMatchTheArtGenerator) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  sh::test::TempDir out;
  const std::string cmd = "python3 '" + (Source() / "tools/art/make_art.py").string() + "' --out '" +
                          out.path().string() + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out.path())) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), out.path());
    const fs::path committed = fs::path(sh::assets_dir()) / rel;
    ASSERT_TRUE(fs::exists(committed)) << rel << " is generated but not committed";
    EXPECT_EQ(Read(entry.path()), Read(committed)) << rel << " differs from what tools/art/make_art.py writes";
    ++files;
  }
  // Without this, a generator that wrote nothing would pass the loop above unchecked.
  EXPECT_GT(files, 0);
  for (const char* dir : {"sprites/ui", "sprites/menus"})
    for (const auto& entry : fs::directory_iterator(fs::path(sh::assets_dir()) / dir))
      EXPECT_TRUE(fs::exists(out.path() / fs::relative(entry.path(), sh::assets_dir())))
          << entry.path() << " is committed but no longer generated";
}

TEST(GeneratedAssets, KitchenSceneMatchesTheSceneGenerator) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  sh::test::TempDir out;
  // The generator gets the temporary folder as its assets folder, so the committed scene is not
  // overwritten before it is compared. The customer figure is copied in first, from the committed
  // assets, so this test does not depend on the art generator having run.
  fs::create_directories(out.path() / "templates");
  fs::copy_file(fs::path(sh::assets_dir()) / "templates/CustomerFigure.xml", out.path() / "templates/CustomerFigure.xml");
  const std::string cmd = "python3 '" + (Source() / "tools/scenes/make_gameplay.py").string() + "' --assets '" +
                          out.path().string() + "' >/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_EQ(Read(out.path() / "scenes/GamePlay.xml"), Read(fs::path(sh::assets_dir()) / "scenes/GamePlay.xml"))
      << "assets/scenes/GamePlay.xml differs from what tools/scenes/make_gameplay.py writes";
}

}  // namespace
