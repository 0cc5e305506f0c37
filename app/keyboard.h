// The keyboard shortcuts of app/shortcuts.h in the desktop window: a key press becomes a
// press and release of the pointer where a player would tap the key's button.
#pragma once

namespace sh {
void install_keyboard_shortcuts();
}
