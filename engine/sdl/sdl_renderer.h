// The desktop's RenderBackend: draws the world's objects into an SDL2 window through
// the letterboxed canvas (see canvas.h), with sprites, plain panels, fills, labels,
// particles and trails.
//
// Lives while the window does (the desktop backend owns it and installs it in the engine); all
// calls on the main thread. render() runs once per frame as the frame's last step; a
// second call in the same frame redraws without moving particles or trails again.
//
// Two shortcuts keep a frame cheap, and draw the same pixels as drawing everything:
// - what lies under opaque panels (or opaque sprites) that together cover the canvas is
//   not drawn, nor rasterised: its sprites are rasterised on worker threads meanwhile;
// - the bottom of the drawing order that has not changed for kStableFrames frames (two seconds: the
//   kitchen's walls, counter and decor) is drawn once into a texture the size of the
//   window, the static layer, which then stands for it every frame until one of its
//   items changes, moves, goes or another comes in between. Then it is drawn again only
//   where that happened (mended), unless that is most of the window; the big pictures
//   only in it (the walls) are let go once it is drawn, and read back from the disk
//   cache for a mend (unless set_static_layer() turned it off).
// Where the window keeps its pixels from one frame to the next (set_partial_present()),
// a third: only the rectangles where something changed are drawn again and presented
// (engine/dirty_region.h).
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/canvas.h"
#include "engine/dirty_region.h"
#include "engine/engine.h"
#include "engine/sdl/sprite_cache.h"
#include "engine/sdl/text_renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace sh::sdl {

// Colours around and behind the canvas.
inline constexpr Color kBarColor{0.035f, 0.04f, 0.055f, 1.f};
inline constexpr Color kCanvasClearColor{0.08f, 0.09f, 0.11f, 1.f};

class SdlRenderer final : public RenderBackend {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;

  // Advances particles and trails by the frame's scaled time (once per frame), draws
  // and presents.
  void render(World& world) override;
  // Draws the world as it is now and writes the whole window to a PNG.
  bool save_screenshot(const std::string& png_path, std::string& error) override;

  // Draws without presenting.
  void draw(World& world);
  // Presents what was drawn.
  void present();

  // Shows the rectangles of the window drawn since the last present (window pixels),
  // leaving the rest of the window and the picture being drawn as they are. False when it
  // could not: frames are then presented whole again.
  using PartialPresent = std::function<bool(const std::vector<SDL_Rect>& rects)>;
  // From now on each frame draws only where something changed, and is presented by
  // `present` (none: whole frames, presented by SDL).
  void set_partial_present(PartialPresent present);
  // Hands what has been drawn so far to the GL and, at `frame_end`, lets go of what it
  // held for the frame. Called every kDrawsPerHandOff draws and once a frame after the
  // present (none: SDL hands the frame over at its present).
  using HandOff = std::function<void(bool frame_end)>;
  void set_hand_off(HandOff hand_off) { hand_off_ = std::move(hand_off); }
  static constexpr int kDrawsPerHandOff = 32;
  // The window's pixels are not what was drawn (it was uncovered): the next frame is drawn whole.
  void redraw_all() { region_.forget(); }
  // Frames drawn in part, and the window pixels the last frame drew.
  uint64_t partial_frames() const { return partial_frames_; }
  int64_t drawn_pixels() const { return drawn_pixels_; }
  // What the last present showed: the whole window, or the rectangles it showed in part.
  const std::vector<SDL_Rect>& shown() const { return shown_; }
  // Frames swapped whole after the window's size changes, before frames are shown in part again.
  static constexpr int kSwapsAfterResize = 30;

