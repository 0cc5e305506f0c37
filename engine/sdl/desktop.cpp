#include "engine/sdl/desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <memory>
#include <vector>

#include "engine/console.h"
#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/frame_pacer.h"
#include "engine/headless/null_audio.h"
#include "engine/pointer_input.h"
#include "engine/run_loop.h"
#include "engine/scene_file.h"
#include "engine/sdl/controllers.h"
#include "engine/sdl/partial_present.h"
#include "engine/sdl/sanitizer_support.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_renderer.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace sh {
namespace {

DesktopKeyHook& key_hook() {
  static DesktopKeyHook hook;
  return hook;
}

// What the console's desktop commands (`screenshot`, `click-at`) act on while a window
// is open; null otherwise.
struct Session {
  Engine& engine;
  SDL_Window* window;
  SDL_Renderer* sdl_renderer;
  sdl::SdlRenderer& renderer;
  PointerInput pointer;
  PointerInput keys;  // taps made by keyboard shortcuts, apart from the mouse's press

  // Window event coordinates (points) to drawable pixels, which differ on high-DPI screens.
  Vec2 drawable_point(float wx, float wy) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_renderer, &dw, &dh);
    return Vec2{wx * static_cast<float>(dw) / static_cast<float>(std::max(ww, 1)),
                wy * static_cast<float>(dh) / static_cast<float>(std::max(wh, 1))};
  }
  Vec2 window_point(Vec2 drawable) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(sdl_renderer, &dw, &dh);
    return Vec2{drawable.x * static_cast<float>(ww) / static_cast<float>(std::max(dw, 1)),
                drawable.y * static_cast<float>(wh) / static_cast<float>(std::max(dh, 1))};
  }
  void push(PointerInput::Kind kind, Vec2 drawable) { pointer.push(kind, renderer.letterbox().to_canvas(drawable)); }
  // One frame: input (the pointer), the world's frame, audio, drawing.
  void frame(float dt) {
    World& world = engine.world();
    if (engine.frame_held(dt)) {
      world.step_held([&] { pointer.apply(world); });
      renderer.render(world);
      return;
    }
    world.step(dt, [&] {
      pointer.apply(world);
      keys.apply(world);
    });
    engine.audio().tick(dt);
    renderer.render(world);
  }
};
Session* g_session = nullptr;

std::string screenshot_command(const std::vector<std::string>& args) {
  if (args.size() != 1) return "error: usage: screenshot FILE";
  if (!g_session) return "error: there is no window";
  std::string error;
  if (!g_session->renderer.save_screenshot(args[0], error)) return "error: " + escape_answer(error);
  return "ok";
}

// click-at X Y: a press and release at canvas point (X, Y) (origin at the centre, y
// up), sent through the window's pointer path, then one frame. Answers with the path
// of the button clicked.
std::string click_at_command(const std::vector<std::string>& args) {
  if (args.size() != 2) return "error: usage: click-at X Y";
  if (!g_session) return "error: there is no window";
  float x = 0, y = 0;
  if (!detail::parse_float(args[0], x) || !detail::parse_float(args[1], y) || !std::isfinite(x) || !std::isfinite(y))
    return "error: X and Y are canvas coordinates (finite numbers)";
  if (std::fabs(x) > kCanvasWidth / 2 || std::fabs(y) > kCanvasHeight / 2)
    return "error: (" + escape_answer(args[0]) + ", " + escape_answer(args[1]) + ") is off the canvas";
  Session& s = *g_session;
  const Vec2 at_window = s.window_point(s.renderer.letterbox().to_window({x, y}));
  const Vec2 drawable = s.drawable_point(at_window.x, at_window.y);
  const std::vector<Placed> placed = place_objects(s.engine.world());
  Object* target = topmost_button(placed, s.renderer.letterbox().to_canvas(drawable));
  const std::string path = target ? target->path() : std::string();
  s.push(PointerInput::Kind::down, drawable);
  s.push(PointerInput::Kind::up, drawable);
  int clicks = 0;
  World& world = s.engine.world();
  const float step = s.engine.options().step;
  world.step(step, [&] { clicks = s.pointer.apply(world); });
  s.engine.audio().tick(step);
  s.renderer.render(world);
  if (!clicks) return target ? "error: '" + path + "' did not take the click" : "error: no button there";
  return "ok " + escape_answer(path);
}

