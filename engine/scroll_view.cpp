#include "engine/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace sh {
namespace {

bool inside_clips(const std::vector<Placed>& placed, const Placed& p, Vec2 point) {
  for (int c = p.clip; c >= 0; c = placed[static_cast<size_t>(c)].clip)
    if (!placed[static_cast<size_t>(c)].contains(point)) return false;
  return true;
}

bool receives(const Object& o) { return (o.scroll() && (o.scroll()->vertical || o.scroll()->horizontal)) || o.swipe(); }

bool below(const Object& o, const Object& ancestor) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

Object* content_of(const Object& view) {
  const ScrollView* s = view.scroll();
  if (!s || !s->content_id) return nullptr;
  Object* c = view.world().object_by_id(s->content_id);
  return c && !c->destroyed() ? c : nullptr;
}

// Pulled `over` units past an edge of a view `view` units long, the content moves less
// and less: at most one view's length however far the finger goes.
float rubber(float over, float view) {
  if (view <= 0.f) return 0.f;
  return (1.f - 1.f / (over * 0.55f / view + 1.f)) * view;
}

float resist(float raw, float lo, float hi, float view) {
  if (raw < lo) return lo - rubber(lo - raw, view);
  if (raw > hi) return hi + rubber(raw - hi, view);
  return raw;
}

void write(Object& content, ScrollView& s, Vec2 pos) {
  content.rect().anchored_position = pos;
  s.motion.written = pos;
  s.motion.wrote = true;
}

// One fixed step of coasting or springing back along one axis; true while it moves.
bool settle_axis(float& pos, float& vel, float lo, float hi, const ScrollView& s) {
  const float target = std::clamp(pos, lo, hi);
  if (pos != target) {
    // A critically damped spring towards the edge; the speed carried in makes the
    // content run on a little past the edge before it comes back.
    const float omega = 2.f / std::max(s.elasticity, 0.01f);
    const float x = pos - target;
    vel += (-omega * omega * x - 2.f * omega * vel) * kScrollStep;
    pos += vel * kScrollStep;
    if (std::fabs(pos - target) < 0.5f && std::fabs(vel) < 20.f) {
      pos = target;
      vel = 0.f;
    }
    return pos != target || vel != 0.f;
  }
  if (!s.inertia || vel == 0.f) {
    vel = 0.f;
    return false;
  }
  vel *= std::pow(std::clamp(s.deceleration, 0.f, 1.f), kScrollStep);
  pos += vel * kScrollStep;
  // Slower than a sixth of a unit per frame at 60 frames a second: at rest.
  if (std::fabs(vel) < 10.f) vel = 0.f;
  return true;
}

// The edges for the motion that begins now. Where the game placed the content (the
// scene file's position, or one set since) counts as inside, even past an edge: the
// view never pulls the content away from a place the game chose for it.
bool begin_limits(const std::vector<Placed>& placed, Object& view, Object& content, ScrollView& s) {
  auto& m = s.motion;
  if (!scroll_limits(placed, view, m.lo, m.hi)) return false;
  const Vec2 pos = content.rect().anchored_position;
  if (!m.wrote || !(pos == m.written)) {
    m.placed = pos;
    m.has_placed = true;
  }
  if (m.has_placed) {
    if (s.horizontal) {
      m.lo.x = std::min(m.lo.x, m.placed.x);
      m.hi.x = std::max(m.hi.x, m.placed.x);
    }
    if (s.vertical) {
      m.lo.y = std::min(m.lo.y, m.placed.y);
      m.hi.y = std::max(m.hi.y, m.placed.y);
    }
  }
  return true;
}

}  // namespace

