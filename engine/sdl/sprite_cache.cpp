#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __linux__
#include <sched.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene_file.h"
#include "engine/sdl/svg_bands.h"
#include "platform/log.h"

namespace sh::sdl {

namespace {
constexpr int kMaxTexturePx = 4096;
// The key of a sized texture that keeps only where the picture paints.
constexpr const char* kPackedKey = "#packed";
constexpr const char* kUncutKey = "#uncut";  // drawn in part (a fill): the whole texture

// The cores this process may run on (taskset, a container's quota), not all the machine has.
unsigned usable_cores() {
  unsigned cores = std::thread::hardware_concurrency();
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return std::max(cores, 1u);
}

bool bytes_per_pixel_ok(uint32_t format) { return SDL_BYTESPERPIXEL(format) == 4; }

// What the disk cache knows rows y0 to y1 of a picture by (all of it when y1 <= y0).
std::string rows_path(const std::string& path, int y0, int y1) {
  return y1 > y0 ? path + "#" + std::to_string(y0) + "-" + std::to_string(y1) : path;
}

}  // namespace

bool svg_pixel_size(const std::string& svg, float& w, float& h, std::string& error) {
  error.clear();
  const size_t start = svg.find("<svg");
  if (start == std::string::npos) return false;
  const size_t end = svg.find('>', start);
  if (end == std::string::npos) return false;
  const std::string tag = svg.substr(start, end - start);
  // 1 when the attribute is a plain pixel number, 0 when absent or in other units.
  auto number = [&](const char* name, float& out) -> bool {
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return false;
    const size_t from = at + key.size();
    const size_t to = tag.find('"', from);
    if (to == std::string::npos) return false;
    std::string v = tag.substr(from, to - from);
    if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
    char* stop = nullptr;
    const double d = std::strtod(v.c_str(), &stop);
    if (v.empty() || !stop || *stop != '\0') return false;
    // Sizes are what the cache scales by: an infinite, zero or microscopic one would make
    // every scale step meaningless.
    if (!std::isfinite(d) || d < kMinSvgPx || d > kMaxSvgPx) {
      if (error.empty())
        error = std::string(name) + "=\"" + tag.substr(from, to - from) + "\" is not a picture size (" +
                std::to_string(static_cast<int>(kMinSvgPx)) + " to " + std::to_string(static_cast<int>(kMaxSvgPx)) +
                " px)";
      return false;
    }
    out = static_cast<float>(d);
    return true;
  };
  const bool has_w = number("width", w);
  const bool has_h = number("height", h);
  return has_w && has_h && error.empty();
}

struct SpriteCache::Source {
  bool svg = false;
  bool ok = false;
  bool uniform = false;  // one colour all over: drawn from one texture of its own size
  std::string path;
  std::string data;  // the SVG file, read once
  uint64_t content_hash = 0;
  float natural_w = 0, natural_h = 0;
  Picture png;  // PNG: the one texture
  // The height it rasterises at for the last width asked (rows drawn in part); 0: it
  // cannot be cut into rows.
  int rows_width = -1, rows_height = 0;
};

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  stretch_blends_exactly_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  // SDL's software renderer rounds a copy's corners to whole pixels, so a cut picture
  // drawn scaled would land up to half a pixel off the whole one.
  const char* whole = std::getenv("STACKHOUSE_WHOLE_TEXTURES");
  cutting_ = stretch_blends_exactly_ && !(whole && *whole && std::strcmp(whole, "0") != 0);
  const char* texture_log = std::getenv("STACKHOUSE_TEXTURE_LOG");
  texture_log_ = texture_log && *texture_log && std::strcmp(texture_log, "0") != 0;
}

SpriteCache::~SpriteCache() {
  // Nobody will see what the workers are making: they give it up between the bands of a
  // big picture, and what they have in hand is neither stored nor kept.
  quitting_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
  for (auto& s : lru_)
    if (s.picture.texture) SDL_DestroyTexture(s.picture.texture);
  for (Picture& v : views_) SDL_DestroyTexture(v.texture);
  for (auto& [name, src] : sources_) {
    if (src->png.texture) SDL_DestroyTexture(src->png.texture);
    delete src;
  }
}

