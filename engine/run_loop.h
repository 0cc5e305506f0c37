// The program's one frame loop, whatever shows the game: run(engine, backend, console).
//
// Each turn: the backend's events (window, keys, pointer), then the console's command
// lines (one answer line each on standard output), then one frame of the backend's
// frame time, then the backend's pacing. The loop ends when the backend says the player
// closed the game, the console asks to quit or its input ends, the engine quits, a quit
// signal comes (engine/signals.h), or after `frames` frames; then the engine quits (every component's quit hook, the store saved)
// and the backend closes.
#pragma once

#include "engine/engine.h"

namespace sh {

class Console;

struct RunOptions {
  long long frames = -1;  // quit after this many frames (-1: until something else ends the run)
  bool console = false;   // command lines from standard input
};

// What shows the game and keeps its time: engine/headless/headless_backend.h (a fixed
// step, nothing shown), engine/sdl/desktop.h (a window at the display's pace).
class Backend {
 public:
  virtual ~Backend() = default;
  // What needs nothing of the engine (a window), done before open() when called: the
  // caller may load the first scene on another thread meanwhile. False (with the exit
  // status) when the backend cannot start; open() does it when nobody did.
  virtual bool start(int& status) { return true; }
  // Before the first frame; false (with the exit status) when the backend cannot start.
  virtual bool open(Engine& engine, Console& console, int& status) { return true; }
  // Whether frames run on their own. When they do not (headless with the console), only
  // the console's commands move time, and the loop waits for each command line.
  virtual bool free_running() const { return true; }
  // What happened since the last frame; false when the player closed the game.
  virtual bool poll(Engine& engine) { return true; }
  // The real time the coming frame stands for.
  virtual float frame_time(Engine& engine) = 0;
  virtual void frame(Engine& engine, float dt) { engine.frame(dt); }
  // After a frame: waits out the rest of the frame's share of time (desktop).
  virtual void pace() {}
  // When the frame limit is reached; returns the exit status.
  virtual int at_frame_limit(Engine& engine) { return 0; }
  // After the engine quit; undoes open().
  virtual void close(Engine& engine) {}
};

// Runs the game until it ends; returns the process exit status.
int run(Engine& engine, Backend& backend, Console& console, const RunOptions& options = {});

}  // namespace sh
