// The registry of component classes: how scenes, buttons, animation events, delayed
// calls, routines started by name and the console reach a component by text.
//
// Each component class lists its callable surface once, in a static bind():
//
//   class LevelTimer : public sh::Component {
//    public:
//     SH_COMPONENT(LevelTimer)
//     static void bind(sh::ClassBinder<LevelTimer>& b) {
//       SH_OP(b, PauseGame);                 // void()
//       SH_OP(b, AddOrRemoveTime);           // void(int)
//       SH_ROUTINE(b, TimerDecrease);        // sh::Routine()
//       SH_FIELD(b, counterTime, sh::Range{1, 3600, true});
//       SH_STATIC(b, paused);                // a class-level field
//       b.op("Pause", &LevelTimer::PauseGame);  // the long form, for a name of its own
//     }
//   };
//   sh::register_component<LevelTimer>();   // once, before any scene loads
//
// An operation takes any number of arguments, each one of: int, float, bool, string,
// scene object. Scene files write them as arg="..." arg2="..." arg3="..."; the console
// as words (quoted when they hold spaces). A scene file that names a missing class, operation or field is rejected when
// it loads, with the file and the place.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/routine.h"
#include "platform/types.h"

namespace sh {

class Component;
class Object;
struct Image;
class Text;
class Animator;
class AudioSource;
struct Template;

enum class ArgKind { none, integer, number, boolean, string, object };
const char* arg_kind_name(ArgKind kind);

using Value = std::variant<std::monostate, int, float, bool, std::string, Object*>;
// The arguments of one call, in order.
using Args = std::vector<Value>;

// How text in a scene file or on the console becomes a reference.
struct FieldContext {
  // Finds an object by path for a reference field (scene files: relative to the
  // scene's roots, active or not; the console: as its paths resolve).
  std::function<Object*(std::string_view path)> resolve_object;
  std::function<std::shared_ptr<const Template>(std::string_view name)> resolve_template;
};

// Parses `text` as an argument of `kind`; false with a message when it is not one.
bool parse_value(ArgKind kind, std::string_view text, const FieldContext& ctx, Value& out, std::string& error);
// Whether a value is one of `kind` (a monostate only for ArgKind::none).
bool value_fits(ArgKind kind, const Value& v);
std::string format_value(const Value& v);

// ---- text conversions for fields -----------------------------------------------
// Lists are written with '|' between the items; references by path; an empty text is
// an empty reference.
std::string object_path(const Object* o);  // "Canvas/PopUps/PopUpPause", "" for null

namespace detail {
bool parse_int(std::string_view s, int& out);
bool parse_float(std::string_view s, float& out);
bool parse_bool(std::string_view s, bool& out);
std::vector<std::string> split_list(std::string_view s);
std::string join_list(const std::vector<std::string>& items);
std::string format_float(float v);

bool parse_field(std::string_view s, int& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, float& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, double& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, bool& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, std::string& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, Vec2& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, Vec3& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, Color& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, Sprite& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, Object*& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, Text*& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, Image*& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, Animator*& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, AudioSource*& out, const FieldContext&, std::string& err);
bool parse_field(std::string_view s, std::shared_ptr<const Template>& out, const FieldContext&, std::string& err);
template <class T>
bool parse_field(std::string_view s, std::vector<T>& out, const FieldContext& ctx, std::string& err) {
  std::vector<T> items;
  for (const auto& part : split_list(s)) {
    T item{};
    if (!parse_field(part, item, ctx, err)) return false;
    items.push_back(std::move(item));
  }
  out = std::move(items);
  return true;
}

std::string format_field(int v);
std::string format_field(float v);
std::string format_field(double v);
std::string format_field(bool v);
std::string format_field(const std::string& v);
std::string format_field(Vec2 v);
std::string format_field(Vec3 v);
std::string format_field(Color v);
std::string format_field(const Sprite& v);
std::string format_field(const Object* v);
std::string format_field(const Text* v);
std::string format_field(const Image* v);
std::string format_field(const Animator* v);
std::string format_field(const AudioSource* v);
std::string format_field(const std::shared_ptr<const Template>& v);
template <class T>
std::string format_field(const std::vector<T>& v) {
  std::vector<std::string> items;
  for (const auto& x : v) items.push_back(format_field(x));
  return join_list(items);
}

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
  static constexpr ArgKind kind = ArgKind::none;
};
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::integer;
  static int get(const Value& v) { return std::get<int>(v); }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::number;
  static float get(const Value& v) { return std::get<float>(v); }
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::boolean;
  static bool get(const Value& v) { return std::get<bool>(v); }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::string;
  static const std::string& get(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct ArgTraits<Object*> {
  static constexpr ArgKind kind = ArgKind::object;
  static Object* get(const Value& v) { return std::get<Object*>(v); }
};
template <class A>
using ArgOf = ArgTraits<std::remove_cvref_t<A>>;
}  // namespace detail

// The values text may give a number field: from `lo` to `hi`, whole numbers only when
// `whole`.
struct Range {
  double lo = 0;
  double hi = 0;
  bool whole = false;
  // Empty when `v` fits, else "must be a whole number from 1 to 3600, got 0".
  std::string check(double v) const;
};

struct OpInfo {
  std::string name;
  std::vector<ArgKind> args;  // the kinds of its arguments, in order
  bool is_routine = false;
  std::function<void(Component&, const Args&)> call;             // plain operations
  std::function<Routine(Component&, const Args&)> make_routine;  // routines

