/*
 * Offers one operation, bound by name, that requests the next scene; if the request is refused,
 * the reason is logged and the intro stays.
 */
#include "shell/IntroLoading.h"

#include "platform/log.h"
#include "platform/scene.h"

namespace game {

void IntroLoading::bind(sh::ClassBinder<IntroLoading>& b) { SH_OP(b, LoadSpashScreen); }

void IntroLoading::LoadSpashScreen() {
  std::string error;
  if (!sh::load_scene("Splash", &error)) sh::log_error("the intro cannot load the splash screen: " + error);
}

}  // namespace game
