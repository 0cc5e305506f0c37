#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/focus.h"
#include "engine/sdl/sprite_disk_cache.h"
#include "engine/world.h"
#include "platform/log.h"
#include "platform/random.h"

namespace sh::sdl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr size_t kMaxParticles = 600;
constexpr double kTrailSeconds = 0.35;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color to_sdl(const Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// An image's colour as shown: its own, times its button's tint.
Color shown_colour(const Placed& p) {
  const Color c = p.object->image()->color;
  const Button* b = p.object->button();
  return b ? c * b->tint() : c;
}

SDL_Vertex vertex(Vec2 p, SDL_Color c, float u, float v) {
  SDL_Vertex out;
  out.position = {p.x, p.y};
  out.color = c;
  out.tex_coord = {u, v};
  return out;
}

// The rows of its sprite an image shows: those a vertical fill leaves (from the bottom
// for origin 0, from the top otherwise), else all.
Rows shown_rows(const Image& im) {
  const float fill = im.fill_amount();
  if (im.fill_method != FillMethod::vertical || fill >= 1.f) return {};
  return im.fill_origin == 0 ? Rows{1.f - fill, 1.f} : Rows{0.f, fill};
}

// Whether a rectangle of half-size hw x hh goes through `m` upright and unmirrored with
// its top-left corner on a whole window pixel.
bool upright_on_pixels(const Affine& m, float hw, float hh) {
  if (std::fabs(m.b) >= 1e-6f || std::fabs(m.c) >= 1e-6f || m.a <= 0 || m.d >= 0) return false;
  const Vec2 a = m.apply({-hw, hh});
  auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
  return whole(a.x) && whole(a.y);
}

// Whether an image is drawn whole and upright on whole pixels: then, at its own size, it
// can be drawn by the parts that paint.
Drawn drawn_as(const Image& im, const Affine& m, float hw, float hh, bool shortcuts) {
  if (im.fill_method != FillMethod::none && im.fill_amount() < 1.f) return Drawn::part;
  if (!shortcuts) return Drawn::any;
  return upright_on_pixels(m, hw, hh) ? Drawn::upright_on_pixels : Drawn::any;
}

// A rectangle of the object's own space (x0..x1 left to right, y0..y1 bottom to top)
// showing the texture's u0..u1, v0..v1 (v down), through `m` into window pixels. Upright
// rectangles (no rotation) go through the renderer's copy and fill, which the software
// renderer does much faster than triangles; the rest through SDL_RenderGeometry.
void quad(SDL_Renderer* r, SDL_Texture* tex, const Affine& m, float x0, float y0, float x1, float y1, float u0,
          float v0, float u1, float v1, SDL_Color c, bool snap = false) {
  if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
    const Vec2 a = m.apply({x0, y1}), b = m.apply({x1, y0});  // top-left and bottom-right when not mirrored
    SDL_FRect dst{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    if (snap) {
      dst.x = std::round(dst.x);
      dst.y = std::round(dst.y);
    }
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!tex) {
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(r, &dst);
      return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const int sx0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
    const int sy0 = static_cast<int>(std::lround(v0 * static_cast<float>(th)));
    const int sx1 = static_cast<int>(std::lround(u1 * static_cast<float>(tw)));
    const int sy1 = static_cast<int>(std::lround(v1 * static_cast<float>(th)));
    const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
    if (src.w <= 0 || src.h <= 0) return;
    int flip = SDL_FLIP_NONE;
    if (a.x > b.x) flip |= SDL_FLIP_HORIZONTAL;
    if (a.y > b.y) flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(r, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  SDL_Vertex v[4] = {vertex(m.apply({x0, y1}), c, u0, v0), vertex(m.apply({x1, y1}), c, u1, v0),
                     vertex(m.apply({x1, y0}), c, u1, v1), vertex(m.apply({x0, y0}), c, u0, v1)};
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, tex, v, 4, kIndices, 6);
}

// A picture over the rectangle -hw..hw x -hh..hh of its object's space: its texture's
// part of it, the rest being clear.
void picture_quad(SDL_Renderer* r, const Picture& pic, const Affine& m, float hw, float hh, SDL_Color c) {
  if (!pic.is_cut()) {
    quad(r, pic.texture, m, -hw, -hh, hw, hh, 0, 0, 1, 1, c);
    return;
  }
  const float pw = static_cast<float>(pic.width), ph = static_cast<float>(pic.height);
  const float x0 = static_cast<float>(pic.cut.x) / pw, x1 = static_cast<float>(pic.cut.x + pic.cut.w) / pw;
  const float y0 = static_cast<float>(pic.cut.y) / ph, y1 = static_cast<float>(pic.cut.y + pic.cut.h) / ph;
  quad(r, pic.texture, m, -hw + 2 * hw * x0, hh - 2 * hh * y1, -hw + 2 * hw * x1, hh - 2 * hh * y0, 0, 0, 1, 1, c);
}

uint64_t next_random(uint64_t& s) {
  s ^= s >> 12;
  s ^= s << 25;
  s ^= s >> 27;
  return s * 0x2545F4914F6CDD1DULL;
}
float random01(uint64_t& s) { return static_cast<float>(next_random(s) >> 40) / static_cast<float>(1 << 24); }
float random_pm(uint64_t& s) { return random01(s) * 2.f - 1.f; }

// Where a ray from the centre at `degrees` clockwise from 12 o'clock leaves a
// rectangle of half sizes hw, hh.
Vec2 edge_point(float degrees, float hw, float hh) {
  const float r = degrees * kPi / 180.f;
  const float dx = std::sin(r), dy = std::cos(r);
  float t = 1e30f;
  if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
  if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
  return {dx * t, dy * t};
}

}  // namespace

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool empty() const { return x1 - x0 < 1e-3f || y1 - y0 < 1e-3f; }
};

// Whether `rects` together cover `target`: what is left of it after taking each away
// in turn (at most a few dozen pieces; past that, no).
bool covers(const Box& target, const std::vector<Box>& rects) {
  std::vector<Box> left{target}, next;
  for (const Box& r : rects) {
    next.clear();
    for (const Box& b : left) {
      if (r.x1 <= b.x0 || r.x0 >= b.x1 || r.y1 <= b.y0 || r.y0 >= b.y1) {
        next.push_back(b);
        continue;
      }
      const Box pieces[4] = {{b.x0, b.y0, b.x1, std::max(b.y0, r.y0)},
                             {b.x0, std::min(b.y1, r.y1), b.x1, b.y1},
                             {b.x0, std::max(b.y0, r.y0), std::max(b.x0, r.x0), std::min(b.y1, r.y1)},
                             {std::min(b.x1, r.x1), std::max(b.y0, r.y0), b.x1, std::min(b.y1, r.y1)}};
      for (const Box& piece : pieces)
        if (!piece.empty()) next.push_back(piece);
    }
    if (next.size() > 48) return false;
    left.swap(next);
    if (left.empty()) return true;
  }
  return left.empty();
}

