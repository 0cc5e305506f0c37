/*
 * Runs two ad services side by side and turns their callbacks into work done on the frame loop.
 * created() starts both services and the first loads; from then on a service callback only appends
 * an event to events_, and update() runs the matching handler. A rewarded video goes from
 * ShowVideoReward() through one of the services to GrantReward() or place.notWatched, with
 * rewardPending tying the show to its outcome. controlsShown keeps the last answer given to the
 * controls, so that update() can tell when it has gone stale. RequestRewardedVideo() uses the
 * pointer that InitializeAds() fetches, so it cannot come first.
 */
#include "ads/AdsManager.h"

#include <sstream>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "state/GlobalVariables.h"

namespace game {
namespace {

// Stream formatting keeps whole amounts short: 10.0 gives "10", where std::to_string would give
// "10.000000".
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
  // A search that finds nothing stores null, so the next call searches again.
  instance = sh::find_component<AdsManager>();
  return instance.get();
}

void AdsManager::created() {
  object().set_name("AdsManager");
  sh::keep_alive(&object());
  instance = this;
  // The app, game and ad ids are read during this call, so they have to be filled in before
  // created() runs.
  InitializeAds();
}

// Can run twice, from destroyed() and again from the destructor, so each step has to bear
// repeating.
void AdsManager::Release() {
  // The services may outlive this component (or, at exit, go before it): their listeners
  // stay with them and find it gone. Nothing here calls into a service.
  *self_ = nullptr;
  // The video object belongs to the service; the pointer is only forgotten here, not deleted.
  rewardedVideoFirstProvider = nullptr;
  // A component created later takes over the shared instance, so an older one that ends must not
  // clear it.
  if (instance.object_id() == object().id()) instance = nullptr;
}

void AdsManager::Queue(const std::weak_ptr<AdsManager*>& self, std::function<void(AdsManager&)> event) {
  // Two ways of being gone are covered: lock() fails once self_ itself is destroyed, and the inner
  // pointer is null after Release() while the component's memory still exists.
  if (auto alive = self.lock(); alive && *alive) {
    AdsManager* ads = *alive;
    ads->events_.push_back([ads, event = std::move(event)] { event(*ads); });
  }
}

std::function<void()> AdsManager::Later(std::function<void(AdsManager&)> event) {
  // Holds a weak pointer rather than this, so a listener that stays with its service neither keeps
  // self_ alive nor reaches a component that has ended.
  return [self = std::weak_ptr<AdsManager*>(self_), event = std::move(event)] { Queue(self, event); };
}

void AdsManager::update() {
  // A handler may show the next ad, whose events queue behind these.
  std::vector<std::function<void()>> now;
  // Handlers run from a separate vector because an event queued meanwhile could reallocate events_
  // in the middle of the loop. Such an event waits for the next update().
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
  // Has to be set before RequestRewardedVideo(), which uses the pointer without a null check.
  rewardedVideoFirstProvider = &first.rewarded_video();
  RequestRewardedVideo();
  sh::second_ad_service().initialize(secondProviderGameId);
  RequestInterstitial();
}

void AdsManager::RequestRewardedVideo() {
  sh::RewardedVideoEvents ev;
  ev.loaded = Later([](AdsManager& a) { a.HandleVideoLoadedFirstProvider(); });
  ev.failed_to_load = [self = std::weak_ptr<AdsManager*>(self_)](const std::string& m) {
    // The message is copied into the event, since the reference need not outlast the callback and
    // the handler runs later, in update().
    Queue(self, [m](AdsManager& a) { a.HandleVideoFailedToLoadFirstProvider(m); });
  };
  ev.opening = Later([](AdsManager& a) { a.HandleVideoOpenedFirstProvider(); });
  ev.started = Later([](AdsManager& a) { a.HandleVideoStartedFirstProvider(); });
  ev.rewarded = [self = std::weak_ptr<AdsManager*>(self_)](double amount, const std::string& type) {
    Queue(self, [amount, type](AdsManager& a) { a.HandleVideoRewardedFirstProvider(amount, type); });
  };
  ev.closed = Later([](AdsManager& a) { a.HandleVideoClosedFirstProvider(); });
  ev.leaving_application = Later([](AdsManager& a) { a.HandleVideoLeftApplicationFirstProvider(); });
  // Listeners go in before load(), so that no event of this load can come too early for them.
  rewardedVideoFirstProvider->set_events(std::move(ev));
  videoRequestFirstProvider = sh::AdRequest{};
  rewardedVideoFirstProvider->load(videoRequestFirstProvider, videoFirstProviderId);
}

void AdsManager::RequestInterstitial() {
  // Assigning here destroys any interstitial held from an earlier request.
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
    // Nothing is shown this time: the call only starts a load, and the caller has to ask again.
    // This is also how loading resumes after a failed load, as HandleOnAdFailedToLoad() only logs.
    interstitialFirstProvider->load(interstitialRequestFirstProvider);
  }
}

