// A replay file: whatever it holds, reading it either gives a replay or an error that names
// the file and line; a replay that reads is played for a few frames against the loaded
// kitchen (its clock, store, pointer events, pauses and ad answers), which must not fault.
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/replay.h"
#include "fuzz/fuzz_support.h"

namespace {

void ensure_kitchen() {
  sh::World& world = fuzz::engine().world();
  if (world.scene_name() == "GamePlay") return;
  std::string error;
  if (!world.load_now("GamePlay", &error)) std::abort();
}

// "fuzz.txt:LINE: why".
bool names_file_and_line(const std::string& error) {
  const std::string head = "fuzz.txt:";
  if (error.rfind(head, 0) != 0) return false;
  size_t i = head.size();
  const size_t digits = i;
  while (i < error.size() && std::isdigit(static_cast<unsigned char>(error[i]))) ++i;
  return i > digits && error.compare(i, 2, ": ") == 0 && error.size() > i + 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return -1;
  std::string error;
  auto replay = sh::parse_replay(fuzz::text_of(data, size), "fuzz.txt", error);
  if (!replay) {
    if (!names_file_and_line(error)) std::abort();
    return 0;
  }
  ensure_kitchen();
  sh::Engine& engine = fuzz::engine();
  {
    sh::ReplayBackend backend(std::move(*replay), std::make_unique<sh::HeadlessBackend>(false));
    backend.prepare(engine);
    for (long long i = 0; i < backend.frame_count() && i < 120; ++i) backend.frame(engine, backend.frame_time(engine));
    backend.at_frame_limit(engine);
    backend.close(engine);
  }
  engine.pause(false);
  return 0;
}
