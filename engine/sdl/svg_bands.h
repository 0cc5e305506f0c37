// One big SVG rasterised on several cores at once. SDL_image rasterises a picture on one
// thread, and a big one takes long: the curtain's logo at 600 px square, 40 ms, in the
// first frame of a first start. Cut into horizontal bands, each band an SVG of its own
// whose view box shows only its rows, the bands rasterise at the same time and are put
// together again: the same pixels, give or take rounding in the last bit of a scale.
#pragma once

#include <string>

struct SDL_Surface;

namespace sh::sdl {

// The bands a picture of that size is cut into: one below 256 x 256 pixels, two below
// 1024 x 1024, four above. It depends on the size alone, so a sprite gets the same pixels on any
// machine, made by any thread (edges land a shade apart from where rasterised whole).
int svg_band_count(int width, int height);

// The SVG rasterised `width` pixels across at its aspect, as IMG_LoadSizedSVG_RW(rw,
// width, 0) does, in `bands` bands (0: svg_band_count), rasterised on up to `threads`
// threads at once. One band when the picture cannot be cut (its size is not in plain
// pixels, or its view box has another aspect than its size). Null, with SDL's error set,
// when the SVG cannot be read.
SDL_Surface* rasterise_svg(const std::string& svg, int width, int threads, int bands = 0);

// `svg` with its root element showing rows y0 to y1 (ends excluded) of the picture drawn
// `width` x `height` pixels, and sized for exactly those rows. False when the picture
// cannot be cut.
bool svg_band(const std::string& svg, int width, int height, int y0, int y1, std::string& out);

// The height IMG_LoadSizedSVG_RW gives the picture `width` pixels across; 0 when the
// picture cannot be cut.
int svg_band_height(const std::string& svg, int width);

}  // namespace sh::sdl
