// The build-time sound synthesiser: recipe parsing, rendering, WAV output, and the sounds
// the game actually ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "tools/synth/synth_lib.h"

namespace sh::synth {
namespace {

namespace fs = std::filesystem;

// Runs recipe text through the parser and renderer and measures the float samples with small
// helpers for level, pitch and steps between samples, so expectations are in seconds and hertz,
// not stored waveforms. Other tests read WAV bytes back field by field and run a whole folder of
// recipes inside a temporary directory. The last group works on the recipes under
// SH_SYNTH_RECIPE_DIR; shipped() renders them on first use and shares the samples between tests.
// There fingerprint() reduces a sound to a short list of numbers and distance() compares two such
// lists against kDistinct.
constexpr double kRate = kSampleRate;

std::vector<float> render_text(const std::string& text) { return render(parse_recipe(text, "test.sfx", "test")); }

// Root mean square level from `from` up to, not including, `to` seconds. Only the end is clamped
// to the sample count, so a window starting past the end leaves b <= a and gives 0 rather than
// reading outside. `from` must not be negative, since it is cast to an unsigned index.
double rms(const std::vector<float>& s, double from, double to) {
  const std::size_t a = static_cast<std::size_t>(from * kRate);
  const std::size_t b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
  return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

// Largest magnitude of either sign, 0 when there are no samples.
double peak(const std::vector<float>& s) {
  double p = 0;
  for (float x : s) p = std::max(p, double(std::abs(x)));
  return p;
}

// Frequency from the rising zero crossings between `from` and `to` seconds, with the
// crossing times interpolated between samples.
double measured_pitch(const std::vector<float>& s, double from, double to) {
  const std::size_t a = static_cast<std::size_t>(from * kRate);
  const std::size_t b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = a; i + 1 < b; ++i) {
    // Strictly below zero on the left, zero or above on the right: a sample lying exactly on zero
    // counts once. With -0.1, 0, 0.1 the first pair is a crossing and the second is not.
    if (s[i] < 0 && s[i + 1] >= 0) {
      // Both the numerator and the difference are negative here, so the fraction lies between 0
      // and 1: -0.25 followed by 0.75 crosses a quarter of the way to the next sample.
      const double t = (double(i) + s[i] / (s[i] - s[i + 1])) / kRate;
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  // N crossings enclose N - 1 periods: three of them at 0.10, 0.11 and 0.12 s give 2 / 0.02 = 100
  // Hz. With fewer than two there is no period to measure and the result is 0. The wave must rise
  // through zero once per cycle for this to be its pitch.
  return crossings > 1 ? (crossings - 1) / (last - first) : 0.0;
}

// Largest jump between neighbouring samples inside the sound. The jump from the last sample back
// to the first is left out, which lets tests use this as the limit for seam_step().
double max_step(const std::vector<float>& s) {
  double step = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) step = std::max(step, double(std::abs(s[i + 1] - s[i])));
  return step;
}

// Jump a player makes when the last sample is followed by the first again. The sound must hold at
// least one sample.
double seam_step(const std::vector<float>& s) { return std::abs(s.back() - s.front()); }

// Little-endian. The top byte is made unsigned before its shift because a byte promotes to int,
// and 0x80 or more shifted by 24 would run into the sign bit. There is no bounds check: `at + 3`
// must be inside the buffer.
std::uint32_t read_u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t read_u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Exactly four characters; WAV tags have no terminator, so the length has to be given by the end
// iterator.
std::string read_tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + at, b.begin() + at + 4);
}

// ---------------------------------------------------------------- parsing and rendering

TEST(SynthRecipe, RendersToTheLengthItDescribes) {
  struct Case {
    const char* text;
    double seconds;
  };
  // Beats turn into seconds through the tempo: 8 beats at 120 are 8 x 0.5 = 4 s. In the note list,
  // C4, E4, R:2 and G4 make 1 + 1 + 2 + 1 = 5 beats. A rest at the very end adds nothing, which is
  // why three one-beat passes end at 1.225 s and not 1.5 s. Four tones 0.5 s apart start last at
  // 1.5 s and end at 1.6 s.
  const Case cases[] = {
      {"tone dur=0.5", 0.5},
      {"tone dur=0.25 start=0.25", 0.5},
      {"sound length=0.25\ntone dur=1", 0.25},  // an explicit length cuts the tail
      {"sound tempo=120 beats=8 loop=1\nseq notes=C4", 4.0},
      {"seq tempo=120 gate=1 notes=C4 E4 R:2 G4", 2.5},      // five beats of 0.5 s
      {"seq tempo=120 repeat=3 notes=C4:0.5 R:0.5", 1.225},  // last note: beat 2 + 0.9 x 0.5
      {"sound tempo=60\ntone at=2 dur=0.5", 2.5},
      {"tone dur=0.1 repeat=4 every=0.5", 1.6},
      {"seq tempo=60 gate=1\n    notes=C4:1\n      D4:1 | E4:0.5", 2.5},  // continuation lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Recipe recipe = parse_recipe(c.text, "test.sfx", "test");
    const std::vector<float> samples = render(recipe);
    // The size must match frame_count() exactly, while the comparison with seconds below allows
    // one sample for rounding.
    EXPECT_EQ(samples.size(), frame_count(recipe));
    EXPECT_NEAR(double(samples.size()), c.seconds * kRate, 1.0);
  }
}

// The tone fills 0 to 0.1 s, its first echo 0.2 to 0.3 s and the second 0.4 to 0.5 s. The
// measuring windows stay 10 ms inside those edges. Each echo is weaker than the one before, so the
// second has a lower floor to clear.
TEST(SynthRecipe, EchoLengthensAOneShotSoundAndIsHeard) {
  const std::vector<float> dry = render_text("tone dur=0.1");
  const std::vector<float> wet = render_text("tone dur=0.1\necho delay=0.2 feedback=0.5 mix=0.5");
  EXPECT_GT(wet.size(), dry.size() + std::size_t(0.3 * kRate));
  EXPECT_LT(rms(wet, 0.11, 0.19), 1e-4);  // silence between the tone and its first echo
  EXPECT_GT(rms(wet, 0.21, 0.29), 0.05);
  EXPECT_GT(rms(wet, 0.41, 0.49), 0.02);
}

TEST(SynthRecipe, NotesAndGlidesSoundAtTheirPitch) {
  struct Case {
    const char* text;
    double hz;
  };
  // Twelve semitones double the frequency, so A3 transposed by 12 and 220 Hz bent by 12 both land
  // on 440 Hz. The glides are expected to have reached their target before the measuring window
  // opens.
  const Case cases[] = {
      {"tone freq=440 dur=1", 440.0},
      {"seq tempo=60 gate=1 notes=A4", 440.0},
      {"seq tempo=60 gate=1 notes=C5", 523.251},
      {"seq tempo=60 gate=1 notes=F#4", 369.994},
      {"seq tempo=60 gate=1 notes=Bb3", 233.082},
      {"seq tempo=60 gate=1 transpose=12 notes=A3", 440.0},
      {"sound tempo=60\nseq gate=1 notes=C4:0.2 G2", 97.999},  // measured on the second note
      {"tone freq=220 bend=12 glide=0.01 dur=1", 440.0},
      {"tone freq=1000 to=250 glide=0.05 dur=1", 250.0},
      {"tone wave=triangle freq=300 dur=1", 300.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<float> s = render_text(c.text);
    const double end = double(s.size()) / kRate;
    // The window is counted back from the end: 0.3 to 0.8 s of a one-second sound, and 0.5 to 1.0
    // s of the two-note one, whose G2 starts at 0.2 s. That keeps clear of glides, the earlier
    // note and the final fade. The tolerance of 0.2% is far below a semitone, which is about 6%.
    EXPECT_NEAR(measured_pitch(s, end - 0.7, end - 0.2), c.hz, c.hz * 0.002);
  }
}

TEST(SynthRecipe, VoicesSoundOnlyInsideTheirSpan) {
  // A tone from 0.5 to 0.7 s and a seq note from 0.2 s (0.4 beats) for 0.045 s (0.9 x 0.1 beats).
  const std::vector<float> s = render_text("sound length=1\ntone start=0.5 dur=0.2\nseq tempo=120 at=0.4 notes=C5:0.1");
  // Exact zero is right here, as no voice has started yet; the window stops 1 ms short of the
  // first note.
  EXPECT_EQ(rms(s, 0.0, 0.199), 0.0);
  EXPECT_GT(rms(s, 0.205, 0.24), 0.05);
  // After a voice only the DC blocker's last breath is left.
  EXPECT_LT(rms(s, 0.25, 0.499), 1e-3);
  // 20 ms are left out at both ends so that the tone's attack and release do not pull the level
  // down.
  EXPECT_GT(rms(s, 0.52, 0.68), 0.1);
  EXPECT_LT(rms(s, 0.705, 1.0), 1e-3);
}

TEST(SynthRecipe, LoopingSoundsWrapRoundTheSeam) {
  // The tone runs from 0.9 to 1.1 s in a sound one second long, so its last 0.1 s has to be either
  // wrapped to the start or dropped.
  const char* body = "tone wave=saw freq=220 start=0.9 dur=0.2 attack=0.002 release=0.002\n";
  const std::vector<float> loop = render_text(std::string("sound length=1 loop=1\n") + body);
  const std::vector<float> once = render_text(std::string("sound length=1\n") + body);
  ASSERT_EQ(loop.size(), std::size_t(kRate));

  // The looped tone carries on at the start; the one-shot one is simply cut off.
  EXPECT_GT(rms(loop, 0.0, 0.09), 0.1);
  // Shows that the sound at the start of the loop comes from the wrapped tail: the same tone
  // without loop=1 leaves everything before 0.9 s at exact zero.
  EXPECT_EQ(rms(once, 0.0, 0.89), 0.0);

  // A saw jumps by itself once per cycle, so the seam cannot be held to a fixed small step; it may
  // move no more than the wave does elsewhere.
  EXPECT_LE(seam_step(loop), max_step(loop));
  EXPECT_LT(std::abs(once.back()), 1e-3);  // the closing fade

  // Filters run round the loop as well: a heavy low-pass starts already settled, so there is
  // no start-up transient (and no step) at the seam.
  const std::vector<float> filtered =
      render_text("sound length=1 loop=1\ntone wave=saw freq=110 dur=1 attack=0 release=0\nlowpass cutoff=50 poles=2");
  EXPECT_LE(seam_step(filtered), max_step(filtered));
}

// Sample-for-sample equality, noise included: a render must not depend on what was rendered before
// it or on a random seed that changes.
TEST(SynthRecipe, RendersAreRepeatable) {
  const char* text = "tone wave=noise dur=0.3 lowpass=2000\ntone wave=noise start=0.1 dur=0.2 highpass=3000";
  const std::vector<float> a = render_text(text);
  EXPECT_EQ(a, render_text(text));
  // Two noise voices are not the same noise.
  const std::vector<float> b = render_text("tone wave=noise dur=0.3\ntone wave=noise dur=0.3 vol=0");
  // Muting one of two equal noise voices leaves the other alone: b holds the noise of the first
  // voice, c that of the second. If each voice drew the same sequence, b and c would be equal.
  const std::vector<float> c = render_text("tone wave=noise dur=0.3 vol=0\ntone wave=noise dur=0.3");
  EXPECT_NE(b, c);
}

TEST(SynthRecipe, BadLinesNameFileAndLine) {
  struct Case {
    const char* text;
    int line;
    const char* fragment;
  };
  const Case cases[] = {
      {"tone freq=abc", 1, "freq must be a number, got 'abc'"},
      {"tone dur=0.1\ntnoe dur=1", 2, "unknown command 'tnoe'"},
      {"tone dur=0.1\n\n# a comment\ntone frq=3", 4, "unknown setting 'frq' for tone"},
      {"seq tempo=120\n    notes=C4 H4", 2, "bad note 'H4'"},
      {"seq tempo=100 notes=C4:0", 1, "bad note 'C4:0'"},
      {"seq tempo=100 notes=C4+", 1, "bad note 'C4+'"},
      {"tone wave=sawtooth", 1, "unknown wave 'sawtooth'"},
      {"tone freq=0", 1, "freq must be between"},
      {"tone dur=0.1 dur=0.2", 1, "'dur' is given twice"},
      {"tone dur=0.1 loud", 1, "expected key=value, got 'loud'"},
      {"tone vibrato=5", 1, "vibrato must look like"},
      {"tone partials=1:1,2", 1, "partials must look like"},
      {"tone wave=noise partials=1:1", 1, "partials need a pitched wave"},
      {"tone lowpass_to=300", 1, "lowpass_to needs"},
      {"tone repeat=2.5", 1, "repeat must be a whole number"},
      {"seq notes=C4", 1, "seq needs tempo="},
      {"seq tempo=90 wave=sine", 1, "seq needs notes="},
      {"tone at=2", 1, "needs a tempo"},
      {"sound loop=1\ntone", 1, "loop=1 needs length= or beats="},
      {"tone dur=1\nsound length=2", 2, "'sound' must be the first line"},
      {"  tone dur=1", 1, "indented line continues nothing"},
      {"echo mix=0.2", 1, "needs delay="},
      {"tone\necho delay=0.1 spread=2", 2, "unknown setting 'spread' for echo"},
      {"# only words\n\necho delay=0.1", 3, "recipe makes no sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_recipe(c.text, "dir/bad.sfx", "bad");
      // Reached only when parse_recipe() returns; without it a recipe that is wrongly accepted
      // would pass the test in silence.
      ADD_FAILURE() << "parsed without an error";
    } catch (const RecipeError& e) {
      EXPECT_EQ(e.line(), c.line);
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with file and line.
      EXPECT_EQ(what.rfind("dir/bad.sfx:" + std::to_string(c.line) + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
    }
  }
}

TEST(SynthWav, HeaderAndSamplesAre16BitMonoPcm) {
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
  const std::vector<std::uint8_t> wav = encode_wav(samples);
  // Must stop the test on a mismatch, because the readers below index the buffer without checking.
  ASSERT_EQ(wav.size(), 44u + 2 * samples.size());
  EXPECT_EQ(read_tag(wav, 0), "RIFF");
  // The RIFF size leaves out its own eight leading bytes: six samples make 44 + 12 = 56 bytes, and
  // the field holds 48.
  EXPECT_EQ(read_u32(wav, 4), wav.size() - 8);
  EXPECT_EQ(read_tag(wav, 8), "WAVE");
  EXPECT_EQ(read_tag(wav, 12), "fmt ");
  EXPECT_EQ(read_u16(wav, 20), 1);  // PCM
  EXPECT_EQ(read_u16(wav, 22), 1);  // mono
  EXPECT_EQ(read_u32(wav, 24), 44100u);
  // Bytes per second: 44100 frames of one 16-bit channel, 2 bytes each.
  EXPECT_EQ(read_u32(wav, 28), 88200u);
  EXPECT_EQ(read_u16(wav, 32), 2);
  EXPECT_EQ(read_u16(wav, 34), 16);
  EXPECT_EQ(read_tag(wav, 36), "data");
  EXPECT_EQ(read_u32(wav, 40), 2 * samples.size());
  // Full scale is 32767 on both sides, so -1.0 gives -32767 and not -32768. 0.5 comes to 16383.5
  // and rounds away from zero to 16384, and likewise on the negative side.
  const std::int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767};  // out of range clamps
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(static_cast<std::int16_t>(read_u16(wav, 44 + 2 * i)), expected[i]) << i;
}

// Gives each test an empty folder of its own, named after the test so that two tests of this
// fixture do not share files.
class SynthDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("sh_synth_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left behind; a stray recipe would turn up in the
    // lists of written files and errors.
    fs::remove_all(root_);
    fs::create_directories(root_ / "recipes");
  }
  void TearDown() override { fs::remove_all(root_); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the synthesiser reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(root_ / "recipes" / name) << text; }
  fs::path root_;
};

// The bad recipe sits between two good ones by name, so the run has to carry on after an error to
// reach gamma. `written` is compared in order, so names must come out sorted. The output folder
// does not exist beforehand, neither `out` nor `sounds` below it.
TEST_F(SynthDirectory, WritesEveryGoodRecipeAndReportsTheBadOne) {
  write("alpha.sfx", "tone dur=0.2\n");
  write("beta.sfx", "tone dur=0.2\ntone freq=high\n");
  write("gamma.sfx", "sound length=0.5\ntone wave=square dur=0.1\n");
  write("notes.txt", "not a recipe\n");

  const DirectoryResult result = synthesise_directory(root_ / "recipes", root_ / "out" / "sounds");
  EXPECT_EQ(result.written, (std::vector<std::string>{"alpha", "gamma"}));
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0].rfind((root_ / "recipes" / "beta.sfx").string() + ":2: ", 0), 0u) << result.errors[0];

