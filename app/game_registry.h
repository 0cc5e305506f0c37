// Every component class of the game, registered once before the first scene loads.
#pragma once

namespace sh {
void register_game_components();
}
