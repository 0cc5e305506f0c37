// The splash screen, in the scene "Splash". When it starts it counts this start of the
// application ("appStartedNumber" in the preference store, written but not saved here),
// takes the image of the object "ProgressBar", and loads "MainScene" in the background;
// the main scene replaces the splash screen once that load completes.
//
// Every frame, once the load has passed 49 %, the bar's fill follows the load's progress;
// until then the bar keeps the fill the scene gives it. A main scene that cannot be
// loaded is logged once and the player stays on the splash screen.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/scene.h"

namespace sh {
struct Image;
}

namespace game {

class SplashScene : public sh::Component {
 public:
  SH_COMPONENT(SplashScene)
  static void bind(sh::ClassBinder<SplashScene>& b);

  void start() override;
  void update() override;

  // Begins the background load of sceneToLoad into `progress` and waits for it.
  sh::Routine LoadScene();

  // The fill follows the load only above this fraction.
  static constexpr float kFollowAbove = 0.49f;

  int appStartedNumber = 0;
  // Empty until the load begins (and when it could not begin). Any running load can sit
  // here: the bar reads whatever this handle reports.
  std::shared_ptr<sh::AsyncSceneLoad> progress;
  sh::Image* progressBar = nullptr;
  std::string sceneToLoad = "MainScene";
};

}  // namespace game
