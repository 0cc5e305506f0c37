// Labels for the desktop: markup read into runs, laid out with DejaVu Sans (wrapping,
// alignment, best fit, line spacing, outline), drawn by FreeType (engine/sdl/font_face.h)
// and rasterised once into a texture that is kept while the label stays the same.
//
// Owned by the SDL renderer; every call happens on the main thread between SDL_Init
// and SDL_Quit. Font sizes are canvas pixels; they are rasterised at the window's
// scale so text stays crisp at any window size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/markup.h"
#include "platform/ui.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace sh::sdl {

class FontFace;
class FontLibrary;

// How many labels have been rasterised since the program started (a new texture made
// from text). An unchanged label redrawn adds nothing.
uint64_t text_rasterisations();

// A rasterised label and where it goes in the label's own space (canvas pixels, origin
// at the rectangle's centre, y up).
struct LabelImage {
  SDL_Texture* texture = nullptr;
  float left = 0, top = 0, width = 0, height = 0;
  int font_size = 0;  // the size used (smaller than asked after a best fit)
  int lines = 0;
  uint64_t serial = 0;  // different for every rasterisation
};

// One line of a laid-out label, in window pixels from the top-left of the text block.
struct LaidOutPiece {
  int run = 0;
  std::string text;
  float x = 0, width = 0;
};
struct LaidOutLine {
  std::vector<LaidOutPiece> pieces;
  float width = 0;
  float top = 0;
  float ascent = 0, descent = 0;  // descent is negative
};
struct Layout {
  std::vector<LaidOutLine> lines;
  float width = 0, height = 0;
};

class TextRenderer {
 public:
  // Looks for the fonts; without them every label is skipped after one error line.
  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool available() const { return available_; }

  // The label of object `id` as it should look now at `scale` window pixels per canvas
  // pixel, made when the text, its look, the rectangle or the scale changed. Null for
  // an empty label or without fonts. Valid until the next call for the same id or
  // end_frame().
  const LabelImage* label(uint64_t id, const Text& text, Vec2 rect_size, float scale);
  // Keeps the label of `id` for another frame when it is made and still looks like
  // `text`, without making it; false when label() would have to rasterise.
  bool keep(uint64_t id, const Text& text, Vec2 rect_size, float scale);
  // Frees the labels no one asked for since the previous end_frame() (and the fonts, when
  // many sizes have piled up).
  void end_frame();

  // Lays `runs` out at `scale` (window pixels per canvas pixel); wraps at `wrap_width`
  // window pixels when it is positive. Sizes of the runs are canvas pixels.
  Layout layout(const std::vector<TextRun>& runs, float scale, float wrap_width, float line_spacing);
  // The font size that makes `text` fit `rect_size` (canvas pixels), for a best fit.
  int fitting_size(const Text& text, Vec2 rect_size, float scale);

  // Font sizes open now (each holds a face and its glyphs).
  size_t open_fonts() const { return fonts_.size(); }

 private:
  struct Entry;
  FontFace* font(bool bold, bool italic, int px, int outline_px);
  std::vector<TextRun> runs_for(const Text& text, int size);
  SDL_Surface* rasterise(const Text& text, const std::vector<TextRun>& runs, const Layout& lay, Vec2 rect_px,
                         float scale, float& off_x, float& off_y);

  SDL_Renderer* renderer_;
  bool available_ = false;
  std::unique_ptr<FontLibrary> library_;
  std::string paths_[4];  // regular, bold, italic, bold italic ("" when missing)
  // Their bytes, mapped once; every size opens from them. Mapped, only the parts FreeType
  // reads (the tables, the glyphs drawn) take memory, not the whole 700 KB of each file.
  struct FontFile {
    const char* bytes = nullptr;
    size_t size = 0;
    bool mapped = false;  // else read into `read`
    std::string read;
    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile();
    bool load(const std::string& path);
  };
  FontFile files_[4];
  struct OpenFont {
    std::unique_ptr<FontFace> font;
    int64_t used = 0;  // the frame it was last asked for
  };
  std::map<uint64_t, OpenFont> fonts_;
  int64_t frame_ = 0;
  std::unordered_map<uint64_t, std::unique_ptr<Entry>> labels_;
};

}  // namespace sh::sdl
