/*
 * Reads scene and template XML into Template definitions and turns those into live objects. Parser
 * checks names, classes, operations and nesting while reading and stops at the first error; an
 * instance becomes a copy of another template's first root with its overrides merged in.
 * SceneBuilder then works in two steps: build() creates the objects, possibly over several calls,
 * with Applier setting their attributes and parts, and finish() must follow once build() has
 * returned true, to resolve click targets and set component fields. Templates read from files are
 * shared through the current engine's asset cache.
 */
#include "engine/scene_file.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "engine/animation_data.h"
#include "engine/asset_cache.h"
#include "engine/data_paths.h"
#include "engine/world.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/xml.h"

namespace sh {
namespace {

// The folder engines start with, and the one used while there is no engine.
std::string& process_assets_root() {
  static std::string dir = default_assets_dir();
  return dir;
}

// With an engine current, its cache decides the folder, so two engines can read from different
// ones.
const std::string& assets_root() {
  if (AssetCache* cache = current_asset_cache()) return cache->assets_dir;
  return process_assets_root();
}

// Reads in binary mode, so line endings are not converted. `out` is left alone when the file
// cannot be opened; an empty file succeeds with an empty text.
bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Accepts 1 to 120 letters, digits, '_' or '-'. With no '/' or '.' possible, a name put into a
// path stays a single file name inside its folder.
bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > 120) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// The attributes body() accepts on an object. A new one has to be added here and also read in
// Applier::object_attrs(); listed here alone it would be accepted and do nothing.
const std::set<std::string, std::less<>> kObjectAttrs = {
    "name", "active", "pos", "z", "size", "anchor", "anchor-min", "anchor-max", "pivot", "scale", "rotation", "stretch", "clip"};
// body() takes an element for a part when its name is a key here, and Applier::parts() needs a
// branch for the same name to create it.
const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> kPartAttrs = {
    {"image", {"sprite", "color", "enabled", "fill", "fill-method", "fill-origin", "clockwise", "preserve-aspect"}},
    {"text", {"value", "size", "color", "align", "bold", "italic", "wrap", "best-fit", "min-size", "outline",
              "outline-width", "enabled", "line-spacing"}},
    {"button", {"interactable", "normal", "pressed", "disabled"}},
    {"animator", {"controller", "state", "speed", "enabled"}},
    {"audio", {"clip", "volume", "loop"}},
    {"renderer", {"layer", "order"}},
    {"particles", {"shape", "sprite", "color", "rate", "lifetime", "size", "velocity", "spread", "emitting", "layer", "order"}},
    {"trail", {"start-width", "end-width", "color", "layer", "order"}},
};

// Templates being read, innermost last: a template that instances itself, directly or
// through another, would otherwise be read again and again.
std::vector<std::string>& templates_in_progress() {
  static std::vector<std::string> names;
  return names;
}

// Declared ahead because the two depend on each other: the parser loads a template for an
// instance, and loading it runs another parser.
std::shared_ptr<const Template> load_template_reporting(std::string_view name, std::string& error);

// Fills `out` from the XML nodes. A method that fails returns false and its callers pass that up
// at once, so `out` may be half filled then. `source` and `text` are references and must outlive
// the parser.
struct Parser {
  const std::string& source;
  const std::string& text;
  Template& out;
  std::string error;

  LineIndex lines;
  // How deep the object being read sits (a root is 1), and the deepest object seen.
  int depth = 0;
  // Includes the levels inside instanced templates. It is reset before each template and before
  // the top-level objects, so that each Template gets its own height.
  int deepest = 0;
  std::string at(const pugi::xml_node& n) const { return source + ":" + std::to_string(lines.line(n.offset_debug())); }
  // Keeps the first error and returns false, so a caller can write `return fail(...)`.
  bool fail(const pugi::xml_node& n, const std::string& what) {
    if (error.empty()) error = at(n) + ": " + what;
    return false;
  }
  int line_of(const pugi::xml_node& n) const { return lines.line(n.offset_debug()); }

  // Controllers defined in this file or used before come from `out`. Others are loaded and stored
  // there, where Applier later finds them under the same name. Null when loading fails.
  std::shared_ptr<const AnimatorController> controller(const std::string& name, std::string& why) {
    if (auto it = out.controllers.find(name); it != out.controllers.end()) return it->second;
    auto c = load_controller(name, why);
    if (c) out.controllers[name] = c;
    return c;
  }

  // The file's own templates win over a template file of the same name. A template enters
  // `out.templates` only after it has been read, so inside a file a template can instance those
  // defined above it; other names are looked up as files.
  std::shared_ptr<const Template> find_template(const std::string& name, std::string& why) {
    if (auto it = out.templates.find(name); it != out.templates.end()) return it->second;
    return load_template_reporting(name, why);
  }

