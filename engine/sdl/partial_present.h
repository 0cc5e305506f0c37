// Presenting only the part of a frame that changed, where the window can. Under Mesa's
// software GL on X11 (a machine without a graphics driver, a virtual display) the
// program draws every pixel itself, and a frame at the counter changes a small part of
// the window: glXCopySubBufferMESA shows just those rectangles, and never swapping keeps
// the picture being drawn whole for the next frame, which draws over the changes only.
//
// With a graphics card drawing costs the program little and a swap waits for the
// display's vertical sync, so frames stay whole there.
#pragma once

#include <string>

#include "engine/sdl/sdl_renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace sh::sdl {

// A presenter for SdlRenderer::set_partial_present(), or none with `why` (the reason
// frames stay whole). STACKHOUSE_WHOLE_FRAMES=1 asks for whole frames anyway.
SdlRenderer::PartialPresent partial_present_for(SDL_Window* window, SDL_Renderer* renderer, std::string& why);

// For SdlRenderer::set_hand_off() under the same software GL: each run of draws is flushed
// to the rasteriser's threads, and the run before the last is waited for, so that at most
// two runs' drawing state is held at once while binning and rasterising still overlap.
// None where the GL has no fences.
SdlRenderer::HandOff hand_off_for(SDL_Renderer* renderer);

}  // namespace sh::sdl
