/*
 * Turns key presses in the desktop window into taps: KeyOf() maps a scancode to a character, the
 * shortcut functions find its button and position, and the desktop code taps there. Builds without
 * SDL get an empty function, so callers need no condition of their own.
 */
#include "app/keyboard.h"

#ifdef STACKHOUSE_HAS_SDL
#include <SDL_keyboard.h>

#include <string>

#include "app/shortcuts.h"
#include "engine/sdl/desktop.h"
#include "engine/world.h"

namespace sh {
namespace {

// The key's character as the shortcuts name it (0 for keys that are none).
char KeyOf(int scancode) {
  // Scancodes name key positions, so the shortcuts stay in place on other keyboard layouts. Return
  // and keypad Enter share '\r'.
  static const struct {
    SDL_Scancode code;
    char key;
  } keys[] = {
      {SDL_SCANCODE_1, '1'},         {SDL_SCANCODE_2, '2'},         {SDL_SCANCODE_3, '3'}, {SDL_SCANCODE_4, '4'},
      {SDL_SCANCODE_5, '5'},         {SDL_SCANCODE_6, '6'},         {SDL_SCANCODE_7, '7'}, {SDL_SCANCODE_Q, 'q'},
      {SDL_SCANCODE_W, 'w'},         {SDL_SCANCODE_E, 'e'},         {SDL_SCANCODE_R, 'r'}, {SDL_SCANCODE_T, 't'},
      {SDL_SCANCODE_Y, 'y'},         {SDL_SCANCODE_U, 'u'},         {SDL_SCANCODE_A, 'a'}, {SDL_SCANCODE_S, 's'},
      {SDL_SCANCODE_D, 'd'},         {SDL_SCANCODE_F, 'f'},         {SDL_SCANCODE_P, 'p'}, {SDL_SCANCODE_RETURN, '\r'},
      {SDL_SCANCODE_KP_ENTER, '\r'}, {SDL_SCANCODE_BACKSPACE, '\b'}};
  for (const auto& k : keys)
    if (scancode == k.code) return k.key;
  return 0;
}

}  // namespace

void install_keyboard_shortcuts() {
  set_desktop_key_hook([](int scancode, bool pressed, bool repeat) {
    const char key = KeyOf(scancode);
    // False is only for keys without a button. Releases, repeats and presses that find no target
    // return true without tapping.
    if (game::ShortcutButton(key).empty()) return false;
    World* world = current_world_or_null();
    Vec2 at;
    std::string why;
    if (pressed && !repeat && world && game::ShortcutTap(*world, key, at, why)) desktop_tap_at(at);
    return true;
  });
}

}  // namespace sh
#else
namespace sh {
void install_keyboard_shortcuts() {}
}  // namespace sh
#endif
