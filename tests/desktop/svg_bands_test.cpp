// A big SVG rasterised in bands at once: each band's SVG shows just its rows, and the
// bands put together are the picture rasterised whole.
#ifdef STACKHOUSE_HAS_SDL

#include "engine/sdl/svg_bands.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene_file.h"
#include "engine/svg_band.h"

namespace sh::sdl {
namespace {

TEST(SvgBands, EachBandShowsItsRowsAndKeepsTheRestOfTheFile) {
  struct Case {
    const char* what;
    std::string svg;
    int width, height, y0, y1;
    const char* root;  // the band's root element; null: the picture cannot be cut
  };
  const std::string body = "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></svg>";
  const std::vector<Case> cases = {
      {"a view box, moved down and cut to the band's rows",
       "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" "
       "viewBox=\"10 20 200 100\">" +
           body,
       400, 200, 50, 100,
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"50\" viewBox=\"10 45 200 25\" "
       "preserveAspectRatio=\"none\">"},
      {"no view box: the size is the view box", "<svg width='100px' height='50px' fill=\"red\">" + body, 200, 100, 0,
       50, "<svg fill=\"red\" width=\"200\" height=\"50\" viewBox=\"0 0 100 25\" preserveAspectRatio=\"none\">"},
      {"commas in the view box, its own aspect rule dropped",
       "<svg width=\"64\" height=\"64\" viewBox=\"0,0,32,32\" preserveAspectRatio=\"xMinYMin\">" + body, 64, 64, 32, 64,
       "<svg width=\"64\" height=\"32\" viewBox=\"0 16 32 16\" preserveAspectRatio=\"none\">"},
      {"a size in millimetres", "<svg width=\"10mm\" height=\"10mm\">" + body, 100, 100, 0, 50, nullptr},
      {"a size no picture has", "<svg width=\"64\" height=\"63333333334\">" + body, 64, 100, 0, 50, nullptr},
      {"a view box of numbers that are none", "<svg width=\"64\" height=\"64\" viewBox=\"0 0 inf inf\">" + body, 64, 64,
       0, 32, nullptr},
      {"a view box of another aspect than the size",
       "<svg width=\"100\" height=\"100\" viewBox=\"0 0 200 100\">" + body, 100, 100, 0, 50, nullptr},
      {"rows outside the picture", "<svg width=\"100\" height=\"100\">" + body, 100, 100, 50, 120, nullptr},
      {"no svg element", "<svgfont width=\"100\" height=\"100\"></svgfont>", 100, 100, 0, 50, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    const bool cut = svg_band(c.svg, c.width, c.height, c.y0, c.y1, out);
    ASSERT_EQ(cut, c.root != nullptr) << out;
    if (!cut) continue;
    EXPECT_NE(out.find(c.root), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - body.size()), body) << "what follows the root element stays";
  }
}

SDL_Surface* whole(const std::string& svg, int width) { return rasterise_svg(svg, width, 1, 1); }

// Bytes of two pictures of the same size that differ by more than `by`.
int differing(SDL_Surface* a, SDL_Surface* b, int by) {
  int n = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w * 4; ++x) {
      const int p = static_cast<const Uint8*>(a->pixels)[y * a->pitch + x];
      const int q = static_cast<const Uint8*>(b->pixels)[y * b->pitch + x];
      n += std::abs(p - q) > by;
    }
  return n;
}

TEST(SvgBands, BandsPutTogetherAreThePictureRasterisedWhole) {
  // Edges along the pixel grid and a flat colour each: exact at any cut.
  const std::string squares =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90\" height=\"150\" viewBox=\"0 0 30 50\">"
      "<rect x=\"0\" y=\"0\" width=\"30\" height=\"50\" fill=\"#203040\"/>"
      "<rect x=\"3\" y=\"4\" width=\"10\" height=\"7\" fill=\"#ff8000\"/>"
      "<rect x=\"12\" y=\"20\" width=\"15\" height=\"23\" fill=\"#40c0ff\" fill-opacity=\"0.5\"/>"
      "<rect x=\"0\" y=\"47\" width=\"30\" height=\"3\" fill=\"#ffffff\"/></svg>";
  for (int bands : {2, 3, 7}) {
    SCOPED_TRACE(bands);
    SDL_Surface* a = whole(squares, 300);
    SDL_Surface* b = rasterise_svg(squares, 300, 3, bands);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, 500);
    ASSERT_EQ(b->h, 500);
    EXPECT_EQ(differing(a, b, 0), 0);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
}

// The game quitting while a big picture is made in bands: no band is begun once it says
// stop, and the picture is given up rather than made whole instead.
TEST(SvgBands, AStopBetweenBandsGivesThePictureUp) {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90\" height=\"150\" viewBox=\"0 0 30 50\">"
      "<rect x=\"0\" y=\"0\" width=\"30\" height=\"50\" fill=\"#203040\"/></svg>";
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    int asked = 0;
    EXPECT_EQ(rasterise_svg(svg, 300, threads, 6, [&] { return ++asked > 2; }), nullptr);
    EXPECT_LE(asked, 3) << "no band is begun after the stop";
    int never = 0;
    SDL_Surface* made = rasterise_svg(svg, 300, threads, 6, [&] { return ++never < 0; });
    ASSERT_TRUE(made);
    EXPECT_EQ(made->h, 500);
    EXPECT_GE(never, 6) << "asked before each band";
    SDL_FreeSurface(made);
  }
}

TEST(SvgBands, TheLogoInBandsLooksAsRasterisedWhole) {
  // Slanted edges land a shade apart: the rasteriser steps along an edge in fixed point
  // from where the edge starts, which for a band is its top row. A band put in the wrong
  // place, or a row lost, would move every edge it crosses by whole pixels.
  std::ifstream in(assets_dir() + "/sprites/ui/logo.svg", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  SDL_Surface* a = whole(text.str(), 600);
  SDL_Surface* b = rasterise_svg(text.str(), 600, 8);
  // However many threads make them, the bands give the same pixels.
  SDL_Surface* c = rasterise_svg(text.str(), 600, 1);
  ASSERT_TRUE(c);
  EXPECT_EQ(differing(b, c, 0), 0);
  SDL_FreeSurface(c);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  const int bytes = a->w * a->h * 4;
  EXPECT_LT(differing(a, b, 2), bytes / 100);
  EXPECT_LT(differing(a, b, 64), bytes / 10000);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

}  // namespace
}  // namespace sh::sdl

#endif
