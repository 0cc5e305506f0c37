// Scroll views and swipes: what a drag, a release and the mouse wheel do to them, and
// the motion of scrolled content between frames (coasting, springing back inside an
// edge). The pointer (pointer_input.h) decides who receives a drag; this file moves the
// content. Plain geometry in canvas units, no SDL.
//
// The motion runs in fixed steps of 1/120 s of real frame time (the game's time scale
// does not slow it), so the same drag gives the same motion at any frame rate, and the
// headless fixed step gives exactly repeatable runs.
#pragma once

#include <vector>

#include "engine/canvas.h"

namespace sh {

class World;

// How far (canvas units) a press must move before it becomes a drag. A drag never
// clicks the button it started on.
inline constexpr float kDragThreshold = 12.f;
inline constexpr float kScrollStep = 1.f / 120.f;

// The object that receives a drag starting at `point`: the nearest object with a scroll
// view or a swipe at or above `hit` (the button under the press) whose rectangle holds
// the point; with no button there, the last such object in tree order under the point.
// Objects outside a clipping ancestor at that point do not count. Null when none.
Object* drag_receiver(const std::vector<Placed>& placed, Vec2 point, Object* hit);

// The content's anchored positions inside the edges, per axis (lo <= hi); false when the
// view or its content is not placed. A disabled axis gets lo = hi = the position now.
bool scroll_limits(const std::vector<Placed>& placed, const Object& view, Vec2& lo, Vec2& hi);

// A press over the view: stops coasting and remembers where the finger is. The edges
// of the drag are scroll_limits widened to hold where the game last put the content.
void scroll_press(Object& view, const std::vector<Placed>& placed, Vec2 point);
// The finger at `point` (past the drag threshold): the content follows it, with a
// growing resistance beyond an edge.
void scroll_drag(Object& view, Vec2 point);
// The finger lifted: the content coasts with the finger's speed, or springs back.
void scroll_release(Object& view);
// Mouse wheel notches over the view (positive y: away from the player, towards the top
// of the content).
void scroll_wheel(Object& view, const std::vector<Placed>& placed, Vec2 notches);

// Once per frame, after the input step: coasting and springing back of every scroll
// view that moves, and the drag's speed. `real_dt` is the unscaled frame time.
void step_scroll_views(World& world, float real_dt);

}  // namespace sh
