// The desktop backend: an SDL2 window, renderer, text, images, audio and input.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/run_loop.h"
#include "platform/types.h"

namespace sh {

class Engine;
class Console;

struct DesktopOptions {
  std::string screenshot;  // PNG written at the run's frame limit (RunOptions::frames)
  int window_width = 540;  // initial window size (half the reference canvas)
  int window_height = 960;
  // The process ends right after close() (engine/process_end.h): close() only hides the
  // window and leaves the renderer, the sound device and the video system to the end.
  bool ending_process = false;
};

// Keyboard shortcuts for a desktop player that stay out of the game's code: called on
// the main thread for every key press (`pressed` true, repeats included) and release,
// before the window's own keys (Escape and the Android back key: back; F11: full
// screen). Return true to take the key. An empty hook removes it.
using DesktopKeyHook = std::function<bool(int sdl_scancode, bool pressed, bool repeat)>;
void set_desktop_key_hook(DesktopKeyHook hook);
// Queues a press and release at a canvas point (origin at the centre, y up) for the next
// frame's input step, as a finger would make them; nothing without a window. Keyboard
// shortcuts tap their buttons this way.
void desktop_tap_at(Vec2 canvas_point);

// False, with `error` set, when there is no display to open a window on. When there is
// one, SDL's video system is left running for the window (the backend's close ends it).
bool desktop_available(std::string& error);
// The window as a backend of the run loop (engine/run_loop.h): opening it installs the
// SDL renderer and (when there is an audio device) the SDL audio backend in the engine;
// closing it takes them out again. The audio device opens on a thread of its own, so the
// audio backend comes in between two of the first frames (sources already playing carry
// on in it). Rasterised sprites are cached in $XDG_CACHE_HOME/stackhouse/sprites. Frames run at the display's pace with
// the real frame time (clamped). At the frame limit it writes options.screenshot. The environment variable
// STACKHOUSE_WINDOW_SIZE=WxH overrides the initial window size. While the window is open the console has two more
// commands: `screenshot FILE` (the window as a PNG) and `click-at X Y` (a press and release at a canvas point through
// the pointer path, then one frame).
std::unique_ptr<Backend> make_desktop_backend(const DesktopOptions& options);

}  // namespace sh
