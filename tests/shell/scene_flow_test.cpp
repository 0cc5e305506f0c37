// The start-up scenes: the splash screen's start counter and progress bar, the loading
// scene's choice of the next scene, and the intro handing over to the splash screen.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>

#include "app/game_registry.h"
#include "audio/SoundManager.h"
#include "engine/scene_file.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "shell/GameServicesLoader.h"
#include "shell/IntroLoading.h"
#include "shell/LoadingScript.h"
#include "shell/SplashScene.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game::test {
namespace {

// Scene text names its components by class, as in class="SplashScene", so this has to run before a
// scene is loaded. Both fixtures call it first in SetUp.
void RegisterShell() {
  sh::register_game_components();
  sh::register_component<IntroLoading>();
  sh::register_component<SplashScene>();
  sh::register_component<LoadingScript>();
  sh::register_component<SoundManager>();  // the services may carry the sound manager
}

// A load whose progress the test sets.
class FakeLoad : public sh::AsyncSceneLoad {
 public:
  float progress() const override { return value; }
  // Stays false even at progress 1, so the fake never reports a finished load and the test can go
  // on setting values.
  bool done() const override { return false; }
  const std::string& scene_name() const override { return name_; }
  const std::string& error() const override { return error_; }
  // Public so that the test can change it through its own pointer while the splash screen holds
  // the same object.
  float value = 0.f;

 private:
  std::string name_ = "MainScene", error_;
};

// The 0.15 fill is the value the tests below expect for a bar that has not moved yet; change them
// together. The component sits on "Canvas" because the fixture's splash() looks for it there.
const char* kSplash = R"(<scene name="Splash"><object name="Canvas">
  <component class="SplashScene"/>
  <object name="ProgressBar"><image sprite="ui/bar_fill" fill-method="horizontal" fill="0.15"/></object>
</object></scene>)";

const char* kLoading = R"(<scene name="LoadingGamePlayScene"><object name="Canvas">
  <component class="LoadingScript"/></object></scene>)";

// Scenes are read from a folder of the test's own, so whether "MainScene" and "GamePlay"
// exist is the test's choice.
struct SceneFlow : ::testing::Test {
  // The assets folder is a program-wide setting, so the old path is kept before it is replaced.
  // The harness comes last, once the components, the static game fields and the folder are all in
  // place.
  void SetUp() override {
    RegisterShell();
    ResetGameClassFields();
    saved_assets = sh::assets_dir();
    std::filesystem::create_directories(assets.path() / "scenes");
    sh::set_assets_dir(assets.path().string());
    h = std::make_unique<sh::test::Harness>();
  }
  // The harness goes first, while the folder it was built with is still set; then the old path
  // returns for the tests that follow.
  void TearDown() override {
    h.reset();
    sh::set_assets_dir(saved_assets);
  }
  // A scene file with `objects` empty objects under one root.
  void WriteScene(const std::string& name, int objects = 1) {
    std::ofstream f(assets.path() / "scenes" / (name + ".xml"));
    f << "<scene name=\"" << name << "\"><object name=\"" << name << "Root\">";
    for (int i = 0; i < objects; ++i) f << "<object name=\"O" << i << "\"/>";
    f << "</object></scene>";
  }
  // Dereferences the lookup unchecked, so call it only while a scene with a SplashScene on
  // "Canvas" is active. Fill() likewise needs a "ProgressBar" with an image.
  SplashScene& splash() { return *h->component<SplashScene>("Canvas"); }
  float Fill() { return h->at("ProgressBar")->image()->fill_amount(); }

  sh::test::TempDir assets;
  std::string saved_assets;
  std::unique_ptr<sh::test::Harness> h;
};