// pad ...: the virtual controller's change, its events handled at once, then one frame
// that applies the taps they made (as click-at does).
std::string pad_console_command(const std::vector<std::string>& args) {
  if (!g_session) return "error: there is no window";
  const std::string answer = controllers::pad_command(args);
  if (answer.rfind("ok", 0) != 0) return answer;
  controllers::drain();
  Session& s = *g_session;
  World& world = s.engine.world();
  const float step = s.engine.options().step;
  world.step(step, [&] { s.keys.apply(world); });
  s.engine.audio().tick(step);
  s.renderer.render(world);
  return answer;
}

bool open_url_with_sdl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  log_warning("cannot open " + url + ": " + SDL_GetError());
  return false;
}

void window_size(const DesktopOptions& options, int& w, int& h) {
  w = options.window_width > 0 ? options.window_width : 540;
  h = options.window_height > 0 ? options.window_height : 960;
  if (const char* env = std::getenv("STACKHOUSE_WINDOW_SIZE"); env && *env) {
    int ew = 0, eh = 0;
    if (std::sscanf(env, "%dx%d", &ew, &eh) == 2 && ew > 0 && eh > 0 && ew <= 16384 && eh <= 16384) {
      w = ew;
      h = eh;
    } else {
      log_warning(std::string("STACKHOUSE_WINDOW_SIZE='") + env + "' is not WIDTHxHEIGHT; using " + std::to_string(w) +
                  "x" + std::to_string(h));
    }
  }
}

SDL_Renderer* make_renderer(SDL_Window* window) {
  // An accelerated renderer where there is one (SDL_HINT_RENDER_DRIVER may name it),
  // the software one otherwise.
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
    sdl::keep_gl_drivers_loaded();
    return r;
  }
  const std::string why = SDL_GetError();
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    log("no accelerated renderer (" + why + "); drawing in software");
    return r;
  }
  return nullptr;
}

}  // namespace

void set_desktop_key_hook(DesktopKeyHook hook) { key_hook() = std::move(hook); }

void desktop_tap_at(Vec2 canvas_point) {
  if (!g_session) return;
  g_session->keys.push(PointerInput::Kind::down, canvas_point);
  g_session->keys.push(PointerInput::Kind::up, canvas_point);
}

bool desktop_available(std::string& error) {
  const bool was_up = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!was_up && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  const int displays = SDL_GetNumVideoDisplays();
  bool ok = displays > 0;
  if (!ok) error = displays < 0 ? SDL_GetError() : "the video system has no display";
  // SDL falls back on drivers that draw nowhere a player could see; they count only
  // when asked for by name (SDL_VIDEODRIVER=offscreen).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (ok && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strstr(asked, driver))) {
    ok = false;
    error = std::string("no screen to show a window on (only SDL's '") + driver + "' video driver started)";
  }
  // When there is a display the window opens next: the video system stays up for it, as
  // starting it a second time would cost the window about a tenth of its start.
  if (!was_up && !ok) SDL_Quit();
  return ok;
}

// The game's icon for the window (task bars and window lists show it), or null after a
// warning. Any thread.
static SDL_Surface* window_icon() {
  const std::string path = assets_dir() + "/icon/stackhouse.svg";
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, 128, 128) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!icon) log_warning("the window has no icon: " + path + " cannot be read");
  return icon;
}

namespace {

// The window: opened by open(), one frame per turn of the run loop at the display's pace,
// closed by close().
class DesktopBackend final : public Backend {
 public:
  explicit DesktopBackend(const DesktopOptions& options) : options(options) {}

