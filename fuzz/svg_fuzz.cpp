// A sprite's SVG cut into bands: whatever the file holds, cutting it either fails or
// gives a file whose root element is sized for the band, which cuts again the same way.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/svg_band.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 200000) return -1;
  // The first bytes choose the picture's width and the band's rows.
  const int width = 1 + data[0] * 8;
  const std::string svg(reinterpret_cast<const char*>(data) + 4, size - 4);
  const int height = sh::svg_band_height(svg, width);
  if (height <= 0) return 0;
  const int y0 = data[1] % height;
  const int y1 = std::min(height, y0 + 1 + data[2] * 4 + data[3]);
  std::string band;
  if (!sh::svg_band(svg, width, height, y0, y1, band)) return 0;
  // The band is a picture `width` across and y1 - y0 high, and can be cut again.
  if (sh::svg_band_height(band, width) != y1 - y0) std::abort();
  std::string again;
  if (!sh::svg_band(band, width, y1 - y0, 0, y1 - y0, again)) std::abort();
  if (sh::svg_band_count(width, height) < 1) std::abort();
  return 0;
}
