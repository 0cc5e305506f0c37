// Pointer presses becoming clicks, and the desktop audio backend (on SDL's dummy and
// disk audio drivers, so no sound card is needed).
#ifdef STACKHOUSE_HAS_SDL

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio_state.h"
#include "engine/headless/null_audio.h"
#include "engine/pointer_input.h"
#include "engine/sdl/sdl_audio.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// Two overlapping buttons (Top is later in the tree, so drawn over Bottom) and one
// under an inactive parent.
const char* kButtons = R"(<scene name="T"><object name="Canvas" stretch="1">
  <object name="Bottom" pos="0,0" size="400,400">
    <button><click target="Canvas/Bottom" component="Probe" op="Hit"/></button>
    <component class="Probe" label="Bottom"/>
  </object>
  <object name="Top" pos="150,0" size="200,200">
    <button><click target="Canvas/Top" component="Probe" op="Hit"/></button>
    <component class="Probe" label="Top"/>
  </object>
  <object name="Off" active="0"><object name="Hidden" pos="-150,0" size="200,200">
    <button><click target="Canvas/Bottom" component="Probe" op="Hit"/></button>
  </object></object>
</object></scene>)";

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override { h.load_text(kButtons); }
  // Queues the events and runs one frame with them as its input step.
  void frame(std::initializer_list<std::pair<PointerInput::Kind, Vec2>> events) {
    for (const auto& [k, p] : events) pointer.push(k, p);
    h.world().step(1.f / 60.f, [&] { pointer.apply(h.world()); });
  }
  int hits(const char* path) { return h.component<Probe>(path)->hits; }
  bool held(const char* path) { return h.at(path)->button()->held; }

  Harness h;
  PointerInput pointer;
  using K = PointerInput::Kind;
};

TEST_F(PointerTest, PressAndReleaseOnTheTopmostButtonClicksIt) {
  frame({{K::down, {190, 0}}, {K::up, {190, 0}}});  // where Top covers Bottom
  EXPECT_EQ(hits("Canvas/Top"), 1);
  EXPECT_EQ(hits("Canvas/Bottom"), 0);
  frame({{K::down, {-100, 0}}, {K::up, {-100, 0}}});  // Bottom only; the hidden one is off
  EXPECT_EQ(hits("Canvas/Bottom"), 1);
  EXPECT_EQ(hits("Canvas/Top"), 1);
}

TEST_F(PointerTest, HeldWhileOverItAndCancelledWhenReleasedElsewhere) {
  frame({{K::down, {190, 0}}});
  EXPECT_TRUE(held("Canvas/Top"));
  frame({{K::move, {-100, 0}}});  // slid off onto Bottom: Top shows released, Bottom does not take over
  EXPECT_FALSE(held("Canvas/Top"));
  EXPECT_FALSE(held("Canvas/Bottom"));
  frame({{K::move, {210, 10}}});  // back on
  EXPECT_TRUE(held("Canvas/Top"));
  frame({{K::move, {-100, 0}}, {K::up, {-100, 0}}});
  EXPECT_FALSE(held("Canvas/Top"));
  EXPECT_EQ(hits("Canvas/Top"), 0);
  EXPECT_EQ(hits("Canvas/Bottom"), 0);
  // Across frames, a press and a release over the same button still click.
  frame({{K::down, {190, 0}}});
  frame({{K::up, {205, 5}}});
  EXPECT_EQ(hits("Canvas/Top"), 1);
}