  bool start(int& status) override {
    if (window) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "stackhouse: cannot start the video system: %s\n", SDL_GetError());
      status = 1;
      return false;
    }
    int win_w = 0, win_h = 0;
    window_size(options, win_w, win_h);
    window = SDL_CreateWindow("Stackhouse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_w, win_h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      std::fprintf(stderr, "stackhouse: cannot open a window: %s\n", SDL_GetError());
      SDL_Quit();
      status = 1;
      return false;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    // The icon is rasterised while the renderer starts.
    std::future<SDL_Surface*> icon = std::async(std::launch::async, window_icon);
    sdl_renderer = make_renderer(window);
#ifdef __GLIBC__
    // Picture-sized buffers (sprites, labels, textures in a software GL) come and go all
    // session: give each its own mapping, returned when freed, instead of letting them
    // pile up in the heaps of the threads that made them. Only now: a software GL makes
    // thousands of such allocations while it starts, and a mapping each would slow it.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
    if (SDL_Surface* s = icon.get()) {
      SDL_SetWindowIcon(window, s);
      SDL_FreeSurface(s);
    }
    if (!sdl_renderer) {
      std::fprintf(stderr, "stackhouse: cannot draw in the window: %s\n", SDL_GetError());
      SDL_DestroyWindow(window);
      window = nullptr;
      SDL_Quit();
      status = 1;
      return false;
    }
    {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(sdl_renderer, &info);
      int dw = 0, dh = 0;
      SDL_GetRendererOutputSize(sdl_renderer, &dw, &dh);
      const char* video = SDL_GetCurrentVideoDriver();
      log(std::string("window ") + std::to_string(dw) + "x" + std::to_string(dh) + " on " + (video ? video : "?") +
          ", renderer " + (info.name ? info.name : "?"));
    }
    return true;
  }

  bool open(Engine& engine, Console& console, int& status) override {
    if (!start(status)) return false;
    renderer = std::make_unique<sdl::SdlRenderer>(sdl_renderer);
    renderer->sprites().set_disk_cache(sdl::SpriteDiskCache(sdl::SpriteDiskCache::default_folder()));
    std::string whole_why;
    if (auto partial = sdl::partial_present_for(window, sdl_renderer, whole_why)) {
      renderer->set_partial_present(std::move(partial));
      // Frames drawn in part need no static layer (SdlRenderer::set_static_layer): at the
      // counter it saved 2 % of a frame's processor time and cost 4 MiB, a fifth of all
      // the memory the game takes beyond a bare window's.
      renderer->set_static_layer(false);
      renderer->set_hand_off(sdl::hand_off_for(sdl_renderer));
      log("frames are drawn and presented where they changed");
    } else {
      log("frames are drawn whole: " + whole_why);
    }
    engine.set_renderer(renderer.get());
    // The sound device answers slowly (ALSA, PulseAudio): it opens on a thread of its own,
    // which also reads the music, while the first frames go out silent; the backend is
    // taken over between frames once it is ready, with what is playing by then.
    audio_opening = std::async(std::launch::async, [] {
      std::string why;
      auto audio = sdl::SdlAudio::open(&why);
      if (audio) audio->preload_long_clips(512 * 1024);
      return std::make_pair(std::move(audio), why);
    });
    engine.url_opener = &open_url_with_sdl;
    session = std::make_unique<Session>(Session{engine, window, sdl_renderer, *renderer, {}, {}});
    g_session = session.get();
    console.add_command("screenshot", &screenshot_command);
    console.add_command("click-at", &click_at_command);
    console.add_command("pad", &pad_console_command);

    ticks_per_second = SDL_GetPerformanceFrequency();
    last = SDL_GetPerformanceCounter();
    // Without a vertical sync to wait on (a virtual display), frames are paced to the
    // display's refresh rate so the game neither spins nor races its clock.
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
      pacer.set_budget(1.0 / mode.refresh_rate);
    return true;
  }

