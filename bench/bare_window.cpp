// The yardstick for the window's figures: a bare SDL program that opens the window and
// renderer the way the game does (same hints, flags and size), and
//   bare_window                 presents one frame showing one full-screen picture,
//                               prints when (CLOCK_MONOTONIC) and exits (start time and
//                               memory: the game's first frame shows pictures too);
//   bare_window --clear         the same with a frame that is only cleared, which never
//                               has the GL draw a texture (the driver's cost of a first
//                               picture left out);
//   bare_window --seconds N     presents the full-screen picture once a frame for N
//                               seconds, paced to 60 frames a second as the game is,
//                               then prints the frames it presented.
// The window is 1080x1920 unless STACKHOUSE_WINDOW_SIZE=WxH says otherwise, as for the
// game. Only SDL and the game's frame pacer (a header) are in it: nothing of the game is
// linked in. bench/window_compare.sh runs it beside the game.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/frame_pacer.h"

namespace {

// One picture the size of the window: a gradient, so it is not a flat fill.
SDL_Texture* make_picture(SDL_Renderer* renderer, int w, int h) {
  SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[static_cast<size_t>(y) * w + x] =
          0xff000000u | (static_cast<Uint32>(x * 255 / w) << 16) | (static_cast<Uint32>(y * 255 / h) << 8) | 0x60u;
  SDL_UpdateTexture(picture, nullptr, pixels.data(), w * 4);
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0;
  bool clear_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--clear") == 0) {
      clear_only = true;
    } else {
      std::fprintf(stderr, "usage: bare_window [--clear | --seconds N]\n");
      return 2;
    }
  }
  int w = 1080, h = 1920;
  if (const char* env = std::getenv("STACKHOUSE_WINDOW_SIZE"); env && *env) std::sscanf(env, "%dx%d", &w, &h);

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(renderer, &dw, &dh);

  if (seconds <= 0) {
    SDL_PumpEvents();
    SDL_SetRenderDrawColor(renderer, 20, 23, 28, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* picture = clear_only ? nullptr : make_picture(renderer, dw, dh);
    if (picture) SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("first frame presented at %lld.%06ld s (monotonic clock)\n", static_cast<long long>(ts.tv_sec),
                ts.tv_nsec / 1000);
    if (picture) SDL_DestroyTexture(picture);
  } else {
    SDL_Texture* picture = make_picture(renderer, dw, dh);
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    sh::FramePacer pacer(1.0 / 60.0);
    long frames = 0;
    bool running = true;
    while (running && static_cast<double>(SDL_GetPerformanceCounter() - start) / freq < seconds) {
      SDL_Event ev;
      while (SDL_PollEvent(&ev))
        if (ev.type == SDL_QUIT) running = false;
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, picture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      ++frames;
      // The game's pacing: sleep out the rest of the frame when there is no vsync to wait on.
      const double wait = pacer.wait(static_cast<double>(SDL_GetPerformanceCounter()) / freq);
      if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    const double wall = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
    std::printf("frames %ld in %.2f s\n", frames, wall);
    SDL_DestroyTexture(picture);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
