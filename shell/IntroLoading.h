// The intro scene's hand-over: LoadSpashScreen replaces the intro with the scene
// "Splash" at the end of the frame. The intro logo's animation calls it when its clip
// ends (assets/animations/IntroLogo.xml).
#pragma once

#include "platform/component.h"

namespace game {

class IntroLoading : public sh::Component {
 public:
  SH_COMPONENT(IntroLoading)
  static void bind(sh::ClassBinder<IntroLoading>& b);

  void LoadSpashScreen();
};

}  // namespace game
