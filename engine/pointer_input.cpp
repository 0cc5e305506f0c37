#include "engine/pointer_input.h"

#include "engine/world.h"

namespace sh {

int PointerInput::apply(World& world) {
  int clicks = 0;
  // The press is dropped when its button went away or was switched off meanwhile.
  Object* held = pressed_ ? world.object_by_id(pressed_) : nullptr;
  if (held && (held->destroyed() || !held->active_in_hierarchy() || !held->button())) {
    if (held->button()) held->button()->held = false;
    held = nullptr;
  }
  if (!held) pressed_ = 0;
  if (pending_.empty()) return 0;

  std::vector<Placed> placed = place_objects(world);
  const std::vector<Event> events = std::move(pending_);
  pending_.clear();
  for (const Event& e : events) {
    Object* hit = topmost_button(placed, e.point);
    switch (e.kind) {
      case Kind::down:
        if (held) held->button()->held = false;
        held = hit;
        pressed_ = hit ? hit->id() : 0;
        if (held) held->button()->held = true;
        break;
      case Kind::move:
        if (held) held->button()->held = hit == held;
        break;
      case Kind::up:
        if (!held) break;
        held->button()->held = false;
        pressed_ = 0;
        if (hit == held) {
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

}  // namespace sh
