// Stackhouse's sound synthesiser: reads .sfx recipes (the language is described
// at the top of tools/synth/synth.cpp and in assets/sounds/README.md) and renders them to
// 16-bit mono 44.1 kHz WAV.
//
// The game makes its sounds with it at its first start (engine/sound_library.h), from the
// recipes it ships; stackhouse_synth writes them as .wav files for listening to them. Everything is plain values: a
// Recipe owns its voices and effects, render() returns a fresh buffer the caller owns. No global state besides a
// read-only sine table, so renders are deterministic (noise comes from fixed per-voice seeds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sh::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { sine, square, triangle, saw, noise };

// One overtone of a pitched voice: frequency ratio to the voice's pitch, relative amplitude,
// and an optional exponential decay time constant in seconds (0 keeps it for the whole voice).
struct Partial {
  double ratio = 1;
  double amp = 1;
  double decay = 0;
};

// One sounding event, already expanded from a `tone` line or from one note of a `seq`.
// Times are seconds, frequencies Hz; 0 switches an optional feature off.
struct Voice {
  Wave wave = Wave::sine;
  double start = 0;
  double dur = 0.1;
  double freq = 440;
  double freq_to = 0;  // pitch reached by the glide
  double glide = 0;    // how long the glide takes; 0 = the whole voice
  double vol = 0.5;
  double attack = 0.005;
  double decay = 0;  // time for the level to fall (exponentially) towards sustain
  double sustain = 1;
  double release = 0.05;  // fade to silence inside the last `release` seconds of dur
  double vibrato_rate = 0;
  double vibrato_depth = 0;  // semitones
  double tremolo_rate = 0;
  double tremolo_depth = 0;  // 0..1
  double lowpass = 0;
  double lowpass_to = 0;  // the low-pass cutoff sweeps to this over the voice
  double highpass = 0;
  int poles = 1;  // one-pole filters cascaded this many times
  double duty = 0.5;
  std::vector<Partial> partials;  // empty = the plain wave
  int unison = 1;
  double detune = 0;  // cents; unison copies spread over +-detune
  std::uint32_t seed = 1;
};

enum class EffectKind { lowpass, highpass, echo };

// A whole-mix effect, applied in recipe order after all voices are summed.
struct Effect {
  EffectKind kind = EffectKind::lowpass;
  double cutoff = 0;
  int poles = 1;
  double delay = 0;
  double feedback = 0;
  double mix = 0;
};

struct Recipe {
  std::string name;
  double length = 0;  // seconds; 0 = until the last voice and its echoes have ended
  bool loop = false;  // voices running past the end wrap to the start; effects run circularly
  double peak_db = -3;
  double fade = 0.005;  // closing fade of one-shot sounds, seconds
  std::vector<Voice> voices;
  std::vector<Effect> effects;
};

// A recipe that cannot be read. what() is "FILE:LINE: message" (or "FILE: message" when the
// fault is not on one line, e.g. an unreadable file).
class RecipeError : public std::runtime_error {
 public:
  RecipeError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_;
  std::string message_;
};

// Parses recipe text. `file_label` only appears in error messages; `name` becomes
// Recipe::name. Throws RecipeError at the first fault.
Recipe parse_recipe(std::string_view text, const std::string& file_label, std::string name);

// Reads and parses one .sfx file; the name is the file's stem. Throws RecipeError.
Recipe load_recipe(const std::filesystem::path& path);

// Samples the recipe renders to (always at least one).
std::size_t frame_count(const Recipe& recipe);

// Renders to mono samples in [-1, 1], peak normalised to recipe.peak_db (an all-silent
// recipe stays all zeros).
std::vector<float> render(const Recipe& recipe);
// The same, giving up between voices and effects once `cancelled` says so (the game quitting
// while it makes a long piece of music): then the result is empty.
std::vector<float> render(const Recipe& recipe, const std::function<bool()>& cancelled);

// A complete RIFF/WAVE file: 16-bit PCM, mono, kSampleRate.
std::vector<std::uint8_t> encode_wav(const std::vector<float>& samples);

struct DirectoryResult {
  std::vector<std::string> written;  // sound names, in file-name order
  std::vector<std::string> errors;   // one "FILE:LINE: message" per recipe that failed
};

// Renders every *.sfx in recipe_dir to out_dir/<name>.wav (creating out_dir). A recipe that
// fails is reported and skipped; all the others are still written.
DirectoryResult synthesise_directory(const std::filesystem::path& recipe_dir, const std::filesystem::path& out_dir);

}  // namespace sh::synth
