// The console language: each input is a few command lines run against the loaded kitchen.
// Commands that end the process (quit) are skipped, and waits longer than two seconds of game
// time are cut short so that one input stays fast; a scene that a command replaced is put back
// before the next input.
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/console.h"
#include "engine/engine.h"
#include "fuzz/fuzz_support.h"

namespace {

sh::Console& console() {
  static sh::Console c(fuzz::engine());
  return c;
}

void ensure_kitchen() {
  sh::World& world = fuzz::engine().world();
  if (world.scene_name() == "GamePlay") return;
  std::string error;
  if (!world.load_now("GamePlay", &error)) std::abort();
}

// Long waits only repeat frames the fuzzer has already seen.
bool too_long(const std::string& line) {
  std::istringstream in(line);
  std::string command, amount;
  in >> command >> amount;
  if (command == "quit") return true;
  if (command != "wait" && command != "frames") return false;
  const double value = std::strtod(amount.c_str(), nullptr);
  return command == "wait" ? value > 2.0 : value > 120.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return -1;
  ensure_kitchen();
  std::istringstream lines(fuzz::text_of(data, size));
  int n = 0;
  for (std::string line; std::getline(lines, line) && n < 16; ++n) {
    if (too_long(line)) continue;
    const std::string answer = console().execute(line);
    if (answer.rfind("ok", 0) != 0 && answer.rfind("error:", 0) != 0) std::abort();  // one answer line, always
    if (answer.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
