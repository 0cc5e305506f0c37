// stackhouse: the game. Without --headless it opens a window; with --headless it runs
// with no window and no audio device on a fixed time step (tests, bots, benchmarks).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/bot_runs.h"
#include "app/game_registry.h"
#include "app/keyboard.h"
#include "app/player_model.h"
#include "app/replay_app.h"
#include "engine/console.h"
#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/process_end.h"
#include "engine/replay.h"
#include "engine/run_loop.h"
#include "engine/scene_file.h"
#include "engine/signals.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "state/GameNumbers.h"
#include "state/GlobalVariables.h"

#ifdef STACKHOUSE_HAS_SDL
#include "engine/sdl/desktop.h"
#include "engine/sdl/house_ads.h"
#endif

namespace {

#ifndef STACKHOUSE_VERSION
#define STACKHOUSE_VERSION "0"
#endif

constexpr const char* kUsageLine = "usage: stackhouse [options]";

void usage() {
  std::printf("%s\n", kUsageLine);
  std::puts(
      "  --headless          no window and no audio device; fixed time step\n"
      "  --console           read console commands from standard input (one answer line each)\n"
      "  --scene NAME        first scene (default: Intro)\n"
      "  --step SECONDS      headless frame duration (default 1/60)\n"
      "  --frames N          run N frames, then quit\n"
      "  --screenshot FILE   save a PNG after --frames frames, then quit (desktop)\n"
      "  --data-dir DIR      where the saved progress lives (default: the XDG data folder)\n"
      "  --seed N            seed of the random numbers\n"
      "  --assets DIR        the assets folder (default: the one of this build)\n"
      "  --set CLASS.FIELD=VALUE  set a class-level field before the first scene loads\n"
      "                      (for example --set GlobalVariables.currentLevel=12)\n"
      "  --log FILE          write the whole log to FILE (the terminal shows warnings and errors only)\n"
      "  --verbose           write the whole log to standard error\n"
      "  --quiet             log warnings and errors only, also to the --log file\n"
      "  --fps               show the frame rate in a corner\n"
      "  --bot               play one level of the kitchen by itself, as a steady player, and print\n"
      "                      what happened (headless; choose the level and mode with --set, e.g.\n"
      "                      GlobalVariables.currentLevel=N, GlobalVariables.GameplayMode=2); exit\n"
      "                      status 3 when a part of the mode cannot be played yet\n"
      "  --bot LIST          play a list of runs in one process, one line each: levels N or N-M,\n"
      "                      of another world as w2:N-M or w3:N, 'ta' (Time Attack), 'champ'\n"
      "                      (e.g. --bot 1-60,w3:40,ta); each starts from the saved progress\n"
      "                      as it was and none writes it\n"
      "  --player NAME       who --bot is: steady (default), novice, average, expert or\n"
      "                      expert+boosts\n"
      "  --record FILE       write the run to FILE when it ends, to be played back with --replay\n"
      "  --replay FILE       play a recorded run back, frame for frame (headless or in the window),\n"
      "                      then print its figures; exit status 4 when it went another way\n"
      "  --help, -h          this list\n"
      "  --version           the version of the game");
}

// Takes the error_code form of exists, so a folder that cannot be read counts as no scene and does
// not throw.
bool scene_exists(const std::string& name) {
  std::error_code ec;
  const std::string p = sh::scene_path(name);
  return !p.empty() && std::filesystem::exists(p, ec);
}

}  // namespace

