/*
 * Turns labels with markup into textures and keeps them from frame to frame. label() looks up an
 * entry by id and returns its texture while the look is unchanged; otherwise it picks a size,
 * splits the text into styled runs, lays them out, rasterises them into one surface and uploads
 * that. Fonts are opened on demand by font(), which measuring and drawing share, so both see the
 * same widths. end_frame() must follow the frame's calls to label() and keep(): it drops the
 * labels neither of them touched and the fonts left idle, which ends the life of the pointers
 * handed out for them.
 */
#include "engine/sdl/text_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define STACKHOUSE_MAPS_FILES 1
#else
#define STACKHOUSE_MAPS_FILES 0
#endif

#include "engine/scene_file.h"
#include "engine/sdl/font_face.h"
#include "platform/log.h"

namespace sh::sdl {
namespace {

// Counts the label surfaces made. Its value also becomes an image's serial, so a redrawn label
// gets a number no earlier image had.
uint64_t g_rasterisations = 0;

constexpr int kMaxFontPx = FontFace::kMaxPx;
constexpr int kMaxSurface = 4096;
constexpr size_t kMaxFonts = 64;
constexpr int64_t kFontIdleFrames = 60;

// Indexed by style: 1 for bold plus 2 for italic, as font() computes it. The order must stay in
// step with that sum.
const char* const kFontFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                   "DejaVuSans-BoldOblique.ttf"};

// Searched in this order, so a font among the game's own assets wins over an installed one. The
// entries end in a slash because the file name is appended directly.
std::vector<std::string> font_dirs() {
  return {assets_dir() + "/fonts/",  "/usr/share/fonts/truetype/dejavu/",   "/usr/share/fonts/dejavu/",
          "/usr/share/fonts/TTF/",   "/usr/share/fonts/dejavu-sans-fonts/", "/usr/share/fonts/truetype/ttf-dejavu/",
          "/usr/local/share/fonts/", "/usr/local/share/fonts/dejavu/",      "/Library/Fonts/",
          "C:/Windows/Fonts/"};
}

// Clamped first, so a colour out of range cannot wrap round; 0.5 gives 127.5, which rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color sdl_color(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Straight-alpha "over" of `src` onto `dst` at (x, y); both ARGB8888. SDL's own blit
// darkens the soft edges of glyphs drawn onto a transparent surface, this does not.
void blend_over(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  // Only the overlap of both surfaces is visited, so `src` may hang over any edge of `dst`.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
  for (int yy = y0; yy < y1; ++yy) {
    // Shifted back by x so that one index, the destination column xx, serves both rows.
    const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (yy - y) * src->pitch) - x;
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + yy * dst->pitch);
    for (int xx = x0; xx < x1; ++xx) {
      const Uint32 sp = s[xx];
      const Uint32 sa = sp >> 24;
      if (sa == 0) continue;
      const Uint32 dp = d[xx];
      const Uint32 da = dp >> 24;
      // An opaque source hides what is below, and an empty destination adds nothing, so the source
      // pixel is taken as it is, colour and alpha.
      if (sa == 255 || da == 0) {
        d[xx] = sp;
        continue;
      }
      // Both weights are scaled by 255 to stay in integers. Source alpha 128 over an opaque pixel:
      // keep = 255 * 127 = 32385, out_a255 = 32640 + 32385 = 65025, and alpha comes out as 255.
      // White over black then gives 255 * 32640 / 65025 = 128. The weights never exceed 65025
      // together, so the sums in mix fit 32 bits, and sa is above 0 here, so the divisor is not
      // zero.
      const Uint32 keep = da * (255 - sa);  // destination weight, scaled by 255
      const Uint32 out_a255 = sa * 255 + keep;
      auto mix = [&](int shift) {
        const Uint32 sc = (sp >> shift) & 0xff, dc = (dp >> shift) & 0xff;
        return ((sc * sa * 255 + dc * keep) / out_a255) & 0xff;
      };
      const Uint32 out_a = (out_a255 + 127) / 255;
      d[xx] = (out_a << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
    }
  }
}

// A stretch of text from one run; `run` is the index into the runs given to layout().
struct Frag {
  int run;
  std::string text;
};

}  // namespace

uint64_t text_rasterisations() { return g_rasterisations; }

