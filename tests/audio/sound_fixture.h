// The real sound manager template on a silent engine: every clip is a short silent WAV
// in a folder of its own, so playing, pausing and positions behave as in the game.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/game_registry.h"
#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"
#include "tests/support/wav.h"

namespace game::test {

enum class Channel { music, effects };

struct SourceRow {
  const char* name;
  sh::AudioSource* SoundManager::*field;
  Channel channel;
};

// Every source of the manager, in the order of its fields.
inline const SourceRow kSources[] = {
    {"menuMusic", &SoundManager::menuMusic, Channel::music},
    {"gameplayMusic", &SoundManager::gameplayMusic, Channel::music},
    {"buttonClick", &SoundManager::buttonClick, Channel::effects},
    {"Ingredient", &SoundManager::Ingredient, Channel::effects},
    {"WrongIngredient", &SoundManager::WrongIngredient, Channel::effects},
    {"SideFood", &SoundManager::SideFood, Channel::effects},
    {"CustomerArrival", &SoundManager::CustomerArrival, Channel::effects},
    {"CustomerMadDeparting", &SoundManager::CustomerMadDeparting, Channel::effects},
    {"CustomerMad", &SoundManager::CustomerMad, Channel::effects},
    {"CustomerHappyDeparting", &SoundManager::CustomerHappyDeparting, Channel::effects},
    {"UnlockNewItem", &SoundManager::UnlockNewItem, Channel::effects},
    {"Coins", &SoundManager::Coins, Channel::effects},
    {"NoMoney", &SoundManager::NoMoney, Channel::effects},
    {"PowerUp", &SoundManager::PowerUp, Channel::effects},
    {"Boost", &SoundManager::Boost, Channel::effects},
    {"Win", &SoundManager::Win, Channel::effects},
    {"Lose", &SoundManager::Lose, Channel::effects},
    {"TimeCountDown", &SoundManager::TimeCountDown, Channel::effects},
    {"TipsCollect", &SoundManager::TipsCollect, Channel::effects},
    {"SpecialOffer", &SoundManager::SpecialOffer, Channel::effects},
    {"WorldChosse", &SoundManager::WorldChosse, Channel::effects},
    {"LoadingArrival", &SoundManager::LoadingArrival, Channel::effects},
    {"LoadingDeparting", &SoundManager::LoadingDeparting, Channel::effects},
    {"LockedItem", &SoundManager::LockedItem, Channel::effects},
};

using sh::test::WriteWav;

inline void ResetSoundClassFields() {
  SoundManager::musicOn = 1;
  SoundManager::soundOn = 1;
  SoundManager::resumeCountdownTime = 0.f;
  SoundManager::instance = nullptr;
}

class SoundRig : public ::testing::Test {
 protected:
  // Clip lengths: the countdown is long enough to pause in; every other sound lasts 3 s.
  static constexpr float kCountdownLength = 10.f;
  static constexpr float kSoundLength = 3.f;

  void SetUp() override {
    for (const SourceRow& row : kSources)
      WriteWav(sounds.path() / (std::string(row.name) + ".wav"),
               std::string(row.name) == "TimeCountDown" ? kCountdownLength : kSoundLength);
    setenv("STACKHOUSE_SOUNDS_DIR", sounds.path().c_str(), 1);
    sh::register_game_components();
    sh::register_component<SoundManager>();
    sh::register_component<SoundSettings>();
  }
  void TearDown() override {
    h.reset();
    unsetenv("STACKHOUSE_SOUNDS_DIR");
    ResetSoundClassFields();
  }

  // A fresh engine (on `data_dir`, or in memory) whose store `prepare` fills; then a menu
  // scene, `scene_xml` when given, and (unless told not to) one copy of the manager's
  // template, started.
  void Boot(const std::function<void(sh::Prefs&)>& prepare = {}, const std::string& scene_xml = {},
            std::filesystem::path data_dir = {}, bool copy_template = true) {
    h.reset();
    ResetGameClassFields();
    ResetSoundClassFields();
    h = std::make_unique<sh::test::Harness>(std::move(data_dir));
    if (prepare) prepare(h->engine().prefs());
    h->load_text(scene_xml.empty() ? R"(<scene name="Menu"><object name="Canvas"/></scene>)" : scene_xml);
    if (copy_template) {
      made = sh::instantiate("SoundManager", nullptr);
      ASSERT_NE(made, nullptr);
    }
    h->frames(1);
  }

  SoundManager& sm() { return *made->get_component<SoundManager>(); }
  sh::AudioSource& src(const std::string& name) {
    sh::Object* o = made->find("Sources/" + name);
    EXPECT_NE(o, nullptr) << name;
    return *o->audio();
  }
  bool call(const std::string& op) { return sm().call(op); }
  void StopAll() {
    for (const SourceRow& row : kSources) src(row.name).stop();
  }
  sh::Prefs& store() { return h->engine().prefs(); }

  sh::test::TempDir sounds;
  std::unique_ptr<sh::test::Harness> h;
  sh::Object* made = nullptr;
};

}  // namespace game::test