  bool poll(Engine& engine) override {
    World& world = engine.world();
    bool running = true;
    auto push_pointer = [&](PointerInput::Kind kind, Vec2 drawable) { session->push(kind, drawable); };
    auto drawable_point = [&](float wx, float wy) { return session->drawable_point(wx, wy); };
    auto set_paused = [&] {
      const bool now = !focused || minimised;
      if (now == paused) return;
      paused = now;
      engine.pause(paused);
    };

    SDL_Event ev;
    // A replay feeds its recorded input: the player's own presses, keys and focus
    // changes are left out (closing the window still ends it).
    const bool replaying = world.input_overridden();
    while (SDL_PollEvent(&ev)) {
      if (replaying && ev.type != SDL_QUIT &&
          !(ev.type == SDL_WINDOWEVENT && ev.window.event != SDL_WINDOWEVENT_FOCUS_LOST &&
            ev.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && ev.window.event != SDL_WINDOWEVENT_MINIMIZED))
        continue;
      if (controllers::handle(ev)) continue;
      // The focus ring is for keys and controllers: a click or a touch hides it.
      if (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_FINGERDOWN) focus().hide();
      switch (ev.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_WINDOWEVENT:
          switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
              focused = false;
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              focused = true;
              break;
            case SDL_WINDOWEVENT_MINIMIZED:
              minimised = true;
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
              minimised = false;
              renderer->redraw_all();
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
              renderer->redraw_all();  // what covered the window may have left its mark
              break;
            default:
              break;
          }
          set_paused();
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          const bool down = ev.type == SDL_KEYDOWN;
          const SDL_Scancode sc = ev.key.keysym.scancode;
          if (key_hook() && key_hook()(static_cast<int>(sc), down, ev.key.repeat != 0)) break;
          if (down && !ev.key.repeat && sc == SDL_SCANCODE_F11) {
            const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          }
          if (!down && (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK)) world.press_back();
          break;
        }
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
          mouse_down = true;
          push_pointer(PointerInput::Kind::down,
                       drawable_point(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouse_down) break;
          push_pointer(PointerInput::Kind::move,
                       drawable_point(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouse_down) break;
          mouse_down = false;
          push_pointer(PointerInput::Kind::up,
                       drawable_point(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
          break;
        case SDL_MOUSEWHEEL: {
          if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
          const Vec2 at =
              session->renderer.letterbox().to_canvas(drawable_point(static_cast<float>(mx), static_cast<float>(my)));
          session->pointer.push_wheel(at,
                                      {static_cast<float>(ev.wheel.x) * flip, static_cast<float>(ev.wheel.y) * flip});
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // One finger at a time; the others are ignored until it lifts.
          if (ev.type == SDL_FINGERDOWN) {
            if (finger_down) break;
            finger_down = true;
            finger = ev.tfinger.fingerId;
          } else if (!finger_down || ev.tfinger.fingerId != finger) {
            break;
          }
          int dw = 1, dh = 1;
          SDL_GetRendererOutputSize(sdl_renderer, &dw, &dh);
          const Vec2 at{ev.tfinger.x * static_cast<float>(dw), ev.tfinger.y * static_cast<float>(dh)};
          const auto kind = ev.type == SDL_FINGERDOWN ? PointerInput::Kind::down
                            : ev.type == SDL_FINGERUP ? PointerInput::Kind::up
                                                      : PointerInput::Kind::move;
          if (ev.type == SDL_FINGERUP) finger_down = false;
          push_pointer(kind, at);
          break;
        }
        default:
          break;
      }
    }
    return running;
  }

  float frame_time(Engine&) override {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - last) / static_cast<double>(ticks_per_second);
    last = now;
    return static_cast<float>(std::clamp(elapsed, 0.0, 0.1));
  }

  void frame(Engine& engine, float dt) override {
    const Uint64 began = SDL_GetPerformanceCounter();
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(sdl_renderer, &dw, &dh);
    engine.screen_w = dw;
    engine.screen_h = dh;
    if (static_cast<int>(engine.never_sleep) != screensaver_off) {
      screensaver_off = engine.never_sleep ? 1 : 0;
      if (engine.never_sleep)
        SDL_DisableScreenSaver();
      else
        SDL_EnableScreenSaver();
    }
    take_audio(engine, false);
    session->frame(dt);
    // The sounds the player's cache lacks are made once the first frame is out, so a first
    // start is no slower to show its window; until then they are silent.
    if (audio && !making_sounds) {
      audio->start_making_sounds();
      making_sounds = true;
    }
    if (frame_log)
      frame_ms.push_back(static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - began) * 1000.0 /
                                            static_cast<double>(ticks_per_second)));
    if (++frames == 1) {
      // On the system-wide clock, so a launcher can tell how long the window took.
      timespec ts{};
      clock_gettime(CLOCK_MONOTONIC, &ts);
      char at[48];
      std::snprintf(at, sizeof at, "%lld.%06ld", static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000);
      log(std::string("first frame presented at ") + at + " s (monotonic clock)");
      controllers::start();
    }
  }

  void pace() override {
    const double wait =
        pacer.wait(static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(ticks_per_second));
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
  }

  int at_frame_limit(Engine&) override {
    if (options.screenshot.empty()) return 0;
    std::string error;
    if (renderer->save_screenshot(options.screenshot, error)) return 0;
    std::fprintf(stderr, "stackhouse: screenshot failed: %s\n", error.c_str());
    return 1;
  }

  void close(Engine& engine) override {
    if (frame_log) {
      if (FILE* f = std::fopen(frame_log, "w")) {
        for (float ms : frame_ms) std::fprintf(f, "%.3f\n", ms);
        std::fclose(f);
      }
    }
    if (options.ending_process) {
      // The player sees the window go now; what is still being made is given up with the
      // process, and a sound device still opening is never waited for.
      SDL_HideWindow(window);
      return;
    }
    take_audio(engine, true);
    audio = nullptr;
    engine.url_opener = nullptr;
    engine.set_renderer(nullptr);
    engine.set_audio(make_null_audio());
    controllers::stop();
    g_session = nullptr;
    session.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl_renderer);
    SDL_DestroyWindow(window);
    sdl_renderer = nullptr;
    window = nullptr;
    SDL_Quit();
  }

  // Started but never opened (the first scene could not load).
  ~DesktopBackend() override {
    if (!window || session) return;
    SDL_DestroyRenderer(sdl_renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }

 private:
  // Takes the audio backend over once the device has opened (or, with `wait`, when it has).
  void take_audio(Engine& engine, bool wait) {
    if (!audio_opening.valid()) return;
    if (!wait && audio_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    auto [opened, why] = audio_opening.get();
    if (!opened) {
      log("no audio device: the game runs silently (" + why + ")");
      return;
    }
    sdl::SdlAudio* raw = opened.get();
    engine.set_audio(std::move(opened));
    raw->adopt_playing(engine.world());
    audio = raw;
  }

  DesktopOptions options;
  std::future<std::pair<std::unique_ptr<sdl::SdlAudio>, std::string>> audio_opening;
  long long frames = 0;
  // STACKHOUSE_FRAME_LOG=FILE: each frame's time from input to present, in ms, one a line,
  // written at the end (bench/window_compare.py counts the slow ones).
  const char* frame_log = std::getenv("STACKHOUSE_FRAME_LOG");
  std::vector<float> frame_ms;
  sdl::SdlAudio* audio = nullptr;  // the engine's, once taken over
  bool making_sounds = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl_renderer = nullptr;
  std::unique_ptr<sdl::SdlRenderer> renderer;
  std::unique_ptr<Session> session;
  SDL_FingerID finger = 0;
  bool finger_down = false, mouse_down = false;
  bool focused = true, minimised = false, paused = false;
  int screensaver_off = -1;  // unknown until the first frame sets it
  Uint64 ticks_per_second = 1, last = 0;
  FramePacer pacer{1.0 / 60.0};
};

}  // namespace

std::unique_ptr<Backend> make_desktop_backend(const DesktopOptions& options) {
  return std::make_unique<DesktopBackend>(options);
}

}  // namespace sh
