// One big SVG rasterised on several cores at once. SDL_image rasterises a picture on one
// thread, and a big one takes long: the curtain's logo at 600 px square, 40 ms, in the
// first frame of a first start. Cut into horizontal bands (engine/svg_band.h), the bands
// rasterise at the same time and are put together again.
#pragma once

#include <functional>
#include <string>

struct SDL_Surface;

namespace sh::sdl {

// The SVG rasterised `width` pixels across at its aspect, as IMG_LoadSizedSVG_RW(rw,
// width, 0) does, in `bands` bands (0: svg_band_count), rasterised on up to `threads`
// threads at once. One band when the picture cannot be cut. Null, with SDL's error set,
// when the SVG cannot be read. Once `stopped` says so (the game quitting; asked before each
// band, on the band's thread) no further band is begun and the picture is given up: null
// then too.
SDL_Surface* rasterise_svg(const std::string& svg, int width, int threads, int bands = 0,
                           const std::function<bool()>& stopped = {});

}  // namespace sh::sdl