TEST_F(SceneFlow, SplashCountsApplicationStartsInTheStore) {
  struct Case {
    std::optional<int> stored;
    int expected;
  };
  // An empty store counts as zero starts, so the first start gives 1, just as a stored 0 does; 2
  // becomes 3. INT_MAX stays as it is, since adding one would overflow an int.
  for (Case c : {Case{{}, 1}, Case{2, 3}, Case{0, 1}, Case{41, 42}, Case{INT_MAX, INT_MAX}}) {
    // Destroys the previous harness before the next is built; assigning alone would have both
    // alive for a moment. Each case needs its own store, or the count left by the case before
    // would be found instead of c.stored.
    h.reset();
    h = std::make_unique<sh::test::Harness>();
    // Stored before the scene loads, because the count is raised as the splash screen starts.
    if (c.stored) h->engine().prefs().set_int("appStartedNumber", *c.stored);
    h->load_text(kSplash);
    h->frames(1);
    EXPECT_EQ(splash().appStartedNumber, c.expected) << (c.stored ? *c.stored : -1);
    // The fallback of -1 equals none of the expected counts, so a key that was never written fails
    // here.
    EXPECT_EQ(h->engine().prefs().get_int("appStartedNumber", -1), c.expected);
    EXPECT_EQ(splash().sceneToLoad, "MainScene");
  }
}

TEST_F(SceneFlow, SplashBarKeepsItsFillUntilTheLoadPasses49Percent) {
  h->load_text(kSplash);
  h->frames(1);
  ASSERT_EQ(splash().progressBar, h->at("ProgressBar")->image());
  auto load = std::make_shared<FakeLoad>();
  // This fixture's folder holds no MainScene, so no real load is running that could move the bar
  // or change the scene; the fake alone drives it.
  splash().progress = load;
  struct Step {
    float progress, fill;
  };
  // In order: the bar never goes back below what it showed, since it only moves above 0.49.
  const Step steps[] = {{0.f, 0.15f}, {0.3f, 0.15f}, {0.49f, 0.15f}, {0.5f, 0.5f},
                        {0.9f, 0.9f}, {0.3f, 0.9f},  {1.f, 1.f}};
  // The limit itself does not count: 0.49 still shows 0.15, and 0.5 makes the bar jump straight to
  // 0.5. A later 0.3 is under the limit, so the bar rests at the 0.9 it had.
  for (Step s : steps) {
    load->value = s.progress;
    h->frames(1);
    EXPECT_FLOAT_EQ(Fill(), s.fill) << "at progress " << s.progress;
  }
}

TEST_F(SceneFlow, SplashLoadsTheMainSceneInTheBackgroundWhileTheBarFollows) {
  // Sixty objects make the load long enough to be seen on both sides of 49 percent; the counters
  // at the end check that it was.
  WriteScene("MainScene", 60);
  h->load_text(kSplash);
  h->frames(1);
  ASSERT_NE(splash().progress, nullptr) << "the load began when the splash screen started";
  // The load moves at the end of a frame; the bar reads it in the next frame's update.
  int below = 0, above = 0, frames = 1;
  // Holds the progress as it stood after the last frame, which is what the bar should show after
  // the next one. Comparing with the current progress would be a frame too early.
  float seen = splash().progress->progress();
  while (frames < 120) {
    h->frames(1);
    ++frames;
    // Leaves before Fill() and splash() are used again, since the written MainScene has neither a
    // ProgressBar nor a Canvas.
    if (sh::active_scene_name() != "Splash") break;
    if (seen > 0.49f) {
      EXPECT_FLOAT_EQ(Fill(), seen);
      ++above;
    } else {
      EXPECT_FLOAT_EQ(Fill(), 0.15f) << "at progress " << seen;
      ++below;
    }
    seen = splash().progress->progress();
  }
  EXPECT_EQ(sh::active_scene_name(), "MainScene");
  EXPECT_GT(below, 0);
  EXPECT_GT(above, 0);
  EXPECT_GT(frames, 3) << "the load ran over several frames";
}

TEST_F(SceneFlow, SplashWithoutAMainSceneSaysSoOnceAndStays) {
  sh::LogCapture log;
  h->load_text(kSplash);
  // Long enough for a repeated attempt to show up as a second log line.
  h->seconds(3);
  EXPECT_EQ(sh::active_scene_name(), "Splash");
  EXPECT_EQ(log.count("the splash screen cannot load 'MainScene'"), 1);
  EXPECT_EQ(splash().progress, nullptr);
  EXPECT_FLOAT_EQ(Fill(), 0.15f);
}

