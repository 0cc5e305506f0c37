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

void ResetScriptedAds() {
  sh::install_ad_services(nullptr, nullptr);
  sh::set_ad_script_hook({});
  sh::ScriptedFirstAds& first = sh::scripted_first_ads();
  first.video.reset();
  first.interstitials_load = true;
  first.initialized_with.clear();
  sh::ScriptedSecondAds& second = sh::scripted_second_ads();
  second.ready = true;
  second.result = sh::ShowResult::finished;
  second.last_placement.clear();
}

}  // namespace game::test
