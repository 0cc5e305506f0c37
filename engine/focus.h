// The focus of keyboard and game-controller play: one button at a time that the arrow
// keys, Tab, the d-pad or the left stick move and Enter or the controller's A taps.
//
// Only buttons a tap would reach can take the focus (the hit test's rule: active,
// interactable, seen, not covered), so the focus never rests on a locked button or on
// one under a pop-up. A ring shows it while a focus key or the controller was the last
// thing used; a mouse click or a touch hides it (the focus itself stays, to come back
// where it was).
#pragma once

#include <string>

#include "engine/canvas.h"
#include "platform/object.h"
#include "platform/types.h"

namespace sh {

class Object;
class World;

enum class FocusMove { up, down, left, right, next, previous };

class Focus {
 public:
  // The focused button, when a tap would still reach it; null otherwise.
  Object* focused(const World& world) const;
  // Moves the focus to the nearest reachable button in that direction (next and previous:
  // the following or preceding one in reading order, wrapping). With nothing focused yet
  // the first move focuses the button nearest the top left (reading order) or, for a
  // direction, the one furthest that way. A hidden focus on a button still reachable is
  // shown where it is instead of moving. Shows the ring. Returns the button focused.
  Object* move(const World& world, FocusMove how);
  // Where a tap on the focused button lands; false when nothing reachable is focused.
  bool tap_point(const World& world, Vec2& at) const;

  bool shown() const { return shown_; }
  void show() { shown_ = true; }
  void hide() { shown_ = false; }
  void clear() { focused_ = 0; }

  // Keeps the ring object (a kept-alive root named "FocusRing", drawn above everything,
  // taking no clicks) on the focused button, or hides it. The window calls it before each
  // frame is drawn.
  void place_ring(World& world) const;

 private:
  ObjectId focused_ = 0;
  bool shown_ = false;
};

// The process's focus (one player, one window).
Focus& focus();

// "up", "down", "left", "right", "next", "previous" (or "prev"); false for other words.
bool parse_focus_move(const std::string& word, FocusMove& out);

}  // namespace sh
