/*
 * Waits, turns the game state's SceneToLoad into a scene name and requests that scene, logging the
 * reason if it is refused.
 */
#include "shell/LoadingScript.h"

#include <string>

#include "platform/log.h"
#include "platform/scene.h"
#include "state/GlobalVariables.h"

namespace game {

void LoadingScript::bind(sh::ClassBinder<LoadingScript>& b) { SH_ROUTINE(b, LoadAdequateScene); }

std::string_view LoadingScript::SceneFor(int sceneToLoad) {
  if (sceneToLoad == 0) return "MainScene";
  if (sceneToLoad >= 1 && sceneToLoad <= 3) return "GamePlay";
  return {};
}

sh::Routine LoadingScript::LoadAdequateScene() {
  co_await sh::wait(kPause);
  // Read after the pause, so a SceneToLoad set during that second still counts.
  const std::string_view scene = SceneFor(GlobalVariables::SceneToLoad);
  if (scene.empty()) co_return;
  std::string error;
  if (!sh::load_scene(scene, &error))
    sh::log_error("the loading screen cannot load '" + std::string(scene) + "': " + error);
}

}  // namespace game
