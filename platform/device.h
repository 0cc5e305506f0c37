// Device services.
#pragma once

#include <string>
#include <string_view>

namespace sh {

// Size of the window's drawable area (or the headless canvas) in pixels.
int screen_width();
int screen_height();

// Keep the screen awake while the game runs (true) or let the system decide (false).
void set_screen_never_sleeps(bool never);
bool screen_never_sleeps();

// Opens the address in the system's browser or store, without a shell. Returns false
// (and logs why) when nothing could open it. Headless: logged and remembered only.
bool open_url(std::string_view url);
// The last address passed to open_url, for tests.
const std::string& last_opened_url();

// The application identifier (the desktop file, the icons and the store know the game by it).
const std::string& application_id();

// The game's homepage (the metainfo names the same one); empty when the build sets none.
const std::string& homepage();

}  // namespace sh