uint64_t hash_mix(uint64_t h, uint64_t v) { return hash_bytes(&v, sizeof v, h); }
uint64_t hash_floats(uint64_t h, std::initializer_list<float> fs) {
  return hash_bytes(fs.begin(), fs.size() * sizeof(float), h);
}

}  // namespace

struct SdlRenderer::Look {
  uint64_t id = 0, sig = 0;
  Box area{};  // what it may touch while it looks so (particles and trails: anything)
  Box now{};   // what it touches this frame
  bool stable = false;
  bool nothing = false;  // draws no pixel now (fully transparent): neither in the layer nor in the way
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), sprites_(renderer), text_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0)
    mend_layer_ = false;
}

SdlRenderer::~SdlRenderer() {
  if (layer_) SDL_DestroyTexture(layer_);
}

void SdlRenderer::forget_layer() {
  if (layer_) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  layer_items_.clear();
  layer_region_.forget();
}

Letterbox SdlRenderer::letterbox() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::fit(w, h);
}

void SdlRenderer::render(World& world) {
  focus().place_ring(world);  // the keyboard's and controller's focus, drawn over everything
  draw(world);
  present();
}

void SdlRenderer::set_partial_present(PartialPresent present) {
  partial_present_ = std::move(present);
  region_.forget();
  unpresented_.clear();
}

void SdlRenderer::present() {
  present_frame();
  if (hand_off_) hand_off_(true);
  draws_since_hand_off_ = 0;
}

void SdlRenderer::present_frame() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const SDL_Rect window{0, 0, w, h};
  if (partial_present_) {
    // A resized window's picture is made again at its new size only at a swap (Mesa's), and
    // a copy of a part it no longer has is an X error that ends the program: whole frames,
    // swapped, until the size has held for a while.
    if (settle_.settled(w, h)) {
      if (partial_present_(unpresented_)) {
        shown_.swap(unpresented_);
        unpresented_.clear();
        return;
      }
      log_warning("the window cannot show part of a frame: frames are drawn and presented whole from now on");
      partial_present_ = nullptr;
    }
    region_.forget();  // a swap leaves the picture being drawn undefined
  }
  unpresented_.clear();
  shown_.assign(1, window);
  SDL_RenderPresent(renderer_);
}

void SdlRenderer::clip_to(const SDL_Rect* r) {
  if (!limited_) {
    SDL_RenderSetClipRect(renderer_, r);
    return;
  }
  SDL_Rect cut = limit_;
  if (r && !SDL_IntersectRect(r, &limit_, &cut)) cut = SDL_Rect{limit_.x, limit_.y, 0, 0};
  SDL_RenderSetClipRect(renderer_, &cut);
}

void SdlRenderer::draw(World& world) {
  world_ = &world;
  const std::vector<Placed> placed = place_objects(world);
  if (simulated_frame_ != world.frame()) {
    simulated_frame_ = world.frame();
    simulate(placed, world);
  }
  draw_placed(placed, letterbox());
  SDL_RenderSetClipRect(renderer_, nullptr);
  text_.end_frame();
  sprites_.end_frame();
  ++draws_;
}

void SdlRenderer::begin_with(SDL_Texture* picture, const Letterbox& box, bool covered) {
  if (!picture) {
    clear_canvas(box, covered);
    return;
  }
  clip_to(nullptr);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, picture, limited_ ? &limit_ : nullptr, limited_ ? &limit_ : nullptr);
}

// The bars, and the canvas's own colour unless something opaque covers all of it.
void SdlRenderer::clear_canvas(const Letterbox& box, bool covered) {
  clip_to(nullptr);
  const SDL_Color bar = to_sdl(kBarColor);
  SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
  if (limited_)
    SDL_RenderFillRect(renderer_, &limit_);  // a clear would ignore the clip
  else
    SDL_RenderClear(renderer_);
  SDL_Rect canvas;
  box.canvas_pixels(canvas.x, canvas.y, canvas.w, canvas.h);
  clip_to(&canvas);
  if (covered) return;
  const SDL_Color bg = to_sdl(kCanvasClearColor);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(renderer_, &canvas);
}

void SdlRenderer::draw_placed(const std::vector<Placed>& placed, const Letterbox& box) {
  std::vector<Item> items;
  items.reserve(placed.size() * 2);
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    Object& o = *p.object;
    if (const Image* im = o.image(); im && im->enabled) items.push_back({ui_key(p, 0), i, kImage});
    if (const Text* t = o.text(); t && t->enabled) items.push_back({ui_key(p, 1), i, kText});
    if (const TrailRenderer* tr = o.trail()) {
      SortKey k{layer_index_or_default(tr->sorting_layer), tr->sorting_order, p.tree_index, 2};
      items.push_back({k, i, kTrail});
    }
    if (const ParticleSystem* ps = o.particles()) {
      SortKey k{layer_index_or_default(ps->renderer.sorting_layer), ps->renderer.sorting_order, p.tree_index, 3};
      items.push_back({k, i, kParticles});
    }
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  // What a clipping object lets its descendants draw on: its bounds, cut by the clips
  // above it and the canvas, in whole window pixels. Parents come before children.
  box.canvas_pixels(canvas_.x, canvas_.y, canvas_.w, canvas_.h);
  clips_.clear();
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    if (!p.object->clips_children()) continue;
    if (clips_.empty()) clips_.resize(placed.size());
    const CanvasRect b = bounds(p);
    const Vec2 tl = box.to_window({b.x, b.y + b.h}), br = box.to_window({b.x + b.w, b.y});
    SDL_Rect r;
    r.x = static_cast<int>(std::floor(tl.x));
    r.y = static_cast<int>(std::floor(tl.y));
    r.w = static_cast<int>(std::ceil(br.x)) - r.x;
    r.h = static_cast<int>(std::ceil(br.y)) - r.y;
    const SDL_Rect& outer = p.clip >= 0 ? clips_[static_cast<size_t>(p.clip)] : canvas_;
    SDL_Rect cut{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &outer, &cut)) cut = SDL_Rect{0, 0, 0, 0};
    clips_[i] = cut;
  }
  window_ = SDL_Rect{0, 0, 0, 0};
  SDL_GetRendererOutputSize(renderer_, &window_.w, &window_.h);
  drawn_pixels_ = int64_t{window_.w} * window_.h;
  if (!shortcuts_) {
    covered_items_ = 0;
    layer_items_.clear();
    clear_canvas(box, false);
    draw_items(placed, items, 0, items.size(), box);
    region_.forget();
    if (partial_present_) unpresented_.assign(1, window_);
    return;
  }
  bool covered = false;
  const size_t first = first_shown(placed, items, box, covered);
  covered_items_ = first;
  if (draws_ > 0) prepare_hidden(placed, items, first, box);  // the first frame goes out first
  look_at(placed, items, first, box);
  std::vector<char> in_layer;
  // The static layer holds the bars and the canvas too: one copy, nothing to blend.
  SDL_Texture* const start = static_layer(placed, items, first, covered, box, in_layer) ? layer_ : nullptr;
  const std::vector<PixelRect>* rects = partial_present_ ? &changed(items, first) : nullptr;
  if (!rects || region_.whole()) {
    begin_with(start, box, covered);
    draw_items(placed, items, first, items.size(), box, &in_layer, 0);
    if (rects) unpresented_.assign(1, window_);
    return;
  }
  // Only where something changed: each rectangle from the layer (or the cleared canvas)
  // up, with just the items that reach into it.
  ++partial_frames_;
  drawn_pixels_ = 0;
  limited_ = true;
  for (const PixelRect& r : *rects) {
    limit_ = SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    begin_with(start, box, covered);
    draw_items(placed, items, first, items.size(), box, &in_layer, 0);
    unpresented_.push_back(limit_);
    drawn_pixels_ += r.area();
  }
  limited_ = false;
}

