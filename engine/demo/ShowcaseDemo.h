// The showcase scene's little helper: counts what happens to it (button clicks,
// animation beats) into a label, and plays its object's sound on each count.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace sh {

class ShowcaseDemo : public Component {
 public:
  SH_COMPONENT(ShowcaseDemo)
  static void bind(ClassBinder<ShowcaseDemo>& b) {
    SH_OP(b, Count);
    SH_OP(b, ResetCount);
    SH_FIELD(b, label);
    SH_FIELD(b, format);
    SH_FIELD(b, count);
    SH_FIELD(b, playOnStart);
  }

  void start() override;

  // One more; the label shows it and the object's audio source (if any) plays.
  void Count();
  void ResetCount();

  Text* label = nullptr;
  // The label's text, "{}" standing for the count (markup allowed).
  std::string format = "{}";
  int count = 0;
  // Plays the object's sound once the scene runs (the showcase's music).
  bool playOnStart = false;

 private:
  void show();
};

}  // namespace sh
