// The ads manager with the scripted services: availability and grants by scene, menu and
// mode, loads and their failures, the fallback to the second service, skipped and failed
// videos, a reward reported twice, interstitials, "Remove ads".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "app/game_registry.h"
#include "championship/Timer.h"
#include "engine/headless/scripted_ads.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "menus/MenuManager.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "state/CooldownClock.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/kitchen/kitchen_fixture.h"
#include "tests/support/game_reset.h"

namespace game::test {
namespace {

// The full path from the scene's root. Tests that search from the canvas itself drop the first 7
// characters, "Canvas/".
const std::string kSpeedUp =
    "Canvas/Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/DeselectedHolder/ChefDeselected/"
    "ChefBlue/Available/ButtonSpeedUp";
// Searches that start at "Canvas/PopUps" drop the first 14 characters of this path,
// "Canvas/PopUps/".
const std::string kGoalOffer = "Canvas/PopUps/PopUpGoal/AnimationHolder/Body/WatchVideoHolder";

// What the ads manager relies on in the main menu, and nothing more.
const char* kMainScene = R"(
<scene name="MainScene">
  <controller name="HomeCoins" default="HomeCoinsIdle">
    <state name="HomeCoinsIdle" length="0"><track property="scale" keys="0:1"/></state>
    <state name="HomeCoinsWatchVideo" length="0.5"><track property="scale" keys="0:1 0.25:1.2 0.5:1"/></state>
  </controller>
  <object name="GameServicesLoader"><component class="GameServicesLoader"/></object>
  <object name="Canvas" stretch="1">
    <component class="MenuManager" currentMenu="Canvas/Menus/MainMenu"/>
    <object name="ChampionshipClock"><component class="Timer"/></object>
    <object name="Menus" stretch="1">
      <object name="MainMenu" stretch="1">
        <animator controller="PopUp"/><component class="Menu"/>
        <object name="AnimationHolder"><object name="CoinHomeHolder"><animator controller="HomeCoins"/>
          <object name="CoinHomeText"><text>0</text></object>
        </object></object>
      </object>
      <object name="ShopHolder" stretch="1"><object name="CoinShopText"><text>0</text></object></object>
      <object name="WorldChooserMenu" stretch="1" active="0">
        <animator controller="PopUp"/><component class="Menu"/>
        <object name="WorldChooseHolder"><object name="AnimationHolder"><object name="ModeHolder">
          <object name="DeselectedHolder">
            <object name="ChefDeselected"><image/><button interactable="0"/>
              <object name="ChefBlue"><image color="#808080ff"/>
                <object name="Available">
                  <object name="TimerText"><text>02:00:00</text></object>
                  <object name="ButtonSpeedUp" active="0"><image/><button/></object>
                </object>
              </object>
            </object>
          </object>
        </object></object></object>
      </object>
    </object>
  </object>
</scene>)";

// Loads the small main scene into a fresh harness and runs two frames, so the ads manager exists
// and its first load has been reported when a test begins. The game's static fields outlive a
// harness, so they are reset before the scene loads.
struct MainMenu {
  // `cooldown`: the championship's, saved at nine as the main menu opens (none when negative).
  explicit MainMenu(float cooldown = -1.f) {
    sh::register_game_components();
    ResetGameClassFields();
    // The saved cooldown has to be in the store before the scene loads, because the components
    // pick it up as they start. The saved moment equals the fixed clock, so no time has passed and
    // the whole cooldown is left.
    if (cooldown >= 0.f) {
      h.engine().fix_clock("2026-06-01 09:00:00");
      h.engine().prefs().set_float("ChefTimer", cooldown);
      h.engine().prefs().set_string("VremeQuit", "2026-06-01 09:00:00");
    }
    h.load_text(kMainScene);
    h.frames(2);
  }
  AdsManager& ads() { return *AdsManager::Instance(); }
  // As a menu of its own, or (as the game opens it) as a pop-up over the main menu, which
  // stays the current menu.
  void OpenWorldChooser(bool as_popup = false) {
    // A failed ASSERT in a helper leaves only the helper: the calling test would run on, with the
    // failure recorded.
    ASSERT_EQ(h.run(std::string("call Canvas MenuManager ") + (as_popup ? "ShowPopUpMenu" : "ShowMenu") +
                    " Canvas/Menus/WorldChooserMenu"),
              "ok");
    h.frames(1);
  }
  // A source that is missing, or has no audio, counts as not playing.
  bool Playing(const char* sound) {
    sh::Object* o = h.at(std::string("SoundManager/Sources/") + sound);
    return o && o->audio() && o->audio()->is_playing();
  }
  sh::test::Harness h;
};

// Makes no video available from either service.
void NoVideos() {
  // Only a flag changes on the second service, with no event of its own, so the tests run at least
  // a frame after this before they look at the result.
  sh::scripted_second_ads().ready = false;
  sh::scripted_first_ads().video.withdraw("No fill");
}

TEST(AdsManagerLife, SurvivesTheSceneAndInitialisesBothServicesWithOneLoadEach) {
  MainMenu m;
  AdsManager* ads = AdsManager::Instance();
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->object().name(), "AdsManager");
  EXPECT_EQ(sh::scripted_first_ads().initialized_with, "stackhouse-house");
  EXPECT_EQ(sh::scripted_second_ads().initialized_with, "stackhouse-house-2");
  EXPECT_EQ(sh::scripted_first_ads().video.loads, 1);
  EXPECT_EQ(sh::scripted_first_ads().video.last_ad_unit, "house-rewarded");
  m.h.world().load_now("Showcase", nullptr);
  m.h.frames(1);
  // The same pointer after another scene has loaded shows that the manager was neither destroyed
  // with the first scene nor made anew.
  EXPECT_EQ(AdsManager::Instance(), ads) << "kept alive";
}

