// Keyboard shortcuts for a desktop player, outside the game's code: the counter's
// buttons and the pause button as keys.
//   1 2 3 4 5 6 7   the first row of ingredients (bottom bun, top bun, ...)
//   Q W E R T Y U   the second row
//   A S D F         the four side foods
//   P               pause
#pragma once

namespace sh {
void install_keyboard_shortcuts();
}
