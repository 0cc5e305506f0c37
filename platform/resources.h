// Text resources by name: level tables, championship rules, texts. A name is a path
// relative to <assets>/resources without its extension, with '/' between folders:
// "Levels/Levels" is <assets>/resources/Levels/Levels.xml.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sh {

class Resources {
 public:
  // Extensions tried in this order; the bare name (which may carry its own
  // extension) is tried last.
  static constexpr const char* kExtensions[] = {".xml", ".txt", ".json"};

  // `assets_root` is the assets folder (the one holding resources/). Nothing is read
  // until a name is asked for; files are read fresh on every call (no cache).
  explicit Resources(std::filesystem::path assets_root);

  // The file's whole content (bytes as stored). Empty, with one log line naming the
  // resource, when the name is rejected or no file matches.
  std::optional<std::string> load_text(std::string_view name) const;

  // The file a name stands for. Names must stay inside the resources folder: absolute
  // paths, "..", ".", empty segments ("a//b", a trailing '/'), backslashes and NUL are
  // rejected, and so is a match whose real location (symlinks followed) is outside
  // the folder. Rejections and misses log one line naming the resource.
  std::optional<std::filesystem::path> resolve(std::string_view name) const;

  // How a message names the file of a resource: its path relative to the working folder when
  // it lies below it ("assets/resources/Levels/Levels.xml"), else the whole path; the name
  // itself when no file matches.
  std::string display_name(std::string_view name) const;

  const std::filesystem::path& assets_root() const { return assets_root_; }
  // <assets_root>/resources.
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path assets_root_;
  std::filesystem::path folder_;
};

// The running game's resources (the engine's assets folder); owned by the engine.
Resources& resources();

}  // namespace sh