TEST_F(PointerTest, ButtonsThatCannotTakeTheClick) {
  // Not interactable: still on top, so the press lands on it and nothing is clicked.
  h.at("Canvas/Top")->button()->interactable = false;
  frame({{K::down, {190, 0}}, {K::up, {190, 0}}});
  EXPECT_EQ(hits("Canvas/Top"), 0);
  EXPECT_EQ(hits("Canvas/Bottom"), 0);
  // Switched off between the press and the release: the press is dropped.
  h.at("Canvas/Top")->button()->interactable = true;
  frame({{K::down, {190, 0}}});
  h.at("Canvas/Top")->set_active(false);
  frame({});
  EXPECT_EQ(pointer.pressed(), 0u);
  EXPECT_FALSE(h.at("Canvas/Bottom")->button()->held);
  frame({{K::up, {190, 0}}});
  EXPECT_EQ(hits("Canvas/Bottom"), 0);
  // With Top gone, the same point reaches Bottom.
  frame({{K::down, {190, 0}}, {K::up, {190, 0}}});
  EXPECT_EQ(hits("Canvas/Bottom"), 1);
}

TEST_F(PointerTest, ScaledAndRotatedButtonsAreHitWhereTheyAreDrawn) {
  Object* top = h.at("Canvas/Top");
  top->set_local_scale({0.5f, 0.5f, 1});  // now 100x100 around (150, 0): (190, 70) is Bottom's
  frame({{K::down, {190, 70}}, {K::up, {190, 70}}});
  EXPECT_EQ(hits("Canvas/Top"), 0);
  EXPECT_EQ(hits("Canvas/Bottom"), 1);
  top->set_local_scale({1, 1, 1});
  top->rect().size_delta = {300, 20};
  top->rect().rotation = 90;  // 20 wide, 300 tall
  frame({{K::down, {150, 130}}, {K::up, {150, 130}}});
  EXPECT_EQ(hits("Canvas/Top"), 1);
}

// ---- audio -------------------------------------------------------------------------

// The quiet tone the test clips hold, sample by sample.
int16_t tone(uint32_t i) { return static_cast<int16_t>(800 * std::sin(i * 0.05)); }

// A 16-bit WAV of `seconds` of the tone; a stereo one has the tone upside down on the right.
void write_wav(const std::filesystem::path& path, float seconds, uint32_t rate = 44100, uint16_t channels = 1) {
  const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  const uint32_t data = frames * 2 * channels;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * 2 * channels);
  u16(static_cast<uint16_t>(2 * channels));
  u16(16);
  f.write("data", 4);
  u32(data);
  for (uint32_t i = 0; i < frames; ++i) {
    u16(static_cast<uint16_t>(tone(i)));
    if (channels == 2) u16(static_cast<uint16_t>(-tone(i)));
  }
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_wav(dir.path() / "Half.wav", 0.5f);
    write_wav(dir.path() / "Long.wav", 2.0f);
    write_wav(dir.path() / "Slow.wav", 0.5f, 22050);
    write_wav(dir.path() / "Wide.wav", 0.5f, 44100, 2);
    std::ofstream(dir.path() / "Broken.wav") << "not a sound";
    setenv("STACKHOUSE_SOUNDS_DIR", dir.path().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto a = sdl::SdlAudio::open();
    ASSERT_TRUE(a) << "the dummy audio driver should always open";
    audio = a.get();
    h.engine().set_audio(std::move(a));
    h.load_text(R"(<scene name="T"><object name="A"><audio clip="Half"/></object>
      <object name="B"><audio clip="Long" loop="1"/></object></scene>)");
  }
  void TearDown() override { unsetenv("STACKHOUSE_SOUNDS_DIR"); }
  AudioSource& src(const char* path) { return *h.at(path)->audio(); }

  TempDir dir;
  Harness h;
  sdl::SdlAudio* audio = nullptr;
};

TEST_F(AudioTest, PlaysTracksItsPositionAndEnds) {
  AudioSource& a = src("A");
  EXPECT_NEAR(a.length(), 0.5f, 0.01f);
  a.play();
  EXPECT_TRUE(a.is_playing());
  EXPECT_GE(a.state().channel, 0);
  EXPECT_EQ(audio->busy_channels(), 1);
  audio->tick(0.3f);
  EXPECT_NEAR(a.time(), 0.3f, 1e-4f);
  audio->tick(0.3f);
  EXPECT_FALSE(a.is_playing());
  EXPECT_EQ(a.time(), 0.f);
  EXPECT_EQ(audio->busy_channels(), 0);
  // play() on a playing source starts it over.
  a.play();
  audio->tick(0.2f);
  a.play();
  EXPECT_EQ(a.time(), 0.f);
  EXPECT_EQ(audio->busy_channels(), 1);
}

