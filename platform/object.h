// Scene objects: the tree every scene is made of.
//
// An object has a name, an active flag, a rectangle, optional parts (image, text,
// button, animator, audio source, renderer, particle system, trail) and components.
// Objects are owned by their parent (or by their scene, for roots); the game holds
// plain pointers to scene objects, which stay valid until the object is destroyed.
//
// Lookup rules (the same for the game and the console):
// - find_object("Canvas/PopUps"): an absolute path among ACTIVE objects. The first
//   segment is an active object found by name anywhere in the loaded scenes (kept-alive
//   objects included), in tree order; every further segment must be an active child.
// - obj.find("PopUpPause/Body"): a relative path below a known object; each segment is
//   a child by name, active or not. A segment "#N" is child N.
// - obj.child(i): child by index.
// - find_component<T>(): the first component of a class on an active object.
//
// Structure: destroy() takes effect at the end of the frame (lookups in the same frame
// still see the object, now marked as destroyed). Reparenting and renaming happen at
// once; the frame loop walks a snapshot, so changing the tree in a hook is safe.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/audio.h"
#include "platform/particles.h"
#include "platform/ui.h"

namespace sh {

class Animator;
class Component;
class World;
struct Template;

using ObjectId = uint64_t;

class Object {
 public:
  Object(World& world, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return world_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // ---- activation
  bool active_self() const { return active_; }
  // True when this object and all its parents are active.
  bool active_in_hierarchy() const;
  // Activating runs created()/enabled() of components that never ran them; deactivating
  // runs disabled() and stops the routines of the components below.
  void set_active(bool active);
  bool destroyed() const { return destroyed_; }

  // ---- tree
  Object* parent() const { return parent_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  Object* child(int index) const;
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  int sibling_index() const;
  void set_sibling_index(int index);
  // Moves the object under `parent` (nullptr: a root of its scene). Keeps the rectangle
  // as it is (local values), at once.
  void set_parent(Object* parent);
  // Relative path below this object, active or not; "#N" is child N.
  Object* find(std::string_view path) const;
  Object* find_child(std::string_view name) const;
  // Name path from the root ("Canvas/PopUps/PopUpPause").
  std::string path() const;
  // Name of the scene this object belongs to ("" for kept-alive objects).
  const std::string& scene_name() const;

  // ---- transform
  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }
  // Position relative to the parent's centre (the anchored position and z while the
  // anchors meet at the parent's centre, as they do for most of the game's objects).
  Vec3 local_position() const;
  void set_local_position(Vec3 p);
  Vec3 local_scale() const { return rect_.local_scale; }
  void set_local_scale(Vec3 s) { rect_.local_scale = s; }
  // Size of the rectangle after layout (needs the parent chain).
  Vec2 size() const;
  // A clipping object shows its children only inside its own rectangle, and a pointer
  // outside that rectangle reaches nothing below it.
  bool clips_children() const { return clips_children_; }
  void set_clips_children(bool clips) { clips_children_ = clips; }

  // ---- parts (null when the object has none)
  Image* image() { return image_.get(); }
  const Image* image() const { return image_.get(); }
  Text* text() { return text_.get(); }
  const Text* text() const { return text_.get(); }
  Button* button() { return button_.get(); }
  const Button* button() const { return button_.get(); }
  Animator* animator() { return animator_.get(); }
  const Animator* animator() const { return animator_.get(); }
  AudioSource* audio() { return audio_.get(); }
  Renderer* renderer() { return renderer_.get(); }
  ParticleSystem* particles() { return particles_.get(); }
  TrailRenderer* trail() { return trail_.get(); }
  ScrollView* scroll() { return scroll_.get(); }
  const ScrollView* scroll() const { return scroll_.get(); }
  Swipe* swipe() { return swipe_.get(); }
  const Swipe* swipe() const { return swipe_.get(); }
  Image& add_image();
  Text& add_text();
  Button& add_button();
  Animator& add_animator();
  AudioSource& add_audio();
  Renderer& add_renderer();
  ParticleSystem& add_particles();
  TrailRenderer& add_trail();
  ScrollView& add_scroll();
  Swipe& add_swipe();

  // ---- components
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* get_component(std::string_view class_name) const;
  Component* get_component(std::type_index type) const;
  template <class T>
  T* get_component() const {
    return static_cast<T*>(get_component(std::type_index(typeid(T))));
  }
  // The first component of T on this object or below it (active or not).
  template <class T>
  T* get_component_in_children() const {
    if (T* c = get_component<T>()) return c;
    for (const auto& ch : children_)
      if (T* c = ch->get_component_in_children<T>()) return c;
    return nullptr;
  }
  // Adds a registered component; created() runs at once when the object is active.
  Component& add_component(std::string_view class_name);
  template <class T>
  T& add_component();

  // Engine use.
  void adopt_component(std::unique_ptr<Component> c);
  std::unique_ptr<Object> detach_child(Object* child);
  void attach_child(std::unique_ptr<Object> child, int index = -1);
  void mark_destroyed();
  void set_scene_tag(const std::string* tag) { scene_tag_ = tag; }
  const std::string* scene_tag() const { return scene_tag_; }
  void set_parent_raw(Object* p) { parent_ = p; }
  void set_active_raw(bool a) { active_ = a; }

 private:
  World& world_;
  ObjectId id_;
  std::string name_;
  bool active_ = true;
  bool destroyed_ = false;
  bool clips_children_ = false;
  Object* parent_ = nullptr;
  const std::string* scene_tag_ = nullptr;
  RectTransform rect_;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::unique_ptr<Image> image_;
  std::unique_ptr<Text> text_;
  std::unique_ptr<Button> button_;
  std::unique_ptr<Animator> animator_;
  std::unique_ptr<AudioSource> audio_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<ParticleSystem> particles_;
  std::unique_ptr<TrailRenderer> trail_;
  std::unique_ptr<ScrollView> scroll_;
  std::unique_ptr<Swipe> swipe_;
};

// ---- lookups over every loaded scene --------------------------------------------
Object* find_object(std::string_view absolute_path);
// The object with that id, while it lives (null once it is destroyed).
Object* find_object_by_id(ObjectId id);
// Ids count from 1 in each world; a world's serial tells the worlds of one process apart
// (0 when there is none), so an id kept from an earlier world never names an object of a
// later one.
uint64_t world_serial(const Object& o);
uint64_t current_world_serial();
Component* find_component(std::string_view class_name);
Component* find_component(std::type_index type);
template <class T>
T* find_component() {
  return static_cast<T*>(find_component(std::type_index(typeid(T))));
}

// ---- structure --------------------------------------------------------------------
// A copy of a template (from the scene file or loaded by name). Its components get
// created() at once and start() before the next update hooks. `parent` may be null
// (a root of the current scene).
Object* instantiate(const Template& tmpl, Object* parent);
// Loads the template assets/templates/NAME.xml (cached) and copies it. Null, with a
// log line naming the file, when it cannot be loaded.
Object* instantiate(std::string_view template_name, Object* parent);
std::shared_ptr<const Template> load_template(std::string_view template_name);
// Destroys the object and everything below it at the end of the frame.
void destroy(Object* object);
// Moves a root object (or the root of the object's tree) to the kept-alive roots that
// survive scene loads.
void keep_alive(Object* object);
Object* create_object(std::string name, Object* parent);

}  // namespace sh

#include "platform/component.h"

template <class T>
T& sh::Object::add_component() {
  return static_cast<T&>(add_component(T::kClassName));
}
