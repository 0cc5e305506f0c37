/*
 * Turns queued pointer events into clicks, scrolling and swipes. apply first forgets a button or
 * drag receiver that has gone, then handles the queue in order against a list of placed objects,
 * taken again after a click or swipe may have changed the tree. Ids carry the press from one call
 * to the next. Button and receiver are followed together until the pointer has moved far enough,
 * when the receiver alone keeps the press.
 */
#include "engine/pointer_input.h"

#include <cmath>

#include "engine/scroll_view.h"
#include "engine/world.h"

namespace sh {

uint64_t PointerInput::next_source() {
  static uint64_t n = 0;
  return ++n;
}

int PointerInput::apply(World& world) {
  int clicks = 0;
  // The press is dropped when its button went away or was switched off meanwhile.
  Object* held = pressed_ ? world.object_by_id(pressed_) : nullptr;
  if (held && (held->destroyed() || !held->active_in_hierarchy() || !held->button())) {
    if (held->button()) held->button()->held = false;
    held = nullptr;
  }
  if (!held) pressed_ = 0;
  if (receiver_) {
    Object* r = world.object_by_id(receiver_);
    if (!r || r->destroyed() || !r->active_in_hierarchy()) {
      if (r && r->scroll()) scroll_release(*r);
      receiver_ = 0;
      dragging_ = false;
    }
  }
  if (pending_.empty()) return 0;

  std::vector<Placed> placed = place_objects(world);
  // The queue is emptied before anything is handled, so an event pushed by a binding waits for the
  // next apply.
  const std::vector<Event> events = std::move(pending_);
  pending_.clear();
  if (FrameObserver* o = world.frame_observer())
    for (const Event& e : events)
      o->pointer(source_, static_cast<FrameObserver::Pointer>(static_cast<int>(e.kind)), e.point.x, e.point.y,
                 e.wheel.x, e.wheel.y);
  for (const Event& e : events) {
    Object* hit = topmost_button(placed, e.point);
    switch (e.kind) {
      case Kind::down: {
        // A second press without a release lets the first button go unclicked and ends its drag.
        if (held) held->button()->held = false;
        if (receiver_) release_drag(world, e.point);
        held = hit;
        pressed_ = hit ? hit->id() : 0;
        if (held) held->button()->held = true;
        Object* r = drag_receiver(placed, e.point, hit);
        receiver_ = r ? r->id() : 0;
        press_point_ = e.point;
        dragging_ = false;
        if (r && r->scroll()) scroll_press(*r, placed, e.point);
        break;
      }
      case Kind::move: {
        Object* r = receiver_ ? world.object_by_id(receiver_) : nullptr;
        if (r && !dragging_) {
          const Vec2 d = e.point - press_point_;
          if (std::hypot(d.x, d.y) > kDragThreshold) {
            dragging_ = true;
            if (held) held->button()->held = false;
            held = nullptr;
            pressed_ = 0;
          }
        }
        if (r && dragging_ && r->scroll()) scroll_drag(*r, e.point);
        // Sliding off only removes the held look; sliding back restores it, as the press is still
        // remembered.
        if (held) held->button()->held = hit == held;
        break;
      }
      case Kind::wheel: {
        if (Object* r = drag_receiver(placed, e.point, hit); r && r->scroll()) scroll_wheel(*r, placed, e.wheel);
        break;
      }
      case Kind::up:
        if (receiver_) {
          const bool was_drag = dragging_;
          release_drag(world, e.point);
          if (was_drag) {
            // The swipe's bindings may have changed the tree.
            placed = place_objects(world);
            break;
          }
        }
        if (!held) break;
        held->button()->held = false;
        pressed_ = 0;
        if (hit == held) {
          // The press is forgotten before the click's bindings run.
          Object* target = held;
          held = nullptr;
          if (target->button()->click(*target)) ++clicks;
          // The click may have changed the tree: later events see it as it is now.
          placed = place_objects(world);
        }
        held = nullptr;
        break;
    }
  }
  return clicks;
}

void PointerInput::release_drag(World& world, Vec2 point) {
  // The drag's state is cleared before any binding runs, for the same reason.
  Object* r = world.object_by_id(receiver_);
  const bool was_drag = dragging_;
  receiver_ = 0;
  dragging_ = false;
  if (!r) return;
  if (r->scroll()) scroll_release(*r);
  if (!was_drag || !r->swipe()) return;
  const Swipe& sw = *r->swipe();
  const Vec2 d = point - press_point_;
  // With a distance of 100, a move of (-150, 40) is a swipe left; (-150, 160) is more vertical
  // than horizontal and does nothing.
  if (std::fabs(d.x) < sw.distance || std::fabs(d.x) <= std::fabs(d.y)) return;
  // A copy, so the list outlasts whatever the bindings do to the object.
  const auto bindings = d.x < 0 ? sw.left : sw.right;
  run_bindings(*r, bindings, std::string("swipe ") + (d.x < 0 ? "left" : "right") + " on '" + r->path() + "'");
}

}  // namespace sh