  // "no argument", "an integer", "a string and a string": for messages.
  std::string takes() const;
  // Parses one text per argument; texts missing at the end count as empty (a scene's
  // absent arg="..."), texts beyond the arguments are an error.
  bool parse_args(const std::vector<std::string>& texts, const FieldContext& ctx, Args& out, std::string& error) const;
  // Whether `args` are as many as the operation takes, each of its kind.
  bool fits(const Args& args) const;
};

struct FieldInfo {
  std::string name;
  std::function<std::string(const Component&)> get;
  std::function<bool(Component&, std::string_view, const FieldContext&, std::string&)> set;
};

struct StaticFieldInfo {
  std::string name;
  std::function<std::string()> get;
  std::function<bool(std::string_view, std::string&)> set;
};

[[noreturn]] void throw_bound_twice(const std::string& class_name, const std::string& name);

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::map<std::string, OpInfo, std::less<>> ops;
  std::map<std::string, FieldInfo, std::less<>> fields;
  std::map<std::string, StaticFieldInfo, std::less<>> statics;

  const OpInfo* op(std::string_view n) const {
    auto it = ops.find(n);
    return it == ops.end() ? nullptr : &it->second;
  }
  const FieldInfo* field(std::string_view n) const {
    auto it = fields.find(n);
    return it == fields.end() ? nullptr : &it->second;
  }
  const StaticFieldInfo* static_field(std::string_view n) const {
    auto it = statics.find(n);
    return it == statics.end() ? nullptr : &it->second;
  }
  // "a, b, c": the names, for error messages.
  std::string op_names() const;
  std::string field_names() const;
};

class Registry {
 public:
  static Registry& instance();
  ClassInfo& add(ClassInfo info);
  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(std::type_index type) const;
  std::vector<std::string> class_names() const;

  // ---- class-level state
  // Every static field a class binds (static_field, static_state) has its value at
  // binding time kept here, under "Class.field"; so has a variable given to keep_default
  // (class-level state of a class that is not a component). restore_defaults() puts every
  // one back: the state a fresh process starts with (tests begin each case from it).
  // Keeping a name twice is an error (std::logic_error).
  template <class F>
  void keep_default(std::string name, F* variable) {
    add_default(std::move(name), [variable, initial = *variable] { *variable = initial; });
  }
  void restore_defaults() const;
  // The names kept, in binding order.
  std::vector<std::string> default_names() const;

 private:
  void add_default(std::string name, std::function<void()> restore);

  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> by_name_;
  std::map<std::type_index, ClassInfo*> by_type_;
  std::vector<std::pair<std::string, std::function<void()>>> defaults_;
};

// Binding a name twice in one class (as operations, routines, fields or static fields,
// which share one set of names) is an error: std::logic_error naming the class and the
// name, at registration.
template <class T>
class ClassBinder {
 public:
  using Class = T;
  explicit ClassBinder(ClassInfo& info) : info_(info) {}

  template <class... A>
  void op(std::string name, void (T::*fn)(A...)) {
    OpInfo o;
    o.name = name;
    o.args = {detail::ArgOf<A>::kind...};
    o.call = [fn](Component& c, const Args& v) { invoke(fn, c, v, std::index_sequence_for<A...>{}); };
    claim(name);
    info_.ops[name] = std::move(o);
  }

  template <class... A>
  void routine(std::string name, Routine (T::*fn)(A...)) {
    OpInfo o;
    o.name = name;
    o.is_routine = true;
    o.args = {detail::ArgOf<A>::kind...};
    o.make_routine = [fn](Component& c, const Args& v) { return invoke(fn, c, v, std::index_sequence_for<A...>{}); };
    claim(name);
    info_.ops[name] = std::move(o);
  }

  template <class F>
  void field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = name;
    f.get = [member](const Component& c) { return detail::format_field(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, std::string_view text, const FieldContext& ctx, std::string& err) {
      F value{};
      if (!detail::parse_field(text, value, ctx, err)) return false;
      static_cast<T&>(c).*member = std::move(value);
      return true;
    };
    claim(name);
    info_.fields[name] = std::move(f);
  }

  // A number field that text (a scene file, the console) may set only within `range`;
  // other values are refused with the rule and the field keeps its value.
  template <class F>
  void field(std::string name, F T::*member, Range range) {
    static_assert(std::is_arithmetic_v<F>, "a range fits number fields");
    field(name, member);
    FieldInfo& f = info_.fields[name];
    f.set = [member, range](Component& c, std::string_view text, const FieldContext& ctx, std::string& err) {
      F value{};
      if (!detail::parse_field(text, value, ctx, err)) return false;
      err = range.check(static_cast<double>(value));
      if (!err.empty()) return false;
      static_cast<T&>(c).*member = value;
      return true;
    };
  }

