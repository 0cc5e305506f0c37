/*
 * Opens and closes a panel by setting one animator parameter, and lets animations or buttons
 * switch scene objects off.
 */
#include "menus/Menu.h"

#include "platform/animator.h"
#include "platform/object.h"

namespace game {

void Menu::bind(sh::ClassBinder<Menu>& b) {
  SH_OP(b, ResetObject);
  SH_OP(b, DisableObject);
  b.property("IsOpen", &Menu::IsOpen, &Menu::SetIsOpen);
}

void Menu::created() {
  _animtor = object().animator();
  // Zero offsets put the panel's edges exactly on its anchors.
  object().rect().set_offset_min({0, 0});
  object().rect().set_offset_max({0, 0});
}

// A panel without an animator reads as closed.
bool Menu::IsOpen() const { return _animtor && _animtor->get_bool("IsOpen"); }

void Menu::SetIsOpen(bool open) {
  if (_animtor) _animtor->set_bool("IsOpen", open);
}

void Menu::ResetObject() { object().set_active(false); }

void Menu::DisableObject(std::string name) {
  if (sh::Object* o = sh::find_object(name); o && o->active_self()) o->set_active(false);
}

}  // namespace game
