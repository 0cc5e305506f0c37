#include "app/shortcuts.h"

#include <cstring>

#include "engine/console.h"
#include "engine/hit_test.h"
#include "kitchen/TipsCollect.h"
#include "platform/object.h"

namespace game {

const char* const kTipsHolder = "Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips";

std::string ShortcutButton(char key) {
  static const char first_row[] = "1234567";
  static const char second_row[] = "qwertyu";
  static const char sides[] = "asdf";
  if (key == 0) return {};
  if (const char* p = std::strchr(first_row, key)) return "IngredientsHolder/#" + std::to_string(p - first_row) + "/#0";
  if (const char* p = std::strchr(second_row, key))
    return "IngredientsHolder/#" + std::to_string(p - second_row + 7) + "/#0";
  if (const char* p = std::strchr(sides, key)) return "SideFoodsHolder/#" + std::to_string(p - sides) + "/#0";
  if (key == 'p') return "ButtonPause";
  // The championship's two controls: Enter submits, Backspace undoes.
  if (key == '\r') return "SubmitHolder/ButtonSubmit";
  if (key == '\b') return "ButtonUndo";
  if (key == ' ') return kTipsHolder;
  // A controller's shoulder buttons turn the world carousel as its arrows do.
  if (key == '<') return "ArrowLeft";
  if (key == '>') return "ArrowRight";
  return {};
}

namespace {

// Space takes the oldest tip on the counter that a tap reaches (tips are added in the order
// they are left), passing over one already collected and on its way to the coins.
bool OldestTipTap(const sh::World& world, sh::Vec2& at, std::string& why) {
  const sh::Object* tips = sh::Console::resolve(kTipsHolder);
  if (!tips) {
    why = std::string("no tips at '") + kTipsHolder + "'";
    return false;
  }
  for (int i = 0; i < tips->child_count(); ++i) {
    const sh::Object* tip = tips->child(i);
    const auto* collect = tip ? tip->get_component<TipsCollect>() : nullptr;
    if (collect && collect->collected) continue;  // already on its way to the coins
    if (tip && tip->button() && tip->button()->interactable && sh::tap_point(world, *tip, at, why)) return true;
  }
  why = "no tip on the counter can be taken";
  return false;
}

}  // namespace

bool ShortcutTap(const sh::World& world, char key, sh::Vec2& at, std::string& why) {
  if (key == ' ') return OldestTipTap(world, at, why);
  const std::string path = ShortcutButton(key);
  if (path.empty()) {
    why = std::string("'") + key + "' is no shortcut";
    return false;
  }
  const sh::Object* o = sh::Console::resolve(path);
  if (!o || !o->button()) {
    why = "no button at '" + path + "'";
    return false;
  }
  if (!o->button()->interactable) {
    why = "'" + o->path() + "' is not interactable";
    return false;
  }
  return sh::tap_point(world, *o, at, why);
}

}  // namespace game
