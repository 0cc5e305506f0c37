// Sprite textures for the desktop renderer. A sprite name "world1/tray" is
// <assets>/sprites/world1/tray.svg or .png. SVGs are rasterised at the size they are
// drawn in window pixels, rounded up to the next of a few sizes per doubling, so an
// animated scale reuses a handful of textures; those sized textures live in a small
// least-recently-used cache bounded by count and bytes, and a texture not drawn for
// kIdleFrames frames (kLargeIdleFrames for a large one; sooner with a disk cache to read
// it back from) is freed, so neither resizing the window nor a long session piles them
// up. PNGs load once at their own size.
//
// Rasterised pixels also go to a SpriteDiskCache (when one is set), so the next start
// reads them instead of rasterising. prefetch() rasterises on worker threads a sprite
// that will be drawn soon (one hidden under the loading curtain); end_frame() turns what
// the workers finished into textures.
//
// A big sprite drawn only in part (a fill showing its top tenth) is rasterised only for
// the rows it shows, in steps of an eighth of its height.
//
// Owned by the SDL renderer; called on the main thread (the workers are its own).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <SDL_rect.h>

#include "engine/paint_rects.h"
#include "engine/sdl/sprite_disk_cache.h"
#include "engine/svg_band.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace sh::sdl {

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;           // of the picture (its texture may hold a part, below)
  float natural_w = 0, natural_h = 0;  // of the sprite as authored (its aspect)
  bool opaque = false;                 // every pixel fully opaque
  bool clear = false;                  // every pixel fully transparent
  // One colour all over (a backdrop): that colour, red, green, blue and alpha.
  bool uniform = false;
  uint8_t rgba[4] = {0, 0, 0, 0};
  // Where it paints, for drawing it at its own size (engine/paint_rects.h); empty: whole.
  std::vector<PaintRect> paint;
  // The rows of the sprite the texture holds, as shares of its height from the top: all
  // of it, or the rows a fill shows (SpriteCache::get with Rows).
  float rows_from = 0, rows_to = 1;
  // A picture drawn at its own size that is much see-through (the restaurant's front), or
  // much of it runs of one row (a panel), may keep only where it paints: then the texture,
  // as wide as the picture and texture_h high, holds the pieces of `paint` side by side,
  // piece i at packed[i] (a run as one row, engine/paint_rects.h), and the picture can be
  // drawn only by its pieces (SdlRenderer::draw_painted). Empty: the texture is the whole
  // picture.
  std::vector<PackedPlace> packed{};
  int texture_h = 0;
  // The part of the picture its texture holds, all else being clear (a picture not packed
  // and not drawn in part may leave out its clear margins); empty: all of it.
  SDL_Rect cut{};
  bool is_cut() const { return cut.w > 0 && (cut.w < width || cut.h < height); }
};

// How a sprite is to be drawn: upright, unmirrored and whole on whole window pixels (so
// that at its own size each pixel shows one texel), only in part (a fill), or any other
// way.
enum class Drawn { any, upright_on_pixels, part };

// The part of a sprite's height that is drawn, as shares from the top (a vertical fill).
struct Rows {
  float from = 0, to = 1;
  bool whole() const { return from <= 0.f && to >= 1.f; }
};

// The width and height of the root <svg> element when both are plain pixel numbers, so
// the authored size is known without rasterising the picture once to find out. False
// when either is absent or in other units; false with `error` ("width=\"inf\" is not a
// picture size (1 to 16384 px)") when one is given but is no usable size.
bool svg_pixel_size(const std::string& svg, float& w, float& h, std::string& error);