// The order matters: the command line is read and checked, the classes are registered, the
// settings applied, and then either a list of bot runs is played or one engine is built, loaded
// and run. Exit status: 2 for a refused command line, 1 when there is no display or a scene or
// recording fails, 4 for a replay that diverged, 128 plus the number for a signal, and otherwise
// what the run or the bot reports.
int main(int argc, char** argv) {
  // First of all, so SDL finds them in place and installs none of its own.
  sh::install_signal_handlers();
  sh::EngineOptions opt;
  std::string record_file, replay_file;
  bool headless = false;
  bool console_mode = false;
  bool bot = false;
  std::string bot_list;
  // Null stands for the steady player, with no --player or with --player steady.
  const game::PlayerModel* player = nullptr;
  std::string scene;
  // Below 0 means --frames was not given; a headless run then gets its own limit further down.
  long long frames = -1;
  std::string screenshot;
  std::string data_dir;
  std::vector<std::string> settings;
  bool verbose = false, quiet = false;
  std::string log_file;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option by moving i forward, so the loop does not read it again
    // as an option. With nothing left it ends the process with status 2.
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "stackhouse: %s needs %s\n", a.c_str(), what);
        std::exit(2);
      }
      return argv[++i];
    };
    // std::stof, stoll and stoul throw on text that is no number or is out of range; the catch
    // below turns that into status 2.
    try {
      if (a == "--headless")
        headless = true;
      else if (a == "--console")
        console_mode = true;
      else if (a == "--scene")
        scene = value("a scene name");
      else if (a == "--step")
        opt.step = std::stof(value("seconds"));
      else if (a == "--frames")
        frames = std::stoll(value("a number"));
      else if (a == "--screenshot")
        screenshot = value("a file name");
      else if (a == "--data-dir")
        data_dir = value("a folder");
      else if (a == "--seed")
        opt.seed = static_cast<uint32_t>(std::stoul(value("a number")));
      else if (a == "--assets")
        opt.assets_dir = value("a folder");
      else if (a == "--log")
        log_file = value("a file name");
      else if (a == "--set")
        settings.push_back(value("CLASS.FIELD=VALUE"));
      else if (a == "--quiet")
        quiet = true;
      else if (a == "--verbose")
        verbose = true;
      else if (a == "--fps")
        settings.push_back("FPS_Counter.show=1");
      else if (a == "--bot") {
        bot = true;
        // The list is optional: "--bot 1-60" takes it, while in "--bot --player expert" the next
        // word starts with a dash and bot_list stays empty, which means one level in the main
        // engine.
        if (i + 1 < argc && argv[i + 1][0] != '-') bot_list = argv[++i];
      } else if (a == "--player") {
        const std::string name = value("a player");
        player = game::FindPlayerModel(name);
        // The steady player has no PlayerModel, so a null result alone does not tell it from an
        // unknown name.
        if (!player && name != "steady") {
          std::fprintf(stderr, "stackhouse: --player is one of %s\n", game::PlayerNames().c_str());
          return 2;
        }
      } else if (a == "--record") {
        record_file = value("a file name");
      } else if (a == "--replay") {
        replay_file = value("a file name");
      } else if (a == "--help" || a == "-h") {
        usage();
        return 0;
      } else if (a == "--version") {
        std::printf("stackhouse %s\n", STACKHOUSE_VERSION);
        return 0;
      } else {
        std::fprintf(stderr, "stackhouse: unknown option '%s'\n%s (--help lists the options)\n", a.c_str(), kUsageLine);
        return 2;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "stackhouse: bad value for %s\n", a.c_str());
      return 2;
    }
  }
  // Once the game has quit and what must last is on the disk, the process ends without its
  // teardown (engine/process_end.h).
  const bool quick_end = sh::quick_end_allowed();
  // The terminal hears only warnings and errors unless the player asks for the whole log.
  sh::set_log_quiet(quiet || !(verbose || !log_file.empty()));
  opt.headless = headless;
  // Written as a negation so that NaN, which std::stof accepts, is refused too. 1 is allowed, 0 is
  // not.
  if (!(opt.step > 0.f && opt.step <= 1.f)) {
    std::fprintf(stderr, "stackhouse: --step must be between 0 and 1 second\n");
    return 2;
  }
  // Opened once the whole command line is known to be good: a refused one leaves no file.
  if (!log_file.empty()) sh::set_log_file(log_file);
  opt.data_dir = data_dir.empty() ? sh::default_data_dir() : std::filesystem::path(data_dir);
  // A replay plays what its file says, on the copy of the progress it recorded, in memory:
  // no store on disk is touched (--data-dir only says where the replay's own crash replay
  // would go).
  std::optional<sh::Replay> replay;
  if (!replay_file.empty()) {
    // These would change what is played. --step is not refused, but the recorded step replaces it
    // below.
    if (console_mode || bot || !settings.empty() || opt.seed != 0 || !scene.empty() || frames >= 0 ||
        !opt.assets_dir.empty()) {
      std::fprintf(stderr,
                   "stackhouse: --replay plays what its file says: leave out --console, --bot, --set, --seed, "
                   "--scene, --assets and --frames\n");
      return 2;
    }
    std::string why;
    replay = game::ReadReplay(replay_file, why);
    if (!replay) {
      std::fprintf(stderr, "stackhouse: %s\n", why.c_str());
      return 2;
    }
    opt.seed = replay->start.seed;
    opt.step = replay->start.step;
    scene = replay->start.scene;
    settings = replay->start.settings;
    opt.assets_dir = replay->start.assets;
    opt.data_dir.clear();
  }
  // Built from data_dir and not from opt.data_dir, which a replay has just cleared.
  const std::string crash_dir = (data_dir.empty() ? sh::default_data_dir() : std::filesystem::path(data_dir)).string();

