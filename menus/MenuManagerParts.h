// What the units of MenuManager share among themselves (menus/MenuManager*.cpp); no other
// component includes it.
#pragma once

#include <string_view>

#include "menus/Menu.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "state/GlobalVariables.h"

namespace game::menu_parts {

inline Menu* MenuOf(sh::Object* o) { return o ? o->get_component<Menu>() : nullptr; }

using G = GlobalVariables;

inline constexpr const char* kWorldCards = "Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/WorldsHolder/";
inline constexpr const char* kMessageBody = "PopUps/PopUpMessage/AnimationHolder/Body/";

inline sh::Text* TextOf(sh::Object* o) { return o ? o->text() : nullptr; }
inline sh::Text* TextNamed(std::string_view path) { return TextOf(sh::find_object(path)); }

}  // namespace game::menu_parts
