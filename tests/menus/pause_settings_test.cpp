// The kitchen's pause pop-up as the player uses it: resume, and the effects and music
// toggles of its settings panel with their off-markers and the stored switches; and the
// frame-rate label in the corner.
#include <gtest/gtest.h>

#include <string>

#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "menus/MenuManager.h"
#include "platform/prefs.h"
#include "tests/kitchen/kitchen_fixture.h"
#include "tests/menus/menu_fixture.h"
#include "util/FPS_Counter.h"

namespace game::test {
namespace {

// Each test plays a real kitchen level through the harness's text commands, so a tap takes the
// same route as the player's finger. The fixture leaves every test with the pause pop-up already
// open. Results are then read from three places that must agree: the static switches and flags of
// the game classes, the marker images in the scene, and the store of the running engine. The
// statics outlive a kitchen, so whatever a test changes there has to be put back for the next one.
const std::string kPause = "Canvas/PopUps/PopUpPause/AnimationHolder/Body/";
const std::string kSettings = kPause + "SettingsHolder/";

// Holds one paused kitchen per test. TearDown sets popupType to 1, the value a resumed level
// leaves, because the static would otherwise carry the pause's 2 into the next test. Open can be
// called again from a test body to begin afresh with a prepared store; it returns void because
// ASSERT_EQ can only stand in such a function.
struct PausedKitchen : ::testing::Test {
  void SetUp() override { Open(); }
  void TearDown() override { MenuManager::popupType = 1; }
  // A level in play, then the pause button; `prepare` fills the store before the pause opens.
  void Open(void (*prepare)(sh::Prefs&) = nullptr) {
    // The old kitchen must go first: make_unique builds the new one before the assignment destroys
    // the old, so without this line two would be alive at once.
    kitchen.reset();
    kitchen = std::make_unique<Kitchen>(1, 3);
    kitchen->Start();
    // The store belongs to the kitchen's engine, so it can only be filled once the kitchen exists,
    // and it must be filled before the tap that first shows the settings.
    if (prepare) prepare(store());
    ASSERT_EQ(Run("tap ButtonPause"), "ok");
    kitchen->h.seconds(0.5);
  }
  std::string Run(const std::string& line) { return kitchen->h.run(line); }
  // Tells whether a marker's image is drawn. The rfind from position 0 is a prefix test:
  // "SoundOnTick" is looked up under "ButtonSound/", any other name under "ButtonMusic/". A
  // missing object fails the test and reads as false instead of being dereferenced.
  bool Marker(const char* name) {
    sh::Object* o =
        kitchen->h.at(kSettings + (std::string(name).rfind("Sound", 0) == 0 ? "ButtonSound/" : "ButtonMusic/") + name);
    EXPECT_NE(o, nullptr) << name;
    return o && o->image() && o->image()->enabled;
  }
  sh::Prefs& store() { return kitchen->h.engine().prefs(); }
  std::unique_ptr<Kitchen> kitchen;
};

TEST_F(PausedKitchen, PauseStopsPlayAndResumeClosesItAndPlaysOn) {
  EXPECT_FALSE(LevelGenerator::gameActive());
  EXPECT_EQ(MenuManager::popupType, 2);
  EXPECT_EQ(StateOf(Panel("PopUpPause")), (PanelState{true, true}));
  // The time is copied, so the same field can be compared after two seconds paused (unchanged) and
  // again after play resumes (lower, as the clock counts down).
  const float clock = kitchen->h.component<LevelTimer>("LevelTimer")->counterTime;
  kitchen->h.seconds(2.0);
  EXPECT_FLOAT_EQ(kitchen->h.component<LevelTimer>("LevelTimer")->counterTime, clock);

  ASSERT_EQ(Run("tap " + kPause + "ContentHolder/ButtonResume"), "ok");
  EXPECT_TRUE(LevelGenerator::gameActive());
  EXPECT_EQ(MenuManager::popupType, 1);
  // Closing has two stages: IsOpen turns false with the tap, but the object stays active while the
  // pop-up animates away. Only after the 1.3 seconds below is it switched off.
  EXPECT_EQ(StateOf(Panel("PopUpPause")), (PanelState{true, false}));
  kitchen->h.seconds(1.3);
  EXPECT_EQ(StateOf(Panel("PopUpPause")), (PanelState{false, false}));
  EXPECT_LT(kitchen->h.component<LevelTimer>("LevelTimer")->counterTime, clock);
}

TEST_F(PausedKitchen, TogglesFlipTheirSwitchShowTheirMarkerAndStoreBoth) {
  // kSettings ends in a slash for joining button names; dropping that last character gives the
  // path of the panel itself.
  ASSERT_NE(kitchen->h.component<SoundSettings>(kSettings.substr(0, kSettings.size() - 1)), nullptr);
  EXPECT_FALSE(Marker("SoundOnOff"));
  EXPECT_FALSE(Marker("MusicOnOff"));
  EXPECT_TRUE(Marker("SoundOnTick")) << "a channel that is on says so";
  EXPECT_TRUE(Marker("MusicOnTick"));
  struct Press {
    const char* button;
    int sound, music;  // the switches (and the stored values) afterwards
  };
  // Starting from both on, the presses pass through all four combinations, changing one switch at
  // a time: 0/1, 0/0, 1/0, 1/1. A toggle that also touched the other channel would show up at
  // once.
  const Press presses[] = {{"ButtonSound", 0, 1}, {"ButtonMusic", 0, 0}, {"ButtonSound", 1, 0}, {"ButtonMusic", 1, 1}};
  for (const Press& p : presses) {
    SCOPED_TRACE(std::string(p.button) + " to effects " + std::to_string(p.sound) + ", music " +
                 std::to_string(p.music));
    ASSERT_EQ(Run("tap " + kSettings + p.button), "ok");
    EXPECT_EQ(SoundManager::soundOn, p.sound);
    EXPECT_EQ(SoundManager::musicOn, p.music);
    EXPECT_EQ(Marker("SoundOnOff"), p.sound == 0);
    EXPECT_EQ(Marker("MusicOnOff"), p.music == 0);
    EXPECT_EQ(Marker("SoundOnTick"), p.sound == 1);
    EXPECT_EQ(Marker("MusicOnTick"), p.music == 1);
    // The default of -1 is neither on nor off, so a key that was never written fails here.
    EXPECT_EQ(store().get_int("SoundOn", -1), p.sound);
    EXPECT_EQ(store().get_int("MusicOn", -1), p.music);
    EXPECT_FALSE(LevelGenerator::gameActive()) << "the settings do not resume the level";
  }
  EXPECT_TRUE(SoundManager::Instance()->buttonClick->is_playing()) << "turning effects back on clicks";
}

// The kitchen plays its own music; its music toggle silences that music and brings it
// back, and never starts the main menu's music over the kitchen.
TEST_F(PausedKitchen, TheMusicToggleActsOnTheKitchensOwnMusic) {
  SoundManager& sound = *SoundManager::Instance();
  // A precondition: if the music were not playing already, the silence checked after the first tap
  // would prove nothing.
  ASSERT_TRUE(sound.gameplayMusic->is_playing()) << "the kitchen starts its music";
  ASSERT_FALSE(sound.menuMusic->is_playing());

  ASSERT_EQ(Run("tap " + kSettings + "ButtonMusic"), "ok");
  EXPECT_EQ(SoundManager::musicOn, 0);
  EXPECT_FALSE(sound.gameplayMusic->is_playing()) << "music off silences the kitchen";
  EXPECT_FALSE(sound.menuMusic->is_playing());

  ASSERT_EQ(Run("tap " + kSettings + "ButtonMusic"), "ok");
  EXPECT_EQ(SoundManager::musicOn, 1);
  EXPECT_TRUE(sound.gameplayMusic->is_playing()) << "music on brings the kitchen's music back";
  EXPECT_FALSE(sound.menuMusic->is_playing()) << "the main menu's music does not play in the kitchen";
}

TEST_F(PausedKitchen, TheFirstPauseShowsTheStoredSwitches) {
  // SetUp has already opened one kitchen; this replaces it. The two values differ so that a mix-up
  // of the keys would be seen. The lambda must not capture, since Open takes a plain function
  // pointer.
  Open([](sh::Prefs& p) {
    p.set_int("SoundOn", 1);
    p.set_int("MusicOn", 0);
  });
  EXPECT_FALSE(Marker("SoundOnOff"));
  EXPECT_TRUE(Marker("MusicOnOff"));
  EXPECT_TRUE(Marker("SoundOnTick"));
  EXPECT_FALSE(Marker("MusicOnTick"));
  EXPECT_EQ(SoundManager::musicOn, 0);
}

TEST(KitchenFrameRate, TheLabelSitsInTheTopLeftOverThePopUpsAndShowsOnlyWhenAsked) {
  Kitchen kitchen(1, 3);
  sh::Object* label = kitchen.h.at("Canvas/FPSCounter");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->get_component<FPS_Counter>(), nullptr);
  sh::Object* canvas = sh::find_object("Canvas");
  EXPECT_EQ(canvas->child(canvas->child_count() - 1), label) << "drawn after the pop-ups";
  sh::Vec2 lower_left, size;
  label->rect().layout(canvas->size(), lower_left, size);
  // Positions are measured from the canvas centre, with y growing upwards. On a canvas of 800 by
  // 600 the label's left side must lie below -360, and its top above 280 but no higher than 300.
  EXPECT_LT(lower_left.x, -canvas->size().x / 2 + 40) << "at the left edge";
  EXPECT_GT(lower_left.y + size.y, canvas->size().y / 2 - 20) << "at the top edge";
  EXPECT_LE(lower_left.y + size.y, canvas->size().y / 2) << "inside the screen";

  kitchen.h.seconds(1.0);
  EXPECT_FALSE(label->text()->enabled) << "hidden unless asked for";
  FPS_Counter::show = true;
  kitchen.h.seconds(0.6);
  EXPECT_TRUE(label->text()->enabled);
  EXPECT_EQ(label->text()->text(), "60.00 FPS");
  // The flag is static and would leave the label showing in later tests.
  FPS_Counter::show = false;
}

}  // namespace
}  // namespace game::test