  static constexpr int kStableFrames = 120;
  // An item that had to leave the static layer (it changed, or something moving came
  // under it) waits twice as long each time (kStableFrames doubled this many times at
  // most, about a minute) before it joins again, so a label counting coins or the front
  // the customers walk behind does not have the whole layer drawn anew each time.
  static constexpr int kMaxSettledChanges = 5;
  // Off: every item drawn every frame, nothing kept or left out (the reference the
  // shortcuts are checked against).
  void set_shortcuts(bool on) { shortcuts_ = on; }
  // Items the static layer stands for now, and how often it has been drawn anew.
  size_t layer_items() const { return layer_items_.size(); }
  uint64_t layer_draws() const { return layer_draws_; }
  // How often items joined the static layer by being drawn onto it as it was.
  uint64_t layer_growths() const { return layer_growths_; }
  // How often the static layer was drawn again only where its items changed, came or
  // went, and how many pixels that drew.
  uint64_t layer_mends() const { return layer_mends_; }
  int64_t layer_mended_pixels() const { return layer_mended_pixels_; }
  // Whether the bottom of the drawing order that stays still is kept in the static layer
  // (on unless turned off). Where frames are presented in part it saves little: a frame
  // draws a few small rectangles, and under them the walls cost little more than the
  // layer's copy, while the layer's texture and the GL's memory for drawing into it take
  // about 4 MiB with Mesa's software GL.
  void set_static_layer(bool on) { layer_on_ = on; }
  // Mending the layer draws clipped to rectangles: on unless the renderer is SDL's
  // software one, whose clipped scaled copies sample a shade differently from whole ones.
  void set_layer_mending(bool on) { mend_layer_ = on; }
  // Pictures drawn by the parts that paint (see engine/paint_rects.h) rather than whole.
  uint64_t painted_draws() const { return painted_draws_; }
  // Items left out of the last frame because they were covered.
  size_t covered_items() const { return covered_items_; }
  // The window's pixels as drawn now (ARGB8888); null with `error` on failure. The
  // caller frees the surface.
  SDL_Surface* read_pixels(std::string& error);

  Letterbox letterbox() const;
  TextRenderer& text() { return text_; }
  SpriteCache& sprites() { return sprites_; }

 private:
  struct Particle {
    Vec2 pos, vel;
    float age = 0, life = 1, size = 1, angle = 0, spin = 0;
  };
  struct Emitter {
    std::vector<Particle> particles;
    float carry = 0;
    uint64_t rng = 0;
    bool seen = false;
  };
  struct TrailPoint {
    Vec2 pos;
    double time;
  };
  struct Trail {
    std::deque<TrailPoint> points;
    bool seen = false;
  };

  enum Kind { kImage, kText, kTrail, kParticles };
  struct Item {
    SortKey key;
    size_t index;
    Kind kind;
  };
  struct Look;  // an item's look this frame and the window area it can touch
  struct Stability {
    uint64_t signature = 0;
    int frames = 0;  // unchanged for this many frames
    int64_t seen = 0;
    // Times it had to leave the static layer, or changed after having been still long
    // enough to be in it; each doubles the wait before it may join again.
    int settled_changes = 0;
    int64_t not_before = 0;  // the first frame it may join the layer again
  };