  // Counts one level down for an object read at `n`; false (with the error) when that
  // is deeper than objects may nest.
  bool enter(const pugi::xml_node& n, int height = 1) {
    ++depth;
    // An instance brings its whole height with it: at depth 3 a template of height 4 reaches 3 + 4
    // - 1 = 6. The limit is checked against that, not just against the level of the instance.
    deepest = std::max(deepest, depth + height - 1);
    if (depth + height - 1 > kMaxObjectDepth)
      return fail(n, "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
    return true;
  }

  bool part(const pugi::xml_node& n, ObjectDef& def) {
    const std::string kind = n.name();
    const auto& allowed = kPartAttrs.at(kind);
    // Gives back the existing part when an override touches one copied from a template. New
    // attributes then replace old ones key by key, and new clicks are added after the old ones.
    PartDef& p = def.parts[kind];
    p.line = line_of(n);
    for (auto a : n.attributes()) {
      if (!allowed.count(a.name()))
        return fail(n, "<" + kind + "> has no attribute '" + a.name() + "'");
      p.attrs[a.name()] = a.value();
    }
    if (kind == "text" && !n.attribute("value")) {
      p.text = whole_text(n);
      p.has_text = true;
    }
    if (kind == "button") {
      for (auto c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (std::string(c.name()) != "click") return fail(c, "<button> holds only <click> elements");
        std::map<std::string, std::string> click;
        for (auto a : c.attributes()) click[a.name()] = a.value();
        const ClassInfo* info = Registry::instance().find(click["component"]);
        if (!info) return fail(c, "click: unknown component class '" + click["component"] + "'");
        const OpInfo* op = info->op(click["op"]);
        if (op) {
          const auto given = argument_texts([&](const std::string& k) { return c.attribute(k.c_str()) ? c.attribute(k.c_str()).value() : nullptr; });
          // Only too many arguments are an error here; fewer than the operation takes are
          // accepted.
          if (given.size() > op->args.size())
            return fail(c, "click: " + info->name + "." + op->name + " takes " + op->takes() + ", not " +
                               std::to_string(given.size()) + " argument(s)");
        }
        if (!op)
          return fail(c, "click: " + info->name + " has no operation '" + click["op"] + "' (it has: " +
                             info->op_names() + ")");
        p.clicks.push_back(std::move(click));
        p.click_lines.push_back(line_of(c));
      }
    }
    if (kind == "animator") {
      // The lookup leaves an entry for the controller even when the attribute is absent, and
      // Applier::parts() counts on it when it uses at().
      const std::string cname = p.attrs["controller"];
      std::string why;
      auto c = controller(cname, why);
      if (!c) return fail(n, "unknown animator controller '" + cname + "' (" + why + ")");
      // Checks the merged attributes: when an override changes only the controller, the state that
      // came from the template must exist in the new controller too.
      if (auto st = p.attrs.find("state"); st != p.attrs.end() && c->state_index(st->second) < 0)
        return fail(n, "object '" + def.name + "': unknown animator state '" + st->second + "' (states: " +
                           c->state_names() + ")");
    }
    return true;
  }

  // Checks that the class and field names exist, but keeps the values as text. finish() parses
  // them, because a value may refer to an object that has not been read yet.
  bool component(const pugi::xml_node& n, ObjectDef& def) {
    ComponentDef c;
    c.class_name = n.attribute("class").value();
    c.line = line_of(n);
    const ClassInfo* info = Registry::instance().find(c.class_name);
    if (!info) return fail(n, "unknown component class '" + c.class_name + "'");
    auto check = [&](const std::string& field) {
      if (info->field(field)) return true;
      return fail(n, c.class_name + " has no field '" + field + "' (fields: " + info->field_names() + ")");
    };
    // Attributes go in before field elements, and finish() sets fields in list order, so a field
    // element wins over an attribute of the same name.
    for (auto a : n.attributes()) {
      if (std::string(a.name()) == "class") continue;
      if (!check(a.name())) return false;
      c.fields.push_back({a.name(), a.value(), c.line});
    }
    for (auto f : n.children("field")) {
      FieldDef fd{f.attribute("name").value(), {}, line_of(f)};
      if (!check(fd.name)) return false;
      if (f.attribute("value")) {
        fd.value = f.attribute("value").value();
      } else {
        std::vector<std::string> items;
        for (auto item : f.children("item")) items.push_back(whole_text(item));
        fd.value = detail::join_list(items);
      }
      c.fields.push_back(std::move(fd));
    }
    // Later definitions of the same class (from overrides) merge their fields.
    for (auto& existing : def.components) {
      // An object definition thus holds one component of a class at most. The added fields come
      // last in the list and are set last, which is what makes an override win.
      if (existing.class_name == c.class_name) {
        for (auto& f : c.fields) existing.fields.push_back(f);
        return true;
      }
    }
    def.components.push_back(std::move(c));
    return true;
  }

  // Applies attributes and elements of `n` (an <object>, <instance> or <set>) to `def`.
  bool body(const pugi::xml_node& n, ObjectDef& def, const std::set<std::string, std::less<>>& skip) {
    // A later value replaces an earlier one under the same key, so on an instance or a set these
    // override what the template gave, the name included.
    for (auto a : n.attributes()) {
      const std::string name = a.name();
      if (skip.count(name)) continue;
      if (!kObjectAttrs.count(name)) return fail(n, "unknown object attribute '" + name + "'");
      if (name == "name") def.name = a.value();
      else def.attrs[name] = a.value();
    }
    for (auto c : n.children()) {
      if (c.type() != pugi::node_element) continue;
      const std::string kind = c.name();
      if (kPartAttrs.count(kind)) {
        if (!part(c, def)) return false;
      } else if (kind == "component") {
        if (!component(c, def)) return false;
      } else if (kind == "object") {
        // Goes after the children already there, so positions in a template's own child list stay
        // the same when an instance adds more.
        ObjectDef child;
        if (!object(c, child)) return false;
        def.children.push_back(std::move(child));
      } else if (kind == "instance") {
        ObjectDef child;
        if (!instance(c, child)) return false;
        def.children.push_back(std::move(child));
      } else if (kind == "set" && skip.count("path")) {
        // handled by instance()
      } else {
        return fail(c, "unknown element <" + kind + "> in object '" + def.name + "'");
      }
    }
    return true;
  }

  bool object(const pugi::xml_node& n, ObjectDef& def) {
    def.line = line_of(n);
    if (!n.attribute("name")) return fail(n, "<object> needs a name");
    if (!enter(n)) return false;
    // Nothing is skipped here, so each attribute must be a known one, and a set element directly
    // inside a plain object is an error.
    const bool ok = body(n, def, {});
    --depth;
    return ok;
  }

  bool instance(const pugi::xml_node& n, ObjectDef& def) {
    const std::string tname = n.attribute("template").value();
    std::string why;
    auto t = find_template(tname, why);
    if (!t || t->roots.empty())
      return fail(n, "unknown template '" + tname + "'" + (why.empty() ? "" : " (" + why + ")"));
    // A copy, so the overrides change this instance and not the shared template. Only the first
    // root is used.
    def = t->roots.front();
    // Replaces the line copied from the template, so that errors about this object point at the
    // instance element.
    def.line = line_of(n);
    if (!enter(n, std::max(1, t->height))) return false;
    // Kept because instance_body() moves `depth` while it walks set paths; the caller's level is
    // restored from it afterwards.
    const int at = depth;
    const bool ok = instance_body(n, def, tname, at);
    depth = at - 1;
    return ok;
  }

  bool instance_body(const pugi::xml_node& n, ObjectDef& def, const std::string& tname, int at) {
    // Runs before the sets, so a set path can also reach objects that the instance itself adds.
    if (!body(n, def, {"template", "path"})) return false;
    for (auto s : n.children("set")) {
      const std::string path = s.attribute("path").value();
      // Each path starts again from the instance's root. No pointer into a child list is kept from
      // one set to the next, because a set may add children and move the list in memory.
      ObjectDef* target = &def;
      // The depth follows the target: for an instance at 2 and the path "a/b" it becomes 4, and an
      // object added there counts as 5.
      depth = at;
      std::string_view rest = path;
      while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string seg(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        ObjectDef* next = nullptr;
        // A segment such as #1 picks a child by position, counted from 0, which also reaches
        // children that share a name. A plain name takes the first child that has it.
        if (seg.size() > 1 && seg[0] == '#') {
          const size_t idx = std::strtoul(seg.c_str() + 1, nullptr, 10);
          if (idx < target->children.size()) next = &target->children[idx];
        } else {
          for (auto& ch : target->children)
            if (ch.name == seg) { next = &ch; break; }
        }
        if (!next) return fail(s, "template '" + tname + "' has no object '" + path + "'");
        target = next;
        ++depth;
      }
      if (!body(s, *target, {"path"})) return false;
    }
    return true;
  }

  bool controllers_and_templates(const pugi::xml_node& root) {
    // Controllers come first, since the animators in the templates below look them up in `out`.
    for (auto c : root.children("controller")) {
      std::string err;
      auto ctl = parse_controller(c, source, text, err);
      if (!ctl) {
        error = err;
        return false;
      }
      out.controllers[ctl->name] = ctl;
    }
    for (auto t : root.children("template")) {
      auto sub = std::make_shared<Template>();
      sub->name = t.attribute("name").value();
      sub->source = source;
      auto obj = t.child("object");
      if (sub->name.empty() || !obj) return fail(t, "<template> needs a name and one <object>");
      ObjectDef def;
      // Measures this template alone, without the levels earlier ones reached.
      deepest = 0;
      if (!object(obj, def)) return false;
      sub->height = deepest;
      sub->roots.push_back(std::move(def));
      // Copied so the template still finds these controllers when it is built by itself, for
      // instance through a template reference in a component field.
      sub->controllers = out.controllers;
      out.templates[sub->name] = sub;
    }
    return true;
  }
};

// Counts the object and everything below it: a root with two childless children gives 3.
size_t count_objects(const ObjectDef& d) {
  size_t n = 1;
  for (const auto& c : d.children) n += count_objects(c);
  return n;
}

// Shared by scenes and templates, which differ only in the name of the root element. Returns null
// with `error` set on failure, so a half-read template never gets out.
std::shared_ptr<const Template> parse_document(const std::string& text, const std::string& source,
                                               const char* root_name, std::string& error) {
  pugi::xml_document doc;
  const auto r = doc.load_buffer(text.data(), text.size());
  if (!r) {
    error = place(source, text, r.offset) + ": " + r.description();
    return nullptr;
  }
  auto root = doc.child(root_name);
  if (!root) {
    error = source + ": the file has no <" + std::string(root_name) + "> element";
    return nullptr;
  }
  auto tmpl = std::make_shared<Template>();
  tmpl->name = root.attribute("name").value();
  tmpl->source = source;
  // The parser writes straight into the new template. The line index comes from the same text the
  // document was loaded from, so node offsets translate to its lines.
  Parser p{source, text, *tmpl, {}, LineIndex(text)};
  // Has to run before the objects are read, wherever the definitions stand in the file, because
  // animators and instances look them up. The loop below therefore passes over them.
  if (!p.controllers_and_templates(root)) {
    error = p.error;
    return nullptr;
  }
  // Drops what the templates reached, so one that is defined but not instanced adds nothing to the
  // height.
  p.deepest = 0;
  for (auto c : root.children()) {
    if (c.type() != pugi::node_element) continue;
    const std::string kind = c.name();
    if (kind == "controller" || kind == "template") continue;
    ObjectDef def;
    bool ok = false;
    if (kind == "object") ok = p.object(c, def);
    else if (kind == "instance") ok = p.instance(c, def);
    else p.fail(c, "unknown element <" + kind + "> at the top of the file");
    if (!ok) {
      error = p.error;
      return nullptr;
    }
    tmpl->roots.push_back(std::move(def));
  }
  tmpl->height = p.deepest;
  for (const auto& d : tmpl->roots) tmpl->object_count += count_objects(d);
  return tmpl;
}

// ---- applying definitions ------------------------------------------------------------

struct Applier {
  const Template& tmpl;
  // The first problem found. Unlike the parser, the applier goes on after an error, so the object
  // still gets the rest of its values.
  std::string error;
  void fail(int line, const std::string& what) {
    if (error.empty()) error = tmpl.source + ":" + std::to_string(line) + ": " + what;
  }