  // A field read and written through functions (a property).
  template <class F>
  void property(std::string name, F (T::*getter)() const, void (T::*setter)(F)) {
    FieldInfo f;
    f.name = name;
    f.get = [getter](const Component& c) { return detail::format_field((static_cast<const T&>(c).*getter)()); };
    f.set = [setter](Component& c, std::string_view text, const FieldContext& ctx, std::string& err) {
      std::remove_cvref_t<F> value{};
      if (!detail::parse_field(text, value, ctx, err)) return false;
      (static_cast<T&>(c).*setter)(value);
      return true;
    };
    claim(name);
    info_.fields[name] = std::move(f);
  }

  // A field text reads but never sets: a view of state that changes by play only (the
  // kitchen's session). Setting it is refused with that reason.
  template <class F>
  void view(std::string name, F (T::*getter)() const) {
    FieldInfo f;
    f.name = name;
    f.get = [getter](const Component& c) { return detail::format_field((static_cast<const T&>(c).*getter)()); };
    f.set = [name](Component&, std::string_view, const FieldContext&, std::string& err) {
      err = name + " is read-only: it changes by play";
      return false;
    };
    claim(name);
    info_.fields[name] = std::move(f);
  }
  // The same for a class-level view.
  template <class F>
  void static_view(std::string name, F (*getter)()) {
    StaticFieldInfo f;
    f.name = name;
    f.get = [getter]() { return detail::format_field(getter()); };
    f.set = [name](std::string_view, std::string& err) {
      err = name + " is read-only: it changes by play";
      return false;
    };
    claim(name);
    info_.statics[name] = std::move(f);
  }

  template <class F>
  void static_field(std::string name, F* variable) {
    StaticFieldInfo f;
    f.name = name;
    f.get = [variable]() { return detail::format_field(*variable); };
    f.set = [variable](std::string_view text, std::string& err) {
      F value{};
      if (!detail::parse_field(text, value, FieldContext{}, err)) return false;
      *variable = std::move(value);
      return true;
    };
    static_state(name, variable);
    info_.statics[name] = std::move(f);
  }

  // Class-level state that text never sets (the live instance, parsed tables): only its
  // default is kept, for Registry::restore_defaults().
  template <class F>
  void static_state(const std::string& name, F* variable) {
    claim(name);
    Registry::instance().keep_default(info_.name + "." + name, variable);
  }

 private:
  void claim(const std::string& name) {
    if (!claimed_.insert(name).second) throw_bound_twice(info_.name, name);
  }

  template <class R, class... A, size_t... I>
  static R invoke(R (T::*fn)(A...), Component& c, const Args& v, std::index_sequence<I...>) {
    return (static_cast<T&>(c).*fn)(detail::ArgOf<A>::get(v[I])...);
  }

  ClassInfo& info_;
  std::set<std::string> claimed_;
};

// A binding line that names its member once: the name scenes, buttons and the console use
// is the member's own.
//   SH_OP(b, PauseGame);            b.op("PauseGame", &LevelTimer::PauseGame);
//   SH_ROUTINE(b, TimerDecrease);   b.routine("TimerDecrease", &LevelTimer::TimerDecrease);
//   SH_FIELD(b, counterTime, sh::Range{1, 3600, true});
//   SH_STATIC(b, gameActive);       b.static_field("gameActive", &LevelTimer::gameActive);
//   SH_STATE(b, instance);          b.static_state("instance", &LevelTimer::instance);
#define SH_BOUND_MEMBER(b, member) &std::remove_reference_t<decltype(b)>::Class::member
#define SH_OP(b, member) (b).op(#member, SH_BOUND_MEMBER(b, member))
#define SH_ROUTINE(b, member) (b).routine(#member, SH_BOUND_MEMBER(b, member))
#define SH_FIELD(b, member, ...) (b).field(#member, SH_BOUND_MEMBER(b, member) __VA_OPT__(, ) __VA_ARGS__)
#define SH_STATIC(b, member) (b).static_field(#member, SH_BOUND_MEMBER(b, member))
#define SH_STATE(b, member) (b).static_state(#member, SH_BOUND_MEMBER(b, member))
#define SH_VIEW(b, member) (b).view(#member, SH_BOUND_MEMBER(b, member))
#define SH_STATIC_VIEW(b, member) (b).static_view(#member, SH_BOUND_MEMBER(b, member))

#define SH_COMPONENT(Name)                         \
  static constexpr const char* kClassName = #Name; \
  const char* class_name() const override { return kClassName; }

// Registers T (which has SH_COMPONENT and a static bind(ClassBinder<T>&)). Safe to call
// more than once.
template <class T>
const ClassInfo& register_component() {
  if (const ClassInfo* known = Registry::instance().find(std::type_index(typeid(T)))) return *known;
  ClassInfo info;
  info.name = T::kClassName;
  info.type = typeid(T);
  info.create = [] { return std::unique_ptr<Component>(new T()); };
  ClassInfo& stored = Registry::instance().add(std::move(info));
  ClassBinder<T> binder(stored);
  T::bind(binder);
  return stored;
}

}  // namespace sh