// One cached label: a copy of every input that shapes its picture, and the picture made from them.
// A new field of Text that changes the look has to go into both same_look() and remember(), or a
// stale texture would be kept.
struct TextRenderer::Entry {
  // Zero marks an entry that has not been filled yet; label() and keep() test for it.
  uint64_t revision = 0;
  float scale = 0;
  Vec2 rect;
  std::string text;
  int font_size = 0;
  Color rgb;
  TextAlign align = TextAlign::middle_center;
  bool bold = false, italic = false, wrap = false, best_fit = false;
  int min_size = 0;
  std::optional<TextOutline> outline;
  float line_spacing = 1;
  LabelImage image;
  // Set by label() and keep(), cleared by end_frame(), which removes entries that lack it.
  bool seen = false;

  // Leaves the colour's alpha out on purpose: a fading label keeps its texture. The outline's
  // width and colour count only when both sides have one.
  bool same_look(const Text& t, Vec2 r, float s) const {
    const Color c = t.color();
    auto same_outline = [&] {
      if (outline.has_value() != t.outline.has_value()) return false;
      return !outline || (outline->color == t.outline->color && outline->width == t.outline->width);
    };
    return scale == s && rect == r && font_size == t.font_size() && rgb.r == c.r && rgb.g == c.g && rgb.b == c.b &&
           align == t.align && bold == t.bold && italic == t.italic && wrap == t.wrap && best_fit == t.best_fit &&
           min_size == t.min_size && line_spacing == t.line_spacing && same_outline() && text == t.text();
  }
  void remember(const Text& t, Vec2 r, float s) {
    revision = t.revision();
    scale = s;
    rect = r;
    text = t.text();
    font_size = t.font_size();
    rgb = t.color();
    align = t.align;
    bold = t.bold;
    italic = t.italic;
    wrap = t.wrap;
    best_fit = t.best_fit;
    min_size = t.min_size;
    outline = t.outline;
    line_spacing = t.line_spacing;
  }
  // The image is reset along with the texture, so a second call does nothing. Entry has no
  // destructor that does this, so each place that drops an entry has to call it first.
  void free_texture() {
    if (image.texture) SDL_DestroyTexture(image.texture);
    image = {};
  }
};

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  // Each renderer runs FreeType of its own while it lives.
  library_ = std::make_unique<FontLibrary>();
  if (!library_->get()) {
    log_error("text is not drawn: " + library_->error());
    return;
  }
  std::error_code ec;
  for (int i = 0; i < 4; ++i) {
    for (const auto& dir : font_dirs()) {
      const std::string p = dir + kFontFiles[i];
      if (std::filesystem::is_regular_file(p, ec)) {
        paths_[i] = p;
        break;
      }
    }
  }
  // The regular face is the only one that must be there; font() imitates the other styles from it.
  available_ = !paths_[0].empty();
  if (!available_)
    log_error("text is not drawn: the DejaVu Sans font was not found (install the package fonts-dejavu-core)");
}

TextRenderer::~TextRenderer() {
  // The textures belong to renderer_, so this object has to go before the SDL renderer does.
  for (auto& [id, e] : labels_) e->free_texture();
  labels_.clear();
  fonts_.clear();  // before FreeType stops
}

TextRenderer::FontFile::~FontFile() {
#if STACKHOUSE_MAPS_FILES
  // Bytes that were not mapped live in `read`, which frees itself.
  if (mapped) munmap(const_cast<char*>(bytes), size);
#endif
}

// Maps the file where the platform can and falls back to reading it into memory; either way
// `bytes` and `size` describe the result. On failure `bytes` is left as it was, which font() takes
// as unreadable when it is null.
bool TextRenderer::FontFile::load(const std::string& path) {
#if STACKHOUSE_MAPS_FILES
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        bytes = static_cast<const char*>(p);
        size = static_cast<size_t>(st.st_size);
        mapped = true;
      }
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (mapped) return true;
  }
#endif
  // In one read: streamed through a string stream, the 700 KB file took a millisecond of
  // the first frame.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so the position is the file's size.
  const std::streamsize n = in ? static_cast<std::streamsize>(in.tellg()) : 0;
  read.assign(static_cast<size_t>(std::max<std::streamsize>(n, 0)), '\0');
  in.seekg(0);
  if (n <= 0 || !in.read(read.data(), n)) {
    read.clear();
    return false;
  }
  bytes = read.data();
  size = read.size();
  return true;
}

