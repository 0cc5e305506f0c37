/*
 * Works out which window rectangles must be redrawn by comparing this frame's items with the list
 * kept from the last call. update() gathers the old and new areas of whatever differs, has
 * join_rects() merge them into a few rectangles, and falls back to the whole window when the
 * comparison can't be relied on or would save little. The kept list is sorted by id for lookup,
 * while each entry remembers its place in the drawing order.
 */
#include "engine/dirty_region.h"

#include <algorithm>

namespace sh {
namespace {

PixelRect bounding(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Rectangles that don't overlap give crossed edges here (x1 <= x0 or y1 <= y0), which empty()
// reports, so callers test the result before using it.
PixelRect cut(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

}  // namespace

std::vector<PixelRect> join_rects(std::vector<PixelRect> rects, PixelRect bounds, size_t max_rects, int gap) {
  std::vector<PixelRect> out;
  out.reserve(rects.size());
  for (const PixelRect& r : rects)
    if (const PixelRect c = cut(r, bounds); !c.empty()) out.push_back(c);
  // With gap 16, a rectangle ending at x 100 is near one starting at 116 but not one starting at
  // 117, if their y ranges are near too.
  auto near = [gap](const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x1 + gap && b.x0 <= a.x1 + gap && a.y0 <= b.y1 + gap && b.y0 <= a.y1 + gap;
  };
  // A joined rectangle may now reach others it did not: look again from its next.
  for (size_t i = 0; i < out.size(); ++i) {
    for (size_t j = i + 1; j < out.size();) {
      if (!near(out[i], out[j])) {
        ++j;
        continue;
      }
      out[i] = bounding(out[i], out[j]);
      out[j] = out.back();
      out.pop_back();
      j = i + 1;
    }
  }
  // At least one rectangle must be allowed: the loop below needs a pair to join and could not get
  // from one down to none.
  max_rects = std::max<size_t>(max_rects, 1);
  while (out.size() > max_rects) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        // The extra pixels a join would draw: two 10x10 squares side by side, 20 apart, have a
        // 40x10 box, so joining adds 400 - 100 - 100 = 200.
        const int64_t added = bounding(out[i], out[j]).area() - out[i].area() - out[j].area();
        if (added < best) {
          best = added;
          bi = i;
          bj = j;
        }
      }
    out[bi] = bounding(out[bi], out[bj]);
    out[bj] = out.back();
    out.pop_back();
  }
  return out;
}

const std::vector<PixelRect>& DirtyRegion::update(const std::vector<Shown>& now, PixelRect window, uint64_t setting) {
  rects_.clear();
  bool all = !known_ || !(window == window_) || setting != setting_;
  auto find = [this](uint64_t id) {
    // The binary search relies on was_ being sorted by id, which the end of the previous update()
    // sees to.
    auto it = std::lower_bound(was_.begin(), was_.end(), id, [](const auto& e, uint64_t v) { return e.first < v; });
    return it != was_.end() && it->first == id ? &it->second : nullptr;
  };
  if (!all) {
    size_t last_order = 0;
    bool any = false;
    for (const Shown& s : now) {
      Was* w = find(s.id);
      if (!w) {
        rects_.push_back(s.area);  // came
        continue;
      }
      // The same id twice, or items that kept their looks in another order (what lies
      // where they overlap changed without either changing): nothing to go by.
      if (w->seen || (any && w->order <= last_order)) {
        // Rectangles gathered so far don't matter, since rects_ is replaced by the window below.
        all = true;
        break;
      }
      w->seen = true;
      any = true;
      last_order = w->order;
      if (w->look != s.look || !(w->area == s.area)) {
        // The old place needs drawing to uncover what lay behind the item, the new one to show it.
        rects_.push_back(w->area);
        rects_.push_back(s.area);
      }
    }
    for (const auto& [id, w] : was_)
      if (!w.seen) rects_.push_back(w.area);  // went
  }
  was_.clear();
  was_.reserve(now.size());
  // The order is the item's index in `now`, stored before the sort by id loses it.
  for (size_t i = 0; i < now.size(); ++i) was_.push_back({now[i].id, Was{now[i].look, now[i].area, i, false}});
  std::stable_sort(was_.begin(), was_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  known_ = true;
  window_ = window;
  setting_ = setting;
  if (!all) {
    rects_ = join_rects(std::move(rects_), window, kMaxRects, kJoinGap);
    int64_t sum = 0;
    for (const PixelRect& r : rects_) sum += r.area();
    // In a 100x100 window, rectangles adding up to 7000 pixels pass the 0.6 share and give the
    // whole window.
    all = static_cast<double>(sum) > kWholeShare * static_cast<double>(window.area());
  }
  whole_ = all;
  if (all) rects_.assign(1, window);
  return rects_;
}

}  // namespace sh
