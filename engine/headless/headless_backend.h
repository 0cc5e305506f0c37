// The headless backend: no window and no sound card; every frame stands for the same
// fixed step of time (the engine's options().step), so runs are exact and repeatable.
// With the console, frames do not run on their own: its commands (`wait`, `frames`) move
// time, and the program waits for each command line.
#pragma once

#include "engine/run_loop.h"

namespace sh {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(bool console) : console_(console) {}
  bool free_running() const override { return !console_; }
  float frame_time(Engine& engine) override { return engine.options().step; }

 private:
  bool console_;
};

}  // namespace sh
