// Where a picture paints. Large pictures are often mostly see-through (the restaurant's
// front is a frame around a window) or mostly solid (its awning and counter). Drawn
// whole, every pixel of their rectangle is blended, which on a software GL is most of a
// frame's cost. paint_rects() splits a picture into rectangles of whole tiles that
// together hold every pixel that paints anything, each marked opaque when none of its
// pixels lets anything through: those can be copied without blending, and the rest of
// the picture need not be drawn at all.
//
// The rectangles hold for drawing the picture at its own size on whole pixels, where
// each pixel shows exactly one texel; scaled, filtering would read across their edges.
#pragma once

#include <cstdint>
#include <vector>

namespace sh {

struct PaintRect {
  int x = 0, y = 0, w = 0, h = 0;  // in the picture's pixels
  bool opaque = false;
};

// `pixels` is width x height, row by row without padding; a pixel is clear when its
// alpha bits (alpha_mask) are 0 and opaque when they are all set. Empty when drawing the
// picture whole costs no more: it is small, or nearly all of it is part-transparent (and
// when it paints nothing at all, which drawn whole paints nothing too).
std::vector<PaintRect> paint_rects(const uint32_t* pixels, int width, int height, uint32_t alpha_mask, int tile = 16);

// The rectangles laid side by side in rows, for a texture `width` wide that keeps only
// them (a picture mostly see-through then needs a texture about the size of what it
// paints): each cut into pieces of at most `max_h` rows so that a tall narrow one does not
// leave a row of the texture mostly empty, each piece's place in that texture, and the
// height the pieces take. Nothing when a rectangle is wider than `width`.
//
// Given the picture's pixels (`width` across), a run of at least `min_rows` rows of a
// rectangle that are all the same row (a panel's plain middle, a pillar) becomes a piece
// of its own that keeps that row kRepeatRows times: drawn by stretching the middle one of
// them over the run, filtering reads only copies of it, so it looks as the rows did. Only
// in opaque rectangles unless `blended`: SDL's software renderer blends a stretched copy
// a shade off an unstretched one.
struct PackedPlace {
  int x = 0, y = 0;     // the piece's top-left in the texture
  bool repeat = false;  // one row stands for all its rows
};
inline constexpr int kRepeatRows = 3;
struct PackedRects {
  std::vector<PaintRect> pieces;  // in the picture's pixels, as the rectangles were
  std::vector<PackedPlace> at;
  int height = 0;
};
struct Repeats {
  const uint32_t* pixels = nullptr;
  int min_rows = 0;
  bool blended = true;
};
PackedRects pack_rects(const std::vector<PaintRect>& rects, int width, int max_h, Repeats repeats = {});

}  // namespace sh