void SdlRenderer::draw_items(const std::vector<Placed>& placed, const std::vector<Item>& items, size_t from, size_t to,
                             const Letterbox& box, const std::vector<char>* mask, char want) {
  clip_to(&canvas_);
  const SDL_Rect* current = &canvas_;
  const Affine canvas_to_window = box.canvas_to_window();
  for (size_t i = from; i < to; ++i) {
    if (mask && !mask->empty() && (*mask)[i] != want) continue;
    const Item& it = items[i];
    const Placed& p = placed[it.index];
    const SDL_Rect* clip = clip_of(p);
    if (clip->w <= 0 || clip->h <= 0) continue;  // wholly outside its clipping parent
    if (limited_) {
      const Box& a = looks_[i].now;
      const SDL_Rect& l = limit_;
      if (a.x1 <= static_cast<float>(l.x) || a.x0 >= static_cast<float>(l.x + l.w) || a.y1 <= static_cast<float>(l.y) ||
          a.y0 >= static_cast<float>(l.y + l.h))
        continue;  // nowhere near the rectangle being drawn again
    }
    if (clip != current) {
      clip_to(clip);
      current = clip;
    }
    const Affine to_window = canvas_to_window * p.to_canvas;
    switch (it.kind) {
      case kImage:
        draw_image(p, to_window);
        break;
      case kText:
        draw_text(p, to_window, box.scale);
        break;
      case kTrail:
        draw_trail(p, canvas_to_window);
        break;
      case kParticles:
        draw_particles(p, to_window);
        break;
    }
    // Mesa's software rasteriser keeps a copy of the drawing state (some 36 KiB) for every
    // change of texture in a frame until the frame is rasterised: a frame of the kitchen
    // drawn whole, a few hundred changes, held 10 MiB more while it was drawn. Handed over
    // in runs of draws, each run is rasterised while the next is binned.
    if (hand_off_ && ++draws_since_hand_off_ >= kDrawsPerHandOff) {
      hand_off_(false);
      draws_since_hand_off_ = 0;
    }
  }
}

bool SdlRenderer::image_extent(const Placed& p, float& hw, float& hh) {
  const Image& im = *p.object->image();
  hw = p.size.x * 0.5f;
  hh = p.size.y * 0.5f;
  if (im.sprite.empty()) return true;
  float nw = 0, nh = 0;
  if (!sprites_.natural_size(im.sprite.name, nw, nh)) return false;
  if (im.preserve_aspect && nw > 0 && nh > 0) {
    const float aspect = nw / nh;
    if (std::fabs(hw) / std::fabs(hh) > aspect)
      hw = std::copysign(std::fabs(hh) * aspect, hw);
    else
      hh = std::copysign(std::fabs(hw) / aspect, hh);
  }
  return true;
}

// An image that paints every pixel of an upright rectangle with no transparency: a
// plain panel, or a sprite whose texture is opaque, at full alpha and not part-filled.
bool SdlRenderer::opaque_rect(const Placed& p, const Affine& m, float& x0, float& y0, float& x1, float& y1) {
  const Image& im = *p.object->image();
  if (to_sdl(shown_colour(p)).a != 255 || p.size.x == 0.f || p.size.y == 0.f) return false;
  if (im.fill_method != FillMethod::none && im.fill_amount() < 1.f) return false;
  if (std::fabs(m.b) >= 1e-6f || std::fabs(m.c) >= 1e-6f) return false;
  float hw = 0, hh = 0;
  if (!image_extent(p, hw, hh)) return false;
  if (!im.sprite.empty() && !sprites_.known_opaque(im.sprite.name, 2.f * hw * m.scale_x(), 2.f * hh * m.scale_y()))
    return false;
  const Vec2 a = m.apply({-hw, hh}), b = m.apply({hw, -hh});
  x0 = std::min(a.x, b.x);
  x1 = std::max(a.x, b.x);
  y0 = std::min(a.y, b.y);
  y1 = std::max(a.y, b.y);
  return true;
}

size_t SdlRenderer::first_shown(const std::vector<Placed>& placed, const std::vector<Item>& items, const Letterbox& box,
                                bool& covered) {
  covered = false;
  int cx = 0, cy = 0, cw = 0, ch = 0;
  box.canvas_pixels(cx, cy, cw, ch);
  const Box canvas{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cx + cw),
                   static_cast<float>(cy + ch)};
  const Affine canvas_to_window = box.canvas_to_window();
  std::vector<Box> cover;
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i].kind != kImage) continue;
    const Placed& p = placed[items[i].index];
    Box r{};
    if (!opaque_rect(p, canvas_to_window * p.to_canvas, r.x0, r.y0, r.x1, r.y1)) continue;
    const SDL_Rect* c = clip_of(p);  // a clipped panel covers only what its clip lets through
    r = {std::max({r.x0, canvas.x0, static_cast<float>(c->x)}), std::max({r.y0, canvas.y0, static_cast<float>(c->y)}),
         std::min({r.x1, canvas.x1, static_cast<float>(c->x + c->w)}),
         std::min({r.y1, canvas.y1, static_cast<float>(c->y + c->h)})};
    if (r.empty()) continue;
    cover.push_back(r);
    if (covers(canvas, cover)) {
      covered = true;
      return i;
    }
    if (cover.size() >= 16) break;
  }
  return 0;
}

// What is hidden now is likely shown soon (the loading curtain lifts): its sprites are
// rasterised on worker threads, and a few of its labels each frame.
void SdlRenderer::prepare_hidden(const std::vector<Placed>& placed, const std::vector<Item>& items, size_t to,
                                 const Letterbox& box) {
  constexpr int kLabelsPerFrame = 4;
  int labels = kLabelsPerFrame;
  const Affine canvas_to_window = box.canvas_to_window();
  for (size_t i = 0; i < to; ++i) {
    const Placed& p = placed[items[i].index];
    if (items[i].kind == kImage) {
      const Image& im = *p.object->image();
      float hw = 0, hh = 0;
      if (im.sprite.empty() || !image_extent(p, hw, hh)) continue;
      const Affine m = canvas_to_window * p.to_canvas;
      sprites_.prefetch(im.sprite.name, 2.f * hw * m.scale_x(), 2.f * hh * m.scale_y(), shown_rows(im),
                        drawn_as(im, m, hw, hh, shortcuts_));
    } else if (items[i].kind == kText) {
      const Text& t = *p.object->text();
      if (!text_.keep(p.object->id(), t, p.size, box.scale) && labels > 0) {
        --labels;
        text_.label(p.object->id(), t, p.size, box.scale);
      }
    }
  }
}

