// Reading scene and template files into definitions: the XML, its checks (names, attributes,
// depth, templates that instance themselves), the assets folder and the template cache.
#include "engine/scene_file.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "engine/animation_data.h"
#include "engine/asset_cache.h"
#include "engine/data_paths.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/xml.h"

namespace sh {
namespace {

// The folder engines start with, and the one used while there is no engine.
std::string& process_assets_root() {
  // A function-local static: default_assets_dir() runs once, on the first call, and the returned
  // reference lets set_assets_dir assign a new folder later.
  static std::string dir = default_assets_dir();
  return dir;
}

// The current cache's own folder wins over the process-wide one. The reference points at that live
// string, so a later set_assets_dir changes what the caller sees.
const std::string& assets_root() {
  if (AssetCache* cache = current_asset_cache()) return cache->assets_dir;
  return process_assets_root();
}

// Opened in binary so that no line ending is translated and byte offsets in the text match the
// file. Returns false, with `out` untouched, when the file cannot be opened; an empty file gives
// true and an empty text.
bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// A valid name becomes part of a file path. Refusing '/' and '.' means it cannot name another
// folder or carry its own extension. The cast to unsigned char matters because std::isalnum is
// undefined for negative values.
bool valid_name(std::string_view name) {
  if (name.empty() || name.size() > 120) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Checked by body() for objects, instances and overrides; a name missing here is an error, not
// ignored. std::less<> allows lookups by other string types without building a std::string.
const std::set<std::string, std::less<>> kObjectAttrs = {"name",     "active",     "pos",        "z",     "size",
                                                         "anchor",   "anchor-min", "anchor-max", "pivot", "scale",
                                                         "rotation", "stretch",    "clip"};
// The keys double as the list of part elements: body() sends an element to part() only if its name
// is a key here. part() relies on that, because its at() throws on an unknown key.
const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> kPartAttrs = {
    {"image", {"sprite", "color", "enabled", "fill", "fill-method", "fill-origin", "clockwise", "preserve-aspect"}},
    {"text",
     {"value", "size", "color", "align", "bold", "italic", "wrap", "best-fit", "min-size", "outline", "outline-width",
      "enabled", "line-spacing"}},
    {"button", {"interactable", "normal", "pressed", "disabled"}},
    {"animator", {"controller", "state", "speed", "enabled"}},
    {"audio", {"clip", "volume", "loop"}},
    {"renderer", {"layer", "order"}},
    {"particles",
     {"shape", "sprite", "color", "rate", "lifetime", "size", "velocity", "spread", "emitting", "layer", "order"}},
    {"trail", {"start-width", "end-width", "color", "layer", "order"}},
    {"scroll", {"content", "vertical", "horizontal", "inertia", "deceleration", "elasticity", "wheel-step"}},
    {"swipe", {"distance"}},
};

// Templates being read, innermost last: a template that instances itself, directly or
// through another, would otherwise be read again and again.
std::vector<std::string>& templates_in_progress() {
  // Holds full file paths, not bare template names, so the same name under two assets folders
  // counts as two templates.
  static std::vector<std::string> names;
  return names;
}

// Declared early because reading is recursive: an <instance> in a Parser calls this, which parses
// another file with a new Parser.
std::shared_ptr<const Template> load_template_reporting(std::string_view name, std::string& error);
size_t count_objects(const ObjectDef& d);

// Reads one document into `out`. Methods return false once reading must stop, with the reason in
// `error`. parse_document fills the members by position, so a new or moved member must be matched
// there. `source`, `text` and `out` are references and must outlive the parser.
struct Parser {
  const std::string& source;
  const std::string& text;
  Template& out;
  std::string error;

  // Turns a node's byte offset in the text into a line number for messages and definitions.
  LineIndex lines;
  // How deep the object being read sits (a root is 1), and the deepest object seen.
  int depth = 0;
  // Reset to 0 before each inline template and again before the file's own objects, so that each
  // Template gets the height of its own tree only.
  int deepest = 0;
  std::string at(const pugi::xml_node& n) const { return source + ":" + std::to_string(lines.line(n.offset_debug())); }
  // Keeps only the first error, which is the one nearest the cause. It returns false so that
  // callers can write `return fail(...)`; sub() ignores the result, so its callers find the
  // problem later through error.empty().
  bool fail(const pugi::xml_node& n, const std::string& what) {
    if (error.empty()) error = at(n) + ": " + what;
    return false;
  }
  int line_of(const pugi::xml_node& n) const { return lines.line(n.offset_debug()); }

  // Variables of the enclosing <repeat> elements, innermost last.
  std::vector<std::pair<std::string, std::string>> vars;
  // Objects made by repeats so far (a few nested repeats multiply fast).
  size_t repeated = 0;

  // `raw` with every "{name}" of a repeat variable replaced by its number, every
  // "{name+N}" and "{name-N}" by the number plus or minus N, and a ":0W" after either by the
  // number zero-padded to W digits ("Ingredient{i:02}" is Ingredient01, "{i-1}" of copy 1
  // is 0). Inside a repeat, "{name}" of a name no repeat defines is an error, and so is a
  // name followed by a "+" or "-" that is not a whole number ("{i+x}"); braces around
  // anything else that is not a name ("{}", "{ x }", "{i:x}") are kept as they are.
  std::string sub(const pugi::xml_node& n, std::string_view raw) {
    // Outside a repeat the braces stay in the text. A template read on its own therefore keeps
    // "{i}", which substitute_known() can fill when a repeat instances it.
    if (vars.empty() || raw.find('{') == std::string_view::npos) return std::string(raw);
    std::string out;
    size_t i = 0;
    while (i < raw.size()) {
      const size_t open = raw.find('{', i);
      if (open == std::string_view::npos) break;
      const size_t close = raw.find('}', open + 1);
      if (close == std::string_view::npos) break;
      const std::string_view name = raw.substr(open + 1, close - open - 1);
      out.append(raw.substr(i, open - i));
      // Moves past the closing brace before the reference is judged, so each `continue` below
      // still makes progress. With i = 3, "a{i}b" appends "a", then "3", and leaves "b" for the
      // append after the loop.
      i = close + 1;
      const Reference ref = reference(name);
      // The error is recorded but the text is still completed, since this function returns a
      // string and has no way to report failure itself.
      if (ref.bad_offset) {
        fail(n, "'{" + std::string(name) + "}' is not {" + std::string(ref.name) + "}, {" + std::string(ref.name) +
                    "+N} or {" + std::string(ref.name) + "-N} with N a whole number");
        out.append(raw.substr(open, close - open + 1));
        continue;
      }
      if (!ref.ok) {
        out.append(raw.substr(open, close - open + 1));
        continue;
      }
      const std::string* value = variable(ref.name);
      if (!value) {
        fail(n, "unknown repeat variable '{" + std::string(ref.name) + "}'" + defined_variables());
        out.append(raw.substr(open, close - open + 1));
        continue;
      }
      // The shift comes before the padding: "{i-1:02}" in copy 10 becomes 9 and then "09".
      out += padded(shifted(*value, ref.offset), ref.width);
    }
    out.append(raw.substr(std::min(i, raw.size())));
    return out;
  }
  // "name", "name+N" or "name-N", each optionally followed by ":0W" (W from 1 to 9).
  struct Reference {
    // A view into the token given to reference(), valid only while that text is unchanged.
    std::string_view name;
    int offset = 0;
    int width = 0;
    // When this and bad_offset are both false, the braces hold something other than a reference
    // and are copied as they stand.
    bool ok = false;
    bool bad_offset = false;  // a name, then "+" or "-" and no whole number
  };
  // Splits at the first ':' and then at the first sign before it. The name is stored before the
  // later checks so that an error message can quote it even when the offset is bad.
  static Reference reference(std::string_view token) {
    Reference r;
    const size_t colon = token.find(':');
    const std::string_view head = token.substr(0, colon);
    const size_t sign = head.find_first_of("+-");
    r.name = head.substr(0, sign);
    if (!variable_name(r.name)) return r;
    if (sign != std::string_view::npos) {
      const std::string_view digits = head.substr(sign + 1);
      int n = 0;
      // Six digits at most keep the value below 1,000,000, so the int sum cannot overflow. An
      // empty run, as in "{i+}", is not a number.
      const bool whole = !digits.empty() && digits.size() <= 6 &&
                         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!whole) {
        r.bad_offset = true;
        return r;
      }
      for (char c : digits) n = n * 10 + (c - '0');
      r.offset = head[sign] == '-' ? -n : n;
    }
    if (colon != std::string_view::npos) {
      const std::string_view w = token.substr(colon + 1);
      // Leaves `ok` false without setting bad_offset, so a malformed width such as "{i:2}" stays
      // as plain text and raises no error.
      if (w.size() != 2 || w[0] != '0' || w[1] < '1' || w[1] > '9') return r;
      r.width = w[1] - '0';
    }
    r.ok = true;
    return r;
  }
  // `number` must be a decimal integer, because std::stoll throws otherwise. That holds because
  // repeat() fills the variables with std::to_string.
  static std::string shifted(const std::string& number, int offset) {
    if (offset == 0) return number;
    return std::to_string(std::stoll(number) + offset);
  }
  // The minus sign is not counted in the width: "-5" at width 2 has one digit and becomes "-05". A
  // number already wide enough, or a width of 0, comes back unchanged.
  static std::string padded(const std::string& number, int width) {
    const bool negative = !number.empty() && number[0] == '-';
    const int digits = static_cast<int>(number.size()) - (negative ? 1 : 0);
    if (digits >= width) return number;
    return (negative ? "-" : "") + std::string(static_cast<size_t>(width - digits), '0') +
           number.substr(negative ? 1 : 0);
  }
  // The first character may not be a digit, so "{0}" is plain text. '+', '-' and ':' are excluded,
  // which lets reference() split on them without ambiguity.
  static bool variable_name(std::string_view name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    for (char c : name)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
  }
  // Returns null when no enclosing repeat has the name. The pointer leads into `vars`, so it must
  // not be kept across a repeat that adds or drops a variable.
  const std::string* variable(std::string_view name) const {
    for (auto it = vars.rbegin(); it != vars.rend(); ++it)
      if (it->first == name) return &it->second;
    return nullptr;
  }
  // Builds the tail of an error message, such as " (defined here: {i}, {j})".
  std::string defined_variables() const {
    std::string s;
    for (const auto& [name, value] : vars) s += (s.empty() ? "" : ", ") + ("{" + name + "}");
    return " (defined here: " + s + ")";
  }
  std::string sub(const pugi::xml_node& n, const pugi::xml_attribute& a) { return sub(n, a.value()); }

  // The file's own controllers come before loaded ones. A loaded controller is stored beside them,
  // so later uses in this file share one object; a failed load is not stored and is tried again.
  std::shared_ptr<const AnimatorController> controller(const std::string& name, std::string& why) {
    if (auto it = out.controllers.find(name); it != out.controllers.end()) return it->second;
    auto c = load_controller(name, why);
    if (c) out.controllers[name] = c;
    return c;
  }

  // Inline templates hide template files of the same name. Only templates already read are in the
  // map, so one that names itself or a later one in the file falls through to the file lookup.
  std::shared_ptr<const Template> find_template(const std::string& name, std::string& why) {
    if (auto it = out.templates.find(name); it != out.templates.end()) return it->second;
    return load_template_reporting(name, why);
  }

  // Counts one level down for an object read at `n`; false (with the error) when that
  // is deeper than objects may nest.
  bool enter(const pugi::xml_node& n, int height = 1) {
    // `height` is the number of levels the object brings with it: a template 3 high placed at
    // depth 2 reaches 2 + 3 - 1 = 4. The caller lowers `depth` again on success; after a failure
    // it stays raised, which does no harm because the whole parse ends.
    ++depth;
    deepest = std::max(deepest, depth + height - 1);
    if (depth + height - 1 > kMaxObjectDepth)
      return fail(n, "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
    return true;
  }

  // Works on a new part or on one copied from a template. Attributes overwrite those of the same
  // name and leave the rest, while <click>, <left> and <right> elements are added after the ones
  // already there.
  bool part(const pugi::xml_node& n, ObjectDef& def) {
    const std::string kind = n.name();
    const auto& allowed = kPartAttrs.at(kind);
    PartDef& p = def.parts[kind];
    p.line = line_of(n);
    if (kind == "animator") p.file = source;
    for (auto a : n.attributes()) {
      if (!allowed.count(a.name())) return fail(n, "<" + kind + "> has no attribute '" + a.name() + "'");
      p.attrs[a.name()] = sub(n, a);
    }
    // A value attribute takes precedence; the element's own text is read only when there is none.
    if (kind == "text" && !n.attribute("value")) {
      p.text = sub(n, whole_text(n));
      p.has_text = true;
    }
    if (kind == "button" || kind == "swipe") {
      for (auto c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        const std::string element = c.name();
        if (kind == "button" && element != "click") return fail(c, "<button> holds only <click> elements");
        if (kind == "swipe" && element != "left" && element != "right")
          return fail(c, "<swipe> holds only <left> and <right> elements");
        std::map<std::string, std::string> click;
        for (auto a : c.attributes()) {
          const std::string an = a.name();
          // Accepts "arg" alone or followed by digits only: "arg2" passes, while "argument" fails
          // because of its letters.
          const bool argument =
              an.rfind("arg", 0) == 0 &&
              (an.size() == 3 || std::all_of(an.begin() + 3, an.end(), [](char ch) { return ch >= '0' && ch <= '9'; }));
          if (an != "target" && an != "component" && an != "op" && !argument)
            return fail(
                c, "<" + element + "> has no attribute '" + an + "' (it has: target, component, op, arg, arg2, ...)");
          click[an] = sub(c, a);
        }
        // operator[] adds an empty entry for a missing component or op, so a stored click always
        // has both keys.
        const ClassInfo* info = Registry::instance().find(click["component"]);
        if (!info) return fail(c, element + ": unknown component class '" + click["component"] + "'");
        const OpInfo* op = info->op(click["op"]);
        if (!op)
          return fail(c, element + ": " + info->name + " has no operation '" + click["op"] +
                             "' (it has: " + info->op_names() + ")");
        // Uses find() and not operator[], so that asking for an absent argument does not add an
        // empty one to the stored click.
        const auto given = argument_texts([&](const std::string& k) -> const char* {
          auto it = click.find(k);
          return it == click.end() ? nullptr : it->second.c_str();
        });
        // Only too many arguments are refused here. A missing one goes into the loop below as
        // empty text, so parse_value decides whether its kind allows that.
        if (given.size() > op->args.size())
          return fail(c, element + ": " + info->name + "." + op->name + " takes " + op->takes() + ", not " +
                             std::to_string(given.size()) + " argument(s)");
        // Arguments that are not references can be checked now ("Level{i}" binds a number).
        for (size_t i = 0; i < op->args.size(); ++i) {
          if (op->args[i] == ArgKind::object || op->args[i] == ArgKind::string) continue;
          Value v;
          std::string err;
          if (!parse_value(op->args[i], i < given.size() ? given[i] : std::string(), FieldContext{}, v, err))
            return fail(
                c, element + ": " + info->name + "." + op->name + " argument " + std::to_string(i + 1) + ": " + err);
        }
        // Added after the attribute check, because "side" is not something the file may write
        // itself.
        if (kind == "swipe") click["side"] = element;
        // The two lists grow together: entry k of click_lines is the line of clicks[k].
        p.clicks.push_back(std::move(click));
        p.click_lines.push_back(line_of(c));
      }
    }
    if (kind == "animator") {
      // The controller is resolved where its name is written: a copy of a template keeps
      // the template file's own controller, whatever the scene holding it defines, and an
      // override that only sets the state is checked against that controller.
      if (n.attribute("controller") || !p.controller) {
        const std::string cname = p.attrs["controller"];
        std::string why;
        p.controller = controller(cname, why);
        if (!p.controller) return fail(n, "unknown animator controller '" + cname + "' (" + why + ")");
      }
      const auto& c = p.controller;
      // `p.attrs` holds the merged attributes, so an override that changes only the controller has
      // the template's state checked against the new controller.
      if (auto st = p.attrs.find("state"); st != p.attrs.end() && c->state_index(st->second) < 0)
        return fail(n, "object '" + def.name + "': unknown animator state '" + st->second +
                           "' (states: " + c->state_names() + ")");
    }
    // sub() records errors without stopping, so a bad reference in any attribute above shows up
    // here.
    return error.empty();
  }

  // Every attribute except `class` is a field, and <field> elements add more. All names are
  // checked against the registered class, and values are kept as text at this stage.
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
    for (auto a : n.attributes()) {
      if (std::string(a.name()) == "class") continue;
      if (!check(a.name())) return false;
      c.fields.push_back({a.name(), sub(n, a), c.line});
    }
    for (auto f : n.children("field")) {
      FieldDef fd{f.attribute("name").value(), {}, line_of(f)};
      if (!check(fd.name)) return false;
      // A value attribute ends the matter: with it present, items and text inside the <field> are
      // not looked at.
      if (f.attribute("value")) {
        fd.value = sub(f, f.attribute("value"));
      } else {
        // Either a list of <item> elements or the value as the element's text.
        std::vector<std::string> items;
        for (auto child : f.children()) {
          if (child.type() != pugi::node_element) continue;
          if (std::string(child.name()) != "item")
            return fail(child, "a <field> holds <item> elements or a text, not <" + std::string(child.name()) + ">");
          // References are replaced item by item before joining, so each error points at the line
          // of its own <item>.
          items.push_back(sub(child, whole_text(child)));
        }
        // Gathered only to tell whether there is real text. The line breaks and spaces that indent
        // <item> elements must not count as a value.
        std::string text;
        for (auto child : f.children())
          if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
        const bool has_text = text.find_first_not_of(" \t\r\n") != std::string::npos;
        if (has_text && !items.empty()) return fail(f, "field '" + fd.name + "' has both <item> elements and a text");
        fd.value = has_text ? sub(f, whole_text(f)) : detail::join_list(items);
      }
      c.fields.push_back(std::move(fd));
    }
    // Later definitions of the same class (from overrides) merge their fields.
    for (auto& existing : def.components) {
      // Fields are appended, not replaced, so an overridden field is present twice with the
      // template's value first; the order must be kept. It also means that two <component>
      // elements of one class in an object become a single definition.
      if (existing.class_name == c.class_name) {
        for (auto& f : c.fields) existing.fields.push_back(f);
        return true;
      }
    }
    def.components.push_back(std::move(c));
    return error.empty();
  }

  // Applies attributes and elements of `n` (an <object>, <instance> or <set>) to `def`.
  bool body(const pugi::xml_node& n, ObjectDef& def, const std::set<std::string, std::less<>>& skip) {
    // The same code fills a new object and changes a copied one. Assigning by name lets an
    // instance's attribute replace the template's, while attributes it does not mention survive.
    for (auto a : n.attributes()) {
      const std::string name = a.name();
      // Must come before the check below, since "template" and "path" are not object attributes.
      // `skip` also decides about <set> children: object() passes an empty set, so a <set> in a
      // plain <object> is refused as unknown.
      if (skip.count(name)) continue;
      if (!kObjectAttrs.count(name)) return fail(n, "unknown object attribute '" + name + "'");
      if (name == "name")
        def.name = sub(n, a);
      else
        def.attrs[name] = sub(n, a);
    }
    // Children are appended in document order. For an instance they follow those copied from the
    // template, so "#N" paths to the template's own children keep their numbers.
    for (auto c : n.children()) {
      if (c.type() != pugi::node_element) continue;
      const std::string kind = c.name();
      if (kPartAttrs.count(kind)) {
        if (!part(c, def)) return false;
      } else if (kind == "component") {
        if (!component(c, def)) return false;
      } else if (kind == "object") {
        ObjectDef child;
        if (!object(c, child)) return false;
        def.children.push_back(std::move(child));
      } else if (kind == "instance") {
        ObjectDef child;
        if (!instance(c, child)) return false;
        def.children.push_back(std::move(child));
      } else if (kind == "repeat") {
        if (!repeat(c, def.children)) return false;
      } else if (kind == "set" && skip.count("path")) {
        // handled by instance()
      } else {
        return fail(c, "unknown element <" + kind + "> in object '" + def.name + "'");
      }
    }
    return error.empty();
  }

  // body() calls this again for nested objects, so `depth` must be back at its old value when a
  // successful read returns.
  bool object(const pugi::xml_node& n, ObjectDef& def) {
    def.line = line_of(n);
    if (!n.attribute("name")) return fail(n, "<object> needs a name");
    if (!enter(n)) return false;
    const bool ok = body(n, def, {});
    --depth;
    return ok;
  }

  // Copies the template's object, fills in the repeat variables, then applies the instance's own
  // content over the copy.
  bool instance(const pugi::xml_node& n, ObjectDef& def) {
    const std::string tname = sub(n, n.attribute("template"));
    std::string why;
    auto t = find_template(tname, why);
    if (!t || t->roots.empty())
      return fail(n, "unknown template '" + tname + "'" + (why.empty() ? "" : " (" + why + ")"));
    // A deep enough copy for overrides to change, while the shared Template stays const. Only the
    // first root is used, whatever else the template file holds.
    def = t->roots.front();
    // Replaces the line copied from the template, so the root object points to the <instance>
    // element.
    def.line = line_of(n);
    // Must happen before overrides are applied: a template child named "Slot{i}" has to become
    // "Slot3" first, because sub() turns a <set> path "Slot{i}" into "Slot3" as well.
    if (!vars.empty()) substitute_known(def);
    // Counts the template's full height at once, because its nested objects are copied and do not
    // pass through enter() again.
    if (!enter(n, std::max(1, t->height))) return false;
    const int at = depth;
    const bool ok = instance_body(n, def, tname, at);
    // Each <set> moves `depth` down along its path, so it is restored from the saved level and not
    // by a single decrement.
    depth = at - 1;
    return ok;
  }

  bool instance_body(const pugi::xml_node& n, ObjectDef& def, const std::string& tname, int at) {
    // The instance's own content comes first, so a <set> path can also reach children that the
    // instance adds.
    if (!body(n, def, {"template", "path"})) return false;
    for (auto s : n.children("set")) {
      // Without a path the text is empty, the walk below does nothing, and the override applies to
      // the instance's root.
      const std::string path = sub(s, s.attribute("path"));
      ObjectDef* target = &def;
      depth = at;
      std::string_view rest = path;
      // Walks one segment at a time. "Panel/#1" goes to the child named Panel, then to that
      // child's second child, since "#N" counts from 0.
      while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string seg(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Empty and "." segments are skipped, so "a//b" and "./a/b" mean the same as "a/b".
        if (seg.empty() || seg == ".") continue;
        ObjectDef* next = nullptr;
        if (seg.size() > 1 && seg[0] == '#') {
          const size_t idx = std::strtoul(seg.c_str() + 1, nullptr, 10);
          if (idx < target->children.size()) next = &target->children[idx];
        } else {
          // Siblings may share a name and the first one wins; a later one can be reached by its
          // "#N" index.
          for (auto& ch : target->children)
            if (ch.name == seg) {
              next = &ch;
              break;
            }
        }
        if (!next) return fail(s, "template '" + tname + "' has no object '" + path + "'");
        target = next;
        // Keeps `depth` equal to the target's real level, so that objects added by this <set> are
        // held to the nesting limit from the right place.
        ++depth;
      }
      if (!body(s, *target, {"path"})) return false;
    }
    return error.empty();
  }

  // A copy of a template made inside a repeat sees the repeat's variables too; names
  // no repeat defines stay as they are (the template may be used elsewhere).
  void substitute_known(ObjectDef& d) {
    // Follows the same steps as sub(), but anything that is not a defined variable, including a
    // bad offset, is copied unchanged and raises no error. `ref.name` views `text`, which is why
    // the result is moved in only after the loop.
    auto known = [&](std::string& text) {
      if (text.find('{') == std::string::npos) return;
      std::string out;
      size_t i = 0;
      while (i < text.size()) {
        const size_t open = text.find('{', i);
        const size_t close = open == std::string::npos ? open : text.find('}', open + 1);
        if (close == std::string::npos) break;
        const Reference ref = reference(std::string_view(text).substr(open + 1, close - open - 1));
        const std::string* value = ref.ok ? variable(ref.name) : nullptr;
        out.append(text, i, open - i);
        if (value)
          out += padded(shifted(*value, ref.offset), ref.width);
        else
          out.append(text, open, close - open + 1);
        i = close + 1;
      }
      out.append(text, std::min(i, text.size()));
      text = std::move(out);
    };
    // Covers the texts of the definition and then the children below it. A new text member in a
    // definition must be added here, or references in it stay unfilled in repeated copies.
    known(d.name);
    for (auto& [k, v] : d.attrs) known(v);
    for (auto& [kind, p] : d.parts) {
      for (auto& [k, v] : p.attrs) known(v);
      known(p.text);
      for (auto& click : p.clicks)
        for (auto& [k, v] : click) known(v);
    }
    for (auto& c : d.components)
      for (auto& f : c.fields) known(f.value);
    for (auto& child : d.children) substitute_known(child);
  }

  // <repeat var="i" from="1" count="60" columns="5" step="216,-294"> BODY </repeat>:
  // BODY (objects, instances, repeats) made `count` times, copy k with {i} = from + k,
  // moved by (k % columns * step.x, k / columns * step.y), or by k * step without columns.
  // anchor-step="x,y" moves each copy's anchor the same way (a copy must have one).
  bool repeat(const pugi::xml_node& n, std::vector<ObjectDef>& out_defs) {
    static const std::set<std::string, std::less<>> kRepeatAttrs = {"var",     "from", "count",
                                                                    "columns", "step", "anchor-step"};
    for (auto a : n.attributes())
      if (!kRepeatAttrs.count(a.name()))
        return fail(n, "<repeat> has no attribute '" + std::string(a.name()) +
                           "' (it has: anchor-step, columns, count, from, step, var)");
    // The name may itself use an outer repeat's variable; without the attribute it is "i", so two
    // nested repeats need at least one explicit name.
    const std::string var = n.attribute("var") ? sub(n, n.attribute("var")) : "i";
    if (!variable_name(var)) return fail(n, "<repeat> var '" + var + "' is not a name (letters, digits, '_')");
    if (variable(var)) return fail(n, "<repeat> var '" + var + "' is already the variable of an enclosing repeat");
    // The text goes through sub(), so an inner repeat can depend on the outer one: count="{i}"
    // with i running from 1 makes 1, 2, 3 ... copies.
    auto integer = [&](const char* key, int& out, int low, int high) {
      const std::string text = sub(n, n.attribute(key));
      int v = 0;
      if (!detail::parse_int(text, v) || v < low || v > high)
        return fail(n, std::string("<repeat> ") + key + " '" + text + "' is not a whole number from " +
                           std::to_string(low) + " to " + std::to_string(high));
      out = v;
      return true;
    };
    if (!n.attribute("count")) return fail(n, "<repeat> needs a count");
    int count = 0, from = 0, columns = 0;
    // A count of 0 is valid and makes nothing, though the checks on the children below still run.
    if (!integer("count", count, 0, 10000)) return false;
    if (n.attribute("from") && !integer("from", from, -1000000, 1000000)) return false;
    // A given value is at least 1, which leaves 0 to mean "no columns" and keeps the division and
    // remainder below from dividing by zero.
    if (n.attribute("columns") && !integer("columns", columns, 1, 10000)) return false;
    auto pair = [&](const char* key, Vec2& out) {
      if (!n.attribute(key)) return true;
      const std::string text = sub(n, n.attribute(key));
      std::string err;
      if (std::count(text.begin(), text.end(), ',') != 1 || !detail::parse_field(text, out, FieldContext{}, err))
        return fail(n, std::string("<repeat> ") + key + " '" + text + "' is not x,y");
      return true;
    };
    Vec2 step, anchor_step;
    if (!pair("step", step) || !pair("anchor-step", anchor_step)) return false;
    const bool steps_anchor = n.attribute("anchor-step") != nullptr;
    bool any = false;
    // The children are checked once before any copy is made, so a wrong element is reported even
    // when the count is 0.
    for (auto c : n.children()) {
      if (c.type() != pugi::node_element) continue;
      const std::string kind = c.name();
      if (kind != "object" && kind != "instance" && kind != "repeat")
        return fail(c, "<repeat> holds only <object>, <instance> and <repeat> elements, not <" + kind + ">");
      any = true;
    }
    if (!any) return fail(n, "<repeat> holds nothing to repeat");
    // Stops on a bad reference that sub() recorded while the attributes were read.
    if (!error.empty()) return false;
    for (int k = 0; k < count; ++k) {
      // The variable must be in place before the children are read, since they are parsed afresh
      // for each copy, and is removed after them. The largest value, 1,000,000 + 9,999, fits an
      // int easily.
      vars.emplace_back(var, std::to_string(from + k));
      auto moved = [&](Vec2 by) {
        // With 5 columns and step 216,-294, copy 7 lies in column 7 % 5 = 2 and row 7 / 5 = 1, so
        // it moves by 432,-294. Without columns it would move by 1512,-2058.
        return columns > 0 ? Vec2{static_cast<float>(k % columns) * by.x, static_cast<float>(k / columns) * by.y}
                           : by * static_cast<float>(k);
      };
      const Vec2 offset = moved(step);
      const Vec2 anchor_offset = moved(anchor_step);
      for (auto c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        const std::string kind = c.name();
        std::vector<ObjectDef> made;
        if (kind == "repeat") {
          // The inner repeat has already placed its copies; the loop below moves them again by
          // this repeat's offset, so the two offsets add up.
          if (!repeat(c, made)) return false;
        } else {
          ObjectDef def;
          if (!(kind == "object" ? object(c, def) : instance(c, def))) return false;
          made.push_back(std::move(def));
        }
        for (auto& def : made) {
          repeated += count_objects(def);
          // Checked as copies are made, so large nested counts stop near the limit before
          // everything has been built.
          if (repeated > kMaxRepeatedObjects)
            return fail(n, "<repeat> makes more than " + std::to_string(kMaxRepeatedObjects) + " objects in this file");
          // With a zero offset the pos text is left exactly as written, and a copy without a pos
          // does not gain one.
          if (offset.x != 0 || offset.y != 0) {
            Vec2 pos;
            std::string err;
            if (auto it = def.attrs.find("pos");
                it != def.attrs.end() && !detail::parse_field(it->second, pos, FieldContext{}, err))
              return fail(c, "pos: " + err);
            def.attrs["pos"] = detail::format_field(pos + offset);
          }
          if (steps_anchor) {
            // Only `anchor` counts here, not anchor-min or anchor-max. The value is parsed even
            // when the offset is zero, so a malformed anchor is reported at the first copy.
            auto it = def.attrs.find("anchor");
            if (it == def.attrs.end())
              return fail(c, "<repeat> anchor-step moves an anchor, and '" + def.name + "' has no anchor attribute");
            Vec2 anchor;
            std::string err;
            if (!detail::parse_field(it->second, anchor, FieldContext{}, err)) return fail(c, "anchor: " + err);
            if (anchor_offset.x != 0 || anchor_offset.y != 0) it->second = detail::format_field(anchor + anchor_offset);
          }
          out_defs.push_back(std::move(def));
        }
      }
      vars.pop_back();
    }
    return true;
  }

  // Controllers come first because the animators inside templates look them up while being read.
  // parse_document in turn calls this before reading the file's objects, which may use both.
  bool controllers_and_templates(const pugi::xml_node& root) {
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
      // Takes the first <object> child; the template's own name is separate from that object's
      // name.
      auto obj = t.child("object");
      if (sub->name.empty() || !obj) return fail(t, "<template> needs a name and one <object>");
      ObjectDef def;
      deepest = 0;
      if (!object(obj, def)) return false;
      sub->height = deepest;
      sub->roots.push_back(std::move(def));
      // Copies the map as it stands now: the file's controllers plus those loaded so far.
      sub->controllers = out.controllers;
      out.templates[sub->name] = sub;
    }
    return true;
  }
};

// Counts the object itself and everything below it, so the result is at least 1.
size_t count_objects(const ObjectDef& d) {
  size_t n = 1;
  for (const auto& c : d.children) n += count_objects(c);
  return n;
}

// Shared by scene and template files, which differ only in the expected root element. On failure
// it returns null with `error` set, and a partly filled Template is dropped.
std::shared_ptr<const Template> parse_document(const std::string& text, const std::string& source,
                                               const char* root_name, std::string& error) {
  pugi::xml_document doc;
  // load_buffer parses a private copy, so `text` stays unchanged for the line lookups.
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
  Parser p{source, text, *tmpl, {}, LineIndex(text), 0, 0, {}, 0};
  if (!p.controllers_and_templates(root)) {
    error = p.error;
    return nullptr;
  }
  // Drops the depth left by the last inline template, so it does not count towards the height of
  // the file's own objects.
  p.deepest = 0;
  for (auto c : root.children()) {
    if (c.type() != pugi::node_element) continue;
    const std::string kind = c.name();
    // Already read by controllers_and_templates().
    if (kind == "controller" || kind == "template") continue;
    ObjectDef def;
    bool ok = false;
    if (kind == "repeat") {
      // A repeat may yield any number of objects, including none, so it appends to the roots
      // directly and skips the single push below.
      if (!p.repeat(c, tmpl->roots)) {
        error = p.error;
        return nullptr;
      }
      continue;
    }
    if (kind == "object")
      ok = p.object(c, def);
    else if (kind == "instance")
      ok = p.instance(c, def);
    else
      p.fail(c, "unknown element <" + kind + "> at the top of the file");
    if (!ok) {
      error = p.error;
      return nullptr;
    }
    tmpl->roots.push_back(std::move(def));
  }
  tmpl->height = p.deepest;
  // Copies made by instances and repeats are included, as they are already expanded in the roots.
  for (const auto& d : tmpl->roots) tmpl->object_count += count_objects(d);
  return tmpl;
}

}  // namespace

