/*
 * Locates the read-only data from where the running executable sits, working it out once per
 * process, and falls back to the compiled-in STACKHOUSE_ASSETS_DIR for both defaults when no
 * installed tree is found there.
 */
#include "engine/data_paths.h"

#include <system_error>

#ifndef STACKHOUSE_ASSETS_DIR
#define STACKHOUSE_ASSETS_DIR "assets"
#endif

namespace sh {

std::filesystem::path installed_data_dir() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::filesystem::path();
    // The first parent step drops the program name, the second its folder: /usr/bin/stackhouse
    // gives /usr, hence /usr/share/stackhouse.
    const std::filesystem::path share = exe.parent_path().parent_path() / "share" / "stackhouse";
    if (std::filesystem::is_directory(share / "assets" / "scenes", ec)) return share;
    return std::filesystem::path();
  }();
  return dir;
}

std::string default_assets_dir() {
  const std::filesystem::path installed = installed_data_dir();
  return installed.empty() ? std::string(STACKHOUSE_ASSETS_DIR) : (installed / "assets").string();
}

std::string default_sounds_dir() {
  const std::filesystem::path installed = installed_data_dir();
  return installed.empty() ? std::string(STACKHOUSE_ASSETS_DIR) + "/sounds" : (installed / "sounds").string();
}

}  // namespace sh
