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

}  // namespace sh::sdl