// Returns the open font for a style, size and outline, opening it on first use. The pointer stays
// owned by fonts_ and may be gone after the next end_frame().
FontFace* TextRenderer::font(bool bold, bool italic, int px, int outline_px) {
  px = std::clamp(px, 1, kMaxFontPx);
  const int style_index = (bold ? 1 : 0) + (italic ? 2 : 0);
  // The three parts sit in separate bit ranges: bold italic at 24 px with a 2 px outline is 3 <<
  // 40 | 2 << 20 | 24. The size is clamped before this, so all requests above the limit share one
  // font.
  const uint64_t key = (static_cast<uint64_t>(style_index) << 40) | (static_cast<uint64_t>(outline_px) << 20) |
                       static_cast<uint64_t>(px);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.used = frame_;
    return it->second.font.get();
  }
  // The matching face when it is installed, else the regular one with a synthetic style.
  int file = style_index;
  unsigned synthetic = kSyntheticNone;
  if (paths_[file].empty()) {
    // Bold italic without its own file is best made from the real bold face, which then needs only
    // the slant.
    if (style_index == 3 && !paths_[1].empty()) {
      file = 1;
      synthetic = kSyntheticItalic;
    } else {
      file = 0;
      if (bold) synthetic |= kSyntheticBold;
      if (italic) synthetic |= kSyntheticItalic;
    }
  }
  // The file is loaded once per face and serves every size and outline opened from it.
  if (!files_[file].bytes) files_[file].load(paths_[file]);
  std::string why = "it cannot be read";
  std::unique_ptr<FontFace> f =
      files_[file].bytes ? FontFace::open(library_->get(), reinterpret_cast<const unsigned char*>(files_[file].bytes),
                                          files_[file].size, px, synthetic, outline_px, why)
                         : nullptr;
  if (!f) {
    log_error("cannot open the font " + paths_[file] + ": " + why);
    // From here on label() returns null for every label, so the error is not logged again each
    // frame.
    available_ = false;
    return nullptr;
  }
  FontFace* raw = f.get();
  fonts_[key] = {std::move(f), frame_};
  return raw;
}

std::vector<TextRun> TextRenderer::runs_for(const Text& text, int size) {
  TextStyle base;
  base.color = text.color();
  base.color.a = 1;  // the label's own alpha is applied when it is drawn
  base.size = static_cast<float>(text.font_size());
  base.bold = text.bold;
  base.italic = text.italic;
  auto runs = parse_markup(text.text(), base);
  // Runs are parsed at the label's own size and scaled afterwards, so sizes set within the text
  // keep their proportion: with a font size of 40 fitted to 20, k is 0.5 and a run of 60 becomes
  // 30.
  if (size != text.font_size() && text.font_size() > 0) {
    const float k = static_cast<float>(size) / static_cast<float>(text.font_size());
    for (auto& r : runs) r.style.size *= k;
  }
  return runs;
}

