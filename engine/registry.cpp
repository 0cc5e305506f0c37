/*
 * Looks up component classes by name or by type, and converts their fields and operation arguments
 * between text and typed values. Arguments go through parse_value(), chosen by ArgKind at run
 * time, while fields go through the parse_field() overloads, chosen by the C++ type; both rest on
 * the same number and boolean parsers. Parsers return false and fill an error text instead of
 * throwing, whereas a name registered twice throws std::logic_error. Objects and templates are
 * found through the callbacks in FieldContext, which may be unset.
 */
#include "platform/registry.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/scene_file.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/object.h"

namespace sh {

// The phrases carry their article so that OpInfo::takes() can join them into a sentence.
const char* arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::none:
      return "no argument";
    case ArgKind::integer:
      return "an integer";
    case ArgKind::number:
      return "a number";
    case ArgKind::boolean:
      return "a boolean";
    case ArgKind::string:
      return "a string";
    case ArgKind::object:
      return "a scene object";
  }
  return "?";
}

// The held type must match exactly, with no conversion: an int does not fit ArgKind::number. A
// null Object* does fit ArgKind::object.
bool value_fits(ArgKind kind, const Value& v) {
  switch (kind) {
    case ArgKind::none:
      return std::holds_alternative<std::monostate>(v);
    case ArgKind::integer:
      return std::holds_alternative<int>(v);
    case ArgKind::number:
      return std::holds_alternative<float>(v);
    case ArgKind::boolean:
      return std::holds_alternative<bool>(v);
    case ArgKind::string:
      return std::holds_alternative<std::string>(v);
    case ArgKind::object:
      return std::holds_alternative<Object*>(v);
  }
  return false;
}

// Three arguments read as "an integer, a number and a string": a comma before the middle ones,
// "and" before the last.
std::string OpInfo::takes() const {
  if (args.empty()) return arg_kind_name(ArgKind::none);
  std::string out;
  for (size_t i = 0; i < args.size(); ++i)
    out += std::string(i == 0 ? "" : i + 1 == args.size() ? " and " : ", ") + arg_kind_name(args[i]);
  return out;
}

// Too many texts is an error, but missing ones are read as empty text. That gives an empty string
// for a string argument and fails for an integer, number or boolean. `out` is replaced only when
// every argument parsed, so a failure leaves it as it was.
bool OpInfo::parse_args(const std::vector<std::string>& texts, const FieldContext& ctx, Args& out,
                        std::string& error) const {
  if (texts.size() > args.size()) {
    error = name + " takes " + takes();
    return false;
  }
  Args parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    Value v;
    if (!parse_value(args[i], i < texts.size() ? std::string_view(texts[i]) : std::string_view(), ctx, v, error))
      return false;
    parsed.push_back(std::move(v));
  }
  out = std::move(parsed);
  return true;
}

// Stricter than parse_args(): the count must be equal, as nothing is filled in for missing values.
bool OpInfo::fits(const Args& given) const {
  if (given.size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i)
    if (!value_fits(args[i], given[i])) return false;
  return true;
}