// What an item looks like this frame, as far as its pixels go.
uint64_t SdlRenderer::signature(const Placed& p, Kind kind, const Affine& m, float scale) {
  uint64_t h = hash_mix(p.object->id(), static_cast<uint64_t>(kind));
  h = hash_floats(h, {m.a, m.b, m.c, m.d, m.tx, m.ty, p.size.x, p.size.y});
  const SDL_Rect* clip = clip_of(p);
  h = hash_bytes(clip, sizeof *clip, h);
  if (kind == kImage) {
    const Image& im = *p.object->image();
    const SDL_Color col = to_sdl(shown_colour(p));
    h = hash_mix(h, (uint64_t{col.r} << 24) | (uint64_t{col.g} << 16) | (uint64_t{col.b} << 8) | col.a);
    h = hash_bytes(im.sprite.name.data(), im.sprite.name.size(), h);
    h = hash_floats(h, {im.fill_amount(), static_cast<float>(im.fill_method), static_cast<float>(im.fill_origin),
                        im.fill_clockwise ? 1.f : 0.f, im.preserve_aspect ? 1.f : 0.f});
    return h;
  }
  const Text& t = *p.object->text();
  const LabelImage* label = text_.label(p.object->id(), t, p.size, scale);
  h = hash_mix(h, label ? label->serial : 0);
  return hash_floats(h, {t.color().a, scale});
}

// An image or label that draws no pixel now: fully transparent (a freeze overlay while
// nothing is frozen), or of no size.
bool SdlRenderer::invisible(const Placed& p, Kind kind) const {
  if (kind == kText) return p.object->text()->color().a <= 0.f || p.object->text()->text().empty();
  return to_sdl(shown_colour(p)).a == 0 || p.size.x == 0.f || p.size.y == 0.f;
}

void SdlRenderer::settle_again(Stability& st) const {
  st.settled_changes = std::min(st.settled_changes + 1, kMaxSettledChanges);
  st.not_before = draws_ + (static_cast<int64_t>(kStableFrames) << st.settled_changes);
}

void SdlRenderer::look_at(const std::vector<Placed>& placed, const std::vector<Item>& items, size_t first,
                          const Letterbox& box) {
  const Affine canvas_to_window = box.canvas_to_window();
  looks_.assign(items.size(), Look{});
  auto around = [](const Affine& m, float x0, float y0, float x1, float y1, float margin) {
    const Vec2 c[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x0, y1}), m.apply({x1, y1})};
    return Box{std::min({c[0].x, c[1].x, c[2].x, c[3].x}) - margin, std::min({c[0].y, c[1].y, c[2].y, c[3].y}) - margin,
               std::max({c[0].x, c[1].x, c[2].x, c[3].x}) + margin,
               std::max({c[0].y, c[1].y, c[2].y, c[3].y}) + margin};
  };
  // Images and labels count as static once they have looked the same for kStableFrames
  // frames; particles and trails are never static, and may touch anything as they move.
  for (size_t i = first; i < items.size(); ++i) {
    const Item& it = items[i];
    Look& look = looks_[i];
    const Placed& p = placed[it.index];
    const Affine m = canvas_to_window * p.to_canvas;
    look.id = p.object->id() * 4 + static_cast<uint64_t>(it.kind);
    if (it.kind == kParticles || it.kind == kTrail) {
      look.area = {-1e9f, -1e9f, 1e9f, 1e9f};
      look.sig = hash_mix(look.id, static_cast<uint64_t>(draws_));  // they move every frame
      Box b{1e9f, 1e9f, -1e9f, -1e9f};                              // none while there is nothing to draw
      auto take = [&](Vec2 c, float r) {
        b = {std::min(b.x0, c.x - r), std::min(b.y0, c.y - r), std::max(b.x1, c.x + r), std::max(b.y1, c.y + r)};
      };
      if (it.kind == kParticles) {
        // A particle reaches at most 0.85 of its size from its centre (smoke as it
        // spreads), turned any way.
        const float scale = std::max(std::fabs(m.scale_x()), std::fabs(m.scale_y()));
        if (auto e = emitters_.find(p.object->id()); e != emitters_.end())
          for (const Particle& q : e->second.particles) take(m.apply(q.pos), q.size * 0.85f * 1.415f * scale + 2.f);
      } else if (auto t = trails_.find(p.object->id()); t != trails_.end() && t->second.points.size() >= 2) {
        const TrailRenderer& tr = *p.object->trail();
        const float r = std::max(tr.start_width, tr.end_width) * 0.5f * box.scale + 2.f;
        for (const TrailPoint& q : t->second.points) take(canvas_to_window.apply(q.pos), r);
      }
      look.now = b;
      continue;
    }
    look.sig = signature(p, it.kind, m, box.scale);
    look.nothing = invisible(p, it.kind);
    float x0 = -p.size.x * 0.5f, y0 = -p.size.y * 0.5f, x1 = -x0, y1 = -y0;
    if (it.kind == kText) {
      if (const LabelImage* label = text_.label(p.object->id(), *p.object->text(), p.size, box.scale)) {
        x0 = label->left;
        x1 = label->left + label->width;
        y0 = label->top - label->height;
        y1 = label->top;
      }
    }
    look.area = look.now = around(m, x0, y0, x1, y1, 1.f);
    Stability& st = stability_[look.id];
    const bool same = st.signature == look.sig && st.seen == draws_ - 1;
    if (!same && st.seen == draws_ - 1 && st.frames >= kStableFrames) settle_again(st);
    st.frames = same ? st.frames + 1 : 0;
    st.signature = look.sig;
    st.seen = draws_;
    look.stable = st.frames >= kStableFrames && draws_ >= st.not_before;
  }
  if (draws_ % 64 == 0) std::erase_if(stability_, [&](const auto& kv) { return kv.second.seen < draws_ - 1; });
}

PixelRect SdlRenderer::pixel_box(const Look& look) {
  const Box& b = look.now;
  auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v) - 1.f, -1e8f, 1e8f)); };
  auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v) + 1.f, -1e8f, 1e8f)); };
  return {lo(b.x0), lo(b.y0), hi(b.x1), hi(b.y1)};
}

std::vector<Shown> SdlRenderer::layer_shown(const std::vector<Item>& items, size_t first,
                                            const std::vector<char>& in) const {
  std::vector<Shown> shown;
  for (size_t i = first; i < items.size(); ++i)
    if (in[i] && !looks_[i].nothing && looks_[i].now.x1 >= looks_[i].now.x0)
      shown.push_back({looks_[i].id, looks_[i].sig, pixel_box(looks_[i])});
  return shown;
}

