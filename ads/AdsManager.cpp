#include "ads/AdsManager.h"

#include <sstream>

#include "audio/SoundManager.h"
#include "championship/Championship.h"
#include "championship/Timer.h"
#include "kitchen/LevelGenerator.h"
#include "kitchen/LevelTimer.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "state/GlobalVariables.h"

namespace game {
namespace {

constexpr const char* kSpeedUpButton =
    "Menus/WorldChooserMenu/WorldChooseHolder/AnimationHolder/ModeHolder/DeselectedHolder/ChefDeselected/ChefBlue/"
    "Available/ButtonSpeedUp";
constexpr const char* kShopVideo = "Menus/ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/VideoCoinsButton";
constexpr const char* kGoalOffer = "PopUpGoal/AnimationHolder/Body/WatchVideoHolder";

std::string Amount(double amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

}  // namespace

void AdsManager::bind(sh::ClassBinder<AdsManager>& b) {
  SH_OP(b, InitializeAds);
  SH_OP(b, RequestRewardedVideo);
  SH_OP(b, RequestInterstitial);
  SH_OP(b, ShowInterstitial);
  SH_OP(b, ShowInterstitialFirstProvider);
  SH_OP(b, ShowVideoReward);
  SH_OP(b, ShowVideoFirstProvider);
  SH_OP(b, ShowVideoSecondProvider);
  SH_OP(b, IsVideoRewardAvailable);
  SH_FIELD(b, firstProviderAppID);
  SH_FIELD(b, interstitialFirstProviderId);
  SH_FIELD(b, videoFirstProviderId);
  SH_FIELD(b, secondProviderGameId);
  SH_FIELD(b, secondProviderVideoPlacementId);
  SH_FIELD(b, rewardPending);
  SH_STATE(b, instance);
}

AdsManager* AdsManager::Instance() {
  if (AdsManager* live = instance.get()) return live;
  instance = sh::find_component<AdsManager>();
  return instance.get();
}

void AdsManager::created() {
  object().set_name("AdsManager");
  sh::keep_alive(&object());
  instance = this;
  InitializeAds();
}

void AdsManager::Release() {
  // The services may outlive this component (or, at exit, go before it): their listeners
  // stay with them and find it gone. Nothing here calls into a service.
  *self_ = nullptr;
  rewardedVideoFirstProvider = nullptr;
  if (instance.object_id() == object().id()) instance = nullptr;
}

void AdsManager::Queue(const std::weak_ptr<AdsManager*>& self, std::function<void(AdsManager&)> event) {
  if (auto alive = self.lock(); alive && *alive) {
    AdsManager* ads = *alive;
    ads->events_.push_back([ads, event = std::move(event)] { event(*ads); });
  }
}

std::function<void()> AdsManager::Later(std::function<void(AdsManager&)> event) {
  return [self = std::weak_ptr<AdsManager*>(self_), event = std::move(event)] { Queue(self, event); };
}

void AdsManager::update() {
  // A handler may show the next ad, whose events queue behind these.
  std::vector<std::function<void()>> now;
  now.swap(events_);
  for (auto& e : now) e();
  // The controls follow readiness however it changes: the second service tells nothing
  // when its placement comes and goes, and a shown video is no longer on hand.
  if (controlsShown && *controlsShown != isVideoAvaiable()) IsVideoRewardAvailable();
}

// ---- initialisation ----------------------------------------------------------------------

void AdsManager::InitializeAds() {
  sh::FirstAdService& first = sh::first_ad_service();
  first.initialize(firstProviderAppID);
  rewardedVideoFirstProvider = &first.rewarded_video();
  RequestRewardedVideo();
  sh::second_ad_service().initialize(secondProviderGameId);
  RequestInterstitial();
}

void AdsManager::RequestRewardedVideo() {
  sh::RewardedVideoEvents ev;
  ev.loaded = Later([](AdsManager& a) { a.HandleVideoLoadedFirstProvider(); });
  ev.failed_to_load = [self = std::weak_ptr<AdsManager*>(self_)](const std::string& m) {
    Queue(self, [m](AdsManager& a) { a.HandleVideoFailedToLoadFirstProvider(m); });
  };
  ev.opening = Later([](AdsManager& a) { a.HandleVideoOpenedFirstProvider(); });
  ev.started = Later([](AdsManager& a) { a.HandleVideoStartedFirstProvider(); });
  ev.rewarded = [self = std::weak_ptr<AdsManager*>(self_)](double amount, const std::string& type) {
    Queue(self, [amount, type](AdsManager& a) { a.HandleVideoRewardedFirstProvider(amount, type); });
  };
  ev.closed = Later([](AdsManager& a) { a.HandleVideoClosedFirstProvider(); });
  ev.leaving_application = Later([](AdsManager& a) { a.HandleVideoLeftApplicationFirstProvider(); });
  rewardedVideoFirstProvider->set_events(std::move(ev));
  videoRequestFirstProvider = sh::AdRequest{};
  rewardedVideoFirstProvider->load(videoRequestFirstProvider, videoFirstProviderId);
}

void AdsManager::RequestInterstitial() {
  interstitialFirstProvider = sh::first_ad_service().create_interstitial(interstitialFirstProviderId);
  if (!interstitialFirstProvider) return;
  sh::InterstitialEvents ev;
  ev.loaded = Later([](AdsManager& a) { a.HandleOnAdLoaded(); });
  ev.failed_to_load = [self = std::weak_ptr<AdsManager*>(self_)](const std::string& m) {
    Queue(self, [m](AdsManager& a) { a.HandleOnAdFailedToLoad(m); });
  };
  ev.opening = Later([](AdsManager& a) { a.HandleOnAdOpened(); });
  ev.closed = Later([](AdsManager& a) { a.HandleOnAdClosed(); });
  ev.leaving_application = Later([](AdsManager& a) { a.HandleOnAdLeavingApplication(); });
  interstitialFirstProvider->set_events(std::move(ev));
  interstitialRequestFirstProvider = sh::AdRequest{};
  interstitialFirstProvider->load(interstitialRequestFirstProvider);
}

// ---- showing --------------------------------------------------------------------------------

void AdsManager::ShowInterstitial() {
  // The menus ask only while ads are on; this holds for every other caller too.
  if (GlobalVariables::removeAds) {
    sh::log("ShowInterstitial: ads are removed");
    return;
  }
  ShowInterstitialFirstProvider();
}

void AdsManager::ShowInterstitialFirstProvider() {
  if (!interstitialFirstProvider) return;
  if (interstitialFirstProvider->is_loaded()) {
    interstitialFirstProvider->show();
  } else {
    interstitialFirstProvider->load(interstitialRequestFirstProvider);
  }
}

void AdsManager::ShowVideoReward(int) {
  if (rewardedVideoFirstProvider && rewardedVideoFirstProvider->is_loaded()) {
    ShowVideoFirstProvider();
  } else if (sh::second_ad_service().is_ready(secondProviderVideoPlacementId)) {
    ShowVideoSecondProvider();
  } else {
    sh::log("ShowVideoReward: no video is ready");
    Championship::VideoNotWatched();
  }
}

void AdsManager::ShowVideoFirstProvider() {
  if (!rewardedVideoFirstProvider || !rewardedVideoFirstProvider->is_loaded()) return;
  rewardPending = true;
  rewardedVideoFirstProvider->show();
}

void AdsManager::ShowVideoSecondProvider() {
  rewardPending = true;
  sh::second_ad_service().show(secondProviderVideoPlacementId,
                               [self = std::weak_ptr<AdsManager*>(self_)](sh::ShowResult r) {
                                 Queue(self, [r](AdsManager& a) { a.HandleShowResultSecondProvider(r); });
                               });
}

bool AdsManager::isVideoAvaiable() const {
  if (sh::second_ad_service().is_ready(secondProviderVideoPlacementId)) return true;
  return rewardedVideoFirstProvider && rewardedVideoFirstProvider->is_loaded();
}

void AdsManager::IsVideoRewardAvailable() { WatchVideoControls(isVideoAvaiable()); }

void AdsManager::WatchVideoControls(bool available) {
  controlsShown = available;
  const std::string& scene = sh::active_scene_name();
  if (scene == "MainScene") {
    sh::Object* canvas = sh::find_object("Canvas");
    for (const char* control : {kSpeedUpButton, kShopVideo})
      if (sh::Object* button = canvas ? canvas->find(control) : nullptr) button->set_active(available);
  } else if (scene == "GamePlay") {
    const int mode = GlobalVariables::GameplayMode;
    if (mode == 1) {
      sh::Object* popups = sh::find_object("PopUps");
      if (sh::Object* offer = popups ? popups->find(kGoalOffer) : nullptr)
        offer->set_active(available && !LevelGenerator::timeVideoWatched);
    } else if (mode == 0) {
      LevelGenerator::videoChampAvailable = available;
    }
  }
}

// ---- the reward -------------------------------------------------------------------------------

void AdsManager::GrantReward(bool secondProvider) {
  // One reward per shown video: a service that reports completion twice pays once.
  if (!rewardPending) {
    sh::log_warning("AdsManager: this video's reward has been granted already");
    return;
  }
  rewardPending = false;
  const std::string& scene = sh::active_scene_name();
  if (scene == "MainScene") {
    sh::Object* canvas = sh::find_object("Canvas");
    MenuManager* menus = canvas ? canvas->get_component<MenuManager>() : nullptr;
    const bool home = menus && menus->currentMenu && menus->currentMenu->name().find("MainMenu") != std::string::npos;
    // The world chooser opens over the main menu as a pop-up, so the main menu stays the
    // current menu there; its video is the mode row's speed-up, not the home coins.
    sh::Object* chooser = canvas ? canvas->find("Menus/WorldChooserMenu") : nullptr;
    Menu* chooser_menu = chooser ? chooser->get_component<Menu>() : nullptr;
    const bool modes_open = chooser && chooser->active_in_hierarchy() && chooser_menu && chooser_menu->IsOpen();
    if (!home || modes_open) {
      SpeedUpChampionship();
      return;
    }
    if (secondProvider) {
      if (SoundManager* sound = SoundManager::Instance()) sound->Play_Coins();
    }
    sh::Object* label = sh::find_object("CoinHomeText");
    if (GlobalVariables* state = GlobalVariables::Instance())
      start_routine(state->moneyCounter(100, label ? label->text() : nullptr), "moneyCounter");
    if (sh::Object* holder = sh::find_object("CoinHomeHolder"); holder && holder->animator())
      holder->animator()->play("HomeCoinsWatchVideo");
    // The shop's video item pays here too (the shop opens over the main menu): its own
    // counter shows the new balance.
    if (sh::Object* shop = sh::find_object("CoinShopText"); shop && shop->text())
      shop->text()->set_text(std::to_string(GlobalVariables::coins));
  } else if (scene == "GamePlay") {
    if (GlobalVariables::GameplayMode == 1) {
      LevelGenerator::timeVideoWatched = true;
      if (sh::Object* offer = sh::find_object(kGoalOffer)) offer->set_active(false);
      if (sh::Object* t = sh::find_object("TimerText"); t && t->text()) t->text()->set_text("01:15");
      if (sh::Object* o = sh::find_object("LevelTimer"))
        if (LevelTimer* clock = o->get_component<LevelTimer>()) clock->counterTime = LevelTimer::kVideoClock;
    } else {
      LevelGenerator::videoChampWatched = true;
      if (sh::Object* o = sh::find_object("LevelGenerator"))
        if (LevelGenerator* kitchen = o->get_component<LevelGenerator>()) kitchen->CloseWatchVideoReview();
    }
  }
}

void AdsManager::SpeedUpChampionship() { Timer::SpeedUp(); }

// ---- handlers -------------------------------------------------------------------------------

void AdsManager::HandleOnAdLoaded() { sh::log("HandleAdLoaded event received"); }

void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
  sh::log("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleOnAdOpened() { sh::log("HandleAdOpened event received"); }

void AdsManager::HandleOnAdClosed() {
  sh::log("HandleAdClosed event received");
  if (interstitialFirstProvider) interstitialFirstProvider->load(interstitialRequestFirstProvider);
}

void AdsManager::HandleOnAdLeavingApplication() { sh::log("HandleAdLeftApplication event received"); }

void AdsManager::HandleVideoLoadedFirstProvider() {
  sh::log("HandleRewardBasedVideoLoaded event received");
  WatchVideoControls(true);
}

void AdsManager::HandleVideoFailedToLoadFirstProvider(const std::string& message) {
  sh::log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  // The buttons fall back to the second service, which may still have one.
  WatchVideoControls(isVideoAvaiable());
}

void AdsManager::HandleVideoOpenedFirstProvider() { sh::log("HandleRewardBasedVideoOpened event received"); }
void AdsManager::HandleVideoStartedFirstProvider() { sh::log("HandleRewardBasedVideoStarted event received"); }

void AdsManager::HandleVideoRewardedFirstProvider(double amount, const std::string& type) {
  sh::log("HandleRewardBasedVideoRewarded event received for " + Amount(amount) + " " + type);
  GrantReward(false);
}

void AdsManager::HandleVideoClosedFirstProvider() {
  sh::log("HandleRewardBasedVideoClosed event received");
  // Closed before its reward: skipped.
  if (rewardPending) Championship::VideoNotWatched();
  if (rewardedVideoFirstProvider) rewardedVideoFirstProvider->load(videoRequestFirstProvider, videoFirstProviderId);
}

void AdsManager::HandleVideoLeftApplicationFirstProvider() {
  sh::log("HandleRewardBasedVideoLeftApplication event received");
}

void AdsManager::HandleShowResultSecondProvider(sh::ShowResult result) {
  switch (result) {
    case sh::ShowResult::finished:
      sh::log("Video completed - Offer a reward to the player");
      GrantReward(true);
      break;
    case sh::ShowResult::skipped:
      rewardPending = false;
      sh::log_warning("Video was skipped - Do NOT reward the player");
      Championship::VideoNotWatched();
      break;
    case sh::ShowResult::failed:
      rewardPending = false;
      sh::log_error("Video failed to show");
      Championship::VideoNotWatched();
      break;
  }
}

}  // namespace game