// Breaks the runs into lines and measures them, in pixels. Characters gather in `word`, blanks in
// `spaces`, and flush_word() moves both to `line` or starts a new line first. A wrap_width of 0 or
// less breaks at newlines only. Non-empty input gives at least one line.
Layout TextRenderer::layout(const std::vector<TextRun>& runs, float scale, float wrap_width, float line_spacing) {
  Layout out;
  if (runs.empty()) return out;
  auto run_font = [&](int run) {
    const TextStyle& s = runs[static_cast<size_t>(run)].style;
    return font(s.bold, s.italic, static_cast<int>(std::lround(s.size * scale)), 0);
  };
  auto width_of = [&](int run, const std::string& text) -> float {
    FontFace* f = run_font(run);
    if (!f || text.empty()) return 0.f;
    return static_cast<float>(f->width(text));
  };

  std::vector<Frag> line, word, spaces;
  float line_w = 0;
  int line_run = 0;  // the run an empty line takes its height from
  auto finish_line = [&] {
    LaidOutLine l;
    // Consecutive fragments of one run are measured and drawn as one piece (kerning).
    for (auto& f : line) {
      if (!l.pieces.empty() && l.pieces.back().run == f.run) {
        l.pieces.back().text += f.text;
      } else {
        l.pieces.push_back({f.run, f.text, 0, 0});
      }
    }
    float x = 0;
    float skip = 0;
    auto metrics = [&](int run) {
      if (FontFace* f = run_font(run)) {
        l.ascent = std::max(l.ascent, static_cast<float>(f->ascent()));
        l.descent = std::min(l.descent, static_cast<float>(f->descent()));
        skip = std::max(skip, static_cast<float>(f->line_skip()));
      }
    };
    for (auto& p : l.pieces) {
      p.x = x;
      p.width = width_of(p.run, p.text);
      x += p.width;
      metrics(p.run);
    }
    // An empty line has no piece to measure, so the run it stands in gives its height.
    if (l.pieces.empty()) metrics(line_run);
    l.width = x;
    l.top = skip;  // the line's own skip for now; turned into its top below
    out.lines.push_back(std::move(l));
    line.clear();
    line_w = 0;
  };
  // The width the line would have with the spaces and the word added, measured as it is
  // drawn: runs of one style as one piece. Summing words measured one by one can come out
  // a pixel short of that, and a line that overflows by a pixel makes a best fit drop to a
  // fraction of the size it has room for.
  auto width_with = [&] {
    float total = 0;
    int run = -1;
    std::string piece;
    auto add = [&](const std::vector<Frag>& v) {
      for (const auto& f : v) {
        if (f.run != run && !piece.empty()) {
          total += width_of(run, piece);
          piece.clear();
        }
        run = f.run;
        piece += f.text;
      }
    };
    add(line);
    add(spaces);
    add(word);
    if (!piece.empty()) total += width_of(run, piece);
    return total;
  };
  auto flush_word = [&] {
    if (word.empty()) return;
    float ww = 0, sw = 0;
    for (const auto& f : word) ww += width_of(f.run, f.text);
    for (const auto& f : spaces) sw += width_of(f.run, f.text);
    // The blanks before a word that wraps are dropped, so the new line starts with the word. At a
    // width of 100, a line of 60, a space of 5 and a word of 40 make 105, past the 100.5 allowed,
    // and the word moves down. A word wider than the whole width is not split: on an empty line it
    // is placed as it is.
    if (wrap_width > 0 && !line.empty() && std::max(line_w + sw + ww, width_with()) > wrap_width + 0.5f) {
      finish_line();
    } else {
      line.insert(line.end(), spaces.begin(), spaces.end());
      line_w += sw;
    }
    spaces.clear();
    line.insert(line.end(), word.begin(), word.end());
    line_w += ww;
    word.clear();
  };
  auto append = [](std::vector<Frag>& v, int run, char c) {
    if (v.empty() || v.back().run != run) v.push_back({run, {}});
    v.back().text += c;
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    const int run = static_cast<int>(r);
    // Going byte by byte is fine for UTF-8, whose multi-byte characters contain no byte equal to a
    // space, tab or newline. The word is not flushed at the end of a run, so one that changes
    // style midway still wraps as a unit.
    for (char c : runs[r].text) {
      if (c == '\n') {
        flush_word();
        // Blanks before a newline are dropped, so they do not widen the line and shift it when it
        // is centred or right-aligned.
        spaces.clear();
        line_run = run;
        finish_line();
      } else if (c == ' ' || c == '\t') {
        flush_word();
        append(spaces, run, ' ');
      } else {
        if (line.empty() && word.empty() && spaces.empty()) line_run = run;
        append(word, run, c);
      }
    }
  }
  flush_word();
  spaces.clear();
  // Always closes a last line, so lines.back() below is valid; text that ends in a newline gets an
  // empty line here.
  finish_line();

  // Tops: each line follows the previous one by the previous line's skip.
  float top = 0;
  // Two lines with a skip of 20 and a spacing of 1.5 get the tops 0 and 30. The height ends at the
  // last line's descent, which is negative: 30 + (15 - -4) = 49.
  for (size_t i = 0; i < out.lines.size(); ++i) {
    const float skip = out.lines[i].top;
    out.lines[i].top = top;
    top += skip * line_spacing;
    out.width = std::max(out.width, out.lines[i].width);
  }
  const LaidOutLine& last = out.lines.back();
  out.height = last.top + (last.ascent - last.descent);
  return out;
}

