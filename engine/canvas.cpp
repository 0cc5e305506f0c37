/*
 * Works out where each interface object lies on the canvas and which button is under a point.
 * place_objects walks the world's tree and turns each layout rectangle into a transform and size;
 * topmost_button, bounds and find_placed work on that list. Letterbox converts between canvas and
 * window, with equal bars where the proportions differ.
 */
#include "engine/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/world.h"
#include "platform/particles.h"

namespace sh {

// The right-hand transform acts first: (A * B) applied to a point is A applied to B's result.
Affine Affine::operator*(const Affine& m) const {
  return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
          b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
}

bool Affine::invert(Affine& out) const {
  const float det = a * d - b * c;
  // Written as a negated test so that NaN is refused too. An object scaled to 0 ends here.
  if (!(std::fabs(det) > 1e-12f)) return false;
  const float inv = 1.f / det;
  out.a = d * inv;
  out.b = -b * inv;
  out.c = -c * inv;
  out.d = a * inv;
  // Uses the inverse entries just written to out, so out must not be the object being inverted.
  out.tx = -(out.a * tx + out.c * ty);
  out.ty = -(out.b * tx + out.d * ty);
  return true;
}

float Affine::scale_x() const { return std::hypot(a, b); }
float Affine::scale_y() const { return std::hypot(c, d); }

Affine Affine::rotate_degrees(float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.f;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

Letterbox Letterbox::fit(int w, int h) {
  Letterbox l;
  // At least 1, so the scale stays above 0 and to_canvas can divide by it.
  l.window_w = std::max(w, 1);
  l.window_h = std::max(h, 1);
  // The smaller ratio makes the whole canvas fit. A window as high as the canvas but twice as wide
  // gets scale 1 and a bar of half the canvas width on each side.
  l.scale = std::min(l.window_w / kCanvasWidth, l.window_h / kCanvasHeight);
  l.offset_x = (l.window_w - kCanvasWidth * l.scale) * 0.5f;
  l.offset_y = (l.window_h - kCanvasHeight * l.scale) * 0.5f;
  return l;
}

Vec2 Letterbox::to_window(Vec2 p) const {
  // The canvas has its origin in the middle with y up, the window at the top left with y down.
  return {offset_x + (p.x + kCanvasWidth * 0.5f) * scale, offset_y + (kCanvasHeight * 0.5f - p.y) * scale};
}

Vec2 Letterbox::to_canvas(Vec2 w) const {
  return {(w.x - offset_x) / scale - kCanvasWidth * 0.5f, kCanvasHeight * 0.5f - (w.y - offset_y) / scale};
}

Affine Letterbox::canvas_to_window() const {
  return {scale, 0, 0, -scale, offset_x + kCanvasWidth * 0.5f * scale, offset_y + kCanvasHeight * 0.5f * scale};
}

void Letterbox::canvas_pixels(int& x, int& y, int& w, int& h) const {
  x = static_cast<int>(std::lround(offset_x));
  y = static_cast<int>(std::lround(offset_y));
  // Both edges are rounded and then subtracted, so the area ends on the rounded edge. From 10.4
  // with width 100.4 the edges are 10 and 111, which gives 101 and not 100.
  w = static_cast<int>(std::lround(offset_x + kCanvasWidth * scale)) - x;
  h = static_cast<int>(std::lround(offset_y + kCanvasHeight * scale)) - y;
}

Affine local_transform(const RectTransform& rect, Vec2 parent_size, Vec2& size) {
  Vec2 ll;
  rect.layout(parent_size, ll, size);
  const Vec2 pivot{ll.x + size.x * rect.pivot.x, ll.y + size.y * rect.pivot.y};
  const Vec2 centre{ll.x + size.x * 0.5f, ll.y + size.y * 0.5f};
  Affine m = Affine::translate(pivot.x, pivot.y);
  if (rect.rotation != 0.f) m = m * Affine::rotate_degrees(rect.rotation);
  if (rect.local_scale.x != 1.f || rect.local_scale.y != 1.f)
    m = m * Affine::scale(rect.local_scale.x, rect.local_scale.y);
  // Read from right to left: points measured from the rectangle's centre are shifted to the pivot,
  // scaled, rotated and moved into the parent. With pivot x 0, width 100 and scale 2 the left edge
  // stays put and the right edge moves 100 further out.
  return m * Affine::translate(centre.x - pivot.x, centre.y - pivot.y);
}

std::vector<Placed> place_objects(const World& world) {
  std::vector<Placed> out;
  int index = 0;
  auto walk = [&](auto& self, Object& o, const Affine& parent, Vec2 parent_size, int clip) -> void {
    // Returning here leaves out the children too.
    if (!o.active_self() || o.destroyed()) return;
    Placed p;
    p.object = &o;
    p.to_canvas = parent * local_transform(o.rect(), parent_size, p.size);
    p.tree_index = index++;
    p.clip = clip;
    const Affine mine = p.to_canvas;
    const Vec2 size = p.size;
    const int here = static_cast<int>(out.size());
    out.push_back(p);
    // Clipping ancestors are linked by index, since the vector may move its elements as it grows;
    // -1 means none.
    for (const auto& ch : o.children()) self(self, *ch, mine, size, o.clips_children() ? here : clip);
  };
  for (Object* r : world.roots()) walk(walk, *r, Affine{}, {kCanvasWidth, kCanvasHeight}, -1);
  return out;
}

bool Placed::contains(Vec2 point) const {
  Affine inv;
  if (!to_canvas.invert(inv)) return false;
  const Vec2 local = inv.apply(point);
  return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

CanvasRect CanvasRect::intersect(const CanvasRect& o) const {
  const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Rectangles that do not meet give size 0, never a negative one: 0 to 10 with 20 to 30 has width
  // 0.
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

CanvasRect bounds(const Placed& p) {
  const float hw = p.size.x * 0.5f, hh = p.size.y * 0.5f;
  const Vec2 corners[4] = {p.to_canvas.apply({-hw, -hh}), p.to_canvas.apply({hw, -hh}), p.to_canvas.apply({hw, hh}),
                           p.to_canvas.apply({-hw, hh})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

int layer_index_or_default(const std::string& name) {
  const int i = sorting_layer_index(name);
  return i >= 0 ? i : sorting_layer_index("Default");
}

SortKey ui_key(const Placed& p, int part) {
  SortKey k;
  k.layer = layer_index_or_default("Default");
  if (const Renderer* r = p.object->renderer()) {
    k.layer = layer_index_or_default(r->sorting_layer);
    k.order = r->sorting_order;
  }
  k.tree = p.tree_index;
  k.part = part;
  return k;
}

Object* topmost_button(const std::vector<Placed>& placed, Vec2 point) {
  const CanvasRect screen = CanvasRect::screen();
  // A point on the window's bars hits nothing; the negated form also turns away NaN.
  if (!(point.x >= screen.x && point.x <= screen.x + screen.w && point.y >= screen.y && point.y <= screen.y + screen.h))
    return nullptr;
  const Placed* best = nullptr;
  SortKey best_key;
  for (const Placed& p : placed) {
    if (!p.object->button() || p.object->destroyed()) continue;
    if (!p.contains(point)) continue;
    bool clipped = false;
    // Each clipping ancestor up the chain must contain the point, so the part of a button that is
    // cut off cannot be pressed.
    for (int c = p.clip; c >= 0 && !clipped; c = placed[static_cast<size_t>(c)].clip)
      clipped = !placed[static_cast<size_t>(c)].contains(point);
    if (clipped) continue;
    const SortKey k = ui_key(p, 0);
    if (!best || best_key < k) {
      best = &p;
      best_key = k;
    }
  }
  return best ? best->object : nullptr;
}

// Null for an object that was not placed, such as an inactive one. The pointer is good only while
// the vector is unchanged.
const Placed* find_placed(const std::vector<Placed>& placed, const Object& o) {
  for (const Placed& p : placed)
    if (p.object == &o) return &p;
  return nullptr;
}

}  // namespace sh
