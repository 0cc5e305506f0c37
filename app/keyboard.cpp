#include "app/keyboard.h"

#ifdef STACKHOUSE_HAS_SDL
#include <SDL_keyboard.h>

#include <string>

#include "app/shortcuts.h"
#include "engine/focus.h"
#include "engine/sdl/controllers.h"
#include "engine/sdl/desktop.h"
#include "engine/world.h"

namespace sh {
namespace {

// The key's character as the shortcuts name it (0 for keys that are none).
char KeyOf(int scancode) {
  static const struct {
    SDL_Scancode code;
    char key;
  } keys[] = {{SDL_SCANCODE_1, '1'},          {SDL_SCANCODE_2, '2'},       {SDL_SCANCODE_3, '3'},
              {SDL_SCANCODE_4, '4'},          {SDL_SCANCODE_5, '5'},       {SDL_SCANCODE_6, '6'},
              {SDL_SCANCODE_7, '7'},          {SDL_SCANCODE_Q, 'q'},       {SDL_SCANCODE_W, 'w'},
              {SDL_SCANCODE_E, 'e'},          {SDL_SCANCODE_R, 'r'},       {SDL_SCANCODE_T, 't'},
              {SDL_SCANCODE_Y, 'y'},          {SDL_SCANCODE_U, 'u'},       {SDL_SCANCODE_A, 'a'},
              {SDL_SCANCODE_S, 's'},          {SDL_SCANCODE_D, 'd'},       {SDL_SCANCODE_F, 'f'},
              {SDL_SCANCODE_P, 'p'},          {SDL_SCANCODE_RETURN, '\r'}, {SDL_SCANCODE_KP_ENTER, '\r'},
              {SDL_SCANCODE_BACKSPACE, '\b'}, {SDL_SCANCODE_SPACE, ' '}};
  for (const auto& k : keys)
    if (scancode == k.code) return k.key;
  return 0;
}

// The focus keys: the arrows move the focus, Tab goes through the buttons in reading order
// (Shift+Tab back).
bool FocusMoveOf(int scancode, FocusMove& how) {
  switch (scancode) {
    case SDL_SCANCODE_UP:
      how = FocusMove::up;
      return true;
    case SDL_SCANCODE_DOWN:
      how = FocusMove::down;
      return true;
    case SDL_SCANCODE_LEFT:
      how = FocusMove::left;
      return true;
    case SDL_SCANCODE_RIGHT:
      how = FocusMove::right;
      return true;
    case SDL_SCANCODE_TAB:
      how = (SDL_GetModState() & KMOD_SHIFT) ? FocusMove::previous : FocusMove::next;
      return true;
    default:
      return false;
  }
}

// A tap on the focused button, where a finger would land; false when nothing is focused.
bool TapFocused(const World& world) {
  Vec2 at;
  if (!focus().shown() || !focus().tap_point(world, at)) return false;
  desktop_tap_at(at);
  return true;
}

void TapShortcut(char key) {
  World* world = current_world_or_null();
  Vec2 at;
  std::string why;
  if (world && game::ShortcutTap(*world, key, at, why)) desktop_tap_at(at);
}

}  // namespace

void install_keyboard_shortcuts() {
  set_desktop_key_hook([](int scancode, bool pressed, bool repeat) {
    World* world = current_world_or_null();
    if (FocusMove how; FocusMoveOf(scancode, how)) {
      if (pressed && world) focus().move(*world, how);
      return true;
    }
    const char key = KeyOf(scancode);
    // Enter taps the focused button while the focus is drawn, and is the championship's
    // SUBMIT otherwise.
    if (key == '\r' && pressed && !repeat && world && TapFocused(*world)) return true;
    if (game::ShortcutButton(key).empty()) return false;
    if (pressed && !repeat) TapShortcut(key);
    return true;
  });
  set_desktop_pad_hook([](PadButton button, bool pressed) {
    World* world = current_world_or_null();
    if (!world) return;
    switch (button) {
      case PadButton::up:
      case PadButton::down:
      case PadButton::left:
      case PadButton::right:
        if (pressed)
          focus().move(*world, button == PadButton::up     ? FocusMove::up
                               : button == PadButton::down ? FocusMove::down
                               : button == PadButton::left ? FocusMove::left
                                                           : FocusMove::right);
        break;
      case PadButton::a:
        // The first A shows where the focus is; then A taps it.
        if (pressed && !TapFocused(*world)) focus().move(*world, FocusMove::next);
        break;
      case PadButton::b:
        if (!pressed) world->press_back();  // as the back key, on release
        break;
      case PadButton::start:
        if (pressed) TapShortcut('p');
        break;
      case PadButton::left_shoulder:
        if (pressed) TapShortcut('<');
        break;
      case PadButton::right_shoulder:
        if (pressed) TapShortcut('>');
        break;
    }
  });
}

}  // namespace sh
#else
namespace sh {
void install_keyboard_shortcuts() {}
}  // namespace sh
#endif
