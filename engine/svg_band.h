// Cutting an SVG into horizontal bands: each band the same file, its root element sized
// for the band's rows and its view box cut to them, so that the bands rasterise apart (on
// several cores at once, engine/sdl/svg_bands.h) and put together make the picture.
// Text only: reads the root element's width, height and view box, nothing else.
#pragma once

#include <string>

namespace sh {

// Authored SVG sizes the game accepts, and the most a picture is rasterised at, in
// pixels a side.
inline constexpr double kMinSvgPx = 1;
inline constexpr double kMaxSvgPx = 16384;

// The bands a picture of that size is cut into: one below 256 x 256 pixels, two below
// 1024 x 1024, four above. It depends on the size alone, so a sprite gets the same pixels
// on any machine, made by any thread (edges land a shade apart from where rasterised whole).
int svg_band_count(int width, int height);

// `svg` with its root element showing rows y0 to y1 (ends excluded) of the picture drawn
// `width` x `height` pixels, and sized for exactly those rows. False when the picture
// cannot be cut: its size is not in plain pixels, or its view box has another aspect
// than its size.
bool svg_band(const std::string& svg, int width, int height, int y0, int y1, std::string& out);

// The height IMG_LoadSizedSVG_RW gives the picture `width` pixels across; 0 when the
// picture cannot be cut.
int svg_band_height(const std::string& svg, int width);

}  // namespace sh
