/*
 * Runs the splash screen through one shared handle: start() counts the start and launches the
 * routine, the routine puts the running load into the handle, and update() reads it each frame to
 * move the bar.
 */
#include "shell/SplashScene.h"

#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/Saturating.h"
#include "state/SavedValues.h"

namespace game {

void SplashScene::bind(sh::ClassBinder<SplashScene>& b) {
  SH_ROUTINE(b, LoadScene);
  SH_FIELD(b, appStartedNumber);
  SH_FIELD(b, progressBar);
  SH_FIELD(b, sceneToLoad);
  sh::needs(b).image("ProgressBar", &SplashScene::progressBar);
}

void SplashScene::start() {
  sceneToLoad = "MainScene";
  if (!progressBar) sh::log_error("the splash screen has no \"ProgressBar\" with an image; its bar stays as it is");

  sh::Prefs& store = sh::prefs();
  const std::optional<int> started = ReadSaved(store, "appStartedNumber", Whole{});
  // A store without a count makes this start number 1; a saved 7 becomes 8.
  appStartedNumber = started ? SaturatingAdd(*started, 1) : 1;
  store.set_int("appStartedNumber", appStartedNumber);

  start_routine("LoadScene");
}

sh::Routine SplashScene::LoadScene() {
  std::string error;
  progress = sh::load_scene_async(sceneToLoad, &error);
  if (!progress) {
    sh::log_error("the splash screen cannot load '" + sceneToLoad + "': " + error);
    co_return;
  }
  co_await sh::wait_for(progress);
}

void SplashScene::update() {
  if (!progress) return;
  const float p = progress->progress();
  // Written as a negation so that a progress that is not a number also leaves the bar alone.
  if (!(p > kFollowAbove)) return;
  if (progressBar) progressBar->set_fill_amount(p);
}

}  // namespace game