Object* drag_receiver(const std::vector<Placed>& placed, Vec2 point, Object* hit) {
  if (hit) {
    for (Object* o = hit; o; o = o->parent()) {
      if (!receives(*o)) continue;
      const Placed* p = find_placed(placed, *o);
      if (p && p->contains(point) && inside_clips(placed, *p, point)) return o;
    }
    return nullptr;
  }
  Object* best = nullptr;
  for (const Placed& p : placed)
    if (receives(*p.object) && p.contains(point) && inside_clips(placed, p, point)) best = p.object;
  return best;
}

bool scroll_limits(const std::vector<Placed>& placed, const Object& view, Vec2& lo, Vec2& hi) {
  const ScrollView* s = view.scroll();
  Object* content = content_of(view);
  if (!s || !content) return false;
  const Placed* pv = find_placed(placed, view);
  const Placed* pc = find_placed(placed, *content);
  if (!pv || !pc) return false;
  // The content's extent: its own rectangle and everything shown below it.
  CanvasRect c = bounds(*pc);
  float x0 = c.x, y0 = c.y, x1 = c.x + c.w, y1 = c.y + c.h;
  for (const Placed& p : placed) {
    if (!below(*p.object, *content)) continue;
    const CanvasRect b = bounds(p);
    x0 = std::min(x0, b.x);
    y0 = std::min(y0, b.y);
    x1 = std::max(x1, b.x + b.w);
    y1 = std::max(y1, b.y + b.h);
  }
  const CanvasRect v = bounds(*pv);
  // Moves (canvas units) that keep the view covered: the top edge no lower than the
  // view's top, the bottom no higher than its bottom; a short content sits at the top
  // (or the left).
  float dy_lo = (v.y + v.h) - y1, dy_hi = v.y - y0;
  if (dy_lo > dy_hi) dy_hi = dy_lo;
  float dx_hi = v.x - x0, dx_lo = (v.x + v.w) - x1;
  if (dx_lo > dx_hi) dx_lo = dx_hi;
  Vec2 units{1.f, 1.f};
  if (const Object* parent = content->parent()) {
    if (const Placed* pp = find_placed(placed, *parent)) units = {pp->to_canvas.scale_x(), pp->to_canvas.scale_y()};
  }
  if (!(units.x > 0.f) || !(units.y > 0.f)) return false;
  const Vec2 pos = content->rect().anchored_position;
  lo = pos;
  hi = pos;
  if (s->horizontal) {
    lo.x = pos.x + dx_lo / units.x;
    hi.x = pos.x + dx_hi / units.x;
  }
  if (s->vertical) {
    lo.y = pos.y + dy_lo / units.y;
    hi.y = pos.y + dy_hi / units.y;
  }
  return true;
}

void scroll_press(Object& view, const std::vector<Placed>& placed, Vec2 point) {
  ScrollView* s = view.scroll();
  Object* content = content_of(view);
  if (!s || !content) return;
  auto& m = s->motion;
  if (!begin_limits(placed, view, *content, *s)) return;
  const Placed* pv = find_placed(placed, view);
  const Object* parent = content->parent();
  const Placed* pp = parent ? find_placed(placed, *parent) : nullptr;
  m.units = pp ? Vec2{pp->to_canvas.scale_x(), pp->to_canvas.scale_y()} : Vec2{1.f, 1.f};
  m.view_size = {pv->size.x * pv->to_canvas.scale_x() / m.units.x, pv->size.y * pv->to_canvas.scale_y() / m.units.y};
  m.dragging = true;
  m.moving = false;
  m.velocity = {};
  m.carry = 0.f;
  m.drag_from = content->rect().anchored_position;
  m.previous = m.drag_from;
  m.pointer_from = point;
  write(*content, *s, m.drag_from);
}

