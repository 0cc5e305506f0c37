// A headless engine for tests: a fixed 1/60 s step, a memory-only store (or a folder),
// test scenes written as text, and small probe components that record what the engine
// does to them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/console.h"
#include "engine/engine.h"
#include "engine/scene_file.h"
#include "platform/component.h"
#include "platform/log.h"

namespace sh::test {

// What the probes saw, in order ("Name.created", "Name.update", ...).
std::vector<std::string>& trace();
void clear_trace();
int count_in_trace(const std::string& entry);

// Records its hooks; ops: Hit(), Add(int), Say(string), Toggle(bool), Target(object),
// Pair(int, string), SelfDestruct(); routines: Ticker() (trace "Name.tick" once per second while `running`),
// Steps() (trace "Name.step0", waits 1 frame, "Name.step1", waits 0.5 s, "Name.step2").
class Probe : public Component {
 public:
  SH_COMPONENT(Probe)
  static void bind(ClassBinder<Probe>& b);

  void created() override { note("created"); }
  void enabled() override { note("enabled"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    if (trace_updates) note("update");
  }
  void disabled() override { note("disabled"); }
  void destroyed() override { note("destroyed"); }
  void application_pause(bool p) override { note(p ? "pause1" : "pause0"); }
  void application_quit() override { note("quit"); }

  void Hit() {
    ++hits;
    note("Hit");
  }
  void Add(int v) {
    total += v;
    note("Add" + std::to_string(v));
  }
  void Say(std::string s) {
    said = s;
    note("Say:" + s);
  }
  void Toggle(bool b) {
    flag = b;
    note(b ? "Toggle1" : "Toggle0");
  }
  void Target(Object* o) {
    target = o;
    note("Target:" + (o ? o->name() : std::string("null")));
  }
  void Pair(int n, const std::string& s) {
    total += n;
    said = s;
    note("Pair:" + std::to_string(n) + ":" + s);
  }
  void SelfDestruct() { destroy(&object()); }
  Routine Ticker();
  Routine Steps();

  void note(const std::string& what) { trace().push_back(label + "." + what); }

  std::string label = "P";
  int hits = 0, total = 0, updates = 0;
  bool flag = false, running = true, trace_updates = false;
  std::string said;
  Object* target = nullptr;
  static inline int class_counter = 7;
};

class Harness {
 public:
  explicit Harness(std::filesystem::path data_dir = {});
  ~Harness();

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  Console& console() { return *console_; }

  // Reads the scene text and installs it now (fails the test on a parse error).
  void load_text(const std::string& xml);
  void frames(int n);
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  std::string run(const std::string& console_line) { return console_->execute(console_line); }
  // Taps the button as soon as a player could (frame by frame, for up to `seconds`);
  // the last answer of `tap`.
  std::string tap_when_ready(const std::string& path, double seconds = 5);
  Object* at(const std::string& path) { return Console::resolve(path); }
  template <class T>
  T* component(const std::string& path) {
    Object* o = at(path);
    return o ? o->get_component<T>() : nullptr;
  }

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Console> console_;
};

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sh::test