TEST_F(AudioTest, LoopsPausesSeeksAndStops) {
  AudioSource& b = src("B");
  b.play();
  audio->tick(1.5f);
  audio->tick(1.0f);
  EXPECT_TRUE(b.is_playing());
  EXPECT_NEAR(b.time(), 0.5f, 1e-3f);  // wrapped
  b.pause();
  audio->tick(1.0f);
  EXPECT_FALSE(b.is_playing());
  EXPECT_NEAR(b.time(), 0.5f, 1e-3f);
  b.unpause();
  EXPECT_TRUE(b.is_playing());
  b.set_time(1.8f);
  EXPECT_NEAR(b.time(), 1.8f, 1e-3f);
  EXPECT_EQ(audio->busy_channels(), 1);
  audio->tick(0.5f);  // past the end of the sought rest: the loop goes on from the top
  EXPECT_TRUE(b.is_playing());
  EXPECT_LT(b.time(), 0.5f);
  EXPECT_EQ(audio->busy_channels(), 1);
  b.set_time(99.f);  // held to the clip
  EXPECT_LE(b.time(), 2.f);
  b.stop();
  EXPECT_FALSE(b.is_playing());
  EXPECT_EQ(audio->busy_channels(), 0);
}

// A long clip (a scene's music) that no voice holds any more is let go after a while and
// read again when it is next played; paused, it is held.
TEST_F(AudioTest, MusicNoLongerHeldIsLetGoAndReadAgainWhenPlayed) {
  write_wav(dir.path() / "Music.wav", 7.f);  // 600 KB
  h.load_text(R"(<scene name="M"><object name="M"><audio clip="Music" loop="1"/></object></scene>)");
  AudioSource& m = src("M");
  m.play();
  audio->tick(1.f);
  const size_t music = audio->clip_bytes();
  EXPECT_GE(music, 600000u);
  m.pause();
  for (int i = 0; i < 12; ++i) audio->tick(1.f);
  EXPECT_EQ(audio->clip_bytes(), music) << "paused music is still held";
  m.unpause();
  m.stop();
  for (int i = 0; i < 9; ++i) audio->tick(1.f);
  EXPECT_EQ(audio->clip_bytes(), music) << "kept for a while";
  audio->tick(1.5f);
  EXPECT_LT(audio->clip_bytes(), music - 500000u);
  m.play();
  EXPECT_TRUE(m.is_playing());
  EXPECT_NEAR(m.length(), 7.f, 0.01f);
  EXPECT_EQ(audio->busy_channels(), 1);
  audio->tick(3.f);
  EXPECT_NEAR(m.time(), 3.f, 1e-3f);
}

TEST_F(AudioTest, MissingOrBrokenClipsAreSilentWithOneLineEach) {
  LogCapture log;
  AudioSource& a = src("A");
  for (const char* clip : {"Nowhere", "Broken"}) {
    a.set_clip(clip);
    a.play();
    a.play();
    EXPECT_FALSE(a.is_playing()) << clip;
    EXPECT_EQ(a.length(), 0.f);
    EXPECT_EQ(log.count(std::string("sound '") + clip + "'"), 1) << clip;
  }
  EXPECT_EQ(audio->busy_channels(), 0);
}

TEST_F(AudioTest, MoreSourcesThanChannelsKeepTheirState) {
  LogCapture log;
  std::string xml = "<scene name=\"T\">";
  for (int i = 0; i < 40; ++i) xml += "<object name=\"S" + std::to_string(i) + "\"><audio clip=\"Long\"/></object>";
  h.load_text(xml + "</scene>");
  for (int i = 0; i < 40; ++i) h.at("S" + std::to_string(i))->audio()->play();
  EXPECT_EQ(audio->busy_channels(), sdl::SdlAudio::kChannels);
  EXPECT_EQ(log.count("sound channels are busy"), 1);
  audio->tick(1.f);
  for (int i = 0; i < 40; ++i) {
    AudioSource& s = *h.at("S" + std::to_string(i))->audio();
    EXPECT_TRUE(s.is_playing());
    EXPECT_NEAR(s.time(), 1.f, 1e-4f);
  }
}

