/*
 * Runs text commands against the engine and answers each with one line, "ok" with an optional
 * value or "error:" with the reason. A line is split into words, the first word picks an added
 * command or an entry of the built-in table, and the entry's argument count is checked before its
 * function runs. Commands that press or drag feed a pointer inside a world step, so the game meets
 * them as it meets a finger, while others read or change components, saved values and the clock
 * directly. The console keeps its own finger for drags and a quit flag, and lends both to the
 * functions through Line.
 */
#include "engine/console.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/engine.h"
#include "engine/focus.h"
#include "engine/headless/scripted_ads.h"
#include "engine/hit_test.h"
#include "engine/pointer_input.h"
#include "engine/replay.h"
#include "platform/animator.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/prefs.h"

namespace sh {

// Keeps an answer on one line. The backslash is doubled as well, so a reader can tell a real line
// break, written as a backslash and n, from a text that held those two characters.
std::string escape_answer(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

Console::Console(Engine& engine) : engine_(engine) {}

void Console::add_command(std::string name, Extension run) {
  // Entries are searched in the order they were added, so of two with the same name the first one
  // answers.
  extensions_.emplace_back(std::move(name), std::move(run));
}

// A quote has a meaning only at the start of a word: tap "My Menu/Play" gives two words, while
// ab"c keeps its quote. A closing quote ends the word even without a space after it, and "" gives
// an empty word. On an unclosed quote the list comes back empty and `error` is set, so the caller
// has to look at the error first.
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
        // Inside quotes a backslash takes the next character as it is, which is how a quote or a
        // backslash gets into a word; n stands for a line break. Outside quotes a backslash is an
        // ordinary character.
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

// The first name may lie at any depth: the roots are searched depth first, skipping switched-off
// objects with all below them, and the first match wins. The rest of the path is looked up from
// that match alone, so another object of the same name further on is not tried. For "Canvas/Menus"
// the search is for "Canvas" and the lookup below it for "Menus".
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
// 216000 frames, an hour at 60 frames a second; with another step length the same cap covers a
// different stretch of game time.
constexpr int kMostFrames = kMostWaitSeconds * 60;

// An empty value gives a bare "ok" with no space after it, so an empty text reads the same as a
// command that has nothing to tell.
std::string ok(const std::string& v = {}) { return v.empty() ? "ok" : "ok " + escape_answer(v); }
std::string err(const std::string& why) { return "error: " + escape_answer(why); }

// The "~" marks an object's own switch being off, not that of a parent: Menu[Play,~Shop[Buy]]
// shows Buy unmarked although it is under a switched-off Shop.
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
  // The words were already split, so a run of spaces between them comes back as one; a value that
  // must keep its spacing has to be quoted.
  std::string out;
  for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a[i];
  return out;
}

}  // namespace

namespace {

// What a command's function is handed: the engine, the console's own finger and quit flag,
// and the words of the line (a[0] is the command).
struct Line {
  Engine& engine;
  PointerInput& pointer;  // `drag`'s finger
  bool& quit;
  const std::vector<std::string>& a;
  const char* usage;

