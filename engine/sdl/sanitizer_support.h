// What the window does differently in a build with AddressSanitizer's leak checker.
#pragma once

namespace sh::sdl {

// Mesa's GL driver (swrast_dri.so and the libraries it brings) is unloaded when the window's
// GL context goes, leaving 240 bytes it still held: reported as leaked by an unnamed module,
// which no suppression can name, so every window run of the sanitizer build ended with
// status 1. In that build the driver modules loaded now are kept until the process ends;
// what they hold then stays reachable from their own data. Elsewhere this does nothing.
void keep_gl_drivers_loaded();

}  // namespace sh::sdl
