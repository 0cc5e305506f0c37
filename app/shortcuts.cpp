/*
 * Turns a key into a console path by its place in a row string, then resolves that path to an
 * object with an interactable button and asks where a tap on it would land. The first check that
 * fails ends the attempt with its own reason.
 */
#include "app/shortcuts.h"

#include <cstring>

#include "engine/console.h"
#include "engine/hit_test.h"
#include "platform/object.h"

namespace game {

std::string ShortcutButton(char key) {
  static const char first_row[] = "1234567";
  static const char second_row[] = "qwertyu";
  static const char sides[] = "asdf";
  // strchr also matches the closing zero of a string, so without this check key 0 would be found
  // at index 7 and give "IngredientsHolder/#7/#0".
  if (key == 0) return {};
  if (const char* p = std::strchr(first_row, key)) return "IngredientsHolder/#" + std::to_string(p - first_row) + "/#0";
  // The second row counts on from the first row's seven: 'e' is at index 2 and gives #9.
  if (const char* p = std::strchr(second_row, key))
    return "IngredientsHolder/#" + std::to_string(p - second_row + 7) + "/#0";
  if (const char* p = std::strchr(sides, key)) return "SideFoodsHolder/#" + std::to_string(p - sides) + "/#0";
  if (key == 'p') return "ButtonPause";
  // The championship's two controls: Enter submits, Backspace undoes.
  if (key == '\r') return "SubmitHolder/ButtonSubmit";
  if (key == '\b') return "ButtonUndo";
  return {};
}

bool ShortcutTap(const sh::World& world, char key, sh::Vec2& at, std::string& why) {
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
