#include "app/game_registry.h"

#include "platform/registry.h"

namespace sh {

void register_game_components() {
  // Game component classes are added here as their subsystems land.
}

}  // namespace sh