  EXPECT_FALSE(fs::exists(root_ / "out" / "sounds" / "beta.wav"));
  EXPECT_FALSE(fs::exists(root_ / "out" / "sounds" / "notes.wav"));
  // The explicit length pads the 0.1 s tone to 0.5 s: 22050 samples of 2 bytes plus the header
  // make 44144 bytes.
  EXPECT_EQ(fs::file_size(root_ / "out" / "sounds" / "gamma.wav"), 44u + 2 * std::size_t(0.5 * kRate));
}

TEST_F(SynthDirectory, MissingFolderOrFileIsAnError) {
  EXPECT_EQ(synthesise_directory(root_ / "nowhere", root_ / "out").errors.size(), 1u);
  try {
    load_recipe(root_ / "recipes" / "absent.sfx");
    ADD_FAILURE() << "loaded a missing file";
  } catch (const RecipeError& e) {
    EXPECT_EQ(e.line(), 0);
    EXPECT_NE(std::string(e.what()).find("absent.sfx: cannot read"), std::string::npos) << e.what();
  }
}

// ---------------------------------------------------------------- the shipped sounds

const fs::path kRecipes = SH_SYNTH_RECIPE_DIR;

const std::set<std::string> kMusic = {"menuMusic", "gameplayMusic"};
// Each entry is also the stem of a recipe file, compared letter for letter, so a name can change
// here only together with its file.
const std::set<std::string> kGameSounds = {"menuMusic",
                                           "gameplayMusic",
                                           "buttonClick",
                                           "Ingredient",
                                           "WrongIngredient",
                                           "SideFood",
                                           "CustomerArrival",
                                           "CustomerMadDeparting",
                                           "CustomerMad",
                                           "CustomerHappyDeparting",
                                           "UnlockNewItem",
                                           "Coins",
                                           "NoMoney",
                                           "PowerUp",
                                           "Boost",
                                           "Win",
                                           "Lose",
                                           "TimeCountDown",
                                           "TipsCollect",
                                           "SpecialOffer",
                                           "WorldChosse",
                                           "LoadingArrival",
                                           "LoadingDeparting",
                                           "LockedItem"};

