#include "app/keyboard.h"

#ifdef STACKHOUSE_HAS_SDL
#include <SDL_scancode.h>

#include <string>

#include "engine/console.h"
#include "engine/sdl/desktop.h"
#include "platform/object.h"

namespace sh {
namespace {

// The button a key stands for, as a console path; empty for other keys.
std::string ButtonFor(int scancode) {
  static const SDL_Scancode first_row[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                           SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7};
  static const SDL_Scancode second_row[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R,
                                            SDL_SCANCODE_T, SDL_SCANCODE_Y, SDL_SCANCODE_U};
  static const SDL_Scancode sides[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F};
  for (int i = 0; i < 7; ++i) {
    if (scancode == first_row[i]) return "IngredientsHolder/#" + std::to_string(i) + "/#0";
    if (scancode == second_row[i]) return "IngredientsHolder/#" + std::to_string(i + 7) + "/#0";
  }
  for (int i = 0; i < 4; ++i)
    if (scancode == sides[i]) return "SideFoodsHolder/#" + std::to_string(i) + "/#0";
  if (scancode == SDL_SCANCODE_P) return "ButtonPause";
  return {};
}

}  // namespace

void install_keyboard_shortcuts() {
  set_desktop_key_hook([](int scancode, bool pressed, bool repeat) {
    const std::string path = ButtonFor(scancode);
    if (path.empty()) return false;
    if (pressed && !repeat)
      if (Object* o = Console::resolve(path); o && o->button()) o->button()->click(*o);
    return true;
  });
}

}  // namespace sh
#else
namespace sh {
void install_keyboard_shortcuts() {}
}  // namespace sh
#endif