TEST_F(SceneFlow, LoadingSceneLoadsWhatSceneToLoadAsksForAfterOneSecond) {
  // Both targets exist, so a case that stays on the loading scene does so because of its number
  // and not for want of a file.
  WriteScene("MainScene");
  WriteScene("GamePlay");
  struct Case {
    int scene_to_load;
    const char* expected;
  };
  // 0 leads to the main menu and 1 to 3 to the game; the numbers just outside that range, -1 and
  // 4, and the distant 7 load nothing.
  const Case cases[] = {{0, "MainScene"},
                        {1, "GamePlay"},
                        {2, "GamePlay"},
                        {3, "GamePlay"},
                        {7, "LoadingGamePlayScene"},
                        {-1, "LoadingGamePlayScene"},
                        {4, "LoadingGamePlayScene"}};
  for (const Case& c : cases) {
    GlobalVariables::SceneToLoad = c.scene_to_load;
    sh::LogCapture log;
    // Also brings the loading scene back after a case that moved on to another one.
    h->load_text(kLoading);
    h->seconds(0.9);
    EXPECT_EQ(sh::active_scene_name(), "LoadingGamePlayScene") << c.scene_to_load << ": nothing before the second";
    // 0.9 and 0.15 make 1.05 seconds, so the two checks stand on either side of the one-second
    // wait.
    h->seconds(0.15);
    EXPECT_EQ(sh::active_scene_name(), c.expected) << c.scene_to_load;
    h->seconds(2);
    EXPECT_EQ(sh::active_scene_name(), c.expected) << c.scene_to_load;
    EXPECT_FALSE(log.has_fragment("cannot load")) << c.scene_to_load;
  }
}

TEST_F(SceneFlow, LoadingSceneAsksForAMissingMainSceneAndStays) {
  GlobalVariables::SceneToLoad = 0;
  sh::LogCapture log;
  h->load_text(kLoading);
  h->seconds(1.1);
  EXPECT_EQ(sh::active_scene_name(), "LoadingGamePlayScene");
  EXPECT_EQ(log.count("the loading screen cannot load 'MainScene'"), 1);
  h->seconds(2);
  // The shorter fragment also catches a second complaint in other words.
  EXPECT_EQ(log.count("cannot load"), 1) << "asked once";
}

// ---- the game's own scene files -------------------------------------------------------

struct GameScenes : ::testing::Test {
  void SetUp() override {
    RegisterShell();
    ResetGameClassFields();
  }
  // A plain member, so it is built before SetUp registers the components; that is early enough
  // because each test loads its scene later. The assets folder is left alone here, so the game's
  // own scene files are read.
  sh::test::Harness h;
};

TEST_F(GameScenes, IntroMakesTheServicesAndHandsOverToTheSplashAfterItsAnimation) {
  ASSERT_TRUE(h.world().load_now("Intro", nullptr));
  h.frames(1);
  sh::Object* first = h.world().scene_roots().front().get();
  EXPECT_NE(first->get_component<GameServicesLoader>(), nullptr) << "the first root makes the services";
  EXPECT_NE(GlobalVariables::Instance(), nullptr);
  sh::Object* intro = h.at("Canvas/Intro");
  ASSERT_NE(intro, nullptr);
  EXPECT_NE(intro->get_component<IntroLoading>(), nullptr);
  ASSERT_NE(intro->animator(), nullptr);
  EXPECT_EQ(intro->animator()->current_state(), "Intro");
  EXPECT_EQ(h.at("Canvas/Intro/Logo")->image()->sprite.name, "ui/logo");
  h.seconds(1);
  EXPECT_NEAR(h.at("Canvas/Intro/Logo")->local_scale().x, 1.f, 1e-4f) << "the logo has popped in";
  h.seconds(0.8);
  EXPECT_EQ(sh::active_scene_name(), "Intro") << "the intro lasts about two seconds";
  // The splash screen may load the main menu within a few frames: look at the frame the
  // intro ends.
  for (int f = 0; f < 30 && sh::active_scene_name() == "Intro"; ++f) h.frames(1);
  EXPECT_EQ(sh::active_scene_name(), "Splash");
  EXPECT_NE(GlobalVariables::Instance(), nullptr) << "the game state outlives the intro";
}

