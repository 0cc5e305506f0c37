/*
 * Checks how VoiceMixer::mix adds voices into interleaved 16-bit stereo and what it leaves in each
 * voice afterwards. Cases are written as Voice specs that own their samples; voices_of turns them
 * into MixVoice entries that only point at those samples. The mix writes the output buffer and
 * moves position and playing in the entries, so both are compared. Short cases use hand-worked
 * numbers, and a long buffer is checked against a formula.
 */
#include "engine/voice_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sh {
namespace {

// The defaults describe a mono voice playing at full volume from its start, so a case names only
// what differs.
struct Voice {
  std::vector<int16_t> samples;
  int channels = 1;
  uint32_t position = 0;
  float volume = 1.f;
  bool loop = false;
  bool paused = false;
  bool playing = true;
};

// The mixer's voices over the specs' samples (which must outlive them).
std::vector<MixVoice> voices_of(const std::vector<Voice>& specs) {
  std::vector<MixVoice> out;
  for (const Voice& v : specs) {
    MixVoice m;
    m.samples = v.samples.data();
    // A frame is one sample per channel: 4 samples in 2 channels make 2 frames. The channel count
    // must not be 0.
    m.frames = static_cast<uint32_t>(v.samples.size() / static_cast<size_t>(v.channels));
    m.channels = v.channels;
    m.position = v.position;
    m.volume = v.volume;
    m.loop = v.loop;
    m.paused = v.paused;
    m.playing = v.playing;
    out.push_back(m);
  }
  return out;
}

// Positions count frames, and a looping voice wraps as soon as it reaches its end. From frame 2 of
// a 3-frame loop, 5 output frames play 3, 1, 2, 3, 1 and leave position 1. A 2-frame loop that
// fills its buffer exactly is left at 0, not 2.
TEST(VoiceMixer, MixesVoicesIntoStereo) {
  struct After {
    uint32_t position;
    bool playing;
  };
  struct Case {
    const char* what;
    std::vector<Voice> voices;
    std::vector<int16_t> out;  // interleaved left, right; its size gives the frames mixed
    std::vector<After> after;
  };
  // Clamping comes after all voices are added: 30000 + 30000 - 30000 gives 30000, while clamping
  // at each step would give 32767 - 30000 = 2767. Scaling drops the fraction: 32767 at a quarter
  // is 8191.75 and counts as 8191.
  const Case cases[] = {
      {"a mono voice is heard on both sides and ends at its last frame",
       {{.samples = {100, -200, 300}}},
       {100, 100, -200, -200, 300, 300},
       {{3, false}}},
      {"a voice ending mid-buffer leaves silence after it",
       {{.samples = {100, -200, 300}}},
       {100, 100, -200, -200, 300, 300, 0, 0, 0, 0},
       {{3, false}}},
      {"a stereo voice keeps its sides", {{.samples = {1, 2, 3, 4}, .channels = 2}}, {1, 2, 3, 4}, {{2, false}}},
      {"two voices add up",
       {{.samples = {1000, 2000}}, {.samples = {10, 20, 30, 40}, .channels = 2}},
       {1010, 1020, 2030, 2040},
       {{2, false}, {2, false}}},
      {"the sum saturates at the 16-bit limits",
       {{.samples = {30000, -30000, 20000}}, {.samples = {10000, -10000, -30000}}},
       {32767, 32767, -32768, -32768, -10000, -10000},
       {{3, false}, {3, false}}},
      {"it saturates the whole sum, not each voice on the way",
       {{.samples = {30000}}, {.samples = {30000}}, {.samples = {-30000}}},
       {30000, 30000},
       {{1, false}, {1, false}, {1, false}}},
      {"volume scales a voice",
       {{.samples = {1000, -1000}, .volume = 0.5f}, {.samples = {-32768, 32767}, .volume = 0.25f}},
       {500 - 8192, 500 - 8192, -500 + 8191, -500 + 8191},
       {{2, false}, {2, false}}},
      {"volume nought is silent", {{.samples = {1000, -1000}, .volume = 0.f}}, {0, 0, 0, 0}, {{2, false}}},
      {"a voice starts from its position",
       {{.samples = {1, 2, 3, 4}, .position = 2}},
       {3, 3, 4, 4, 0, 0},
       {{4, false}}},
      {"a looping voice wraps across the buffer end and goes on",
       {{.samples = {1, 2, 3}, .position = 2, .loop = true}},
       {3, 3, 1, 1, 2, 2, 3, 3, 1, 1},
       {{1, true}}},
      {"a looping voice that reaches its end with the buffer starts over next time",
       {{.samples = {1, 2}, .loop = true}},
       {1, 1, 2, 2},
       {{0, true}}},
      {"a paused voice holds its position and is not heard",
       {{.samples = {5, 6, 7}, .position = 1, .paused = true}, {.samples = {1, 1}}},
       {1, 1, 1, 1},
       {{1, true}, {2, false}}},
      {"a voice that is not playing adds nothing", {{.samples = {9, 9}, .playing = false}}, {0, 0, 0, 0}, {{0, false}}},
  };
  for (const Case& c : cases) {
    std::vector<MixVoice> voices = voices_of(c.voices);
    std::vector<int16_t> out(c.out.size(), 12345);  // every sample is written
    // The length is passed in frames, half the number of interleaved samples.
    VoiceMixer::mix(voices, out.data(), static_cast<uint32_t>(out.size() / 2));
    EXPECT_EQ(out, c.out) << c.what;
    // Stops here on a mismatch, because the loop below indexes the expected states by voice.
    ASSERT_EQ(voices.size(), c.after.size()) << c.what;
    for (size_t i = 0; i < voices.size(); ++i) {
      EXPECT_EQ(voices[i].position, c.after[i].position) << c.what << ", voice " << i;
      EXPECT_EQ(voices[i].playing, c.after[i].playing) << c.what << ", voice " << i;
    }
  }
}

// Over a buffer longer than the mixer sums at a time: a looping clip wraps several times
// and a second voice ends part-way, every frame where it belongs.
TEST(VoiceMixer, LongBuffersKeepEveryFrameInPlace) {
  std::vector<int16_t> loop(300), once(700);
  // The loop stays within 1000 either way and the other voice reaches 699, so no sum comes near
  // the 16-bit limits and plain addition predicts the output.
  for (size_t i = 0; i < loop.size(); ++i) loop[i] = static_cast<int16_t>(1000 * std::sin(0.1 * i));
  // Each sample equals its own frame number, so a shift of even one frame changes the sum.
  for (size_t i = 0; i < once.size(); ++i) once[i] = static_cast<int16_t>(i);
  // The specs hold copies of both sample vectors, and the mixer's voices point into these copies.
  const std::vector<Voice> specs = {{.samples = loop, .position = 250, .loop = true}, {.samples = once}};
  std::vector<MixVoice> voices = voices_of(specs);
  const uint32_t frames = 1300;
  std::vector<int16_t> out(2 * frames);
  VoiceMixer::mix(voices, out.data(), frames);
  for (uint32_t i = 0; i < frames; ++i) {
    // The loop first wraps after 50 frames and then every 300. The second voice adds nothing from
    // frame 700 on.
    const int expected = loop[(250 + i) % loop.size()] + (i < once.size() ? once[i] : 0);
    ASSERT_EQ(out[2 * i], expected) << "frame " << i;
    ASSERT_EQ(out[2 * i + 1], expected) << "frame " << i;
  }
  // 250 + 1300 = 1550, which is 50 frames into the 300-frame loop.
  EXPECT_EQ(voices[0].position, (250 + frames) % 300);
  EXPECT_TRUE(voices[0].playing);
  EXPECT_FALSE(voices[1].playing);
}

}  // namespace
}  // namespace sh
