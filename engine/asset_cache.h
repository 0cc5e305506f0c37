// What the running engine reads from the assets folder once and keeps: the folder itself,
// templates and animator controllers, by file. The engine owns it, so a second engine (a
// test's) starts with nothing read.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace sh {

struct Template;
struct AnimatorController;

struct AssetCache {
  std::string assets_dir;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

// The running engine's; null without one (tools, fuzz targets): then nothing is kept and
// the assets folder is the process's (set_assets_dir, or the build's).
AssetCache* current_asset_cache();

}  // namespace sh