const std::vector<PixelRect>& SdlRenderer::changed(const std::vector<Item>& items, size_t first) {
  std::vector<Shown> shown;
  shown.reserve(items.size() - first);
  for (size_t i = first; i < items.size(); ++i) {
    const Look& look = looks_[i];
    if (look.nothing || look.now.x1 < look.now.x0) continue;
    shown.push_back({look.id, look.sig, pixel_box(look)});
  }
  // The canvas's place in the window: the bars and its clear colour depend on it.
  const uint64_t setting = hash_bytes(&canvas_, sizeof canvas_, 0);
  return region_.update(shown, {0, 0, window_.w, window_.h}, setting);
}

bool SdlRenderer::static_layer(const std::vector<Placed>& placed, const std::vector<Item>& items, size_t first,
                               bool covered, const Letterbox& box, std::vector<char>& in_layer) {
  if (!layer_on_) {
    if (layer_) forget_layer();
    layer_items_.clear();
    return false;
  }
  constexpr size_t kMinItems = 2;
  constexpr int64_t kKeepIdleLayer = 120;  // frames an unused layer texture is kept for
  constexpr int64_t kGrowAfter = 60;       // frames a layer is used before more is put in it
  const Affine canvas_to_window = box.canvas_to_window();
  const std::vector<Look>& looks = looks_;
  auto overlaps = [](const Box& a, const std::vector<Box>& others) {
    for (const Box& o : others)
      if (a.x0 < o.x1 && o.x0 < a.x1 && a.y0 < o.y1 && o.y0 < a.y1) return true;
    return false;
  };
  // The layer is drawn first, so an item can be in it only when nothing drawn before it
  // outside the layer touches its area: then drawing it early changes no pixel.
  std::vector<Box> outside;
  std::vector<std::pair<uint64_t, uint64_t>> chosen;
  std::vector<char> choose(items.size(), 0);
  for (size_t i = first; i < items.size(); ++i) {
    if (looks[i].nothing) continue;
    if (looks[i].stable && !overlaps(looks[i].area, outside)) {
      choose[i] = 1;
      chosen.emplace_back(looks[i].id, looks[i].sig);
    } else {
      outside.push_back(looks[i].area);
    }
  }
  // The layer's picture stays what layer_region_ last recorded until it is drawn again,
  // even while it is not used: mending compares against that. The bars and the canvas's
  // colour are in it too.
  const uint64_t setting = hash_mix(hash_bytes(&canvas_, sizeof canvas_, 0), covered ? 1 : 0);
  // Whether the layer drawn earlier still holds: its items, in their order, unchanged,
  // and none of them under an item outside it.
  const int w = window_.w, h = window_.h;
  bool valid = layer_ && !layer_items_.empty() && layer_w_ == w && layer_h_ == h && covered == layer_covered_;
  std::vector<char> keep(items.size(), 0);
  if (valid) {
    outside.clear();
    size_t j = 0;
    for (size_t i = first; i < items.size() && valid; ++i) {
      if (looks[i].nothing && !(j < layer_items_.size() && looks[i].id == layer_items_[j].first)) continue;
      if (j < layer_items_.size() && looks[i].id == layer_items_[j].first && items[i].kind <= kText) {
        valid = looks[i].sig == layer_items_[j].second && !overlaps(looks[i].area, outside);
        if (!valid) settle_again(stability_[looks[i].id]);
        keep[i] = 1;
        ++j;
      } else {
        outside.push_back(looks[i].area);
      }
    }
    valid = valid && j == layer_items_.size();
  }
  if (valid && (chosen.size() <= layer_items_.size() || draws_ - layer_made_ < kGrowAfter)) {
    layer_used_ = draws_;
    in_layer.swap(keep);
    return true;
  }
  // The layer stands for the pictures just drawn into it: the big ones need not stay (the
  // walls).
  auto drawn_into_layer = [&](const std::vector<char>& drawn) {
    for (size_t i = first; i < items.size(); ++i) {
      if (!drawn[i] || items[i].kind != kImage) continue;
      const Placed& p = placed[items[i].index];
      const Image& im = *p.object->image();
      float hw = 0, hh = 0;
      if (im.sprite.empty() || !image_extent(p, hw, hh)) continue;
      const Affine m = canvas_to_window * p.to_canvas;
      sprites_.drawn_into_layer(im.sprite.name, 2.f * hw * m.scale_x(), 2.f * hh * m.scale_y(), shown_rows(im),
                                drawn_as(im, m, hw, hh, shortcuts_));
    }
  };
  if (valid) {
    // Items joining a layer that holds are drawn onto it as it is when each lies above
    // every item of the layer that it overlaps and the layer's items all stay. That is so
    // while the layer holds (an item over one outside the layer cannot be in it); the
    // check keeps the layer right should that ever change.
    bool on_top = true;
    std::vector<Box> above;  // the layer's items met so far, going down the drawing order
    for (size_t i = items.size(); i-- > first && on_top;) {
      if (keep[i]) {
        on_top = choose[i] != 0;
        above.push_back(looks[i].area);
      } else if (choose[i]) {
        on_top = !overlaps(looks[i].area, above);
      }
    }
    if (on_top && SDL_SetRenderTarget(renderer_, layer_) == 0) {
      std::vector<char> joining(items.size(), 0);
      for (size_t i = first; i < items.size(); ++i) joining[i] = choose[i] && !keep[i];
      draw_items(placed, items, first, items.size(), box, &joining, 1);
      SDL_SetRenderTarget(renderer_, nullptr);
      drawn_into_layer(joining);
      layer_region_.update(layer_shown(items, first, choose), {0, 0, w, h}, setting);
      layer_items_ = std::move(chosen);
      layer_used_ = layer_made_ = draws_;
      ++layer_growths_;
      in_layer.swap(choose);
      return true;
    }
  }
  if (chosen.size() < kMinItems) {
    layer_items_.clear();
    if (layer_ && draws_ - layer_used_ > kKeepIdleLayer) forget_layer();
    return false;
  }
  const std::vector<PixelRect>& mend = layer_region_.update(layer_shown(items, first, choose), {0, 0, w, h}, setting);
  auto made = [&](uint64_t& count) {
    SDL_SetRenderTarget(renderer_, nullptr);
    drawn_into_layer(choose);
    layer_items_ = std::move(chosen);
    layer_covered_ = covered;
    layer_used_ = layer_made_ = draws_;
    ++count;
    in_layer.swap(choose);
    return true;
  };
  // Drawn again only where an item changed, came or went: the rest of the picture is
  // right as it is, and the walls need not be read back for the whole window.
  if (mend_layer_ && layer_ && layer_w_ == w && layer_h_ == h && !layer_region_.whole() &&
      SDL_SetRenderTarget(renderer_, layer_) == 0) {
    limited_ = mending_ = true;
    for (const PixelRect& r : mend) {
      limit_ = SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
      clear_canvas(box, covered);
      draw_items(placed, items, first, items.size(), box, &choose, 1);
      layer_mended_pixels_ += r.area();
    }
    limited_ = mending_ = false;
    return made(layer_mends_);
  }
  if (!layer_ || layer_w_ != w || layer_h_ != h) {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    layer_w_ = w;
    layer_h_ = h;
  }
  if (!layer_ || SDL_SetRenderTarget(renderer_, layer_) != 0) {
    log_warning(std::string("no static layer: ") + SDL_GetError() + "; every item is drawn every frame");
    forget_layer();
    shortcuts_ = false;
    return false;
  }
  clear_canvas(box, covered);
  draw_items(placed, items, first, items.size(), box, &choose, 1);
  return made(layer_draws_);
}

