// The desktop backend: an SDL2 window, renderer, text, images, audio and input.
#pragma once

#include <string>

namespace sh {

class Engine;
class Console;

struct DesktopOptions {
  long long frames = -1;       // quit after this many frames (-1: run until closed)
  std::string screenshot;      // PNG written after `frames` frames, then quit
  bool console = false;        // read console commands from standard input too
  int window_width = 540;      // initial window size (half the reference canvas)
  int window_height = 960;
};

// False, with `error` set, when there is no display to open a window on.
bool desktop_available(std::string& error);
// Runs the game in a window until it quits; returns the process exit status.
int run_desktop(Engine& engine, Console& console, const DesktopOptions& options);

}  // namespace sh
