// Splitting a picture into the rectangles that paint: every pixel that shows is in
// exactly one rectangle, an opaque one holds only opaque pixels, and what is left out is
// clear.
#include "engine/paint_rects.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace sh {
namespace {

constexpr uint32_t kAlpha = 0xff000000u;

struct Picture {
  int w, h;
  std::vector<uint32_t> px;
  Picture(int w, int h, uint32_t fill = 0) : w(w), h(h), px(static_cast<size_t>(w) * h, fill) {}
  void rect(int x0, int y0, int x1, int y1, uint32_t v) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) px[static_cast<size_t>(y) * w + x] = v;
  }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & kAlpha; }
};

// The promises, checked pixel by pixel.
::testing::AssertionResult keeps_promises(const Picture& p, const std::vector<PaintRect>& rects) {
  if (rects.empty()) return ::testing::AssertionSuccess();  // drawn whole
  std::vector<int> cover(p.px.size(), 0);
  for (const PaintRect& r : rects) {
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > p.w || r.y + r.h > p.h)
      return ::testing::AssertionFailure()
             << "rectangle " << r.x << "," << r.y << " " << r.w << "x" << r.h << " is outside the picture";
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++cover[static_cast<size_t>(y) * p.w + x];
    if (!r.opaque) continue;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (p.at(x, y) != kAlpha)
          return ::testing::AssertionFailure()
                 << "opaque rectangle at " << r.x << "," << r.y << " holds a see-through pixel at " << x << "," << y;
  }
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const int c = cover[static_cast<size_t>(y) * p.w + x];
      if (c > 1) return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is drawn " << c << " times";
      if (c == 0 && p.at(x, y) != 0)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " paints but is left out";
    }
  return ::testing::AssertionSuccess();
}

// Packed, the pieces are the rectangles' pixels once each, none taller than max_h but for
// runs of one row (each row of such a piece the same as its first, and in the texture
// kRepeatRows rows high), and in the texture they lie within its width and height without
// overlapping. With `repeats`, no run of that many rows of one row is left in a piece of
// its own rows.
::testing::AssertionResult packs_faithfully(const Picture& p, const std::vector<PaintRect>& rects,
                                            const PackedRects& packed, int max_h, int repeats = 0) {
  if (packed.pieces.size() != packed.at.size()) return ::testing::AssertionFailure() << "a piece has no place";
  auto same_row = [&](const PaintRect& r, int a, int b) {
    for (int x = r.x; x < r.x + r.w; ++x)
      if (p.px[static_cast<size_t>(a) * p.w + x] != p.px[static_cast<size_t>(b) * p.w + x]) return false;
    return true;
  };
  std::vector<int> in_rects(p.px.size(), 0), in_pieces(p.px.size(), 0);
  for (const PaintRect& r : rects)
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) ++in_rects[static_cast<size_t>(y) * p.w + x];
  std::vector<int> texture(static_cast<size_t>(p.w) * static_cast<size_t>(std::max(packed.height, 0)), 0);
  for (size_t i = 0; i < packed.pieces.size(); ++i) {
    const PaintRect& r = packed.pieces[i];
    const PackedPlace& at = packed.at[i];
    const int rows = at.repeat ? kRepeatRows : r.h;
    if (!at.repeat && r.h > max_h) return ::testing::AssertionFailure() << "a piece is " << r.h << " rows high";
    for (int y = r.y + 1; at.repeat && y < r.y + r.h; ++y)
      if (!same_row(r, y, r.y)) return ::testing::AssertionFailure() << "row " << y << " is not the row it repeats";
    for (int y = r.y, run = 1; !at.repeat && repeats > 0 && y + 1 < r.y + r.h; ++y)
      if ((run = same_row(r, y + 1, y) ? run + 1 : 1) >= repeats)
        return ::testing::AssertionFailure() << "a run of " << run << " rows ending at " << y + 1 << " is kept whole";
    if (at.x < 0 || at.y < 0 || at.x + r.w > p.w || at.y + rows > packed.height)
      return ::testing::AssertionFailure() << "piece " << i << " lies outside the texture";
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) ++in_pieces[static_cast<size_t>(r.y + y) * p.w + r.x + x];
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < r.w; ++x)
        if (++texture[static_cast<size_t>(at.y + y) * p.w + at.x + x] > 1)
          return ::testing::AssertionFailure() << "pieces overlap in the texture at " << at.x + x << "," << at.y + y;
  }
  if (in_rects != in_pieces) return ::testing::AssertionFailure() << "the pieces are not the rectangles' pixels";
  return ::testing::AssertionSuccess();
}

