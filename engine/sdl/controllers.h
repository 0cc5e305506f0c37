// Game controllers in the window, through SDL's game-controller API: any controller SDL
// knows (plugged in before or during the run) drives the game through one hook, with the
// left stick read as the d-pad. The console's `pad` command plugs in a virtual controller
// (SDL's own virtual joystick, so its presses travel SDL's whole event path) for tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace sh {

// The controller's buttons as the game uses them.
enum class PadButton { up, down, left, right, a, b, start, left_shoulder, right_shoulder };

// Called on the main thread for every press and release (the stick's included, as d-pad
// presses); an empty hook removes it.
using DesktopPadHook = std::function<void(PadButton button, bool pressed)>;
void set_desktop_pad_hook(DesktopPadHook hook);

namespace controllers {

// Starts SDL's game-controller system (after the first frame, so the start is not
// slowed by the search for devices); controllers already plugged in then arrive as events.
void start();
// Takes the controller events out of the window's event stream; false for other events.
bool handle(const SDL_Event& event);
void stop();
// Handles the controller events waiting in SDL's queue now, leaving every other event there.
void drain();

// The console's `pad attach|detach|press BUTTON|hold BUTTON|release BUTTON|stick X Y`:
// BUTTON is up, down, left, right, a, b, start, lb or rb; X and Y from -1 to 1 (y down).
std::string pad_command(const std::vector<std::string>& args);

}  // namespace controllers
}  // namespace sh
