// The settings panel's two toggles, effects and music. Each toggle has an off-marker: the
// image of the object "SoundOnOff" (effects) or "MusicOnOff" (music), looked up below the
// panel first and then among the active objects. A marker is shown while its channel is
// off and hidden once the toggle turns the channel on; the scene starts them hidden. A
// toggle may also have an on-tick ("SoundOnTick", "MusicOnTick", below the panel), shown
// exactly while its channel is on, so the panel says something in either state.
//
// When the component starts it reads the stored switches into the sound manager's
// class-level fields and shows the markers of the switches that are 0. Each press flips
// one switch (anything but exactly 1 counts as off, so a press turns it to 1) and writes
// both switches to the preference store, saved at once.
#pragma once

#include "platform/component.h"

namespace sh {
struct Image;
}

namespace game {

class SoundSettings : public sh::Component {
 public:
  SH_COMPONENT(SoundSettings)
  static void bind(sh::ClassBinder<SoundSettings>& b);

  void start() override { InitialiseSoundSettings(); }

  void InitialiseSoundSettings();
  // The effects toggle was pressed.
  void SoundOnOff();
  // The music toggle was pressed; it always acts on the menu music.
  void MusicOnOff();

 private:
  sh::Image* Marker(const char* name) const;
  sh::Image* Tick(const char* name) const;
  void ShowEffects(bool on) const;
  void ShowMusic(bool on) const;
};

}  // namespace game
