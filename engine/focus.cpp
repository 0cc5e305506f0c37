#include "engine/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/hit_test.h"
#include "engine/world.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/ui.h"

namespace sh {
namespace {

struct Candidate {
  Object* object;
  Vec2 centre;  // where a tap lands: the centre of what is seen of it
};

// Every button a tap would reach now, in tree order.
std::vector<Candidate> reachable(const World& world) {
  std::vector<Candidate> out;
  for (const Placed& p : place_objects(world)) {
    Object& o = *p.object;
    if (!o.button() || !o.button()->interactable || !o.active_in_hierarchy()) continue;
    Vec2 at;
    std::string why;
    if (sh::tap_point(world, o, at, why)) out.push_back({&o, at});
  }
  return out;
}

// Reading order: rows from the top (centres within a third of a typical button's height
// count as one row), left to right within a row.
bool reads_before(const Candidate& a, const Candidate& b) {
  constexpr float kRow = 40.f;
  if (std::fabs(a.centre.y - b.centre.y) > kRow) return a.centre.y > b.centre.y;
  return a.centre.x < b.centre.x;
}

// How far `to` lies from `from` going `how`: the distance along the way plus twice the
// distance across it, so a button straight ahead wins over a nearer one off to the side.
// Infinite for a button not ahead at all.
float cost(Vec2 from, Vec2 to, FocusMove how) {
  const float dx = to.x - from.x, dy = to.y - from.y;  // canvas y is up
  float along = 0, across = 0;
  switch (how) {
    case FocusMove::up:
      along = dy, across = dx;
      break;
    case FocusMove::down:
      along = -dy, across = dx;
      break;
    case FocusMove::right:
      along = dx, across = dy;
      break;
    case FocusMove::left:
      along = -dx, across = dy;
      break;
    default:
      return std::numeric_limits<float>::infinity();
  }
  if (along <= 1.f) return std::numeric_limits<float>::infinity();
  return along + 2.f * std::fabs(across);
}

constexpr const char* kRingName = "FocusRing";
// A bright band inside a dark one, so the ring reads on light and dark pictures alike.
constexpr float kRingWidth = 16.f;  // canvas units, the dark band
constexpr float kBandWidth = 8.f;   // the bright band in its middle
constexpr float kRingMargin = 6.f;  // between the button's edge and the ring
const Color kRingDark{0.165f, 0.094f, 0.22f, 1.f};
const Color kRingBright{1.f, 0.82f, 0.25f, 1.f};

Object* ring(World& world) {
  for (const auto& r : world.kept_roots())
    if (r->name() == kRingName) return r.get();
  auto made = std::make_unique<Object>(world, kRingName);
  made->rect().size_delta = {0, 0};
  for (int i = 0; i < 8; ++i) {
    auto bar = std::make_unique<Object>(world, std::string(i < 4 ? "Dark" : "Bright") + std::to_string(i % 4));
    bar->add_image().color = i < 4 ? kRingDark : kRingBright;
    Renderer& r = bar->add_renderer();
    r.sorting_layer = "Effects";
    r.sorting_order = std::numeric_limits<int>::max();
    made->attach_child(std::move(bar));
  }
  made->set_active(false);
  Object* raw = world.add_root(std::move(made));
  world.keep_alive(raw);
  return raw;
}

}  // namespace

Focus& focus() {
  static Focus the_focus;
  return the_focus;
}

bool parse_focus_move(const std::string& word, FocusMove& out) {
  static const struct {
    const char* word;
    FocusMove move;
  } words[] = {{"up", FocusMove::up},        {"down", FocusMove::down}, {"left", FocusMove::left},
               {"right", FocusMove::right},  {"next", FocusMove::next}, {"previous", FocusMove::previous},
               {"prev", FocusMove::previous}};
  for (const auto& w : words)
    if (word == w.word) {
      out = w.move;
      return true;
    }
  return false;
}

Object* Focus::focused(const World& world) const {
  Object* o = focused_ ? world.object_by_id(focused_) : nullptr;
  if (!o || o->destroyed() || !o->button() || !o->button()->interactable) return nullptr;
  Vec2 at;
  std::string why;
  return sh::tap_point(world, *o, at, why) ? o : nullptr;
}

Object* Focus::move(const World& world, FocusMove how) {
  // A hidden focus is first shown where it is, so the player sees what the next key moves.
  if (!shown_) {
    shown_ = true;
    if (Object* o = focused(world)) return o;
  }
  std::vector<Candidate> all = reachable(world);
  if (all.empty()) {
    focused_ = 0;
    return nullptr;
  }
  std::stable_sort(all.begin(), all.end(), reads_before);
  const Object* now = focused(world);
  auto at = std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.object == now; });
  Object* chosen = nullptr;
  if (how == FocusMove::next || how == FocusMove::previous) {
    if (at == all.end()) {
      chosen = how == FocusMove::next ? all.front().object : all.back().object;
    } else {
      const long n = static_cast<long>(all.size());
      const long i = at - all.begin();
      chosen = all[static_cast<size_t>(((how == FocusMove::next ? i + 1 : i - 1) % n + n) % n)].object;
    }
  } else if (at == all.end()) {
    // Nothing focused: start from the edge the player pushes away from.
    const Vec2 edge = how == FocusMove::up     ? Vec2{0, -kCanvasHeight}
                      : how == FocusMove::down ? Vec2{0, kCanvasHeight}
                      : how == FocusMove::left ? Vec2{kCanvasWidth, 0}
                                               : Vec2{-kCanvasWidth, 0};
    float best = std::numeric_limits<float>::infinity();
    for (const Candidate& c : all)
      if (const float k = cost(edge, c.centre, how); k < best) best = k, chosen = c.object;
    if (!chosen) chosen = all.front().object;
  } else {
    float best = std::numeric_limits<float>::infinity();
    chosen = at->object;  // nothing further that way: the focus stays
    for (const Candidate& c : all)
      if (const float k = cost(at->centre, c.centre, how); k < best) best = k, chosen = c.object;
  }
  focused_ = chosen ? chosen->id() : 0;
  return chosen;
}