// A picture that could not be loaded shows as a magenta box with a dark centre, so a
// missing asset is seen at once instead of leaving a hole.
void SdlRenderer::draw_missing(const Affine& m, float hw, float hh) {
  quad(renderer_, nullptr, m, -hw, -hh, hw, hh, 0, 0, 1, 1, SDL_Color{255, 0, 255, 255});
  quad(renderer_, nullptr, m, -hw * 0.5f, -hh * 0.5f, hw * 0.5f, hh * 0.5f, 0, 0, 1, 1, SDL_Color{60, 0, 60, 255});
}

void SdlRenderer::draw_image(const Placed& p, const Affine& m) {
  const Image& im = *p.object->image();
  const Color c = shown_colour(p);
  if (c.a <= 0.f || p.size.x == 0.f || p.size.y == 0.f) return;
  SDL_Color col = to_sdl(c);
  float hw = 0, hh = 0;
  SDL_Texture* tex = nullptr;
  const Picture* pic = nullptr;
  if (!image_extent(p, hw, hh)) {
    draw_missing(m, p.size.x * 0.5f, p.size.y * 0.5f);
    return;
  }
  const float fill = im.fill_amount();
  if (im.fill_method != FillMethod::none && fill <= 0.f) return;  // filled to nothing
  const bool whole = im.fill_method == FillMethod::none || fill >= 1.f;
  // Mending the layer: a big picture that is only in it (a wall) is read back for the
  // rows being drawn again, when it is drawn upright at its own size on whole pixels.
  if (mending_ && whole && !im.sprite.empty() && upright_on_pixels(m, hw, hh)) {
    const Vec2 a = m.apply({-hw, hh}), b = m.apply({hw, -hh});
    const float tall = b.y - a.y;
    if (tall > 0) {
      const Rows rows{(static_cast<float>(limit_.y) - a.y) / tall,
                      (static_cast<float>(limit_.y + limit_.h) - a.y) / tall};
      if (const Picture* v = sprites_.rows_view(im.sprite.name, 2.f * hw * m.scale_x(), 2.f * hh * m.scale_y(), rows)) {
        const bool solid = v->opaque && col.a == 255;
        if (solid) SDL_SetTextureBlendMode(v->texture, SDL_BLENDMODE_NONE);
        quad(renderer_, v->texture, m, -hw, hh - 2 * hh * v->rows_to, hw, hh - 2 * hh * v->rows_from, 0, 0, 1, 1, col);
        if (solid) SDL_SetTextureBlendMode(v->texture, SDL_BLENDMODE_BLEND);
        return;
      }
    }
  }
  if (!im.sprite.empty()) {
    pic = sprites_.get(im.sprite.name, 2.f * hw * m.scale_x(), 2.f * hh * m.scale_y(), shown_rows(im),
                       drawn_as(im, m, hw, hh, shortcuts_));
    if (!pic) {
      draw_missing(m, hw, hh);
      return;
    }
    tex = pic->texture;
  }
  if (pic && pic->clear && shortcuts_) return;  // nothing to see (a button's hit area)
  if (whole) {
    if (pic && pic->uniform) {
      // One colour all over (the pop-ups' backdrop): a fill of that colour. A software GL
      // fills the window in a third of the time it takes to stretch a texture over it.
      auto times = [](Uint8 a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
      col = {times(col.r, pic->rgba[0]), times(col.g, pic->rgba[1]), times(col.b, pic->rgba[2]),
             times(col.a, pic->rgba[3])};
      tex = nullptr;
      pic = nullptr;
    }
    if (pic && shortcuts_ && draw_painted(*pic, m, hw, hh, col)) return;
    // Kept only where it paints, but not drawn at its own size after all: the whole one.
    if (pic && !pic->packed.empty()) {
      pic = sprites_.get(im.sprite.name, 2.f * hw * m.scale_x(), 2.f * hh * m.scale_y(), shown_rows(im));
      if (!pic) {
        draw_missing(m, hw, hh);
        return;
      }
      tex = pic->texture;
    }
    // A solid panel covers what is under it: filled, not blended.
    const bool solid = !tex && col.a == 255 && shortcuts_;
    if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (pic && tex == pic->texture)
      picture_quad(renderer_, *pic, m, hw, hh, col);
    else
      quad(renderer_, tex, m, -hw, -hh, hw, hh, 0, 0, 1, 1, col);
    if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  // Texture rows for rows of the sprite: the texture may hold only those the fill shows.
  auto row = [pic](float v) { return pic ? (v - pic->rows_from) / (pic->rows_to - pic->rows_from) : v; };
  switch (im.fill_method) {
    case FillMethod::horizontal:
      if (im.fill_origin == 0)
        quad(renderer_, tex, m, -hw, -hh, -hw + 2 * hw * fill, hh, 0, 0, fill, 1, col);
      else
        quad(renderer_, tex, m, hw - 2 * hw * fill, -hh, hw, hh, 1 - fill, 0, 1, 1, col);
      break;
    case FillMethod::vertical:
      if (im.fill_origin == 0)
        quad(renderer_, tex, m, -hw, -hh, hw, -hh + 2 * hh * fill, 0, row(1 - fill), 1, row(1), col);
      else
        quad(renderer_, tex, m, -hw, hh - 2 * hh * fill, hw, hh, 0, row(0), 1, row(fill), col);
      break;
    case FillMethod::radial: {
      // A fan from the centre, from the origin's side (0: 12 o'clock, then each quarter
      // turn clockwise), sweeping clockwise or not; the rectangle's corners are points
      // of the fan so its edges stay straight.
      const float start = 90.f * static_cast<float>(((im.fill_origin % 4) + 4) % 4);
      const float sweep = 360.f * fill;
      const float dir = im.fill_clockwise ? 1.f : -1.f;
      std::vector<float> steps = {0.f, sweep};
      for (Vec2 corner : {Vec2{hw, hh}, Vec2{hw, -hh}, Vec2{-hw, -hh}, Vec2{-hw, hh}}) {
        const float abs_deg = std::atan2(corner.x, corner.y) * 180.f / kPi;
        float s = std::fmod(dir * (abs_deg - start), 360.f);
        if (s < 0) s += 360.f;
        if (s > 0 && s < sweep) steps.push_back(s);
      }
      std::sort(steps.begin(), steps.end());
      std::vector<SDL_Vertex> v;
      std::vector<int> idx;
      auto uv_vertex = [&](Vec2 lp) {
        return vertex(m.apply(lp), col, (lp.x + hw) / (2 * hw), (hh - lp.y) / (2 * hh));
      };
      v.push_back(uv_vertex({0, 0}));
      for (float s : steps) v.push_back(uv_vertex(edge_point(start + dir * s, std::fabs(hw), std::fabs(hh))));
      for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
      }
      SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), idx.data(),
                         static_cast<int>(idx.size()));
      break;
    }
    case FillMethod::none:
      break;
  }
}

