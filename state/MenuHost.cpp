/*
 * Finds the menu host among a canvas's components by dynamic type, and gives a scene's object need
 * that same search as its test.
 */
#include "state/MenuHost.h"

#include "platform/needs.h"
#include "platform/object.h"

namespace game {

MenuHost* MenuHost::On(sh::Object* canvas) {
  if (!canvas) return nullptr;
  for (const auto& c : canvas->components())
    if (auto* host = dynamic_cast<MenuHost*>(c.get())) return host;
  return nullptr;
}

sh::NeedInfo& MenuHost::Needed(sh::NeedInfo& n) {
  n.part = sh::NeedPart::component;
  n.component = "MenuHost";
  n.has_part = [](sh::Object& o) { return On(&o) != nullptr; };
  return n;
}

}  // namespace game
