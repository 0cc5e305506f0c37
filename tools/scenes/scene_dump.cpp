// Prints a scene as the loader reads it, templates and repeats made into their objects:
// one line per object (its path, then its attributes), one per part, component and field,
// in tree order. Two scene files that print the same make the same objects, so a rewrite
// of a scene (a repeat for a row of copies, a template for a repeated piece) can be checked
// against the scene it replaces:
//
//   build/scene_dump GamePlay > before.txt      (the scene in the assets folder)
//   build/scene_dump --file OTHER.xml > after.txt
//   diff before.txt after.txt
//
// Numbers are printed as numbers ("0.50" and "0.5" print alike); every other value as
// the file gives it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "engine/scene_file.h"

namespace {

// "x", "x,y" or "x,y,z" of numbers as numbers to 4 places; anything else as it is.
std::string Normal(const std::string& v) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = v.find(',', start);
    parts.push_back(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  std::string out;
  for (const std::string& p : parts) {
    char* end = nullptr;
    const double d = std::strtod(p.c_str(), &end);
    if (p.empty() || end != p.c_str() + p.size() || !std::isfinite(d)) return v;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", d);
    std::string s = buf;
    if (s == "-0.0000") s = "0.0000";
    out += (out.empty() ? "" : ",") + s;
  }
  return out;
}

template <class Map>
std::string Attrs(const Map& attrs) {
  std::string out;
  for (const auto& [k, v] : attrs) out += " " + k + "=" + Normal(v);
  return out;
}

void Dump(const sh::ObjectDef& d, const std::string& parent) {
  const std::string path = parent.empty() ? d.name : parent + "/" + d.name;
  std::printf("%s%s\n", path.c_str(), Attrs(d.attrs).c_str());
  for (const auto& [kind, part] : d.parts) {
    std::printf("  %s%s", kind.c_str(), Attrs(part.attrs).c_str());
    if (part.has_text) std::printf(" text=[%s]", part.text.c_str());
    std::printf("\n");
    for (const auto& click : part.clicks) std::printf("    click%s\n", Attrs(click).c_str());
  }
  for (const auto& c : d.components) {
    std::printf("  component %s\n", c.class_name.c_str());
    for (const auto& f : c.fields) std::printf("    field %s=[%s]\n", f.name.c_str(), f.value.c_str());
  }
  for (const auto& child : d.children) Dump(child, path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  if (argc == 2) {
    path = sh::scene_path(argv[1]);
  } else if (argc == 3 && std::string(argv[1]) == "--file") {
    path = argv[2];
  } else {
    std::fprintf(stderr, "usage: scene_dump SCENE | scene_dump --file FILE.xml\n");
    return 2;
  }
  sh::register_game_components();
  std::string error;
  auto scene = sh::parse_scene_file(path, error);
  if (!scene) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  for (const auto& root : scene->roots) Dump(root, "");
  return 0;
}
