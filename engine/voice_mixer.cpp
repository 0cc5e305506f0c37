/*
 * Adds the sounding voices together in 32-bit sums, block by block, and clamps each sum to 16
 * bits. mix() first frees voices it cannot read, then has add_voice() advance each voice's
 * position, which carries over from block to block and call to call.
 */
#include "engine/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace sh {

namespace {

constexpr uint32_t kChunk = 512;  // frames summed at a time, on the stack
constexpr int kUnity = 1 << 15;   // the volume 1 in fixed point

// Adds the next `frames` frames of `v` into `acc` (stereo), from its position on.
void add_voice(MixVoice& v, int32_t* acc, uint32_t frames) {
  // Volume 0.5 gives gain 16384, so a sample of 1000 adds (1000 * 16384) >> 15 = 500. Even -32768
  // at full gain stays within 32 bits.
  const int32_t gain = static_cast<int32_t>(std::lround(std::clamp(v.volume, 0.f, 1.f) * kUnity));
  uint32_t done = 0;
  while (done < frames) {
    if (v.position >= v.frames) {
      if (!v.loop) break;
      v.position = 0;
    }
    // Stops at the clip's end or the block's, whichever is nearer, so a short looping clip may go
    // round several times here.
    const uint32_t take = std::min(frames - done, v.frames - v.position);
    int32_t* a = acc + 2 * done;
    if (v.channels == 1) {
      const int16_t* s = v.samples + v.position;
      for (uint32_t i = 0; i < take; ++i) {
        const int32_t x = (s[i] * gain) >> 15;
        a[2 * i] += x;
        a[2 * i + 1] += x;
      }
    } else {
      const int16_t* s = v.samples + 2 * static_cast<size_t>(v.position);
      for (uint32_t i = 0; i < 2 * take; ++i) a[i] += (s[i] * gain) >> 15;
    }
    v.position += take;
    done += take;
  }
  // A clip ending exactly with the block is freed or rewound now, not at the next call.
  if (v.position >= v.frames) {
    if (v.loop)
      v.position = 0;
    else
      v.playing = false;
  }
}

}  // namespace

void VoiceMixer::mix(std::span<MixVoice> voices, int16_t* out, uint32_t frames) {
  int32_t acc[2 * kChunk];
  for (MixVoice& v : voices)
    if (v.playing && (!v.samples || v.frames == 0 || (v.channels != 1 && v.channels != 2))) v.playing = false;
  for (uint32_t at = 0; at < frames; at += kChunk) {
    const uint32_t n = std::min(kChunk, frames - at);
    std::fill(acc, acc + 2 * n, 0);
    for (MixVoice& v : voices)
      if (v.playing && !v.paused) add_voice(v, acc, n);
    int16_t* o = out + 2 * static_cast<size_t>(at);
    for (uint32_t i = 0; i < 2 * n; ++i) o[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
  }
}

}  // namespace sh