  // Counts the arguments without the command's name. It relies on at least one word being there,
  // which execute makes sure of by refusing an empty line.
  size_t n() const { return a.size() - 1; }
  World& world() const { return engine.world(); }
  std::string usage_error() const { return err(std::string("usage: ") + usage); }
};

Object* object_at(const std::string& path, std::string& why) {
  Object* o = Console::resolve(path);
  if (!o) why = "no object at '" + path + "'";
  return o;
}

// The reason tells a missing object from a missing component, and it is set whenever null is
// returned, so callers can pass it straight to err.
Component* component_at(const std::string& path, const std::string& cls, std::string& why) {
  Object* o = object_at(path, why);
  if (!o) return nullptr;
  Component* c = o->get_component(cls);
  if (!c) why = "'" + path + "' has no component " + cls;
  return c;
}

// Gives the reading of fields and arguments the console's path lookup, so an object named in a
// value is found by the same rules as a command's PATH.
FieldContext console_context() {
  FieldContext ctx;
  ctx.resolve_object = [](std::string_view p) { return Console::resolve(std::string(p)); };
  return ctx;
}

// One frame with the console's own pointer in its input step.
void pointer_frame(const Line& l) {
  World& world = l.world();
  const float step = l.engine.options().step;
  // The finger belongs to the console and outlives this frame, which lets a drag stay pressed from
  // one step to the next.
  world.step(step, [&] { l.pointer.apply(world); });
  l.engine.audio().tick(step);
  if (l.engine.renderer()) l.engine.renderer()->render(world);
}

std::string load(const Line& l) {
  std::string why;
  if (!l.world().load_now(l.a[1], &why)) return err(why);
  return ok();
}

// Bounded so that a slip of the keyboard cannot hang the program: an hour of game time.
std::string run_frames(const Line& l, bool wait) {
  const std::string range = wait ? "wait takes seconds from 0 to " + std::to_string(kMostWaitSeconds)
                                 : "frames takes a whole number from 0 to " + std::to_string(kMostFrames);
  double amount = 0;
  const std::string& text = l.a[1];
  const auto read = std::from_chars(text.data(), text.data() + text.size(), amount);
  // Text with anything left over, such as "12x", is not a number. One too large to hold, such as
  // "1e999", is read to its end and falls to the range check below instead.
  if (read.ec == std::errc::invalid_argument || read.ptr != text.data() + text.size())
    return err("'" + text + "' is not a number: " + range);
  // Written as !(amount >= 0) so that "nan", which parses as a number, is refused too: every
  // comparison with it is false.
  if (read.ec != std::errc() || !(amount >= 0) || amount > (wait ? kMostWaitSeconds : kMostFrames) ||
      (!wait && amount != std::floor(amount)))
    return err("'" + text + "' is out of range: " + range);
  // Seconds are rounded to the nearest whole number of steps: with a step of 1/60 s, 0.5 gives 30
  // frames, and less than half a step gives none.
  const long long frames = wait ? std::llround(amount / l.engine.options().step) : static_cast<long long>(amount);
  for (long long i = 0; i < frames && !l.engine.quitting(); ++i) l.engine.frame();
  return ok();
}

std::string wait(const Line& l) { return run_frames(l, true); }
std::string frames(const Line& l) { return run_frames(l, false); }

// A finger's press and release at a canvas point, in one frame of its own; false when nothing
// took the click.
bool press_and_release(const Line& l, Vec2 at) {
  World& world = l.world();
  // A separate finger, so the one kept for drags is left as it was. Both events are queued before
  // the single apply, which is what fits the whole click into one frame.
  PointerInput pointer;
  pointer.push(PointerInput::Kind::down, at);
  pointer.push(PointerInput::Kind::up, at);
  int clicks = 0;
  world.step(l.engine.options().step, [&] { clicks = pointer.apply(world); });
  l.engine.audio().tick(l.engine.options().step);
  return clicks > 0;
}

std::string tap(const Line& l) {
  std::string why;
  Object* o = object_at(l.a[1], why);
  if (!o) return err(why);
  if (!o->button()) return err("'" + l.a[1] + "' is not a button");
  if (!o->active_in_hierarchy()) return err("'" + l.a[1] + "' is not active");
  // A disabled button still takes a press and shields what is behind it, so it is refused here
  // with its reason before a frame is spent on it.
  if (!o->button()->interactable) return err("'" + l.a[1] + "' is not interactable");
  // A press and a release where a player would put a finger, through the pointer.
  World& world = l.world();
  Vec2 at;
  if (!tap_point(world, *o, at, why)) return err(why);
  if (!press_and_release(l, at)) return err("'" + l.a[1] + "' did not take the click");
  return ok();
}

// A press and release at a canvas point (origin at the centre, y up), as a finger lands:
// what is drawn topmost there and takes clicks gets it. Answers with the path of the button
// clicked. The window has its own `click-at`, through its pointer path, with the same answers.
std::string click_at(const Line& l) {
  float x = 0, y = 0;
  if (!detail::parse_float(l.a[1], x) || !detail::parse_float(l.a[2], y) || !std::isfinite(x) || !std::isfinite(y))
    return err("X and Y are canvas coordinates (finite numbers)");
  // The origin is the centre of the 1080 by 1920 canvas, so X runs from -540 to 540 and Y from
  // -960 to 960, edges included.
  if (std::fabs(x) > kCanvasWidth / 2 || std::fabs(y) > kCanvasHeight / 2)
    return err("(" + l.a[1] + ", " + l.a[2] + ") is off the canvas");
  World& world = l.world();
  Object* target = topmost_button(place_objects(world), {x, y});
  // The path is copied before the press, because the click may remove the button or change the
  // scene, after which the object could no longer be asked.
  const std::string path = target ? target->path() : std::string();
  if (!press_and_release(l, {x, y}))
    return target ? err("'" + path + "' did not take the click") : err("no button there");
  return ok(path);
}

// The keyboard's and controller's focus: read it, move it, tap it or drop it.
std::string focus_command(const Line& l) {
  World& world = l.world();
  Focus& f = focus();
  auto answer = [&] {
    const Object* o = f.focused(world);
    return ok(o ? o->path() : "-");
  };
  if (l.n() == 0) return answer();
  const std::string& word = l.a[1];
  if (word == "clear") {
    f.clear();
    f.hide();
    return ok();
  }
  if (word == "tap") {
    Vec2 at;
    if (!f.tap_point(world, at)) return err("nothing is focused");
    // Read before the press for the answer, since the click itself may move the focus or take the
    // object away.
    const std::string path = f.focused(world)->path();
    if (!press_and_release(l, at)) return err("'" + path + "' did not take the click");
    return ok(path);
  }
  FocusMove how;
  if (!parse_focus_move(word, how)) return l.usage_error();
  f.move(world, how);
  return answer();
}

std::string drag(const Line& l) {
  std::string why;
  Object* o = object_at(l.a[1], why);
  if (!o) return err(why);
  float dx = 0, dy = 0;
  if (!detail::parse_float(l.a[2], dx) || !detail::parse_float(l.a[3], dy) || !std::isfinite(dx) || !std::isfinite(dy))
    return err("DX and DY are canvas units (numbers, y up)");
  Vec2 from;
  if (!visible_centre(l.world(), *o, from, why)) return err(why);
  // A finger: down, a steady slide over several frames, up where it stopped.
  constexpr int kMoves = 8;
  l.pointer.push(PointerInput::Kind::down, from);
  pointer_frame(l);
  // Each position is worked out from the starting point, so no error adds up and the last move
  // lands on the end exactly. With DX 80 the finger goes 10 units a frame; with the press and the
  // release the drag takes ten frames.
  for (int i = 1; i <= kMoves; ++i) {
    const float t = static_cast<float>(i) / kMoves;
    l.pointer.push(PointerInput::Kind::move, {from.x + dx * t, from.y + dy * t});
    pointer_frame(l);
  }
  l.pointer.push(PointerInput::Kind::up, {from.x + dx, from.y + dy});
  pointer_frame(l);
  return ok();
}

// The answer is the lower-left corner, then width and height, in canvas units: an unscaled 200 by
// 100 object in the middle of the canvas has its corner at -100, -50.
std::string rect(const Line& l) {
  std::string why;
  Object* o = object_at(l.a[1], why);
  if (!o) return err(why);
  CanvasRect r;
  if (!canvas_rect(l.world(), *o, r)) return err("'" + l.a[1] + "' is not active");
  return ok(detail::format_float(r.x) + " " + detail::format_float(r.y) + " " + detail::format_float(r.w) + " " +
            detail::format_float(r.h));
}

std::string back(const Line& l) {
  l.world().press_back();
  // A frame runs before the answer, so the game has had a step to react to the press.
  l.engine.frame();
  return ok();
}

std::string call(const Line& l) {
  const auto& a = l.a;
  const size_t n = l.n();
  std::string why;
  Component* c = component_at(a[1], a[2], why);
  if (!c) return err(why);
  const OpInfo* op = c->class_info().op(a[3]);
  if (!op) return err(a[2] + " has no operation '" + a[3] + "' (it has: " + c->class_info().op_names() + ")");
  // One argument is the rest of the line; several are one word (or quoted text) each.
  std::vector<std::string> texts;
  // With a single parameter the words are joined again, so a text with spaces needs no quotes.
  // With several, each word is one argument and the counts must match.
  if (op->args.size() == 1 && n > 3)
    texts.push_back(join_from(a, 4));
  else
    texts.assign(a.begin() + 4, a.end());
  // A one-parameter operation called without any text passes this check; parse_args then decides
  // whether that will do.
  if (texts.size() != op->args.size() && !(op->args.size() == 1 && texts.empty()))
    return err(a[3] + " takes " + op->takes() + (op->args.size() > 1 ? " (quote texts with spaces)" : ""));
  Args args;
  // All arguments are read before the call, so one that cannot be read leaves the operation
  // uncalled.
  if (!op->parse_args(texts, console_context(), args, why)) return err(why);
  c->call_with(a[3], args);
  return ok();
}

// The field FIELD of COMPONENT on PATH (words 1 to 3), with its component.
const FieldInfo* field_at(const Line& l, Component*& c, std::string& why) {
  c = component_at(l.a[1], l.a[2], why);
  if (!c) return nullptr;
  const FieldInfo* f = c->class_info().field(l.a[3]);
  if (!f) why = l.a[2] + " has no field '" + l.a[3] + "' (fields: " + c->class_info().field_names() + ")";
  return f;
}

std::string get(const Line& l) {
  Component* c = nullptr;
  std::string why;
  const FieldInfo* f = field_at(l, c, why);
  return f ? ok(f->get(*c)) : err(why);
}

std::string set(const Line& l) {
  Component* c = nullptr;
  std::string why;
  const FieldInfo* f = field_at(l, c, why);
  if (!f) return err(why);
  // The value is everything from the fourth argument on, so it may hold spaces; an empty value has
  // to be given as "" to satisfy the argument count.
  if (!f->set(*c, join_from(l.a, 4), console_context(), why)) return err(why);
  return ok();
}

// The class-level field FIELD of CLASS (words 1 and 2).
const StaticFieldInfo* static_field_at(const Line& l, std::string& why) {
  // The class comes from the registry and not from an object, so a value such as Timer's
  // counterTime can be read or set in a scene that has no Timer.
  const ClassInfo* info = Registry::instance().find(l.a[1]);
  if (!info) {
    why = "no component class '" + l.a[1] + "'";
    return nullptr;
  }
  const StaticFieldInfo* f = info->static_field(l.a[2]);
  if (!f) why = l.a[1] + " has no class-level field '" + l.a[2] + "'";
  return f;
}

std::string get_static(const Line& l) {
  std::string why;
  const StaticFieldInfo* f = static_field_at(l, why);
  return f ? ok(f->get()) : err(why);
}

std::string set_static(const Line& l) {
  std::string why;
  const StaticFieldInfo* f = static_field_at(l, why);
  if (!f) return err(why);
  if (!f->set(join_from(l.a, 3), why)) return err(why);
  return ok();
}

// The object at word 1, for the commands that ask about one object.
template <class Ask>
std::string about_object(const Line& l, Ask ask) {
  std::string why;
  Object* o = object_at(l.a[1], why);
  if (!o) return err(why);
  return ask(*o);
}

std::string text(const Line& l) {
  return about_object(l, [&](Object& o) {
    if (!o.text()) return err("'" + l.a[1] + "' has no text");
    return ok(o.text()->text());
  });
}

std::string active(const Line& l) {
  // Asks about the whole hierarchy: an object whose own switch is on still answers 0 under a
  // switched-off parent.
  return about_object(l, [](Object& o) { return ok(o.active_in_hierarchy() ? "1" : "0"); });
}

std::string image(const Line& l) {
  return about_object(l, [&](Object& o) {
    const Image* im = o.image();
    if (!im) return err("'" + l.a[1] + "' has no image");
    // Sprite name, colour, fill and enabled flag, in that order; "-" stands in for an empty sprite
    // so the later values keep their places.
    return ok((im->sprite.empty() ? std::string("-") : im->sprite.name) + " " + im->color.to_hex() + " " +
              detail::format_float(im->fill_amount()) + " " + (im->enabled ? "1" : "0"));
  });
}

std::string anim(const Line& l) {
  return about_object(l, [&](Object& o) {
    const Animator* an = o.animator();
    if (!an) return err("'" + l.a[1] + "' has no animator");
    return ok((an->current_state().empty() ? std::string("-") : an->current_state()) + " " +
              detail::format_float(an->speed()));
  });
}

std::string children(const Line& l) {
  return about_object(l, [](Object& o) {
    std::vector<std::string> names;
    for (const auto& c : o.children()) names.push_back(c->name());
    return ok(detail::join_list(names));
  });
}

std::string pos(const Line& l) {
  return about_object(l, [](Object& o) {
    // The position relative to the object's anchors, before any parent's transform; `rect` gives
    // the place on the canvas.
    const Vec2 p = o.rect().anchored_position;
    return ok(detail::format_float(p.x) + " " + detail::format_float(p.y));
  });
}

// Unlike a path lookup this also goes through switched-off objects, leaving out destroyed ones. A
// class that is not registered is an error, while a registered one that no object carries gives an
// empty list.
std::string find(const Line& l) {
  const std::string& cls = l.a[1];
  if (!Registry::instance().find(cls)) return err("no component class '" + cls + "'");
  std::vector<std::string> paths;
  std::function<void(const Object&)> visit = [&](const Object& o) {
    if (o.destroyed()) return;
    if (o.get_component(cls)) paths.push_back(o.path());
    for (const auto& c : o.children()) visit(*c);
  };
  for (Object* r : l.world().roots()) visit(*r);
  return ok(detail::join_list(paths));
}

std::string urls(const Line& l) { return ok(detail::join_list(l.engine.opened_urls)); }
std::string exists(const Line& l) { return ok(Console::resolve(l.a[1]) ? "1" : "0"); }
std::string scene(const Line& l) { return ok(l.world().scene_name()); }

std::string tree(const Line& l) {
  if (l.n() == 0) {
    std::string out;
    for (Object* r : l.world().roots()) out += (out.empty() ? "" : " ") + tree_of(*r);
    return ok(out);
  }
  return about_object(l, [](Object& o) { return ok(tree_of(o)); });
}

std::string time(const Line& l) {
  World& world = l.world();
  return ok(detail::format_float(static_cast<float>(world.time())) + " " + std::to_string(world.frame()));
}

// The type comes before the value, in the words pref-set takes, so an int 1 and a string "1" can
// be told apart. A missing key is an error and not an empty value.
std::string pref_get(const Line& l) {
  auto v = l.engine.prefs().get(l.a[1]);
  if (!v) return err("no key '" + l.a[1] + "'");
  if (auto* i = std::get_if<int>(&*v)) return ok("int " + std::to_string(*i));
  if (auto* f = std::get_if<float>(&*v)) return ok("float " + detail::format_float(*f));
  return "ok string " + escape_answer(std::get<std::string>(*v));
}

std::string pref_has(const Line& l) { return ok(l.engine.prefs().has_key(l.a[1]) ? "1" : "0"); }

std::string pref_del(const Line& l) {
  l.engine.prefs().delete_key(l.a[1]);
  return ok();
}

std::string pref_set(const Line& l) {
  Prefs& p = l.engine.prefs();
  const std::string& key = l.a[1];
  const std::string& type = l.a[2];
  // Joined from its words, so a string with spaces can go unquoted and an empty one is written as
  // "". Numbers are parsed before the store is touched, so a bad one changes nothing.
  const std::string value = join_from(l.a, 3);
  if (type == "int") {
    int v;
    if (!detail::parse_int(value, v)) return err("'" + value + "' is not an integer");
    p.set_int(key, v);
  } else if (type == "float") {
    float v;
    if (!detail::parse_float(value, v)) return err("'" + value + "' is not a number");
    p.set_float(key, v);
  } else if (type == "string") {
    p.set_string(key, value);
  } else {
    return err("the type is int, float or string");
  }
  return ok();
}

std::string pref_save(const Line& l) {
  return l.engine.prefs().save() ? ok() : err("the store could not be saved (see the log)");
}

std::string clock(const Line& l) {
  const auto& a = l.a;
  // One signed word moves the clock, as +3600 does by an hour; two words set it to a date and
  // time. The emptiness test comes first because a quoted "" is a word without a first character.
  if (l.n() == 1 && !a[1].empty() && (a[1][0] == '+' || a[1][0] == '-')) {
    int v;
    if (!detail::parse_int(a[1], v)) return err("'" + a[1] + "' is not a number of seconds");
    l.engine.move_clock(v);
    return ok();
  }
  if (l.n() != 2) return l.usage_error();
  const std::string iso = a[1] + " " + a[2];
  // Checked before the clock is touched, so a mistyped date leaves the time as it was.
  if (!DateTime::from_iso(iso)) return err("'" + iso + "' is not a date and time");
  l.engine.fix_clock(iso);
  return ok();
}

std::string pause(const Line& l) {
  l.engine.pause(true);
  return ok();
}

std::string resume(const Line& l) {
  l.engine.pause(false);
  return ok();
}

std::string ads(const Line& l) {
  const std::string why = script_ads(l.a[1], l.a[2]);
  return why.empty() ? ok() : err(why);
}

std::string quit(const Line& l) {
  l.engine.quit();
  // Two separate flags: the engine is told to stop, and the console's own flag is set through the
  // reference in Line.
  l.quit = true;
  return ok();
}

// The largest size_t, so the check for too many arguments cannot fail for a command that uses it.
constexpr size_t kAny = static_cast<size_t>(-1);

// Each command with its usage and how many arguments it takes (a line with fewer or more is
// answered with the usage, before anything runs).
struct Command {
  const char* name;
  const char* usage;
  // Both bounds leave out the command's name. The functions index their words without checking, so
  // `least` must cover each word a function reads unconditionally.
  size_t least, most;
  std::string (*run)(const Line&);
};

constexpr Command kCommands[] = {
    {"load", "load SCENE", 1, 1, load},
    {"wait", "wait SECONDS", 1, 1, wait},
    {"frames", "frames N", 1, 1, frames},
    {"tap", "tap PATH", 1, 1, tap},
    {"click-at", "click-at X Y", 2, 2, click_at},
    {"drag", "drag PATH DX DY", 3, 3, drag},
    {"focus", "focus [up|down|left|right|next|previous|tap|clear]", 0, 1, focus_command},
    {"rect", "rect PATH", 1, 1, rect},
    {"back", "back", 0, 0, back},
    {"call", "call PATH COMPONENT OPERATION [ARG...]", 3, kAny, call},
    {"get", "get PATH COMPONENT FIELD", 3, 3, get},
    {"set", "set PATH COMPONENT FIELD VALUE", 4, kAny, set},
    {"get-static", "get-static CLASS FIELD", 2, 2, get_static},
    {"set-static", "set-static CLASS FIELD VALUE", 3, kAny, set_static},
    {"text", "text PATH", 1, 1, text},
    {"active", "active PATH", 1, 1, active},
    {"image", "image PATH", 1, 1, image},
    {"anim", "anim PATH", 1, 1, anim},
    {"children", "children PATH", 1, 1, children},
    {"pos", "pos PATH", 1, 1, pos},
    {"find", "find CLASS", 1, 1, find},
    {"urls", "urls", 0, 0, urls},
    {"exists", "exists PATH", 1, 1, exists},
    {"scene", "scene", 0, kAny, scene},
    {"tree", "tree [PATH]", 0, kAny, tree},
    {"time", "time", 0, kAny, time},
    {"pref-get", "pref-get KEY", 1, 1, pref_get},
    {"pref-has", "pref-has KEY", 1, 1, pref_has},
    {"pref-del", "pref-del KEY", 1, 1, pref_del},
    {"pref-set", "pref-set KEY int|float|string VALUE", 3, kAny, pref_set},
    {"pref-save", "pref-save", 0, kAny, pref_save},
    {"clock", "clock YYYY-MM-DD HH:MM:SS | clock +SECONDS", 1, 2, clock},
    {"pause", "pause", 0, kAny, pause},
    {"resume", "resume", 0, kAny, resume},
    {"ads", "ads video finish|skip|fail|hold | ads interstitial load|fail", 2, 2, ads},
    {"quit", "quit", 0, kAny, quit},
};

// An error answer quotes what it was given; a word longer than kMostEchoed characters is
// quoted by its beginning only, so a huge line is not written back whole.
constexpr size_t kMostEchoed = 200;

// Successful answers pass through whole. The search uses the escaped form, since that is how the
// word stands in the answer, and the cut is made before escaping so that no escape pair is split.
// A plain word of 250 characters becomes its first 200 and "...".
std::string shorten_echoes(std::string answer, const std::vector<std::string>& words) {
  if (answer.rfind("error:", 0) != 0) return answer;
  for (const std::string& w : words) {
    if (w.size() <= kMostEchoed) continue;
    const std::string whole = escape_answer(w);
    const std::string cut = escape_answer(w.substr(0, kMostEchoed)) + "...";
    // The search goes on behind the shortened text, so a replacement is not searched again and the
    // loop comes to an end.
    for (size_t at = answer.find(whole); at != std::string::npos; at = answer.find(whole, at + cut.size()))
      answer.replace(at, whole.size(), cut);
  }
  return answer;
}

}  // namespace