TEST(AdsAvailability, TheSpeedUpButtonInTheMainMenuFollowsTheVideos) {
  MainMenu m;
  EXPECT_EQ(m.h.run("active " + kSpeedUp + "/.."), "ok 0") << "the world chooser is closed";
  // The button's own flag is read here, because the closed world chooser hides the button whatever
  // that flag says.
  EXPECT_TRUE(m.h.at("Canvas")->find(kSpeedUp.substr(7))->active_self()) << "the loaded event showed it";
  NoVideos();
  m.h.frames(1);
  EXPECT_FALSE(m.h.at("Canvas")->find(kSpeedUp.substr(7))->active_self()) << "the failed load hid it";
  sh::scripted_second_ads().ready = true;
  // No frame runs between the change and the check, so this call alone has to refresh the button.
  m.ads().IsVideoRewardAvailable();
  EXPECT_TRUE(m.h.at("Canvas")->find(kSpeedUp.substr(7))->active_self()) << "the second service counts";
}

// The real game from its intro: a video that fails to load while the intro is up hides
// the main menu's watch-video controls once it opens (the speed-up and the shop's free
// coins), and they follow every later change of readiness without being asked.
TEST(AdsAvailability, TheMainMenusVideoControlsFollowWhatHappenedDuringTheIntroAndEveryChange) {
  sh::register_game_components();
  ResetGameClassFields();
  sh::test::Harness h;
  ASSERT_TRUE(h.world().load_now("Intro", nullptr));
  h.frames(2);
  ASSERT_EQ(sh::active_scene_name(), "Intro");
  ASSERT_TRUE(AdsManager::Instance()) << "the services start with the intro";
  // The videos go before the main scene exists. Its controls therefore cannot have heard the
  // failure and must take their state from the services when the scene opens.
  NoVideos();
  // Waits at most 1200 frames for the intro to hand over; the assertion after the loop reports a
  // main scene that never came.
  for (int i = 0; i < 60 * 20 && sh::active_scene_name() != "MainScene"; ++i) h.frames(1);
  ASSERT_EQ(sh::active_scene_name(), "MainScene");
  h.frames(1);
  const std::string shop = "Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/VideoCoinsButton";
  // A missing object counts as not shown, so a wrong path would satisfy the first two checks. The
  // later checks that expect true prove that both paths exist.
  auto shown = [&](const std::string& below_canvas) {
    sh::Object* o = h.at("Canvas")->find(below_canvas);
    return o && o->active_self();
  };
  EXPECT_FALSE(shown(kSpeedUp.substr(7))) << "no video since the intro";
  EXPECT_FALSE(shown(shop));
  sh::scripted_second_ads().ready = true;  // the second service's placement comes in
  h.frames(1);
  EXPECT_TRUE(shown(kSpeedUp.substr(7)));
  EXPECT_TRUE(shown(shop));
  // The second service was made ready just before, so this one command has to leave both services
  // without a video for the two controls to go.
  ASSERT_EQ(h.run("ads video fail"), "ok");
  h.frames(1);
  EXPECT_FALSE(shown(kSpeedUp.substr(7)));
  EXPECT_FALSE(shown(shop));
}

