#include "engine/headless/scripted_ads.h"

namespace sh {

void ScriptedRewardedVideo::load(const AdRequest&, const std::string& ad_unit_id) {
  ++loads;
  last_ad_unit = ad_unit_id;
  if (!fail_next_load.empty() || !loads_succeed) {
    const std::string message = fail_next_load.empty() ? "No fill" : fail_next_load;
    fail_next_load.clear();
    loaded_ = false;
    if (events_.failed_to_load) events_.failed_to_load(message);
    return;
  }
  loaded_ = true;
  if (events_.loaded) events_.loaded();
}

void ScriptedRewardedVideo::show() {
  if (!loaded_) return;
  ++shows;
  loaded_ = false;
  open_ = true;
  if (events_.opening) events_.opening();
  if (events_.started) events_.started();
  if (outcome == VideoOutcome::finish) finish();
  else if (outcome == VideoOutcome::skip) skip();
}

void ScriptedRewardedVideo::finish() {
  if (!open_) return;
  open_ = false;
  if (events_.rewarded) events_.rewarded(reward_amount, reward_type);
  if (events_.closed) events_.closed();
}

void ScriptedRewardedVideo::skip() {
  if (!open_) return;
  open_ = false;
  if (events_.closed) events_.closed();
}

void ScriptedInterstitial::load(const AdRequest&) {
  ++loads;
  loaded_ = loads_succeed;
  if (loaded_ && events_.loaded) events_.loaded();
  if (!loaded_ && events_.failed_to_load) events_.failed_to_load("No fill");
}

void ScriptedInterstitial::show() {
  if (!loaded_) return;
  ++shows;
  loaded_ = false;
  if (events_.opening) events_.opening();
  if (events_.closed) events_.closed();
}

std::unique_ptr<Interstitial> ScriptedFirstAds::create_interstitial(const std::string&) {
  auto i = std::make_unique<ScriptedInterstitial>();
  i->loads_succeed = interstitials_load;
  last_interstitial = i.get();
  return i;
}

void ScriptedSecondAds::show(const std::string& placement, std::function<void(ShowResult)> on_result) {
  last_placement = placement;
  if (on_result) on_result(ready ? result : ShowResult::failed);
}

ScriptedFirstAds& scripted_first_ads() {
  static ScriptedFirstAds ads;
  return ads;
}
ScriptedSecondAds& scripted_second_ads() {
  static ScriptedSecondAds ads;
  return ads;
}

FirstAdService& first_ad_service() { return scripted_first_ads(); }
SecondAdService& second_ad_service() { return scripted_second_ads(); }

}  // namespace sh
