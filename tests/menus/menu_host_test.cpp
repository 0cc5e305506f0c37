// The kitchen, its clock and the rate prompt reach the menus through the menu host on the
// scene's "Canvas" (the menu manager): a scene file whose canvas carries no menu manager is
// refused when it loads, with a line for each component that needs one, and the old scene
// stays; the same file with its menu manager loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "platform/scene.h"
#include "tests/engine/harness.h"
#include "tests/menus/menu_fixture.h"
#include "tests/support/game_reset.h"

namespace game::test {
namespace {

std::string ReadScene(const std::string& name) {
  std::ifstream in(std::filesystem::path(sh::assets_dir()) / "scenes" / (name + ".xml"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The scene's text without the menu manager's component element on its canvas.
std::string WithoutMenuManager(std::string xml) {
  const std::string open = "<component class=\"MenuManager\"";
  const size_t at = xml.find(open);
  if (at == std::string::npos) return xml;
  const size_t tag_end = xml.find('>', at);
  size_t end = tag_end + 1;
  if (xml[tag_end - 1] != '/') end = xml.find("</component>", tag_end) + std::string("</component>").size();
  return xml.erase(at, end - at);
}

struct Case {
  const char* scene;
  std::vector<const char*> needing;  // the components the refusal names
};

TEST(MenuHost, ACanvasWithoutTheMenuManagerIsRefusedNamingWhoNeedsIt) {
  const Case cases[] = {
      {"GamePlay", {"LevelGenerator", "LevelTimer"}},
      {"MainScene", {"Rate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    sh::register_game_components();
    ResetGameClassFields();
    const std::string real = ReadScene(c.scene);
    ASSERT_NE(real.find("class=\"MenuManager\""), std::string::npos);
    OwnAssets assets;
    const std::string with = std::string(c.scene) + "WithMenus", without = std::string(c.scene) + "WithoutMenus";
    const auto write = [](const std::string& name, const std::string& text) {
      std::ofstream(std::filesystem::path(sh::assets_dir()) / "scenes" / (name + ".xml")) << text;
    };
    write(with, real);
    write(without, WithoutMenuManager(real));
    sh::test::Harness h;

    std::string error;
    ASSERT_TRUE(h.world().load_now(with, &error)) << error;
    EXPECT_FALSE(h.world().load_now(without, &error));
    for (const char* who : c.needing)
      EXPECT_NE(error.find(without + ".xml: " + who +
                           " needs 'Canvas' with a MenuHost component: it has no MenuHost component"),
                std::string::npos)
          << who << " in: " << error;
    EXPECT_EQ(sh::active_scene_name(), c.scene) << "the scene that loaded stays";
  }
}

}  // namespace
}  // namespace game::test
