// Audio sources without a device, device services, the Android bridge and the
// scripted advertising services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/headless/scripted_ads.h"
#include "platform/android.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/object.h"
#include "tests/engine/harness.h"
#include "tests/support/wav.h"

namespace sh::test {
namespace {

// Fixture for sources that play without a device. The clips and the environment variable are in
// place before the harness loads the scene that names them. Broken.wav holds plain text, so S3
// names a file that exists but cannot be decoded.
struct SilentAudio : ::testing::Test {
  void SetUp() override {
    WriteWav(dir.path() / "TimeCountDown.wav", 10.f);
    WriteWav(dir.path() / "Loop.wav", 2.f);
    std::ofstream(dir.path() / "Broken.wav") << "not a sound";
    // The last argument makes this replace a value already set in the environment.
    setenv("STACKHOUSE_SOUNDS_DIR", dir.path().c_str(), 1);
    h = std::make_unique<Harness>();
    h->load_text(R"(<scene name="A"><object name="S1"><audio clip="TimeCountDown"/></object>
      <object name="S2"><audio clip="Loop" loop="1"/></object><object name="S3"><audio clip="Broken"/></object></scene>)");
  }
  void TearDown() override { unsetenv("STACKHOUSE_SOUNDS_DIR"); }
  // The name must belong to an object in the scene that has an audio source, because the result is
  // dereferenced without a check.
  AudioSource& src(const char* name) { return *find_object(name)->audio(); }
  TempDir dir;
  // Declared after dir, so it is destroyed first and the clips stay on disk for as long as the
  // harness lives.
  std::unique_ptr<Harness> h;
};

TEST_F(SilentAudio, PositionsAdvanceWithFramesAndPauseKeepsThem) {
  AudioSource& s = src("S1");
  EXPECT_FLOAT_EQ(s.length(), 10.f);
  s.play();
  h->seconds(3);
  EXPECT_TRUE(s.is_playing());
  EXPECT_NEAR(s.time(), 3.f, 0.02f);
  s.pause();
  h->seconds(2);
  EXPECT_FALSE(s.is_playing());
  EXPECT_NEAR(s.time(), 3.f, 0.02f) << "a paused source keeps its position";
  s.unpause();
  h->seconds(1);
  // 3 s before the pause plus 1 s after it; the 2 s spent paused add nothing.
  EXPECT_NEAR(s.time(), 4.f, 0.02f);
  // 9.5 s plus 1 s runs past the 10 s length, so the source stops and its position goes back to 0.
  s.set_time(9.5f);
  h->seconds(1);
  EXPECT_FALSE(s.is_playing()) << "a clip that is not looping ends";
  EXPECT_FLOAT_EQ(s.time(), 0.f);
  s.play();
  h->seconds(1);
  s.play();
  EXPECT_FLOAT_EQ(s.time(), 0.f) << "play restarts from the beginning";
}

TEST_F(SilentAudio, LoopingSourcesWrapAndBrokenClipsStaySilent) {
  AudioSource& loop = src("S2");
  loop.play();
  h->seconds(5);
  EXPECT_TRUE(loop.is_playing());
  // 5 s of a 2 s clip is two whole rounds and 1 s into the third.
  EXPECT_NEAR(loop.time(), 1.f, 0.02f);
  // One capture spans both plays of S3, so the second count still includes the first message and
  // would read 2 if it were repeated.
  LogCapture log;
  src("S3").play();
  EXPECT_FALSE(src("S3").is_playing());
  EXPECT_EQ(log.count("sound 'Broken' is missing or broken"), 1);
  src("S3").play();
  EXPECT_EQ(log.count("sound 'Broken' is missing or broken"), 1) << "said once";
}

TEST(Device, UrlSleepAndIdentifier) {
  Harness h;
  EXPECT_FALSE(screen_never_sleeps());
  set_screen_never_sleeps(true);
  EXPECT_TRUE(screen_never_sleeps());
  // The call reports failure, yet the address is still recorded for last_opened_url().
  EXPECT_FALSE(open_url("market://details?id=com.stackhouse.burgers")) << "headless has no browser";
  EXPECT_EQ(last_opened_url(), "market://details?id=com.stackhouse.burgers");
  EXPECT_EQ(application_id(), "com.stackhouse.burgers");
  EXPECT_EQ(screen_width(), 1080);
  EXPECT_EQ(screen_height(), 1920);
  EXPECT_THROW(android_activity().call_static("FlurryInGamePowerUsed", "TimeFreeze"), AndroidUnavailable);
}

TEST(Device, TheIdentifierIsTheEngineOptionsOne) {
  EngineOptions options;
  options.application_id = "org.example.test";
  Engine engine(options);
  EXPECT_EQ(application_id(), "org.example.test");
}

TEST(Ads, ScriptedServicesLoadFailFinishAndSkip) {
  ScriptedRewardedVideo video;
  // The callbacks append here in the order they fire, so the final comparison checks order as well
  // as content.
  std::vector<std::string> seen;
  RewardedVideoEvents ev;
  ev.loaded = [&] { seen.push_back("loaded"); };
  ev.failed_to_load = [&](const std::string& m) { seen.push_back("failed:" + m); };
  ev.rewarded = [&](double amount, const std::string& type) {
    seen.push_back("rewarded:" + type + ":" + std::to_string(static_cast<int>(amount)));
  };
  ev.closed = [&] { seen.push_back("closed"); };
  video.set_events(ev);
  // Applies to one load only: the next load, with nothing reset in between, reports loaded.
  video.fail_next_load = "No fill";
  video.load({}, "unit");
  EXPECT_FALSE(video.is_loaded());
  video.show();
  EXPECT_EQ(video.shows, 0) << "nothing to show";
  video.load({}, "unit");
  video.show();
  // A skipped video still closes but gives no reward, hence the last "closed" with no "rewarded"
  // before it.
  video.outcome = VideoOutcome::skip;
  video.load({}, "unit");
  video.show();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"failed:No fill", "loaded", "rewarded:coins:1", "closed", "loaded", "closed"}));

  ScriptedSecondAds second;
  std::vector<ShowResult> results;
  second.show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  // An advert that is not ready still calls back, with failed, so a caller is not left waiting.
  second.ready = false;
  second.show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::finished, ShowResult::failed}));
}

}  // namespace
}  // namespace sh::test
