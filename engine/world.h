// The engine's state: the loaded scene, the kept-alive objects, the routine and
// delayed-call queues, the game clock, and the frame loop that drives them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace sh {

class SceneBuilder;
struct Template;

struct Template;
class SceneLoadJob;

// What watches every frame's input as it enters the world (the run's recording,
// engine/replay.h). Called on the game's thread.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // At the start of each frame, once the back key's state for the frame is known.
  virtual void frame_begins(float real_dt, bool held, bool back) = 0;
  // When the frame is over (after its end: destroys, a scene switch).
  virtual void frame_ends() {}
  // A pointer event handled in the frame's input step; `source` tells apart the pointers
  // that keep a press of their own (the window's mouse, its keyboard taps, the console's).
  enum class Pointer { down, move, up, wheel };
  virtual void pointer(uint64_t source, Pointer kind, float x, float y, float wheel_x, float wheel_y) = 0;
};

struct RoutineEntry {
  Component* owner = nullptr;
  std::string name;
  Routine::Handle handle;
  bool stopped = false;
  bool running = false;
};

// Kept by the owner's object id: the owner is followed only once its object is found
// alive and still holding it.
struct DelayedCall {
  Seconds due = 0;
  uint64_t order = 0;
  ObjectId object = 0;
  Component* owner = nullptr;
  std::string op;
};

class World {
 public:
  World();
  ~World();

  // ---- objects
  ObjectId next_id() { return ++last_id_; }
  uint64_t serial() const { return serial_; }
  void register_object(Object* o) { objects_[o->id()] = o; }
  void unregister_object(Object* o) { objects_.erase(o->id()); }
  Object* object_by_id(ObjectId id) const;
  // Scene roots followed by kept-alive roots, in tree order.
  std::vector<Object*> roots() const;
  std::vector<std::unique_ptr<Object>>& scene_roots() { return scene_roots_; }
  std::vector<std::unique_ptr<Object>>& kept_roots() { return kept_roots_; }
  Object* add_root(std::unique_ptr<Object> o);
  // Takes the object out of whichever root list holds it.
  std::unique_ptr<Object> take_root(Object* o);
  void keep_alive(Object* o);
  const std::string& scene_name() const { return scene_name_; }
  const std::string* scene_tag() const { return &scene_name_; }

  // ---- lifecycle (engine use)
  // Runs created()/enabled() for components under `o` that are active and never ran.
  void wake(Object* o);
  void deactivated(Object* o);
  void destroy_later(Object* o);
  void forget_component(Component* c);  // drops its routines and delayed calls

  // ---- routines and delayed calls
  void start_routine(Component* owner, Routine routine, std::string name);
  void stop_routines(Component* owner, std::string_view name);  // empty name: all
  int count_routines(const Component* owner, std::string_view name) const;
  void add_delayed_call(Component* owner, std::string op, Seconds delay);
  size_t routine_count() const { return routines_.size(); }

  // ---- clock
  Seconds time() const { return time_; }
  float delta() const { return delta_; }
  float unscaled_delta() const { return unscaled_delta_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
  int64_t frame() const { return frame_; }

  // ---- the frame (see platform/frame.h for the order)
  // One whole frame; `input_step` runs as step 1 (the desktop's pointer handling).
  void step(float real_dt, const std::function<void()>& input_step = {});
  // A frame while the game is held (a full-screen ad over it): input runs, on what is
  // drawn over the game, and the end of the frame; no hooks, routines, delayed calls or
  // animators, and game time stands still. A back key pressed meanwhile is dropped.
  void step_held(const std::function<void()>& input_step = {});
  // Destroys, then a pending scene switch; also used by the console between commands.
  void end_of_frame();

  // ---- scenes
  bool request_load(std::string_view name, std::string* error);
  std::shared_ptr<AsyncSceneLoad> request_load_async(std::string_view name, std::string* error);
  // Replaces the scene now (the console's `load` and tests use it between frames).
  bool load_now(std::string_view name, std::string* error);
  // Replaces the scene now with one already read (tests build scenes from text).
  // Its components' scene needs are not checked (see platform/needs.h).
  void load_parsed(std::shared_ptr<const Template> scene) { install_scene(std::move(scene), false); }
  void unload_scene();
  bool back_released() const { return back_released_; }
  // The back key counts as released during the next frame.
  void press_back() { pending_back_ = true; }

  // ---- the run's recording and its replay (engine/replay.h)
  void set_frame_observer(FrameObserver* o) { observer_ = o; }
  FrameObserver* frame_observer() const { return observer_; }
  // While set, a frame's input step is this (with whether the frame is held) instead of
  // the one its caller gives: a replay feeds the recorded input, and the window's and the
  // console's own input are left out.
  void set_input_override(std::function<void(bool held)> input) { input_override_ = std::move(input); }
  bool input_overridden() const { return static_cast<bool>(input_override_); }

  // Every application pause / quit hook on live components.
  void send_pause(bool paused);
  void send_quit();

  // ---- scroll views (moved once per frame after the input step, see scroll_view.h)
  void track_scroll_view(ObjectId id) { scroll_views_.push_back(id); }
  std::vector<ObjectId>& scroll_views() { return scroll_views_; }

  // Visits every object in tree order (scene roots, then kept-alive roots).
  void visit(const std::function<void(Object&)>& fn) const;

 private:
  void run_starts();
  void run_updates();
  void run_routines();
  void run_delayed();
  void run_animators();
  void switch_scene();
  // False (the old scene stays, `rejected_` says why) when `check_needs` finds the new
  // scene lacking what its components need.
  bool install_scene(std::shared_ptr<const Template> scene_def, bool check_needs);
  std::string lacking(SceneBuilder& built, const Template& def) const;

  ObjectId last_id_ = 0;
  static inline uint64_t last_serial_ = 0;
  const uint64_t serial_ = ++last_serial_;
  std::unordered_map<ObjectId, Object*> objects_;
  std::vector<std::unique_ptr<Object>> scene_roots_;
  std::vector<std::unique_ptr<Object>> kept_roots_;
  std::string scene_name_;
  std::string rejected_;  // why the last scene switch was refused
  std::vector<ObjectId> pending_destroy_;
  std::vector<Component*> pending_start_;
  std::vector<ObjectId> scroll_views_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<DelayedCall> delayed_;
  uint64_t delayed_order_ = 0;

  Seconds time_ = 0;
  float delta_ = 0, unscaled_delta_ = 0, time_scale_ = 1;
  int64_t frame_ = 0;
  bool back_released_ = false;
  bool pending_back_ = false;
  FrameObserver* observer_ = nullptr;
  std::function<void(bool)> input_override_;

  std::shared_ptr<const Template> pending_scene_;
  std::shared_ptr<SceneLoadJob> async_job_;

  friend class SceneLoadJob;
  std::vector<Object*> snapshot_;
  std::vector<Component*> comp_snapshot_;

 public:
  void note_pending_start(Component* c) { pending_start_.push_back(c); }
};

// The world the platform functions act on (set by the Engine).
World& current_world();
World* current_world_or_null();
void set_current_world(World* w);

}  // namespace sh