  // An item had to leave the static layer, or changed after being still long enough for it.
  void settle_again(Stability& st) const;
  bool invisible(const Placed& p, Kind kind) const;
  static bool drawn_at_own_size(const Picture& pic, const Affine& to_window, float hw, float hh);
  void simulate(const std::vector<Placed>& placed, const World& world);
  void draw_placed(const std::vector<Placed>& placed, const Letterbox& box);
  // Items from..to; with a mask, only those whose mask entry is `want`.
  void draw_items(const std::vector<Placed>& placed, const std::vector<Item>& items, size_t from, size_t to,
                  const Letterbox& box, const std::vector<char>* mask = nullptr, char want = 0);
  // The first item not hidden under opaque panels that cover the whole canvas, and
  // whether there are such panels.
  size_t first_shown(const std::vector<Placed>& placed, const std::vector<Item>& items, const Letterbox& box,
                     bool& covered);
  void prepare_hidden(const std::vector<Placed>& placed, const std::vector<Item>& items, size_t to,
                      const Letterbox& box);
  // Whether the static layer stands for some items this frame (drawn anew when needed);
  // `in_layer` then marks them.
  bool static_layer(const std::vector<Placed>& placed, const std::vector<Item>& items, size_t first, bool covered,
                    const Letterbox& box, std::vector<char>& in_layer);
  // looks_ for items first.. (particles and trails as where they are now).
  void look_at(const std::vector<Placed>& placed, const std::vector<Item>& items, size_t first, const Letterbox& box);
  // Where something changed since the last frame; the whole window when that is not known.
  const std::vector<PixelRect>& changed(const std::vector<Item>& items, size_t first);
  // Clips drawing to `r` cut by the rectangle being drawn again (null: the whole window).
  void clip_to(const SDL_Rect* r);
  uint64_t signature(const Placed& p, Kind kind, const Affine& to_window, float scale);
  void clear_canvas(const Letterbox& box, bool covered);
  // Starts a picture from a copy of `picture` (the window's size), or from the cleared
  // canvas without one.
  void begin_with(SDL_Texture* picture, const Letterbox& box, bool covered);
  // The window pixels an item's look touches now, a pixel more each side for filtering.
  static PixelRect pixel_box(const Look& look);
  // The static layer's items as the changed-rectangle step sees them.
  std::vector<Shown> layer_shown(const std::vector<Item>& items, size_t first, const std::vector<char>& in) const;
  void forget_layer();
  void present_frame();
  // The window pixels an item may draw on: its clipping parent's, else the canvas.
  const SDL_Rect* clip_of(const Placed& p) const {
    return p.clip >= 0 && !clips_.empty() ? &clips_[static_cast<size_t>(p.clip)] : &canvas_;
  }
  // The half sizes an image is drawn at (its aspect kept when asked); false when its
  // sprite is missing.
  bool image_extent(const Placed& p, float& hw, float& hh);
  bool opaque_rect(const Placed& p, const Affine& to_window, float& x0, float& y0, float& x1, float& y1);
  void draw_missing(const Affine& m, float hw, float hh);
  void draw_image(const Placed& p, const Affine& to_window);
  bool draw_painted(const Picture& pic, const Affine& to_window, float hw, float hh, SDL_Color col);
  void draw_text(const Placed& p, const Affine& to_window, float scale);
  void draw_particles(const Placed& p, const Affine& to_window);
  void draw_trail(const Placed& p, const Affine& canvas_to_window);

  SDL_Renderer* renderer_;
  SpriteCache sprites_;
  TextRenderer text_;
  std::unordered_map<ObjectId, Emitter> emitters_;
  std::unordered_map<ObjectId, Trail> trails_;
  int64_t simulated_frame_ = -1;
  World* world_ = nullptr;

  SDL_Rect window_{0, 0, 0, 0};  // this frame's window, in its pixels
  SDL_Rect canvas_{0, 0, 0, 0};  // this frame's canvas in window pixels
  std::vector<Look> looks_;      // by item, this frame
  // The rectangle being drawn again, when a frame is drawn in part.
  bool limited_ = false;
  SDL_Rect limit_{0, 0, 0, 0};
  PartialPresent partial_present_;
  HandOff hand_off_;
  int draws_since_hand_off_ = 0;
  DirtyRegion region_;
  std::vector<SDL_Rect> unpresented_;  // drawn since the last present
  std::vector<SDL_Rect> shown_;
  SizeSettle settle_{kSwapsAfterResize};
  uint64_t partial_frames_ = 0;
  int64_t drawn_pixels_ = 0;
  std::vector<SDL_Rect> clips_;  // by placed index: what a clipping object lets through
  bool shortcuts_ = true;
  std::unordered_map<uint64_t, Stability> stability_;
  int64_t draws_ = 0;
  size_t covered_items_ = 0;
  SDL_Texture* layer_ = nullptr;
  int layer_w_ = 0, layer_h_ = 0;
  std::vector<std::pair<uint64_t, uint64_t>> layer_items_;  // (item, signature) it stands for
  bool layer_covered_ = false;
  int64_t layer_used_ = 0, layer_made_ = 0;
  uint64_t layer_draws_ = 0;
  uint64_t layer_growths_ = 0;
  // What the layer's picture holds now, item by item, to draw it again where that changed.
  DirtyRegion layer_region_;
  bool layer_on_ = true;
  bool mend_layer_ = true;
  bool mending_ = false;  // drawing the layer again in limit_
  uint64_t layer_mends_ = 0;
  int64_t layer_mended_pixels_ = 0;
  uint64_t painted_draws_ = 0;
};

}  // namespace sh::sdl