// Rendered once: the shipped recipes take a few tenths of a second all together.
const std::map<std::string, std::vector<float>>& shipped() {
  // The lambda runs on the first call only, and later calls return the same map by reference.
  static const std::map<std::string, std::vector<float>> sounds = [] {
    std::map<std::string, std::vector<float>> out;
    for (const std::string& name : kGameSounds) {
      const fs::path path = kRecipes / (name + ".sfx");
      // A missing recipe is left out instead of throwing, so the tests over the other sounds still
      // run and the comparison of names reports the gap.
      if (fs::exists(path)) out[name] = render(load_recipe(path));
    }
    return out;
  }();
  return sounds;
}

// Comparing whole sets catches both a listed sound without a recipe and a recipe that is not
// listed. The order in which the folder is read does not matter.
TEST(ShippedSounds, RecipesAreExactlyTheOnesTheGameBinds) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(kRecipes))
    if (entry.path().extension() == ".sfx") found.insert(entry.path().stem().string());
  EXPECT_EQ(found, kGameSounds);
}

TEST(ShippedSounds, RenderLoudButUnclipped) {
  for (const auto& [name, s] : shipped()) {
    SCOPED_TRACE(name);
    const double seconds = double(s.size()) / kRate;
    EXPECT_GT(rms(s, 0, seconds), 0.02);
    const double p = peak(s);
    // -3 dB is a peak of about 0.708, and the tolerance allows roughly 0.700 to 0.716. The level
    // check above catches a sound that reaches this peak in one short spike but is otherwise
    // almost silent.
    EXPECT_NEAR(20 * std::log10(p), -3.0, 0.1);
    // Not clipped: nothing reaches full scale.
    EXPECT_LT(p, 0.99);
    if (kMusic.count(name)) {
      EXPECT_GE(seconds, 20.0);
      // Loaded a second time because shipped() keeps the samples but not the recipe's loop flag.
      EXPECT_TRUE(load_recipe(kRecipes / (name + ".sfx")).loop);
    } else if (name == "TimeCountDown") {
      EXPECT_NEAR(seconds, 10.0, 0.5);
    } else {
      EXPECT_GE(seconds, 0.05);
      EXPECT_LE(seconds, 1.5);
      // One-shots begin and end silently, so they never click.
      EXPECT_LT(std::abs(s.front()), 0.01);
      EXPECT_LT(std::abs(s.back()), 0.01);
    }
  }
}

