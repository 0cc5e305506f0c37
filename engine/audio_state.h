// What an audio source's backend keeps about it.
#pragma once

#include "platform/audio.h"

namespace sh {

struct AudioSource::State {
  bool playing = false;
  bool paused = false;
  float position = 0;  // seconds (the desktop backend refreshes it every frame)
  float length = 0;
  int channel = -1;  // the mixer voice while playing, desktop only
};

}  // namespace sh
