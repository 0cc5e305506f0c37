/*
 * Works out where an object can be seen on the canvas and whether a tap there reaches it. Each
 * public function lays out the whole world afresh with place_objects and looks the object up in
 * that list; an object not in it counts as inactive. visible_centre cuts the bounds to the screen
 * and the clipping ancestors, and tap_point adds tests for area, transparency and covering
 * buttons. The reason in why is filled in only on failure.
 */
#include "engine/hit_test.h"

#include "engine/world.h"

namespace sh {
namespace {

// Whether the object or anything below it puts something on the screen.
bool draws_something(const Object& o) {
  if (!o.active_self()) return false;
  if (const Image* im = o.image(); im && im->enabled) {
    Color c = im->color;
    // The button's tint multiplies the image colour, so a tint with zero alpha hides an opaque
    // image.
    if (const Button* b = o.button()) c = c * b->tint();
    if (c.a > 0.f) return true;
  }
  if (const Text* t = o.text(); t && t->enabled && t->color().a > 0.f && !t->text().empty()) return true;
  for (const auto& ch : o.children())
    if (draws_something(*ch)) return true;
  return false;
}

std::string quoted(const Object& o) { return "'" + o.path() + "'"; }

}  // namespace

bool canvas_rect(const World& world, const Object& object, CanvasRect& out) {
  const std::vector<Placed> placed = place_objects(world);
  const Placed* p = find_placed(placed, object);
  if (!p) return false;
  out = bounds(*p);
  return true;
}

bool visible_centre(const World& world, const Object& object, Vec2& point, std::string& why) {
  const std::vector<Placed> placed = place_objects(world);
  const Placed* p = find_placed(placed, object);
  const std::string name = quoted(object);
  if (!p) {
    why = name + " is not active";
    return false;
  }
  CanvasRect seen = bounds(*p).intersect(CanvasRect::screen());
  // clip is the index of the clipping ancestor in placed, negative when there is none, so the loop
  // climbs from clip to clip.
  for (int c = p->clip; c >= 0 && !seen.empty(); c = placed[static_cast<size_t>(c)].clip)
    seen = seen.intersect(bounds(placed[static_cast<size_t>(c)]));
  if (seen.empty()) {
    why = name + " is not on the screen";
    return false;
  }
  point = seen.centre();
  return true;
}

bool tap_point(const World& world, const Object& button, Vec2& point, std::string& why) {
  const std::vector<Placed> placed = place_objects(world);
  const Placed* p = find_placed(placed, button);
  const std::string name = quoted(button);
  if (!p) {
    why = name + " is not active";
    return false;
  }
  const CanvasRect whole = bounds(*p);
  if (whole.empty() || p->to_canvas.scale_x() * p->to_canvas.scale_y() == 0.f) {
    const bool scaled = p->to_canvas.scale_x() * p->to_canvas.scale_y() == 0.f;
    why = name + " has no area on the screen (" + (scaled ? "scaled to zero" : "its size is zero") + ")";
    return false;
  }
  if (!draws_something(button)) {
    why = name + " is fully transparent";
    return false;
  }
  CanvasRect seen = whole.intersect(CanvasRect::screen());
  if (seen.empty()) {
    why = name + " is off the screen";
    return false;
  }
  for (int c = p->clip; c >= 0; c = placed[static_cast<size_t>(c)].clip) {
    seen = seen.intersect(bounds(placed[static_cast<size_t>(c)]));
    if (seen.empty()) {
      why = name + " lies outside its clipping parent " + quoted(*placed[static_cast<size_t>(c)].object);
      return false;
    }
  }
  // The centre of the visible part, not of the whole: a button spanning x 500 to 600 shows 500 to
  // 540, so the tap lands at 520 and not at 550, off the screen.
  point = seen.centre();
  const Object* hit = topmost_button(placed, point);
  if (hit == &button) return true;
  why = hit ? name + " is covered by " + quoted(*hit) + ", which would take the click"
            : name + " cannot be reached: a tap at its centre reaches nothing";
  return false;
}

}  // namespace sh
