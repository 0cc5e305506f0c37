#include "app/game_registry.h"

#include "kitchen/AnimEvents.h"
#include "kitchen/CharacterChanger.h"
#include "kitchen/TipsCollect.h"
#include "kitchen/CustomerTimer.h"
#include "kitchen/LevelTimer.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "kitchen/LevelGenerator.h"
#include "platform/registry.h"
#include "shell/GameServicesLoader.h"
#include "state/CharacterParser.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"
#include "util/ShowcaseDemo.h"

namespace sh {

void register_game_components() {
  register_component<game::GlobalVariables>();
  register_component<game::LevelsParser>();
  register_component<game::CharacterParser>();
  register_component<game::GameServicesLoader>();
  register_component<game::LevelGenerator>();
  register_component<game::CharacterChanger>();
  register_component<game::CustomerTimer>();
  register_component<game::LevelTimer>();
  register_component<game::TipsCollect>();
  register_component<game::AnimEvents>();
  register_component<game::Menu>();
  register_component<game::MenuManager>();
  register_component<ShowcaseDemo>();
}

}  // namespace sh
