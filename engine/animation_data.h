// Animator controllers as data.
//
//   <controller name="PopUp" default="Closed">
//     <param name="IsOpen" default="0"/>
//     <state name="Closed" length="0" end="hold"/>
//     <state name="Open" length="0.3" end="hold">
//       <track property="scale" ease="out" keys="0:0.6 0.2:1.08 0.3:1"/>
//       <track path="Body" property="alpha" keys="0:0 0.15:1"/>
//       <event time="0.3" op="OnOpened" arg=""/>   (more arguments: arg2="..." arg3="...")
//     </state>
//     <state name="Closing" length="0.3" end="next:Closed"> ... </state>
//     <transition from="any" to="Open" when="IsOpen"/>
//     <transition from="Open" to="Closing" when="!IsOpen"/>
//   </controller>
//
// end: "hold" (stay on the last frame), "loop", or "next:STATE". A transition with
// exit="1" waits for its source clip to finish. Track properties: pos, pos.x, pos.y,
// scale, scale.x, scale.y, rotation, color (image), alpha (image and text), text-color,
// fill, active, size. Keys are "time:value[,value...]"; ease: linear, step, in, out,
// inout.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace sh {

enum class TrackProperty {
  pos,
  pos_x,
  pos_y,
  scale,
  scale_x,
  scale_y,
  rotation,
  color,
  alpha,
  text_color,
  fill,
  active,
  size,
};
enum class Ease { linear, step, in, out, inout };

struct Key {
  float time = 0;
  float v[4] = {0, 0, 0, 0};
};

struct Track {
  std::string path;  // below the animator's object; "" is the object itself
  TrackProperty property = TrackProperty::pos;
  Ease ease = Ease::linear;
  int width = 1;  // values per key
  std::vector<Key> keys;
};

struct AnimEvent {
  float time = 0;
  std::string op;
  std::vector<std::string> args;  // arg="..." arg2="..." ...
};

enum class ClipEnd { hold, loop, next };

struct AnimState {
  std::string name;
  float length = 0;
  ClipEnd end = ClipEnd::hold;
  std::string next;
  std::vector<Track> tracks;
  std::vector<AnimEvent> events;
};

struct Transition {
  std::string from;  // "any" or a state
  std::string to;
  std::vector<std::pair<std::string, bool>> conditions;
  bool exit_time = false;
};

struct AnimatorController {
  std::string name;
  std::string default_state;
  std::vector<std::pair<std::string, bool>> params;
  std::vector<AnimState> states;
  std::vector<Transition> transitions;

  int state_index(std::string_view name) const;
  std::string state_names() const;
};

// Reads a <controller> element; `error` gets "LINE: what" style text without the file.
std::shared_ptr<AnimatorController> parse_controller(const pugi::xml_node& node, const std::string& source,
                                                     const std::string& text, std::string& error);
// assets/animations/NAME.xml, cached; null with `error` when missing or broken.
std::shared_ptr<const AnimatorController> load_controller(const std::string& name, std::string& error);

// Line numbers of offsets into one text, for messages ("FILE:LINE").
class LineIndex {
 public:
  explicit LineIndex(const std::string& text);
  int line(ptrdiff_t offset) const;

 private:
  std::vector<size_t> starts_;
};

// "FILE:LINE" for an offset into `text` (builds a LineIndex: use one for many places).
std::string place(const std::string& source, const std::string& text, ptrdiff_t offset);

}  // namespace sh
