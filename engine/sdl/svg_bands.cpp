/*
 * Cuts an SVG into horizontal strips, lets several threads draw them, and copies the results into
 * one surface. The strips are all cut before the first thread starts, and the threads then take
 * strip numbers from a shared counter. The calling thread works alongside the helpers and joins
 * them before it looks at the parts. A strip that cannot be cut or drawn sends the whole picture
 * through a single pass instead, while a stop frees what was drawn and gives null.
 */
#include "engine/sdl/svg_bands.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/svg_band.h"

namespace sh::sdl {

SDL_Surface* rasterise_svg(const std::string& svg, int width, int threads, int bands,
                           const std::function<bool()>& stopped_fn) {
  auto whole = [](const std::string& text, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    if (!rw) return static_cast<SDL_Surface*>(nullptr);
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
#else
    (void)w;
    (void)h;
    SDL_Surface* s = IMG_LoadSVG_RW(rw);  // at its own size only
#endif
    SDL_RWclose(rw);
    return s;
  };
  const int height = svg_band_height(svg, width);
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
  if (bands <= 0) bands = svg_band_count(width, height);
  // No more bands than pixel rows, so none is empty; a height of 0 gives 0 bands and takes the
  // single pass below.
  bands = std::min(bands, height);
#else
  bands = 1;
#endif
  std::atomic<bool> given_up{false};
  // Asked from the band threads one at a time; once it says stop, every thread stops.
  std::mutex asking;
  const auto stopped = [&] {
    if (!stopped_fn) return false;
    if (given_up.load(std::memory_order_relaxed)) return true;
    std::lock_guard lock(asking);
    // Looked at again under the lock: a thread that waited here while another got the answer must
    // not ask once more.
    if (!given_up.load(std::memory_order_relaxed) && stopped_fn()) given_up = true;
    return given_up.load(std::memory_order_relaxed);
  };
  if (stopped()) return nullptr;
  if (bands <= 1) return whole(svg, width, 0);
  std::vector<std::string> texts(static_cast<size_t>(bands));
  std::vector<int> from(static_cast<size_t>(bands) + 1);
  // Neighbours share a boundary, so no row is lost or drawn twice: 100 rows in 3 bands start at 0,
  // 33 and 66 and end at 100. The product is 64-bit so it cannot overflow.
  for (int b = 0; b <= bands; ++b) from[static_cast<size_t>(b)] = static_cast<int>(int64_t{height} * b / bands);
  for (int b = 0; b < bands; ++b)
    if (!svg_band(svg, width, height, from[static_cast<size_t>(b)], from[static_cast<size_t>(b) + 1],
                  texts[static_cast<size_t>(b)]))
      return whole(svg, width, 0);
  std::vector<SDL_Surface*> parts(static_cast<size_t>(bands), nullptr);
  std::atomic<int> next{0};
  auto work = [&] {
    // The atomic increment hands each band to one thread, so each slot of `parts` has a single
    // writer and needs no lock.
    for (int b; (b = next++) < bands;) {
      if (stopped()) return;
      const auto i = static_cast<size_t>(b);
      parts[i] = whole(texts[i], width, from[i + 1] - from[i]);
    }
  };
  std::vector<std::thread> helpers;
  // Counts from 1 because the calling thread works too: 4 threads and 3 bands start 2 helpers.
  for (int t = 1; t < std::min(threads, bands); ++t) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();
  if (stopped()) {
    // Bands that were not begun are still null here, which SDL_FreeSurface accepts.
    for (SDL_Surface* p : parts) SDL_FreeSurface(p);
    return nullptr;
  }
  SDL_Surface* out = nullptr;
  bool ok = true;
  // The first part is tested for null before its format is compared, and a failure ends the tests
  // for the rest.
  for (size_t i = 0; i < parts.size(); ++i)
    ok = ok && parts[i] && parts[i]->w == width && parts[i]->h == from[i + 1] - from[i] &&
         parts[i]->format->format == parts[0]->format->format;
  if (ok) out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, parts[0]->format->format);
  if (out) {
    // Copied row by row, as the pitch of a part and of the whole may differ.
    for (size_t i = 0; i < parts.size(); ++i)
      for (int y = 0; y < parts[i]->h; ++y)
        std::memcpy(static_cast<char*>(out->pixels) + static_cast<size_t>(from[i] + y) * out->pitch,
                    static_cast<const char*>(parts[i]->pixels) + static_cast<size_t>(y) * parts[i]->pitch,
                    static_cast<size_t>(width) * 4);
  }
  for (SDL_Surface* p : parts) SDL_FreeSurface(p);
  return out ? out : whole(svg, width, 0);  // a band that failed: the picture whole, as it would have been
}

}  // namespace sh::sdl
