/*
 * Turns UTF-8 text into line widths and ARGB pictures through FreeType. Opening a face fixes its
 * size and style; walk() then decodes a line, takes each character's cached metrics and places the
 * pens, and both width() and render() build on it, so measured and drawn lines agree. render()
 * loads the glyphs again, merges their coverage into one buffer and colours it last. The face has
 * a single glyph slot that load() overwrites, so whatever is needed from it has to be read before
 * the next load.
 */
#include "engine/sdl/font_face.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <vector>

namespace sh::sdl {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// The next character of `s` from `at`, which moves past it. Malformed sequences
// (stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF) read as
// U+FFFD one byte at a time.
uint32_t next_codepoint(std::string_view s, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(at);
  int extra = 0;
  uint32_t cp = 0, least = 0;
  if (b0 < 0x80) {
    ++at;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    // `least` is the smallest value this length may encode: C0 80 would decode to 0, under 0x80,
    // and the final check turns it away as overlong.
    extra = 1, cp = b0 & 0x1F, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, least = 0x10000;
  } else {
    ++at;
    return kReplacement;
  }
  // The last byte needed is at `at + extra`, so it must lie inside the text. E2 82 at the end
  // gives two U+FFFD: one for the lead byte here, one for 82 as a stray.
  if (at + static_cast<size_t>(extra) >= s.size()) {  // cut short by the end
    ++at;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(at + static_cast<size_t>(i));
    if ((b & 0xC0) != 0x80) {
      ++at;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++at;
    return kReplacement;
  }
  at += static_cast<size_t>(extra) + 1;
  return cp;
}

// FreeType's 26.6 fixed point to whole pixels.
int floor_px(long v) { return static_cast<int>(v >= 0 ? v / 64 : -((-v + 63) / 64)); }
int ceil_px(long v) { return -floor_px(-v); }

}  // namespace

FontLibrary::FontLibrary() {
  if (const FT_Error e = FT_Init_FreeType(&library_); e != 0) {
    library_ = nullptr;
    error_ = "FreeType did not start (error " + std::to_string(e) + ")";
  }
}

FontLibrary::~FontLibrary() {
  if (library_) FT_Done_FreeType(library_);
}

std::unique_ptr<FontFace> FontFace::open(FT_Library library, const unsigned char* bytes, size_t size, int px,
                                         unsigned synthetic, int outline_px, std::string& error) {
  if (!library) {
    error = "FreeType is not running";
    return nullptr;
  }
  if (px < 1 || px > kMaxPx) {
    error = "a font size of " + std::to_string(px) + " px is not 1 to " + std::to_string(kMaxPx);
    return nullptr;
  }
  std::unique_ptr<FontFace> f(new FontFace());
  if (const FT_Error e = FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), 0, &f->face_); e != 0) {
    f->face_ = nullptr;
    error = "FreeType cannot read it (error " + std::to_string(e) + ")";
    return nullptr;
  }
  FT_Face face = f->face_;
  if (!FT_IS_SCALABLE(face)) {
    error = "it has no outlines to scale";
    return nullptr;
  }
  if (const FT_Error e = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px)); e != 0) {
    error = "FreeType cannot size it to " + std::to_string(px) + " px (error " + std::to_string(e) + ")";
    return nullptr;
  }
  // Font units times this scale are 26.6 pixels. With 2048 units to the em at 32 px the scale is
  // 1.0 (0x10000), so an ascender of 1900 is 1900 / 64 = 29.7 and rounds up to 30.
  const FT_Fixed scale = face->size->metrics.y_scale;
  f->ascent_ = ceil_px(FT_MulFix(face->ascender, scale));
  f->descent_ = ceil_px(FT_MulFix(face->descender, scale));
  f->line_skip_ = ceil_px(FT_MulFix(face->height, scale));
  f->kerning_ = FT_HAS_KERNING(face);
  f->synthetic_ = synthetic;
  // As FreeType's own emboldening: a 24th of the em.
  if (synthetic & kSyntheticBold) f->bold_strength_ = FT_MulFix(face->units_per_EM, scale) / 24;
  if (outline_px > 0) {
    if (FT_Stroker_New(library, &f->stroker_) != 0) {
      f->stroker_ = nullptr;
      error = "FreeType cannot draw outlines";
      return nullptr;
    }
    f->outline_px_ = outline_px;
    FT_Stroker_Set(f->stroker_, static_cast<FT_Fixed>(outline_px) * 64, FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
  }
  return f;
}

FontFace::~FontFace() {
  if (stroker_) FT_Stroker_Done(stroker_);
  if (face_) FT_Done_Face(face_);
}