// Upright, unmirrored, at the picture's own size, on whole pixels.
bool SdlRenderer::drawn_at_own_size(const Picture& pic, const Affine& m, float hw, float hh) {
  if (!upright_on_pixels(m, hw, hh)) return false;
  const Vec2 a = m.apply({-hw, hh}), b = m.apply({hw, -hh});
  return std::fabs(b.x - a.x - static_cast<float>(pic.width)) <= 1e-3f &&
         std::fabs(b.y - a.y - static_cast<float>(pic.height)) <= 1e-3f;
}

// A picture drawn upright at its own size on whole pixels, by the parts that paint: its
// clear parts left out, its opaque parts copied without blending; an opaque picture is
// copied without blending at any size. False when it is drawn any other way (scaled,
// turned, mirrored, between pixels), or has no such parts.
bool SdlRenderer::draw_painted(const Picture& pic, const Affine& m, float hw, float hh, SDL_Color col) {
  // Mirrored pictures are drawn whole: SDL's software renderer blends a flipped copy's
  // opaque pixels a shade off the unblended copy.
  if (std::fabs(m.b) >= 1e-6f || std::fabs(m.c) >= 1e-6f || m.a <= 0 || m.d >= 0) return false;
  const bool packed = !pic.packed.empty();
  if (pic.opaque && col.a == 255 && !packed) {
    // Nothing of it lets anything through, at any size (filtering reads only its texels).
    SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_NONE);
    quad(renderer_, pic.texture, m, -hw, -hh, hw, hh, 0, 0, 1, 1, col);
    SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
    ++painted_draws_;
    return true;
  }
  if (pic.paint.empty() || !drawn_at_own_size(pic, m, hw, hh)) return false;
  const float pw = static_cast<float>(pic.width), ph = static_cast<float>(pic.height);
  // Where each part's pixels are in the texture: where it is in the picture, or where it
  // was packed (a run of one row: the middle of that row's copies, stretched over it).
  const float tw = pic.is_cut() ? static_cast<float>(pic.cut.w) : pw;
  const float th = packed ? static_cast<float>(pic.texture_h) : pic.is_cut() ? static_cast<float>(pic.cut.h) : ph;
  // A run is cut to the clip here: SDL's software renderer, clipping a stretched copy
  // itself, can read a row beyond the copies of the one it stretches.
  SDL_Rect clip{};
  const bool clipped = packed && SDL_RenderIsClipEnabled(renderer_);
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  const Vec2 corner = m.apply({-hw, hh});  // the picture's top-left window pixel
  const int left = static_cast<int>(std::lround(corner.x)), top = static_cast<int>(std::lround(corner.y));
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  for (size_t i = 0; i < pic.paint.size(); ++i) {
    const PaintRect& r = pic.paint[i];
    const bool repeat = packed && pic.packed[i].repeat;
    int px0 = r.x, px1 = r.x + r.w, py0 = r.y, py1 = r.y + r.h;  // of the picture, drawn
    if (repeat && clipped) {
      px0 = std::max(px0, clip.x - left);
      px1 = std::min(px1, clip.x + clip.w - left);
      py0 = std::max(py0, clip.y - top);
      py1 = std::min(py1, clip.y + clip.h - top);
      if (px0 >= px1 || py0 >= py1) continue;
    }
    const SDL_BlendMode want = r.opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (want != mode) SDL_SetTextureBlendMode(pic.texture, mode = want);
    const float x0 = static_cast<float>(px0) / pw, x1 = static_cast<float>(px1) / pw;
    const float y0 = static_cast<float>(py0) / ph, y1 = static_cast<float>(py1) / ph;
    const float tx = static_cast<float>((packed ? pic.packed[i].x : r.x - pic.cut.x) + px0 - r.x);
    const float ty = static_cast<float>((packed ? pic.packed[i].y : r.y - pic.cut.y) + (repeat ? kRepeatRows / 2 : 0));
    const float cols = static_cast<float>(px1 - px0), rows = repeat ? 1.f : static_cast<float>(r.h);
    quad(renderer_, pic.texture, m, -hw + 2 * hw * x0, hh - 2 * hh * y1, -hw + 2 * hw * x1, hh - 2 * hh * y0, tx / tw,
         ty / th, (tx + cols) / tw, (ty + rows) / th, col);
  }
  if (mode != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
  ++painted_draws_;
  return true;
}

void SdlRenderer::draw_text(const Placed& p, const Affine& m, float scale) {
  const Text& t = *p.object->text();
  const float alpha = t.color().a;
  if (alpha <= 0.f) return;
  const LabelImage* label = text_.label(p.object->id(), t, p.size, scale);
  if (!label) return;
  // Whole window pixels when the label is drawn at the size it was made, so it stays sharp.
  const bool upright = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && m.a > 0 && m.d < 0;
  const bool one_to_one = upright && std::fabs(m.a - scale) < 1e-3f * scale && std::fabs(-m.d - scale) < 1e-3f * scale;
  quad(renderer_, label->texture, m, label->left, label->top - label->height, label->left + label->width, label->top, 0,
       0, 1, 1, to_sdl({1, 1, 1, alpha}), one_to_one);
}

