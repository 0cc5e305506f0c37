/*
 * Drives the game one frame at a time and owns what lives through it: the object trees, coroutine
 * routines, delayed calls and scene switches. step() advances the clock, takes input, then runs
 * starts, updates, routines, delayed calls and animators in that order. Hooks called along the way
 * only queue their larger effects: destroys, starts and scene loads wait in lists that a later
 * pass empties. end_of_frame() is where queued objects are freed and scenes replaced. The
 * awaitables at the bottom write into a routine's promise what run_routines() reads to decide when
 * to resume it.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/scene_file.h"
#include "engine/scroll_view.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/frame.h"
#include "platform/log.h"
#include "platform/needs.h"

namespace sh {
namespace {
World* g_world = nullptr;

// Takes inactive objects too, parents before children. Callers gather first and call hooks
// afterwards, so a hook may change the tree.
void collect_components(Object& o, std::vector<Component*>& out) {
  for (const auto& c : o.components()) out.push_back(c.get());
  for (const auto& ch : o.children()) collect_components(*ch, out);
}
}  // namespace

// Needs a world to be set: the pointer is followed unchecked. Code that can run without one uses
// current_world_or_null().
World& current_world() { return *g_world; }
World* current_world_or_null() { return g_world; }
void set_current_world(World* w) { g_world = w; }

// ---- scene loading in the background ---------------------------------------------

class SceneLoadJob : public AsyncSceneLoad {
 public:
  SceneLoadJob(World& world, std::shared_ptr<const Template> def) : def_(std::move(def)), builder_(world, *def_) {}
  float progress() const override { return progress_; }
  bool done() const override { return done_; }
  const std::string& scene_name() const override { return def_->name; }
  const std::string& error() const override { return error_; }

  // One frame of work. Returns true once the scene is ready to switch in.
  bool work() {
    if (built_) return true;
    const size_t total = std::max<size_t>(def_->object_count, 1);
    // A tenth of the objects a frame, rounded up: 25 objects give (25 + 9) / 10 = 3.
    const int budget = static_cast<int>(std::max<size_t>(1, (total + 9) / 10));
    if (builder_.build(budget, nullptr)) {
      // A failed finish still counts as built: end_of_frame() then sees error_ and drops the job
      // instead of switching.
      if (!builder_.finish(error_)) log_error(error_);
      built_ = true;
      progress_ = 0.9f;
      return false;  // switch at the end of the next frame, once 0.9 has been seen
    }
    // Building covers the first 0.9: 10 of 25 objects gives 0.36. The switch itself sets 1.
    progress_ = 0.9f * static_cast<float>(builder_.built()) / static_cast<float>(total);
    return false;
  }

  // Must stay declared before builder_, which is constructed from *def_.
  std::shared_ptr<const Template> def_;
  SceneBuilder builder_;
  float progress_ = 0;
  bool built_ = false;
  // Set both when the scene is in and when it was refused; error_ tells the two apart.
  bool done_ = false;
  std::string error_;
};

// ---- world -------------------------------------------------------------------------

World::World() = default;

// Coroutine frames go before the objects, since destroying a frame runs the destructors of its
// locals. g_world is cleared last, so this world can still be reached while its objects are freed.
World::~World() {
  async_job_.reset();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  delayed_.clear();
  pending_start_.clear();
  scene_roots_.clear();
  kept_roots_.clear();
  if (g_world == this) g_world = nullptr;
}

Object* World::object_by_id(ObjectId id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second;
}

// A fresh list, so a caller may add or take roots while going through it.
std::vector<Object*> World::roots() const {
  std::vector<Object*> out;
  out.reserve(scene_roots_.size() + kept_roots_.size());
  for (const auto& r : scene_roots_) out.push_back(r.get());
  for (const auto& r : kept_roots_) out.push_back(r.get());
  return out;
}

Object* World::add_root(std::unique_ptr<Object> o) {
  Object* raw = o.get();
  raw->set_parent_raw(nullptr);
  // The tag is the address of scene_name_, not a copy of the name; kept-alive roots carry null
  // instead.
  raw->set_scene_tag(&scene_name_);
  scene_roots_.push_back(std::move(o));
  return raw;
}

std::unique_ptr<Object> World::take_root(Object* o) {
  for (auto* list : {&scene_roots_, &kept_roots_}) {
    auto it = std::find_if(list->begin(), list->end(), [o](const auto& p) { return p.get() == o; });
    if (it != list->end()) {
      auto out = std::move(*it);
      list->erase(it);
      return out;
    }
  }
  return nullptr;
}

// Keeps the whole tree that `o` belongs to, since only roots can change lists. A root already kept
// returns early, as take_root() would find it and move it to the end of the list.
void World::keep_alive(Object* o) {
  while (o->parent()) o = o->parent();
  for (const auto& k : kept_roots_)
    if (k.get() == o) return;
  auto owned = take_root(o);
  if (!owned) return;
  owned->set_scene_tag(nullptr);
  kept_roots_.push_back(std::move(owned));
}

// Parents come before their children. Only the root list is copied, so `fn` should not add or
// remove children of the objects above the one it is given.
void World::visit(const std::function<void(Object&)>& fn) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    fn(o);
    for (const auto& c : o.children()) walk(*c);
  };
  for (Object* r : roots()) walk(*r);
}

// ---- lifecycle -----------------------------------------------------------------------

void World::wake(Object* o) {
  if (!o->active_self() || o->destroyed()) return;
  // Copied, because created() and enabled() may add components to this object.
  std::vector<Component*> comps;
  for (const auto& c : o->components()) comps.push_back(c.get());
  for (Component* c : comps) {
    // Checked again around each hook: any of them may switch the object, or one above it, off.
    if (!o->active_in_hierarchy()) return;
    // created() runs once in a component's life, enabled() on each wake. Needs are resolved first
    // so that created() can already use them.
    if (!c->was_created) {
      c->was_created = true;
      resolve_needs(*c);
      c->created();
    }
    if (!o->active_in_hierarchy()) return;
    c->enabled();
    // start() is left to run_starts(). Waking again before then queues the component twice, which
    // was_started sorts out there.
    if (!c->was_started) pending_start_.push_back(c);
  }
  std::vector<Object*> kids;
  for (const auto& ch : o->children()) kids.push_back(ch.get());
  for (Object* k : kids) {
    if (!o->active_in_hierarchy()) return;
    // A hook of an earlier sibling may have moved this child to another parent.
    if (k->parent() == o) wake(k);
  }
}

// Has to be called while `o` still counts as active itself, or it returns at once. Routines under
// it stop for good, but delayed calls stay queued and still fire.
void World::deactivated(Object* o) {
  if (!o->active_self()) return;  // already off below here
  for (const auto& c : o->components()) {
    stop_routines(c.get(), {});
    if (c->was_created) c->disabled();
  }
  for (const auto& ch : o->children()) deactivated(ch.get());
}

// The mark takes effect at once, so the frame's passes skip the object, and it keeps a second call
// from queueing it again. The memory goes in end_of_frame().
void World::destroy_later(Object* o) {
  if (!o || o->destroyed()) return;
  o->mark_destroyed();
  pending_destroy_.push_back(o->id());
}

// Routines are only marked, because one of them may be the caller, and a running coroutine must
// not be destroyed. The queued start has to go, or run_starts() would follow a dead pointer.
void World::forget_component(Component* c) {
  for (auto& r : routines_)
    if (r->owner == c) r->stopped = true;
  std::erase_if(delayed_, [c](const DelayedCall& d) { return d.owner == c; });
  std::erase(pending_start_, c);
}

namespace {
// Children are retired before their parent. Nothing is freed here, so destroyed() hooks still find
// the tree whole.
void retire(World& w, Object& o) {
  for (const auto& ch : o.children()) retire(w, *ch);
  for (const auto& c : o.components()) {
    if (c->was_created) c->destroyed();
    w.forget_component(c.get());
  }
}
}  // namespace

// ---- routines ------------------------------------------------------------------------

void World::start_routine(Component* owner, Routine routine, std::string name) {
  if (!routine.valid()) return;
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = owner;
  entry->name = std::move(name);
  // The entry owns the coroutine from here; a sweep of routines_ or the world's destructor
  // destroys it.
  entry->handle = routine.release();
  // resume() may start more routines and make the vector reallocate; the entry itself stays where
  // it is on the heap.
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  e->running = true;
  // The routine runs up to its first wait inside this call, not in the next frame.
  e->handle.resume();
  e->running = false;
  if (e->handle.done()) e->stopped = true;
}

void World::stop_routines(Component* owner, std::string_view name) {
  for (auto& r : routines_)
    if (r->owner == owner && (name.empty() || r->name == name)) r->stopped = true;
}

// Matches the name exactly: an empty name counts only unnamed routines, where stop_routines()
// takes it to mean all.
int World::count_routines(const Component* owner, std::string_view name) const {
  int n = 0;
  for (const auto& r : routines_)
    if (r->owner == owner && !r->stopped && r->name == name) ++n;
  return n;
}

void World::add_delayed_call(Component* owner, std::string op, Seconds delay) {
  // Due in game time, so the time scale stretches the delay. The order number settles ties between
  // calls due at the same moment.
  delayed_.push_back(DelayedCall{time_ + delay, ++delayed_order_, owner->object().id(), owner, std::move(op)});
}

// ---- the frame -----------------------------------------------------------------------

void World::step(float real_dt, const std::function<void()>& input_step) {
  ++frame_;
  unscaled_delta_ = real_dt;
  // With a time scale of 0.5, a real 0.02 s moves game time by 0.01 s.
  delta_ = real_dt * time_scale_;
  time_ += delta_;
  // A back key pressed during one frame shows for the whole of the next, and for that one only.
  back_released_ = pending_back_;
  pending_back_ = false;
  if (observer_) observer_->frame_begins(real_dt, false, back_released_);
  if (input_override_)
    input_override_(false);
  else if (input_step)
    input_step();
  step_scroll_views(*this, real_dt);
  // Starts come before updates, so a component started here also gets its first update in this
  // frame.
  run_starts();
  run_updates();
  run_routines();
  run_delayed();
  run_animators();
  end_of_frame();
  if (observer_) observer_->frame_ends();
}

void World::step_held(const std::function<void()>& input_step) {
  // frame_ and time_ are left alone, so routines waiting on either do not come due.
  unscaled_delta_ = 0;
  delta_ = 0;
  back_released_ = false;
  pending_back_ = false;
  if (observer_) observer_->frame_begins(0, true, false);
  if (input_override_)
    input_override_(true);
  else if (input_step)
    input_step();
  // Destroys and scene loads still go on while the game is held.
  end_of_frame();
  if (observer_) observer_->frame_ends();
}

// Works in rounds, at most 16 a frame; whatever is queued beyond that waits for the next frame.
void World::run_starts() {
  // start() may create objects whose components need starting too.
  for (int guard = 0; guard < 16 && !pending_start_.empty(); ++guard) {
    std::vector<Component*> batch;
    batch.swap(pending_start_);
    std::vector<Component*> keep;
    for (Component* c : batch) {
      if (c->was_started) continue;
      Object& o = c->object();
      // Not startable yet: it stays queued until its object is active and it is enabled.
      if (o.destroyed() || !o.active_in_hierarchy() || !c->enabled_flag()) {
        keep.push_back(c);
        continue;
      }
      c->was_started = true;
      c->start();
    }
    pending_start_.insert(pending_start_.begin(), keep.begin(), keep.end());
    // Example: of a, b and c, b is inactive and a's start() queues d. Then keep is {b} and the
    // queue {b, d}, so another round runs; after it both hold only b and the loop ends.
    if (keep.size() == pending_start_.size()) break;  // nothing new to start
  }
}

// Gathers first, calls afterwards, so updates may change the tree freely. Components added
// meanwhile wait for the next frame.
void World::run_updates() {
  comp_snapshot_.clear();
  std::function<void(Object&)> walk = [&](Object& o) {
    if (!o.active_self()) return;
    for (const auto& c : o.components())
      if (c->was_started && c->enabled_flag()) comp_snapshot_.push_back(c.get());
    for (const auto& ch : o.children()) walk(*ch);
  };
  for (const auto& r : scene_roots_) walk(*r);
  for (const auto& r : kept_roots_) walk(*r);
  std::vector<Component*> list;
  list.swap(comp_snapshot_);
  for (Component* c : list) {
    Object& o = c->object();
    // An earlier update in this loop may have destroyed, disabled or switched off this one.
    if (o.destroyed() || !c->enabled_flag() || !o.active_in_hierarchy()) continue;
    c->update();
  }
  // Handed back empty, so the next frame reuses its memory.
  list.clear();
  comp_snapshot_.swap(list);
}

void World::run_routines() {
  // Routines started during the loop land past n; start_routine() has already run their first
  // part.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->stopped || e->handle.done()) continue;
    auto& p = e->handle.promise();
    // Suspended in this very frame: even a wait of zero seconds lasts until the next one.
    if (p.suspended_frame >= frame_) continue;
    bool ready = false;
    switch (p.wait_kind) {
      case WaitKind::none:
      case WaitKind::frame:
        ready = true;
        break;
      case WaitKind::seconds:
        ready = time_ + kTimeEpsilon >= p.wait_until;
        break;
      case WaitKind::scene_load:
        ready = !p.load || p.load->done();
        break;
    }
    if (!ready) continue;
    e->running = true;
    e->handle.resume();
    e->running = false;
    if (e->handle.done()) e->stopped = true;
  }
  // Swept after the loop so that indices hold during it. A routine still running is left for a
  // later sweep.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
    if (!r->stopped || r->running) return false;
    r->handle.destroy();
    return true;
  });
}

void World::run_delayed() {
  std::vector<DelayedCall> due;
  for (const auto& d : delayed_)
    if (d.due <= time_ + kTimeEpsilon) due.push_back(d);
  if (due.empty()) return;
  // Removed before any is called, so a call that queues another with no delay gets it next frame
  // instead of looping here.
  std::erase_if(delayed_, [this](const DelayedCall& d) { return d.due <= time_ + kTimeEpsilon; });
  // Calls due at 1.0 (order 1), 0.5 (order 3) and 1.0 (order 2) run as 3, 1, 2.
  std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const auto& d : due) {
    // A call made earlier in this loop may have destroyed the owner's object.
    Object* o = object_by_id(d.object);
    if (!o || o->destroyed()) continue;
    const auto& cs = o->components();
    if (std::none_of(cs.begin(), cs.end(), [&](const auto& c) { return c.get() == d.owner; })) continue;
    d.owner->call(d.op);
  }
}

void World::run_animators() {
  snapshot_.clear();
  std::function<void(Object&)> walk = [&](Object& o) {
    if (!o.active_self()) return;
    if (o.animator() && o.animator()->enabled()) snapshot_.push_back(&o);
    for (const auto& ch : o.children()) walk(*ch);
  };
  for (const auto& r : scene_roots_) walk(*r);
  for (const auto& r : kept_roots_) walk(*r);
  std::vector<Object*> list;
  list.swap(snapshot_);
  for (Object* o : list) {
    if (o->destroyed() || !o->active_in_hierarchy() || !o->animator()) continue;
    // Scaled time: a time scale of 0 advances animators by nothing.
    o->animator()->advance(*o, delta_);
  }
  list.clear();
  snapshot_.swap(list);
}

void World::end_of_frame() {
  // Destroys; a child of a destroyed parent goes with it.
  while (!pending_destroy_.empty()) {
    // destroyed() hooks may queue further objects; the outer loop goes on until none are left.
    std::vector<ObjectId> batch;
    batch.swap(pending_destroy_);
    for (ObjectId id : batch) {
      // Objects already freed with a destroyed ancestor are gone from the index.
      Object* o = object_by_id(id);
      if (!o) continue;
      retire(*this, *o);
      std::unique_ptr<Object> owned = o->parent() ? o->parent()->detach_child(o) : take_root(o);
      owned.reset();
    }
  }
  if (async_job_) {
    SceneLoadJob& job = *async_job_;
    std::string lack;
    if (job.built_ && job.error_.empty()) lack = lacking(job.builder_, *job.def_);
    if (job.built_ && (!job.error_.empty() || !lack.empty())) {
      // The new scene did not come together, or lacks what its components need: it goes,
      // unseen, the current one stays, and the job reports why.
      auto job_keep = async_job_;
      if (!lack.empty()) {
        log_error(lack);
        job.error_ = lack;
      }
      async_job_.reset();
      // Frees the built objects now, though a caller may hold on to the job for long.
      job.builder_.roots().clear();
      job.done_ = true;
    } else if (job.built_) {
      // `job` refers into async_job_, so this copy keeps it alive past the reset. The reset comes
      // before wake(), whose hooks may ask for another load that must not be lost.
      auto job_keep = async_job_;
      async_job_.reset();
      unload_scene();
      scene_name_ = job.def_->name;
      std::vector<Object*> fresh;
      // Every root is in place before the first is woken, so a created() hook can find objects of
      // the whole scene.
      for (auto& r : job.builder_.roots()) fresh.push_back(add_root(std::move(r)));
      for (Object* r : fresh) wake(r);
      job.progress_ = 1.f;
      job.done_ = true;
    } else {
      job.work();
    }
  }
  if (pending_scene_) switch_scene();
}

// ---- scenes --------------------------------------------------------------------------

void World::unload_scene() {
  std::vector<std::unique_ptr<Object>> old;
  // Swapped out, so hooks run by retire() cannot disturb the list being walked. Kept-alive roots
  // are not touched.
  old.swap(scene_roots_);
  for (auto& r : old) retire(*this, *r);
  // Routines of the old scene's components were marked stopped by retire().
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
    if (!r->stopped || r->running) return false;
    r->handle.destroy();
    return true;
  });
  // Only now are the objects freed, after the frames of their routines, whose locals may refer to
  // them.
  old.clear();
}

// Kept-alive objects are passed along because they will be there beside the new scene. An empty
// result means nothing is lacking.
std::string World::lacking(SceneBuilder& built, const Template& def) const {
  std::vector<Object*> kept;
  for (const auto& r : kept_roots_) kept.push_back(r.get());
  return check_needs(built.root_objects(), kept, def.source, def.name,
                     [&built](const Object& o) { return built.animator_place(o); });
}

bool World::install_scene(std::shared_ptr<const Template> def, bool check_needs) {
  // Built before the old scene goes, so that a scene lacking what its components need
  // can be refused with the old one still in place.
  SceneBuilder builder(*this, *def);
  builder.build(0, nullptr);
  std::string error;
  // Logged only: the switch goes on. A background load is refused for the same error.
  if (!builder.finish(error)) log_error(error);
  if (check_needs) {
    rejected_ = lacking(builder, *def);
    if (!rejected_.empty()) {
      log_error(rejected_);
      return false;
    }
  }
  unload_scene();
  scene_name_ = def->name;
  std::vector<Object*> fresh;
  for (auto& r : builder.roots()) fresh.push_back(add_root(std::move(r)));
  for (Object* r : fresh) wake(r);
  return true;
}

void World::switch_scene() {
  // Emptied before installing, so a load requested by the new scene's hooks stays pending for the
  // next end_of_frame().
  auto def = std::move(pending_scene_);
  pending_scene_.reset();
  install_scene(std::move(def), true);
}

// The file is read here, so a bad one is reported at once and leaves earlier requests standing.
// The switch waits for end_of_frame(); of several requests the last wins, background ones
// included.
bool World::request_load(std::string_view name, std::string* error) {
  std::string err;
  auto def = parse_scene_file(scene_path(name), err);
  if (!def) {
    if (error) *error = err;
    return false;
  }
  async_job_.reset();
  pending_scene_ = std::move(def);
  return true;
}

std::shared_ptr<AsyncSceneLoad> World::request_load_async(std::string_view name, std::string* error) {
  std::string err;
  auto def = parse_scene_file(scene_path(name), err);
  if (!def) {
    if (error) *error = err;
    return nullptr;
  }
  pending_scene_.reset();
  async_job_ = std::make_shared<SceneLoadJob>(*this, std::move(def));
  return async_job_;
}

bool World::load_now(std::string_view name, std::string* error) {
  if (!request_load(name, error)) return false;
  // Cleared so that what is read below comes from this switch. end_of_frame() also carries out any
  // destroys queued so far.
  rejected_.clear();
  end_of_frame();
  if (rejected_.empty()) return true;
  if (error) *error = rejected_;
  return false;
}

void World::send_pause(bool paused) {
  std::vector<Component*> comps;
  for (Object* r : roots()) collect_components(*r, comps);
  for (Component* c : comps)
    if (c->was_created) c->application_pause(paused);
}

void World::send_quit() {
  std::vector<Component*> comps;
  for (Object* r : roots()) collect_components(*r, comps);
  for (Component* c : comps)
    if (c->was_created) c->application_quit();
}

// ---- platform functions of the frame loop and scenes ---------------------------------

Seconds game_time() { return current_world().time(); }
float delta_time() { return current_world().delta(); }
float unscaled_delta_time() { return current_world().unscaled_delta(); }
float time_scale() { return current_world().time_scale(); }
void set_time_scale(float s) { current_world().set_time_scale(s); }
int64_t frame_count() { return current_world().frame(); }

bool load_scene(std::string_view name, std::string* error) { return current_world().request_load(name, error); }
std::shared_ptr<AsyncSceneLoad> load_scene_async(std::string_view name, std::string* error) {
  return current_world().request_load_async(name, error);
}
const std::string& active_scene_name() { return current_world().scene_name(); }

// ---- routine awaitables ----------------------------------------------------------------

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  World* w = current_world_or_null();
  p.wait_kind = WaitKind::seconds;
  // Counted from game time at the moment of suspending: 0.5 s asked for at 2.0 is due at 2.5.
  p.wait_until = (w ? w->time() : 0) + duration;
  p.suspended_frame = w ? w->frame() : 0;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  World* w = current_world_or_null();
  p.wait_kind = WaitKind::frame;
  p.suspended_frame = w ? w->frame() : 0;
}

// A load already over does not suspend the routine at all.
bool WaitSceneLoad::await_ready() const noexcept { return !load || load->done(); }

void WaitSceneLoad::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  World* w = current_world_or_null();
  p.wait_kind = WaitKind::scene_load;
  p.load = load;
  p.suspended_frame = w ? w->frame() : 0;
}

// Rethrown only to learn its type. Returning normally ends the coroutine, so run_routines() or
// start_routine() finds it done and marks it stopped; the frame loop goes on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log_error(std::string("a timed routine stopped on an error: ") + e.what());
  } catch (...) {
    log_error("a timed routine stopped on an unknown error");
  }
}

}  // namespace sh
