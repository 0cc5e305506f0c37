// An animation file: its <controller> is read and, when it reads, played on a small object
// tree through every state it names, with its parameters flipped, at several speeds.
#include <cstdlib>
#include <string>

#include <pugixml.hpp>

#include "engine/animation_data.h"
#include "engine/console.h"
#include "engine/engine.h"
#include "engine/scene_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/animator.h"
#include "platform/object.h"

namespace {

// The scene is built at the first call and the same object serves later inputs, so animator state
// carries over unless the target resets it.
sh::Object& holder() {
  static sh::Object* object = [] {
    std::string error;
    auto scene = sh::parse_scene_text(
        R"(<scene name="Fuzz"><object name="Holder"><object name="Child"><object name="Leaf"/></object>)"
        R"(<object name="Other"/></object></scene>)",
        "fuzz.xml", error);
    if (!scene) std::abort();
    fuzz::engine().world().load_parsed(scene);
    sh::Object* o = sh::Console::resolve("Holder");
    if (!o) std::abort();
    o->add_animator();
    return o;
  }();
  return *object;
}

}  // namespace

// Returning -1 tells libFuzzer to keep the input out of its corpus; 0 accepts it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return -1;
  sh::Object& owner = holder();
  const std::string text = fuzz::text_of(data, size);
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return 0;
  std::string error;
  auto controller = sh::parse_controller(doc.child("controller"), "fuzz.xml", text, error);
  if (!controller) return 0;
  sh::Animator& animator = *owner.animator();
  animator.set_controller(controller);
  for (const auto& state : controller->states) {
    animator.play(state.name);
    // Steps run from no time at all, through about one frame at 60 per second, to a jump of three
    // seconds.
    for (float dt : {0.f, 0.016f, 0.5f, 3.f}) animator.advance(owner, dt);
    // Sets the opposite of the value in the controller's table, so later states get the same
    // settings rather than toggling back.
    for (const auto& [param, value] : controller->params) animator.set_bool(param, !value);
    // Steps backwards, then restores normal speed so the next state starts forwards.
    animator.set_speed(-1.f);
    animator.advance(owner, 0.1f);
    animator.set_speed(1.f);
    animator.advance(owner, 0.1f);
  }
  // The animator outlives this input, so its controller is detached before the next one.
  animator.set_controller(nullptr);
  return 0;
}
