/*
 * Keeps, for each component class, the list of objects and parts it needs, and uses that list in
 * two ways. resolve_needs looks each path up in the loaded world and hands the result to the
 * component; check_needs looks them up among given roots and returns the failures as text. Both
 * read a path alike: a relative one starts at the holder, while the first segment of another names
 * an active object and the rest is followed from there.
 */
#include "platform/needs.h"

#include <map>
#include <set>
#include <unordered_map>
#include "engine/animation_data.h"
#include "platform/animator.h"

#include "platform/object.h"
#include "platform/scene.h"

namespace sh {
namespace {

std::map<std::type_index, std::vector<NeedInfo>>& table() {
  static std::map<std::type_index, std::vector<NeedInfo>> t;
  return t;
}

bool relative(std::string_view path) { return path == "." || path.starts_with("./") || path.starts_with("../"); }

// The first object of each name with every object above it active, in tree order: what
// the first segment of a path names.
using FirstByName = std::unordered_map<std::string_view, Object*>;
// An inactive object ends its whole branch. emplace keeps the entry already there, so of two
// objects with one name the first in tree order wins. The keys are views and must not outlive the
// names.
void index_active(Object& o, FirstByName& index) {
  if (!o.active_self()) return;
  index.emplace(o.name(), &o);
  for (const auto& c : o.children()) index_active(*c, index);
}

// find_needed's rule over the indexed roots instead of the loaded world.
Object* find_among(std::string_view path, const FirstByName& index) {
  // For "HUD/Score/Text", HUD is looked up in the index and "Score/Text" is followed from it.
  // Without a slash the whole path is the name.
  const size_t slash = path.find('/');
  auto it = index.find(path.substr(0, slash));
  if (it == index.end()) return nullptr;
  return slash == std::string_view::npos ? it->second : it->second->find(path.substr(slash + 1));
}

void visit(Object& o, const std::function<void(Object&)>& fn) {
  fn(o);
  for (const auto& c : o.children()) visit(*c, fn);
}

}  // namespace

std::string NeedInfo::describe() const {
  switch (part) {
    case NeedPart::object:
      return "an object";
    case NeedPart::text:
      return "a text";
    case NeedPart::image:
      return "an image";
    case NeedPart::button:
      return "a button";
    case NeedPart::animator:
      return "an animator";
    case NeedPart::audio:
      return "an audio source";
    case NeedPart::component:
      return "a " + component + " component";
  }
  return "an object";
}

// A class whose list is empty is answered like one never listed, with null.
const std::vector<NeedInfo>* needs_of(std::type_index type) {
  auto it = table().find(type);
  return it == table().end() || it->second.empty() ? nullptr : &it->second;
}

// Creates the entry when the class has none. A std::map does not move its entries, so the
// reference stays good while other classes are added.
std::vector<NeedInfo>& needs_list(std::type_index type, bool reset) {
  std::vector<NeedInfo>& list = table()[type];
  if (reset) list.clear();
  return list;
}

Object* find_needed(std::string_view path, Object& holder) {
  if (relative(path)) return holder.find(path);
  const size_t slash = path.find('/');
  Object* first = find_object(path.substr(0, slash));
  return first && slash != std::string_view::npos ? first->find(path.substr(slash + 1)) : first;
}

void resolve_needs(Component& c) {
  const std::vector<NeedInfo>* needs = needs_of(typeid(c));
  if (!needs) return;
  for (const NeedInfo& n : *needs) {
    // A need without a store function is only checked, and one with a scene counts only there.
    if (!n.store || (!n.scene.empty() && n.scene != active_scene_name())) continue;
    // An object that is not found reaches the store function as null.
    n.store(c, find_needed(n.path, c.object()));
  }
}

std::string check_needs(const std::vector<Object*>& roots, const std::vector<Object*>& also, const std::string& file,
                        const std::string& scene, const std::function<std::string(const Object&)>& animator_at) {
  // The roots are indexed first, so their names win over the same names in also. Objects in also
  // can be found by a path, but their own components are not checked.
  FirstByName index;
  for (Object* r : roots) index_active(*r, index);
  for (Object* r : also) index_active(*r, index);
  std::string out;
  std::set<std::string> said;  // a class on many objects lacks a global path once
  for (Object* r : roots) {
    visit(*r, [&](Object& o) {
      for (const auto& c : o.components()) {
        const Component& component = *c;
        const std::vector<NeedInfo>* needs = needs_of(typeid(component));
        if (!needs) continue;
        for (const NeedInfo& n : *needs) {
          if (!n.scene.empty() && n.scene != scene) continue;
          Object* found = relative(n.path) ? o.find(n.path) : find_among(n.path, index);
          std::string why;
          if (!found) {
            why = relative(n.path) ? "no such object" : "no such active object";
          } else if (!n.has_part(*found)) {
            // Drops the article: "an audio source" becomes "it has no audio source".
            why = "it has no " + n.describe().substr(n.describe().find(' ') + 1);
          } else if (found->child_count() < n.min_children) {
            why = "it has " + std::to_string(found->child_count()) + " children, " + std::to_string(n.min_children) +
                  " wanted";
          }
          std::string at = file;
          // States are looked at only when the checks above found nothing wrong; every missing one
          // is listed, separated by semicolons.
          if (why.empty() && n.part == NeedPart::animator && !n.played.empty()) {
            const AnimatorController* ctl = found->animator()->controller();
            for (const std::string& state : n.played) {
              if (found->animator()->has_state(state)) continue;
              if (!why.empty()) why += "; ";
              why += ctl ? "its controller '" + ctl->name + "' has no state '" + state +
                               "' (states: " + ctl->state_names() + ")"
                         : "it has no controller to play '" + state + "'";
            }
            // A missing state is reported at the animator's own place when the callback knows it;
            // an empty answer keeps the file.
            if (!why.empty() && animator_at) {
              const std::string place = animator_at(*found);
              if (!place.empty()) at = place;
            }
          }
          if (why.empty()) continue;
          // Only a relative path depends on its holder, so only then is the holder named.
          // Otherwise many objects of one class give the same line, and the set lets it through
          // once.
          const std::string where = relative(n.path) ? " on '" + o.path() + "'" : "";
          const std::string line =
              at + ": " + c->class_name() + where + " needs '" + n.path + "' with " + n.describe() + ": " + why;
          if (!said.insert(line).second) continue;
          if (!out.empty()) out += "\n";
          out += line;
        }
      }
    });
  }
  return out;
}

}  // namespace sh
