// A face of DejaVu Sans drawn by FreeType: what it measures is what it draws, an outline
// lies round the glyphs it was drawn for, the font's kerning is used, and no text, however
// malformed, reads outside it.
#ifdef STACKHOUSE_HAS_SDL

#include "engine/sdl/font_face.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace sh::sdl {
namespace {

std::string font_bytes(const char* file) {
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"}) {
    std::ifstream in(std::string(dir) + file, std::ios::binary);
    if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  return {};
}

struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; x1 < 0: none
  int full = 0;                                      // pixels fully covered
};

Ink ink_of(const SDL_Surface* s) {
  Ink ink;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t a = row[x] >> 24;
      if (a == 0) continue;
      ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
      ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
      ink.full += a == 255;
    }
  }
  return ink;
}

class FontFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    regular_ = font_bytes("DejaVuSans.ttf");
    if (regular_.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (apt-get install fonts-dejavu-core)";
    ASSERT_NE(library_.get(), nullptr) << library_.error();
  }
  std::unique_ptr<FontFace> open(int px, unsigned synthetic = kSyntheticNone, int outline = 0) {
    std::string error;
    auto f = FontFace::open(library_.get(), reinterpret_cast<const unsigned char*>(regular_.data()), regular_.size(),
                            px, synthetic, outline, error);
    EXPECT_TRUE(f) << error;
    return f;
  }
  FontLibrary library_;
  std::string regular_;
};

TEST_F(FontFaceTest, WhatItMeasuresIsWhatItDrawsWithTheOutlineRoundTheGlyphs) {
  constexpr int kOutline = 3;
  auto face = open(40);
  auto outlined = open(40, kSyntheticNone, kOutline);
  ASSERT_TRUE(face && outlined);
  EXPECT_GT(face->ascent(), 0);
  EXPECT_LT(face->descent(), 0);
  EXPECT_GE(face->line_skip(), face->height());
  for (const char* text : {"Tip Master", "TIME'S UP", "j", "0/70", "W"}) {
    SCOPED_TRACE(text);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* plain = face->render(text, white);
    SDL_Surface* ring = outlined->render(text, white);
    ASSERT_TRUE(plain && ring);
    EXPECT_EQ(plain->w, face->width(text));
    EXPECT_EQ(plain->h, face->height());
    EXPECT_EQ(ring->w, plain->w + 2 * kOutline);
    EXPECT_EQ(ring->h, plain->h + 2 * kOutline);
    // The outline drawn at (-3, -3) lies round the glyphs drawn at (0, 0): its ink
    // reaches about three pixels beyond theirs on every side.
    const Ink a = ink_of(plain), b = ink_of(ring);
    ASSERT_GE(a.x1, 0);
    EXPECT_GT(a.full, 0) << "solid stems";
    EXPECT_NEAR(b.x0, a.x0, 1);
    EXPECT_NEAR(b.x1, a.x1 + 2 * kOutline, 1);
    EXPECT_NEAR(b.y0, a.y0, 1);
    EXPECT_NEAR(b.y1, a.y1 + 2 * kOutline, 1);
    // Nothing drawn is cut by the surface's edge (but where the font itself reaches
    // beyond its ascent or descent).
    EXPECT_GT(a.x0, -1);
    EXPECT_LT(a.x1, plain->w);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(ring);
  }
  EXPECT_EQ(face->render("", SDL_Color{255, 255, 255, 255}), nullptr);
  EXPECT_EQ(face->width(""), 0);
}

// A line far wider than any window (a scene's text with no breaks) is measured whole and
// drawn as far as a label can show, without asking for a picture its whole width.
TEST_F(FontFaceTest, AVeryLongLineIsDrawnOnlyAsFarAsALabelGoes) {
  auto face = open(200);
  ASSERT_TRUE(face);
  const std::string line(20000, 'W');
  const int w = face->width(line);
  EXPECT_GT(w, 20000 * 100);
  SDL_Surface* s = face->render(line, SDL_Color{0, 0, 0, 255});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, FontFace::kMaxLinePx);
  EXPECT_EQ(s->h, face->height());
  EXPECT_GT(ink_of(s).full, 0);
  SDL_FreeSurface(s);
}