// In a level the goal pop-up's extra-time offer stays while either service can show a
// video, and goes as soon as neither can, with no event to tell.
TEST(AdsAvailability, TheGoalPopUpsOfferFollowsBothServices) {
  Kitchen kc(1, 3);
  sh::Object* offer = kc.h.at("Canvas/PopUps")->find(kGoalOffer.substr(14));
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->active_self());
  sh::scripted_first_ads().video.withdraw("No fill");
  kc.h.frames(1);
  EXPECT_TRUE(offer->active_self()) << "the second service still has a video";
  sh::scripted_second_ads().ready = false;
  kc.h.frames(1);
  EXPECT_FALSE(offer->active_self());
}

TEST(AdsAvailability, EveryModeOfTheKitchen) {
  struct Case {
    int mode;
    bool available;
    bool watched_before;
    bool offer_shown;
    bool champ_available;
  };
  // Mode 1 alone shows the goal offer, and only with a video at hand and none watched before. Mode
  // 0 alone raises videoChampAvailable, and only with a video. Mode 2 has neither, with or without
  // a video.
  const Case cases[] = {
      {1, true, false, true, false},   {1, false, false, false, false}, {1, true, true, false, false},
      {0, true, false, false, true},   {0, false, false, false, false}, {2, true, false, false, false},
      {2, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.available ? " with a video" : " without"));
    // Each row gets a new kitchen with the services ready again: the fourth row needs a video
    // although the second row took them away.
    Kitchen kc(c.mode, 1);
    if (!c.available) NoVideos();
    kc.h.frames(1);
    // Set after the kitchen has started and run a frame, so that nothing done at the start
    // overwrites it, and before the call that has to take it into account.
    LevelGenerator::timeVideoWatched = c.watched_before;
    AdsManager::Instance()->IsVideoRewardAvailable();
    EXPECT_EQ(kc.h.at(kGoalOffer) != nullptr && kc.h.at("Canvas/PopUps")->find(kGoalOffer.substr(14))->active_self(),
              c.offer_shown);
    EXPECT_EQ(LevelGenerator::videoChampAvailable, c.champ_available);
  }
}

TEST(AdsAvailability, OtherScenesAreLeftAlone) {
  sh::register_game_components();
  ResetGameClassFields();
  sh::test::Harness h;
  h.load_text(
      R"(<scene name="Splash"><object name="GameServicesLoader"><component class="GameServicesLoader"/></object></scene>)");
  h.frames(2);
  // The flag is cleared by hand and the mode set to 0, the one in which a kitchen would raise it.
  // With a video ready, a manager that did not look at the scene would turn it true.
  LevelGenerator::videoChampAvailable = false;
  GlobalVariables::GameplayMode = 0;
  AdsManager::Instance()->IsVideoRewardAvailable();
  EXPECT_FALSE(LevelGenerator::videoChampAvailable);
}

// ---- grants -------------------------------------------------------------------------------

TEST(AdsGrant, HomeCoinsInTheMainMenuCountUpAndOnlyTheSecondServicePlaysTheCoinsSound) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "second service" : "first service");
    MainMenu m;
    GlobalVariables::coins = 250;
    // Assigning the coins directly does not touch the label, so it is given the same starting
    // amount for the count to begin from.
    m.h.at("CoinHomeText")->text()->set_text("250");
    // Taking away the first service's video is what sends the request to the second; otherwise the
    // first one serves it.
    if (second) sh::scripted_first_ads().video.withdraw("No fill");
    m.h.frames(1);
    m.ads().ShowVideoReward(0);
    if (second) {
      EXPECT_EQ(sh::scripted_second_ads().last_placement, "rewardedVideo") << "the fallback";
    }
    m.h.frames(1);
    // The balance and the saved value gain the whole 100 at once, while the label follows in
    // steps: 260 after this frame and 350 within the next second.
    EXPECT_EQ(GlobalVariables::coins, 350);
    EXPECT_EQ(sh::prefs().get_int("coins"), 350);
    EXPECT_EQ(m.Playing("Coins"), second);
    EXPECT_EQ(m.h.at("CoinHomeHolder")->animator()->current_state(), "HomeCoinsWatchVideo");
    EXPECT_EQ(m.h.at("CoinHomeText")->text()->text(), "260") << "the label counts up";
    m.h.seconds(1.0);
    EXPECT_EQ(m.h.at("CoinHomeText")->text()->text(), "350");
  }
}