SpriteCache::Source* SpriteCache::source(const std::string& name) {
  if (auto it = sources_.find(name); it != sources_.end()) return it->second->ok ? it->second : nullptr;
  auto* s = new Source;
  sources_[name] = s;
  const std::string base = assets_dir() + "/sprites/" + name;
  std::error_code ec;
  if (name.find("..") != std::string::npos) {
    log_warning("sprite '" + name + "': a sprite name cannot leave the sprites folder");
    return nullptr;
  }
  if (std::filesystem::is_regular_file(base + ".svg", ec)) {
    s->svg = true;
    s->path = base + ".svg";
    std::ifstream in(s->path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    s->data = ss.str();
    s->content_hash = hash_bytes(s->data.data(), s->data.size());
    std::string bad_size;
    if (svg_pixel_size(s->data, s->natural_w, s->natural_h, bad_size)) {
      s->ok = true;
      check_uniform(*s, name);
      return s;
    }
    if (!bad_size.empty()) {
      log_error(s->path + ": " + bad_size + "; sprite '" + name + "' is drawn as a placeholder");
      return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(s->data.data(), static_cast<int>(s->data.size()));
    SDL_Surface* surf = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surf || surf->w < kMinSvgPx || surf->h < kMinSvgPx || surf->w > kMaxSvgPx || surf->h > kMaxSvgPx) {
      log_warning("sprite '" + name + "': " + s->path + " cannot be read (" + IMG_GetError() + ")");
      if (surf) SDL_FreeSurface(surf);
      return nullptr;
    }
    s->natural_w = static_cast<float>(surf->w);
    s->natural_h = static_cast<float>(surf->h);
    SDL_FreeSurface(surf);
    s->ok = true;
    check_uniform(*s, name);
    return s;
  }
  if (std::filesystem::is_regular_file(base + ".png", ec)) {
    s->path = base + ".png";
    SDL_Texture* t = IMG_LoadTexture(renderer_, s->path.c_str());
    if (!t) {
      log_warning("sprite '" + name + "': " + s->path + " cannot be read (" + IMG_GetError() + ")");
      return nullptr;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    s->png = {.texture = t,
              .width = w,
              .height = h,
              .natural_w = static_cast<float>(w),
              .natural_h = static_cast<float>(h),
              .paint = {}};
    s->natural_w = static_cast<float>(w);
    s->natural_h = static_cast<float>(h);
    s->ok = true;
    return s;
  }
  log_warning("sprite '" + name + "' not found (" + base + ".svg or .png); it is not drawn");
  return nullptr;
}

// A small picture of one colour all over (a backdrop to tint, a clear hit area) looks the
// same stretched from its own size as rasterised at any other: it gets one texture, of
// its own size, instead of one window-sized texture per size it is drawn at.
void SpriteCache::check_uniform(Source& s, const std::string& name) {
  if (s.natural_w * s.natural_h > kUniformCheckPx) return;
  const int width = std::max(1, static_cast<int>(std::lround(s.natural_w)));
  Made made = make(s, width);
  const auto& px = made.pixels.pixels;
  if (!made.error.empty() || px.empty() || std::any_of(px.begin(), px.end(), [&](uint32_t p) { return p != px[0]; }))
    return;
  s.uniform = true;
  adopt(name + "@" + std::to_string(width), s, made);
}

bool SpriteCache::natural_size(const std::string& name, float& w, float& h) {
  Source* s = source(name);
  if (!s) return false;
  w = s->natural_w;
  h = s->natural_h;
  return true;
}

bool SpriteCache::sized(Source& s, const std::string& name, float want_w, float want_h, std::string& key,
                        int& width) const {
  if (!s.svg) return false;
  if (s.uniform) {
    width = std::max(1, static_cast<int>(std::lround(s.natural_w)));
    key = name + "@" + std::to_string(width);
    return true;
  }
  // The scale over the authored size, rounded up to one of kStepsPerDoubling steps.
  float need = std::max(std::fabs(want_w) / s.natural_w, std::fabs(want_h) / s.natural_h);
  const float longest = std::max(s.natural_w, s.natural_h);
  need = std::clamp(need, 1.f / longest, kMaxTexturePx / longest);
  const int step = static_cast<int>(std::ceil(std::log2(need) * kStepsPerDoubling - 1e-3));
  const float scale = std::min(std::exp2(static_cast<float>(step) / kStepsPerDoubling), kMaxTexturePx / longest);
  width = std::max(1, static_cast<int>(std::ceil(s.natural_w * scale - 1e-3f)));
  key = name + "@" + std::to_string(width);
  return true;
}

// On any thread: reads the pixels from the disk cache, or rasterises the SVG (its bands on
// up to `threads` threads) and stores them there.
SpriteCache::Made SpriteCache::make(const Source& s, int width, int threads, int y0, int y1, int rows_h) const {
  Made m;
  std::string cut;
  // Rows of the picture: the same file with its root element cut to them.
  if (y1 > y0 && svg_band(s.data, width, rows_h, y0, y1, cut)) {
    m.rows_from = static_cast<float>(y0) / static_cast<float>(rows_h);
    m.rows_to = static_cast<float>(y1) / static_cast<float>(rows_h);
  } else {
    y0 = y1 = 0;
  }
  const std::string disk_path = rows_path(s.path, y0, y1);
  if (disk_.load(disk_path, width, s.content_hash, m.pixels, m.damage)) {
    m.from_disk = true;
    return m;
  }
  SDL_Surface* surf = rasterise_svg(y1 > y0 ? cut : s.data, width, threads, 0, [this] { return quitting_.load(); });
  if (!surf) {
    m.error = quitting_ ? "the game is quitting" : IMG_GetError();
    return m;
  }
  m.pixels.width = surf->w;
  m.pixels.height = surf->h;
  m.pixels.format = surf->format->format;
  m.pixels.pixels.resize(static_cast<size_t>(surf->w) * static_cast<size_t>(surf->h));
  for (int y = 0; y < surf->h; ++y)
    std::memcpy(m.pixels.pixels.data() + static_cast<size_t>(y) * surf->w,
                static_cast<const char*>(surf->pixels) + static_cast<size_t>(y) * surf->pitch,
                static_cast<size_t>(surf->w) * 4);
  SDL_FreeSurface(surf);
  disk_.store(disk_path, width, s.content_hash, m.pixels);
  return m;
}

// On the main thread: the texture of made pixels, put in the cache.
const Picture* SpriteCache::adopt(const std::string& key, Source& s, Made& made) {
  if (!made.damage.empty()) log_warning("sprite cache: " + made.damage + "; rasterised again");
  if (!made.from_disk && made.error.empty())
    ++rasterisations_;
  else if (made.from_disk)
    ++disk_hits_;
  CachedPixels& px = made.pixels;
  const bool usable = made.error.empty() && px.width > 0 && bytes_per_pixel_ok(px.format);
  bool opaque = false;
  Uint32 rm = 0, gm = 0, bm = 0, am = 0;
  int bpp = 0;
  std::vector<PaintRect> paint;
  bool clear = false;
  if (usable && SDL_PixelFormatEnumToMasks(px.format, &bpp, &rm, &gm, &bm, &am) && am != 0) {
    opaque = std::all_of(px.pixels.begin(), px.pixels.end(), [am](uint32_t p) { return (p & am) == am; });
    clear = !opaque && std::none_of(px.pixels.begin(), px.pixels.end(), [am](uint32_t p) { return (p & am) != 0; });
    if (!opaque && !clear) paint = paint_rects(px.pixels.data(), px.width, px.height, am);
  }
  // Drawn at its own size and much see-through, or with long runs of one row (a panel's
  // plain middle): only where it paints is kept, its pieces side by side, a run as one row.
  PackedRects packed;
  std::vector<uint32_t> pieces;
  if (usable && made.pack_h > 0 && std::fabs(made.pack_h - static_cast<float>(px.height)) <= 1e-3f &&
      (!paint.empty() || opaque)) {
    const std::vector<PaintRect> whole{{0, 0, px.width, px.height, true}};
    packed = pack_rects(paint.empty() ? whole : paint, px.width, kPackRows,
                        {.pixels = px.pixels.data(), .min_rows = kMinRepeatRows, .blended = stretch_blends_exactly_});
    if (packed.pieces.empty() || 4 * static_cast<uint64_t>(packed.height) > 3 * static_cast<uint64_t>(px.height)) {
      packed = {};
    } else {
      pieces.assign(static_cast<size_t>(px.width) * static_cast<size_t>(packed.height), 0);
      const size_t row = static_cast<size_t>(px.width);
      for (size_t i = 0; i < packed.pieces.size(); ++i) {
        const PaintRect& r = packed.pieces[i];
        const PackedPlace& at = packed.at[i];
        for (int y = 0; y < (at.repeat ? kRepeatRows : r.h); ++y)
          std::memcpy(
              pieces.data() + row * static_cast<size_t>(at.y + y) + static_cast<size_t>(at.x),
              px.pixels.data() + row * static_cast<size_t>(r.y + (at.repeat ? 0 : y)) + static_cast<size_t>(r.x),
              static_cast<size_t>(r.w) * 4);
      }
    }
  }
  const bool is_packed = !pieces.empty();
  // Drawn any other way, with clear margins (a customer's hat above his head): only the
  // rectangle round what paints is kept, with kCutMargin clear pixels more each side so
  // that filtering at its edges reads what it read in the whole picture.
  SDL_Rect cut{0, 0, px.width, px.height};
  if (cutting_ && usable && !is_packed && !opaque && !clear && made.rows_from <= 0.f && made.rows_to >= 1.f &&
      !key.ends_with(kUncutKey)) {
    int x0 = px.width, x1 = 0, y0 = px.height, y1 = 0;
    const size_t row = static_cast<size_t>(px.width);
    for (int y = 0; y < px.height; ++y) {
      const uint32_t* line = px.pixels.data() + row * static_cast<size_t>(y);
      int first = 0, last = px.width - 1;
      while (first < px.width && (line[first] & am) == 0) ++first;
      if (first == px.width) continue;
      while ((line[last] & am) == 0) --last;
      x0 = std::min(x0, first);
      x1 = std::max(x1, last + 1);
      y0 = std::min(y0, y);
      y1 = y + 1;
    }
    x0 = std::max(0, x0 - kCutMargin), y0 = std::max(0, y0 - kCutMargin);
    x1 = std::min(px.width, x1 + kCutMargin), y1 = std::min(px.height, y1 + kCutMargin);
    const uint64_t kept = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
    if (x1 > x0 && y1 > y0 && 8 * kept <= 7 * static_cast<uint64_t>(px.width) * static_cast<uint64_t>(px.height)) {
      cut = {x0, y0, x1 - x0, y1 - y0};
      pieces.resize(kept);
      for (int y = 0; y < cut.h; ++y)
        std::memcpy(pieces.data() + static_cast<size_t>(cut.w) * static_cast<size_t>(y),
                    px.pixels.data() + row * static_cast<size_t>(y0 + y) + static_cast<size_t>(x0),
                    static_cast<size_t>(cut.w) * 4);
      // The parts that paint, within the rectangle kept: outside it all is clear.
      std::vector<PaintRect> inside;
      for (const PaintRect& r : paint) {
        const int rx0 = std::max(r.x, x0), rx1 = std::min(r.x + r.w, x1);
        const int ry0 = std::max(r.y, y0), ry1 = std::min(r.y + r.h, y1);
        if (rx0 < rx1 && ry0 < ry1) inside.push_back({rx0, ry0, rx1 - rx0, ry1 - ry0, r.opaque});
      }
      paint = std::move(inside);
    }
  }
  const bool is_cut = cut.w < px.width || cut.h < px.height;
  const int tex_w = cut.w, tex_h = is_packed ? packed.height : cut.h;
  const uint64_t bytes = static_cast<uint64_t>(tex_w) * static_cast<uint64_t>(tex_h) * 4;
  // What this texture pushes out goes before it is made, so the two are never held at once.
  if (usable) make_room(key, bytes);
  SDL_Texture* t = nullptr;
  if (usable) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(is_packed || is_cut ? pieces.data() : px.pixels.data(),
                                                           tex_w, tex_h, 32, tex_w * 4, px.format);
    if (surf) {
      t = SDL_CreateTextureFromSurface(renderer_, surf);
      SDL_FreeSurface(surf);
    }
  }
  std::vector<uint32_t>().swap(pieces);
  if (!t) {
    const std::string why = made.error.empty() ? std::string(SDL_GetError()) : made.error;
    log_warning("sprite '" + key.substr(0, key.rfind('@')) + "': cannot rasterise " + s.path + " (" + why +
                "); it is not drawn");
    s.ok = false;  // said once
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  const uint64_t whole_bytes = static_cast<uint64_t>(px.width) * static_cast<uint64_t>(px.height) * 4;
  // What is known of the picture whatever its texture keeps goes by the key of the whole.
  const std::string base_key = key.substr(0, key.size() - (key.ends_with(kPackedKey) ? std::strlen(kPackedKey) : 0));
  // A big picture may later be read back a few rows at a time (rows_view()): the rows'
  // checksums, from the pixels as they are now.
  if (whole_bytes >= kTrailBytes && disk_.enabled() && made.rows_from <= 0.f && made.rows_to >= 1.f) {
    if (row_sums_.size() >= kMaxRowSums) row_sums_.clear();
    RowSums& rs = row_sums_[base_key];
    rs = {px.width, px.height, opaque, {}};
    const size_t row = static_cast<size_t>(px.width);
    for (int y = 0; y < px.height; y += kSumRows) {
      const size_t rows = static_cast<size_t>(std::min(kSumRows, px.height - y));
      rs.sums.push_back(hash_bytes(px.pixels.data() + row * static_cast<size_t>(y), row * rows * 4));
    }
  }
  if (opaque) opaque_.insert(base_key);
  Picture picture{.texture = t,
                  .width = px.width,
                  .height = px.height,
                  .natural_w = s.natural_w,
                  .natural_h = s.natural_h,
                  .opaque = opaque,
                  .clear = clear,
                  .paint = is_packed ? std::move(packed.pieces) : std::move(paint),
                  .rows_from = made.rows_from,
                  .rows_to = made.rows_to,
                  .packed = std::move(packed.at),
                  .texture_h = tex_h,
                  .cut = cut};
  if (s.uniform && !px.pixels.empty()) {
    if (SDL_PixelFormat* f = SDL_AllocFormat(px.format)) {
      SDL_GetRGBA(px.pixels[0], f, &picture.rgba[0], &picture.rgba[1], &picture.rgba[2], &picture.rgba[3]);
      SDL_FreeFormat(f);
      picture.uniform = true;
    }
  }
  ++frame_made_.count;
  frame_made_.bytes += bytes;
  lru_.push_front({key, std::move(picture), bytes, frame_, gets_});
  by_key_[key] = lru_.begin();
  sized_bytes_ += bytes;
  return &lru_.front().picture;
}

// A big sprite growing or shrinking (a pop-up opening or closing) leaves a trail of big
// textures: those of its other sizes not drawn this frame or the last go now rather than
// when idle, and at the end of this frame those not drawn in it (trail_ends_). Small ones
// stay, so a sparkle pulsing through its sizes keeps them.
void SpriteCache::make_room(const std::string& key, uint64_t bytes) {
  while (!lru_.empty() && (lru_.size() >= kMaxSizedTextures || sized_bytes_ + bytes > kMaxSizedBytes))
    drop(std::prev(lru_.end()));
  const std::string prefix = key.substr(0, key.rfind('@') + 1);
  bool trail = false;
  for (auto it = lru_.begin(); it != lru_.end();) {
    const bool other_size = it->bytes >= kTrailBytes && it->key.compare(0, prefix.size(), prefix) == 0 &&
                            it->key.find('@', prefix.size()) == std::string::npos;
    trail |= other_size;
    it = other_size && it->used < frame_ - 1 ? drop(it) : std::next(it);
  }
  if (trail && std::find(trail_ends_.begin(), trail_ends_.end(), prefix) == trail_ends_.end())
    trail_ends_.push_back(prefix);
}

std::list<SpriteCache::Sized>::iterator SpriteCache::drop(std::list<Sized>::iterator it) {
  ++frame_dropped_.count;
  frame_dropped_.bytes += it->bytes;
  by_key_.erase(it->key);
  sized_bytes_ -= it->bytes;
  freed_bytes_ += it->bytes;
  SDL_DestroyTexture(it->picture.texture);
  return lru_.erase(it);
}

SpriteCache::Source* SpriteCache::sized_svg(const std::string& name, float want_w, float want_h, std::string& key,
                                            int& width) {
  Source* s = source(name);
  return s && sized(*s, name, want_w, want_h, key, width) ? s : nullptr;
}

bool SpriteCache::banded(Source& s, int width, Rows rows, std::string& key, int& y0, int& y1) const {
  if (rows.whole() || s.uniform || by_key_.count(key)) return false;
  if (s.rows_width != width) {
    s.rows_width = width;
    s.rows_height = svg_band_height(s.data, width);
  }
  const int h = s.rows_height;
  if (h < kRowSteps || static_cast<uint64_t>(width) * static_cast<uint64_t>(h) * 4 < kLargeBytes) return false;
  // The rows a fill shows, a row more each side for filtering, out to whole steps.
  const float step = static_cast<float>(h) / kRowSteps;
  const float from = std::clamp(rows.from, 0.f, 1.f) * static_cast<float>(h) - 1.f;
  const float to = std::clamp(rows.to, 0.f, 1.f) * static_cast<float>(h) + 1.f;
  const int s0 = std::clamp(static_cast<int>(std::floor(from / step)), 0, kRowSteps);
  const int s1 = std::clamp(static_cast<int>(std::ceil(to / step)), 0, kRowSteps);
  if (s1 <= s0 || 4 * (s1 - s0) > kRowSteps) return false;
  y0 = s0 * h / kRowSteps;
  y1 = s1 * h / kRowSteps;
  key += "#" + std::to_string(y0) + "-" + std::to_string(y1);
  return true;
}

float SpriteCache::packs(const Source& s, int width, float want_w, float want_h, Rows rows, Drawn drawn,
                         std::string& key) const {
  if (drawn == Drawn::part) {
    if (cutting_) key += kUncutKey;  // else every texture is whole, and one serves both
    return 0;
  }
  if (drawn != Drawn::upright_on_pixels || !rows.whole() || s.uniform || want_h < 1.f ||
      std::fabs(want_w - static_cast<float>(width)) > 1e-3f ||
      static_cast<double>(width) * static_cast<double>(want_h) * 4 < static_cast<double>(kLargeBytes))
    return 0;
  key += kPackedKey;
  return want_h;
}

const Picture* SpriteCache::rows_view(const std::string& name, float want_w, float want_h, Rows rows) {
  std::string key;
  int width = 0;
  Source* s = sized_svg(name, want_w, want_h, key, width);
  if (!s || s->uniform || by_key_.count(key) || by_key_.count(key + kPackedKey)) return nullptr;
  auto known = row_sums_.find(key);
  if (known == row_sums_.end()) return nullptr;
  const RowSums& rs = known->second;
  const int h = rs.height;
  if (std::fabs(want_w - static_cast<float>(rs.width)) > 0.01f || std::fabs(want_h - static_cast<float>(h)) > 0.01f)
    return nullptr;
  // The rows asked for and two more each side (filtering reads one), in whole blocks.
  const int from = std::clamp(static_cast<int>(std::floor(rows.from * static_cast<float>(h))) - 2, 0, h);
  const int to = std::clamp(static_cast<int>(std::ceil(rows.to * static_cast<float>(h))) + 2, 0, h);
  const int b0 = from / kSumRows, b1 = (to + kSumRows - 1) / kSumRows;
  const int y0 = b0 * kSumRows, y1 = std::min(h, b1 * kSumRows);
  if (y1 <= y0 || 4 * (y1 - y0) > 3 * h) return nullptr;  // most of it: the whole picture
  CachedPixels px;
  std::string damage;
  if (!disk_.load_rows(s->path, width, s->content_hash, y0, y1, px, damage)) {
    if (!damage.empty()) log_warning("sprite cache: " + damage + "; rasterised again");
    return nullptr;
  }
  const size_t row = static_cast<size_t>(px.width);
  for (int b = b0; b < b1; ++b) {
    const int y = b * kSumRows;
    const size_t n = static_cast<size_t>(std::min(kSumRows, h - y));
    if (static_cast<size_t>(b) >= rs.sums.size() ||
        hash_bytes(px.pixels.data() + row * static_cast<size_t>(y - y0), row * n * 4) != rs.sums[b]) {
      // Changed on the disk since it was a texture: read whole, the file's own checksum decides.
      row_sums_.erase(known);
      return nullptr;
    }
  }
  SDL_Surface* surf =
      SDL_CreateRGBSurfaceWithFormatFrom(px.pixels.data(), px.width, px.height, 32, px.width * 4, px.format);
  SDL_Texture* t = surf ? SDL_CreateTextureFromSurface(renderer_, surf) : nullptr;
  if (surf) SDL_FreeSurface(surf);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  ++row_views_;
  row_view_bytes_ += px.pixels.size() * 4;
  views_.push_back({.texture = t,
                    .width = px.width,
                    .height = px.height,
                    .natural_w = s->natural_w,
                    .natural_h = s->natural_h,
                    .opaque = rs.opaque,
                    .paint = {},
                    .rows_from = static_cast<float>(y0) / static_cast<float>(h),
                    .rows_to = static_cast<float>(y1) / static_cast<float>(h)});
  return &views_.back();
}

bool SpriteCache::known_opaque(const std::string& name, float want_w, float want_h) {
  std::string key;
  int width = 0;
  Source* s = sized_svg(name, want_w, want_h, key, width);
  if (!s) return false;
  return opaque_.count(key) > 0;
}

const Picture* SpriteCache::get(const std::string& name, float want_w, float want_h, Rows rows, Drawn drawn) {
  Source* s = source(name);
  if (!s) return nullptr;
  if (!s->svg) return &s->png;
  std::string key;
  int width = 0;
  sized(*s, name, want_w, want_h, key, width);
  // Only the rows shown.
  int y0 = 0, y1 = 0;
  banded(*s, width, rows, key, y0, y1);
  const float pack_h = packs(*s, width, want_w, want_h, rows, drawn, key);
  ++gets_;
  if (auto it = by_key_.find(key); it != by_key_.end()) {
    it->second->used = frame_;
    it->second->last_get = gets_;
    lru_.splice(lru_.begin(), lru_, it->second);
    return &it->second->picture;
  }
  {
    // A worker may be making it already: take its work rather than doing it twice.
    std::unique_lock<std::mutex> lock(mutex_);
    if (pending_.count(key)) {
      for (auto it = jobs_.begin(); it != jobs_.end(); ++it)
        if (it->key == key) {
          jobs_.erase(it);
          pending_.erase(key);
          break;
        }
      finished_.wait(lock, [&] { return !pending_.count(key); });
      for (auto it = done_.begin(); it != done_.end(); ++it)
        if (it->first.key == key) {
          Made made = std::move(it->second);
          done_.erase(it);
          done_bytes_ -= std::min<uint64_t>(done_bytes_, made.pixels.pixels.size() * 4);
          lock.unlock();
          wake_.notify_all();
          return adopt(key, *s, made);
        }
    }
  }
  // The frame waits for it: a big one's bands are rasterised on all the cores there are.
  Made made = make(*s, width, static_cast<int>(usable_cores()), y0, y1, s->rows_height);
  made.pack_h = pack_h;
  return adopt(key, *s, made);
}

void SpriteCache::drawn_into_layer(const std::string& name, float want_w, float want_h, Rows rows, Drawn drawn) {
  std::string key;
  int width = 0;
  Source* s = sized_svg(name, want_w, want_h, key, width);
  if (!s) return;
  int y0 = 0, y1 = 0;
  banded(*s, width, rows, key, y0, y1);
  packs(*s, width, want_w, want_h, rows, drawn, key);
  auto it = by_key_.find(key);
  // By the size of the picture: one kept as pieces has a smaller texture, and is as much
  // in the layer only.
  if (it == by_key_.end() ||
      static_cast<uint64_t>(it->second->picture.width) * static_cast<uint64_t>(it->second->picture.height) * 4 <
          kTrailBytes ||
      !disk_.holds(rows_path(s->path, y0, y1), width, s->content_hash))
    return;
  layer_only_.emplace_back(key, it->second->last_get);
}

void SpriteCache::prefetch(const std::string& name, float want_w, float want_h, Rows rows, Drawn drawn) {
  std::string key;
  int width = 0;
  Source* s = sized_svg(name, want_w, want_h, key, width);
  if (!s) return;
  int y0 = 0, y1 = 0;
  banded(*s, width, rows, key, y0, y1);
  const float pack_h = packs(*s, width, want_w, want_h, rows, drawn, key);
  asked_now_.insert(name);
  asked_now_.insert(key);
  if (auto it = by_key_.find(key); it != by_key_.end()) {
    it->second->used = frame_;
    return;
  }
  // A hidden sprite whose size changes from frame to frame (a pop-up opening under the
  // curtain) waits until it holds a size: no one would see the sizes it passes through.
  if (asked_last_.count(name) && !asked_last_.count(key)) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_.insert(key).second) return;
    jobs_.push_back({key, s, width, y0, y1, s->rows_height, pack_h});
  }
  wake_.notify_one();
}

