// Animators. A controller (assets/animations/NAME.xml, or a <controller> in a scene
// file) is a set of named states, each playing a clip, plus boolean parameters with
// transitions between states. A clip has a length, keyframed tracks and events.
//
// - play(state) starts that state from its beginning.
// - A clip ends by looping, by holding its last frame, or by moving on to a named state.
// - Transitions are tested after each advance: the first whose source state matches
//   (or is "any") and whose conditions on the boolean parameters hold is taken, once
//   the source clip has finished when the transition asks for that.
// - An event fires once each time the clip time crosses it, at any positive speed;
//   it calls the named operation on every component of the animator's own object that
//   has it. Speed 0 freezes the clip and fires nothing.
// - Animators advance after the delayed calls, by scaled time times their speed; an
//   animator on an inactive object does not advance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

class Object;
struct AnimatorController;

class Animator {
 public:
  Animator();
  ~Animator();

  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Starts `state` from its beginning. Unknown state: a log line naming the state and
  // the states the controller has; nothing changes.
  void play(std::string_view state);
  bool has_state(std::string_view state) const;
  const std::string& current_state() const { return state_; }
  // Seconds into the current state's clip.
  float state_time() const { return time_; }

  void set_bool(std::string_view param, bool value);
  bool get_bool(std::string_view param) const;

  float speed() const { return speed_; }
  void set_speed(float s) { speed_ = s; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool e) { enabled_ = e; }

  // Engine use: advance by `dt` seconds and apply the pose to `owner` and its children.
  void advance(Object& owner, float dt);
  // Applies the current pose without advancing (after play() of a held state, say).
  void apply(Object& owner);

 private:
  void enter(std::string_view state);
  void check_transitions();
  // Fires the current state's events with times in (from, to], or [from, to].
  void fire(Object& owner, float from, float to, bool inclusive_from);
  std::shared_ptr<const AnimatorController> controller_;
  std::string state_;
  int state_index_ = -1;
  float time_ = 0;
  bool finished_ = false;
  bool pending_apply_ = false;
  bool fresh_ = true;        // no advance yet since the state was entered
  uint64_t generation_ = 0;  // grows with every state change
  float speed_ = 1;
  bool enabled_ = true;
  std::vector<std::pair<std::string, bool>> params_;
};

}  // namespace sh