TEST(PaintRects, SplitsPicturesIntoWhatPaints) {
  struct Case {
    std::string name;
    Picture pic;
    size_t rects;     // expected count (0: drawn whole)
    int opaque_rows;  // rows of pixels covered by opaque rectangles
  };
  Picture frame(64, 64);  // the restaurant's front in small: a solid top and bottom, a see-through window
  frame.rect(0, 0, 64, 16, kAlpha | 0x123456);
  frame.rect(0, 48, 64, 64, kAlpha | 0x654321);
  frame.rect(0, 16, 4, 48, kAlpha);
  Picture soft(64, 64, 0x80000000u);  // all of it half transparent
  Picture clear_corner(64, 64, kAlpha);
  clear_corner.rect(40, 40, 64, 64, 0);
  Picture speck(64, 64, kAlpha);  // one see-through pixel makes its tile blended
  speck.rect(20, 20, 21, 21, 0x10000000u);
  const std::vector<Case> cases = {
      {"small", Picture(15, 40, kAlpha), 0, 0},
      {"all opaque", Picture(64, 64, kAlpha), 1, 64},
      {"all part-transparent", soft, 0, 0},
      {"all clear", Picture(64, 64, 0), 0, 0},
      {"frame: solid top and bottom, a pillar beside a window", frame, 3, 32},
      {"clear corner", clear_corner, 2, 40},
      {"speck", speck, 5, 56},
  };
  for (const Case& c : cases) {
    const auto rects = paint_rects(c.pic.px.data(), c.pic.w, c.pic.h, kAlpha, 8);
    EXPECT_TRUE(keeps_promises(c.pic, rects)) << c.name;
    EXPECT_EQ(rects.size(), c.rects) << c.name;
    int opaque_rows = 0;
    for (const PaintRect& r : rects)
      if (r.opaque && r.x == 0 && r.w == c.pic.w) opaque_rows += r.h;
    EXPECT_EQ(opaque_rows, c.opaque_rows) << c.name;
  }
}

TEST(PaintRects, RandomPicturesKeepThePromises) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    const int w = 16 + static_cast<int>(rng() % 80), h = 16 + static_cast<int>(rng() % 80);
    Picture p(w, h);
    const int blobs = static_cast<int>(rng() % 6);
    for (int b = 0; b < blobs; ++b) {
      const int x0 = static_cast<int>(rng() % w), y0 = static_cast<int>(rng() % h);
      const int x1 = std::min(w, x0 + 1 + static_cast<int>(rng() % 40)),
                y1 = std::min(h, y0 + 1 + static_cast<int>(rng() % 40));
      const uint32_t alpha = (rng() % 3 == 0) ? 0x40000000u : kAlpha;
      p.rect(x0, y0, x1, y1, alpha | (rng() & 0xffffffu));
    }
    const auto rects = paint_rects(p.px.data(), w, h, kAlpha, 4 + static_cast<int>(rng() % 12));
    ASSERT_TRUE(keeps_promises(p, rects)) << "round " << round << " (" << w << "x" << h << ")";
    const int max_h = 1 + static_cast<int>(rng() % 24);
    ASSERT_TRUE(packs_faithfully(p, rects, pack_rects(rects, w, max_h), max_h)) << "round " << round;
    // Blobs leave runs of one row: with them kept as one, the pieces still hold every
    // pixel once, and no long run is left whole.
    const int repeats = 4 + static_cast<int>(rng() % 8);
    ASSERT_TRUE(packs_faithfully(p, rects, pack_rects(rects, w, max_h, {p.px.data(), repeats}), max_h,
                                 max_h >= kRepeatRows ? repeats : 0))
        << "round " << round << ", runs of " << repeats;
  }
}

