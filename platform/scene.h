// Scene loading. Scenes are data files assets/scenes/NAME.xml, loaded by name.
//
// - load_scene(name): the current scene is replaced at the end of this frame: its
//   objects (but not the kept-alive ones) are destroyed, the new scene's objects are
//   built, every component on an active object gets created() in tree order, and
//   start() in tree order before the first update(). The file is read and checked at
//   once, so a missing or broken scene is reported to the caller and nothing changes.
// - load_scene_async(name): builds the new scene over several frames while
//   progress() rises from 0 to 0.9, then replaces the current scene at the end of a
//   frame; progress() is then 1 and done() true. A routine can co_await it.
// Only one scene is loaded at a time; a later request replaces an earlier pending one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sh {

class AsyncSceneLoad {
 public:
  virtual ~AsyncSceneLoad() = default;
  virtual float progress() const = 0;
  virtual bool done() const = 0;
  virtual const std::string& scene_name() const = 0;
  // Non-empty when the load failed (the current scene then stays).
  virtual const std::string& error() const = 0;
};

// True when the scene will replace the current one; otherwise `error` says why.
bool load_scene(std::string_view name, std::string* error = nullptr);
// Null (and `error` set) when the scene cannot be found or read.
std::shared_ptr<AsyncSceneLoad> load_scene_async(std::string_view name, std::string* error = nullptr);
// Name of the scene now loaded ("" before the first).
const std::string& active_scene_name();

}  // namespace sh
