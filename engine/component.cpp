/*
 * Ties a component to the registered description of its class and to the world that runs its
 * routines. Calls by name look the operation up first and log a message when it is missing or the
 * arguments do not fit. Routines then go to the world under their name, while ordinary operations
 * run at once.
 */
#include "platform/component.h"

#include "engine/world.h"
#include "platform/log.h"

namespace sh {

// A component without an object has no world to tell.
Component::~Component() {
  if (object_) object_->world().forget_component(this);
}

// Looks up the exact dynamic type, then the class name. An unregistered class aborts, so callers
// need no null check.
const ClassInfo& Component::class_info() const {
  const ClassInfo* info = Registry::instance().find(std::type_index(typeid(*this)));
  if (!info) info = Registry::instance().find(class_name());
  if (!info) {
    log_error(std::string("component class ") + class_name() + " is not registered");
    std::abort();
  }
  return *info;
}

void Component::set_enabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // Queues the start of a component that was created but has not started; once started, switching
  // it off and on queues nothing.
  if (e && object_ && object_->active_in_hierarchy() && was_created && !was_started)
    object_->world().note_pending_start(this);
}

void Component::start_routine(Routine routine, std::string name) {
  object_->world().start_routine(this, std::move(routine), std::move(name));
}

// Refuses ordinary operations, which call() would run at once.
bool Component::start_routine(std::string_view name, const Value& arg) {
  const OpInfo* op = class_info().op(name);
  if (!op || !op->is_routine) {
    log_error(std::string(class_name()) + " has no routine named '" + std::string(name) + "'");
    return false;
  }
  return call(name, arg);
}

void Component::stop_routine(std::string_view name) { object_->world().stop_routines(this, name); }

void Component::stop_all_routines() { object_->world().stop_routines(this, {}); }

int Component::running_routines(std::string_view name) const { return object_->world().count_routines(this, name); }

void Component::invoke(std::string_view op, Seconds delay) {
  // Checked now, so a wrong name is logged here and not after the delay.
  if (!class_info().op(op)) {
    log_error(std::string(class_name()) + ": no operation '" + std::string(op) + "' to call later");
    return;
  }
  object_->world().add_delayed_call(this, std::string(op), delay);
}

bool Component::call(std::string_view name, const Value& arg) {
  // An empty Value means no argument, not one empty argument.
  return call_with(name, std::holds_alternative<std::monostate>(arg) ? Args{} : Args{arg});
}

// For a routine, true means started, not finished.
bool Component::call_with(std::string_view name, const Args& args) {
  const OpInfo* op = class_info().op(name);
  if (!op) {
    log_error(std::string(class_name()) + " has no operation '" + std::string(name) +
              "' (it has: " + class_info().op_names() + ")");
    return false;
  }
  if (!op->fits(args)) {
    log_error(std::string(class_name()) + "." + std::string(name) + " takes " + op->takes());
    return false;
  }
  if (op->is_routine) {
    start_routine(op->make_routine(*this, args), std::string(name));
  } else {
    op->call(*this, args);
  }
  return true;
}

}  // namespace sh
