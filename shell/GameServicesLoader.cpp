/*
 * Creates the shared services from a template when no GlobalVariables instance exists, then fills
 * in a starting level.
 */
#include "shell/GameServicesLoader.h"

#include "platform/log.h"
#include "platform/object.h"
#include "state/GlobalVariables.h"

namespace game {

void GameServicesLoader::bind(sh::ClassBinder<GameServicesLoader>& b) { SH_FIELD(b, defaultLevel); }

void GameServicesLoader::created() {
  if (GlobalVariables::Instance()) return;
  if (!sh::instantiate("GameServices", nullptr)) {
    sh::log_error("the game's services could not be made (assets/templates/GameServices.xml)");
    return;
  }
  // Level 0 counts as none chosen, so a level set earlier, say 7, is kept.
  if (GlobalVariables::currentLevel == 0) GlobalVariables::currentLevel = defaultLevel;
}

}  // namespace game