bool FontFace::load(unsigned index) {
  if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
  // The shear moves a point right by 0.21 of its height, about 4 px at 20 px up, and leaves the
  // advance alone; walk() therefore looks at ink as well as advances.
  if (synthetic_ & kSyntheticItalic) {
    FT_Matrix slant{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees, as FreeType slants
    FT_Outline_Transform(&slot->outline, &slant);
  }
  if (bold_strength_ > 0) {
    FT_Outline_Embolden(&slot->outline, bold_strength_);
    // The advance grows by the strength rounded to whole pixels: at 32 px the strength is 2048 /
    // 24 = 85, and (85 + 32) & ~63 is 64, one pixel.
    slot->advance.x += (bold_strength_ + 32) & ~63L;
  }
  return true;
}

// Measured once per character and kept. The entry exists before the glyph is loaded, so one that
// fails to load stays with no advance and no ink and is not tried again. The reference survives
// later insertions, as unordered_map does not move its elements.
const FontFace::Metrics& FontFace::metrics(uint32_t codepoint) {
  auto [it, fresh] = metrics_.try_emplace(codepoint);
  Metrics& m = it->second;
  if (!fresh) return m;
  m.index = FT_Get_Char_Index(face_, codepoint);
  if (!load(m.index)) return m;
  FT_GlyphSlot slot = face_->glyph;
  m.advance = static_cast<int>(slot->advance.x);
  // A space has no points: its ink stays 0 to 0, which walk() reads as nothing drawn.
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    m.ink_left = floor_px(box.xMin);
    m.ink_right = ceil_px(box.xMax);
  }
  return m;
}

template <typename Each>
void FontFace::walk(std::string_view utf8, Each&& each, int& left, int& right) {
  long pen = 0;
  unsigned previous = 0;
  left = 0;
  right = 0;
  for (size_t at = 0; at < utf8.size();) {
    const Metrics& m = metrics(next_codepoint(utf8, at));
    if (kerning_ && previous && m.index) {
      FT_Vector k{0, 0};
      if (FT_Get_Kerning(face_, previous, m.index, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
    }
    each(m, pen);
    // `left` starts at 0 and moves only for ink before the start. A lone glyph with ink from -2 to
    // 9 and an advance of 10 px spans -2 to 10, so width() gives 12.
    if (m.ink_right > m.ink_left) {
      left = std::min(left, floor_px(pen) + m.ink_left);
      right = std::max(right, floor_px(pen) + m.ink_right);
    }
    pen += m.advance;
    previous = m.index;
  }
  right = std::max(right, ceil_px(pen));
}

int FontFace::width(std::string_view utf8) {
  int left = 0, right = 0;
  walk(
      utf8, [](const Metrics&, long) {}, left, right);
  return right - left;
}

SDL_Surface* FontFace::render(std::string_view utf8, const SDL_Color& color) {
  if (utf8.empty()) return nullptr;
  struct Glyph {
    unsigned index;
    long pen;
    int ink_left;
  };
  std::vector<Glyph> glyphs;
  int left = 0, right = 0;
  walk(
      utf8,
      [&](const Metrics& m, long pen) {
        glyphs.push_back({m.index, pen, m.ink_left});
      },
      left, right);
  const int o = outline_px_;
  const int w = std::min(right - left + 2 * o, kMaxLinePx), h = height() + 2 * o;
  if (w <= 0 || h <= 0) return nullptr;
  // Coverage first, the colour after: glyphs that overlap (a kerned pair) keep the more
  // covering of the two, so their shared edge is not drawn twice as dark.
  std::vector<uint8_t> cover(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  // Puts the leftmost ink at column `o`, leaving room for the outline: with left = -2 and o = 3
  // the origin is 5, and that ink lands on column 3.
  const int origin_x = o - left, baseline = ascent_ + o;
  auto lay = [&](const FT_Bitmap& b, int x0, int y0) {
    for (unsigned r = 0; r < b.rows; ++r) {
      const int y = y0 + static_cast<int>(r);
      if (y < 0 || y >= h) continue;
      const unsigned char* src = b.buffer + static_cast<long>(r) * b.pitch;
      uint8_t* dst = cover.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
      for (unsigned c = 0; c < b.width; ++c) {
        const int x = x0 + static_cast<int>(c);
        if (x >= 0 && x < w) dst[x] = std::max(dst[x], src[c]);
      }
    }
  };
  for (const Glyph& g : glyphs) {
    const int pen_x = origin_x + floor_px(g.pen);
    if (pen_x + g.ink_left - o >= w) continue;  // beyond a line cut short
    if (!load(g.index)) continue;
    FT_GlyphSlot slot = face_->glyph;
    if (!stroker_) {
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
      lay(slot->bitmap, pen_x + slot->bitmap_left, baseline - slot->bitmap_top);
      continue;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) continue;
    // Each step replaces `glyph` on success and frees the one before it; on failure the old one
    // stays, so the single FT_Done_Glyph below fits all outcomes.
    if (FT_Glyph_Stroke(&glyph, stroker_, 1) == 0 &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
      const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
      lay(bitmap->bitmap, pen_x + bitmap->left, baseline - bitmap->top);
    }
    FT_Done_Glyph(glyph);
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  const uint32_t rgb = (static_cast<uint32_t>(color.r) << 16) | (static_cast<uint32_t>(color.g) << 8) | color.b;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + static_cast<long>(y) * out->pitch);
    const uint8_t* c = cover.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = 0; x < w; ++x) {
      // Adding 127 rounds to the nearest value: coverage 128 at alpha 127 is 63.75 and becomes 64.
      const uint32_t a = (static_cast<uint32_t>(c[x]) * color.a + 127) / 255;
      row[x] = a ? (a << 24) | rgb : 0;
    }
  }
  return out;
}

}  // namespace sh::sdl
