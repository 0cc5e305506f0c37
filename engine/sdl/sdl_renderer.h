// The desktop's RenderBackend: draws the world's objects into an SDL2 window through
// the letterboxed canvas (see canvas.h), with sprites, plain panels, fills, labels,
// particles and trails.
//
// Lives while the window does (the desktop backend owns it and installs it in the engine); all
// calls on the main thread. render() runs once per frame as the frame's last step; a
// second call in the same frame redraws without moving particles or trails again.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/canvas.h"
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

  void simulate(const std::vector<Placed>& placed, const World& world);
  void draw_placed(const std::vector<Placed>& placed, const Letterbox& box, const SDL_Rect& canvas);
  void draw_missing(const Affine& m, float hw, float hh);
  void draw_image(const Placed& p, const Affine& to_window);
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
};

}  // namespace sh::sdl
