#include "app/shortcuts.h"

#include "engine/console.h"
#include "engine/hit_test.h"
#include "engine/scene_file.h"
#include "kitchen/TipsCollect.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "state/Catalogue.h"

namespace game {

const char* const kTipsHolder = "Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips";

namespace {

// The counter's keys, from the catalogue of the process's assets folder: the keys answer
// before the engine runs too (the window maps them as it starts).
const Catalogue& CounterKeys() {
  static const Catalogue keys = [] {
    std::string error;
    auto read = Catalogue::Load(sh::Resources(sh::assets_dir()), &error);
    if (!read) sh::log_error("the counter has no keys: " + error);
    return read ? *read : Catalogue{};
  }();
  return keys;
}

}  // namespace

std::string ShortcutButton(char key) {
  if (key == 0) return {};
  // The counter's ingredients and side foods carry their keys in the catalogue.
  if (std::string button = CounterKeys().ButtonOfKey(key); !button.empty()) return button;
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
