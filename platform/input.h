// Input the game reads itself. Buttons are clicked by the engine (pointer or console
// `tap`); the game only polls the device's back key (Escape on the desktop).
#pragma once

namespace sh {

// True during the one frame in which the back key was released.
bool back_key_released();

}  // namespace sh