TEST_F(FontFaceTest, PairsTheFontKernsAreDrawnCloser) {
  auto face = open(60);
  ASSERT_TRUE(face);
  EXPECT_LT(face->width("AV"), face->width("A") + face->width("V"));
  EXPECT_LT(face->width("To"), face->width("T") + face->width("o"));
  EXPECT_EQ(face->width("HH"), 2 * face->width("H")) << "a pair with no kerning";
}

TEST_F(FontFaceTest, AMadeUpBoldOrSlantKeepsItsInkInsideTheLine) {
  auto regular = open(50);
  auto bold = open(50, kSyntheticBold);
  auto slanted = open(50, kSyntheticItalic);
  ASSERT_TRUE(regular && bold && slanted);
  const SDL_Color black{0, 0, 0, 255};
  EXPECT_GT(bold->width("Happy Time"), regular->width("Happy Time"));
  SDL_Surface* r = regular->render("lll", black);
  SDL_Surface* b = bold->render("lll", black);
  SDL_Surface* s = slanted->render("lll", black);
  ASSERT_TRUE(r && b && s);
  EXPECT_GT(ink_of(b).full, ink_of(r).full * 5 / 4) << "thicker stems";
  // A slanted last letter leans beyond its advance: the line is wider for it, so its top
  // is not cut off.
  EXPECT_GT(s->w, r->w);
  EXPECT_LT(ink_of(s).x1, s->w);
  EXPECT_GT(ink_of(s).x1 - ink_of(s).x0, ink_of(r).x1 - ink_of(r).x0);
  for (SDL_Surface* x : {r, b, s}) SDL_FreeSurface(x);
}

TEST_F(FontFaceTest, TheColourAndItsAlphaAreThoseAsked) {
  auto face = open(30);
  ASSERT_TRUE(face);
  SDL_Surface* s = face->render("Coins", SDL_Color{200, 100, 50, 128});
  ASSERT_TRUE(s);
  uint32_t most = 0;
  bool colour_kept = true;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      most = std::max(most, row[x] >> 24);
      colour_kept = colour_kept && (row[x] & 0xffffffu) == 0xc86432u;
    }
  }
  EXPECT_TRUE(colour_kept) << "straight alpha: the colour is the same at the soft edges";
  EXPECT_EQ(most, 128u);
  SDL_FreeSurface(s);
}

// Text comes from scene files, the store and translations: bytes that are not UTF-8 draw
// a replacement character each and never make the face read past the end.
TEST_F(FontFaceTest, MalformedTextDrawsReplacementCharacters) {
  auto face = open(24);
  ASSERT_TRUE(face);
  const std::string rep = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    const char* name;
    std::string text, same_as;
  } cases[] = {
      {"two bytes", "caf\xC3\xA9", "caf\xC3\xA9"},
      {"cut short at the end", "A\xC3", "A" + rep},
      {"cut short by another character", "A\xE2\x82Z", "A" + rep + rep + "Z"},
      {"a stray continuation byte", "\x80Z", rep + "Z"},
      {"an overlong form", "\xC0\xAF", rep + rep},
      {"a surrogate", "\xED\xA0\x80", rep + rep + rep},
      {"beyond the last character", "\xF4\x90\x80\x80", rep + rep + rep + rep},
      {"a byte that starts nothing", "\xFF", rep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(face->width(c.text), face->width(c.same_as));
    SDL_Surface* s = face->render(c.text, SDL_Color{0, 0, 0, 255});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, face->width(c.same_as));
    SDL_FreeSurface(s);
  }
  EXPECT_GT(face->width("\xC3\xA9"), 0);
}

TEST_F(FontFaceTest, WhatIsNoFontOrNoSizeIsRefused) {
  std::string error;
  const std::string junk = "not a font at all";
  EXPECT_FALSE(FontFace::open(library_.get(), reinterpret_cast<const unsigned char*>(junk.data()), junk.size(), 20, 0,
                              0, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  for (int px : {0, -3, FontFace::kMaxPx + 1}) {
    error.clear();
    EXPECT_FALSE(FontFace::open(library_.get(), reinterpret_cast<const unsigned char*>(regular_.data()),
                                regular_.size(), px, 0, 0, error));
    EXPECT_NE(error.find("px"), std::string::npos) << error;
  }
  // The first bytes of a real font only: FreeType finds its tables missing.
  error.clear();
  EXPECT_FALSE(
      FontFace::open(library_.get(), reinterpret_cast<const unsigned char*>(regular_.data()), 64, 20, 0, 0, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace sh::sdl

#endif
