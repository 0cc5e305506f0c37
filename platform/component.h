// The base of every game component.
//
// The engine calls the hooks at fixed moments:
//   created()   once, when the component's object is first active in the hierarchy
//               (for a scene load: every component of the new scene in tree order,
//               before any start(); for a copy of a template: at once).
//   enabled()   after created(), and whenever the object becomes active again.
//   start()     once, before the first update() the component gets, in tree order.
//   update()    every frame while the object is active and the component enabled.
//   disabled()  when the object is deactivated (routines are stopped just before).
//   destroyed() when the object is destroyed (end of frame) or its scene unloads.
//   application_pause(true/false)  focus lost or minimised / back again.
//   application_quit()             the application quits (then the store is saved).
#pragma once

#include <string>
#include <string_view>

#include "platform/registry.h"
#include "platform/routine.h"

namespace sh {

class Object;

class Component {
 public:
  virtual ~Component();
  virtual const char* class_name() const = 0;

  Object& object() const { return *object_; }
  // The class's registry entry (operations and fields by name).
  const ClassInfo& class_info() const;

  bool enabled_flag() const { return enabled_; }
  void set_enabled(bool e);

  // ---- hooks
  virtual void created() {}
  virtual void enabled() {}
  virtual void start() {}
  virtual void update() {}
  virtual void disabled() {}
  virtual void destroyed() {}
  virtual void application_pause(bool paused) {}
  virtual void application_quit() {}

  // ---- timed routines (see platform/routine.h)
  // Starts a routine value on this component; `name` is what stop_routine matches.
  void start_routine(Routine routine, std::string name = {});
  // Starts the routine registered under `name`, with its argument. False (and a log
  // line) when the class has no such routine or the argument does not fit.
  bool start_routine(std::string_view name, const Value& arg = {});
  // Stops every running instance started under `name`.
  void stop_routine(std::string_view name);
  void stop_all_routines();
  // How many instances of `name` run on this component now.
  int running_routines(std::string_view name) const;

  // ---- delayed calls: runs operation `op` of this component after `delay` seconds of
  // game time. Never cancelled, except by destroying the component; still runs if the
  // object was deactivated in between.
  void invoke(std::string_view op, Seconds delay);

  // ---- calls by name
  // Calls a plain operation, or starts a routine of that name on this component, with
  // no argument or one. False (and a log line) when there is no such operation or the
  // argument does not fit.
  bool call(std::string_view op, const Value& arg = {});
  // The same with any number of arguments, in order.
  bool call_with(std::string_view op, const Args& args);

  // ---- shortcuts to the owner's components
  template <class T>
  T* get_component() const;

  // The first field value the scene file gave this component that could not be taken
  // ("FILE:LINE: Class.field: why"; the field kept its default), empty when all loaded.
  // A component whose set-up matters can refuse to run on it.
  const std::string& load_error() const { return load_error_; }
  void note_load_error(const std::string& error) {
    if (load_error_.empty()) load_error_ = error;
  }

  // Engine use.
  void attach(Object* owner) { object_ = owner; }
  bool was_created = false;
  bool was_started = false;

 private:
  Object* object_ = nullptr;
  bool enabled_ = true;
  std::string load_error_;
};

}  // namespace sh

#include "platform/object.h"

template <class T>
T* sh::Component::get_component() const {
  return object_->get_component<T>();
}

namespace sh {

// A component kept by its object's id rather than by address: get() is null once the
// object is destroyed (or the component removed), never a dangling pointer. For
// class-level "the live instance" fields and anything kept across frames.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* component)
      : id_(component ? component->object().id() : 0),
        world_(component ? world_serial(component->object()) : 0),
        component_(component) {}

  T* get() const {
    if (!id_ || world_ != current_world_serial()) return nullptr;
    Object* o = find_object_by_id(id_);
    if (!o || o->destroyed()) return nullptr;
    for (const auto& c : o->components())
      if (c.get() == component_) return component_;
    return nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  ObjectId object_id() const { return id_; }

 private:
  ObjectId id_ = 0;
  uint64_t world_ = 0;
  T* component_ = nullptr;  // compared, never followed before the object is found alive
};

}  // namespace sh
