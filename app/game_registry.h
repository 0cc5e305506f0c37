// Every component class of the game, registered once before the first scene loads (later
// calls do nothing). The registry then knows every class-level field's default
// (Registry::restore_defaults()).
#pragma once

namespace sh {
void register_game_components();
}
