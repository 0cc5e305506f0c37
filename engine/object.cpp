/*
 * Implements the object tree: each object owns its children and components, the world owns the
 * roots, and parents are bare back pointers. set_parent passes the object's unique_ptr from the
 * old owner to the new one and then tells the world if the object fell asleep or woke up. Paths
 * are read in two ways: Object::find walks from one object and ignores the active state, while
 * find_object starts at an active object by name and needs active ones all the way. Clicks go
 * through run_bindings, which finds target, component and operation by name.
 */
#include "platform/object.h"

#include <algorithm>
#include <charconv>

#include "engine/scene_file.h"
#include "engine/world.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/log.h"

namespace sh {
namespace {
const std::string kNoScene;

// Accepts # and a whole number: #2 gives 2, while # alone or #2x is refused and then read as a
// plain name. #-1 parses, and child turns it into null.
bool parse_index_segment(std::string_view seg, int& index) {
  if (seg.size() < 2 || seg[0] != '#') return false;
  auto r = std::from_chars(seg.data() + 1, seg.data() + seg.size(), index);
  return r.ec == std::errc() && r.ptr == seg.data() + seg.size();
}

template <class F>
void for_each_segment(std::string_view path, F&& f) {
  // Empty segments are passed on as well: a//b gives a, an empty one and b, and a/ ends with an
  // empty one. The callers skip them, and the walk stops when f returns false.
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (!f(path.substr(start, slash - start))) return;
    start = slash + 1;
  }
}

// Depth first, parent before children; an inactive object hides its whole subtree from the search.
Object* find_active_by_name(Object& o, std::string_view name) {
  if (!o.active_self()) return nullptr;
  if (o.name() == name) return &o;
  for (const auto& c : o.children())
    if (Object* hit = find_active_by_name(*c, name)) return hit;
  return nullptr;
}
}  // namespace

// ---- RectTransform ------------------------------------------------------------------

