// Scene and template files.
//
//   <scene name="GamePlay">
//     <controller name="Tray" default="Idle"> ... </controller>     (see animation_file.h)
//     <template name="Tip"> <object name="Tip"> ... </object> </template>
//     <object name="Canvas" stretch="1">
//       <image sprite="world1/bg" color="#ffffffff" fill-method="radial" fill="1"/>
//       <text size="48" color="white" align="center" bold="1" outline="#000000">Hello</text>
//       <button interactable="1">
//         <click target="Canvas" component="MenuManager" op="ShowPopUpMenu" arg="Canvas/PopUps/PopUpPause"/>
//         <click target="Canvas" component="MenuManager" op="ShowPopUpMessage" arg="Oops" arg2="Not enough coins"/>
//       </button>
//       <animator controller="Tray" state="Idle"/>
//       <audio clip="Coins" volume="0.8" loop="0"/>
//       <component class="LevelTimer" counterTime="60">
//         <field name="WorldOneSprites"><item>world1/bg</item><item>world1/blur</item></field>
//       </component>
//       <object name="Child" pos="0,-40" size="200,80"/>
//       <instance template="Tip" name="Tip1" pos="-39,38">
//         <set path="Coin" active="0"><image color="#ff0000"/></set>
//       </instance>
//     </object>
//   </scene>
//
// A scrolled list and a swipe area (see scroll_view.h for how they move):
//
//   <object name="Viewport" size="1000,1500" clip="1">
//     <scroll content="Content" vertical="1" horizontal="0" inertia="1" deceleration="0.135"
//             elasticity="0.1" wheel-step="150"/>
//     <object name="Content"> ... </object>
//   </object>
//   <object name="WorldsHolder">
//     <swipe distance="120">
//       <left target="Canvas" component="MenuManager" op="MoveLeftWorld"/>
//       <right target="Canvas" component="MenuManager" op="MoveRightWorld"/>
//     </swipe>
//   </object>
//
// `content` is a path below the scroll object. Click, left and right elements take
// target, component, op and arg; an arg that is a number, a 0/1 or none is checked when
// the file is read.
//
// Object attributes: name, active, pos="x,y", z, size="w,h", anchor="x,y" (both
// anchors), anchor-min, anchor-max, pivot, scale="s" or "x,y[,z]", rotation,
// stretch="1" (fill the parent), clip="1" (the children are drawn only inside this
// object's rectangle, and a tap outside it reaches none of them: a scroll view's
// viewport). References in fields, click targets and object
// arguments are paths from the scene's roots ("Canvas/PopUps/PopUpPause"), active or
// not; "./A" and "../A" are relative to the object that holds the reference.
// Templates may also live in assets/templates/NAME.xml (a <template> root). A controller
// named in a template file is that file's own (or assets/animations/), wherever the
// template is instanced.
//
// Repetition without copies, wherever objects may stand (the top of a file, inside an
// object, a <set>, a template or another repeat):
//
//   <repeat var="i" from="1" count="60" columns="5" step="216,-294">
//     <instance template="LevelButton" name="Level{i}" pos="-432,0">
//       <set path="Button"><button><click target="Canvas" component="MenuManager" op="LoadLevel"
//       arg="{i}"/></button></set>
//     </instance>
//   </repeat>
//
// makes its body (objects, instances, repeats) `count` times, k = 0 .. count-1, with
// {i} = from + k in every attribute value and text of the body (and of the template
// copies it makes). Copy k is moved from its own pos by (k % columns * step.x,
// k / columns * step.y) with columns, by k * step without. anchor-step="x,y" moves each
// copy's anchor (both anchors) the same way; every copy must then have an anchor:
//
//   <repeat from="1" count="4" columns="2" anchor-step="0.5,-0.5">
//     <instance template="Slot" name="Side{i}" anchor="0.25,0.75"/>     (a 2 x 2 grid)
//   </repeat>
//
// var defaults to "i", from to 0, step and anchor-step to 0,0. {i+N} and {i-N} are the
// number plus or minus a whole N ("SideFood{i}" taps side food {i-1}); {i:0W} is the
// number zero-padded to W digits (1 to 9), also after an offset ({i+1:02}):
// "Ingredient{i:02}" makes Ingredient01 .. Ingredient14. A {name} that no enclosing
// repeat defines is an error, as is an offset that is not a whole number ("{i+x}");
// braces around anything else that is not a name ("{}") are kept.
//
// A wrong attribute value (a number that is not one, an unknown alignment) is an error
// with the file and the line, never a silent default.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace sh {