TEST_F(GameScenes, SplashSceneHasItsBarTitleAndLoadsTheMainScene) {
  sh::LogCapture log;
  ASSERT_TRUE(h.world().load_now("Splash", nullptr));
  h.frames(1);
  sh::Object* bar = h.at("ProgressBar");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->image(), nullptr);
  EXPECT_EQ(bar->image()->fill_method, sh::FillMethod::horizontal);
  EXPECT_LT(bar->image()->fill_amount(), 0.49f) << "the bar shows its own fill until the load passes 49 %";
  SplashScene* s = h.component<SplashScene>("Canvas");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->progressBar, bar->image());
  EXPECT_EQ(s->appStartedNumber, 1);
  EXPECT_EQ(h.run("text Canvas/Title"), "ok STACKHOUSE");
  EXPECT_EQ(h.run("text Canvas/LoadingText"), "ok Loading...");
  h.seconds(2);
  // The expected end depends on whether the assets folder holds a main scene: the splash either
  // moves on to it or stays and logs once.
  if (std::filesystem::exists(sh::scene_path("MainScene"))) {
    EXPECT_EQ(sh::active_scene_name(), "MainScene");
  } else {
    EXPECT_EQ(sh::active_scene_name(), "Splash");
    EXPECT_EQ(log.count("the splash screen cannot load 'MainScene'"), 1);
  }
}

// The splash holds the intro's last picture: the logo, its sparkles, the name and the
// tagline stand where the intro leaves them, so the change of scene shows no jump (the
// splash showed them elsewhere for a fifth of a second).
TEST_F(GameScenes, TheSplashShowsTheIntrosLastPictureWhereTheIntroLeavesIt) {
  ASSERT_TRUE(h.world().load_now("Intro", nullptr));
  // Paths relative to a parent: the intro keeps these objects under "Canvas/Intro/", the splash
  // directly under "Canvas/".
  const char* const parts[] = {"Logo", "Title", "Tagline", "Sparkles/Left", "Sparkles/Right", "Sparkles/Top"};
  auto boxes = [&](const std::string& prefix) {
    std::vector<std::string> out;
    for (const char* part : parts) out.push_back(h.run("rect " + prefix + part));
    return out;
  };
  // Just short of the intro's two seconds, so its picture is all but final; the 0.1 that follows
  // crosses into the splash.
  h.seconds(1.98);
  ASSERT_EQ(sh::active_scene_name(), "Intro");
  const std::vector<std::string> intro = boxes("Canvas/Intro/");
  h.seconds(0.1);
  ASSERT_EQ(sh::active_scene_name(), "Splash");
  h.frames(1);
  const std::vector<std::string> splash = boxes("Canvas/");
  for (size_t i = 0; i < intro.size(); ++i) {
    SCOPED_TRACE(parts[i]);
    // Skips the "ok " of each answer, leaving the numbers of the rectangle to be read one by one.
    std::istringstream a(intro[i].substr(3)), b(splash[i].substr(3));
    ASSERT_EQ(intro[i].substr(0, 3), "ok ") << intro[i];
    ASSERT_EQ(splash[i].substr(0, 3), "ok ") << splash[i];
    for (int k = 0; k < 4; ++k) {
      // Not coordinates: x is the intro's number and y the splash's number at the same place k in
      // the answer.
      float x = 0, y = 0;
      a >> x;
      b >> y;
      // Two units: the sparkles still turn their last degree in the intro's last frames.
      EXPECT_NEAR(x, y, 2.f) << intro[i] << " | " << splash[i];
    }
  }
}

TEST_F(GameScenes, LoadingSceneBouncesItsBurgerAndStaysForAnUnknownScene) {
  // 7 picks no scene, so the loading screen stays up while its animation is sampled.
  GlobalVariables::SceneToLoad = 7;
  ASSERT_TRUE(h.world().load_now("LoadingGamePlayScene", nullptr));
  h.frames(1);
  EXPECT_NE(h.component<LoadingScript>("Canvas"), nullptr);
  sh::Object* spinner = h.at("Canvas/Spinner");
  ASSERT_NE(spinner, nullptr);
  ASSERT_NE(spinner->animator(), nullptr);
  EXPECT_EQ(spinner->animator()->current_state(), "Bounce");
  // Start beyond any real position, so the first frame sets both. Only the distance between them
  // is checked, which does not depend on where in its hop the burger starts.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    h.frames(1);
    const float y = h.at("Canvas/Spinner/Burger")->local_position().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_GT(highest - lowest, 50.f) << "the burger hops";
  // Runs well past the one second after which a known number would have changed the scene.
  h.seconds(2);
  EXPECT_EQ(sh::active_scene_name(), "LoadingGamePlayScene");
}

}  // namespace
}  // namespace game::test
