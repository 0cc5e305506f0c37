/*
 * Finds text resources by name below the "resources" folder of the assets root and loads them. A
 * name passes two barriers in find(): its shape is checked before the disk is touched, then the
 * real path of the file must still lie inside the real folder. resolve(), load_text() and
 * display_name() each run that search afresh, with nothing cached. The first two log the reason
 * for a failure, while display_name() falls back to the name it was given.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// The name as it goes into a log line: quoted, control bytes escaped.
std::string quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char buf[8];
      // Four characters and the final NUL fit the buffer: byte 0x0a becomes \x0a.
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// Why a name may not be used, or empty when its shape is fine.
std::string_view shape_problem(std::string_view name) {
  // The empty check must come first, because front() below needs at least one character. The texts
  // returned continue the words "it " in the log line.
  if (name.empty()) return "is empty";
  if (name.find('\0') != std::string_view::npos) return "contains a NUL byte";
  if (name.find('\\') != std::string_view::npos) return "contains a backslash";
  if (name.front() == '/') return "is an absolute path";
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    const std::string_view segment =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // Catches "a//b" and also "a/", whose last segment starts at the end of the name and is empty.
    if (segment.empty()) return "has an empty folder segment";
    if (segment == "..") return "contains \"..\"";
    if (segment == ".") return "contains \".\"";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

// Compares whole path elements, not characters, so "/a/resources2/x" is not under "/a/resources".
// The folder itself does not count as being under itself.
bool is_under(const fs::path& file, const fs::path& folder) {
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  // A trailing empty element (from "dir/") counts as the end of the folder.
  return (f == folder.end() || (f->empty() && std::next(f) == folder.end())) && p != file.end();
}

struct Lookup {
  std::optional<fs::path> path;
  std::string problem;  // the log line when there is no path
};

Lookup find(const fs::path& folder, std::string_view name) {
  if (std::string_view why = shape_problem(name); !why.empty())
    return {std::nullopt, "resources: rejected name " + quoted(name) + ": it " + std::string(why)};

  std::error_code ec;
  // Links are resolved on both sides, here and for each candidate; otherwise a folder reached
  // through a link would seem not to contain its own files.
  const fs::path real_folder = fs::canonical(folder, ec);
  if (ec) return {std::nullopt, "resources: " + quoted(name) + " not found: no resources folder at " + folder.string()};

  const fs::path base = folder / fs::path(std::string(name));
  std::vector<fs::path> candidates;
  // The extension is appended, not swapped: "level.1" is tried as "level.1.xml". The bare name
  // comes last, so a file with one of the extensions wins over it.
  for (const char* ext : Resources::kExtensions) candidates.emplace_back(base.string() + ext);
  candidates.push_back(base);

  for (const fs::path& candidate : candidates) {
    if (!fs::is_regular_file(candidate, ec)) continue;
    const fs::path real = fs::canonical(candidate, ec);
    if (ec) continue;
    // A candidate that leads outside ends the search at once; later candidates are not tried.
    if (!is_under(real, real_folder))
      return {std::nullopt, "resources: rejected name " + quoted(name) + ": " + candidate.string() +
                                " leads outside the resources folder (to " + real.string() + ")"};
    return {real, {}};
  }
  return {std::nullopt, "resources: " + quoted(name) + " not found under " + folder.string() +
                            " (tried .xml, .txt, .json and no extension)"};
}

}  // namespace

// folder_ reads the member because the parameter has been moved from, so assets_root_ must be
// declared before folder_.
Resources::Resources(std::filesystem::path assets_root)
    : assets_root_(std::move(assets_root)), folder_(assets_root_ / "resources") {}

std::optional<std::filesystem::path> Resources::resolve(std::string_view name) const {
  Lookup found = find(folder_, name);
  if (!found.path) log_warning(found.problem);
  return found.path;
}

std::string Resources::display_name(std::string_view name) const {
  const Lookup found = find(folder_, name);
  if (!found.path) return std::string(name);
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (!ec && is_under(*found.path, here)) return found.path->lexically_relative(here).string();
  return found.path->string();
}

std::optional<std::string> Resources::load_text(std::string_view name) const {
  const Lookup found = find(folder_, name);
  if (!found.path) {
    log_warning(found.problem);
    return std::nullopt;
  }
  std::ifstream in(*found.path, std::ios::binary);
  if (!in) {
    log_warning("resources: could not open " + quoted(name) + " at " + found.path->string());
    return std::nullopt;
  }
  // An empty file gives an empty string, which differs from the nullopt of a failure.
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace sh
