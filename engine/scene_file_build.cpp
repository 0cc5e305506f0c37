// Building objects from definitions: parts and components applied with their field values,
// references resolved, scenes built in slices, and copies of templates.
#include "engine/scene_file.h"

#include <algorithm>
#include <functional>

#include "engine/animation_data.h"
#include "engine/asset_cache.h"
#include "engine/world.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/xml.h"

namespace sh {
namespace {

// A <click> (or a swipe's <left>/<right>) as read: its target, component, operation and
// argument texts.
ClickBinding binding_of(const std::map<std::string, std::string>& c) {
  auto val = [&](const char* k) {
    auto it = c.find(k);
    return it == c.end() ? std::string() : it->second;
  };
  ClickBinding cb;
  cb.target_path = val("target");
  cb.component = val("component");
  cb.operation = val("op");
  // Here a missing key must give null, not an empty text, since null is what ends the list: with
  // arg and arg3 but no arg2, only arg is taken. An arg="" that is present still counts as an
  // argument.
  cb.arguments = argument_texts([&](const std::string& k) -> const char* {
    auto it = c.find(k);
    return it == c.end() ? nullptr : it->second.c_str();
  });
  return cb;
}

// ---- applying definitions ------------------------------------------------------------

struct Applier {
  // Puts the attributes of one definition after another onto fresh objects. A bad value does not
  // stop the work: it is noted and the remaining attributes are still applied.
  const Template& tmpl;
  std::string error;
  void fail(int line, const std::string& what) {
    // Only the first failure is kept, so the message points at the earliest problem met.
    if (error.empty()) error = tmpl.source + ":" + std::to_string(line) + ": " + what;
  }

  // An absent attribute leaves `out` as it was, which is how defaults work throughout: callers
  // pass in a variable or member that already holds the default. The FieldContext is empty, so
  // values that need objects or templates looked up cannot be read through here.
  template <class T>
  void get(const std::map<std::string, std::string>& a, const char* key, T& out, int line) {
    auto it = a.find(key);
    if (it == a.end()) return;
    std::string err;
    if (!detail::parse_field(it->second, out, FieldContext{}, err)) fail(line, std::string(key) + ": " + err);
  }