class SpriteCache {
 public:
  // The kitchen with the championship leaderboard draws about 150 sprite sizes at once;
  // fewer places would make every frame rasterise again what the last one dropped.
  static constexpr size_t kMaxSizedTextures = 384;
  static constexpr uint64_t kMaxSizedBytes = 64ull << 20;
  static constexpr int kIdleFrames = 180;
  // Textures of at least kLargeBytes (a customer's body, a sparkle at full size) go after
  // kLargeIdleFrames unused instead: the customer who walked out does not stay in memory
  // for three seconds, and the disk cache gives them back within a frame.
  static constexpr uint64_t kLargeBytes = 256u << 10;
  static constexpr int kLargeIdleFrames = 60;
  // With a disk cache a texture comes back in a fraction of a millisecond (the wall in a
  // few), so unused ones go within a fifth of a second: at the counter 6 MiB less than
  // with the times above, for about 55 textures read back a second (34 at 60 and 30
  // frames), at no cost that shows in a frame's processor time.
  static constexpr int kIdleFramesCached = 12;
  static constexpr int kLargeIdleFramesCached = 6;
  // A texture of at least this many bytes goes as soon as its sprite is drawn at another
  // size and it was not drawn this frame or the last (a pop-up's panel as it opens).
  static constexpr uint64_t kTrailBytes = 1u << 20;
  static constexpr int kStepsPerDoubling = 6;
  // SVGs of at most this many pixels at their own size are checked for being one colour.
  static constexpr float kUniformCheckPx = 128 * 128;
  // Rows of a sprite drawn in part are rasterised in steps of this share of its height,
  // so a fill that moves reuses a few textures; only for a sprite of at least kLargeBytes
  // whose part is at most a quarter of it (a bigger part saves little, and a fill growing
  // through it would leave textures of rows that add up to the whole picture).
  static constexpr int kRowSteps = 8;
  // Freed texture bytes after which the heap's free pages are given back to the system:
  // at the counter 0.6 to 0.9 MiB less than after every 4 MiB, at no cost that shows in a
  // frame's processor time.
  static constexpr uint64_t kTrimAfterBytes = 1u << 20;
  // Pixels the workers may have finished that wait to become textures (see done_): at a
  // start the kitchen's 80 sprites arrive over about eight frames under the curtain instead
  // of in one, and the memory peak they made (their pixels and their textures held at
  // once, 40 MiB over the frame before at 1080x1920) is about half.
  static constexpr uint64_t kMaxFinishedBytes = 2u << 20;
  // Rows a checksum of a big picture's pixels covers, for reading back part of it.
  static constexpr int kSumRows = 64;
  // A picture of at least kLargeBytes drawn upright on whole pixels at its own size keeps
  // only where it paints when that saves at least a quarter of its texture; its pieces
  // are at most kPackRows high, but for runs of at least kMinRepeatRows rows that are all
  // one row, which keep that row (the restaurant's front: 2.0 MiB in pieces, 1.06 MiB with
  // its runs as rows).
  static constexpr int kPackRows = 64;
  static constexpr int kMinRepeatRows = 8;
  // Clear pixels kept round what a picture paints when its clear margins are left out of
  // its texture (Picture::cut), and only when that leaves out an eighth of it at least.
  static constexpr int kCutMargin = 2;

  explicit SpriteCache(SDL_Renderer* renderer);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Whether pictures may leave their clear margins out of their textures (Picture::cut):
  // with a GL renderer, unless STACKHOUSE_WHOLE_TEXTURES=1 keeps them whole (to compare).
  void set_cutting(bool on) { cutting_ = on; }
  // Where rasterised pixels are kept between runs (none until this is called).
  void set_disk_cache(SpriteDiskCache cache) { disk_ = std::move(cache); }

