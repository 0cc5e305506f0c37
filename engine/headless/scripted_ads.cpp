/*
 * Turns ad loads and shows into immediate callbacks chosen by script fields. Events run before
 * load or show returns, so a listener can be called back inside its own call. A successful load
 * allows one show, which uses it up. The service accessors give the installed service or else a
 * process-wide scripted one, and script_ads changes the scripted ones unless a hook takes the
 * command.
 */
#include "engine/headless/scripted_ads.h"

namespace sh {

void ScriptedRewardedVideo::load(const AdRequest&, const std::string& ad_unit_id) {
  ++loads;
  last_ad_unit = ad_unit_id;
  if (!fail_next_load.empty() || !loads_succeed) {
    // Copied before the clear below, since the message serves one load only; with loads_succeed
    // true, the load after it succeeds.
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
  // Both flags change before the events run, so a listener that calls load from one of them keeps
  // its new video.
  loaded_ = false;
  open_ = true;
  if (events_.opening) events_.opening();
  if (events_.started) events_.started();
  if (outcome == VideoOutcome::finish)
    finish();
  else if (outcome == VideoOutcome::skip)
    skip();
}

void ScriptedRewardedVideo::finish() {
  if (!open_) return;
  // Cleared before the events, so a finish or skip called from a listener returns at once and the
  // reward is given once.
  open_ = false;
  if (events_.rewarded) events_.rewarded(reward_amount, reward_type);
  if (events_.closed) events_.closed();
}

void ScriptedRewardedVideo::skip() {
  if (!open_) return;
  open_ = false;
  if (events_.closed) events_.closed();
}

// Replacing the whole object also drops the listener, so set_events is needed again before any
// event is heard.
void ScriptedRewardedVideo::reset() { *this = ScriptedRewardedVideo(); }

void ScriptedRewardedVideo::withdraw(const std::string& message) {
  loads_succeed = false;
  loaded_ = false;
  if (events_.failed_to_load) events_.failed_to_load(message);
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
  // Shares the cell that the interstitial's destructor sets to null, so last_interstitial() gives
  // null once the caller has destroyed it.
  last_ = i->self_;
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

namespace {
FirstAdService* g_first = nullptr;
SecondAdService* g_second = nullptr;
}  // namespace

void install_ad_services(FirstAdService* first, SecondAdService* second) {
  g_first = first;
  g_second = second;
}

// A single installed service is enough to make this false.
bool scripted_ads_installed() { return !g_first && !g_second; }

namespace {
AdScriptHook& script_hook() {
  static AdScriptHook hook;
  return hook;
}
}  // namespace

void set_ad_script_hook(AdScriptHook hook) { script_hook() = std::move(hook); }

std::string script_ads(const std::string& what, const std::string& how) {
  if (script_hook()) return script_hook()(what, how);
  ScriptedFirstAds& first = scripted_first_ads();
  ScriptedSecondAds& second = scripted_second_ads();
  ScriptedRewardedVideo& video = first.video;
  if (what == "video") {
    if (how == "finish" || how == "skip" || how == "hold") {
      video.outcome = how == "finish" ? VideoOutcome::finish
                      : how == "skip" ? VideoOutcome::skip
                                      : VideoOutcome::stay_open;
      // The second service answers at once and cannot stay open, so hold counts as finished there.
      second.result = how == "skip" ? ShowResult::skipped : ShowResult::finished;
      // The outcome set above governs later shows; these calls end a video already held open and
      // otherwise do nothing.
      if (how == "finish") video.finish();
      if (how == "skip") video.skip();
      return {};
    }
    if (how == "fail") {
      second.ready = false;
      video.withdraw("No fill");
      return {};
    }
    return "a video can finish, skip, fail or hold";
  }
  if (what == "interstitial") {
    if (how != "load" && how != "fail") return "an interstitial can load or fail";
    first.interstitials_load = how == "load";
    // Each interstitial copies the flag when it is made, so the one still alive has to be told
    // separately.
    if (ScriptedInterstitial* card = first.last_interstitial()) card->loads_succeed = first.interstitials_load;
    return {};
  }
  return "ads video ... or ads interstitial ...";
}

FirstAdService& first_ad_service() { return g_first ? *g_first : scripted_first_ads(); }
SecondAdService& second_ad_service() { return g_second ? *g_second : scripted_second_ads(); }

void reset_scripted_ads() {
  install_ad_services(nullptr, nullptr);
  set_ad_script_hook({});
  // The scripted services are function statics that last as long as the process, so their state
  // has to be put back by hand.
  ScriptedFirstAds& first = scripted_first_ads();
  first.video.reset();
  first.interstitials_load = true;
  first.initialized_with.clear();
  ScriptedSecondAds& second = scripted_second_ads();
  second.ready = true;
  second.result = ShowResult::finished;
  second.last_placement.clear();
}

}  // namespace sh
