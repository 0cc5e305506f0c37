// What changed in the window from one frame to the next. A software GL spends most of a
// frame filling pixels, and at the counter most of them are the same as the frame
// before: the walls, the counter, the buttons. Where the window keeps its pixels between
// frames, only the rectangles that hold a change need drawing again: where each item
// that looks different (moved, changed, came or went) was and now is.
//
// Pure: it sees each drawn item as an id, a fingerprint of its look and the window
// pixels it can touch, in drawing order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sh {

// Window pixels x0..x1, y0..y1 (ends excluded).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  int64_t area() const { return empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
  bool operator==(const PixelRect&) const = default;
};

// One item drawn this frame.
struct Shown {
  uint64_t id = 0;    // the same item keeps its id from frame to frame
  uint64_t look = 0;  // differs when any of its pixels may differ
  PixelRect area;     // every pixel it can touch
};

class DirtyRegion {
 public:
  // At most this many rectangles: past it the closest are joined.
  static constexpr size_t kMaxRects = 8;
  // When the rectangles would cover more than this share of the window, all of it is
  // drawn: one pass over the window costs no more than several that add up to most of it.
  static constexpr double kWholeShare = 0.6;
  // Rectangles this close are joined: drawing the gap costs less than a pass more.
  static constexpr int kJoinGap = 16;

  // What to draw again for the window to show `now` (its items in drawing order), given
  // that it shows what the last call was given. The whole window (one rectangle) on the
  // first call, after forget(), when the window or `setting` (anything else every pixel
  // depends on) differ from the last call, and when items kept their looks but not their
  // order. Empty when nothing changed.
  const std::vector<PixelRect>& update(const std::vector<Shown>& now, PixelRect window, uint64_t setting = 0);
  // The window's pixels are no longer known (it was uncovered, or drawn some other way):
  // the next update gives all of it.
  void forget() { known_ = false; }
  // Whether the last update gave the whole window.
  bool whole() const { return whole_; }

 private:
  struct Was {
    uint64_t look;
    PixelRect area;
    size_t order;
    bool seen;
  };
  bool known_ = false;
  bool whole_ = false;
  PixelRect window_;
  uint64_t setting_ = 0;
  std::vector<std::pair<uint64_t, Was>> was_;  // by id
  std::vector<PixelRect> rects_;
};

// Whether a frame may be shown in part, asked once a present with the window's size then.
// Where a resized window's picture is made again at its new size only when frames are
// swapped whole, frames are swapped for `hold` presents after every change of size.
class SizeSettle {
 public:
  explicit SizeSettle(int hold) : hold_(hold) {}
  bool settled(int w, int h) {
    if ((w != w_ || h != h_) && w_ > 0) left_ = hold_;
    w_ = w;
    h_ = h;
    if (left_ == 0) return true;
    --left_;
    return false;
  }

 private:
  int hold_;
  int w_ = 0, h_ = 0;
  int left_ = 0;
};

// Joins overlapping or nearly touching rectangles, then the pairs that add the least
// area until at most `max_rects` are left. Cut to `bounds`; empty ones dropped.
std::vector<PixelRect> join_rects(std::vector<PixelRect> rects, PixelRect bounds, size_t max_rects, int gap);

}  // namespace sh
