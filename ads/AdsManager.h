// The ads manager: the one scene-surviving component that talks to the two advertising
// services (platform/ads.h). It keeps an interstitial and a rewarded video of the first
// service loaded, shows or hides the watch-video controls of the scene the player is in,
// shows ads on request and grants a watched video's reward. What the controls are and what
// a reward does is not the ads manager's business: the game hands it a VideoPlace (the
// menus do, for every scene), which decides from where the player is when the video
// completes (the scene, the open menu, the game mode), so one video button per place is
// enough.
//
// Service events are queued as they arrive and handled in update(), on the frame loop,
// whatever the service calls them from. A video button falls back to the second service
// when the first has no video loaded. A skipped or failed video grants nothing, and a
// video grants once however often its service reports completion.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/component.h"

namespace game {

// Where videos are offered: the watch-video controls of the scene the player is in, and
// what a video does when it was watched to the end or not. Each may be empty.
struct VideoPlace {
  std::function<void(bool available)> controls;
  std::function<void(bool secondProvider)> watched;
  std::function<void()> notWatched;
};

class AdsManager : public sh::Component {
 public:
  SH_COMPONENT(AdsManager)
  static void bind(sh::ClassBinder<AdsManager>& b);

  // The remembered instance, or else the first one found among the loaded objects.
  static AdsManager* Instance();

  // Names its object "AdsManager", keeps it alive and initialises both services.
  void created() override;
  // Handles the service events that arrived since the last frame.
  void update() override;
  void destroyed() override { Release(); }
  // Also when the world goes without destroying its objects one by one.
  ~AdsManager() override { Release(); }

  void InitializeAds();
  void RequestRewardedVideo();
  void RequestInterstitial();
  void ShowInterstitial();
  void ShowInterstitialFirstProvider();
  void ShowVideoReward(int ID);
  void ShowVideoFirstProvider();
  void ShowVideoSecondProvider();
  void IsVideoRewardAvailable();
  bool isVideoAvaiable() const;

  // ---- handlers
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
  void HandleVideoLoadedFirstProvider();
  void HandleVideoFailedToLoadFirstProvider(const std::string& message);
  void HandleVideoOpenedFirstProvider();
  void HandleVideoStartedFirstProvider();
  void HandleVideoRewardedFirstProvider(double amount, const std::string& type);
  void HandleVideoClosedFirstProvider();
  void HandleVideoLeftApplicationFirstProvider();
  void HandleShowResultSecondProvider(sh::ShowResult result);

  // Shows or hides the watch-video controls of the place the player is in. Each scene's
  // menu manager asks at start, the video's load events apply it, and update() applies it
  // again whenever readiness changes.
  void WatchVideoControls(bool available);
  // Grants the reward of a completed video, once, as the place decides.
  void GrantReward(bool secondProvider);

  // Where videos are offered; handed over by the game when its components are registered
  // (which keeps it as its default: see MenuManager::OfferVideos).
  static inline VideoPlace place;

  std::string firstProviderAppID;
  std::string interstitialFirstProviderId;
  std::string videoFirstProviderId;
  std::string secondProviderGameId;
  std::string secondProviderVideoPlacementId = "rewardedVideo";
  std::unique_ptr<sh::Interstitial> interstitialFirstProvider;
  sh::RewardedVideo* rewardedVideoFirstProvider = nullptr;
  sh::AdRequest interstitialRequestFirstProvider;
  sh::AdRequest videoRequestFirstProvider;
  // A video has been shown and its reward not yet granted.
  bool rewardPending = false;
  // What the controls were last told (none before the first time).
  std::optional<bool> controlsShown;

  static inline sh::Handle<AdsManager> instance;

 private:
  // Lets go of the services' listeners and of the shared instance.
  void Release();
  // A service callback: the event is queued for update(), and dropped once this component
  // is gone.
  std::function<void()> Later(std::function<void(AdsManager&)> event);
  static void Queue(const std::weak_ptr<AdsManager*>& self, std::function<void(AdsManager&)> event);
  std::vector<std::function<void()>> events_;
  std::shared_ptr<AdsManager*> self_ = std::make_shared<AdsManager*>(this);
};

}  // namespace game
