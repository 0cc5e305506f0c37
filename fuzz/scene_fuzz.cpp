// A scene file: read it (with the templates and controllers it names), then build it and
// run a few frames, as the game does when a scene loads.
#include <string>

#include "engine/engine.h"
#include "engine/scene_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return -1;
  sh::Engine& engine = fuzz::engine();
  std::string error;
  auto scene = sh::parse_scene_text(fuzz::text_of(data, size), "fuzz.xml", error);
  if (!scene) return 0;
  engine.world().load_parsed(scene);
  for (int i = 0; i < 3; ++i) engine.frame();
  engine.world().unload_scene();
  return 0;
}
