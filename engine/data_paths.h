// Where the game's read-only data lives. An installed game keeps it beside the program, in
// PREFIX/share/stackhouse (assets/ and sounds/, the sounds' recipes) for PREFIX/bin/stackhouse,
// so a moved or relocated installation still finds it; a program started from its build tree
// uses the source tree's assets and recipes.
#pragma once

#include <filesystem>
#include <string>

namespace sh {

// PREFIX/share/stackhouse when the running program is PREFIX/bin/stackhouse and that folder
// holds assets/; empty otherwise.
std::filesystem::path installed_data_dir();

// The assets folder and the folder of the sounds' recipes this program uses by default.
std::string default_assets_dir();
std::string default_sounds_dir();

}  // namespace sh