void SdlRenderer::simulate(const std::vector<Placed>& placed, const World& world) {
  const float dt = std::max(0.f, world.delta());
  for (auto& [id, e] : emitters_) e.seen = false;
  for (auto& [id, t] : trails_) t.seen = false;
  for (const Placed& p : placed) {
    Object& o = *p.object;
    if (const ParticleSystem* ps = o.particles()) {
      auto [it, fresh] = emitters_.try_emplace(o.id());
      Emitter& e = it->second;
      // Decoration: its own stream, never the game's (platform/random.h).
      if (fresh)
        e.rng =
            (static_cast<uint64_t>(static_cast<uint32_t>(decor_random().range(1, 0x7fffffff))) << 32 | (o.id() + 1)) *
            0x9E3779B97F4A7C15ULL;
      e.seen = true;
      for (Particle& q : e.particles) {
        q.age += dt;
        q.pos = q.pos + q.vel * dt;
        q.angle += q.spin * dt;
        if (ps->shape == ParticleShape::smoke) q.vel = q.vel * std::pow(0.6f, dt);
      }
      std::erase_if(e.particles, [](const Particle& q) { return q.age >= q.life; });
      if (ps->emitting && ps->rate > 0 && ps->lifetime > 0) {
        e.carry += ps->rate * dt;
        while (e.carry >= 1.f) {
          e.carry -= 1.f;
          if (e.particles.size() >= kMaxParticles) continue;
          Particle q;
          q.pos = {random_pm(e.rng) * p.size.x * 0.5f, random_pm(e.rng) * p.size.y * 0.5f};
          const float a = random01(e.rng) * 2.f * kPi;
          const float r = std::sqrt(random01(e.rng)) * ps->spread;
          q.vel = ps->velocity + Vec2{std::cos(a) * r, std::sin(a) * r};
          q.life = ps->lifetime * (0.75f + 0.5f * random01(e.rng));
          q.size = ps->size * (0.7f + 0.6f * random01(e.rng));
          q.angle = random01(e.rng) * 90.f;
          q.spin = random_pm(e.rng) * 90.f;
          e.particles.push_back(q);
        }
      } else {
        e.carry = 0;
      }
    }
    if (o.trail()) {
      Trail& t = trails_[o.id()];
      t.seen = true;
      const Vec2 here = p.to_canvas.apply({0, 0});
      const double now = world.time();
      if (t.points.empty() || std::hypot(here.x - t.points.back().pos.x, here.y - t.points.back().pos.y) >= 2.f) {
        t.points.push_back({here, now});
      } else {
        t.points.back().time = now;  // standing still: the head stays fresh
      }
      while (t.points.size() > 1 && now - t.points.front().time > kTrailSeconds) t.points.pop_front();
    }
  }
  std::erase_if(emitters_, [](const auto& kv) { return !kv.second.seen; });
  std::erase_if(trails_, [](const auto& kv) { return !kv.second.seen; });
}

void SdlRenderer::draw_particles(const Placed& p, const Affine& m) {
  auto it = emitters_.find(p.object->id());
  if (it == emitters_.end() || it->second.particles.empty()) return;
  const ParticleSystem& ps = *p.object->particles();
  const Picture* pic = nullptr;
  if (!ps.sprite.empty()) pic = sprites_.get(ps.sprite.name, ps.size * m.scale_x(), ps.size * m.scale_y());
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  for (const Particle& q : it->second.particles) {
    const float t = std::clamp(q.age / q.life, 0.f, 1.f);
    const Affine pm = m * Affine::translate(q.pos.x, q.pos.y) * Affine::rotate_degrees(q.angle);
    if (pic) {
      const float r = q.size * 0.5f;
      picture_quad(renderer_, *pic, pm, r, r, to_sdl({ps.color.r, ps.color.g, ps.color.b, ps.color.a * (1 - t)}));
      continue;
    }
    const int base = static_cast<int>(v.size());
    if (ps.shape == ParticleShape::sparkle) {
      // A four-point star that swells and shrinks, brighter at its heart.
      const float k = std::sin(kPi * t);
      const float outer = q.size * 0.5f * (0.35f + 0.65f * k);
      const float inner = outer * 0.28f;
      const Color tip{ps.color.r, ps.color.g, ps.color.b, ps.color.a * k};
      const Color heart =
          Color{ps.color.r, ps.color.g, ps.color.b, ps.color.a * k}.lerp({1, 1, 1, ps.color.a * k}, 0.6f);
      v.push_back(vertex(pm.apply({0, 0}), to_sdl(heart), 0, 0));
      for (int i = 0; i < 8; ++i) {
        const float ang = static_cast<float>(i) * kPi / 4.f;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(vertex(pm.apply({std::sin(ang) * r, std::cos(ang) * r}), to_sdl(tip), 0, 0));
      }
      for (int i = 0; i < 8; ++i) {
        idx.push_back(base);
        idx.push_back(base + 1 + i);
        idx.push_back(base + 1 + (i + 1) % 8);
      }
    } else {
      // A soft grey disc: opaque at the centre, clear at the rim, growing as it fades.
      constexpr int kSegments = 18;
      const float r = q.size * 0.5f * (0.6f + 1.1f * t);
      const float a = ps.color.a * 0.55f * (1.f - t) * std::min(1.f, t * 8.f);
      const Color shade{ps.color.r * 0.8f, ps.color.g * 0.8f, ps.color.b * 0.82f, a};
      v.push_back(vertex(pm.apply({0, 0}), to_sdl(shade), 0, 0));
      const SDL_Color rim = to_sdl({shade.r, shade.g, shade.b, 0});
      for (int i = 0; i < kSegments; ++i) {
        const float ang = static_cast<float>(i) * 2.f * kPi / kSegments;
        v.push_back(vertex(pm.apply({std::cos(ang) * r, std::sin(ang) * r}), rim, 0, 0));
      }
      for (int i = 0; i < kSegments; ++i) {
        idx.push_back(base);
        idx.push_back(base + 1 + i);
        idx.push_back(base + 1 + (i + 1) % kSegments);
      }
    }
  }
  if (!idx.empty())
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SdlRenderer::draw_trail(const Placed& p, const Affine& canvas_to_window) {
  auto it = trails_.find(p.object->id());
  if (it == trails_.end() || it->second.points.size() < 2) return;
  const TrailRenderer& tr = *p.object->trail();
  const auto& pts = it->second.points;
  const double now = pts.back().time;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    // 0 at the head (the newest point), 1 at the tail.
    const float age = static_cast<float>(std::clamp((now - pts[i].time) / kTrailSeconds, 0.0, 1.0));
    const float width = tr.start_width + (tr.end_width - tr.start_width) * age;
    const Vec2 prev = pts[i > 0 ? i - 1 : i].pos, next = pts[i + 1 < n ? i + 1 : i].pos;
    Vec2 dir = next - prev;
    const float len = std::hypot(dir.x, dir.y);
    dir = len > 1e-4f ? dir * (1.f / len) : Vec2{1, 0};
    const Vec2 normal{-dir.y, dir.x};
    const SDL_Color c = to_sdl({tr.color.r, tr.color.g, tr.color.b, tr.color.a * (1.f - age)});
    v.push_back(vertex(canvas_to_window.apply(pts[i].pos + normal * (width * 0.5f)), c, 0, 0));
    v.push_back(vertex(canvas_to_window.apply(pts[i].pos - normal * (width * 0.5f)), c, 0, 0));
    if (i > 0) {
      const int b = static_cast<int>(2 * (i - 1));
      idx.insert(idx.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
    }
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

SDL_Surface* SdlRenderer::read_pixels(std::string& error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = std::string("no picture to read: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = SDL_GetError();
    return nullptr;
  }
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool SdlRenderer::save_screenshot(const std::string& png_path, std::string& error) {
  if (!world_) {
    error = "nothing has been drawn yet";
    return false;
  }
  draw(*world_);
  SDL_Surface* s = read_pixels(error);
  present();
  if (!s) return false;
  // Opaque: the window has no transparency, whatever the read left in the alpha bytes.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) px[y * (s->pitch / 4) + x] |= 0xff000000u;
  const bool ok = IMG_SavePNG(s, png_path.c_str()) == 0;
  if (!ok) error = "cannot write " + png_path + ": " + IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace sh::sdl