TEST(ShippedSounds, MusicLoopSeamIsSmooth) {
  for (const std::string& name : kMusic) {
    SCOPED_TRACE(name);
    // Stops here if the recipe is absent, since at() below would throw.
    ASSERT_TRUE(shipped().count(name));
    const std::vector<float>& s = shipped().at(name);
    std::vector<double> steps;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) steps.push_back(std::abs(s[i + 1] - s[i]));
    // Puts the 99th percentile at its index without sorting the rest; for 1000 steps that is index
    // 990. The largest step would be too generous a limit: one sharp attack in the music could set
    // it and hide a click at the seam.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    const double typical_big_step = steps[steps.size() * 99 / 100];
    // Across the seam the wave moves no more than it does between 99% of neighbouring samples.
    EXPECT_LE(seam_step(s), typical_big_step);
    // And it does not dip into silence there: the end keeps playing into the start.
    const double seconds = double(s.size()) / kRate;
    const double overall = rms(s, 0.0, seconds);
    EXPECT_GT(rms(s, seconds - 0.1, seconds), 0.2 * overall);
    EXPECT_GT(rms(s, 0.0, 0.1), 0.2 * overall);
  }
}

// A coarse fingerprint of a sound: how its energy spreads over octave bands, how its level
// moves over its length, and how long it is. Volume does not change it (sounds are normalised).
std::vector<double> fingerprint(const std::vector<float>& s) {
  // Must be a power of two for the FFT below. At 44100 samples a second a frame lasts about 23 ms
  // and its bins lie about 43 Hz apart.
  constexpr std::size_t kFrame = 1024;
  // Nine octave bands centred on 62.5 Hz .. 16 kHz; each FFT bin is shared between the two
  // nearest bands by its distance in octaves, so a small pitch change moves little energy.
  constexpr int kBands = 9;
  std::vector<double> bands(kBands, 0.0);
  std::vector<float> padded = s;
  // A sound shorter than one frame would skip the loop and leave every band at zero. Only the copy
  // is padded, so the level slices and the length further down still use the real sound.
  if (padded.size() < kFrame) padded.resize(kFrame, 0.0f);
  std::vector<std::complex<double>> buf(kFrame);
  // Frames overlap by half. What is left at the end without filling a frame is not analysed: 2000
  // samples give frames at 0 and 512 and stop there.
  for (std::size_t start = 0; start + kFrame <= padded.size(); start += kFrame / 2) {
    for (std::size_t i = 0; i < kFrame; ++i) {
      // Fades each frame from 0 at its edge to 1 in its middle, so that cutting the sound into
      // frames does not smear energy into unrelated bins.
      const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / kFrame);
      buf[i] = padded[start + i] * hann;
    }
    // Iterative radix-2 FFT.
    for (std::size_t i = 1, j = 0; i < kFrame; ++i) {
      // Keeps j as the bit-reversed i by adding one from the top bit downwards: i = 1, 2, 3 gives
      // j = 512, 256, 768. Swapping only when i < j exchanges each pair once; otherwise the second
      // swap would undo the first.
      std::size_t bit = kFrame >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(buf[i], buf[j]);
    }
    // Each pass joins neighbouring transforms of half the length into one of length `len`, from 2
    // up to the whole frame.
    for (std::size_t len = 2; len <= kFrame; len <<= 1) {
      const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / double(len));
      for (std::size_t i = 0; i < kFrame; i += len) {
        std::complex<double> wk = 1;
        for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
          // Both values are copied before either slot is written, because the two results go back
          // into the places they were read from.
          const auto u = buf[i + k], v = buf[i + k + len / 2] * wk;
          buf[i + k] = u + v;
          buf[i + k + len / 2] = u - v;
        }
      }
    }
    // Bin 0 is the constant offset and has no logarithm; the bins above the middle mirror the
    // lower ones for real input.
    for (std::size_t k = 1; k < kFrame / 2; ++k) {
      // Position in octaves above 62.5 Hz. Bin 10 is about 430.7 Hz, or 2.78 octaves, so some 78%
      // of its energy goes to band 3 and the rest to band 2. Bins outside the range are clamped to
      // the end bands.
      const double octave = std::clamp(std::log2(double(k) * kRate / kFrame / 62.5), 0.0, kBands - 1.0);
      // Stops at the last band but one so that `low + 1` stays in range; at octave 8 `up` is then
      // 1 and everything goes to band 8.
      const int low = std::min(static_cast<int>(octave), kBands - 2);
      const double up = octave - low;
      bands[low] += (1 - up) * std::norm(buf[k]);
      bands[low + 1] += up * std::norm(buf[k]);
    }
  }
  double total = 0;
  for (double b : bands) total += b;
  std::vector<double> features;
  // Shares of the total take the volume out, and their roots make the nine numbers a vector of
  // length 1. The sound must not be silent, or the total would be zero.
  for (double b : bands) features.push_back(std::sqrt(b / total));

  constexpr int kSlices = 16;
  std::vector<double> env(kSlices);
  const double seconds = double(s.size()) / kRate;
  for (int i = 0; i < kSlices; ++i) env[i] = rms(s, seconds * i / kSlices, seconds * (i + 1) / kSlices);
  const double loudest = *std::max_element(env.begin(), env.end());
  // Relative to the loudest slice, so volume drops out here too. The weight of 0.25 keeps the
  // sixteen level values from outweighing the bands.
  for (double e : env) features.push_back(0.25 * e / loudest);
  // On a logarithmic scale twice the length counts the same for short and long sounds: it moves
  // this value by 0.25.
  features.push_back(0.25 * std::log2(seconds));
  return features;
}