// Skips the same characters as split does between words, so a blank line is one that execute would
// answer with "empty command".
bool Console::blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

std::string Console::execute(const std::string& line) {
  std::string split_error;
  const auto a = split(line, split_error);
  // Has to come before the test for no words, because an unclosed quote also leaves the list
  // empty.
  if (!split_error.empty()) return err(split_error);
  if (a.empty()) return err("empty command");
  return shorten_echoes(dispatch(line, a), a);
}

std::string Console::dispatch(const std::string& line, const std::vector<std::string>& a) {
  const std::string& cmd = a[0];
  // A backend's command of the same name (the window's `click-at`) stands in for the built-in.
  for (const auto& [name, run] : extensions_)
    if (name == cmd) return run(std::vector<std::string>(a.begin() + 1, a.end()));
  for (const Command& c : kCommands) {
    if (cmd != c.name) continue;
    const Line l{engine_, pointer_, quit_, a, c.usage};
    // Comes before the recorder's note, so a line refused for its argument count leaves no mark in
    // the recording.
    if (l.n() < c.least || l.n() > c.most) return l.usage_error();
    // What reaches past the player is not part of a recording: the recording notes it, so
    // that its replay can say why it may go another way.
    static constexpr std::string_view kBeyondThePlayer[] = {"load",       "call",     "set",
                                                            "set-static", "pref-set", "pref-del"};
    // The recorder is null when nothing is being recorded. The line is noted before the command
    // runs, so it is in the recording even if the command then answers with an error.
    if (engine_.recorder)
      for (std::string_view beyond : kBeyondThePlayer)
        if (cmd == beyond) engine_.recorder->unrecorded(line);
    return c.run(l);
  }
  return err("unknown command '" + cmd + "'");
}

}  // namespace sh
