// Recording a run, and playing a recording back.
//
// Every run is recorded to memory as it goes (cheaply: a line a frame and a line an input
// event); `--record FILE` writes it at the end, a crash writes it into the data folder
// (engine/signals.h), `--replay FILE` plays it back headless or in the window, frame for
// frame. A recording holds what makes the run: the version and its commit, the options that
// shape play (first scene, seed, time step, --set values), a copy of the saved progress at
// the start, the clock at the start, and then per frame its duration and what came in:
// pointer presses, moves and releases in canvas units (the window's, its keyboard taps',
// the console's `tap` and `drag`), the back key, pauses and resumes, clock changes (the
// wall clock ticking on, the console's `clock`), and what the ad services answered and did
// (loaded or not, finished, skipped, failed, whether they held the game). The game's own
// random numbers come from the recorded seed; decoration draws from streams of its own
// (engine/random.h), so window and headless draw alike.
//
// The file is text, one item a line:
//
//   stackhouse-replay 1            the format's version
//   version 0.1.0                  the game's version (another one is refused)
//   commit 664c5d8                 the commit it was built from (a warning when it differs)
//   scene Intro | seed N | step S | set "CLASS.FIELD=VALUE" | assets "DIR" (when not the build's)
//   store int|float|string "KEY" VALUE     (text in "quotes", \" \\ \n \xHH)
//   clock YYYY-MM-DD HH:MM:SS      the local date and time at the start
//   run                            the frames follow
//   f [DT] [h]                     a frame (DT when not the step; h: held under an ad)
//   b                              the back key, released in this frame
//   p SOURCE d|m|u|w X Y [WX WY]   a pointer event of this frame's input step
//   c YYYY-MM-DD HH:MM:SS          the clock reads this from here on
//   pause 1|0                      the application pause / resume
//   a WHAT...                      a call to an ad service and its answer; lines after it
//   . EFFECT...                    starting with '.' are what it did before it returned
//   e EFFECT...                    what an ad service did on its own (a card closing)
//   C ... | P 1|0 | E EFFECT...    the same three, when they came during a frame
//   x "CONSOLE LINE"               a console command a replay does not repeat (`call`, `load`...)
//   q                              the run quit here (a crash replay has none)
//
// Lines before a frame's `f` happen before it; `b` and `p` lines after it belong to it. The
// `a` lines are answered in their order, whenever the game asks (a replay that asks another
// question than the recording holds has gone another way, and says so). During a held frame
// the game only stands still: the taps went to the ad's card and are not kept.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/append_buffer.h"
#include "engine/run_loop.h"
#include "engine/world.h"
#include "platform/ads.h"
#include "platform/prefs.h"

namespace sh {

class Engine;
class PointerInput;

constexpr int kReplayFormat = 1;
// The game's version and commit as this build knows them.
const char* build_version();
const char* build_commit();

// What starts a run, as a recording keeps it.
struct ReplayStart {
  std::string version, commit;
  std::string scene;
  uint32_t seed = 0;
  float step = 1.f / 60.f;
  std::vector<std::string> settings;  // CLASS.FIELD=VALUE, in order
  std::string assets;                 // another assets folder (--assets), or empty
  std::vector<std::pair<std::string, PrefValue>> store;
  std::string clock;  // ISO date and time
};

// ---- recording --------------------------------------------------------------------------

class Recorder final : public FrameObserver {
 public:
  // Starts the recording with what starts the run (the store is copied from `prefs`).
  Recorder(const ReplayStart& start, const Prefs& prefs);
  ~Recorder() override;

  // Watches `engine`: its world's frames and input, its pauses and quit, its clock, and the
  // ad services installed now (wrapped: the game then talks to them through the recorder).
  void attach(Engine& engine);
  void detach();
  // The engine is going (Engine's destructor): nothing more to watch.
  void engine_gone() { engine_ = nullptr; }

  const AppendBuffer& buffer() const { return buffer_; }
  std::string text() const { return buffer_.str(); }

  // FrameObserver
  void frame_begins(float real_dt, bool held, bool back) override;
  void frame_ends() override { in_frame_ = false; }
  void pointer(uint64_t source, Pointer kind, float x, float y, float wx, float wy) override;
  // Engine
  void paused(bool paused);
  void quitting();
  // A console command that reaches past the player (`call`, `set`, `load`, ...): not
  // repeated by a replay, only noted.
  void unrecorded(const std::string& console_line);