bool Focus::tap_point(const World& world, Vec2& at) const {
  const Object* o = focused(world);
  std::string why;
  return o && sh::tap_point(world, *o, at, why);
}

void Focus::place_ring(World& world) const {
  const Object* target = shown_ ? focused(world) : nullptr;
  Object* r = nullptr;
  for (const auto& k : world.kept_roots())
    if (k->name() == kRingName) r = k.get();
  if (!target) {
    if (r && r->active_self()) r->set_active(false);
    return;
  }
  if (!r) r = ring(world);
  CanvasRect b;
  if (!canvas_rect(world, *target, b)) return;
  auto frame = [&](int first, float inset, float width) {
    const float x0 = b.x - kRingMargin - kRingWidth + inset, y0 = b.y - kRingMargin - kRingWidth + inset;
    const float w = b.w + 2 * (kRingMargin + kRingWidth - inset), h = b.h + 2 * (kRingMargin + kRingWidth - inset);
    auto place = [&](int child, float cx, float cy, float bw, float bh) {
      Object* bar = r->child(first + child);
      bar->rect().anchored_position = {cx, cy};
      bar->rect().size_delta = {bw, bh};
    };
    place(0, x0 + w / 2, y0 + h - width / 2, w, width);  // top
    place(1, x0 + w / 2, y0 + width / 2, w, width);      // bottom
    place(2, x0 + width / 2, y0 + h / 2, width, h - 2 * width);
    place(3, x0 + w - width / 2, y0 + h / 2, width, h - 2 * width);
  };
  frame(0, 0, kRingWidth);
  frame(4, (kRingWidth - kBandWidth) / 2, kBandWidth);
  if (!r->active_self()) r->set_active(true);
}

}  // namespace sh
