// One face of a font at one pixel size, read by FreeType from bytes that outlive it: its
// line metrics, the width of a line of text and that line drawn in a colour. Glyphs are
// hinted lightly (vertically only) and kerned by the font's own pairs; a bold or slanted
// style the installed fonts lack is made from the regular face, and an outline can be
// drawn round the glyphs instead of the glyphs themselves.
//
// FreeType alone does all the game's labels need (left to right, one glyph per
// character), so no shaping library is loaded: HarfBuzz and the GLib it brings took
// 1.5 MiB of the game's memory.
//
// Main thread only, like the renderer that owns the faces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Surface;
struct SDL_Color;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_StrokerRec_* FT_Stroker;

namespace sh::sdl {

// FreeType, started for as long as this lives; every face opened from it must go first.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  // Null when FreeType did not start; error() says why.
  FT_Library get() const { return library_; }
  const std::string& error() const { return error_; }

 private:
  FT_Library library_ = nullptr;
  std::string error_;
};

// What is made up for a style the installed fonts lack.
enum Synthetic : unsigned { kSyntheticNone = 0, kSyntheticBold = 1, kSyntheticItalic = 2 };

class FontFace {
 public:
  static constexpr int kMaxPx = 1000;
  // render() draws a line at most this wide (a label is cut to 4096 pixels anyway): a
  // text of thousands of characters on one line does not ask for a picture of gigabytes.
  static constexpr int kMaxLinePx = 8192;
  // The face in `bytes` (a TrueType or OpenType file) at `px` pixels to the em, with the
  // `synthetic` styles (Synthetic bits) and, with outline_px > 0, drawing an outline that
  // wide round the glyphs. Null with `error` when FreeType cannot read the bytes or the
  // size is not 1 to kMaxPx.
  static std::unique_ptr<FontFace> open(FT_Library library, const unsigned char* bytes, size_t size, int px,
                                        unsigned synthetic, int outline_px, std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Whole pixels above the baseline, below it (negative), both, and from one baseline to
  // the next; all without the outline.
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int height() const { return ascent_ - descent_; }
  int line_skip() const { return line_skip_; }
  int outline() const { return outline_px_; }

  // The width of `utf8` (UTF-8; a byte that starts no character reads as U+FFFD) as
  // render() draws it without the outline: its advances and kerning, and any ink that
  // reaches beyond them (a slanted last letter).
  int width(std::string_view utf8);
  // `utf8` drawn in `color`: ARGB8888 with straight alpha, width() + 2 * outline() wide
  // (at most kMaxLinePx, cut on the right) and height() + 2 * outline() high, the baseline ascent() + outline() from
  // the top, so the line without an outline drawn at (x, y) lies on this one drawn at (x - outline(), y - outline()).
  // Null (with nothing to free) for an empty line, or when there is no memory for it.
  SDL_Surface* render(std::string_view utf8, const SDL_Color& color);

 private:
  FontFace() = default;
  struct Metrics {
    unsigned index = 0;               // the glyph
    int advance = 0;                  // 26.6 pixels
    int ink_left = 0, ink_right = 0;  // whole pixels from the pen, without the outline
  };
  const Metrics& metrics(uint32_t codepoint);
  // Loads the glyph into the face's slot, made bold or slanted as asked. False when
  // FreeType cannot.
  bool load(unsigned index);
  // Where each character's pen is (26.6 pixels from the start), and the line's extent in
  // whole pixels: from `left` (0 or less) to `right`.
  template <typename Each>
  void walk(std::string_view utf8, Each&& each, int& left, int& right);

  FT_Face face_ = nullptr;
  FT_Stroker stroker_ = nullptr;
  unsigned synthetic_ = kSyntheticNone;
  long bold_strength_ = 0;  // 26.6
  int outline_px_ = 0;
  int ascent_ = 0, descent_ = 0, line_skip_ = 0;
  bool kerning_ = false;
  std::unordered_map<uint32_t, Metrics> metrics_;
};

}  // namespace sh::sdl
