// What a component needs of its scene: the objects it works on, declared once in its
// binding function beside its operations and fields, each with the part it uses.
//
//   static void bind(sh::ClassBinder<LevelTimer>& b) {
//     auto n = sh::needs(b);
//     n.component("LevelGenerator", &LevelTimer::kitchen);    // a LevelGenerator on it
//     n.text("CoinsText", &LevelTimer::coinsText);             // its text part
//     n.object("IngredientsHolder", &LevelTimer::counter).children(14);
//     n.animator("ClockHolder", &LevelTimer::clock).states({"Ticking", "Alarm"});
//   }
//
// A path is found as the console finds one: the first segment names an active object
// anywhere in the loaded scenes, each further one a child by name or "#N", active or not
// ("Canvas/PopUps/PopUpWin/..." reaches a closed pop-up). Or it starts below the
// component's own object: "." is the object itself, "./A/#0" a child of it.
//
// When: the engine fills the members just before the component's created(), once; what
// is not there stays null (nothing is logged then). A scene file loaded by name is
// checked after it is built and before it replaces the old one: when any component of it
// lacks a declared object, or the object lacks the part or the children, the load is
// refused with one error that names the file and every path that failed, and the old
// scene stays. An animator need may list the states the code plays: a state its
// controller lacks refuses the load too, with the file and the line of the <animator>.
// Scenes built from text in tests are not checked.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/component.h"

namespace sh {

enum class NeedPart { object, text, image, button, animator, audio, component };

struct NeedInfo {
  std::string path;
  NeedPart part = NeedPart::object;
  std::string component;  // the class name, for NeedPart::component
  int min_children = 0;
  std::string scene;                // needed only in the scene of this name (empty: wherever the class is)
  std::vector<std::string> played;  // states an animator need's code plays
  // The part, found on the object (null when the object or the part is missing).
  std::function<bool(Object&)> has_part;
  // Writes what was found (or null) into the component; empty for a need only checked.
  std::function<void(Component&, Object*)> store;

  // Also asks for at least `n` children (a holder whose children are addressed by index).
  NeedInfo& children(int n) {
    min_children = n;
    return *this;
  }
  // Needed only while the scene `name` is the one loaded: for a component that serves
  // several scenes and works on pieces only one of them has.
  NeedInfo& in_scene(std::string name) {
    scene = std::move(name);
    return *this;
  }
  // The states the code plays on an animator need, each checked against its controller.
  NeedInfo& states(std::vector<std::string> names) {
    played = std::move(names);
    return *this;
  }
  // "a text", "a LevelTimer component", ...: for messages.
  std::string describe() const;
};

// The declared needs of a class, in declaration order (null: none declared).
const std::vector<NeedInfo>* needs_of(std::type_index type);
// Engine and binder use: the list of a class, emptied when `reset`.
std::vector<NeedInfo>& needs_list(std::type_index type, bool reset);

// Finds the object a path names for `holder`'s component, as the component would see it.
Object* find_needed(std::string_view path, Object& holder);
// Fills the declared members of `c` (the engine calls it before created()); the member of
// a need of another scene than the loaded one is left as it is.
void resolve_needs(Component& c);
// Checks every component below `roots` (a scene just built, not yet in the world) against
// its needs in the scene `scene`; `also` are the roots it will find beside them (the
// kept-alive objects). Empty
// when all is there, else one line per missing piece, joined by newlines: "FILE:
// LevelGenerator needs 'CoinsText' with a text: no such active object" (a path below the
// component's object names that object too: "FILE: SoundManager on 'SoundManager' needs
// './Sources/Win' with an audio source: no such object"). A state an animator lacks:
// "FILE:LINE: LevelTimer needs 'IceHolderBg' with an animator: its controller 'Ice' has
// no state 'IceArriving' (states: ...)", LINE and its file from `animator_at` (the
// object's <animator> element; "FILE" alone when it gives nothing).
std::string check_needs(const std::vector<Object*>& roots, const std::vector<Object*>& also, const std::string& file,
                        const std::string& scene,
                        const std::function<std::string(const Object&)>& animator_at = nullptr);

// The component when its object is live and active in the hierarchy, as a lookup by path
// would find it; null otherwise. For kept links to components that a mode switches off.
template <class T>
T* active(T* c) {
  return c && !c->object().destroyed() && c->object().active_in_hierarchy() ? c : nullptr;
}
inline Object* active(Object* o) { return o && !o->destroyed() && o->active_in_hierarchy() ? o : nullptr; }

template <class T>
class NeedsBinder {
 public:
  NeedsBinder() : list_(needs_list(typeid(T), true)) {}

