// The user-interface parts an object can carry: its rectangle, an image, a text label,
// a button. Parts are plain data owned by their object; the renderer reads them after
// the animators have run, so whatever a frame leaves in them is what the player sees.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace sh {

class Object;

// Unity-style rectangle. Coordinates are canvas pixels with y pointing up; the reference
// canvas is 1080x1920 with its origin at the centre.
struct RectTransform {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  // Position of the pivot relative to the anchor reference point.
  Vec2 anchored_position{};
  // Size minus the anchors' extent (equals the size when both anchors coincide).
  Vec2 size_delta{100.f, 100.f};
  float z = 0.f;
  Vec3 local_scale{1.f, 1.f, 1.f};
  float rotation = 0.f;  // degrees, counter-clockwise

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 offset_min() const;
  Vec2 offset_max() const;
  void set_offset_min(Vec2 v);
  void set_offset_max(Vec2 v);
  // Rectangle in the parent's space, given the parent's size (its own centre is 0,0).
  // Returns the lower-left corner and the size.
  void layout(Vec2 parent_size, Vec2& lower_left, Vec2& size) const;
};

enum class FillMethod { none, horizontal, vertical, radial };

struct Image {
  Sprite sprite;
  Color color{};
  bool enabled = true;
  FillMethod fill_method = FillMethod::none;
  // 0: from the left / bottom / top (radial starts at 12 o'clock); 1: from the other side.
  int fill_origin = 0;
  bool fill_clockwise = true;
  bool preserve_aspect = false;

  float fill_amount() const { return fill_amount_; }
  // Limited to 0..1, as fill amounts always are.
  void set_fill_amount(float v) { fill_amount_ = v < 0.f ? 0.f : v > 1.f ? 1.f : v; }

 private:
  float fill_amount_ = 1.f;
};

enum class TextAlign {
  upper_left,
  upper_center,
  upper_right,
  middle_left,
  middle_center,
  middle_right,
  lower_left,
  lower_center,
  lower_right,
};

struct TextOutline {
  Color color{0, 0, 0, 1};
  float width = 3.f;  // canvas pixels
};

// A text label. The string may carry markup: <color=name> or <color=#rrggbbaa>,
// <size=N>, <b>, <i>, each closed by its </...>. The desktop renderer draws the markup;
// `text()` always returns the string as set.
class Text {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string t) {
    if (t != text_) {
      text_ = std::move(t);
      ++revision_;
    }
  }
  Color color() const { return color_; }
  void set_color(Color c) {
    if (!(c == color_)) {
      color_ = c;
      ++revision_;
    }
  }
  int font_size() const { return font_size_; }
  void set_font_size(int s) {
    if (s != font_size_) {
      font_size_ = s;
      ++revision_;
    }
  }

  TextAlign align = TextAlign::middle_center;
  bool bold = false;
  bool italic = false;
  bool wrap = true;
  // Shrink the font (down to min_size) until the text fits its rectangle.
  bool best_fit = false;
  int min_size = 10;
  std::optional<TextOutline> outline;
  bool enabled = true;
  float line_spacing = 1.f;

  // Grows whenever the string, colour or size changes; renderers key their caches on it.
  uint64_t revision() const { return revision_; }
  void touch() { ++revision_; }

 private:
  std::string text_;
  Color color_{1, 1, 1, 1};
  int font_size_ = 40;
  uint64_t revision_ = 1;
};

// A call made when a button is clicked: an operation, by name, of a component class on
// a target object, with its arguments written as text (parsed by the operation's
// argument kinds at the click).
struct ClickBinding {
  uint64_t target_id = 0;  // object id, resolved when the scene loads
  std::string target_path;
  std::string component;
  std::string operation;
  std::vector<std::string> arguments;
};

class Button {
 public:
  bool interactable = true;
  Color normal_tint{1, 1, 1, 1};
  Color pressed_tint{0.78f, 0.78f, 0.78f, 1};
  Color disabled_tint{0.55f, 0.55f, 0.55f, 0.75f};
  std::vector<ClickBinding> on_click;
  // Listeners added by code (the level chooser's sixty buttons, for example).
  std::vector<std::function<void()>> listeners;
  bool held = false;  // a pointer is pressed on it now (desktop)

  // Click as a player would: does nothing unless the object is active in the hierarchy
  // and the button is interactable. Runs the scene's bindings in order, then the
  // listeners. Returns whether the click was taken.
  bool click(Object& owner);

  Color tint() const { return !interactable ? disabled_tint : held ? pressed_tint : normal_tint; }
};

// Runs bindings as a click does: each target's operation by name, with its argument.
// `what` names the caller in log lines ("button 'Canvas/Play'").
void run_bindings(Object& owner, const std::vector<ClickBinding>& bindings, const std::string& what);

// A scrolled view on a (usually clipping) object: a drag that starts over it (mouse or
// touch) moves its content, an object below it, along the enabled axes; released, the
// content coasts and slows down, and springs back when it was pulled past an edge. The
// mouse wheel scrolls by steps. The edges are where the content's rectangle and
// everything below it would leave an empty strip in the view.
//
// The content's anchored position stays the game's to set: the view never moves content
// that the game has placed until the player scrolls it again, and the place the game
// chose counts as inside the edges even when it lies past one (the player can scroll
// back to it without being pulled away).
struct ScrollView {
  std::string content_path;  // below the view ("Content", "Mask/Content")
  uint64_t content_id = 0;   // object id, resolved when the scene loads
  bool vertical = true;
  bool horizontal = false;
  bool inertia = true;
  // Share of the coasting speed left after one second.
  float deceleration = 0.135f;
  // About how long (seconds) the content takes to spring back inside an edge.
  float elasticity = 0.1f;
  float wheel_step = 150.f;  // canvas units per wheel notch

  // Engine state: the motion between frames.
  struct Motion {
    bool dragging = false;
    bool moving = false;  // coasting or springing back; false at rest
    Vec2 velocity{};      // canvas units per second, in the content's parent space
    Vec2 written{};       // the position the view last gave the content
    bool wrote = false;
    Vec2 drag_from{};     // content position when the press began
    Vec2 pointer_from{};  // the pointer then, on the canvas
    Vec2 previous{};      // position at the previous frame while dragging
    Vec2 lo{}, hi{};      // positions inside the edges, measured at the press
    Vec2 placed{};        // where the game last put the content
    bool has_placed = false;
    Vec2 view_size{};      // the view, in the content's parent units
    Vec2 units{1.f, 1.f};  // canvas units per unit of the content's parent
    float carry = 0.f;     // frame time not yet simulated (fixed steps)
  } motion;
};

// A horizontal swipe over the object (a press, a slide of at least `distance` canvas
// units mostly sideways, a release) runs `left` (the finger moved left) or `right`.
struct Swipe {
  std::vector<ClickBinding> left, right;
  float distance = 120.f;
};

}  // namespace sh