TEST_F(AudioTest, TakesOverSourcesStartedBeforeIt) {
  // The scene's music started while the silent backend was in; the window's backend
  // carries on from the same place.
  h.engine().set_audio(make_null_audio());
  audio = nullptr;
  AudioSource& b = src("B");
  b.play();
  h.engine().audio().tick(0.75f);
  auto a = sdl::SdlAudio::open();
  ASSERT_TRUE(a);
  audio = a.get();
  h.engine().set_audio(std::move(a));
  audio->adopt_playing(h.world());
  EXPECT_TRUE(b.is_playing());
  EXPECT_NEAR(b.time(), 0.75f, 1e-3f);
  EXPECT_EQ(audio->busy_channels(), 1);
}

TEST_F(AudioTest, ClipsOfAnotherRateOrStereoKeepTheirLength) {
  for (const char* clip : {"Slow", "Wide"}) {
    AudioSource& a = src("A");
    a.set_clip(clip);
    EXPECT_NEAR(a.length(), 0.5f, 0.01f) << clip;
    a.play();
    audio->tick(0.3f);
    EXPECT_TRUE(a.is_playing()) << clip;
    EXPECT_EQ(audio->busy_channels(), 1) << clip;
    audio->tick(0.3f);
    EXPECT_FALSE(a.is_playing()) << clip;
  }
}

// What SDL's disk audio driver writes while one clip plays: the device's 16-bit stereo
// frames, from the start of the clip to a while after its end.
struct DiskRecording {
  std::vector<int16_t> left, right;
  size_t first = 0, last = 0;  // the first and last frames that are not silent
};

// Plays `clip` (0.2 s) through the disk driver; nothing when that driver does not open.
std::optional<DiskRecording> record_on_disk(const TempDir& dir, const std::string& clip, std::string& why) {
  const std::filesystem::path file = dir.path() / (clip + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("STACKHOUSE_SOUNDS_DIR", dir.path().c_str(), 1);
  Harness h;
  auto opened = sdl::SdlAudio::open(&why);
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_AUDIODRIVER");
  if (!opened) return std::nullopt;
  if (opened->rate() != sdl::SdlAudio::kRate) {
    why = "the disk driver took " + std::to_string(opened->rate()) + " Hz";
    return std::nullopt;
  }
  h.engine().set_audio(std::move(opened));
  h.load_text("<scene name=\"T\"><object name=\"A\"><audio clip=\"" + clip + "\"/></object></scene>");
  std::error_code ec;
  const uintmax_t before = std::filesystem::file_size(file, ec);
  h.at("A")->audio()->play();
  // The clip (35 KiB of frames) and as much again after it; the driver writes one buffer
  // of 1024 frames per 23 ms.
  const uintmax_t enough = before + 2 * 4 * 8820 + 16384;
  for (int i = 0; i < 500 && std::filesystem::file_size(file, ec) < enough; ++i) SDL_Delay(10);
  h.engine().set_audio(make_null_audio());  // closes the device and the file
  unsetenv("STACKHOUSE_SOUNDS_DIR");

  std::ifstream f(file, std::ios::binary);
  std::vector<int16_t> raw;
  int16_t s = 0;
  while (f.read(reinterpret_cast<char*>(&s), 2)) raw.push_back(s);
  DiskRecording r;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    r.left.push_back(raw[i]);
    r.right.push_back(raw[i + 1]);
  }
  bool any = false;
  for (size_t i = 0; i < r.left.size(); ++i)
    if (r.left[i] != 0 || r.right[i] != 0) {
      if (!any) r.first = i;
      r.last = i;
      any = true;
    }
  if (!any) r.first = r.last = r.left.size();
  return r;
}

