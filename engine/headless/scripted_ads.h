// The advertising services of the headless build and of tests: nothing is shown; a
// test (or the console) decides what happens. By default every load succeeds at once
// and a shown video plays to the end at once (opening, started, rewarded, closed).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads.h"

namespace sh {

enum class VideoOutcome { finish, skip, stay_open };

class ScriptedRewardedVideo final : public RewardedVideo {
 public:
  void set_events(RewardedVideoEvents events) override { events_ = std::move(events); }
  void load(const AdRequest&, const std::string& ad_unit_id) override;
  bool is_loaded() const override { return loaded_; }
  void show() override;

  // Script.
  std::string fail_next_load;  // non-empty: the next load fails with this message
  bool loads_succeed = true;
  VideoOutcome outcome = VideoOutcome::finish;
  double reward_amount = 1;
  std::string reward_type = "coins";
  // For a video left open (stay_open): end it now.
  void finish();
  void skip();
  bool open() const { return open_; }
  // The video on hand is gone and every later load fails: a failed load event now.
  void withdraw(const std::string& message);
  // As a fresh process has it: nothing loaded or open, no listener, the default script.
  void reset();
  int loads = 0, shows = 0;
  std::string last_ad_unit;

 private:
  RewardedVideoEvents events_;
  bool loaded_ = false;
  bool open_ = false;
};

class ScriptedInterstitial final : public Interstitial {
 public:
  ~ScriptedInterstitial() override { *self_ = nullptr; }
  void set_events(InterstitialEvents events) override { events_ = std::move(events); }
  void load(const AdRequest&) override;
  bool is_loaded() const override { return loaded_; }
  void show() override;
  bool loads_succeed = true;
  int loads = 0, shows = 0;

 private:
  friend class ScriptedFirstAds;
  InterstitialEvents events_;
  bool loaded_ = false;
  std::shared_ptr<ScriptedInterstitial*> self_ = std::make_shared<ScriptedInterstitial*>(this);
};

class ScriptedFirstAds final : public FirstAdService {
 public:
  void initialize(const std::string& app_id) override { initialized_with = app_id; }
  RewardedVideo& rewarded_video() override { return video; }
  std::unique_ptr<Interstitial> create_interstitial(const std::string& ad_unit_id) override;
  ScriptedRewardedVideo video;
  std::string initialized_with;
  // The last interstitial made (owned by the caller), while it lives.
  ScriptedInterstitial* last_interstitial() const { return last_ ? *last_ : nullptr; }
  std::shared_ptr<ScriptedInterstitial*> last_;
  bool interstitials_load = true;
};

class ScriptedSecondAds final : public SecondAdService {
 public:
  void initialize(const std::string& game_id) override { initialized_with = game_id; }
  bool is_ready(const std::string&) const override { return ready; }
  void show(const std::string& placement, std::function<void(ShowResult)> on_result) override;
  bool ready = true;
  ShowResult result = ShowResult::finished;
  std::string initialized_with, last_placement;
};

ScriptedFirstAds& scripted_first_ads();
ScriptedSecondAds& scripted_second_ads();

// The services first_ad_service() and second_ad_service() return: the scripted ones
// unless others are installed (the desktop's house services). Null puts the scripted
// one back. Install before the ads manager is created: it takes its services then.
void install_ad_services(FirstAdService* first, SecondAdService* second);
bool scripted_ads_installed();

// The console's `ads` command: what the installed services do next.
//   video finish (the default) | skip | hold: how a shown video ends; hold leaves it
//     open until `video finish` or `video skip`, which also end a video held open;
//   video fail: the video on hand is withdrawn, later loads fail and the second
//     service has none either;
//   interstitial load | fail: whether interstitials load.
// Empty when done, otherwise what is wrong. Services other than the scripted ones take
// the command through the hook they install.
std::string script_ads(const std::string& what, const std::string& how);
using AdScriptHook = std::function<std::string(const std::string& what, const std::string& how)>;
void set_ad_script_hook(AdScriptHook hook);

// The ad services as a fresh process has them: the scripted ones installed, no hook, and
// their scripts and records back to their first state (tests and the bot's runs in one
// process start from here).
void reset_scripted_ads();

}  // namespace sh
