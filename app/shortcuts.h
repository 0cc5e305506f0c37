// The counter's keyboard shortcuts, as a desktop player uses them: each key stands for a
// button, and pressing it is a tap on that button where a player would tap it, so a key
// does nothing a click could not (a covered, hidden or disabled button does not answer).
//   1 2 3 4 5 6 7   the first row of ingredients (bottom bun, top bun, ...)
//   Q W E R T Y U   the second row
//   A S D F         the four side foods
//   P               pause
//   Space           the oldest tip on the counter
//   Enter, Backspace the championship's SUBMIT and UNDO
// and two that only a game controller sends: '<' and '>' for the shoulder buttons, which turn
// the world carousel with its arrows.
#pragma once

#include <string>

#include "platform/types.h"

namespace sh {
class World;
}

namespace game {

// Where the counter's tips lie (Space takes the oldest).
extern const char* const kTipsHolder;

// The button a key (a lower-case letter or a digit) stands for, as a console path;
// empty for other keys (for Space, the tips' holder: its oldest tip is tapped).
std::string ShortcutButton(char key);

// Where a tap for the key would land on the canvas. False, with `why`, when the key is
// no shortcut, its button is not in the scene or not interactable, or a player could not
// tap it now (see tap_point).
bool ShortcutTap(const sh::World& world, char key, sh::Vec2& at, std::string& why);

}  // namespace game