TEST(DiskAudio, TheDeviceHearsTheClipsSamples) {
  TempDir dir;
  write_wav(dir.path() / "Mono.wav", 0.2f);
  write_wav(dir.path() / "Stereo.wav", 0.2f, 44100, 2);
  write_wav(dir.path() / "Slow.wav", 0.2f, 22050);
  const uint32_t frames = 8820;  // 0.2 s at 44100 Hz
  for (const char* clip : {"Mono", "Stereo"}) {
    std::string why;
    const auto r = record_on_disk(dir, clip, why);
    if (!r) GTEST_SKIP() << "no disk audio driver here: " << why;
    // The tone's first sample is 0: the first frame heard is the clip's second.
    ASSERT_GE(r->left.size(), r->first + frames + 100) << clip << ": the file ends before the clip";
    const int right_sign = std::string(clip) == "Stereo" ? -1 : 1;
    for (uint32_t i = 1; i < frames; ++i) {
      ASSERT_EQ(r->left[r->first - 1 + i], tone(i)) << clip << ", frame " << i;
      ASSERT_EQ(r->right[r->first - 1 + i], right_sign * tone(i)) << clip << ", frame " << i;
    }
    EXPECT_EQ(r->last, r->first + frames - 2) << clip << ": silence after the clip";
  }
  // Converted from 22050 Hz: as long and as loud as it was written, the same on both sides.
  std::string why;
  const auto r = record_on_disk(dir, "Slow", why);
  ASSERT_TRUE(r) << why;
  ASSERT_GT(r->last, r->first);
  EXPECT_NEAR(static_cast<double>(r->last - r->first), frames, frames * 0.02);
  int peak = 0;
  for (size_t i = r->first; i <= r->last; ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(r->left[i])));
    ASSERT_EQ(r->left[i], r->right[i]) << "frame " << i;
  }
  EXPECT_NEAR(peak, 800, 40);
}

// The first start: the shipped recipes are not made yet. The music plays silently by its
// length and is heard, from where it has got to, once it is made into the player's cache.
TEST(FirstStartAudio, MusicIsSilentUntilMadeThenHeardFromWhereItIs) {
  TempDir cache;
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  unsetenv("STACKHOUSE_SOUNDS_DIR");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Harness h;
  auto opened = sdl::SdlAudio::open();
  unsetenv("XDG_CACHE_HOME");
  ASSERT_TRUE(opened);
  sdl::SdlAudio* audio = opened.get();
  h.engine().set_audio(std::move(opened));
  h.load_text(R"(<scene name="T"><object name="M"><audio clip="menuMusic" loop="1"/></object></scene>)");
  AudioSource& m = *h.at("M")->audio();
  m.play();
  EXPECT_TRUE(m.is_playing());
  EXPECT_GT(m.length(), 5.f) << "the music's length comes from its recipe";
  EXPECT_EQ(audio->busy_channels(), 0) << "nothing to hear yet";
  audio->tick(0.5f);
  EXPECT_NEAR(m.time(), 0.5f, 1e-4f);

  audio->start_making_sounds();
  for (int i = 0; i < 6000 && !audio->sounds().making_done(); ++i) SDL_Delay(10);
  ASSERT_TRUE(audio->sounds().making_done());
  EXPECT_TRUE(std::filesystem::exists(audio->sounds().cache_file("menuMusic")));
  audio->tick(0.1f);
  EXPECT_EQ(audio->busy_channels(), 1) << "the music is heard once made";
  EXPECT_NEAR(m.time(), 0.6f, 1e-4f);
  EXPECT_NEAR(m.length(), audio->sounds().length("menuMusic"), 1e-3f) << "the same length made as promised";
  h.engine().set_audio(make_null_audio());
}

}  // namespace
}  // namespace sh::test

#endif  // STACKHOUSE_HAS_SDL
