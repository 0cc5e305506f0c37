// Sprite textures for the desktop renderer. A sprite name "world1/tray" is
// <assets>/sprites/world1/tray.svg or .png. SVGs are rasterised at the size they are
// drawn in window pixels, rounded up to the next of a few sizes per doubling, so an
// animated scale reuses a handful of textures; those sized textures live in a small
// least-recently-used cache, so resizing the window does not pile them up. PNGs load
// once at their own size.
//
// Owned by the SDL renderer; main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace sh::sdl {

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;                 // of the texture
  float natural_w = 0, natural_h = 0;        // of the sprite as authored (its aspect)
};

// Authored SVG sizes the cache accepts, in pixels a side.
inline constexpr double kMinSvgPx = 1;
inline constexpr double kMaxSvgPx = 16384;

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
  static constexpr int kStepsPerDoubling = 6;

  explicit SpriteCache(SDL_Renderer* renderer);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The sprite for drawing at about want_w x want_h window pixels. Null (after one log
  // line naming it) when the sprite is missing or cannot be read. The texture stays
  // valid until the next get() that has to rasterise.
  const Picture* get(const std::string& name, float want_w, float want_h);
  // The authored size, without rasterising at any other size. False when missing.
  bool natural_size(const std::string& name, float& w, float& h);

  size_t sized_textures() const { return lru_.size(); }
  uint64_t rasterisations() const { return rasterisations_; }

 private:
  struct Source;
  Source* source(const std::string& name);
  SDL_Texture* rasterise(Source& s, int width, int& out_w, int& out_h);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Source*> sources_;
  // Sized SVG textures, most recently used first.
  struct Sized {
    std::string key;
    Picture picture;
  };
  std::list<Sized> lru_;
  std::unordered_map<std::string, std::list<Sized>::iterator> by_key_;
  uint64_t rasterisations_ = 0;
};

}  // namespace sh::sdl
