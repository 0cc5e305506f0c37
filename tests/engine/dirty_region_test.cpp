// What to draw again between two frames: where items that look different were and are,
// the whole window when the window's pixels cannot be trusted, nothing when nothing moved.
#include "engine/dirty_region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sh {
namespace {

// Rectangles are half-open: x0 and y0 are inside, x1 and y1 are not. The window holds 1000 * 2000
// = 2,000,000 pixels, and the wall in kKitchen fills it exactly.
const PixelRect kWindow{0, 0, 1000, 2000};

// Whether every pixel of `r` is in one of `rects`, checked on a coarse grid of the
// rectangle's corners and middle.
bool covered(const PixelRect& r, const std::vector<PixelRect>& rects) {
  // The upper bounds are exclusive, so two rectangles that share an edge never both claim the same
  // pixel.
  auto in = [&](int x, int y) {
    for (const PixelRect& c : rects)
      if (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1) return true;
    return false;
  };
  // x1 - 1 and y1 - 1 are the last pixels inside. For the button {100, 1500, 300, 1600} the five
  // points are (100, 1500), (299, 1500), (100, 1599), (299, 1599) and (200, 1550). A hole between
  // those points would not be noticed.
  return in(r.x0, r.y0) && in(r.x1 - 1, r.y0) && in(r.x0, r.y1 - 1) && in(r.x1 - 1, r.y1 - 1) &&
         in((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
}

// Pixels shared by two rectangles count twice, so an upper limit on this sum also catches
// overlapping results that would draw the same place again.
int64_t total(const std::vector<PixelRect>& rects) {
  int64_t a = 0;
  for (const PixelRect& r : rects) a += r.area();
  return a;
}

// Each row is an id, a look and the rectangle the item takes up, listed in drawing order. Tests
// change the look to make an item differ without moving it. They also address rows by index, so
// inserting a row shifts what with(3, ...) or v[1] refers to.
const std::vector<Shown> kKitchen = {
    {1, 10, {0, 0, 1000, 2000}},      // the wall
    {2, 20, {100, 1500, 300, 1600}},  // a button
    {3, 30, {400, 400, 700, 900}},    // the customer
    {4, 40, {800, 50, 950, 120}},     // the coin label
};

// Each case is squeezed from two sides: must_cover fails if too little is drawn again, and at_most
// fails if too much is.
TEST(DirtyRegion, GivesWhereItemsChangedAndNothingElse) {
  struct Case {
    const char* what;
    std::vector<Shown> next;
    std::vector<PixelRect> must_cover;
    int64_t at_most;  // pixels: the rest of the window stays as it is
  };
  // Takes the position in kKitchen, not the id: index 3 is the coin label, whose id is 4.
  auto with = [](size_t i, Shown s) {
    std::vector<Shown> v = kKitchen;
    v[i] = s;
    return v;
  };
  std::vector<Shown> without_button = kKitchen;
  without_button.erase(without_button.begin() + 1);
  std::vector<Shown> with_tip = kKitchen;
  with_tip.push_back({5, 50, {500, 1000, 560, 1060}});
  // The limits are exact areas. The customer moves 20 pixels right, so the old and new places span
  // x 400 to 720 and y 400 to 900, which is 320 * 500 = 160,000. Returning both places separately
  // would sum to 300,000 and fail.
  const std::vector<Case> cases = {
      {"nothing changed", kKitchen, {}, 0},
      {"the label counts up", with(3, {4, 41, {800, 50, 950, 120}}), {{800, 50, 950, 120}}, 150 * 70},
      {"the customer steps aside",
       with(2, {3, 30, {420, 400, 720, 900}}),
       {{400, 400, 700, 900}, {420, 400, 720, 900}},
       320 * 500},
      {"a button goes", without_button, {{100, 1500, 300, 1600}}, 200 * 100},
      {"a tip comes", with_tip, {{500, 1000, 560, 1060}}, 60 * 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirtyRegion region;
    // A new region has no earlier frame to compare with, so it must answer with one rectangle and
    // whole() set. This call also stores kKitchen as the frame that the next update is compared
    // against.
    ASSERT_TRUE(region.update(kKitchen, kWindow).size() == 1 && region.whole()) << "the first frame is all new";
    const std::vector<PixelRect> rects = region.update(c.next, kWindow);
    EXPECT_FALSE(region.whole());
    for (const PixelRect& r : c.must_cover) EXPECT_TRUE(covered(r, rects));
    EXPECT_LE(total(rects), c.at_most);
    // The same list again must give nothing, which shows that update() remembers the list it was
    // last given.
    EXPECT_TRUE(region.update(c.next, kWindow).empty()) << "and once drawn, nothing more";
  }
}

TEST(DirtyRegion, GivesTheWholeWindowWhenItsPixelsCannotBeTrusted) {
  struct Case {
    const char* what;
    void (*change)(DirtyRegion&, std::vector<Shown>&, PixelRect&, uint64_t&);
  };
  // The lambdas capture nothing, so they convert to the plain function pointer in Case; whatever a
  // case changes has to come in through its parameters. In the last case a new look for the wall
  // alone dirties all 2,000,000 pixels.
  const std::vector<Case> cases = {
      {"the window was uncovered", [](DirtyRegion& r, std::vector<Shown>&, PixelRect&, uint64_t&) { r.forget(); }},
      {"the window was resized", [](DirtyRegion&, std::vector<Shown>&, PixelRect& w, uint64_t&) { w.x1 = 900; }},
      {"the letterbox moved", [](DirtyRegion&, std::vector<Shown>&, PixelRect&, uint64_t& s) { s = 7; }},
      {"two items swapped places in the drawing order",
       [](DirtyRegion&, std::vector<Shown>& v, PixelRect&, uint64_t&) { std::swap(v[1], v[2]); }},
      {"the same id twice", [](DirtyRegion&, std::vector<Shown>& v, PixelRect&, uint64_t&) { v.push_back(v[1]); }},
      {"most of the window changed",
       [](DirtyRegion&, std::vector<Shown>& v, PixelRect&, uint64_t&) { v[0].look = 11; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirtyRegion region;
    region.update(kKitchen, kWindow);
    // An empty answer here proves the region has settled, so a whole-window answer below can come
    // only from the case's own change and not from the first frame.
    ASSERT_TRUE(region.update(kKitchen, kWindow).empty());
    std::vector<Shown> next = kKitchen;
    PixelRect window = kWindow;
    uint64_t setting = 0;
    c.change(region, next, window, setting);
    const std::vector<PixelRect> rects = region.update(next, window, setting);
    EXPECT_TRUE(region.whole());
    ASSERT_EQ(rects.size(), 1u);
    // The answer must be the window passed in this call, not the remembered one: after the resize
    // it is 900 wide, not 1000.
    EXPECT_EQ(rects[0], window);
  }
}

TEST(JoinRects, JoinsWhatOverlapsOrNearlyTouchesAndKeepsTheRestApart) {
  const PixelRect bounds{0, 0, 1000, 1000};
  struct Case {
    const char* what;
    std::vector<PixelRect> in;
    size_t max_rects;
    std::vector<PixelRect> out;
  };
  // In the chain, the first two rectangles are 300 pixels apart and join only because the third, x
  // 90 to 410, overlaps both. In the last case the closest pair is 90 apart, well over the gap of
  // 16, yet it is joined because three rectangles must fit in two.
  const std::vector<Case> cases = {
      {"overlapping", {{0, 0, 100, 100}, {50, 50, 150, 150}}, 8, {{0, 0, 150, 150}}},
      {"a gap of ten pixels", {{0, 0, 100, 100}, {110, 0, 200, 100}}, 8, {{0, 0, 200, 100}}},
      {"far apart", {{0, 0, 100, 100}, {500, 500, 600, 600}}, 8, {{0, 0, 100, 100}, {500, 500, 600, 600}}},
      {"a chain joined through its middle",
       {{0, 0, 100, 100}, {400, 0, 500, 100}, {90, 0, 410, 50}},
       8,
       {{0, 0, 500, 100}}},
      {"cut to the window, the empty ones dropped",
       {{-50, -50, 50, 50}, {2000, 0, 2100, 100}, {300, 300, 300, 400}},
       8,
       {{0, 0, 50, 50}}},
      {"too many: the closest pair joined",
       {{0, 0, 10, 10}, {100, 0, 110, 10}, {900, 900, 1000, 1000}},
       2,
       {{0, 0, 110, 10}, {900, 900, 1000, 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PixelRect> got = join_rects(c.in, bounds, c.max_rects, 16);
    auto by_corner = [](const PixelRect& a, const PixelRect& b) { return a.x0 != b.x0 ? a.x0 < b.x0 : a.y0 < b.y0; };
    // The test does not depend on the order join_rects gives. Expected lists must therefore be
    // written by x0, then y0.
    std::sort(got.begin(), got.end(), by_corner);
    EXPECT_EQ(got, c.out);
  }
}

TEST(JoinRects, ManyScatteredRectanglesEndAsFewThatStillCoverThemAll) {
  std::vector<PixelRect> in;
  for (int i = 0; i < 40; ++i) {
    // The multipliers scatter the corners: i = 1 gives (137, 311) and i = 7 gives (59, 277). The
    // largest possible right and bottom edges are 899 + 30 = 929 and 1899 + 20 = 1919, so nothing
    // is cut by the window and every input must be covered in full.
    const int x = (i * 137) % 900, y = (i * 311) % 1900;
    in.push_back({x, y, x + 30, y + 20});
  }
  const std::vector<PixelRect> got = join_rects(in, kWindow, DirtyRegion::kMaxRects, DirtyRegion::kJoinGap);
  EXPECT_LE(got.size(), DirtyRegion::kMaxRects);
  for (const PixelRect& r : in) EXPECT_TRUE(covered(r, got));
}

}  // namespace
}  // namespace sh

namespace sh {
namespace {

TEST(SizeSettle, FramesAreSwappedWholeForAWhileAfterEveryChangeOfSize) {
  SizeSettle settle(3);
  std::string got;  // the first size is the picture's own: frames are shown in part at once
  // The change to 700x900 gives three 's' frames, the changed frame included, then 'p'. The change
  // to 400x1000 uses one, and 500x1000 on the next frame starts again with three more, hence four
  // in a row.
  const int sizes[][2] = {{540, 960}, {540, 960},  {700, 900},  {700, 900},  {700, 900},  {700, 900},
                          {700, 900}, {400, 1000}, {500, 1000}, {500, 1000}, {500, 1000}, {500, 1000}};
  for (const auto& s : sizes) got += settle.settled(s[0], s[1]) ? 'p' : 's';
  // p: shown in part; s: swapped whole. A change while settling starts the count again.
  EXPECT_EQ(got,
            "ppssspp"
            "ssssp");
}

}  // namespace
}  // namespace sh