TEST(AdsGrant, TheShopOverTheMainMenuPaysCoinsAndShowsThemOnItsCounter) {
  MainMenu m(5400.f);
  m.ads().ShowVideoReward(0);
  m.h.frames(1);
  EXPECT_EQ(GlobalVariables::coins, 100);
  EXPECT_EQ(m.h.at("CoinShopText")->text()->text(), "100");
  // The comparison can be exact because the fixed clock has not moved. A speed-up would have taken
  // off 1800 seconds and left 3600.
  EXPECT_EQ(CooldownClock::Left(), 5400.f) << "no speed-up from the shop";
}

TEST(AdsGrant, AnotherMenuOfTheMainSceneShortensTheChampionshipCooldown) {
  // A video takes 1800 seconds off, never below 0. With the minute that passes first, 5400 ends at
  // 3540, and 1861 at 1, still waiting by one second. 1860 ends at exactly 0, which opens the
  // mode, and 1200 stops at 0 as well.
  struct Case {
    float before, after;
    int played;
    bool available_now;
  };
  // What is left after the video, when the minute before it had not passed.
  for (const Case c :
       {Case{5400, 3600, 0, false}, Case{1861, 61, 0, false}, Case{1860, 0, 1, true}, Case{1200, 0, 1, true}})
    for (const bool popup : {false, true}) {
      SCOPED_TRACE("cooldown " + std::to_string(c.before) + (popup ? ", the chooser over the main menu" : ""));
      MainMenu m(c.before);
      // As a pop-up the chooser leaves the main menu current, so a grant that went by the current
      // menu alone would pay coins here. Both ways of opening it must shorten the cooldown
      // instead.
      m.OpenWorldChooser(popup);
      // The clock jumps without any frame in between, so the reward has to work from the time that
      // has really passed, not from a value last counted in a frame.
      m.h.engine().move_clock(60);  // the cooldown ran on for a minute before the video
      m.ads().ShowVideoReward(0);
      m.h.frames(1);
      const float after = c.after > 0.f ? c.after - 60.f : 0.f;
      EXPECT_EQ(Timer::counterTime, after);
      EXPECT_EQ(sh::prefs().get_float("ChefTimer"), after);
      // The default of -1 differs from both expected values, so a key that was never written fails
      // the check too.
      EXPECT_EQ(sh::prefs().get_int("ChefPlayed", -1), c.played);
      // The time left already has the minute taken off. Stored beside the old moment, it would
      // have that same minute taken off again at the next reading.
      EXPECT_EQ(sh::prefs().get_string("VremeQuit"), sh::format_general(m.h.engine().clock().now()))
          << "the time left and its moment are written together";
      sh::Object* chef = m.h.at("ChefDeselected");
      // Despite its name, this object holds the countdown and the speed-up button, so it is shown
      // while the mode is still waiting and hidden once it can be played.
      EXPECT_EQ(chef->find("ChefBlue/Available")->active_self(), !c.available_now);
      EXPECT_EQ(chef->button()->interactable, c.available_now);
      // Full white replaces the scene's grey, #808080, once the mode is open.
      EXPECT_EQ(chef->find("ChefBlue")->image()->color == (sh::Color{1, 1, 1, 1}), c.available_now);
      EXPECT_EQ(GlobalVariables::coins, 0) << "no coins in another menu";
    }
}