// Straight-line distance between two fingerprints. The loop follows the size of `a`, so both must
// have the same number of values, as all results of fingerprint() do.
double distance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

// Effects that a listener could mix up sit well below this; the shipped ones are all above
// 0.25 apart.
constexpr double kDistinct = 0.15;

TEST(ShippedSounds, FingerprintTellsANearCopyFromAnotherSound) {
  // The fingerprint must call a slightly louder, slightly sharper Coins the same sound...
  Recipe coins = load_recipe(kRecipes / "Coins.sfx");
  const std::vector<double> original = fingerprint(render(coins));
  // Changes the parsed voices in place, so the second render differs from the first only in volume
  // and pitch. A factor of 1.02 is about a third of a semitone.
  for (Voice& v : coins.voices) {
    v.vol *= 1.3;
    v.freq *= 1.02;
  }
  EXPECT_LT(distance(original, fingerprint(render(coins))), kDistinct / 2);
  // ...and the ring of the door bell another one.
  EXPECT_GT(distance(original, fingerprint(render(load_recipe(kRecipes / "CustomerArrival.sfx")))), kDistinct);
}

TEST(ShippedSounds, EffectsAreDistinctFromOneAnother) {
  std::map<std::string, std::vector<double>> prints;
  for (const auto& [name, s] : shipped())
    if (!kMusic.count(name)) prints[name] = fingerprint(s);
  // Starting the inner loop after `a` visits each pair once and never compares a sound with
  // itself, which would give distance 0. The 22 effects make 231 pairs.
  for (auto a = prints.begin(); a != prints.end(); ++a)
    for (auto b = std::next(a); b != prints.end(); ++b)
      EXPECT_GT(distance(a->second, b->second), kDistinct) << a->first << " and " << b->first << " sound alike";
}

}  // namespace
}  // namespace sh::synth
