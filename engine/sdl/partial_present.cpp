/*
 * Looks up GLX and GL entry points at run time and wraps them in two closures for the renderer:
 * one copies changed rectangles to the window, the other paces the drawing with fences. Each
 * factory gives an empty function when something it needs is absent, so the caller must be ready
 * for none. The queries need the renderer's GL context current on the calling thread, and the
 * closures keep the raw window and renderer pointers, so neither may be called once those are
 * gone.
 */
#include "engine/sdl/partial_present.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace sh::sdl {
namespace {

// From GLX, looked up through SDL so the program links no GL library of its own.
using Display = void;
using GetCurrentDisplay = Display* (*)();
using GetCurrentDrawable = unsigned long (*)();
using GetCurrentContext = void* (*)();
using QueryContext = int (*)(Display*, void*, int, int*);
using QueryExtensionsString = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);
using GetString = const unsigned char* (*)(unsigned int);
using Sync = void*;
using FenceSync = Sync (*)(unsigned int, unsigned int);
using ClientWaitSync = unsigned int (*)(Sync, unsigned int, uint64_t);
using DeleteSync = void (*)(Sync);
using Flush = void (*)();
constexpr unsigned int kSyncGpuCommandsComplete = 0x9117;
constexpr unsigned int kSyncFlushCommands = 0x00000001;
constexpr uint64_t kWaitNanoseconds = 1'000'000'000;  // a run of draws takes milliseconds
constexpr int kGlxScreen = 0x800C;
constexpr unsigned int kGlRenderer = 0x1F01;

// Matches whole words of a space-separated list: a longer name that merely begins with `word`
// fails the test of the character after it. A null list gives false.
bool has_word(const char* list, const char* word) {
  const size_t n = std::strlen(word);
  for (const char* at = list; at && (at = std::strstr(at, word)); at += n)
    if ((at == list || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
  return false;
}

template <typename F>
F proc(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

}  // namespace

SdlRenderer::PartialPresent partial_present_for(SDL_Window* window, SDL_Renderer* renderer, std::string& why) {
  if (const char* env = std::getenv("STACKHOUSE_WHOLE_FRAMES"); env && *env && std::strcmp(env, "0") != 0) {
    why = "STACKHOUSE_WHOLE_FRAMES is set";
    return nullptr;
  }
  SDL_RendererInfo info{};
  const char* video = SDL_GetCurrentVideoDriver();
  // The match is exact, so SDL's "opengles2" renderer is turned away too. This comes before the
  // GLX lookups, which mean something only on X11.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0 || !video ||
      std::strcmp(video, "x11") != 0) {
    why = "not OpenGL on X11";
    return nullptr;
  }
  const auto get_string = proc<GetString>("glGetString");
  const auto display = proc<GetCurrentDisplay>("glXGetCurrentDisplay");
  const auto drawable = proc<GetCurrentDrawable>("glXGetCurrentDrawable");
  const auto context = proc<GetCurrentContext>("glXGetCurrentContext");
  const auto query_context = proc<QueryContext>("glXQueryContext");
  const auto extensions = proc<QueryExtensionsString>("glXQueryExtensionsString");
  const auto copy = proc<CopySubBuffer>("glXCopySubBufferMESA");
  // The pointers are tested before display() and context() are called, so a lookup that found
  // nothing is never called through.
  if (!get_string || !display || !drawable || !context || !query_context || !extensions || !copy || !display() ||
      !context()) {
    why = "no GLX context";
    return nullptr;
  }
  const char* gl = reinterpret_cast<const char*>(get_string(kGlRenderer));
  if (!gl || !(std::strstr(gl, "llvmpipe") || std::strstr(gl, "softpipe") || std::strstr(gl, "Software Rasterizer"))) {
    why = std::string("the graphics card draws (") + (gl ? gl : "?") + ")";
    return nullptr;
  }
  int screen = 0;
  query_context(display(), context(), kGlxScreen, &screen);
  if (!has_word(extensions(display(), screen), "GLX_MESA_copy_sub_buffer")) {
    why = "GLX cannot copy part of a frame";
    return nullptr;
  }
  // The display and drawable are asked for at each present rather than kept. False means that
  // nothing was copied.
  return [window, renderer, display, drawable, copy](const std::vector<SDL_Rect>& rects) {
    // SDL batches its draws; without this flush the copy could miss the latest of them.
    SDL_RenderFlush(renderer);
    Display* d = display();
    const unsigned long target = drawable();
    if (!d || !target) return false;
    int w = 0, h = 0;
    // The size is in pixels, not window units. In a drawable 720 high, a rectangle at y 100 and 50
    // high is copied from row 720 - 100 - 50 = 570.
    SDL_GL_GetDrawableSize(window, &w, &h);
    // GL counts rows from the bottom.
    for (const SDL_Rect& r : rects) copy(d, target, r.x, h - r.y - r.h, r.w, r.h);
    return true;
  };
}

SdlRenderer::HandOff hand_off_for(SDL_Renderer* renderer) {
  const auto fence = proc<FenceSync>("glFenceSync");
  const auto wait = proc<ClientWaitSync>("glClientWaitSync");
  const auto drop = proc<DeleteSync>("glDeleteSync");
  const auto flush = proc<Flush>("glFlush");
  if (!fence || !wait || !drop || !flush) return nullptr;
  // Shared because a std::function may be copied, and the copies must see the same pending fence.
  auto before = std::make_shared<Sync>(nullptr);  // the run handed over before the last
  return [renderer, fence, wait, drop, flush, before](bool frame_end) {
    if (frame_end) {  // the present waited for the whole frame
      if (*before) drop(*before);
      *before = nullptr;
      return;
    }
    // SDL's batch goes out first, so that the fence lands behind this run's draws and not ahead of
    // them.
    SDL_RenderFlush(renderer);
    Sync now = fence(kSyncGpuCommandsComplete, 0);
    flush();
    // Handing over run 3 waits for run 2, whose fence was kept last time; run 3 is already flushed
    // and can proceed meanwhile. The wait's result is not looked at, so after one second the
    // program goes on regardless.
    if (*before) {
      wait(*before, kSyncFlushCommands, kWaitNanoseconds);
      drop(*before);
    }
    *before = now;
  };
}

}  // namespace sh::sdl