TEST(AdsGrant, TheKitchenGrantsExtraTimeInTheLevelModeAndTheChampionshipVideoOtherwise) {
  for (const int mode : {1, 0, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Kitchen kc(mode, 1);
    if (mode == 1) {
      EXPECT_EQ(kc.h.run("active " + kGoalOffer), "ok 1");
    }
    AdsManager::Instance()->ShowVideoReward(0);
    kc.h.frames(1);
    if (mode == 1) {
      EXPECT_TRUE(LevelGenerator::timeVideoWatched);
      EXPECT_EQ(kc.Text("TimerText"), "01:15");
      EXPECT_EQ(kc.h.component<LevelTimer>("LevelTimer")->counterTime, 75.f) << "set to 75, not raised by it";
      EXPECT_EQ(kc.h.run("active " + kGoalOffer), "ok 0");
      EXPECT_FALSE(LevelGenerator::videoChampWatched);
      // Asks again after the reward: timeVideoWatched is now set, and it must keep the offer
      // hidden even though the services can show another video.
      AdsManager::Instance()->IsVideoRewardAvailable();
      EXPECT_EQ(kc.h.run("active " + kGoalOffer), "ok 0") << "offered once per level";
    } else {
      // Not while a burger's offer is up: the better odds are only ever this offer's.
      EXPECT_FALSE(LevelGenerator::videoChampWatched);
      EXPECT_FALSE(LevelGenerator::timeVideoWatched);
      EXPECT_FALSE(
          kc.h.at("Canvas/PopUps")->find("ChefChampionshipMenu/AnimationHolder/WaitingForJudgesHolder")->active_self());
    }
  }
}

// ---- services ----------------------------------------------------------------------------------

TEST(AdsServices, AFailedLoadIsNotRetriedButTheSecondServiceStillServes) {
  Kitchen kc(0, 1);
  sh::ScriptedRewardedVideo& video = sh::scripted_first_ads().video;
  // The load made at the start has already succeeded, so this affects only the later ones. The
  // first show still works, and the load asked for at its close is the one that fails.
  video.loads_succeed = false;
  AdsManager& ads = *AdsManager::Instance();
  ads.ShowVideoReward(0);  // the video loaded at start; its close asks for the next, which fails
  kc.h.frames(2);          // the close, then the failure it brought
  EXPECT_EQ(video.loads, 2);
  EXPECT_TRUE(LevelGenerator::videoChampAvailable) << "the failed load leaves the offer: the second service serves it";
  LevelGenerator::videoChampWatched = false;
  // Two seconds of frames give a delayed retry time to show itself; the count must stay at 2, one
  // load from the start and one from the close.
  kc.h.seconds(2.0);
  EXPECT_EQ(video.loads, 2) << "no second try";
  EXPECT_TRUE(ads.isVideoAvaiable()) << "the second service is ready";
  ads.ShowVideoReward(0);
  kc.h.frames(1);
  EXPECT_EQ(sh::scripted_second_ads().last_placement, "rewardedVideo");
  EXPECT_FALSE(ads.rewardPending) << "the second service's video was granted";
  EXPECT_EQ(video.loads, 2);
  // The second request went to the other service, so the first service's count of shows stays at
  // the one video it had.
  EXPECT_EQ(video.shows, 1);
}

TEST(AdsServices, SkippedAndFailedVideosGrantNothing) {
  struct Case {
    const char* name;
    bool first_loaded;
    sh::VideoOutcome outcome;
    sh::ShowResult second;
  };
  // The first row leaves the first service loaded, so that service shows the video and skips it.
  // The other two rows withdraw its video, so the second service is asked and its own result
  // counts.
  const Case cases[] = {
      {"first service, skipped", true, sh::VideoOutcome::skip, sh::ShowResult::finished},
      {"second service, skipped", false, sh::VideoOutcome::finish, sh::ShowResult::skipped},
      {"second service, failed", false, sh::VideoOutcome::finish, sh::ShowResult::failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Kitchen kc(0, 1);
    sh::scripted_first_ads().video.outcome = c.outcome;
    sh::scripted_second_ads().result = c.second;
    if (!c.first_loaded) sh::scripted_first_ads().video.withdraw("No fill");
    kc.h.frames(1);
    AdsManager::Instance()->ShowVideoReward(0);
    kc.h.frames(2);
    EXPECT_FALSE(LevelGenerator::videoChampWatched);
    if (c.first_loaded) {
      // One load comes from the start and one from the close, which follows a skipped video just
      // as it follows a watched one.
      EXPECT_EQ(sh::scripted_first_ads().video.loads, 2) << "closed: the next one loads";
    }
  }
}

// A service that reports a watched video twice, as some do.
class DoubleReporting final : public sh::FirstAdService, public sh::RewardedVideo {
 public:
  void initialize(const std::string&) override {}
  // The service is its own video, so the handlers the manager sets and the show it asks for meet
  // in this one object.
  sh::RewardedVideo& rewarded_video() override { return *this; }
  std::unique_ptr<sh::Interstitial> create_interstitial(const std::string&) override { return nullptr; }
  void set_events(sh::RewardedVideoEvents e) override { events = std::move(e); }
  // The load finishes inside the call. The handler is tested first because a load may come before
  // any events have been set.
  void load(const sh::AdRequest&, const std::string&) override {
    loaded = true;
    if (events.loaded) events.loaded();
  }
  bool is_loaded() const override { return loaded; }
  void show() override {
    // Cleared before the events go out, so that a load made in answer to the close is not wiped
    // out afterwards.
    loaded = false;
    events.rewarded(1, "coins");
    events.rewarded(1, "coins");
    events.closed();
  }
  sh::RewardedVideoEvents events;
  bool loaded = false;
};

TEST(AdsServices, AVideoReportedTwiceGrantsOnce) {
  MainMenu m;
  DoubleReporting twice;
  // There is no second service here, so every reward counted in this test comes from the double
  // reporter.
  sh::install_ad_services(&twice, nullptr);
  // The manager was set up with the scripted services when the scene started; running this again
  // puts its handlers on the new one.
  m.ads().InitializeAds();
  m.h.frames(1);
  m.ads().ShowVideoReward(0);
  EXPECT_EQ(GlobalVariables::coins, 0) << "events reach the game on the frame loop";
  m.h.frames(1);
  // Both reports of the one video have arrived by now; counting each of them would have given 200.
  EXPECT_EQ(GlobalVariables::coins, 100);
  m.ads().ShowVideoReward(0);  // the reloaded video, watched again: a new reward
  m.h.frames(1);
  EXPECT_EQ(GlobalVariables::coins, 200);
  // `twice` is declared after `m` and so destroyed before it. Uninstalling it here keeps the
  // installed pointer from outliving the object while the scene is torn down.
  sh::install_ad_services(nullptr, nullptr);
}

TEST(AdsServices, AnInterstitialAskedForBeforeItHasLoadedStartsALoadAndRemoveAdsShowsNone) {
  MainMenu m;
  // The interstitial the manager made at its start. The test keeps this pointer throughout and
  // follows its counts of loads and shows.
  sh::ScriptedInterstitial* card = sh::scripted_first_ads().last_interstitial();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->loads, 1);
  // Set after the first load has succeeded, so there is still one to show; the loads asked for
  // from here on fail.
  card->loads_succeed = false;
  m.ads().ShowInterstitial();  // the one loaded at start
  m.h.frames(1);
  EXPECT_EQ(card->shows, 1);
  EXPECT_EQ(card->loads, 2) << "closed: the next one is asked for, and fails";
  m.ads().ShowInterstitial();
  EXPECT_EQ(card->shows, 1) << "nothing loaded, nothing shown";
  EXPECT_EQ(card->loads, 3) << "a new load instead";
  card->loads_succeed = true;
  // This is the fourth load. It succeeds but shows nothing by itself, so a loaded interstitial is
  // waiting when the ads are removed.
  m.ads().ShowInterstitial();  // loads it
  EXPECT_TRUE(card->is_loaded());
  GlobalVariables::removeAds = true;
  // Both ways in are tried, through the menu manager and straight to the ads manager, and neither
  // may show the loaded interstitial.
  ASSERT_EQ(m.h.run("call Canvas MenuManager ShowInterstitial"), "ok");
  m.ads().ShowInterstitial();
  EXPECT_EQ(card->shows, 1) << "no ads once they are removed";
  GlobalVariables::removeAds = false;
  ASSERT_EQ(m.h.run("call Canvas MenuManager ShowInterstitial"), "ok");
  // The interstitial loaded earlier now shows without a new load, which proves that the flag held
  // it back and not the lack of one.
  EXPECT_EQ(card->shows, 2);
}

}  // namespace
}  // namespace game::test