  template <class T>
  void get(const std::map<std::string, std::string>& a, const char* key, T& out, int line) {
    // An absent key leaves `out` as it was, which makes the value already there the default.
    auto it = a.find(key);
    if (it == a.end()) return;
    std::string err;
    if (!detail::parse_field(it->second, out, FieldContext{}, err)) fail(line, std::string(key) + ": " + err);
  }

  void object_attrs(Object& o, const ObjectDef& d) {
    RectTransform& r = o.rect();
    const auto& a = d.attrs;
    bool active = true;
    get(a, "active", active, d.line);
    o.set_active_raw(active);
    bool stretch = false;
    get(a, "stretch", stretch, d.line);
    // Comes before the position, size and anchors are read, so any of them given next to stretch
    // still takes effect.
    if (stretch) {
      r.anchor_min = {0, 0};
      r.anchor_max = {1, 1};
      r.size_delta = {0, 0};
    }
    get(a, "pos", r.anchored_position, d.line);
    get(a, "z", r.z, d.line);
    get(a, "size", r.size_delta, d.line);
    Vec2 anchor;
    // Puts both corners on one point. The separate anchor-min and anchor-max are read afterwards
    // and can move either corner again.
    if (a.count("anchor")) {
      get(a, "anchor", anchor, d.line);
      r.anchor_min = r.anchor_max = anchor;
    }
    get(a, "anchor-min", r.anchor_min, d.line);
    get(a, "anchor-max", r.anchor_max, d.line);
    get(a, "pivot", r.pivot, d.line);
    // One number scales x and y alike: "2" gives {2, 2, 1}. Anything else is read as a vector, and
    // a z of 0 becomes 1.
    if (auto it = a.find("scale"); it != a.end()) {
      Vec3 s{1, 1, 1};
      float f;
      if (detail::parse_float(it->second, f)) {
        s = {f, f, 1};
      } else {
        std::string err;
        if (!detail::parse_field(it->second, s, FieldContext{}, err)) fail(d.line, "scale: " + err);
        if (s.z == 0) s.z = 1;
      }
      r.local_scale = s;
    }
    get(a, "rotation", r.rotation, d.line);
    if (a.count("clip")) {
      bool clip = false;
      get(a, "clip", clip, d.line);
      o.set_clips_children(clip);
    }
  }

