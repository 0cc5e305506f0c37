// Shared pieces of the menu tests: a small main menu written as text (the panels the
// back key acts on, each a Menu with the pop-up animator), an assets folder whose scene
// list the test decides, and short readers of a panel's state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene_file.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "platform/animator.h"
#include "platform/object.h"
#include "tests/engine/harness.h"

namespace game::test {

// One panel: a Menu, the pop-up animator (with "IsOpen") and the parts it animates.
inline std::string PanelXml(const std::string& name, const std::string& inside = {}) {
  return "<object name=\"" + name +
         "\" active=\"0\" stretch=\"1\"><animator controller=\"PopUp\"/>"
         "<component class=\"Menu\"/><object name=\"Backdrop\" stretch=\"1\"><image/></object>"
         "<object name=\"AnimationHolder\" size=\"600,600\">" +
         inside + "</object></object>";
}

inline const char* const kMainMenus[] = {"ShopHolder", "WorldChooserMenu", "LevelChooserMenu"};
inline const char* const kMainPopUps[] = {"PopUpCrossPromotionOfferWall",
                                          "PopUpSettings",
                                          "PopUpInterstitial",
                                          "PopUpDoubleCoins",
                                          "PopUpRate",
                                          "PopUpMessage"};

// The main menu's canvas with every panel its back-key table names, all closed. The
// message pop-up has its title and message labels. `scene` names the scene: the menu
// manager picks its back-key table by that name.
inline std::string MenuSceneXml(const std::string& scene = "MainScene") {
  std::string xml = "<scene name=\"" + scene +
                    "\"><object name=\"Canvas\" stretch=\"1\">"
                    "<component class=\"MenuManager\"/><object name=\"Menus\" stretch=\"1\">";
  for (const char* m : kMainMenus) xml += PanelXml(m);
  xml += "</object><object name=\"PopUps\" stretch=\"1\">";
  for (const char* p : kMainPopUps) {
    const std::string message =
        std::string(p) != "PopUpMessage"
            ? std::string()
            : "<object name=\"Body\"><object name=\"HeaderHolder\"><object name=\"TextHeader\"><text>Title</text>"
              "</object></object><object name=\"ContentHolder\"><object name=\"TextBG\"><object name=\"TextMessage\">"
              "<text>Message</text></object></object></object></object>";
    xml += PanelXml(p, message);
  }
  xml += "</object></object></scene>";
  return xml;
}

// The panel of that name below "Canvas/Menus" or "Canvas/PopUps", active or not.
inline sh::Object* Panel(const std::string& name) {
  sh::Object* canvas = sh::find_object("Canvas");
  if (!canvas) return nullptr;
  if (sh::Object* m = canvas->find("Menus/" + name)) return m;
  return canvas->find("PopUps/" + name);
}

inline bool IsOpen(sh::Object* panel) {
  Menu* m = panel ? panel->get_component<Menu>() : nullptr;
  return m && m->IsOpen();
}

// What the player can tell of a panel: switched on, and opening (IsOpen) or not.
struct PanelState {
  bool active = false;
  bool open = false;
  bool operator==(const PanelState&) const = default;
};
inline PanelState StateOf(sh::Object* panel) { return {panel && panel->active_self(), IsOpen(panel)}; }
inline std::ostream& operator<<(std::ostream& os, const PanelState& s) {
  return os << (s.active ? "active" : "inactive") << (s.open ? "+open" : "+closed");
}

inline MenuManager& Manager() { return *sh::find_object("Canvas")->get_component<MenuManager>(); }

// An assets folder of the test's own, set before the engine is made: the game's real
// sprites, animations, templates and tables, and the game's scenes but "MainScene",
// which does not exist until the test writes one. Restores the real folder at the end.
class OwnAssets {
 public:
  OwnAssets() : real_(sh::assets_dir()) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(real_)) {
      if (entry.path().filename() == "scenes") continue;
      fs::create_directory_symlink(entry.path(), dir_.path() / entry.path().filename());
    }
    fs::create_directories(dir_.path() / "scenes");
    for (const auto& entry : fs::directory_iterator(fs::path(real_) / "scenes"))
      if (entry.path().stem() != "MainScene")
        fs::create_symlink(entry.path(), dir_.path() / "scenes" / entry.path().filename());
    sh::set_assets_dir(dir_.path().string());
  }
  ~OwnAssets() { sh::set_assets_dir(real_); }
  OwnAssets(const OwnAssets&) = delete;
  OwnAssets& operator=(const OwnAssets&) = delete;

  // A scene with one root object named `root`.
  void WriteScene(const std::string& name, const std::string& root) {
    std::ofstream(dir_.path() / "scenes" / (name + ".xml"))
        << "<scene name=\"" << name << "\"><object name=\"" << root << "\"/></scene>";
  }

 private:
  std::string real_;
  sh::test::TempDir dir_;
};

}  // namespace game::test