  // The order of the reads matters, because later attributes overwrite what broader ones have set:
  // stretch first, then size and anchor, then anchor-min and anchor-max.
  void object_attrs(Object& o, const ObjectDef& d) {
    RectTransform& r = o.rect();
    const auto& a = d.attrs;
    bool active = true;
    get(a, "active", active, d.line);
    o.set_active_raw(active);
    bool stretch = false;
    get(a, "stretch", stretch, d.line);
    // Sets the anchors and the size before the reads below, so an explicit size or anchor on the
    // same object still wins over stretch.
    if (stretch) {
      r.anchor_min = {0, 0};
      r.anchor_max = {1, 1};
      r.size_delta = {0, 0};
    }
    get(a, "pos", r.anchored_position, d.line);
    get(a, "z", r.z, d.line);
    get(a, "size", r.size_delta, d.line);
    Vec2 anchor;
    if (a.count("anchor")) {
      get(a, "anchor", anchor, d.line);
      // Both corners get the one value, and either may then be replaced: anchor="0.5,0.5" with
      // anchor-max="1,1" ends as min 0.5,0.5 and max 1,1.
      r.anchor_min = r.anchor_max = anchor;
    }
    get(a, "anchor-min", r.anchor_min, d.line);
    get(a, "anchor-max", r.anchor_max, d.line);
    get(a, "pivot", r.pivot, d.line);
    if (auto it = a.find("scale"); it != a.end()) {
      Vec3 s{1, 1, 1};
      float f;
      // A lone number scales x and y and leaves z at 1, so "2" gives 2,2,1. Anything else is read
      // as a vector.
      if (detail::parse_float(it->second, f)) {
        s = {f, f, 1};
      } else {
        std::string err;
        if (!detail::parse_field(it->second, s, FieldContext{}, err)) fail(d.line, "scale: " + err);
        // A z of 0 becomes 1, even when it was written out.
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

  // The one-word names left, center and right mean the middle row, while top and bottom mean the
  // centre of the upper and lower rows. An unknown name gives nullopt, so that the caller can
  // report it and keep the alignment the text already has.
  static std::optional<TextAlign> align_of(const std::string& s) {
    static const std::map<std::string, TextAlign> m = {
        {"upper-left", TextAlign::upper_left},   {"upper-center", TextAlign::upper_center},
        {"upper-right", TextAlign::upper_right}, {"left", TextAlign::middle_left},
        {"center", TextAlign::middle_center},    {"right", TextAlign::middle_right},
        {"lower-left", TextAlign::lower_left},   {"lower-center", TextAlign::lower_center},
        {"lower-right", TextAlign::lower_right}, {"top", TextAlign::upper_center},
        {"bottom", TextAlign::lower_center}};
    auto it = m.find(s);
    if (it == m.end()) return std::nullopt;
    return it->second;
  }

  // The parts come from a map keyed by kind, so they are applied in alphabetical order, not file
  // order, and an object has at most one of each kind. A kind without a branch here is passed over
  // silently.
  void parts(Object& o, const ObjectDef& d) {
    for (const auto& [kind, p] : d.parts) {
      const auto& a = p.attrs;
      if (kind == "image") {
        Image& im = o.add_image();
        get(a, "sprite", im.sprite, p.line);
        get(a, "color", im.color, p.line);
        get(a, "enabled", im.enabled, p.line);
        // The amount goes through the setter even when the attribute is absent, so an image
        // without fill gets 1.
        float fill = 1;
        get(a, "fill", fill, p.line);
        im.set_fill_amount(fill);
        if (auto it = a.find("fill-method"); it != a.end()) {
          const std::string& m = it->second;
          if (m == "horizontal")
            im.fill_method = FillMethod::horizontal;
          else if (m == "vertical")
            im.fill_method = FillMethod::vertical;
          else if (m == "radial")
            im.fill_method = FillMethod::radial;
          else if (m == "none")
            im.fill_method = FillMethod::none;
          else
            fail(p.line, "fill-method: '" + m + "' is not none, horizontal, vertical or radial");
        }
        get(a, "fill-origin", im.fill_origin, p.line);
        get(a, "clockwise", im.fill_clockwise, p.line);
        get(a, "preserve-aspect", im.preserve_aspect, p.line);
      } else if (kind == "text") {
        Text& t = o.add_text();
        if (p.has_text) t.set_text(p.text);
        // Comes after the element's own text, so a value attribute wins when both are given.
        if (auto it = a.find("value"); it != a.end()) t.set_text(it->second);
        // Size and colour are reached through accessors, so the current value is copied out,
        // perhaps replaced, and put back.
        int size = t.font_size();
        get(a, "size", size, p.line);
        t.set_font_size(size);
        Color c = t.color();
        get(a, "color", c, p.line);
        t.set_color(c);
        if (auto it = a.find("align"); it != a.end()) {
          if (auto al = align_of(it->second))
            t.align = *al;
          else
            fail(p.line,
                 "align: '" + it->second + "' is not an alignment (center, left, right, top, bottom, upper-left, ...)");
        }
        get(a, "bold", t.bold, p.line);
        get(a, "italic", t.italic, p.line);
        get(a, "wrap", t.wrap, p.line);
        get(a, "best-fit", t.best_fit, p.line);
        get(a, "min-size", t.min_size, p.line);
        get(a, "enabled", t.enabled, p.line);
        get(a, "line-spacing", t.line_spacing, p.line);
        // outline-width counts only together with outline; alone it is ignored.
        if (a.count("outline")) {
          TextOutline ol;
          get(a, "outline", ol.color, p.line);
          get(a, "outline-width", ol.width, p.line);
          t.outline = ol;
        }
      } else if (kind == "scroll") {
        ScrollView& sv = o.add_scroll();
        // Only the path is stored here, as the children do not exist yet. finish() turns it into
        // an id.
        if (auto it = a.find("content"); it != a.end())
          sv.content_path = it->second;
        else
          fail(p.line, "<scroll> needs content (the path of the scrolled object below it)");
        get(a, "vertical", sv.vertical, p.line);
        get(a, "horizontal", sv.horizontal, p.line);
        get(a, "inertia", sv.inertia, p.line);
        get(a, "deceleration", sv.deceleration, p.line);
        get(a, "elasticity", sv.elasticity, p.line);
        get(a, "wheel-step", sv.wheel_step, p.line);
        // Written as a negated range so that a NaN fails too. The value is replaced as well as
        // reported, because instantiate() logs an error and still uses the objects it built.
        if (!(sv.deceleration >= 0.f && sv.deceleration <= 1.f)) {
          fail(p.line, "deceleration: the share of speed kept after a second is from 0 to 1");
          sv.deceleration = 0.135f;
        }
        if (!(sv.elasticity > 0.f)) {
          fail(p.line, "elasticity: seconds, more than 0");
          sv.elasticity = 0.1f;
        }
      } else if (kind == "swipe") {
        Swipe& sw = o.add_swipe();
        get(a, "distance", sw.distance, p.line);
        for (const auto& c : p.clicks) {
          // Only a side of exactly "left" goes to the left list; a missing or different side goes
          // to the right one.
          auto side = c.find("side");
          (side != c.end() && side->second == "left" ? sw.left : sw.right).push_back(binding_of(c));
        }
      } else if (kind == "button") {
        Button& b = o.add_button();
        get(a, "interactable", b.interactable, p.line);
        get(a, "normal", b.normal_tint, p.line);
        get(a, "pressed", b.pressed_tint, p.line);
        get(a, "disabled", b.disabled_tint, p.line);
        // Starting from an empty list keeps on_click[i] in step with clicks[i], and so with
        // click_lines[i], which finish() uses to name the line of a bad click.
        b.on_click.clear();
        for (const auto& c : p.clicks) b.on_click.push_back(binding_of(c));
      } else if (kind == "animator") {
        Animator& an = o.add_animator();
        // The controller goes in before play(), so that the state is started with its controller
        // in place.
        an.set_controller(p.controller);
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
        if (auto it = a.find("shape"); it != a.end()) {
          if (it->second == "smoke")
            ps.shape = ParticleShape::smoke;
          else if (it->second == "sparkle")
            ps.shape = ParticleShape::sparkle;
          else
            fail(p.line, "shape: '" + it->second + "' is not smoke or sparkle");
        }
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

// An empty path means the holder itself, so a click without a target acts on the object that
// carries it. The "./" and "../" forms need a holder, and the latter a parent too; without them
// the result is null. Other paths ignore the holder and start from `roots`.
Object* resolve_reference(std::string_view path, Object* holder, const std::vector<Object*>& roots) {
  if (path.empty()) return holder;
  if (path == ".") return holder;
  if (path.substr(0, 2) == "./") return holder ? holder->find(path.substr(2)) : nullptr;
  if (path.substr(0, 3) == "../") return holder && holder->parent() ? holder->parent()->find(path.substr(3)) : nullptr;
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Object* r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    // Roots may share a name, so a miss below one goes on to the next. "Canvas/PopUps" looks for
    // "PopUps" below each root called Canvas, in order, and the first hit wins.
    if (Object* hit = r->find(path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

// ---- building -------------------------------------------------------------------------

SceneBuilder::SceneBuilder(World& world, const Template& tmpl) : world_(world), tmpl_(tmpl) {}

// Can be called again and again with a small budget until it returns true; queue_ carries the
// remaining work between calls. `parent_for_roots` counts on the first call only. finish() belongs
// after the last slice, since references may point at objects not built yet.
bool SceneBuilder::build(int budget, Object* parent_for_roots) {
  if (!started_) {
    started_ = true;
    roots_parent_ = parent_for_roots;
    // queue_ is used as a stack, so pushing in reverse makes objects come out in file order, each
    // followed by its whole subtree: roots A (with children a1 and a2) and B are built as A, a1,
    // a2, B. The entries point into the template, which must therefore outlive the builder.
    for (auto it = tmpl_.roots.rbegin(); it != tmpl_.roots.rend(); ++it) queue_.push_back({&*it, nullptr});
  }
  Applier apply{tmpl_, {}};
  int made = 0;
  while (!queue_.empty() && (budget <= 0 || made < budget)) {
    Pending p = queue_.back();
    queue_.pop_back();
    auto owned = std::make_unique<Object>(world_, p.def->name);
    Object* o = owned.get();
    apply.object_attrs(*o, *p.def);
    apply.parts(*o, *p.def);
    for (const auto& c : p.def->components) {
      const ClassInfo* info = Registry::instance().find(c.class_name);
      // Components are adopted in definition order, because finish() matches them to their
      // definitions by index.
      if (info) o->adopt_component(info->create());
    }
    // A parent is always built before its children are queued, so the pointer is valid here.
    // Moving `owned` changes only the owner; `o` still points at the same object.
    if (p.parent) {
      p.parent->attach_child(std::move(owned));
    } else if (roots_parent_) {
      roots_parent_->attach_child(std::move(owned));
      made_root_ptrs_.push_back(o);
    } else {
      // A root without a parent stays owned by the builder until the caller moves it out of
      // roots().
      o->set_scene_tag(world_.scene_tag());
      roots_.push_back(std::move(owned));
      made_root_ptrs_.push_back(o);
    }
    made_.push_back({o, p.def});
    // Pushed in reverse for the same reason as the roots, and on top of the waiting siblings, so
    // this subtree is finished before the next sibling starts.
    for (auto it = p.def->children.rbegin(); it != p.def->children.rend(); ++it) queue_.push_back({&*it, o});
    ++made;
    ++built_;
  }
  // Each slice has its own Applier, so the first error of the earliest failing slice is carried
  // over here.
  if (!apply.error.empty() && error_.empty()) error_ = apply.error;
  return queue_.empty();
}

std::string SceneBuilder::animator_place(const Object& o) const {
  for (const auto& [made, def] : made_) {
    if (made != &o) continue;
    auto it = def->parts.find("animator");
    if (it == def->parts.end()) return "";
    // An animator that came from another file names that file; otherwise the place is in the
    // template's own source.
    return (it->second.file.empty() ? tmpl_.source : it->second.file) + ":" + std::to_string(it->second.line);
  }
  return "";
}

// Second pass, over the objects in the order they were built. It turns paths into ids and sets
// component fields, and goes on after an error so that the rest of the tree is still wired up.
bool SceneBuilder::finish(std::string& error) {
  // The new roots come before the world's, so a path finds the tree just built even when the world
  // already has a root of the same name.
  std::vector<Object*> lookup_roots = made_root_ptrs_;
  for (Object* r : world_.roots()) lookup_roots.push_back(r);
  // An error from build() takes precedence over what is found here.
  std::string first_error = error_;
  auto note = [&](int line, const std::string& what) {
    if (first_error.empty()) first_error = tmpl_.source + ":" + std::to_string(line) + ": " + what;
  };
  for (auto& made : made_) {
    Object* o = made.first;
    const ObjectDef* def = made.second;
    auto bind = [&](ClickBinding& cb, int line) {
      Object* target = resolve_reference(cb.target_path, o, lookup_roots);
      if (!target) {
        note(line, "object '" + def->name + "': click target '" + cb.target_path + "' not found");
        return;
      }
      // The id is stored before the component check, so a target that lacks the component is
      // reported but stays bound.
      cb.target_id = target->id();
      if (!target->get_component(cb.component))
        note(line, "object '" + def->name + "': click target '" + cb.target_path + "' has no " + cb.component);
    };
    if (Button* b = o->button()) {
      auto pit = def->parts.find("button");
      for (size_t i = 0; i < b->on_click.size(); ++i) {
        // Uses the line of the click itself where one was recorded, and the object's line
        // otherwise.
        const int line =
            pit != def->parts.end() && i < pit->second.click_lines.size() ? pit->second.click_lines[i] : def->line;
        bind(b->on_click[i], line);
      }
    }
    if (Swipe* sw = o->swipe()) {
      auto pit = def->parts.find("swipe");
      const int line = pit != def->parts.end() ? pit->second.line : def->line;
      for (auto& cb : sw->left) bind(cb, line);
      for (auto& cb : sw->right) bind(cb, line);
    }
    if (ScrollView* sv = o->scroll(); sv && !sv->content_path.empty()) {
      auto pit = def->parts.find("scroll");
      const int line = pit != def->parts.end() ? pit->second.line : def->line;
      // Searched only below this object, unlike click targets, which may lie anywhere in the
      // lookup roots.
      Object* content = o->find(sv->content_path);
      if (!content)
        note(line, "object '" + def->name + "': scroll content '" + sv->content_path + "' is not below it");
      else
        sv->content_id = content->id();
    }
    size_t ci = 0;
    for (const auto& c : def->components) {
      const ClassInfo* info = Registry::instance().find(c.class_name);
      // The index check keeps the walk inside the object's component list.
      if (!info || ci >= o->components().size()) break;
      Component& comp = *o->components()[ci++];
      FieldContext ctx;
      Object* holder = o;
      // The lambdas capture locals by reference, so the context is good only while this
      // component's fields are being set.
      ctx.resolve_object = [&](std::string_view p) { return resolve_reference(p, holder, lookup_roots); };
      ctx.resolve_template = [&](std::string_view n) -> std::shared_ptr<const Template> {
        // The template's own definitions come first, so a local template hides a shared one of the
        // same name.
        if (auto it = tmpl_.templates.find(std::string(n)); it != tmpl_.templates.end()) return it->second;
        return load_template(n);
      };
      for (const auto& f : c.fields) {
        const FieldInfo* fi = info->field(f.name);
        std::string err;
        if (fi && !fi->set(comp, f.value, ctx, err)) {
          const std::string what = c.class_name + "." + f.name + ": " + err;
          note(f.line, what);
          // The caller gets only the first error, so each component also keeps a note of its own
          // bad fields.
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
  // A budget of 0 builds the whole tree in this one call.
  b.build(0, parent);
  std::string error;
  // An error is logged but does not undo the copy: the objects stay, with the bad values or
  // references left unset or at a fallback.
  if (!b.finish(error)) log_error(error);
  Object* first = nullptr;
  std::vector<Object*> fresh;
  for (Object* r : b.root_objects()) fresh.push_back(r);
  // Does something only when there is no parent; with one, build() has already attached the roots
  // to it.
  for (auto& r : b.roots()) w.add_root(std::move(r));
  // Waking waits until fields are set and all the new roots have their place, so a hook that runs
  // now can find the whole copy. A root that is inactive, itself or through its parent, is not
  // woken here.
  for (Object* r : fresh) {
    if (!first) first = r;
    if (r->active_in_hierarchy()) w.wake(r);
  }
  // Null when the template has no roots; with several, only the first is returned although all
  // were added.
  return first;
}

Object* instantiate(std::string_view template_name, Object* parent) {
  auto t = load_template(template_name);
  // `t` holds the template for the length of the call, which the builder's pointers into it need.
  return t ? instantiate(*t, parent) : nullptr;
}

}  // namespace sh
