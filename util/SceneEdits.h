// The small edits game code makes to scene objects again and again, each safe on a missing
// object or part: play an animator state, set a sprite, a label's text, an object's active flag.
#pragma once

#include <string>
#include <string_view>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace game {

inline void Play(sh::Object* o, const char* state) {
  if (o && o->animator()) o->animator()->play(state);
}
// The object found by its path among the active ones (sh::find_object).
inline void Play(std::string_view path, const char* state) { Play(sh::find_object(path), state); }

inline void SetSprite(sh::Object* o, const sh::Sprite& s) {
  if (o && o->image()) o->image()->sprite = s;
}

inline void SetText(sh::Text* t, const std::string& text) {
  if (t) t->set_text(text);
}
inline void SetLabel(sh::Object* o, const std::string& text) { SetText(o ? o->text() : nullptr, text); }
inline void SetLabel(std::string_view path, const std::string& text) { SetLabel(sh::find_object(path), text); }

inline void SetActive(sh::Object* o, bool on) {
  if (o) o->set_active(on);
}

// Child `i` of `holder`, or nothing.
inline sh::Object* ChildOf(sh::Object* holder, int i) {
  return holder && i >= 0 && i < holder->child_count() ? holder->child(i) : nullptr;
}

}  // namespace game