  // The sprite for drawing at about want_w x want_h window pixels. Null (after one log
  // line naming it) when the sprite is missing or cannot be read. The texture stays
  // valid until the next get() that has to rasterise, or end_frame().
  // With `rows`, the texture may hold only those rows (Picture::rows_from and rows_to say
  // which), with a row to spare on each side for filtering. Drawn upright on whole pixels,
  // a big picture may keep only where it paints (Picture::packed); then it is to be drawn
  // by its pieces, or asked for again with Drawn::any.
  const Picture* get(const std::string& name, float want_w, float want_h, Rows rows = {}, Drawn drawn = Drawn::any);
  // Whether the sprite at that size is known to be fully opaque: it has been a texture
  // (it may have been freed since) and every pixel was opaque. Never rasterises.
  bool known_opaque(const std::string& name, float want_w, float want_h);
  // Has the sprite rasterised at that size on a worker thread, for a get() to come; it
  // counts as used, so it is not freed as idle while it is asked for. A sprite asked for
  // at another size the frame before (growing under the curtain) waits until its size
  // holds for a frame.
  void prefetch(const std::string& name, float want_w, float want_h, Rows rows = {}, Drawn drawn = Drawn::any);
  // Makes textures of what the workers finished and frees textures idle for kIdleFrames
  // frames, and the big textures of a sprite's other sizes not drawn this frame when it
  // was given a new one. Once a frame, after drawing; the workers start after the first
  // frame, so that one is not slowed by work for later ones. STACKHOUSE_TEXTURE_LOG=1 logs,
  // in a frame that made or freed any, how many and how big, and what is held.
  void end_frame();
  // The sprite at that size was just drawn into a picture that stands for it (the static
  // layer): a big texture of it goes at the end of the frame unless drawn again before,
  // when the disk cache holds its pixels to make it again quickly.
  void drawn_into_layer(const std::string& name, float want_w, float want_h, Rows rows = {}, Drawn drawn = Drawn::any);
  // Rows of a big picture drawn at its own size, read back from the disk cache without the
  // rest of it, to draw a part of it again (a mend of the static layer): the rows `rows`
  // covers and two more each side, out to whole blocks of kSumRows. Null when the whole
  // picture is a texture now, is not drawn at its own size, is not known block by block
  // (it has not been a texture with a disk cache) or not held on the disk, or when the
  // rows read are not what they were; then get() is the way. Valid until end_frame().
  const Picture* rows_view(const std::string& name, float want_w, float want_h, Rows rows);
  // Waits until the workers have finished everything asked of them (tests, benchmarks).
  void finish_background();
  // The authored size, without rasterising at any other size. False when missing.
  bool natural_size(const std::string& name, float& w, float& h);

  size_t sized_textures() const { return lru_.size(); }
  uint64_t sized_bytes() const { return sized_bytes_; }
  uint64_t rasterisations() const { return rasterisations_; }
  uint64_t disk_hits() const { return disk_hits_; }
  // Rows read back by rows_view(), and how many bytes they came to.
  uint64_t row_views() const { return row_views_; }
  uint64_t row_view_bytes() const { return row_view_bytes_; }

 private:
  struct Source;
  struct Sized {
    std::string key;
    Picture picture;
    uint64_t bytes = 0;
    int64_t used = 0;       // the frame it was last asked for
    uint64_t last_get = 0;  // the get() that last asked for it
  };
  struct Made {  // pixels for one sized texture, made on any thread
    CachedPixels pixels;
    bool from_disk = false;
    std::string damage;  // a damaged disk cache file that was thrown away
    std::string error;   // why the SVG could not be rasterised
    float rows_from = 0, rows_to = 1;
    float pack_h = 0;  // drawn this many pixels high, upright on whole pixels: packed if it gains
  };
  struct Job {
    std::string key;
    Source* source;
    int width;
    int y0 = 0, y1 = 0;  // the rows to rasterise; none: all of them
    int rows_h = 0;      // of a picture this many rows high
    float pack_h = 0;
  };

