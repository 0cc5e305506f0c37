/*
 * Sorts a picture's tiles by alpha, joins like neighbours into runs, and grows rectangles
 * downwards while the next row of tiles has exactly the same runs. The rectangles can then go to
 * pack_rects(), which cuts them by height and by repeated rows, then fills the texture row by row.
 * Its two lists run in parallel: entry i of `at` is the place of entry i of `pieces`. Neither
 * function keeps state between calls.
 */
#include "engine/paint_rects.h"

#include <algorithm>
#include <cstring>

namespace sh {

namespace {

enum : uint8_t { kClear = 0, kOpaque = 1, kMixed = 2 };

struct Run {
  int x0, x1;
  uint8_t kind;
  bool operator==(const Run& o) const { return x0 == o.x0 && x1 == o.x1 && kind == o.kind; }
};

}  // namespace

std::vector<PaintRect> paint_rects(const uint32_t* pixels, int width, int height, uint32_t alpha_mask, int tile) {
  std::vector<PaintRect> out;
  // A picture under two tiles across or down gets no rectangles: with tile 16, anything below 32
  // pixels. The check on tile has to come before the divisions below.
  if (!pixels || width < 2 * tile || height < 2 * tile || alpha_mask == 0 || tile < 1) return out;
  // Rounded up, so the last tile may be cut short: width 40 with tile 16 gives 3 columns, the last
  // covering pixels 32 to 39.
  const int cols = (width + tile - 1) / tile, rows = (height + tile - 1) / tile;

  // Each tile's verdict.
  std::vector<uint8_t> kind(static_cast<size_t>(cols) * static_cast<size_t>(rows));
  for (int ty = 0; ty < rows; ++ty)
    for (int tx = 0; tx < cols; ++tx) {
      const int x0 = tx * tile, x1 = std::min(width, x0 + tile);
      const int y0 = ty * tile, y1 = std::min(height, y0 + tile);
      bool any = false, all = true;
      // Stops once a finished pixel row leaves `any` true and `all` false: the tile is mixed and
      // no later row can change that.
      for (int y = y0; y < y1 && (all || !any); ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = x0; x < x1; ++x) {
          const uint32_t a = row[x] & alpha_mask;
          any = any || a != 0;
          all = all && a == alpha_mask;
        }
      }
      kind[static_cast<size_t>(ty) * static_cast<size_t>(cols) + static_cast<size_t>(tx)] =
          !any ? kClear : (all ? kOpaque : kMixed);
    }

  // Runs of like tiles along each row of tiles; a row whose runs are those of the row
  // above lengthens that row's rectangles instead of starting new ones.
  std::vector<Run> above, runs;
  size_t above_first = 0;  // where the rectangles of the row above start in `out`
  long long mixed_area = 0;
  for (int ty = 0; ty < rows; ++ty) {
    runs.clear();
    for (int tx = 0; tx < cols;) {
      const uint8_t k = kind[static_cast<size_t>(ty) * static_cast<size_t>(cols) + static_cast<size_t>(tx)];
      int end = tx + 1;
      while (end < cols && kind[static_cast<size_t>(ty) * static_cast<size_t>(cols) + static_cast<size_t>(end)] == k)
        ++end;
      if (k != kClear) runs.push_back({tx, end, k});
      tx = end;
    }
    const int y = ty * tile, h = std::min(height, y + tile) - y;
    if (ty > 0 && runs == above) {
      for (size_t i = above_first; i < out.size(); ++i) out[i].h += h;
    } else {
      // Done for a row without runs too, so a like row below a gap starts new rectangles instead
      // of stretching those above the gap.
      above_first = out.size();
      for (const Run& r : runs) {
        const int x = r.x0 * tile, w = std::min(width, r.x1 * tile) - x;
        out.push_back({x, y, w, h, r.kind == kOpaque});
      }
      above = runs;
    }
    for (const Run& r : runs)
      if (r.kind == kMixed) mixed_area += static_cast<long long>(std::min(width, r.x1 * tile) - r.x0 * tile) * h;
  }
  // Nearly all of it blended anyway: one rectangle drawn whole is as cheap.
  if (mixed_area * 10 >= static_cast<long long>(width) * height * 9) out.clear();
  return out;
}

PackedRects pack_rects(const std::vector<PaintRect>& rects, int width, int max_h, Repeats repeats) {
  PackedRects out;
  if (max_h < 1 || std::any_of(rects.begin(), rects.end(),
                               [width](const PaintRect& r) { return r.w > width || r.w < 1 || r.h < 1; }))
    return out;
  const uint32_t* pixels = repeats.pixels;
  // A run must be longer than the kRepeatRows rows it is stored as, or it saves nothing, and those
  // rows must themselves fit in max_h.
  const bool runs = pixels && repeats.min_rows > kRepeatRows && max_h >= kRepeatRows;
  auto same_row = [&](const PaintRect& r, int a, int b) {
    const size_t row = static_cast<size_t>(width);
    return std::memcmp(pixels + row * static_cast<size_t>(a) + static_cast<size_t>(r.x),
                       pixels + row * static_cast<size_t>(b) + static_cast<size_t>(r.x),
                       static_cast<size_t>(r.w) * sizeof(uint32_t)) == 0;
  };
  for (const PaintRect& r : rects) {
    const int end = r.y + r.h;
    int plain_from = r.y;  // rows not yet in a piece, none of them in a long run
    auto cut_plain = [&](int to) {
      for (int y = plain_from; y < to; y += max_h) {
        out.pieces.push_back({r.x, y, r.w, std::min(max_h, to - y), r.opaque});
        out.at.push_back({});
      }
    };
    for (int y = r.y; runs && (r.opaque || repeats.blended) && y < end;) {
      int run_end = y + 1;
      while (run_end < end && same_row(r, run_end, y)) ++run_end;
      // Shorter runs stay pending and leave with the next plain cut. With min_rows 8 and rows 5 to
      // 14 alike in a rectangle of rows 0 to 19, the pieces are 0 to 4, the repeat 5 to 14, then
      // 15 to 19.
      if (run_end - y >= repeats.min_rows) {
        cut_plain(y);
        out.pieces.push_back({r.x, y, r.w, run_end - y, r.opaque});
        out.at.push_back({.repeat = true});
        plain_from = run_end;
      }
      y = run_end;
    }
    cut_plain(end);
  }
  // Tallest in the texture first, each row of the texture as tall as its first piece.
  auto rows = [&](size_t i) { return out.at[i].repeat ? kRepeatRows : out.pieces[i].h; };
  // Indices are sorted rather than the pieces, so both lists keep matching.
  std::vector<size_t> order(out.pieces.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows(a) > rows(b); });
  int x = 0, row_y = 0, row_h = 0;
  for (size_t i : order) {
    const PaintRect& r = out.pieces[i];
    // No piece is wider than the texture, so one always fits in a fresh row. Width 10 with pieces
    // 6x4, 5x3 and 4x2: the second would reach 11 and moves to y 4, the third follows it at x 5,
    // and the height is 7.
    if (x + r.w > width) {
      row_y += row_h;
      x = row_h = 0;
    }
    out.at[i].x = x;
    out.at[i].y = row_y;
    x += r.w;
    row_h = std::max(row_h, rows(i));
  }
  out.height = row_y + row_h;
  return out;
}

}  // namespace sh