std::string assets_dir() { return assets_root(); }
void set_assets_dir(std::string dir) {
  // With a cache present both folders change. The cache must take its copy first, because the next
  // line moves `dir` away.
  if (AssetCache* cache = current_asset_cache()) cache->assets_dir = dir;
  process_assets_root() = std::move(dir);
}

// Only builds the path, without checking that the file exists. An invalid name gives an empty
// string, which parse_scene_file turns into its message about scene names.
std::string scene_path(std::string_view name) {
  if (!valid_name(name)) return {};
  return assets_root() + "/scenes/" + std::string(name) + ".xml";
}

// Opens no scene file: `source` only labels messages and definitions, so the text may come from
// anywhere.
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

// Reads the file afresh on each call, without the cache or the check on templates in progress;
// both belong to load_template_reporting.
std::shared_ptr<const Template> parse_template_file(const std::string& path, std::string& error) {
  std::string text;
  if (!read_file(path, text)) {
    error = path + ": no such template file";
    return nullptr;
  }
  return parse_document(text, path, "template", error);
}

namespace {

std::shared_ptr<const Template> load_template_reporting(std::string_view name, std::string& error) {
  // Cached by file, so a change of the assets folder (tests) never returns another's.
  AssetCache* cache = current_asset_cache();
  if (!valid_name(name)) {
    error = "no template named '" + std::string(name) + "'";
    return nullptr;
  }
  const std::string path = assets_root() + "/templates/" + std::string(name) + ".xml";
  // Looked up before the check for self-instancing. That order is fine because a template enters
  // the cache only once it is fully read, so one in progress is not found here.
  if (cache)
    if (auto it = cache->templates.find(path); it != cache->templates.end()) return it->second;
  auto& reading = templates_in_progress();
  // If A instances B and B instances A, the list holds A and B when A is asked for again, and the
  // chain ends here with an error that travels back up through both parsers.
  if (std::find(reading.begin(), reading.end(), path) != reading.end()) {
    error = path + ": the template instances itself";
    return nullptr;
  }
  reading.push_back(path);
  // Removes the path on every way out, failures and exceptions included. Nested loads have removed
  // theirs by then, so the last entry is this one.
  struct Done {
    std::vector<std::string>& names;
    ~Done() { names.pop_back(); }
  } done{reading};
  auto t = parse_template_file(path, error);
  if (!t) return nullptr;
  // Failures are not cached, so a corrected file is read again at the next request. Without a
  // cache, each request parses the file.
  if (cache) cache->templates[path] = t;
  return t;
}

}  // namespace

// The variant for callers that take no error text: it logs the reason and returns null.
std::shared_ptr<const Template> load_template(std::string_view name) {
  std::string error;
  auto t = load_template_reporting(name, error);
  if (!t) log_error(error);
  return t;
}

}  // namespace sh