// Finds the largest whole size whose layout fits the rectangle, by binary search, which relies on
// a smaller size fitting wherever a larger one does. A side of 0 or less sets no limit. For sizes
// 10 to 40 where 23 is the largest that fits, 40 fails, then 24 fails and 16, 20, 22 and 23 fit.
int TextRenderer::fitting_size(const Text& text, Vec2 rect, float scale) {
  const int hi_size = std::max(1, text.font_size());
  const int lo_size = std::clamp(text.min_size, 1, hi_size);
  const float w = rect.x * scale, h = rect.y * scale;
  auto fits = [&](int size) {
    const Layout lay = layout(runs_for(text, size), scale, text.wrap ? w : 0.f, text.line_spacing);
    return (w <= 0 || lay.width <= w + 0.5f) && (h <= 0 || lay.height <= h + 0.5f);
  };
  if (fits(hi_size)) return hi_size;
  int lo = lo_size, hi = hi_size - 1;  // the answer is in [lo_size, hi]; lo_size when nothing fits
  int best = lo_size;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

// Draws the pieces into a surface just large enough for them. Positions are in pixels from the
// rectangle's top left corner and may be negative where the text overflows; off_x and off_y report
// where the surface's corner lies. Null when there is nothing visible to draw.
SDL_Surface* TextRenderer::rasterise(const Text& text, const std::vector<TextRun>& runs, const Layout& lay,
                                     Vec2 rect_px, float scale, float& off_x, float& off_y) {
  const int align = static_cast<int>(text.align);
  // The alignment value counts row by row, three to a row: 5 is row 1, column 2, so centred
  // vertically and flush right.
  const int row = align / 3, col = align % 3;
  const float block_y = row == 0 ? 0.f : row == 1 ? (rect_px.y - lay.height) * 0.5f : rect_px.y - lay.height;
  int outline_px = 0;
  Color outline_color;
  if (text.outline && text.outline->width > 0) {
    // A thin outline at a small scale would round to 0 and vanish, so it gets at least one pixel.
    outline_px = std::max(1, static_cast<int>(std::lround(text.outline->width * scale)));
    outline_color = text.outline->color;
  }

  struct Placed {
    SDL_Surface* surface;
    int x, y;
  };
  std::vector<Placed> outlines, fills;
  // The bounds start inside out, so the first piece placed sets all four.
  int min_x = kMaxSurface, min_y = kMaxSurface, max_x = -kMaxSurface, max_y = -kMaxSurface;
  auto place = [&](std::vector<Placed>& into, SDL_Surface* s, int x, int y) {
    if (!s) return;
    into.push_back({s, x, y});
    min_x = std::min(min_x, x);
    min_y = std::min(min_y, y);
    max_x = std::max(max_x, x + s->w);
    max_y = std::max(max_y, y + s->h);
  };
  for (const auto& line : lay.lines) {
    const float line_x = col == 0 ? 0.f : col == 1 ? (rect_px.x - line.width) * 0.5f : rect_px.x - line.width;
    const float baseline = block_y + line.top + line.ascent;
    for (const auto& p : line.pieces) {
      const TextStyle& st = runs[static_cast<size_t>(p.run)].style;
      const int px = static_cast<int>(std::lround(st.size * scale));
      FontFace* f = font(st.bold, st.italic, px, 0);
      if (!f) continue;
      bool blank = true;
      for (char c : p.text) blank = blank && c == ' ';
      if (blank) continue;
      const int x = static_cast<int>(std::lround(line_x + p.x));
      const int y = static_cast<int>(std::lround(baseline - static_cast<float>(f->ascent())));
      if (outline_px > 0) {
        // The outlined glyphs reach outline_px further on each side, so their surface starts that
        // much further up and left to stay centred on the fill.
        if (FontFace* of = font(st.bold, st.italic, px, outline_px))
          place(outlines, of->render(p.text, sdl_color(outline_color)), x - outline_px, y - outline_px);
      }
      place(fills, f->render(p.text, sdl_color(st.color)), x, y);
    }
  }
  SDL_Surface* out = nullptr;
  if (!fills.empty() || !outlines.empty()) {
    const int w = std::min(max_x - min_x, kMaxSurface), h = std::min(max_y - min_y, kMaxSurface);
    out = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
      SDL_FillRect(out, nullptr, 0);
      // All outlines go down before any fill, so the outline of one piece cannot cover the letters
      // of its neighbour.
      for (auto& p : outlines) blend_over(out, p.surface, p.x - min_x, p.y - min_y);
      for (auto& p : fills) blend_over(out, p.surface, p.x - min_x, p.y - min_y);
      off_x = static_cast<float>(min_x);
      off_y = static_cast<float>(min_y);
    }
  }
  for (auto& p : outlines) SDL_FreeSurface(p.surface);
  for (auto& p : fills) SDL_FreeSurface(p.surface);
  return out;
}

