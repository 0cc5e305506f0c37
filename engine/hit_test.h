// Whether a player can tap a button, and where: the one rule shared by the mouse, touch,
// the keyboard shortcuts and the console's `tap`.
//
// A player taps the centre of what they see of the button: its rectangle after scale
// and rotation, cut to the screen and to every clipping ancestor. The tap reaches the
// button only when nothing that takes clicks (another button, interactable or not, such
// as a pop-up's backdrop) lies over that point.
#pragma once

#include <string>

#include "engine/canvas.h"

namespace sh {

// The object's bounds on the 1080x1920 canvas (origin at its centre, y up); false when
// it is not active in the hierarchy.
bool canvas_rect(const World& world, const Object& object, CanvasRect& out);

// The centre of what a player sees of the object: its bounds cut to the screen and to
// every clipping ancestor. False, with `why`, when nothing of it is seen.
bool visible_centre(const World& world, const Object& object, Vec2& point, std::string& why);

// The canvas point a player would tap to click `button`. False, with `why` naming what
// is in the way, when the button is not active, has no area (scaled to zero), draws
// nothing (fully transparent), lies off the screen or outside a clipping ancestor, or
// when the tap would reach another element (named) or nothing at all.
bool tap_point(const World& world, const Object& button, Vec2& point, std::string& why);

}  // namespace sh
