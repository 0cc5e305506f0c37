/*
 * Creates the shared engine on first use, silencing the log and registering the components before
 * the engine is constructed, with a fixed seed.
 */
#include "fuzz/fuzz_support.h"

#include <memory>

#include "app/game_registry.h"
#include "engine/engine.h"
#include "platform/log.h"

namespace fuzz {

sh::Engine& engine() {
  static std::unique_ptr<sh::Engine> e = [] {
    sh::set_log_file("/dev/null");
    sh::register_game_components();
    sh::EngineOptions options;
    options.headless = true;
    options.seed = 7;
    return std::make_unique<sh::Engine>(options);
  }();
  return *e;
}

}  // namespace fuzz