#ifdef STACKHOUSE_HAS_SDL
  if (!headless) {
    std::string why;
    if (!sh::desktop_available(why)) {
      std::fprintf(stderr,
                   "stackhouse: no display available (%s). Run with --headless, or install and start a "
                   "display server (for example: apt-get install xvfb, then xvfb-run ./play).\n",
                   why.c_str());
      return 1;
    }
  }
#else
  if (!headless) {
    std::fprintf(stderr, "stackhouse: this build has no desktop backend; run with --headless\n");
    return 1;
  }
#endif

  sh::register_game_components();
  // Each setting is applied here even when a list of runs follows: PlayRun sets them again after
  // restoring the defaults and ignores failures, so a bad one has to be caught now. For
  // "GlobalVariables.currentLevel=12" the dot is at 15 and the equals sign at 28, which cuts out
  // the 12 letters between them as the field.
  for (const std::string& setting : settings) {
    const size_t dot = setting.find('.'), eq = setting.find('=');
    const sh::ClassInfo* info =
        dot == std::string::npos ? nullptr : sh::Registry::instance().find(setting.substr(0, dot));
    const sh::StaticFieldInfo* field = info && eq != std::string::npos && eq > dot
                                           ? info->static_field(setting.substr(dot + 1, eq - dot - 1))
                                           : nullptr;
    std::string why;
    if (!field || !field->set(setting.substr(eq + 1), why)) {
      // why stays empty when the class or field is unknown, and the colon is then left out.
      std::fprintf(stderr, "stackhouse: cannot --set '%s'%s%s\n", setting.c_str(), why.empty() ? "" : ": ",
                   why.c_str());
      return 2;
    }
  }
  // A list builds an engine for each run inside PlayRun, so it is played and finished before the
  // engine below exists.
  if (bot && !bot_list.empty()) {
    if (!headless) {
      std::fprintf(stderr, "stackhouse: --bot plays headless; add --headless\n");
      return 2;
    }
    std::vector<game::BotRun> runs;
    std::string why;
    if (!game::ParseBotRuns(bot_list, runs, why)) {
      std::fprintf(stderr, "stackhouse: --bot %s\n", why.c_str());
      return 2;
    }
    game::BotSession session;
    session.options = opt;
    session.settings = settings;
    session.model = player;
    if (player && player->boosts) session.start_coins = 100000;
    int worst = 0;
    for (const game::BotRun& run : runs) {
      // Fresh for each run, so that one failed load does not mark the runs after it.
      std::string error;
      const game::BotResult r = game::PlayRun(session, run, error);
      int status = 0;
      std::printf("%s\n", error.empty() ? game::BotReport(r, status).c_str()
                                        : ("bot: cannot load the kitchen: " + error).c_str());
      // A piped stdout is buffered in blocks; flushing shows each line as its run ends and leaves
      // nothing behind when the process ends without teardown.
      std::fflush(stdout);
      if (!error.empty()) status = 1;
      // The highest status wins: runs ending with 0, 3 and 1 give 3.
      worst = std::max(worst, status);
    }
    if (quick_end) sh::end_process_now(worst);
    return worst;
  }
#ifdef STACKHOUSE_HAS_SDL
  // The window's own ad services (headless keeps the scripted ones). They outlive the
  // engine: the ads manager holds them until its world goes.
  std::unique_ptr<sh::sdl::HouseAds> house;
#endif
  // The replay and the recording outlive the engine: its ads manager keeps their ad services.
  std::unique_ptr<sh::ReplayBackend> replaying;
  std::unique_ptr<sh::Recorder> recorder;
  sh::Engine engine(opt);
  sh::Console console(engine);
  if (replay) {
    // This moves the contents out of replay, so the code below tests replaying instead. The inner
    // backend is still null and is set once it exists, while prepare already runs before the first
    // scene loads.
    replaying = std::make_unique<sh::ReplayBackend>(std::move(*replay), nullptr);
    replaying->prepare(engine);
  }
#ifdef STACKHOUSE_HAS_SDL
  if (!headless && !replaying) {
    house = std::make_unique<sh::sdl::HouseAds>(engine, game::HouseAdTips());
    house->install();
  }