// Returns the picture for a label, redrawing it only when its look changed; null when there is
// nothing to show. The pointer belongs to the entry: it holds until the entry is dropped, and its
// contents change when the label is redrawn.
const LabelImage* TextRenderer::label(uint64_t id, const Text& text, Vec2 rect, float scale) {
  if (!available_ || scale <= 0) return nullptr;
  auto& slot = labels_[id];
  if (!slot) slot = std::make_unique<Entry>();
  Entry& e = *slot;
  e.seen = true;
  // The string, colour and size bump the revision; the look's other fields are plain
  // members, so compare everything rather than trusting the revision alone. A change of
  // alpha only keeps the texture: alpha is applied when the label is drawn.
  if (e.revision != 0 && e.same_look(text, rect, scale)) {
    e.revision = text.revision();
    return e.image.texture ? &e.image : nullptr;
  }
  e.free_texture();
  // Remembered before the early returns, so an empty label counts as unchanged next time and is
  // not worked through again.
  e.remember(text, rect, scale);
  if (text.text().empty()) return nullptr;

  const int size = text.best_fit ? fitting_size(text, rect, scale) : text.font_size();
  const auto runs = runs_for(text, size);
  const Vec2 rect_px{rect.x * scale, rect.y * scale};
  const Layout lay = layout(runs, scale, text.wrap ? rect_px.x : 0.f, text.line_spacing);
  float off_x = 0, off_y = 0;
  SDL_Surface* surface = rasterise(text, runs, lay, rect_px, scale, off_x, off_y);
  if (!surface) return nullptr;
  ++g_rasterisations;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  const int sw = surface->w, sh = surface->h;
  SDL_FreeSurface(surface);
  if (!tex) {
    log_error(std::string("cannot make a texture for a label: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  e.image.texture = tex;
  // From pixels below the rectangle's top left corner to label units around its centre, with y
  // pointing up. For a 200x50 rectangle at scale 2 with offsets 20 and 10, left is -100 + 10 = -90
  // and top is 25 - 5 = 20.
  e.image.left = -rect.x * 0.5f + off_x / scale;
  e.image.top = rect.y * 0.5f - off_y / scale;
  e.image.width = static_cast<float>(sw) / scale;
  e.image.height = static_cast<float>(sh) / scale;
  e.image.font_size = size;
  e.image.lines = static_cast<int>(lay.lines.size());
  e.image.serial = g_rasterisations;
  return &e.image;
}

// Keeps a label's texture alive through end_frame() without fetching it. False means there is no
// entry, or its look is out of date, and label() has to be called to draw it.
bool TextRenderer::keep(uint64_t id, const Text& text, Vec2 rect, float scale) {
  auto it = labels_.find(id);
  if (it == labels_.end() || it->second->revision == 0 || !it->second->same_look(text, rect, scale)) return false;
  it->second->seen = true;
  return true;
}

void TextRenderer::end_frame() {
  // Sizes come and go with window sizes and best fits; between frames no font is in use.
  // A best fit tries a size after another; each open size holds a face and its glyphs (a
  // few hundred kilobytes), and opening one again from the file in memory takes a tenth
  // of a millisecond: sizes not asked for in a second go.
  ++frame_;
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    // A font last used in frame 100 goes when frame_ reaches 161. Erasing returns the next
    // iterator, so the loop must not step on its own in that case.
    if (frame_ - it->second.used > kFontIdleFrames || fonts_.size() > kMaxFonts) {
      it = fonts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (!it->second->seen) {
      it->second->free_texture();
      it = labels_.erase(it);
    } else {
      it->second->seen = false;
      ++it;
    }
  }
}

}  // namespace sh::sdl