std::string ClassInfo::op_names() const {
  std::string out;
  for (const auto& [n, _] : ops) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string ClassInfo::field_names() const {
  std::string out;
  for (const auto& [n, _] : fields) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Built on the first call, so classes can register during static initialisation whatever the order
// of the source files.
Registry& Registry::instance() {
  static Registry r;
  return r;
}

// The duplicate check comes before either map is touched, so a throw leaves the registry
// unchanged. Each ClassInfo lives in its own heap allocation owned by by_name_, which keeps the
// pointer in by_type_ and the returned reference valid as more classes are added.
ClassInfo& Registry::add(ClassInfo info) {
  if (by_name_.count(info.name)) throw std::logic_error("two component classes are named '" + info.name + "'");
  auto owned = std::make_unique<ClassInfo>(std::move(info));
  ClassInfo* raw = owned.get();
  by_type_[raw->type] = raw;
  by_name_[raw->name] = std::move(owned);
  return *raw;
}

const ClassInfo* Registry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

// Names must be unique across all classes, since they share one list. The restore functions later
// run in the order they were added.
void Registry::add_default(std::string name, std::function<void()> restore) {
  for (const auto& [known, _] : defaults_)
    if (known == name) throw std::logic_error("class-level field '" + name + "' is bound twice");
  defaults_.emplace_back(std::move(name), std::move(restore));
}

void Registry::restore_defaults() const {
  for (const auto& [_, restore] : defaults_) restore();
}

std::vector<std::string> Registry::default_names() const {
  std::vector<std::string> out;
  for (const auto& [n, _] : defaults_) out.push_back(n);
  return out;
}

void throw_bound_twice(const std::string& class_name, const std::string& name) {
  throw std::logic_error(class_name + " binds '" + name + "' twice");
}

std::vector<std::string> Registry::class_names() const {
  std::vector<std::string> out;
  for (const auto& [n, _] : by_name_) out.push_back(n);
  return out;
}

// Null gives empty text, the same text that parse_field() reads back as null.
std::string object_path(const Object* o) { return o ? o->path() : std::string(); }

// Numbers and booleans are parsed into a local first, so `out` keeps its old value on failure.
// `ctx` matters only for objects.
bool parse_value(ArgKind kind, std::string_view text, const FieldContext& ctx, Value& out, std::string& error) {
  switch (kind) {
    case ArgKind::none:
      out = std::monostate{};
      return true;
    case ArgKind::integer: {
      int v;
      if (!detail::parse_int(text, v)) {
        error = "'" + std::string(text) + "' is not an integer";
        return false;
      }
      out = v;
      return true;
    }
    case ArgKind::number: {
      float v;
      if (!detail::parse_float(text, v)) {
        error = "'" + std::string(text) + "' is not a number";
        return false;
      }
      out = v;
      return true;
    }
    case ArgKind::boolean: {
      bool v;
      if (!detail::parse_bool(text, v)) {
        error = "'" + std::string(text) + "' is not a boolean (0/1)";
        return false;
      }
      out = v;
      return true;
    }
    case ArgKind::string:
      out = std::string(text);
      return true;
    case ArgKind::object: {
      // The text is passed on untrimmed. Empty text that resolves to nothing is a valid null
      // object; other text that resolves to nothing is an error.
      Object* o = ctx.resolve_object ? ctx.resolve_object(text) : nullptr;
      if (!o && !text.empty()) {
        error = "no object at '" + std::string(text) + "'";
        return false;
      }
      out = o;
      return true;
    }
  }
  return false;
}

// No argument, an empty string and a null object all come out as empty text, so the ArgKind is
// needed to read a value back.
std::string format_value(const Value& v) {
  struct {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return detail::format_float(f); }
    std::string operator()(bool b) const { return b ? "1" : "0"; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Object* o) const { return object_path(o); }
  } visitor;
  return std::visit(visitor, v);
}

namespace detail {

// Returns a view into the same characters, valid only as long as the caller's text is.
static std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// std::from_chars takes no leading plus sign, so it is removed here. The whole text must be used
// up: "+12" gives 12, while "12a", "3.0" and a number too large for int fail. "12a" has already
// stored 12 in `out` by then, so callers must not rely on `out` after false.
bool parse_int(std::string_view s, int& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Works as parse_int() does, and the last test also refuses "inf" and "nan", which std::from_chars
// accepts.
bool parse_float(std::string_view s, float& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Only these spellings count: "TRUE" or "yes" fails and leaves `out` alone.
bool parse_bool(std::string_view s, bool& out) {
  s = trim(s);
  if (s == "1" || s == "true" || s == "True") {
    out = true;
    return true;
  }
  if (s == "0" || s == "false" || s == "False") {
    out = false;
    return true;
  }
  return false;
}

// Blank text is an empty list, but empty items between bars are kept: "a||b" gives "a", "" and
// "b", and "a|" gives "a" and "".
std::vector<std::string> split_list(std::string_view s) {
  std::vector<std::string> out;
  if (trim(s).empty()) return out;
  size_t start = 0;
  while (true) {
    size_t bar = s.find('|', start);
    out.emplace_back(trim(s.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

// Reverses split_list() for items without bars or outer blanks. A list holding one empty string
// does not survive the trip: it joins to empty text, which splits into no items.
std::string join_list(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
  return out;
}

// std::to_chars without a precision writes the shortest text that reads back as the same float,
// regardless of locale: 0.1f becomes "0.1".
std::string format_float(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Reads between min_n and max_n numbers separated by commas and sets `n` to how many were read. On
// failure, `out` may already hold the first few.
static bool parse_floats(std::string_view s, float* out, int min_n, int max_n, int& n) {
  n = 0;
  s = trim(s);
  size_t start = 0;
  // Start may equal the size, so the empty part after a trailing comma is still looked at and
  // refused: "1," fails rather than counting as one number.
  while (start <= s.size() && n < max_n) {
    size_t comma = s.find(',', start);
    std::string_view part = s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (!parse_float(part, out[n])) return false;
    ++n;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
    // A comma after the last allowed number means there are too many: with max_n 2, "1,2,3" fails
    // here once 2 is read.
    if (n == max_n) return false;
  }
  return n >= min_n;
}

bool parse_field(std::string_view s, int& out, const FieldContext&, std::string& err) {
  if (parse_int(s, out)) return true;
  err = "'" + std::string(s) + "' is not an integer";
  return false;
}
bool parse_field(std::string_view s, float& out, const FieldContext&, std::string& err) {
  if (parse_float(s, out)) return true;
  err = "'" + std::string(s) + "' is not a number";
  return false;
}
// Goes through float, so a double field has only float's range and precision: "1e300" is refused.
bool parse_field(std::string_view s, double& out, const FieldContext& ctx, std::string& err) {
  float f;
  if (!parse_field(s, f, ctx, err)) return false;
  out = f;
  return true;
}
bool parse_field(std::string_view s, bool& out, const FieldContext&, std::string& err) {
  if (parse_bool(s, out)) return true;
  err = "'" + std::string(s) + "' is not a boolean (0 or 1)";
  return false;
}
// Kept exactly as written, outer blanks included, unlike the overloads that trim.
bool parse_field(std::string_view s, std::string& out, const FieldContext&, std::string&) {
  out = std::string(s);
  return true;
}
// One number fills both axes: "2" gives (2, 2).
bool parse_field(std::string_view s, Vec2& out, const FieldContext&, std::string& err) {
  float v[2];
  int n;
  if (!parse_floats(s, v, 1, 2, n)) {
    err = "'" + std::string(s) + "' is not x,y";
    return false;
  }
  out = n == 1 ? Vec2{v[0], v[0]} : Vec2{v[0], v[1]};
  return true;
}
// Two numbers leave z at 0. Unlike Vec2, a single number is refused.
bool parse_field(std::string_view s, Vec3& out, const FieldContext&, std::string& err) {
  float v[3] = {0, 0, 0};
  int n;
  if (!parse_floats(s, v, 2, 3, n)) {
    err = "'" + std::string(s) + "' is not x,y[,z]";
    return false;
  }
  out = {v[0], v[1], n == 3 ? v[2] : 0.f};
  return true;
}
// Color::parse() gets the first try, then the list of numbers. With three numbers, alpha keeps its
// initial 1, so "1,0,0" is solid red.
bool parse_field(std::string_view s, Color& out, const FieldContext&, std::string& err) {
  if (auto c = Color::parse(trim(s))) {
    out = *c;
    return true;
  }
  float v[4] = {1, 1, 1, 1};
  int n;
  if (parse_floats(s, v, 3, 4, n)) {
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  err = "'" + std::string(s) + "' is not a colour (#rrggbb[aa], a colour word or r,g,b[,a])";
  return false;
}
// Takes any name; whether such a sprite exists is not checked here.
bool parse_field(std::string_view s, Sprite& out, const FieldContext&, std::string&) {
  out.name = std::string(trim(s));
  return true;
}
// Blank text clears the reference and succeeds. A path that leads nowhere fails, with `out`
// already set to null.
bool parse_field(std::string_view s, Object*& out, const FieldContext& ctx, std::string& err) {
  s = trim(s);
  if (s.empty()) {
    out = nullptr;
    return true;
  }
  out = ctx.resolve_object ? ctx.resolve_object(s) : nullptr;
  if (!out) {
    err = "no object at '" + std::string(s) + "'";
    return false;
  }
  return true;
}
// Shared by the overloads for parts of an object: the text names the object, and `get` fetches the
// part from it. Empty text gives null and succeeds, while an object lacking the part is an error
// that names its path, so a wrong reference is not mistaken for an empty one.
template <class P, class Get>
static bool parse_part(std::string_view s, P*& out, const FieldContext& ctx, std::string& err, const char* what,
                       Get get) {
  Object* o = nullptr;
  if (!parse_field(s, o, ctx, err)) return false;
  if (!o) {
    out = nullptr;
    return true;
  }
  out = get(*o);
  if (!out) {
    err = "'" + o->path() + "' has no " + what;
    return false;
  }
  return true;
}
bool parse_field(std::string_view s, Text*& out, const FieldContext& ctx, std::string& err) {
  return parse_part(s, out, ctx, err, "text", [](Object& o) { return o.text(); });
}
bool parse_field(std::string_view s, Image*& out, const FieldContext& ctx, std::string& err) {
  return parse_part(s, out, ctx, err, "image", [](Object& o) { return o.image(); });
}
bool parse_field(std::string_view s, Animator*& out, const FieldContext& ctx, std::string& err) {
  return parse_part(s, out, ctx, err, "animator", [](Object& o) { return o.animator(); });
}
bool parse_field(std::string_view s, AudioSource*& out, const FieldContext& ctx, std::string& err) {
  return parse_part(s, out, ctx, err, "audio source", [](Object& o) { return o.audio(); });
}
// Blank text drops the template. A name fails when it is unknown and also when the context has no
// template resolver.
bool parse_field(std::string_view s, std::shared_ptr<const Template>& out, const FieldContext& ctx, std::string& err) {
  s = trim(s);
  if (s.empty()) {
    out.reset();
    return true;
  }
  out = ctx.resolve_template ? ctx.resolve_template(s) : nullptr;
  if (!out) {
    err = "no template named '" + std::string(s) + "'";
    return false;
  }
  return true;
}

std::string format_field(int v) { return std::to_string(v); }
std::string format_field(float v) { return format_float(v); }
// Narrowed to float to match parse_field(), so digits beyond float's precision are not written.
std::string format_field(double v) { return format_float(static_cast<float>(v)); }
std::string format_field(bool v) { return v ? "1" : "0"; }
std::string format_field(const std::string& v) { return v; }
std::string format_field(Vec2 v) { return format_float(v.x) + "," + format_float(v.y); }
std::string format_field(Vec3 v) { return format_float(v.x) + "," + format_float(v.y) + "," + format_float(v.z); }
std::string format_field(Color v) { return v.to_hex(); }
std::string format_field(const Sprite& v) { return v.name; }
std::string format_field(const Object* v) { return object_path(v); }
// This and the next three write what the part holds, such as its text or clip, not the object path
// that parse_field() reads, so their output is not meant to be parsed back.
std::string format_field(const Text* v) { return v ? v->text() : std::string(); }
std::string format_field(const Image* v) { return v ? v->sprite.name : std::string(); }
std::string format_field(const Animator* v) { return v ? v->current_state() : std::string(); }
std::string format_field(const AudioSource* v) { return v ? v->clip() : std::string(); }
std::string format_field(const std::shared_ptr<const Template>& v) { return v ? v->name : std::string(); }

}  // namespace detail
}  // namespace sh

namespace sh {

// Returns empty text when the value is allowed, otherwise the reason. Both ends are included, and
// NaN is refused because it fails the comparisons. A whole range from 1 to 5 given 2.5 yields
// "must be a whole number from 1 to 5, got 2.5".
std::string Range::check(double v) const {
  if (v >= lo && v <= hi && (!whole || v == std::floor(v))) return {};
  auto text = [](double x) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
  };
  return std::string("must be a ") + (whole ? "whole number" : "number") + " from " + text(lo) + " to " + text(hi) +
         ", got " + text(v);
}

}  // namespace sh