  Source* source(const std::string& name);
  // Frees a sized texture; the next one in the list.
  std::list<Sized>::iterator drop(std::list<Sized>::iterator it);
  void check_uniform(Source& s, const std::string& name);
  // The sized key and the width to rasterise at; false when the sprite is not an SVG.
  bool sized(Source& s, const std::string& name, float want_w, float want_h, std::string& key, int& width) const;
  // The SVG source and its sized key and width for drawing at that size; null for a PNG
  // or a missing sprite.
  Source* sized_svg(const std::string& name, float want_w, float want_h, std::string& key, int& width);
  // The rows y0 to y1 to rasterise for drawing `rows` of the sprite `width` pixels across,
  // and the key of that texture; false when the whole sprite is to be rasterised, or is a
  // texture already (`key`, its key, then stays as it is).
  bool banded(Source& s, int width, Rows rows, std::string& key, int& y0, int& y1) const;
  // Whether the sprite drawn so, `width` pixels across, may be packed (Picture::packed):
  // then `key` is that of its packed texture and the height it is drawn at is returned;
  // else 0.
  float packs(const Source& s, int width, float want_w, float want_h, Rows rows, Drawn drawn, std::string& key) const;
  // Only rows y0 to y1 of the picture's rows_h when y1 > y0.
  Made make(const Source& s, int width, int threads = 1, int y0 = 0, int y1 = 0, int rows_h = 0) const;
  const Picture* adopt(const std::string& key, Source& s, Made& made);
  // Frees what a new texture of `bytes` for `key` pushes out (the least recently used over
  // the bounds, its sprite's big textures of other sizes not drawn lately).
  void make_room(const std::string& key, uint64_t bytes);
  void start_workers();
  void work();

  SDL_Renderer* renderer_;
  // A stretched copy blends as the rows it stands for would (a GL's does; SDL's software
  // renderer's blends a shade off), so runs of one row may be kept as one where they blend.
  bool stretch_blends_exactly_ = true;
  bool cutting_ = false;
  SpriteDiskCache disk_;
  std::unordered_map<std::string, Source*> sources_;
  // Sized SVG textures, most recently used first.
  std::list<Sized> lru_;
  std::unordered_map<std::string, std::list<Sized>::iterator> by_key_;
  std::unordered_set<std::string> opaque_;  // sized keys found opaque, kept when freed
  // Checksums of a big picture's pixels kSumRows rows at a time, taken when it became a
  // texture, by sized key: rows read back alone are checked against them.
  struct RowSums {
    int width = 0, height = 0;
    bool opaque = false;
    std::vector<uint64_t> sums;
  };
  static constexpr size_t kMaxRowSums = 64;
  std::unordered_map<std::string, RowSums> row_sums_;
  std::deque<Picture> views_;  // made by rows_view() this frame
  uint64_t row_views_ = 0, row_view_bytes_ = 0;
  uint64_t sized_bytes_ = 0;
  // Textures made and freed this frame (STACKHOUSE_TEXTURE_LOG=1 logs them once a frame).
  struct Tally {
    size_t count = 0;
    uint64_t bytes = 0;
  };
  Tally frame_made_, frame_dropped_;
  bool texture_log_ = false;
  uint64_t freed_bytes_ = 0;  // since the heap was last trimmed
  int64_t frame_ = 0;
  uint64_t rasterisations_ = 0;
  uint64_t disk_hits_ = 0;
  uint64_t gets_ = 0;
  // Textures drawn only into the static layer, with the get() that did, freed at the end
  // of the frame when nothing asked for them since.
  std::vector<std::pair<std::string, uint64_t>> layer_only_;
  // The sprites and sized keys prefetch() was asked for this frame and the last.
  std::unordered_set<std::string> asked_now_, asked_last_;
  // Sprites ("name@") given a texture of a new size this frame while big textures of other
  // sizes were held: at the end of the frame those of them not drawn in it go.
  std::vector<std::string> trail_ends_;

  // The workers: jobs in, made pixels out, both under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Job> jobs_;
  std::unordered_set<std::string> pending_;  // queued or being made
  std::vector<std::pair<Job, Made>> done_;
  // The bytes of pixels in done_. The workers take no new job while they come to
  // kMaxFinishedBytes, so the textures a start or a lifting curtain asks for arrive over a
  // few frames instead of all their pixels being held at once beside their textures.
  uint64_t done_bytes_ = 0;
  bool unbounded_ = false;  // finish_background() is waiting: no bound
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  std::atomic<bool> quitting_{false};  // set first at quit: a picture being made is given up
};

}  // namespace sh::sdl