// The argument is ignored. The first service is preferred, and the second is asked only when the
// first has no video loaded. With neither ready, notWatched is called at once, not through the
// event queue.
void AdsManager::ShowVideoReward(int) {
  if (rewardedVideoFirstProvider && rewardedVideoFirstProvider->is_loaded()) {
    ShowVideoFirstProvider();
  } else if (sh::second_ad_service().is_ready(secondProviderVideoPlacementId)) {
    ShowVideoSecondProvider();
  } else {
    sh::log("ShowVideoReward: no video is ready");
    if (place.notWatched) place.notWatched();
  }
}

void AdsManager::ShowVideoFirstProvider() {
  // Checked again for direct callers, so that rewardPending is not raised for a video that is
  // never shown.
  if (!rewardedVideoFirstProvider || !rewardedVideoFirstProvider->is_loaded()) return;
  rewardPending = true;
  rewardedVideoFirstProvider->show();
}

void AdsManager::ShowVideoSecondProvider() {
  // Raised before show(), so it is in place by the time the result is handled. This service
  // reports the outcome as one ShowResult instead of separate reward and close events.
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

// Returns nothing despite its name: the answer goes to the controls.
void AdsManager::IsVideoRewardAvailable() { WatchVideoControls(isVideoAvaiable()); }

void AdsManager::WatchVideoControls(bool available) {
  // Recorded even when the place has no controls callback. For example, after true was recorded
  // and the only video was shown, update() finds false, passes it on once, and then both sides
  // agree again.
  controlsShown = available;
  if (place.controls) place.controls(available);
}

// ---- the reward -------------------------------------------------------------------------------

void AdsManager::GrantReward(bool secondProvider) {
  // One reward per shown video: a service that reports completion twice pays once.
  if (!rewardPending) {
    sh::log_warning("AdsManager: this video's reward has been granted already");
    return;
  }
  // Cleared before the callback: if watched starts another video, the flag raised for that one
  // must survive.
  rewardPending = false;
  if (place.watched) place.watched(secondProvider);
}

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
  // Amount and type are only logged; what the player gets is up to place.watched.
  sh::log("HandleRewardBasedVideoRewarded event received for " + Amount(amount) + " " + type);
  GrantReward(false);
}

void AdsManager::HandleVideoClosedFirstProvider() {
  sh::log("HandleRewardBasedVideoClosed event received");
  // Closed before its reward: skipped.
  if (rewardPending && place.notWatched) place.notWatched();
  // Loads the next video with the same request and id, whether or not this one paid.
  if (rewardedVideoFirstProvider) rewardedVideoFirstProvider->load(videoRequestFirstProvider, videoFirstProviderId);
}

void AdsManager::HandleVideoLeftApplicationFirstProvider() {
  sh::log("HandleRewardBasedVideoLeftApplication event received");
}

void AdsManager::HandleShowResultSecondProvider(sh::ShowResult result) {
  switch (result) {
    case sh::ShowResult::finished:
      sh::log("Video completed - Offer a reward to the player");
      // GrantReward() clears rewardPending itself; the other two cases clear it by hand, before
      // notWatched, which may start another video.
      GrantReward(true);
      break;
    case sh::ShowResult::skipped:
      rewardPending = false;
      sh::log_warning("Video was skipped - Do NOT reward the player");
      if (place.notWatched) place.notWatched();
      break;
    case sh::ShowResult::failed:
      rewardPending = false;
      sh::log_error("Video failed to show");
      if (place.notWatched) place.notWatched();
      break;
  }
}

}  // namespace game
