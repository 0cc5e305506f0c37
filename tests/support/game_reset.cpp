#include "tests/support/game_reset.h"

#include <gtest/gtest.h>

#include "app/game_registry.h"
#include "engine/headless/scripted_ads.h"
#include "platform/registry.h"

namespace game::test {

namespace {
// The defaults are recorded when the classes are registered: do it before any test can
// change a field, so that the first registration sees a fresh process's values.
class RegisterFirst : public ::testing::Environment {
 public:
  void SetUp() override { sh::register_game_components(); }
};
[[maybe_unused]] ::testing::Environment* const register_first = ::testing::AddGlobalTestEnvironment(new RegisterFirst);
}  // namespace

void ResetGameClassFields() {
  sh::register_game_components();
  sh::Registry::instance().restore_defaults();
  ResetScriptedAds();
}

void ResetScriptedAds() { sh::reset_scripted_ads(); }

}  // namespace game::test
