#include "engine/console.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/engine.h"
#include "engine/scripted_ads.h"
#include "engine/hit_test.h"
#include "engine/pointer_input.h"
#include "platform/animator.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/prefs.h"

namespace sh {

std::string escape_answer(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

Console::Console(Engine& engine) : engine_(engine) {}

void Console::pointer_frame() {
  World& world = engine_.world();
  const float step = engine_.options().step;
  world.step(step, [&] { pointer_.apply(world); });
  engine_.audio().tick(step);
  if (engine_.renderer()) engine_.renderer()->render(world);
}

void Console::add_command(std::string name, Extension run) { extensions_.emplace_back(std::move(name), std::move(run)); }

std::vector<std::string> Console::split(const std::string& line, std::string& error) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string tok;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          char n = line[i++];
          tok += n == 'n' ? '\n' : n;
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          tok += c;
        }
      }
      if (!closed) {
        error = "unclosed quote";
        return {};
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') tok += line[i++];
    }
    out.push_back(std::move(tok));
  }
  return out;
}

Object* Console::resolve(const std::string& path) {
  World* w = current_world_or_null();
  if (!w || path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  Object* hit = nullptr;
  std::function<Object*(Object&)> search = [&](Object& o) -> Object* {
    if (!o.active_self()) return nullptr;
    if (o.name() == first) return &o;
    for (const auto& c : o.children())
      if (Object* h = search(*c)) return h;
    return nullptr;
  };
  for (Object* r : w->roots())
    if ((hit = search(*r))) break;
  if (!hit || slash == std::string::npos) return hit;
  return hit->find(path.substr(slash + 1));
}

namespace {

constexpr int kMostWaitSeconds = 3600;
constexpr int kMostFrames = kMostWaitSeconds * 60;

std::string ok(const std::string& v = {}) { return v.empty() ? "ok" : "ok " + escape_answer(v); }
std::string err(const std::string& why) { return "error: " + escape_answer(why); }

std::string tree_of(const Object& o) {
  std::string out = (o.active_self() ? "" : "~") + o.name();
  if (o.child_count()) {
    out += "[";
    for (int i = 0; i < o.child_count(); ++i) out += (i ? "," : "") + tree_of(*o.child(i));
    out += "]";
  }
  return out;
}

// Rest of the line after `n` arguments, for values that may hold spaces.
std::string join_from(const std::vector<std::string>& a, size_t from) {
  std::string out;
  for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a[i];
  return out;
}

}  // namespace

std::string Console::execute(const std::string& line) {
  std::string split_error;
  const auto a = split(line, split_error);
  if (!split_error.empty()) return err(split_error);
  if (a.empty()) return err("empty command");
  const std::string& cmd = a[0];
  const size_t n = a.size() - 1;
  World& world = engine_.world();
  auto need = [&](size_t min, size_t max, const char* usage) -> std::string {
    if (n < min || n > max) return err(std::string("usage: ") + usage);
    return {};
  };
  auto object_at = [&](const std::string& path, std::string& why) -> Object* {
    Object* o = resolve(path);
    if (!o) why = "no object at '" + path + "'";
    return o;
  };
  auto component_at = [&](const std::string& path, const std::string& cls, std::string& why) -> Component* {
    Object* o = object_at(path, why);
    if (!o) return nullptr;
    Component* c = o->get_component(cls);
    if (!c) why = "'" + path + "' has no component " + cls;
    return c;
  };
  std::string why;

  if (cmd == "load") {
    if (auto u = need(1, 1, "load SCENE"); !u.empty()) return u;
    if (!world.load_now(a[1], &why)) return err(why);
    return ok();
  }
  if (cmd == "wait" || cmd == "frames") {
    if (auto u = need(1, 1, cmd == "wait" ? "wait SECONDS" : "frames N"); !u.empty()) return u;
    // Bounded so that a slip of the keyboard cannot hang the program: an hour of game time.
    const bool wait = cmd == "wait";
    const std::string range = wait ? "wait takes seconds from 0 to " + std::to_string(kMostWaitSeconds)
                                   : "frames takes a whole number from 0 to " + std::to_string(kMostFrames);
    double amount = 0;
    const std::string& text = a[1];
    const auto read = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (read.ec == std::errc::invalid_argument || read.ptr != text.data() + text.size())
      return err("'" + text + "' is not a number: " + range);
    if (read.ec != std::errc() || !(amount >= 0) || amount > (wait ? kMostWaitSeconds : kMostFrames) || (!wait && amount != std::floor(amount)))
      return err("'" + a[1] + "' is out of range: " + range);
    const long long frames = wait ? std::llround(amount / engine_.options().step) : static_cast<long long>(amount);
    for (long long i = 0; i < frames && !engine_.quitting(); ++i) engine_.frame();
    return ok();
  }
  if (cmd == "tap") {
    if (auto u = need(1, 1, "tap PATH"); !u.empty()) return u;
    Object* o = object_at(a[1], why);
    if (!o) return err(why);
    if (!o->button()) return err("'" + a[1] + "' is not a button");
    if (!o->active_in_hierarchy()) return err("'" + a[1] + "' is not active");
    if (!o->button()->interactable) return err("'" + a[1] + "' is not interactable");
    // A press and a release where a player would put a finger, through the pointer.
    Vec2 at;
    if (!tap_point(world, *o, at, why)) return err(why);
    PointerInput pointer;
    pointer.push(PointerInput::Kind::down, at);
    pointer.push(PointerInput::Kind::up, at);
    int clicks = 0;
    world.step(engine_.options().step, [&] { clicks = pointer.apply(world); });
    engine_.audio().tick(engine_.options().step);
    if (!clicks) return err("'" + a[1] + "' did not take the click");
    return ok();
  }
  if (cmd == "drag") {
    if (auto u = need(3, 3, "drag PATH DX DY"); !u.empty()) return u;
    Object* o = object_at(a[1], why);
    if (!o) return err(why);
    float dx = 0, dy = 0;
    if (!detail::parse_float(a[2], dx) || !detail::parse_float(a[3], dy) || !std::isfinite(dx) || !std::isfinite(dy))
      return err("DX and DY are canvas units (numbers, y up)");
    Vec2 from;
    if (!visible_centre(world, *o, from, why)) return err(why);
    // A finger: down, a steady slide over several frames, up where it stopped.
    constexpr int kMoves = 8;
    pointer_.push(PointerInput::Kind::down, from);
    pointer_frame();
    for (int i = 1; i <= kMoves; ++i) {
      const float t = static_cast<float>(i) / kMoves;
      pointer_.push(PointerInput::Kind::move, {from.x + dx * t, from.y + dy * t});
      pointer_frame();
    }
    pointer_.push(PointerInput::Kind::up, {from.x + dx, from.y + dy});
    pointer_frame();
    return ok();
  }
  if (cmd == "rect") {
    if (auto u = need(1, 1, "rect PATH"); !u.empty()) return u;
    Object* o = object_at(a[1], why);
    if (!o) return err(why);
    CanvasRect r;
    if (!canvas_rect(world, *o, r)) return err("'" + a[1] + "' is not active");
    return ok(detail::format_float(r.x) + " " + detail::format_float(r.y) + " " + detail::format_float(r.w) + " " +
              detail::format_float(r.h));
  }
  if (cmd == "back") {
    if (auto u = need(0, 0, "back"); !u.empty()) return u;
    world.press_back();
    engine_.frame();
    return ok();
  }
  if (cmd == "call") {
    if (n < 3) return err("usage: call PATH COMPONENT OPERATION [ARG...]");
    Component* c = component_at(a[1], a[2], why);
    if (!c) return err(why);
    const OpInfo* op = c->class_info().op(a[3]);
    if (!op) return err(a[2] + " has no operation '" + a[3] + "' (it has: " + c->class_info().op_names() + ")");
    FieldContext ctx;
    ctx.resolve_object = [](std::string_view p) { return resolve(std::string(p)); };
    // One argument is the rest of the line; several are one word (or quoted text) each.
    std::vector<std::string> texts;
    if (op->args.size() == 1 && n > 3) texts.push_back(join_from(a, 4));
    else texts.assign(a.begin() + 4, a.end());
    if (texts.size() != op->args.size() && !(op->args.size() == 1 && texts.empty()))
      return err(a[3] + " takes " + op->takes() + (op->args.size() > 1 ? " (quote texts with spaces)" : ""));
    Args args;
    if (!op->parse_args(texts, ctx, args, why)) return err(why);
    c->call_with(a[3], args);
    return ok();
  }
  if (cmd == "get" || cmd == "set") {
    if (cmd == "get" && n != 3) return err("usage: get PATH COMPONENT FIELD");
    if (cmd == "set" && n < 4) return err("usage: set PATH COMPONENT FIELD VALUE");
    Component* c = component_at(a[1], a[2], why);
    if (!c) return err(why);
    const FieldInfo* f = c->class_info().field(a[3]);
    if (!f) return err(a[2] + " has no field '" + a[3] + "' (fields: " + c->class_info().field_names() + ")");
    if (cmd == "get") return ok(f->get(*c));
    FieldContext ctx;
    ctx.resolve_object = [](std::string_view p) { return resolve(std::string(p)); };
    if (!f->set(*c, join_from(a, 4), ctx, why)) return err(why);
    return ok();
  }
  if (cmd == "get-static" || cmd == "set-static") {
    if (cmd == "get-static" && n != 2) return err("usage: get-static CLASS FIELD");
    if (cmd == "set-static" && n < 3) return err("usage: set-static CLASS FIELD VALUE");
    const ClassInfo* info = Registry::instance().find(a[1]);
    if (!info) return err("no component class '" + a[1] + "'");
    const StaticFieldInfo* f = info->static_field(a[2]);
    if (!f) return err(a[1] + " has no class-level field '" + a[2] + "'");
    if (cmd == "get-static") return ok(f->get());
    if (!f->set(join_from(a, 3), why)) return err(why);
    return ok();
  }
  if (cmd == "text" || cmd == "active" || cmd == "image" || cmd == "anim" || cmd == "children") {
    if (n != 1) return err("usage: " + cmd + " PATH");
    Object* o = object_at(a[1], why);
    if (!o) return err(why);
    if (cmd == "text") {
      if (!o->text()) return err("'" + a[1] + "' has no text");
      return ok(o->text()->text());
    }
    if (cmd == "active") return ok(o->active_in_hierarchy() ? "1" : "0");
    if (cmd == "image") {
      const Image* im = o->image();
      if (!im) return err("'" + a[1] + "' has no image");
      return ok((im->sprite.empty() ? std::string("-") : im->sprite.name) + " " + im->color.to_hex() + " " +
                detail::format_float(im->fill_amount()) + " " + (im->enabled ? "1" : "0"));
    }
    if (cmd == "anim") {
      const Animator* an = o->animator();
      if (!an) return err("'" + a[1] + "' has no animator");
      return ok((an->current_state().empty() ? std::string("-") : an->current_state()) + " " +
                detail::format_float(an->speed()));
    }
    std::vector<std::string> names;
    for (const auto& c : o->children()) names.push_back(c->name());
    return ok(detail::join_list(names));
  }
  if (cmd == "pos") {
    if (auto u = need(1, 1, "pos PATH"); !u.empty()) return u;
    Object* o = object_at(a[1], why);
    if (!o) return err(why);
    const Vec2 p = o->rect().anchored_position;
    return ok(detail::format_float(p.x) + " " + detail::format_float(p.y));
  }
  if (cmd == "find") {
    if (auto u = need(1, 1, "find CLASS"); !u.empty()) return u;
    if (!Registry::instance().find(a[1])) return err("no component class '" + a[1] + "'");
    std::vector<std::string> paths;
    std::function<void(const Object&)> visit = [&](const Object& o) {
      if (o.destroyed()) return;
      if (o.get_component(a[1])) paths.push_back(o.path());
      for (const auto& c : o.children()) visit(*c);
    };
    for (Object* r : world.roots()) visit(*r);
    return ok(detail::join_list(paths));
  }
  if (cmd == "urls") {
    if (auto u = need(0, 0, "urls"); !u.empty()) return u;
    return ok(detail::join_list(engine_.opened_urls));
  }
  if (cmd == "exists") {
    if (auto u = need(1, 1, "exists PATH"); !u.empty()) return u;
    return ok(resolve(a[1]) ? "1" : "0");
  }
  if (cmd == "scene") return ok(world.scene_name());
  if (cmd == "tree") {
    if (n == 0) {
      std::string out;
      for (Object* r : world.roots()) out += (out.empty() ? "" : " ") + tree_of(*r);
      return ok(out);
    }
    Object* o = object_at(a[1], why);
    if (!o) return err(why);
    return ok(tree_of(*o));
  }
  if (cmd == "time") return ok(detail::format_float(static_cast<float>(world.time())) + " " + std::to_string(world.frame()));
  if (cmd == "pref-get" || cmd == "pref-has" || cmd == "pref-del") {
    if (n != 1) return err("usage: " + cmd + " KEY");
    Prefs& p = engine_.prefs();
    if (cmd == "pref-has") return ok(p.has_key(a[1]) ? "1" : "0");
    if (cmd == "pref-del") {
      p.delete_key(a[1]);
      return ok();
    }
    auto v = p.get(a[1]);
    if (!v) return err("no key '" + a[1] + "'");
    if (auto* i = std::get_if<int>(&*v)) return ok("int " + std::to_string(*i));
    if (auto* f = std::get_if<float>(&*v)) return ok("float " + detail::format_float(*f));
    return "ok string " + escape_answer(std::get<std::string>(*v));
  }
  if (cmd == "pref-set") {
    if (n < 3) return err("usage: pref-set KEY int|float|string VALUE");
    Prefs& p = engine_.prefs();
    const std::string value = join_from(a, 3);
    if (a[2] == "int") {
      int v;
      if (!detail::parse_int(value, v)) return err("'" + value + "' is not an integer");
      p.set_int(a[1], v);
    } else if (a[2] == "float") {
      float v;
      if (!detail::parse_float(value, v)) return err("'" + value + "' is not a number");
      p.set_float(a[1], v);
    } else if (a[2] == "string") {
      p.set_string(a[1], value);
    } else {
      return err("the type is int, float or string");
    }
    return ok();
  }
  if (cmd == "pref-save") return engine_.prefs().save() ? ok() : err("the store could not be saved (see the log)");
  if (cmd == "clock") {
    if (n == 1 && !a[1].empty() && (a[1][0] == '+' || a[1][0] == '-')) {
      int v;
      if (!detail::parse_int(a[1], v)) return err("'" + a[1] + "' is not a number of seconds");
      engine_.move_clock(v);
      return ok();
    }
    if (n != 2) return err("usage: clock YYYY-MM-DD HH:MM:SS | clock +SECONDS");
    const std::string iso = a[1] + " " + a[2];
    if (!DateTime::from_iso(iso)) return err("'" + iso + "' is not a date and time");
    engine_.fix_clock(iso);
    return ok();
  }
  if (cmd == "pause") {
    engine_.pause(true);
    return ok();
  }
  if (cmd == "resume") {
    engine_.pause(false);
    return ok();
  }
  if (cmd == "ads") {
    if (n != 2) return err("usage: ads video finish|skip|fail|hold | ads interstitial load|fail");
    const std::string why = script_ads(a[1], a[2]);
    return why.empty() ? ok() : err(why);
  }
  if (cmd == "quit") {
    engine_.quit();
    quit_ = true;
    return ok();
  }
  for (const auto& [name, run] : extensions_)
    if (name == cmd) return run(std::vector<std::string>(a.begin() + 1, a.end()));
  return err("unknown command '" + cmd + "'");
}

}  // namespace sh
