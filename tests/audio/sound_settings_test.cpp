// The settings panel's effects and music toggles: their off-markers, the presses, and
// the switches written to the store.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "audio/SoundSettings.h"
#include "platform/object.h"
#include "tests/audio/sound_fixture.h"

namespace game::test {
namespace {

// As on the pause pop-up: each switch a button with its off-marker in a corner.
const char* kPanel = R"(<scene name="MainScene"><object name="Canvas">
  <object name="Settings">
    <component class="SoundSettings"/>
    <object name="ButtonSound" pos="-135,0" size="250,110"><image sprite="ui/pill"/>
      <button><click target="Canvas/Settings" component="SoundSettings" op="SoundOnOff"/></button>
      <object name="SoundOnOff" pos="104,38" size="72,72"><image sprite="ui/wrong" enabled="0"/></object></object>
    <object name="ButtonMusic" pos="135,0" size="250,110"><image sprite="ui/pill"/>
      <button><click target="Canvas/Settings" component="SoundSettings" op="MusicOnOff"/></button>
      <object name="MusicOnOff" pos="104,38" size="72,72"><image sprite="ui/wrong" enabled="0"/></object></object>
  </object></object></scene>)";

// Boots the fixture with the panel's scene, so the manager and the panel start together in Boot's
// single frame and the markers are already set when a test looks at them.
struct SoundToggles : SoundRig {
  void Open(const std::function<void(sh::Prefs&)>& prepare = {}, std::filesystem::path data_dir = {}) {
    Boot(prepare, kPanel, std::move(data_dir));
  }
  // Reads the enabled flag of the marker's image, not whether its object is active. The scene
  // starts both images disabled, so a marker that shows was turned on by the panel's code.
  bool Marker(const char* name) {
    return h->at(std::string("Canvas/Settings/") + Switch(name) + "/" + name)->image()->enabled;
  }
  // The button of the switch whose marker is `name`.
  static std::string Switch(const std::string& name) { return name == "SoundOnOff" ? "ButtonSound" : "ButtonMusic"; }
  // Presses the real button, so the click travels through the target, component and operation
  // named in the scene. A wrong name there fails these tests, which a direct call to the panel
  // would not notice.
  std::string Tap(const char* name) { return h->run("tap Canvas/Settings/" + Switch(name)); }
};

// Markers and playback read the value differently. A marker appears only for 0, while playback
// needs exactly 1, so a stored 2 is silent and yet shows no marker.
TEST_F(SoundToggles, MarkersAtStartShowExactlyTheSwitchesStoredAsZero) {
  struct Case {
    const char* what;
    std::optional<int> sound, music;
    bool sound_marker, music_marker;
  };
  const Case cases[] = {
      {"fresh install", {}, {}, false, false},
      {"effects off", 0, 1, true, false},
      {"music off", 1, 0, false, true},
      {"both off", 0, 0, true, true},
      {"a stored 2 shows no marker", 2, 2, false, false},
  };
  for (const Case& c : cases) {
    Open([&](sh::Prefs& p) {
      if (c.sound) p.set_int("SoundOn", *c.sound);
      if (c.music) p.set_int("MusicOn", *c.music);
    });
    EXPECT_EQ(Marker("SoundOnOff"), c.sound_marker) << c.what;
    EXPECT_EQ(Marker("MusicOnOff"), c.music_marker) << c.what;
  }
}

TEST_F(SoundToggles, FreshInstallPlaysTheMenuMusic) {
  Open();
  EXPECT_TRUE(sm().call("Play_MenuMusic"));
  EXPECT_TRUE(src("menuMusic").is_playing());
}

// The manager ignores a stop while the channel is off, so the toggle has to stop the music first
// and set the switch to 0 afterwards. In the other order the looping track would play on with its
// marker showing.
TEST_F(SoundToggles, MusicToggleStopsTheMenuMusicAndStoresBothSwitches) {
  Open();
  sm().Play_MenuMusic();
  ASSERT_EQ(Tap("MusicOnOff"), "ok");
  EXPECT_FALSE(src("menuMusic").is_playing()) << "stopped while the switch was still on";
  EXPECT_EQ(SoundManager::musicOn, 0);
  EXPECT_TRUE(Marker("MusicOnOff"));
  EXPECT_FALSE(Marker("SoundOnOff"));
  // The default of -1 separates a missing key from a stored 0.
  EXPECT_EQ(store().get_int("MusicOn", -1), 0);
  // SoundOn is written although nobody pressed it. The manager reads MusicOn only when SoundOn
  // exists, so storing MusicOn alone would lose the player's choice at the next start.
  EXPECT_EQ(store().get_int("SoundOn", -1), 1) << "both switches are written together";

  ASSERT_EQ(Tap("MusicOnOff"), "ok");
  EXPECT_EQ(SoundManager::musicOn, 1);
  EXPECT_TRUE(src("menuMusic").is_playing());
  EXPECT_FALSE(Marker("MusicOnOff"));
  EXPECT_EQ(store().get_int("MusicOn", -1), 1);
}

// Starts with effects off, so the first press is the one that turns them on. Its click can sound
// only if the switch becomes 1 before the click is played, since that play also needs the switch
// at 1.
TEST_F(SoundToggles, EffectsToggleClicksOnlyWhenItTurnsEffectsOn) {
  Open([](sh::Prefs& p) {
    p.set_int("SoundOn", 0);
    p.set_int("MusicOn", 1);
  });
  ASSERT_TRUE(Marker("SoundOnOff"));
  ASSERT_EQ(Tap("SoundOnOff"), "ok");
  EXPECT_EQ(SoundManager::soundOn, 1);
  EXPECT_TRUE(src("buttonClick").is_playing()) << "the press is heard once effects are on";
  EXPECT_FALSE(Marker("SoundOnOff"));
  EXPECT_EQ(store().get_int("SoundOn", -1), 1);

  // One second into the 3 s clip the click from the first press is still running. A second click
  // would put its position back to 0, so a time near 1 s shows that none was played.
  h->seconds(1);
  ASSERT_EQ(Tap("SoundOnOff"), "ok");
  EXPECT_EQ(SoundManager::soundOn, 0);
  EXPECT_TRUE(Marker("SoundOnOff"));
  EXPECT_NEAR(src("buttonClick").time(), 1.f, 0.05f) << "turning effects off neither clicks nor stops the click";
  EXPECT_EQ(store().get_int("SoundOn", -1), 0);
  EXPECT_EQ(store().get_int("MusicOn", -1), 1);
}

// A press turns 1 into 0 and any other value tried here into 1. From 2 it therefore goes to 1, not
// 0, and the sound comes back with a single press although no marker was showing.
TEST_F(SoundToggles, AStoredTwoIsOffForPlaybackAndTheNextPressMakesItOne) {
  Open([](sh::Prefs& p) {
    p.set_int("SoundOn", 2);
    p.set_int("MusicOn", 2);
  });
  sm().Play_Coins();
  sm().Play_MenuMusic();
  EXPECT_FALSE(src("Coins").is_playing());
  EXPECT_FALSE(src("menuMusic").is_playing());

  ASSERT_EQ(Tap("SoundOnOff"), "ok");
  EXPECT_EQ(SoundManager::soundOn, 1);
  EXPECT_TRUE(src("buttonClick").is_playing());
  EXPECT_FALSE(Marker("SoundOnOff"));
  ASSERT_EQ(Tap("MusicOnOff"), "ok");
  EXPECT_EQ(SoundManager::musicOn, 1);
  EXPECT_TRUE(src("menuMusic").is_playing());
  EXPECT_EQ(store().get_int("SoundOn", -1), 1);
  EXPECT_EQ(store().get_int("MusicOn", -1), 1);
}

// The directory is declared first, so it outlives `reopened`, which reads from it and is destroyed
// before it.
TEST_F(SoundToggles, APressIsSavedToDiskAtOnce) {
  sh::test::TempDir data;
  Open({}, data.path());
  ASSERT_EQ(Tap("MusicOnOff"), "ok");
  // Closing a store does not save it: only the toggle's own save puts the value on disk.
  h.reset();
  // A second engine on the same directory starts from what is on disk, with nothing carried over
  // from the memory of the first. The default of -1 would show up if a key had not been saved.
  sh::test::Harness reopened(data.path());
  EXPECT_EQ(reopened.engine().prefs().get_int("MusicOn", -1), 0);
  EXPECT_EQ(reopened.engine().prefs().get_int("SoundOn", -1), 1);
}

}  // namespace
}  // namespace game::test