void SpriteCache::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || (!jobs_.empty() && (unbounded_ || done_bytes_ < kMaxFinishedBytes)); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Made made = make(*job.source, job.width, 1, job.y0, job.y1, job.rows_h);
    made.pack_h = job.pack_h;
    lock.lock();
    if (stopping_) return;
    pending_.erase(job.key);
    done_bytes_ += made.pixels.pixels.size() * 4;
    done_.emplace_back(std::move(job), std::move(made));
    finished_.notify_all();
  }
}

void SpriteCache::start_workers() {
  if (!workers_.empty()) return;
  const unsigned n = std::clamp(usable_cores(), 2u, 5u) - 1;
  for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { work(); });
}

void SpriteCache::finish_background() {
  start_workers();
  std::unique_lock<std::mutex> lock(mutex_);
  unbounded_ = true;  // nobody takes the finished pixels while this waits
  wake_.notify_all();
  finished_.wait(lock, [&] { return pending_.empty(); });
  unbounded_ = false;
}

void SpriteCache::end_frame() {
  std::vector<std::pair<Job, Made>> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(done_);
    done_bytes_ = 0;
  }
  if (!done.empty()) wake_.notify_all();
  // Each one's pixels go as soon as its texture is made: after the loading curtain the
  // workers hand over dozens at once (the walls among them), and holding them all until
  // the last texture is made had the game's memory peak 25 MiB higher.
  for (auto& [job, made] : done) {
    if (!by_key_.count(job.key)) adopt(job.key, *job.source, made);
    std::vector<uint32_t>().swap(made.pixels.pixels);
  }
  for (const std::string& prefix : trail_ends_)
    for (auto it = lru_.begin(); it != lru_.end();) {
      const bool other_size = it->bytes >= kTrailBytes && it->key.compare(0, prefix.size(), prefix) == 0 &&
                              it->key.find('@', prefix.size()) == std::string::npos;
      it = other_size && it->used < frame_ ? drop(it) : std::next(it);
    }
  trail_ends_.clear();
  for (const auto& [key, last] : layer_only_) {
    auto it = by_key_.find(key);
    if (it != by_key_.end() && it->second->last_get == last) drop(it->second);
  }
  layer_only_.clear();
  for (Picture& v : views_) {
    freed_bytes_ += static_cast<uint64_t>(v.width) * static_cast<uint64_t>(v.height) * 4;
    SDL_DestroyTexture(v.texture);
  }
  views_.clear();
  // A software GL keeps textures in the process's heap, and glibc hands freed memory
  // back to the system only from the heap's top: after textures of a megabyte have gone,
  // the free pages between are given back too (3 MiB less in play, a few tenths of a
  // millisecond each time, a few times a second at the counter).
  if (freed_bytes_ >= kTrimAfterBytes) {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    freed_bytes_ = 0;
  }
  asked_last_.swap(asked_now_);
  asked_now_.clear();
  if (texture_log_ && (frame_made_.count > 0 || frame_dropped_.count > 0)) {
    auto mib = [](uint64_t b) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(b) / (1 << 20));
      return std::string(text);
    };
    sh::log("sprite textures at frame " + std::to_string(frame_) + ": " + std::to_string(frame_made_.count) +
            " made (" + mib(frame_made_.bytes) + "), " + std::to_string(frame_dropped_.count) + " freed (" +
            mib(frame_dropped_.bytes) + "), " + std::to_string(lru_.size()) + " held (" + mib(sized_bytes_) + ")");
  }
  frame_made_ = frame_dropped_ = {};
  ++frame_;
  // The first frame goes out before any work for later ones starts.
  if (frame_ >= 2) start_workers();
  const bool cached = disk_.enabled();
  for (auto it = lru_.begin(); it != lru_.end();) {
    const int idle = it->bytes >= kLargeBytes ? (cached ? kLargeIdleFramesCached : kLargeIdleFrames)
                                              : (cached ? kIdleFramesCached : kIdleFrames);
    it = frame_ - it->used > idle ? drop(it) : std::next(it);
  }
}

}  // namespace sh::sdl
