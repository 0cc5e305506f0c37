// Makes sure the process-wide game objects exist in whatever scene the game starts in.
// Every scene that can be the first one (the intro scene, and the gameplay scene when
// started directly with --scene) carries one; when created it copies the template
// "GameServices" (the game state, the table loaders and, as they arrive, the sound and
// ads managers) unless the game state already lives. The copy keeps itself alive.
#pragma once

#include "platform/component.h"

namespace game {

class GameServicesLoader : public sh::Component {
 public:
  SH_COMPONENT(GameServicesLoader)
  static void bind(sh::ClassBinder<GameServicesLoader>& b);
  void created() override;

  // The level played when the gameplay scene is the first scene and nothing chose one.
  int defaultLevel = 1;
};

}  // namespace game