  // The ad services' side (engine/replay_record.cpp): a call and its answer, then what it did.
  void ad_call(const std::string& line);
  void ad_effect(const std::string& line);
  int ad_depth = 0;

 private:
  void line(const std::string& text);
  void note_clock();

  AppendBuffer buffer_;
  Engine* engine_ = nullptr;
  float step_;
  std::string clock_;
  std::map<uint64_t, int> sources_;
  bool full_ = false;
  bool in_frame_ = false, held_ = false;
  struct Ads;
  std::unique_ptr<Ads> ads_;
};

// ---- reading ----------------------------------------------------------------------------

struct ReplayFrame {
  float dt = 0;
  bool held = false;
  bool back = false;
  std::vector<std::string> before;  // pause, c, e lines before the frame
  std::vector<std::string> during;  // p and e lines of the frame
};

struct ReplayAdCall {
  int line = 0;
  std::string call;                  // "video is_loaded 1", ...
  std::vector<std::string> effects;  // its '.' lines
};

struct Replay {
  ReplayStart start;
  std::vector<ReplayFrame> frames;
  std::vector<std::string> after;  // lines after the last frame (before the quit)
  bool quit = false;               // the run ended with a quit (not a crash)
  // The console commands the replay does not repeat, as "NAME:LINE: console 'LINE'".
  std::vector<std::string> unrecorded;
  std::vector<ReplayAdCall> ad_calls;
};

// Reads a recording. On failure returns empty with `error` set to "NAME:LINE: what is
// wrong" (`name` is how the file is called in the message); a recording of another version
// of the game is refused with both versions named. `warning` gets a note that does not stop
// the replay (another commit of the same version).
std::optional<Replay> parse_replay(const std::string& text, const std::string& name, std::string& error,
                                   std::string* warning = nullptr);

// Quoting for the store's keys and texts: "text" with \" \\ \n \r \t and \xHH.
std::string quote_replay_text(const std::string& text);

// ---- playing back -----------------------------------------------------------------------

// Plays a recording through a backend (the headless one, or the window's): its frames with
// their durations, its input in place of the backend's own (the window still draws, and
// closing it still ends the replay), its clock, its pauses, and ad services that answer as
// the recorded ones did. Call prepare() before the first scene loads.
class ReplayBackend final : public Backend {
 public:
  ReplayBackend(Replay replay, std::unique_ptr<Backend> inner);
  ~ReplayBackend() override;

  // Puts the recorded start in place: the clock, the store's values (into `prefs`, emptied
  // first), the ad services. The seed, step, scene and settings are the caller's to apply
  // (they come before the engine exists).
  void prepare(Engine& engine);
  void set_inner(std::unique_ptr<Backend> inner) { inner_ = std::move(inner); }
  long long frame_count() const { return static_cast<long long>(replay_.frames.size()); }
  // Where the run went another way than recorded ("" while it follows the recording).
  const std::string& diverged() const { return diverged_; }

  bool start(int& status) override { return inner_->start(status); }
  bool open(Engine& engine, Console& console, int& status) override;
  bool free_running() const override { return true; }
  bool poll(Engine& engine) override;
  float frame_time(Engine& engine) override;
  void frame(Engine& engine, float dt) override;
  void pace() override { inner_->pace(); }
  int at_frame_limit(Engine& engine) override;
  void close(Engine& engine) override;

  // The recorded ad calls, answered in order (engine/replay_play.cpp).
  struct Ads;

 private:
  void run_lines(Engine& engine, const std::vector<std::string>& lines, bool during);
  void went_another_way(const std::string& why);
  void input(Engine& engine, bool held);

  Replay replay_;
  std::unique_ptr<Backend> inner_;
  Engine* engine_ = nullptr;
  size_t next_ = 0;  // the frame about to run
  std::map<long long, std::unique_ptr<PointerInput>> pointers_;
  std::string diverged_;
  std::unique_ptr<Ads> ads_;
  bool ended_ = false;
};

}  // namespace sh
