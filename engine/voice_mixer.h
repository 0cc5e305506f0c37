// The desktop's sound mixing, without SDL: voices (a clip's 16-bit samples, where they
// are, a volume, looping or not, paused or not) summed into interleaved 16-bit stereo.
// A mono clip is heard on both sides. The sum saturates at the 16-bit limits instead of
// wrapping round.
//
// mix() runs on the audio device's thread: it allocates nothing and takes no lock, so
// whoever changes the voices holds the device (SDL_LockAudioDevice) meanwhile.
#pragma once

#include <cstdint>
#include <span>

namespace sh {

struct MixVoice {
  const int16_t* samples = nullptr;  // `frames` frames of `channels` samples each
  uint32_t frames = 0;
  int channels = 1;       // 1 or 2 (left, right)
  uint32_t position = 0;  // the next frame to be heard
  float volume = 1.f;     // 0 to 1
  bool loop = false;
  bool paused = false;   // keeps its position and is not heard
  bool playing = false;  // false: the voice is free (a clip that does not loop ends so)
};

class VoiceMixer {
 public:
  // Writes `frames` stereo frames into `out` (2 * frames samples): the sum of the playing
  // voices that are not paused, which move on by what they gave. A voice that does not
  // loop stops being playing at its clip's end; one that loops goes on from its start.
  static void mix(std::span<MixVoice> voices, int16_t* out, uint32_t frames);
};

}  // namespace sh