struct AnimatorController;

struct PartDef {
  std::map<std::string, std::string> attrs;
  std::string text;
  bool has_text = false;
  std::vector<std::map<std::string, std::string>> clicks;  // <click> elements of a button
  std::vector<int> click_lines;
  int line = 0;
  std::string file;  // an <animator>'s file (a template's own file differs from the scene's)
  std::shared_ptr<const AnimatorController> controller;  // an <animator>'s, as resolved in its file
};

struct FieldDef {
  std::string name;
  std::string value;
  int line = 0;
};

struct ComponentDef {
  std::string class_name;
  std::vector<FieldDef> fields;
  int line = 0;
};

struct ObjectDef {
  std::string name;
  std::map<std::string, std::string> attrs;
  std::map<std::string, PartDef> parts;  // "image", "text", "button", ...
  std::vector<ComponentDef> components;
  std::vector<ObjectDef> children;
  int line = 0;
};

// Objects of a scene or template nest at most this deep (a root is at depth 1; a
// template's objects count from where it is instanced). Deeper files are rejected.
inline constexpr int kMaxObjectDepth = 256;
// How many objects the repeats of one file may make in all.
inline constexpr size_t kMaxRepeatedObjects = 100000;

struct Template {
  std::string name;
  std::string source;            // the file, for messages
  std::vector<ObjectDef> roots;  // a scene has several, a template one
  std::map<std::string, std::shared_ptr<const Template>> templates;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
  size_t object_count = 0;
  int height = 0;  // how deep its objects nest (a lone root: 1)
};

// Reads a scene file; empty with `error` ("FILE:LINE: what") when it is missing or
// malformed, or names an unknown class, operation, field, template or controller.
std::shared_ptr<const Template> parse_scene_file(const std::string& path, std::string& error);
std::shared_ptr<const Template> parse_scene_text(const std::string& text, const std::string& source,
                                                 std::string& error);
std::shared_ptr<const Template> parse_template_file(const std::string& path, std::string& error);

// Builds objects from definitions. Components are added without hooks; fields and
// references are set once the whole tree exists. `roots_out` receives the new roots.
class SceneBuilder {
 public:
  SceneBuilder(World& world, const Template& tmpl);
  // Builds up to `budget` objects (all when budget <= 0); true when finished.
  bool build(int budget, Object* parent_for_roots);
  size_t built() const { return built_; }
  // Roots built without a parent (owned here until the caller takes them).
  std::vector<std::unique_ptr<Object>>& roots() { return roots_; }
  // Every root built, with or without a parent, in order.
  const std::vector<Object*>& root_objects() const { return made_root_ptrs_; }
  // Sets fields and button checks; reports the first error, if any.
  bool finish(std::string& error);
  // "FILE:LINE" of the <animator> element that made `o`'s animator; empty when `o` was
  // not built here or has none.
  std::string animator_place(const Object& o) const;

 private:
  struct Pending {
    const ObjectDef* def;
    Object* parent;
  };
  World& world_;
  const Template& tmpl_;
  std::vector<Pending> queue_;
  std::vector<std::pair<Object*, const ObjectDef*>> made_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Object*> made_root_ptrs_;
  std::string error_;
  Object* roots_parent_ = nullptr;
  size_t built_ = 0;
  bool started_ = false;
};

// The argument texts of a <click> or <event>: its attributes arg, arg2, arg3, ... up to
// the first one missing.
template <class Attr>
std::vector<std::string> argument_texts(Attr&& attr) {
  std::vector<std::string> out;
  for (int i = 1;; ++i) {
    const std::string key = i == 1 ? "arg" : "arg" + std::to_string(i);
    const char* v = attr(key);
    if (!v) return out;
    out.push_back(v);
  }
}

// Resolves a reference path for an object of a built tree: "./x", "../x", or from
// `roots` by name (first segment a root, then children, active or not).
Object* resolve_reference(std::string_view path, Object* holder, const std::vector<Object*>& roots);

std::string assets_dir();
void set_assets_dir(std::string dir);
std::string scene_path(std::string_view name);

}  // namespace sh
