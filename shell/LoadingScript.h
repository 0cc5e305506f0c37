// The loading scene "LoadingGamePlayScene": one second after it starts, it loads the
// scene the game state's SceneToLoad asks for, at once: 0 the main scene "MainScene";
// 1, 2 or 3 (a level, Time Attack, the championship) the kitchen "GamePlay". Any other
// value loads nothing and the player stays here.
#pragma once

#include <string_view>

#include "platform/component.h"

namespace game {

class LoadingScript : public sh::Component {
 public:
  SH_COMPONENT(LoadingScript)
  static void bind(sh::ClassBinder<LoadingScript>& b);

  void start() override { start_routine("LoadAdequateScene"); }

  sh::Routine LoadAdequateScene();

  static constexpr double kPause = 1.0;
  // The scene for a SceneToLoad value; empty for a value that loads nothing.
  static std::string_view SceneFor(int sceneToLoad);
};

}  // namespace game
