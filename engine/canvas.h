// Where the scene's objects land on the window: the letterboxed canvas, each object's
// transform, the order things are drawn in, and which button a pointer is over. Plain
// geometry with no SDL in it, shared by the renderer, the pointer, the keyboard and the
// console.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "platform/types.h"

namespace sh {

inline constexpr float kCanvasWidth = 1080.f;
inline constexpr float kCanvasHeight = 1920.f;

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after `inner`: (this * inner)(p) == this(inner(p)).
  Affine operator*(const Affine& inner) const;
  // False when the map squashes everything onto a line or a point (a zero scale).
  bool invert(Affine& out) const;
  // How much the map stretches lengths along its local x and y axes.
  float scale_x() const;
  float scale_y() const;
  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate_degrees(float degrees);  // counter-clockwise with y up
};

// The reference canvas (1080x1920, origin at its centre, y up) scaled uniformly into a
// window of w x h pixels (y down) and centred; the rest are the bars.
struct Letterbox {
  int window_w = 1080, window_h = 1920;
  float scale = 1;     // window pixels per canvas pixel
  float offset_x = 0;  // the canvas's left edge in window pixels
  float offset_y = 0;  // its top edge

  static Letterbox fit(int window_w, int window_h);
  Vec2 to_window(Vec2 canvas) const;
  Vec2 to_canvas(Vec2 window) const;
  // The canvas's affine into window pixels.
  Affine canvas_to_window() const;
  // The canvas area, in whole window pixels (x, y, w, h).
  void canvas_pixels(int& x, int& y, int& w, int& h) const;
};

// An object as placed this frame: its transform from its own space (origin at its
// rectangle's centre, y up) to canvas space, and its size.
struct Placed {
  Object* object = nullptr;
  Affine to_canvas;
  Vec2 size;
  int tree_index = 0;  // position in tree order among active objects
  // Index (in the same list) of the nearest ancestor that clips its children; -1: none.
  int clip = -1;

  // Whether the canvas point lies on the object's rectangle (false at a zero scale).
  bool contains(Vec2 canvas_point) const;
};

// The entry of `o` in a list of placed objects; null when it was not placed (inactive).
const Placed* find_placed(const std::vector<Placed>& placed, const Object& o);

// An axis-aligned rectangle on the canvas: lower-left corner and size.
struct CanvasRect {
  float x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return !(w > 0.f) || !(h > 0.f); }
  Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
  CanvasRect intersect(const CanvasRect& other) const;
  static CanvasRect screen() { return {-kCanvasWidth * 0.5f, -kCanvasHeight * 0.5f, kCanvasWidth, kCanvasHeight}; }
};
// The bounds of an object as placed (its rectangle after scale and rotation).
CanvasRect bounds(const Placed& p);

// Every object active in the hierarchy, in tree order (scene roots, then kept-alive
// roots), with roots laid out on the whole canvas. Scale and rotation apply about each
// object's pivot and multiply down the tree.
std::vector<Placed> place_objects(const World& world);
// The local transform of one object inside its parent's rectangle of `parent_size`
// (into the parent's own space).
Affine local_transform(const RectTransform& rect, Vec2 parent_size, Vec2& size);

// Sorting: layer index (sorting_layers(); unknown names count as "Default"), then
// order, then tree order.
struct SortKey {
  int layer = 1;
  int order = 0;
  int tree = 0;
  int part = 0;  // image, text, trail, particles of one object keep this order
  friend auto operator<=>(const SortKey&, const SortKey&) = default;
};
int layer_index_or_default(const std::string& name);
// The key of an object's image and text: its Renderer part, or "Default" 0.
SortKey ui_key(const Placed& p, int part);

// The button a pointer at `canvas_point` is over: the last one in drawing order whose
// rectangle holds the point, among objects with a Button that are active in the
// hierarchy (interactable or not: a disabled button still takes the press, so a pop-up's
// backdrop shields what is behind it). A point off the screen, or outside a clipping
// ancestor of a button, does not reach that button. Null when there is none.
Object* topmost_button(const std::vector<Placed>& placed, Vec2 canvas_point);

}  // namespace sh