  // An unknown word gives the middle centre. "left", "center" and "right" stand for the middle
  // row, while "top" and "bottom" are centred across.
  static TextAlign align_of(const std::string& s) {
    static const std::map<std::string, TextAlign> m = {
        {"upper-left", TextAlign::upper_left}, {"upper-center", TextAlign::upper_center},
        {"upper-right", TextAlign::upper_right}, {"left", TextAlign::middle_left},
        {"center", TextAlign::middle_center}, {"right", TextAlign::middle_right},
        {"lower-left", TextAlign::lower_left}, {"lower-center", TextAlign::lower_center},
        {"lower-right", TextAlign::lower_right}, {"top", TextAlign::upper_center},
        {"bottom", TextAlign::lower_center}};
    auto it = m.find(s);
    return it == m.end() ? TextAlign::middle_center : it->second;
  }

  void parts(Object& o, const ObjectDef& d) {
    for (const auto& [kind, p] : d.parts) {
      const auto& a = p.attrs;
      if (kind == "image") {
        Image& im = o.add_image();
        get(a, "sprite", im.sprite, p.line);
        get(a, "color", im.color, p.line);
        get(a, "enabled", im.enabled, p.line);
        float fill = 1;
        get(a, "fill", fill, p.line);
        im.set_fill_amount(fill);
        if (auto it = a.find("fill-method"); it != a.end()) {
          const std::string& m = it->second;
          im.fill_method = m == "horizontal" ? FillMethod::horizontal
                           : m == "vertical" ? FillMethod::vertical
                           : m == "radial"   ? FillMethod::radial
                                             : FillMethod::none;
        }
        get(a, "fill-origin", im.fill_origin, p.line);
        get(a, "clockwise", im.fill_clockwise, p.line);
        get(a, "preserve-aspect", im.preserve_aspect, p.line);
      } else if (kind == "text") {
        Text& t = o.add_text();
        if (p.has_text) t.set_text(p.text);
        // Comes after the element's own text, so a value attribute wins when a merged part has
        // both.
        if (auto it = a.find("value"); it != a.end()) t.set_text(it->second);
        // Starts from the current size, so without the attribute the same size is written back.
        int size = t.font_size();
        get(a, "size", size, p.line);
        t.set_font_size(size);
        Color c = t.color();
        get(a, "color", c, p.line);
        t.set_color(c);
        if (auto it = a.find("align"); it != a.end()) t.align = align_of(it->second);
        get(a, "bold", t.bold, p.line);
        get(a, "italic", t.italic, p.line);
        get(a, "wrap", t.wrap, p.line);
        get(a, "best-fit", t.best_fit, p.line);
        get(a, "min-size", t.min_size, p.line);
        get(a, "enabled", t.enabled, p.line);
        get(a, "line-spacing", t.line_spacing, p.line);
        // An outline is made only when its colour is given; outline-width alone creates none.
        if (a.count("outline")) {
          TextOutline ol;
          get(a, "outline", ol.color, p.line);
          get(a, "outline-width", ol.width, p.line);
          t.outline = ol;
        }
      } else if (kind == "button") {
        Button& b = o.add_button();
        get(a, "interactable", b.interactable, p.line);
        get(a, "normal", b.normal_tint, p.line);
        get(a, "pressed", b.pressed_tint, p.line);
        get(a, "disabled", b.disabled_tint, p.line);
        // The list is rebuilt from the definition, so positions in it match `click_lines`, which
        // finish() indexes the same way.
        b.on_click.clear();
        for (const auto& c : p.clicks) {
          ClickBinding cb;
          auto val = [&](const char* k) {
            auto it = c.find(k);
            return it == c.end() ? std::string() : it->second;
          };
          // Only the path is stored here. The target may not be built yet, so finish() looks it up
          // and fills in the id.
          cb.target_path = val("target");
          cb.component = val("component");
          cb.operation = val("op");
          cb.arguments = argument_texts([&](const std::string& k) -> const char* {
            auto it = c.find(k);
            return it == c.end() ? nullptr : it->second.c_str();
          });
          b.on_click.push_back(std::move(cb));
        }
      } else if (kind == "animator") {
        Animator& an = o.add_animator();
        // The parser recorded the controllers named in this file. One that came in with an
        // instanced template was recorded in that template's own map, so it may be absent here and
        // is then loaded by name.
        auto it = tmpl.controllers.find(a.at("controller"));
        std::shared_ptr<const AnimatorController> ctl;
        if (it != tmpl.controllers.end()) {
          ctl = it->second;
        } else {
          std::string err;
          ctl = load_controller(a.at("controller"), err);
        }
        // Has to come before play(), which names a state of this controller.
        an.set_controller(ctl);
        if (auto st = a.find("state"); st != a.end()) an.play(st->second);
        float speed = 1;
        get(a, "speed", speed, p.line);
        an.set_speed(speed);
        bool en = true;
        get(a, "enabled", en, p.line);
        an.set_enabled(en);
      } else if (kind == "audio") {
        AudioSource& s = o.add_audio();
        if (auto it = a.find("clip"); it != a.end()) s.set_clip(it->second);
        float v = 1;
        get(a, "volume", v, p.line);
        s.set_volume(v);
        bool loop = false;
        get(a, "loop", loop, p.line);
        s.set_loop(loop);
      } else if (kind == "renderer") {
        Renderer& r = o.add_renderer();
        get(a, "layer", r.sorting_layer, p.line);
        get(a, "order", r.sorting_order, p.line);
      } else if (kind == "particles") {
        ParticleSystem& ps = o.add_particles();
        if (auto it = a.find("shape"); it != a.end()) ps.shape = it->second == "smoke" ? ParticleShape::smoke : ParticleShape::sparkle;
        get(a, "sprite", ps.sprite, p.line);
        get(a, "color", ps.color, p.line);
        get(a, "rate", ps.rate, p.line);
        get(a, "lifetime", ps.lifetime, p.line);
        get(a, "size", ps.size, p.line);
        get(a, "velocity", ps.velocity, p.line);
        get(a, "spread", ps.spread, p.line);
        get(a, "emitting", ps.emitting, p.line);
        get(a, "layer", ps.renderer.sorting_layer, p.line);
        get(a, "order", ps.renderer.sorting_order, p.line);
      } else if (kind == "trail") {
        TrailRenderer& tr = o.add_trail();
        get(a, "start-width", tr.start_width, p.line);
        get(a, "end-width", tr.end_width, p.line);
        get(a, "color", tr.color, p.line);
        get(a, "layer", tr.sorting_layer, p.line);
        get(a, "order", tr.sorting_order, p.line);
      }
    }
  }
};

}  // namespace

std::string assets_dir() { return assets_root(); }
void set_assets_dir(std::string dir) {
  // The cache takes a copy first, because the next line moves `dir` away. The process-wide folder
  // changes as well, with or without a current engine.
  if (AssetCache* cache = current_asset_cache()) cache->assets_dir = dir;
  process_assets_root() = std::move(dir);
}

std::string scene_path(std::string_view name) {
  // An empty path stands for a bad name; parse_scene_file() turns it into an error with its own
  // wording.
  if (!valid_name(name)) return {};
  return assets_root() + "/scenes/" + std::string(name) + ".xml";
}

std::shared_ptr<const Template> parse_scene_text(const std::string& text, const std::string& source,
                                                 std::string& error) {
  return parse_document(text, source, "scene", error);
}

std::shared_ptr<const Template> parse_scene_file(const std::string& path, std::string& error) {
  std::string text;
  if (path.empty()) {
    error = "no scene by that name (scene names are letters, digits, '_' and '-')";
    return nullptr;
  }
  if (!read_file(path, text)) {
    error = path + ": no such scene file";
    return nullptr;
  }
  return parse_scene_text(text, path, error);
}

std::shared_ptr<const Template> parse_template_file(const std::string& path, std::string& error) {
  std::string text;
  if (!read_file(path, text)) {
    error = path + ": no such template file";
    return nullptr;
  }
  return parse_document(text, path, "template", error);
}

namespace {

// Returns null with `error` set when the name is not valid, the file cannot be read or parsed, or
// the template is already being read.
std::shared_ptr<const Template> load_template_reporting(std::string_view name, std::string& error) {
  // Cached by file, so a change of the assets folder (tests) never returns another's.
  AssetCache* cache = current_asset_cache();
  if (!valid_name(name)) {
    error = "no template named '" + std::string(name) + "'";
    return nullptr;
  }
  const std::string path = assets_root() + "/templates/" + std::string(name) + ".xml";
  if (cache)
    if (auto it = cache->templates.find(path); it != cache->templates.end()) return it->second;
  auto& reading = templates_in_progress();
  // If a instances b and b instances a, then a is on this list but not yet in the cache when b
  // asks for it, so the chain ends here with an error instead of recursing.
  if (std::find(reading.begin(), reading.end(), path) != reading.end()) {
    error = path + ": the template instances itself";
    return nullptr;
  }
  reading.push_back(path);
  // Takes the path off the list on each way out, including the early return after a failed read.
  // Left behind, it would make a later load look like a loop.
  struct Done {
    std::vector<std::string>& names;
    ~Done() { names.pop_back(); }
  } done{reading};
  auto t = parse_template_file(path, error);
  if (!t) return nullptr;
  // Only a finished template is stored, so a file that failed is read again at the next request.
  if (cache) cache->templates[path] = t;
  return t;
}

}  // namespace

std::shared_ptr<const Template> load_template(std::string_view name) {
  std::string error;
  auto t = load_template_reporting(name, error);
  if (!t) log_error(error);
  return t;
}

// An empty path or "." is the holder itself, "./x" looks below it and "../x" below its parent;
// other paths begin with the name of a root. The holder may be null, and the relative forms then
// give null, as does a path that matches nothing.
Object* resolve_reference(std::string_view path, Object* holder, const std::vector<Object*>& roots) {
  if (path.empty()) return holder;
  if (path == "." ) return holder;
  if (path.substr(0, 2) == "./") return holder ? holder->find(path.substr(2)) : nullptr;
  if (path.substr(0, 3) == "../") return holder && holder->parent() ? holder->parent()->find(path.substr(3)) : nullptr;
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Object* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // Roots may share a name: for "a/b" the search goes on to the next root called "a" when the
    // first one has no "b".
    if (Object* hit = r->find(path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

// ---- building -------------------------------------------------------------------------

SceneBuilder::SceneBuilder(World& world, const Template& tmpl) : world_(world), tmpl_(tmpl) {}

// Makes up to `budget` objects, or all of them when it is 0 or less, and returns true when none
// are left. After false, call it again to go on where it stopped; the parent is taken from the
// first call only. The queue points into the template, which must outlive the builder's work.
bool SceneBuilder::build(int budget, Object* parent_for_roots) {
  if (!started_) {
    started_ = true;
    roots_parent_ = parent_for_roots;
    // Pushed in reverse because the queue is taken from the back. Roots A (with children B and C)
    // and D give [D, A], then [D, C, B], so the objects are made in file order: A, B, C, D.
    for (auto it = tmpl_.roots.rbegin(); it != tmpl_.roots.rend(); ++it) queue_.push_back({&*it, nullptr});
  }
  Applier apply{tmpl_, {}};
  int made = 0;
  while (!queue_.empty() && (budget <= 0 || made < budget)) {
    Pending p = queue_.back();
    queue_.pop_back();
    auto owned = std::make_unique<Object>(world_, p.def->name);
    // Ownership moves to the parent or to `roots_` below, but the lists still need to point at the
    // object.
    Object* o = owned.get();
    apply.object_attrs(*o, *p.def);
    apply.parts(*o, *p.def);
    for (const auto& c : p.def->components) {
      const ClassInfo* info = Registry::instance().find(c.class_name);
      // Components are created in the order of the definition, without their field values;
      // finish() relies on that order when it sets them.
      if (info) o->adopt_component(info->create());
    }
    if (p.parent) {
      p.parent->attach_child(std::move(owned));
    } else if (roots_parent_) {
      roots_parent_->attach_child(std::move(owned));
      made_root_ptrs_.push_back(o);
    } else {
      // Without a parent the builder owns the root until the caller takes it. The list of root
      // pointers is filled in both cases, so finish() can look up names among them either way.
      o->set_scene_tag(world_.scene_tag());
      roots_.push_back(std::move(owned));
      made_root_ptrs_.push_back(o);
    }
    made_.push_back({o, p.def});
    for (auto it = p.def->children.rbegin(); it != p.def->children.rend(); ++it) queue_.push_back({&*it, o});
    ++made;
    ++built_;
  }
  // The applier is new on each call, so its error is carried over here; the earliest one over all
  // calls is kept for finish().
  if (!apply.error.empty() && error_.empty()) error_ = apply.error;
  return queue_.empty();
}

// Needs the whole tree, since a path may point at an object built later than its user. It goes on
// after an error and reports the first, with one from build() ahead of its own.
bool SceneBuilder::finish(std::string& error) {
  // The new roots come before the world's, so a path inside a template copy finds the copy's own
  // objects ahead of others with the same name.
  std::vector<Object*> lookup_roots = made_root_ptrs_;
  for (Object* r : world_.roots()) lookup_roots.push_back(r);
  std::string first_error = error_;
  auto note = [&](int line, const std::string& what) {
    if (first_error.empty()) first_error = tmpl_.source + ":" + std::to_string(line) + ": " + what;
  };
  for (auto& [o, def] : made_) {
    if (Button* b = o->button()) {
      auto pit = def->parts.find("button");
      for (size_t i = 0; i < b->on_click.size(); ++i) {
        ClickBinding& cb = b->on_click[i];
        const int line = pit != def->parts.end() && i < pit->second.click_lines.size() ? pit->second.click_lines[i] : def->line;
        Object* target = resolve_reference(cb.target_path, o, lookup_roots);
        if (!target) {
          note(line, "object '" + def->name + "': click target '" + cb.target_path + "' not found");
          continue;
        }
        cb.target_id = target->id();
        if (!target->get_component(cb.component))
          note(line, "object '" + def->name + "': click target '" + cb.target_path + "' has no " + cb.component);
      }
    }
    // Pairs definitions with components by position, which holds because build() adopted them in
    // the same order.
    size_t ci = 0;
    for (const auto& c : def->components) {
      const ClassInfo* info = Registry::instance().find(c.class_name);
      if (!info || ci >= o->components().size()) break;
      Component& comp = *o->components()[ci++];
      FieldContext ctx;
      // A plain variable for the lambda below, as a structured binding such as `o` cannot be
      // captured before C++20.
      Object* holder = o;
      ctx.resolve_object = [&](std::string_view p) { return resolve_reference(p, holder, lookup_roots); };
      ctx.resolve_template = [&](std::string_view n) -> std::shared_ptr<const Template> {
        // As in the parser, the file's own templates come before template files of the same name.
        if (auto it = tmpl_.templates.find(std::string(n)); it != tmpl_.templates.end()) return it->second;
        return load_template(n);
      };
      for (const auto& f : c.fields) {
        const FieldInfo* fi = info->field(f.name);
        std::string err;
        if (fi && !fi->set(comp, f.value, ctx, err)) {
          const std::string what = c.class_name + "." + f.name + ": " + err;
          note(f.line, what);
          // The component keeps the message too, whereas `error` carries only the first one. The
          // remaining fields are still set.
          comp.note_load_error(tmpl_.source + ":" + std::to_string(f.line) + ": " + what);
        }
      }
    }
  }
  error = first_error;
  return first_error.empty();
}

// ---- copies of templates ---------------------------------------------------------------

Object* instantiate(const Template& tmpl, Object* parent) {
  World& w = parent ? parent->world() : current_world();
  SceneBuilder b(w, tmpl);
  // No budget, so one call builds the whole tree and finish() can follow at once.
  b.build(0, parent);
  std::string error;
  // An error is logged, but the copy is kept with whatever could be set.
  if (!b.finish(error)) log_error(error);
  Object* first = nullptr;
  std::vector<Object*> fresh;
  // The pointers are collected before the loop below moves the owning ones into the world.
  for (Object* r : b.root_objects()) fresh.push_back(r);
  for (auto& r : b.roots()) w.add_root(std::move(r));
  // Waking waits until all the roots are in the world, so each is woken with the others already
  // there. A root that is not active in its hierarchy is left alone.
  for (Object* r : fresh) {
    if (!first) first = r;
    if (r->active_in_hierarchy()) w.wake(r);
  }
  // Null for a template without roots; with several, the first stands for the copy.
  return first;
}

Object* instantiate(std::string_view template_name, Object* parent) {
  auto t = load_template(template_name);
  // `t` keeps the template alive while the builder points into it. A failed load has already been
  // logged by load_template().
  return t ? instantiate(*t, parent) : nullptr;
}

}  // namespace sh