// The restaurant's front in small: an awning, a sill and pillars round two windows that
// are more than a third of it. Packed, it takes little more than the rows it paints.
TEST(PaintRects, APictureMostlyWindowsPacksIntoATextureOfWhatItPaints) {
  Picture front(128, 128);
  front.rect(0, 0, 128, 24, kAlpha | 0xaa2222);                                 // awning
  front.rect(0, 104, 128, 128, kAlpha | 0xdddddd);                              // sill
  for (int x : {0, 60, 120}) front.rect(x, 24, x + 8, 104, kAlpha | 0x888888);  // pillars
  const auto rects = paint_rects(front.px.data(), 128, 128, kAlpha, 8);
  ASSERT_TRUE(keeps_promises(front, rects));
  int painted = 0;
  for (const PaintRect& r : rects) painted += r.w * r.h;
  const PackedRects packed = pack_rects(rects, 128, 16);
  EXPECT_TRUE(packs_faithfully(front, rects, packed, 16));
  EXPECT_LE(packed.height * 128, painted + 16 * 128) << "at most a row of pieces is left part empty";
  EXPECT_LT(packed.height, 128 * 3 / 4);
  // Uncut, the tall pillars would leave a row of the texture 80 pixels high mostly empty.
  EXPECT_GE(pack_rects(rects, 128, 128).height, 128) << "the cut is what makes it small";
  // Nothing is packed into a texture narrower than a rectangle.
  EXPECT_TRUE(pack_rects(rects, 100, 16).pieces.empty());
}

// A pop-up's panel: a banner and a border round a plain middle, nearly all of it opaque,
// so leaving out what is clear saves nothing. Its middle rows are one row repeated: kept
// as one, the texture is little more than the banner and the bottom edge.
TEST(PaintRects, APanelWithAPlainMiddleKeepsItsMiddleAsOneRow) {
  Picture panel(128, 256);
  for (int y = 0; y < 256; ++y) {
    const bool plain = y >= 40 && y < 232;
    const uint32_t shade = plain ? 0xeeddccu : static_cast<uint32_t>(y) * 0x010101u;  // banner rows all differ
    panel.rect(4, y, 120, y + 1, kAlpha | shade);
    panel.rect(0, y, 4, y + 1, kAlpha | 0x201020u);          // border
    panel.rect(120, y, 124, y + 1, 0x40000000u | 0x100010);  // soft shadow
  }
  const auto rects = paint_rects(panel.px.data(), 128, 256, kAlpha, 8);
  ASSERT_TRUE(keeps_promises(panel, rects));
  const PackedRects plain = pack_rects(rects, 128, 16);
  EXPECT_GE(plain.height, 256) << "without runs, nothing is saved";
  const PackedRects runs = pack_rects(rects, 128, 16, {panel.px.data(), 8});
  EXPECT_TRUE(packs_faithfully(panel, rects, runs, 16, 8));
  EXPECT_LE(runs.height, 40 + 24 + 16) << "the banner, the bottom edge and the middle's rows";
  int repeated = 0;
  for (const PackedPlace& at : runs.at) repeated += at.repeat;
  EXPECT_GT(repeated, 0);
  // Where stretched copies may not blend, only opaque runs are kept as one: the soft
  // shadow keeps its rows.
  const PackedRects opaque_runs = pack_rects(rects, 128, 16, {panel.px.data(), 8, /*blended=*/false});
  EXPECT_TRUE(packs_faithfully(panel, rects, opaque_runs, 16));
  for (size_t i = 0; i < opaque_runs.at.size(); ++i)
    if (opaque_runs.at[i].repeat) {
      EXPECT_TRUE(opaque_runs.pieces[i].opaque);
    }
  EXPECT_GT(opaque_runs.height, runs.height);
  EXPECT_LT(opaque_runs.height, plain.height / 2);
  // Runs shorter than asked for stay rows of their own: the 192 of the middle do, the
  // border's 256 do not.
  const PackedRects long_runs = pack_rects(rects, 128, 16, {panel.px.data(), 200});
  EXPECT_TRUE(packs_faithfully(panel, rects, long_runs, 16, 200));
  for (size_t i = 0; i < long_runs.at.size(); ++i)
    if (long_runs.at[i].repeat) {
      EXPECT_EQ(long_runs.pieces[i].h, 256);
    }
  EXPECT_GT(long_runs.height, 200);
}

}  // namespace
}  // namespace sh