Vec2 RectTransform::offset_min() const {
  return {anchored_position.x - size_delta.x * pivot.x, anchored_position.y - size_delta.y * pivot.y};
}
Vec2 RectTransform::offset_max() const {
  return {anchored_position.x + size_delta.x * (1 - pivot.x), anchored_position.y + size_delta.y * (1 - pivot.y)};
}
// Keeps the opposite corner fixed, so it is read before the size changes. With pivot 0.5, width
// 100 and position 0, moving the left edge from -50 to -70 gives width 120 and position -10; the
// right edge stays at 50.
void RectTransform::set_offset_min(Vec2 v) {
  Vec2 mx = offset_max();
  size_delta = {mx.x - v.x, mx.y - v.y};
  anchored_position = {v.x + size_delta.x * pivot.x, v.y + size_delta.y * pivot.y};
}
void RectTransform::set_offset_max(Vec2 v) {
  Vec2 mn = offset_min();
  size_delta = {v.x - mn.x, v.y - mn.y};
  anchored_position = {mn.x + size_delta.x * pivot.x, mn.y + size_delta.y * pivot.y};
}
// Coordinates are relative to the parent's centre. In a parent 1080 wide, anchors 0 and 1 lie at
// -540 and 540; with size_delta -40, pivot 0.5 and position 0 the width is 1040 and the left edge
// -520.
void RectTransform::layout(Vec2 parent_size, Vec2& lower_left, Vec2& size) const {
  const Vec2 half{parent_size.x * 0.5f, parent_size.y * 0.5f};
  const Vec2 amin{anchor_min.x * parent_size.x - half.x, anchor_min.y * parent_size.y - half.y};
  const Vec2 amax{anchor_max.x * parent_size.x - half.x, anchor_max.y * parent_size.y - half.y};
  size = {amax.x - amin.x + size_delta.x, amax.y - amin.y + size_delta.y};
  const Vec2 ref{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
  const Vec2 pivot_pos = ref + anchored_position;
  lower_left = {pivot_pos.x - size.x * pivot.x, pivot_pos.y - size.y * pivot.y};
}

// ---- Object ---------------------------------------------------------------------------

Object::Object(World& world, std::string name) : world_(world), id_(world.next_id()), name_(std::move(name)) {
  world_.register_object(this);
}

Object::~Object() {
  // Components go first, while the children exist and the world still knows this object.
  components_.clear();
  children_.clear();
  world_.unregister_object(this);
}

bool Object::active_in_hierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::set_active(bool active) {
  if (active == active_) return;
  if (!active) {
    const bool was_visible = active_in_hierarchy();
    // The world is told while the flag is still set, so its handler finds the object active; under
    // an inactive parent only the flag changes.
    if (was_visible) world_.deactivated(this);
    active_ = false;
    return;
  }
  active_ = true;
  if (active_in_hierarchy()) world_.wake(this);
}

Object* Object::child(int index) const {
  if (index < 0 || index >= child_count()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

int Object::sibling_index() const {
  if (parent_) {
    for (int i = 0; i < parent_->child_count(); ++i)
      if (parent_->children_[static_cast<size_t>(i)].get() == this) return i;
    return -1;
  }
  int i = 0;
  for (Object* r : world_.roots()) {
    if (r == this) return i;
    ++i;
  }
  return -1;
}

// The index counts after the removal: moving A of A B C to 1 gives B A C. Roots are left where
// they are, and the world is not told, as the active state stays the same.
void Object::set_sibling_index(int index) {
  if (!parent_) return;
  Object* p = parent_;
  auto owned = p->detach_child(this);
  p->attach_child(std::move(owned), index);
}

void Object::set_parent(Object* parent) {
  if (parent == parent_) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // never under itself
  // Taken before the move, because detaching clears parent_ and with it the link to the old
  // ancestors' state.
  const bool was_active = active_in_hierarchy();
  std::unique_ptr<Object> owned = parent_ ? parent_->detach_child(this) : world_.take_root(this);
  if (!owned) return;
  if (parent) {
    parent->attach_child(std::move(owned));
  } else {
    world_.add_root(std::move(owned));
  }
  const bool now_active = active_in_hierarchy();
  if (was_active && !now_active) {
    world_.deactivated(this);  // moved under an inactive parent
  } else if (!was_active && now_active) {
    world_.wake(this);
  }
}

std::unique_ptr<Object> Object::detach_child(Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  auto out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

void Object::attach_child(std::unique_ptr<Object> child, int index) {
  child->parent_ = this;
  child->scene_tag_ = scene_tag_;
  if (index < 0 || index >= child_count()) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
}

void Object::mark_destroyed() {
  destroyed_ = true;
  for (const auto& c : children_) c->mark_destroyed();
}

Object* Object::find_child(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

// Empty segments and . stay put, so an empty path returns the object itself; .. climbs, #n takes a
// child by position and anything else the first child of that name. A step to nowhere ends the
// walk with null.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  bool ok = true;
  for_each_segment(path, [&](std::string_view seg) {
    if (seg.empty() || seg == ".") return true;
    if (seg == "..") {
      cur = cur->parent_;
    } else if (int idx; parse_index_segment(seg, idx)) {
      cur = cur->child(idx);
    } else {
      cur = cur->find_child(seg);
    }
    if (!cur) ok = false;
    return ok;
  });
  return ok ? const_cast<Object*>(cur) : nullptr;
}

std::string Object::path() const {
  std::string out = name_;
  for (const Object* p = parent_; p; p = p->parent_) out = p->name_ + "/" + out;
  return out;
}

const std::string& Object::scene_name() const { return scene_tag_ ? *scene_tag_ : kNoScene; }

Vec3 Object::local_position() const { return {rect_.anchored_position.x, rect_.anchored_position.y, rect_.z}; }

void Object::set_local_position(Vec3 p) {
  rect_.anchored_position = {p.x, p.y};
  rect_.z = p.z;
}

Vec2 Object::size() const {
  // Each size depends on the parent's, up to a root, which is laid out in the 1080 by 1920 canvas.
  // Scale plays no part.
  Vec2 parent_size = parent_ ? parent_->size() : Vec2{1080.f, 1920.f};
  Vec2 ll, sz;
  rect_.layout(parent_size, ll, sz);
  return sz;
}

// Like the add methods for the other built-in parts below, returns the part already there rather
// than replacing it, so references stay valid.
Image& Object::add_image() {
  if (!image_) image_ = std::make_unique<Image>();
  return *image_;
}
Text& Object::add_text() {
  if (!text_) text_ = std::make_unique<Text>();
  return *text_;
}
Button& Object::add_button() {
  if (!button_) button_ = std::make_unique<Button>();
  return *button_;
}
Animator& Object::add_animator() {
  if (!animator_) animator_ = std::make_unique<Animator>();
  return *animator_;
}
AudioSource& Object::add_audio() {
  if (!audio_) audio_ = std::make_unique<AudioSource>();
  return *audio_;
}
Renderer& Object::add_renderer() {
  if (!renderer_) renderer_ = std::make_unique<Renderer>();
  return *renderer_;
}
ParticleSystem& Object::add_particles() {
  if (!particles_) particles_ = std::make_unique<ParticleSystem>();
  return *particles_;
}
TrailRenderer& Object::add_trail() {
  if (!trail_) trail_ = std::make_unique<TrailRenderer>();
  return *trail_;
}
ScrollView& Object::add_scroll() {
  if (!scroll_) {
    scroll_ = std::make_unique<ScrollView>();
    // Inside the check, so the object is handed over for tracking once.
    world_.track_scroll_view(id_);
  }
  return *scroll_;
}
Swipe& Object::add_swipe() {
  if (!swipe_) swipe_ = std::make_unique<Swipe>();
  return *swipe_;
}

Component* Object::get_component(std::string_view class_name) const {
  for (const auto& c : components_)
    if (class_name == c->class_name()) return c.get();
  return nullptr;
}

Component* Object::get_component(std::type_index type) const {
  for (const auto& c : components_) {
    const Component& component = *c;
    if (std::type_index(typeid(component)) == type) return c.get();
  }
  return nullptr;
}

void Object::adopt_component(std::unique_ptr<Component> c) {
  c->attach(this);
  components_.push_back(std::move(c));
}

Component& Object::add_component(std::string_view class_name) {
  const ClassInfo* info = Registry::instance().find(class_name);
  if (!info) {
    log_error("add_component: no component class '" + std::string(class_name) + "' is registered");
    std::abort();
  }
  auto c = info->create();
  Component* raw = c.get();
  adopt_component(std::move(c));
  if (active_in_hierarchy()) {
    raw->was_created = true;
    raw->created();
    // created() may have switched the object off, in which case enabled() and the start must not
    // follow.
    if (active_in_hierarchy()) {
      raw->enabled();
      world_.note_pending_start(raw);
    }
  }
  return *raw;
}

// ---- lookups over the loaded scenes ---------------------------------------------------

Object* find_object(std::string_view path) {
  World* w = current_world_or_null();
  if (!w || path.empty()) return nullptr;
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  Object* cur = nullptr;
  // Only the first match is tried: if it lacks the rest of the path, the result is null even when
  // a later object of that name has it.
  for (Object* r : w->roots())
    if ((cur = find_active_by_name(*r, first))) break;
  if (!cur || slash == std::string_view::npos) return cur;
  bool ok = true;
  for_each_segment(path.substr(slash + 1), [&](std::string_view seg) {
    if (seg.empty()) return true;
    int idx;
    // Unlike in Object::find, . and .. have no meaning here and are looked up as names.
    Object* next = parse_index_segment(seg, idx) ? cur->child(idx) : cur->find_child(seg);
    if (!next || !next->active_self()) {
      ok = false;
      return false;
    }
    cur = next;
    return true;
  });
  return ok ? cur : nullptr;
}

Object* find_object_by_id(ObjectId id) {
  World* w = current_world_or_null();
  return w ? w->object_by_id(id) : nullptr;
}

uint64_t world_serial(const Object& o) { return o.world().serial(); }
uint64_t current_world_serial() {
  World* w = current_world_or_null();
  return w ? w->serial() : 0;
}

namespace {
template <class Pred>
Component* first_component(Object& o, Pred&& pred) {
  // An object's own components come before its children's, and inactive objects are skipped with
  // all below them.
  if (!o.active_self()) return nullptr;
  for (const auto& c : o.components())
    if (pred(*c)) return c.get();
  for (const auto& ch : o.children())
    if (Component* hit = first_component(*ch, pred)) return hit;
  return nullptr;
}
}  // namespace

Component* find_component(std::string_view class_name) {
  World* w = current_world_or_null();
  if (!w) return nullptr;
  for (Object* r : w->roots())
    if (Component* c = first_component(*r, [&](Component& c) { return class_name == c.class_name(); })) return c;
  return nullptr;
}

Component* find_component(std::type_index type) {
  World* w = current_world_or_null();
  if (!w) return nullptr;
  for (Object* r : w->roots())
    if (Component* c = first_component(*r, [&](Component& c) { return std::type_index(typeid(c)) == type; })) return c;
  return nullptr;
}

void destroy(Object* object) {
  if (object) object->world().destroy_later(object);
}

void keep_alive(Object* object) {
  if (object) object->world().keep_alive(object);
}

Object* create_object(std::string name, Object* parent) {
  World& w = current_world();
  auto o = std::make_unique<Object>(w, std::move(name));
  Object* raw = o.get();
  if (parent) {
    parent->attach_child(std::move(o));
  } else {
    w.add_root(std::move(o));
  }
  return raw;
}

// ---- Button ---------------------------------------------------------------------------

bool Button::click(Object& owner) {
  // False means nothing ran. Once past this test, bindings run first and then listeners, even if a
  // binding turns the button off.
  if (!interactable || !owner.active_in_hierarchy() || owner.destroyed()) return false;
  // Copies: a binding may change this button (or destroy it).
  const auto bindings = on_click;
  const auto extra = listeners;
  run_bindings(owner, bindings, "button '" + owner.path() + "'");
  for (const auto& l : extra) l();
  return true;
}

void run_bindings(Object& owner, const std::vector<ClickBinding>& bindings, const std::string& what) {
  World& w = owner.world();
  const auto roots = w.roots();
  for (const auto& b : bindings) {
    // The id finds the target even after a rename or move; the path is the fallback when there is
    // no id or its object is gone.
    Object* target = b.target_id ? w.object_by_id(b.target_id) : nullptr;
    if (!target) target = resolve_reference(b.target_path, &owner, roots);
    if (!target) {
      log_error(what + ": click target '" + b.target_path + "' is gone");
      // A binding that fails is logged and skipped; the ones after it still run.
      continue;
    }
    Component* comp = target->get_component(b.component);
    if (!comp) {
      log_error(what + ": '" + target->path() + "' has no " + b.component);
      continue;
    }
    const OpInfo* op = comp->class_info().op(b.operation);
    if (!op) {
      log_error(what + ": " + b.component + " has no operation " + b.operation);
      continue;
    }
    Args args;
    std::string err;
    FieldContext ctx;
    ctx.resolve_object = [&](std::string_view p) { return resolve_reference(p, &owner, roots); };
    // Arguments are parsed anew on each click, so object names in them resolve at that time.
    if (!op->parse_args(b.arguments, ctx, args, err)) {
      log_error(what + ": " + err);
      continue;
    }
    comp->call_with(b.operation, args);
  }
}

}  // namespace sh