  // Each takes a member for the part, or for the object itself (Object* T::*), or none.
  NeedInfo& object(std::string path, Object* T::*member = nullptr) { return add<ObjectPart>(std::move(path), member); }
  template <class M = Text>
  NeedInfo& text(std::string path, M* T::*member = nullptr) {
    return add<TextPart>(std::move(path), member);
  }
  template <class M = Image>
  NeedInfo& image(std::string path, M* T::*member = nullptr) {
    return add<ImagePart>(std::move(path), member);
  }
  template <class M = Button>
  NeedInfo& button(std::string path, M* T::*member = nullptr) {
    return add<ButtonPart>(std::move(path), member);
  }
  template <class M = Animator>
  NeedInfo& animator(std::string path, M* T::*member = nullptr) {
    return add<AnimatorPart>(std::move(path), member);
  }
  template <class M = AudioSource>
  NeedInfo& audio(std::string path, M* T::*member = nullptr) {
    return add<AudioPart>(std::move(path), member);
  }
  template <class C>
  NeedInfo& component(std::string path, C* T::*member) {
    NeedInfo& n = add<ComponentPart<C>>(std::move(path), member);
    n.component = C::kClassName;
    return n;
  }

 private:
  struct ObjectPart {
    static constexpr NeedPart kind = NeedPart::object;
    static Object* of(Object& o) { return &o; }
  };
  struct TextPart {
    static constexpr NeedPart kind = NeedPart::text;
    static Text* of(Object& o) { return o.text(); }
  };
  struct ImagePart {
    static constexpr NeedPart kind = NeedPart::image;
    static Image* of(Object& o) { return o.image(); }
  };
  struct ButtonPart {
    static constexpr NeedPart kind = NeedPart::button;
    static Button* of(Object& o) { return o.button(); }
  };
  struct AnimatorPart {
    static constexpr NeedPart kind = NeedPart::animator;
    static Animator* of(Object& o) { return o.animator(); }
  };
  struct AudioPart {
    static constexpr NeedPart kind = NeedPart::audio;
    static AudioSource* of(Object& o) { return o.audio(); }
  };
  template <class C>
  struct ComponentPart {
    static constexpr NeedPart kind = NeedPart::component;
    static C* of(Object& o) { return o.get_component<C>(); }
  };

  // The member receives the part (or the object, for an Object* member); null when absent.
  template <class Part, class M>
  NeedInfo& add(std::string path, M* T::*member) {
    NeedInfo n;
    n.path = std::move(path);
    n.part = Part::kind;
    n.has_part = [](Object& o) { return Part::of(o) != nullptr; };
    if (member)
      n.store = [member](Component& c, Object* o) {
        if constexpr (std::is_same_v<M, Object>) {
          static_cast<T&>(c).*member = o;
        } else {
          static_cast<T&>(c).*member = o ? Part::of(*o) : nullptr;
        }
      };
    list_.push_back(std::move(n));
    return list_.back();
  }

  std::vector<NeedInfo>& list_;
};

// The needs of T, declared in its bind(); a second bind() declares them afresh.
template <class T>
NeedsBinder<T> needs(ClassBinder<T>&) {
  return NeedsBinder<T>();
}

}  // namespace sh