void scroll_drag(Object& view, Vec2 point) {
  ScrollView* s = view.scroll();
  Object* content = content_of(view);
  if (!s || !content || !s->motion.dragging) return;
  auto& m = s->motion;
  const Vec2 now = content->rect().anchored_position;
  if (m.wrote && !(now == m.written)) {
    // The game placed the content during the drag: go on from there.
    m.drag_from = now;
    m.pointer_from = point;
  }
  Vec2 pos = now;
  if (s->horizontal)
    pos.x = resist(m.drag_from.x + (point.x - m.pointer_from.x) / m.units.x, m.lo.x, m.hi.x, m.view_size.x);
  if (s->vertical)
    pos.y = resist(m.drag_from.y + (point.y - m.pointer_from.y) / m.units.y, m.lo.y, m.hi.y, m.view_size.y);
  write(*content, *s, pos);
}

void scroll_release(Object& view) {
  ScrollView* s = view.scroll();
  if (!s || !s->motion.dragging) return;
  auto& m = s->motion;
  m.dragging = false;
  m.moving = true;
  m.carry = 0.f;
  if (!s->inertia) m.velocity = {};
  // A flick is fast, not a rocket.
  constexpr float kMaxSpeed = 12000.f;
  m.velocity.x = std::clamp(m.velocity.x, -kMaxSpeed, kMaxSpeed);
  m.velocity.y = std::clamp(m.velocity.y, -kMaxSpeed, kMaxSpeed);
}

void scroll_wheel(Object& view, const std::vector<Placed>& placed, Vec2 notches) {
  ScrollView* s = view.scroll();
  Object* content = content_of(view);
  if (!s || !content || s->motion.dragging) return;
  auto& m = s->motion;
  if (!begin_limits(placed, view, *content, *s)) return;
  Vec2 pos = content->rect().anchored_position;
  // Wheel away from the player shows what is above: the content moves down.
  const float along = notches.y != 0.f ? notches.y : notches.x;
  auto step = [&](float& p, float lo, float hi, float amount) {
    const float to = p + amount * s->wheel_step;
    // Never past an edge, and never pulled further out when already beyond one.
    p = p < lo || p > hi ? std::clamp(to, std::min(p, lo), std::max(p, hi)) : std::clamp(to, lo, hi);
  };
  if (s->vertical)
    step(pos.y, m.lo.y, m.hi.y, -along);
  else if (s->horizontal)
    step(pos.x, m.lo.x, m.hi.x, along);
  m.velocity = {};
  m.moving = true;
  write(*content, *s, pos);
}

void step_scroll_views(World& world, float real_dt) {
  auto& ids = world.scroll_views();
  for (size_t i = 0; i < ids.size();) {
    Object* view = world.object_by_id(ids[i]);
    if (!view || view->destroyed() || !view->scroll()) {
      ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
    ScrollView& s = *view->scroll();
    auto& m = s.motion;
    Object* content = content_of(*view);
    if (!content || !view->active_in_hierarchy()) {
      m.dragging = m.moving = false;
      m.velocity = {};
      continue;
    }
    Vec2 pos = content->rect().anchored_position;
    if (m.wrote && !(pos == m.written)) {
      // The game placed the content: that is where it stays.
      m.wrote = false;
      m.moving = false;
      m.velocity = {};
      m.previous = pos;
      if (!m.dragging) continue;
    }
    if (m.dragging) {
      if (real_dt > 0.f) {
        const Vec2 speed = (pos - m.previous) * (1.f / real_dt);
        const float w = std::min(1.f, real_dt * 10.f);
        m.velocity = m.velocity + (speed - m.velocity) * w;
      }
      m.previous = pos;
      continue;
    }
    if (!m.moving) continue;
    m.carry += real_dt;
    bool moving = true;
    while (m.carry + 1e-6f >= kScrollStep && moving) {
      m.carry -= kScrollStep;
      bool mx = false, my = false;
      if (s.horizontal) mx = settle_axis(pos.x, m.velocity.x, m.lo.x, m.hi.x, s);
      if (s.vertical) my = settle_axis(pos.y, m.velocity.y, m.lo.y, m.hi.y, s);
      moving = mx || my;
    }
    m.moving = moving;
    if (!moving) m.carry = 0.f;
    write(*content, s, pos);
  }
}

}  // namespace sh