#endif

  if (bot) {
    if (!headless) {
      std::fprintf(stderr, "stackhouse: --bot plays headless; add --headless\n");
      return 2;
    }
    scene = "GamePlay";
  }
  if (scene.empty()) scene = scene_exists("Intro") ? "Intro" : "Showcase";
  if (headless && !screenshot.empty()) {
    std::fprintf(stderr, "stackhouse: --screenshot needs the window (run without --headless)\n");
    return 2;
  }
  // Every run is recorded to memory, for --record and for the crash replay.
  recorder = game::StartRecording(engine, scene, settings, crash_dir);
  // The runs below end through this: the recorder is detached first, then the file is written, and
  // ending the process comes last because nothing after it would run. The status passed in is what
  // the run came to, and the steps here may replace it.
  auto finish_recording = [&](int status) {
    recorder->detach();
    if (!record_file.empty()) {
      std::string why;
      if (!game::WriteRecording(*recorder, record_file, why)) {
        std::fprintf(stderr, "stackhouse: %s\n", why.c_str());
        // Failing to write the file counts as 1 only if nothing else went wrong, so a replay's 4
        // survives.
        if (status == 0) status = 1;
      } else {
        std::fprintf(stderr, "stackhouse: recorded %s to %s\n", game::RunSummary(engine).c_str(), record_file.c_str());
      }
    }
    sh::clear_crash_report();
    // A signal outranks the rest: SIGTERM, 15, gives 143, as shells report it.
    if (const int sig = sh::quit_signal()) status = 128 + sig;
    if (quick_end) {
      // Ending at once skips the engine's destructor, so the store has to be closed by hand first.
      engine.close_store();  // the quit save is in it
      sh::end_process_now(status);
    }
    return status;
  };
  std::unique_ptr<sh::Backend> backend;
  std::string error;
  bool loaded = false;
#ifdef STACKHOUSE_HAS_SDL
  if (!headless) {
    // The window opens (the video system and the GL context are most of the start) while
    // the first scene loads on a thread of its own: they share nothing until the backend
    // opens on the engine.
    sh::DesktopOptions d;
    d.screenshot = screenshot;
    d.ending_process = quick_end;
    backend = sh::make_desktop_backend(d);
    // The lambda holds references to engine, scene and error, so this thread leaves them alone
    // until loading.get().
    std::future<bool> loading =
        std::async(std::launch::async, [&engine, &scene, &error] { return engine.world().load_now(scene, &error); });
    int status = 0;
    const bool started = backend->start(status);
    // Waits for the loader even when the window failed to open, so the thread is done with the
    // engine before main returns; from here on error can be read.
    loaded = loading.get();
    // If both failed, the scene's message below is the one shown, with status 1.
    if (loaded && !started) return status;
  }
#endif
  if (!backend) loaded = engine.world().load_now(scene, &error);
  if (!loaded) {
    std::fprintf(stderr, "stackhouse: cannot load scene '%s': %s\n", scene.c_str(), error.c_str());
    return 1;
  }

  if (bot) {
    // The seed goes in as it is, whereas PlayRun replaces 0 with a random one; the pace of 24
    // matches BotSession's default.
    const game::BotResult r = game::PlayLevel(engine, 24, 600.0, player, opt.seed);
    // Comes before finish_recording, which closes the store and needs the quit save in it.
    engine.quit();
    int status = 0;
    std::printf("%s\n", game::BotReport(r, status).c_str());
    return finish_recording(status);
  }

  sh::RunOptions run_options;
  run_options.console = console_mode;
  run_options.frames = frames;
#ifdef STACKHOUSE_HAS_SDL
  // Tested before the headless backend is made below, so a backend here means a window.
  if (backend) sh::install_keyboard_shortcuts();
#endif
  if (!backend) {
    backend = std::make_unique<sh::HeadlessBackend>(console_mode);
    // A headless run with no --frames would have no limit set; 600 frames at the default step of
    // 1/60 s are 10 seconds of game time.
    if (frames < 0) run_options.frames = 600;
  }
  if (replaying) {
    // The replay takes over the window or headless backend and is what sh::run gets; its recorded
    // frame count replaces the limit set above.
    replaying->set_inner(std::move(backend));
    run_options.frames = replaying->frame_count();
    const int status = sh::run(engine, *replaying, console, run_options);
    const std::string summary = "replay: " + game::RunSummary(engine);
    std::printf("%s\n", summary.c_str());
    sh::log(summary);
    if (!replaying->diverged().empty()) {
      std::printf("replay: the run went another way than recorded at %s\n", replaying->diverged().c_str());
      // 4 only when the run itself ended with 0; a failure of its own is kept.
      return finish_recording(status ? status : 4);
    }
    return finish_recording(status);
  }
  return finish_recording(sh::run(engine, *backend, console, run_options));
}
