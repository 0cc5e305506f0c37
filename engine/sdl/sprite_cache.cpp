#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene_file.h"
#include "platform/log.h"

namespace sh::sdl {

namespace {
constexpr int kMaxTexturePx = 4096;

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
  std::string path;
  std::string data;  // the SVG file, read once
  float natural_w = 0, natural_h = 0;
  Picture png;  // PNG: the one texture
};

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}

SpriteCache::~SpriteCache() {
  for (auto& s : lru_)
    if (s.picture.texture) SDL_DestroyTexture(s.picture.texture);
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
    std::string bad_size;
    if (svg_pixel_size(s->data, s->natural_w, s->natural_h, bad_size)) {
      s->ok = true;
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
    s->png = {t, w, h, static_cast<float>(w), static_cast<float>(h)};
    s->natural_w = static_cast<float>(w);
    s->natural_h = static_cast<float>(h);
    s->ok = true;
    return s;
  }
  log_warning("sprite '" + name + "' not found (" + base + ".svg or .png); it is not drawn");
  return nullptr;
}

bool SpriteCache::natural_size(const std::string& name, float& w, float& h) {
  Source* s = source(name);
  if (!s) return false;
  w = s->natural_w;
  h = s->natural_h;
  return true;
}

SDL_Texture* SpriteCache::rasterise(Source& s, int width, int& out_w, int& out_h) {
  SDL_RWops* rw = SDL_RWFromConstMem(s.data.data(), static_cast<int>(s.data.size()));
  if (!rw) return nullptr;
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
  SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, width, 0);
#else
  SDL_Surface* surf = IMG_LoadSVG_RW(rw);
#endif
  SDL_RWclose(rw);
  if (!surf) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surf);
  out_w = surf->w;
  out_h = surf->h;
  SDL_FreeSurface(surf);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  ++rasterisations_;
  return t;
}

const Picture* SpriteCache::get(const std::string& name, float want_w, float want_h) {
  Source* s = source(name);
  if (!s) return nullptr;
  if (!s->svg) return &s->png;

  // The scale over the authored size, rounded up to one of kStepsPerDoubling steps.
  float need = std::max(std::fabs(want_w) / s->natural_w, std::fabs(want_h) / s->natural_h);
  const float longest = std::max(s->natural_w, s->natural_h);
  need = std::clamp(need, 1.f / longest, kMaxTexturePx / longest);
  const int step = static_cast<int>(std::ceil(std::log2(need) * kStepsPerDoubling - 1e-3));
  const float scale = std::min(std::exp2(static_cast<float>(step) / kStepsPerDoubling), kMaxTexturePx / longest);
  const int width = std::max(1, static_cast<int>(std::ceil(s->natural_w * scale - 1e-3f)));
  const std::string key = name + "@" + std::to_string(width);

  if (auto it = by_key_.find(key); it != by_key_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return &it->second->picture;
  }
  int tw = 0, th = 0;
  SDL_Texture* t = rasterise(*s, width, tw, th);
  if (!t) {
    log_warning("sprite '" + name + "': cannot rasterise " + s->path + " (" + IMG_GetError() + "); it is not drawn");
    s->ok = false;  // said once
    return nullptr;
  }
  while (lru_.size() >= kMaxSizedTextures) {
    by_key_.erase(lru_.back().key);
    SDL_DestroyTexture(lru_.back().picture.texture);
    lru_.pop_back();
  }
  lru_.push_front({key, {t, tw, th, s->natural_w, s->natural_h}});
  by_key_[key] = lru_.begin();
  return &lru_.front().picture;
}

}  // namespace sh::sdl
