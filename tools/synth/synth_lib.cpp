/*
 * Turns text recipes into mono 16-bit WAV sounds. Text is split into statements, a Settings object
 * reads the keys of one statement, and the parse functions append voices and effects to a Recipe;
 * bad input throws RecipeError with file and line. render() then synthesises the voices one by
 * one, sums them into a buffer, runs the effects in recipe order, removes DC, fades the end of a
 * one-shot and scales the result to the requested peak. A looping sound wraps voices, echoes and
 * filter state around the buffer so the end runs into the start. synthesise_directory() drives
 * load, render and encode for a folder and collects errors instead of stopping at the first bad
 * recipe.
 */
#include "tools/synth/synth_lib.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

namespace sh::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRate = kSampleRate;
constexpr double kMaxEchoTail = 3.0;  // seconds an echo may add to a one-shot sound
constexpr double kEchoFloor = 1e-3;   // echo taps quieter than this are dropped
constexpr double kDcBlockHz = 12.0;   // every mix goes through this high-pass
// Fallback noise state, and the value mixed into the per-voice seeds. It must not be zero, see
// next_noise.
constexpr std::uint32_t kNoiseSeed = 0x5EED1234u;

// ---------------------------------------------------------------- errors

std::string format_error(const std::string& file, int line, const std::string& message) {
  if (line > 0) return file + ":" + std::to_string(line) + ": " + message;
  return file + ": " + message;
}

}  // namespace

// The base class is initialised before the members, so format_error reads `file` before it is
// moved into file_.
RecipeError::RecipeError(std::string file, int line, const std::string& message)
    : std::runtime_error(format_error(file, line, message)), file_(std::move(file)), line_(line), message_(message) {}

namespace {

// ---------------------------------------------------------------- oscillators

class SineTable {
 public:
  SineTable() {
    // One entry more than kSize: the interpolation reads table_[i + 1], and for the last slot that
    // is the closing point of the cycle.
    for (int i = 0; i <= kSize; ++i) table_[i] = std::sin(kTwoPi * i / kSize);
  }
  // `phase` in cycles, any value.
  double operator()(double phase) const {
    const double p = phase - std::floor(phase);
    const double x = p * kSize;
    int i = static_cast<int>(x);
    // Rounding can make p exactly 1: a phase of -1e-20 has floor -1, giving x = 4096. Clamping to
    // slot 4095 leaves f = 1, which reads the closing entry and stays in bounds.
    if (i >= kSize) i = kSize - 1;
    const double f = x - i;
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  static constexpr int kSize = 4096;
  std::array<double, kSize + 1> table_{};
};

const SineTable& sine() {
  // Built on first use and then shared; C++ makes the initialisation of a local static
  // thread-safe.
  static const SineTable table;
  return table;
}

// Band-limited step correction (polyBLEP) for the discontinuities of saw and square.
double poly_blep(double t, double dt) {
  // `t` is the position in the cycle measured from the jump, `dt` the cycle fraction covered by
  // one sample. Just after the jump the correction runs from -1 at t = 0 to 0 at t = dt; just
  // before it, from 0 up to 1. That smooths an upward jump of height 2 when added, and a downward
  // one when subtracted.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One sample of a pitched wave; `phase` in [0, 1), `dt` = frequency / sample rate.
double oscillate(Wave wave, double phase, double dt, double duty) {
  switch (wave) {
    case Wave::sine:
      return sine()(phase);
    case Wave::triangle: {
      // Starts at zero and rises, like the sine.
      double p = phase + 0.25;
      p -= std::floor(p);
      // Phase 0 gives p = 0.25 and a value of 0; phase 0.25 gives p = 0.5 and the peak of 1.
      return 1.0 - 4.0 * std::abs(p - 0.5);
    }
    case Wave::saw: {
      double p = phase + 0.5;  // start at the zero crossing
      p -= std::floor(p);
      // The saw drops from 1 to -1 where p wraps, a downward jump, so the correction is
      // subtracted.
      return 2.0 * p - 1.0 - poly_blep(p, dt);
    }
    case Wave::square: {
      // The square rises at phase 0 and falls at phase = duty. The rise adds a correction, and the
      // fall subtracts one taken at q, the phase shifted so that the falling edge sits at 0.
      double v = phase < duty ? 1.0 : -1.0;
      v += poly_blep(phase, dt);
      double q = phase + 1.0 - duty;
      q -= std::floor(q);
      v -= poly_blep(q, dt);
      // The mean of the raw wave is duty - (1 - duty). With duty 0.25 that is -0.5, so the levels
      // become 1.5 and -0.5 and average to zero.
      return v - (2.0 * duty - 1.0);  // remove the DC of uneven duty cycles
    }
    // Noise has no phase; render_voice draws it from next_noise instead of calling this.
    case Wave::noise:
      return 0.0;
  }
  return 0.0;
}

std::uint32_t next_noise(std::uint32_t& state) {
  // A 32-bit xorshift step. Zero maps to zero, so a zero state would give a constant instead of
  // noise; callers must start from a non-zero one.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Maps the 32-bit integer to the range from -1 up to, but not including, 1.
double noise_sample(std::uint32_t& state) { return static_cast<double>(next_noise(state)) / 2147483648.0 - 1.0; }

// Smoothing factor for `low += a * (x - low)`. The cutoff is held below half the sample rate, and
// a higher cutoff gives a factor closer to 1, which follows the input faster.
double one_pole_coefficient(double cutoff) { return 1.0 - std::exp(-kTwoPi * std::min(cutoff, kRate * 0.49) / kRate); }

// ---------------------------------------------------------------- rendering one voice

// Gives up (leaving `out` part-made) once `cancelled` says so, checked every few thousand samples.
void render_voice(const Voice& v, std::vector<double>& out, const std::function<bool()>& cancelled) {
  // Works in stages: envelope and oscillators sample by sample into `out`, then the voice's own
  // lowpass, then its highpass. `out` is overwritten, so the caller can reuse one buffer; even the
  // shortest voice gets one sample.
  const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(v.dur * kRate)));
  out.assign(n, 0.0);

  double attack = v.attack;
  double release = v.release;
  // Attack and release that do not fit are shrunk in proportion. With attack 0.3, release 0.1 and
  // dur 0.2 the scale is 0.5, giving 0.15 and 0.05, which just fill the voice.
  if (attack + release > v.dur) {
    const double scale = v.dur / (attack + release);
    attack *= scale;
    release *= scale;
  }
  // The exponent reaches -5 after `decay` seconds, so about 0.7% of the distance to the sustain
  // level is left by then.
  const double decay_step = v.decay > 0 ? std::exp(-5.0 / (v.decay * kRate)) : 0.0;
  double decay_level = 1.0;

  const bool gliding = v.freq_to > 0 && v.freq_to != v.freq;
  // glide = 0 means the pitch moves over the whole voice; a longer glide than the voice is cut to
  // its duration.
  const double glide_time = v.glide > 0 ? std::min(v.glide, v.dur) : v.dur;
  const std::size_t glide_n = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(glide_time * kRate)));
  // A constant ratio per sample makes the glide even in semitones rather than in hertz. From 220
  // to 440 Hz over 1000 samples the factor is 2^(1/1000).
  const double glide_step = gliding ? std::pow(v.freq_to / v.freq, 1.0 / static_cast<double>(glide_n)) : 1.0;
  double freq = v.freq;

  std::vector<Partial> partials = v.partials;
  // With no partials given, one default partial keeps the loops below producing a plain wave.
  if (partials.empty()) partials.push_back(Partial{});
  std::vector<double> partial_level(partials.size(), 1.0);
  // Partial decays use exponent -1, unlike the envelope's -5: after `decay` seconds a partial is
  // down to about 37%. They run from the first sample, attack included, and a decay of 0 keeps the
  // step at 1.
  std::vector<double> partial_step(partials.size(), 1.0);
  for (std::size_t p = 0; p < partials.size(); ++p)
    if (partials[p].decay > 0) partial_step[p] = std::exp(-1.0 / (partials[p].decay * kRate));

  const int unison = std::max(1, v.unison);
  std::vector<double> detune(unison, 1.0);
  // Copies are spread evenly from -detune to +detune cents: three copies with detune 10 get -10, 0
  // and 10. A single copy skips the loop, which would otherwise divide by zero.
  for (int u = 0; u < unison && unison > 1; ++u) {
    const double cents = -v.detune + 2.0 * v.detune * u / (unison - 1);
    detune[u] = std::exp2(cents / 1200.0);
  }
  // Unison copies start at spread phases so they do not sum into one loud spike.
  std::vector<double> phase(partials.size() * unison, 0.0);
  for (std::size_t p = 0; p < partials.size(); ++p)
    for (int u = 1; u < unison; ++u) {
      const double spread = 0.61803398875 * u;
      // Multiples of the golden ratio's fraction scatter well over the cycle: copy 1 starts near
      // 0.618, copy 2 near 0.236. Copy 0 keeps phase 0.
      phase[p * unison + u] = spread - std::floor(spread);
    }
  // Copies with unrelated phases add up in power, not amplitude, so the square root keeps loudness
  // about level: four copies are scaled by 0.5.
  const double unison_gain = 1.0 / std::sqrt(static_cast<double>(unison));
  // The parser's seeds come from an XOR and could be zero, which next_noise cannot use.
  std::uint32_t noise_state = v.seed ? v.seed : kNoiseSeed;

  for (std::size_t i = 0; i < n; ++i) {
    if ((i & 8191) == 8191 && cancelled && cancelled()) return;
    const double t = static_cast<double>(i) / kRate;

    double env;
    // Attack rises in a straight line. decay_level is left alone meanwhile, so the decay starts
    // from its full level when the attack ends.
    if (attack > 0 && t < attack) {
      env = t / attack;
    } else if (v.decay > 0) {
      env = v.sustain + (1.0 - v.sustain) * decay_level;
      decay_level *= decay_step;
    } else {
      // With no decay the envelope goes straight from the top of the attack to the sustain level.
      env = v.sustain;
    }
    // Time until the last sample, which gets exactly 0, so a voice with a release ends in silence.
    // Squaring makes the fall steep at first: halfway through the release the gain is a quarter.
    // It multiplies the envelope, whatever stage that is in.
    const double left = static_cast<double>(n - 1 - i) / kRate;
    if (release > 0 && left < release) {
      const double g = left / release;
      env *= g * g;
    }
    double tremolo = 1.0;
    // The quarter-cycle offset starts the tremolo at full level. Depth 0.5 then swings the gain
    // between 1 and 0.5 and does not boost it.
    if (v.tremolo_depth > 0) tremolo = 1.0 - v.tremolo_depth * 0.5 * (1.0 - sine()(v.tremolo_rate * t + 0.25));

    double f = freq;
    // Depth is in semitones and applied as an exponent, so the swing is equally wide in pitch
    // above and below. It changes f, not freq, so it does not disturb the glide.
    if (v.vibrato_depth > 0) f *= std::exp2(v.vibrato_depth / 12.0 * sine()(v.vibrato_rate * t));

    double s = 0.0;
    if (v.wave == Wave::noise) {
      s = noise_sample(noise_state);
    } else {
      for (std::size_t p = 0; p < partials.size(); ++p) {
        const double amp = partials[p].amp * partial_level[p];
        partial_level[p] *= partial_step[p];
        for (int u = 0; u < unison; ++u) {
          double& ph = phase[p * unison + u];
          const double dt = f * partials[p].ratio * detune[u] / kRate;
          // A partial at or above half the sample rate would alias to a wrong pitch, so it is
          // silent. Its phase still advances, ready for a glide or vibrato that brings it back
          // into range.
          if (dt < 0.5) s += amp * oscillate(v.wave, ph, dt, v.duty);
          ph += dt;
          ph -= std::floor(ph);
        }
      }
      s *= unison_gain;
    }
    out[i] = v.vol * env * tremolo * s;
    // After glide_n steps the frequency has reached freq_to and holds there.
    if (gliding && i < glide_n) freq *= glide_step;
  }

  // Number of one-pole stages in series, used by both the lowpass and the highpass of the voice.
  const int poles = std::clamp(v.poles, 1, 4);
  if (v.lowpass > 0) {
    const bool sweeping = v.lowpass_to > 0 && v.lowpass_to != v.lowpass;
    // The sweep covers the whole voice, again by a constant ratio per sample, so the cutoff moves
    // evenly in octaves. Without lowpass_to the coefficient is computed once.
    const double sweep_step = sweeping ? std::pow(v.lowpass_to / v.lowpass, 1.0 / static_cast<double>(n)) : 1.0;
    double cutoff = v.lowpass;
    double a = one_pole_coefficient(cutoff);
    std::array<double, 4> state{};
    for (std::size_t i = 0; i < n; ++i) {
      double x = out[i];
      for (int k = 0; k < poles; ++k) {
        // Each stage filters the output of the one before, so `x` has to be updated inside the
        // loop.
        state[k] += a * (x - state[k]);
        x = state[k];
      }
      out[i] = x;
      if (sweeping) {
        cutoff *= sweep_step;
        a = one_pole_coefficient(cutoff);
      }
    }
  }
  if (v.highpass > 0) {
    const double a = one_pole_coefficient(v.highpass);
    for (int k = 0; k < poles; ++k) {
      // A highpass is the input minus its lowpassed copy. Each pass starts from a fresh state and
      // works on the result of the previous pass.
      double low = 0.0;
      for (double& x : out) {
        low += a * (x - low);
        x -= low;
      }
    }
  }
}

// ---------------------------------------------------------------- whole-mix effects

int echo_taps(const Effect& e) {
  // Counts repeats until their level falls below the floor. Mix 0.35 with feedback 0.35 gives
  // 0.35, 0.1225, 0.0429, 0.0150, 0.0053 and 0.0018, then 0.0006 is dropped: 6 taps. The cap of 64
  // bounds the work for strong feedback, and a mix of 0 gives no taps.
  int taps = 0;
  double level = e.mix;
  while (taps < 64 && level >= kEchoFloor) {
    ++taps;
    level *= e.feedback;
  }
  return taps;
}

double echo_tail(const Recipe& recipe) {
  // Echoes run one after another, each repeating the output of the last, so their tails add up
  // before the cap is applied.
  double tail = 0.0;
  for (const Effect& e : recipe.effects)
    if (e.kind == EffectKind::echo) tail += e.delay * echo_taps(e);
  return std::min(tail, kMaxEchoTail);
}

// One-pole filter over the buffer. A looping sound is filtered circularly: a first lap only
// warms the filter up so the seam sees the same state as the rest of the loop.
void one_pole(std::vector<double>& buf, double cutoff, bool highpass, bool loop) {
  const double a = one_pole_coefficient(cutoff);
  double low = 0.0;
  if (loop)
    for (double x : buf) low += a * (x - low);
  for (double& x : buf) {
    low += a * (x - low);
    x = highpass ? x - low : low;
  }
}

void echo(std::vector<double>& buf, const Effect& e, bool loop) {
  const std::size_t n = buf.size();
  const std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(e.delay * kRate)));
  const int taps = echo_taps(e);
  // Repeats are taken from this untouched copy. Reading from `buf` would echo samples that already
  // contain echoes, on top of the levels worked out per tap.
  const std::vector<double> dry = buf;
  double level = e.mix;
  for (int k = 1; k <= taps; ++k, level *= e.feedback) {
    const std::size_t shift = d * static_cast<std::size_t>(k);
    // In a one-shot, a repeat that starts past the end is inaudible, and so are the later ones.
    if (!loop && shift >= n) break;
    for (std::size_t i = 0; i < n; ++i) {
      if (loop) {
        // Repeats wrap around the loop. Adding n before subtracting keeps the unsigned index from
        // going below zero: with n = 10, shift = 13 and i = 1 the source is (1 + 10 - 3) % 10 = 8.
        buf[i] += level * dry[(i + n - shift % n) % n];
      } else if (i >= shift) {
        buf[i] += level * dry[i - shift];
      }
    }
  }
}

// ---------------------------------------------------------------- parsing

struct Token {
  // The line is kept per word because a statement can span several lines and errors should point
  // at the word's own line.
  std::string text;
  int line = 0;
};

struct Statement {
  int line = 0;
  std::vector<Token> words;
};

// Splits the text into statements: a line starting in column one begins a statement, an
// indented line continues the previous one. A word starting with '#' comments out the rest
// of its line (so F#4 is a note, "# F#4" a comment).
std::vector<Statement> split_statements(std::string_view text, const std::string& file) {
  std::vector<Statement> out;
  int line_no = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a newline is still read; `pos` then passes the end and stops the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    // Accepts Windows line endings; otherwise the carriage return would stick to the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::vector<Token> words;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i >= line.size() || line[i] == '#') break;
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
      words.push_back({std::string(line.substr(i, j - i)), line_no});
      i = j;
    }
    // Blank and comment-only lines do not end a statement, so indented lines after them still
    // continue it. Past this check the line has at least one character, which line[0] below relies
    // on.
    if (words.empty()) continue;
    const bool continuation = line[0] == ' ' || line[0] == '\t';
    if (continuation) {
      if (out.empty())
        throw RecipeError(file, line_no, "indented line continues nothing (start a command in column one)");
      out.back().words.insert(out.back().words.end(), words.begin(), words.end());
    } else {
      out.push_back({line_no, std::move(words)});
    }
  }
  return out;
}

std::string number_text(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::optional<double> to_number(std::string_view text) {
  // std::from_chars is independent of the locale but does not accept a leading plus. The number
  // must use up the whole text, so "1.5x" is refused, and so are infinity and NaN.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The settings of one statement, read key by key; whatever is left unread at finish() was
// not a setting of that command.
class Settings {
 public:
  // Sorts the words after the command into values_ and notes_. Once notes= has appeared, words
  // without '=' are notes and key=value settings may still follow; before it, a bare word is an
  // error.
  Settings(const Statement& st, const std::string& file) : file_(file), command_(st.words[0]) {
    bool in_notes = false;
    for (std::size_t w = 1; w < st.words.size(); ++w) {
      const Token& tok = st.words[w];
      const std::size_t eq = tok.text.find('=');
      if (eq == std::string::npos) {
        if (!in_notes) fail(tok, "expected key=value, got '" + tok.text + "'");
        // A lone bar is a visual divider and adds no note.
        if (tok.text != "|") notes_.push_back(tok);
        continue;
      }
      const std::string key = tok.text.substr(0, eq);
      if (key.empty()) fail(tok, "missing setting name before '=' in '" + tok.text + "'");
      if (values_.count(key)) fail(tok, "'" + key + "' is given twice");
      Token value{tok.text.substr(eq + 1), tok.line};
      if (key == "notes") {
        in_notes = true;
        if (!value.text.empty()) notes_.push_back(value);
        // Only marks that notes= is present and where; the notes themselves are in notes_.
        values_[key] = Token{"", tok.line};
      } else {
        if (value.text.empty()) fail(tok, "'" + key + "' has no value");
        values_[key] = value;
      }
    }
  }

  [[noreturn]] void fail(const Token& at, const std::string& message) const {
    throw RecipeError(file_, at.line, message);
  }
  // Reports at the line of the command word, for faults that no single setting causes.
  [[noreturn]] void fail(const std::string& message) const { fail(command_, message); }

  bool has(const std::string& key) const { return values_.count(key) != 0; }
  const Token& token(const std::string& key) {
    // Marks the key as read, which finish() checks. The key must exist, since at() throws
    // otherwise; callers test has() first.
    used_.insert(key);
    return values_.at(key);
  }

  double number(const std::string& key, double fallback, double lo, double hi) {
    // The fallback is not range-checked. Callers use this to return 0 for "not given" where 0 is
    // outside the allowed range, as with lowpass.
    if (!has(key)) return fallback;
    const Token& t = token(key);
    const auto v = to_number(t.text);
    if (!v) fail(t, key + " must be a number, got '" + t.text + "'");
    check_range(t, key, *v, lo, hi);
    return *v;
  }

  int integer(const std::string& key, int fallback, int lo, int hi) {
    if (!has(key)) return fallback;
    const Token& t = token(key);
    const auto v = to_number(t.text);
    // Accepts "3.0" as well as "3". The range is checked before the cast, so the value fits an
    // int.
    if (!v || *v != std::floor(*v)) fail(t, key + " must be a whole number, got '" + t.text + "'");
    check_range(t, key, *v, lo, hi);
    return static_cast<int>(*v);
  }

  // "A:B", e.g. vibrato=5:0.3.
  std::pair<double, double> number_pair(const std::string& key, const char* shape, double lo1, double hi1, double lo2,
                                        double hi2) {
    // Unlike number(), this has no fallback, so the caller must check that the key is present.
    const Token& t = token(key);
    const std::size_t colon = t.text.find(':');
    std::optional<double> a, b;
    if (colon != std::string::npos) {
      a = to_number(std::string_view(t.text).substr(0, colon));
      b = to_number(std::string_view(t.text).substr(colon + 1));
    }
    if (!a || !b) fail(t, key + " must look like " + shape + ", got '" + t.text + "'");
    check_range(t, key + " rate", *a, lo1, hi1);
    check_range(t, key + " depth", *b, lo2, hi2);
    return {*a, *b};
  }

  Wave wave(Wave fallback) {
    if (!has("wave")) return fallback;
    const Token& t = token("wave");
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::sine},
                                                       {"square", Wave::square},
                                                       {"triangle", Wave::triangle},
                                                       {"saw", Wave::saw},
                                                       {"noise", Wave::noise}};
    const auto it = kWaves.find(t.text);
    if (it == kWaves.end()) fail(t, "unknown wave '" + t.text + "' (sine, square, triangle, saw or noise)");
    return it->second;
  }

  // partials=RATIO:AMP[:DECAY],...
  std::vector<Partial> partials() {
    std::vector<Partial> out;
    if (!has("partials")) return out;
    const Token& t = token("partials");
    std::string_view rest = t.text;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view item = rest.substr(0, comma);
      // Moves past the item just taken; with no comma left, `rest` becomes empty and the loop ends
      // after this item.
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
      std::vector<std::optional<double>> fields;
      std::string_view f = item;
      while (true) {
        const std::size_t colon = f.find(':');
        fields.push_back(to_number(f.substr(0, colon)));
        if (colon == std::string_view::npos) break;
        f = f.substr(colon + 1);
      }
      const bool ok = (fields.size() == 2 || fields.size() == 3) &&
                      std::all_of(fields.begin(), fields.end(), [](const auto& x) { return x.has_value(); });
      if (!ok)
        fail(t, "partials must look like RATIO:AMP[:DECAY],... e.g. 1:1,2.76:0.5:0.2, got '" + std::string(item) + "'");
      // A missing third field gives decay 0, which keeps the partial at a constant level.
      Partial p{*fields[0], *fields[1], fields.size() == 3 ? *fields[2] : 0.0};
      check_range(t, "partial ratio", p.ratio, 0.01, 64);
      check_range(t, "partial amp", p.amp, 0, 4);
      check_range(t, "partial decay", p.decay, 0, 60);
      out.push_back(p);
    }
    if (out.empty()) fail(t, "partials is empty");
    return out;
  }

  const std::vector<Token>& notes() {
    used_.insert("notes");
    return notes_;
  }

  void finish() const {
    // Call this after the last setting is read, or valid settings not yet read are reported as
    // unknown. The map is sorted, so the first unread key in alphabetical order is the one named.
    for (const auto& [key, tok] : values_)
      if (!used_.count(key)) fail(tok, "unknown setting '" + key + "' for " + command_.text);
  }

  const Token& command() const { return command_; }

 private:
  void check_range(const Token& t, const std::string& key, double v, double lo, double hi) const {
    if (v < lo || v > hi)
      fail(t, key + " must be between " + number_text(lo) + " and " + number_text(hi) + ", got " + number_text(v));
  }

  // A reference, so the label passed to the constructor must outlive this object.
  const std::string& file_;
  Token command_;
  std::map<std::string, Token> values_;
  std::set<std::string> used_;
  std::vector<Token> notes_;
};

// Sound and envelope settings shared by `tone` and `seq`.
Voice read_voice(Settings& s) {
  // Does not call finish(): the caller still has its own settings to read from the same statement.
  Voice v;
  v.wave = s.wave(Wave::sine);
  v.vol = s.number("vol", 0.5, 0, 4);
  v.attack = s.number("attack", 0.005, 0, 60);
  v.decay = s.number("decay", 0, 0, 60);
  v.sustain = s.number("sustain", 1, 0, 1);
  v.release = s.number("release", 0.05, 0, 60);
  if (s.has("vibrato")) {
    std::tie(v.vibrato_rate, v.vibrato_depth) = s.number_pair("vibrato", "RATE:SEMITONES e.g. 5:0.3", 0, 50, 0, 12);
  }
  if (s.has("tremolo")) {
    std::tie(v.tremolo_rate, v.tremolo_depth) = s.number_pair("tremolo", "RATE:DEPTH e.g. 8:0.5", 0, 100, 0, 1);
  }
  // For the filter settings 0 means off; the lower limit of 1 keeps a recipe from writing that
  // value itself.
  v.lowpass = s.number("lowpass", 0, 1, 22000);
  v.lowpass_to = s.number("lowpass_to", 0, 1, 22000);
  if (v.lowpass_to > 0 && v.lowpass == 0) s.fail(s.token("lowpass_to"), "lowpass_to needs a starting lowpass=");
  v.highpass = s.number("highpass", 0, 1, 22000);
  v.poles = s.integer("poles", 1, 1, 4);
  v.duty = s.number("duty", 0.5, 0.01, 0.99);
  v.glide = s.number("glide", 0, 0, 60);
  v.partials = s.partials();
  if (!v.partials.empty() && v.wave == Wave::noise)
    s.fail(s.token("partials"), "partials need a pitched wave, not noise");
  v.unison = s.integer("unison", 1, 1, 8);
  v.detune = s.number("detune", 0, 0, 100);
  return v;
}

// Twelve semitones double the frequency: 12 gives 880 Hz, and -9 (middle C) about 261.6 Hz.
double note_frequency(int semitone_from_a4) { return 440.0 * std::exp2(semitone_from_a4 / 12.0); }

struct Note {
  std::vector<int> pitches;  // semitones from A4; empty = rest
  bool hit = false;          // X: sounds at the seq's freq=
  double beats = 1;
  double velocity = 1;
};

// C5:1, F#4:0.5, Bb3:2@0.8, C4+E4+G4:4, R:1, X:0.5@0.6; the ":beats" part may be left out.
Note parse_note(const Token& tok, double default_beats, const Settings& s) {
  static const char* kShape = " (expected e.g. C5:1, F#4:0.5, Bb3:2@0.8, C4+E4+G4:4, R:1, X:0.5)";
  // s.fail throws, so no Note is really returned; the return type just lets callers write `return
  // bad(...)`.
  const auto bad = [&](const std::string& why) -> Note { s.fail(tok, "bad note '" + tok.text + "': " + why + kShape); };
  Note note;
  note.beats = default_beats;
  std::string_view text = tok.text;

  const std::size_t at = text.find('@');
  if (at != std::string_view::npos) {
    const auto vel = to_number(text.substr(at + 1));
    if (!vel || *vel < 0 || *vel > 4) return bad("velocity must be a number from 0 to 4");
    note.velocity = *vel;
    text = text.substr(0, at);
  }
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const auto beats = to_number(text.substr(colon + 1));
    if (!beats || *beats <= 0 || *beats > 64) return bad("length must be a number of beats above 0");
    note.beats = *beats;
    text = text.substr(0, colon);
  }
  if (text == "R") return note;
  if (text == "X") {
    note.hit = true;
    return note;
  }
  // Octave numbers change at C, not at A, so C to G lie below the A of the same octave and have
  // negative offsets.
  static constexpr int kLetter[7] = {0, 2, -9, -7, -5, -4, -2};  // A B C D E F G relative to A
  while (!text.empty()) {
    const std::size_t plus = text.find('+');
    std::string_view name = text.substr(0, plus);
    text = plus == std::string_view::npos ? std::string_view{} : text.substr(plus + 1);
    if (plus != std::string_view::npos && text.empty()) return bad("chord ends with '+'");
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return bad("a note starts with A to G (capital)");
    int semis = kLetter[name[0] - 'A'];
    name.remove_prefix(1);
    if (!name.empty() && name[0] == '#') {
      ++semis;
      name.remove_prefix(1);
    } else if (!name.empty() && name[0] == 'b') {
      --semis;
      name.remove_prefix(1);
    }
    if (name.size() != 1 || name[0] < '0' || name[0] > '9') return bad("octave must be one digit 0-9");
    const int octave = name[0] - '0';
    // Bb3: B is 2, the flat makes it 1, and octave 3 subtracts 12, giving -11 semitones or about
    // 233 Hz.
    note.pitches.push_back(semis + (octave - 4) * 12);
  }
  return note;
}

struct Header {
  // Beats per minute from the sound line; 0 means none was given, and settings counted in beats
  // test for that.
  double tempo = 0;
};

void parse_sound(Settings& s, Recipe& r, Header& h) {
  // The caller runs finish() for this command; the other parse functions do it themselves. A
  // length left at 0 tells frame_count to derive it from the voices.
  h.tempo = s.number("tempo", 0, 20, 1000);
  const bool has_length = s.has("length");
  const bool has_beats = s.has("beats");
  if (has_length && has_beats) s.fail(s.token("beats"), "give length= or beats=, not both");
  r.length = s.number("length", 0, 0.01, 600);
  if (has_beats) {
    const double beats = s.number("beats", 0, 0.25, 4096);
    if (h.tempo == 0) s.fail(s.token("beats"), "beats= needs tempo= on the sound line");
    // 8 beats at tempo 120 last 8 * 60 / 120 = 4 seconds.
    r.length = beats * 60.0 / h.tempo;
  }
  r.loop = s.integer("loop", 0, 0, 1) == 1;
  // The loop length is the point where voices and echoes wrap, so it must be stated rather than
  // derived from the tails.
  if (r.loop && r.length == 0) s.fail("loop=1 needs length= or beats=");
  r.peak_db = s.number("peak", -3, -40, 0);
  r.fade = s.number("fade", 0.005, 0, 1);
}

// start= in seconds or at= in beats (which needs a tempo).
double read_start(Settings& s, double tempo) {
  // With at=, the tempo turns beats into seconds: at=2 at tempo 120 starts at 1 second. The caller
  // picks the tempo, so a seq passes its own.
  if (s.has("start") && s.has("at")) s.fail(s.token("at"), "give start= or at=, not both");
  if (s.has("at")) {
    const double beats = s.number("at", 0, 0, 100000);
    if (tempo == 0) s.fail(s.token("at"), "at= counts beats and needs a tempo");
    return beats * 60.0 / tempo;
  }
  return s.number("start", 0, 0, 600);
}

void parse_tone(Settings& s, Recipe& r, const Header& h) {
  Voice v = read_voice(s);
  v.start = read_start(s, h.tempo);
  v.freq = s.number("freq", 440, 1, 20000);
  v.dur = s.number("dur", 0.1, 0.001, 120);
  if (s.has("to") && s.has("bend")) s.fail(s.token("bend"), "give to= or bend=, not both");
  v.freq_to = s.number("to", 0, 1, 20000);
  // bend= is an interval in semitones from freq: bend=12 on 440 Hz ends at 880 Hz.
  if (s.has("bend")) v.freq_to = v.freq * std::exp2(s.number("bend", 0, -48, 48) / 12.0);
  const int repeat = s.integer("repeat", 1, 1, 1000);
  // Repeats follow back to back unless every= says otherwise; a value shorter than dur makes them
  // overlap.
  const double every = s.number("every", v.dur, 0.001, 60);
  // Checked here for a clearer message than the "unknown setting" finish() would give.
  if (s.has("notes")) s.fail(s.token("notes"), "notes= belongs to seq, not tone");
  s.finish();
  for (int k = 0; k < repeat; ++k) {
    Voice copy = v;
    copy.start = v.start + k * every;
    r.voices.push_back(std::move(copy));
  }
}

void parse_seq(Settings& s, Recipe& r, const Header& h) {
  const Voice base = read_voice(s);
  // A tempo on the seq overrides the one on the sound line, for its at= as well as its notes.
  const double tempo = s.number("tempo", h.tempo, 20, 1000);
  if (tempo == 0) s.fail("seq needs tempo= (here or on the sound line)");
  const double beat = 60.0 / tempo;
  const double start = read_start(s, tempo);
  // Share of a note's beats that actually sounds. Below 1 leaves a gap before the next note; above
  // 1 lets notes overlap.
  const double gate = s.number("gate", 0.9, 0.05, 4);
  const double transpose = s.number("transpose", 0, -48, 48);
  const double default_beats = s.number("len", 1, 0.01, 64);
  const double hit_freq = s.number("freq", 440, 1, 20000);
  const double bend = s.number("bend", 0, -48, 48);
  const int repeat = s.integer("repeat", 1, 1, 1000);
  if (!s.has("notes")) s.fail("seq needs notes=");
  std::vector<Note> notes;
  for (const Token& t : s.notes()) notes.push_back(parse_note(t, default_beats, s));
  if (notes.empty()) s.fail(s.token("notes"), "notes= is empty");
  s.finish();

  // Not reset between repeats, so each round starts where the previous one ended.
  double pos = 0;  // beats
  for (int k = 0; k < repeat; ++k) {
    for (const Note& n : notes) {
      std::vector<double> freqs;
      // Hits use freq= directly and are not transposed. A rest leaves `freqs` empty, adds no voice
      // and just moves the position on.
      if (n.hit) freqs.push_back(hit_freq);
      for (int p : n.pitches) freqs.push_back(note_frequency(p) * std::exp2(transpose / 12.0));
      for (double f : freqs) {
        Voice v = base;
        // Notes of a chord share the same start. At tempo 120, a note of 1 beat with gate 0.9
        // sounds for 1 * 0.5 * 0.9 = 0.45 seconds.
        v.start = start + pos * beat;
        v.dur = n.beats * beat * gate;
        v.freq = std::min(f, 20000.0);
        v.vol = base.vol * n.velocity;
        if (bend != 0) v.freq_to = v.freq * std::exp2(bend / 12.0);
        r.voices.push_back(std::move(v));
      }
      // Advances by the full beats, not the gated duration, so gate does not change the rhythm.
      pos += n.beats;
    }
  }
}

void parse_filter(Settings& s, Recipe& r, EffectKind kind) {
  Effect e;
  e.kind = kind;
  if (!s.has("cutoff")) s.fail("needs cutoff=");
  e.cutoff = s.number("cutoff", 0, 1, 22000);
  e.poles = s.integer("poles", 1, 1, 4);
  s.finish();
  // Effects act on the whole mix in the order they are appended here, wherever they stand among
  // the tone and seq lines.
  r.effects.push_back(e);
}

void parse_echo(Settings& s, Recipe& r) {
  Effect e;
  e.kind = EffectKind::echo;
  if (!s.has("delay")) s.fail("needs delay=");
  e.delay = s.number("delay", 0, 0.001, 2);
  e.feedback = s.number("feedback", 0.35, 0, 0.95);
  e.mix = s.number("mix", 0.35, 0, 1);
  s.finish();
  r.effects.push_back(e);
}

}  // namespace

// ---------------------------------------------------------------- public

Recipe parse_recipe(std::string_view text, const std::string& file_label, std::string name) {
  Recipe recipe;
  recipe.name = std::move(name);
  Header header;
  const std::vector<Statement> statements = split_statements(text, file_label);
  bool first = true;
  for (const Statement& st : statements) {
    Settings s(st, file_label);
    const std::string& cmd = st.words[0].text;
    if (cmd == "sound") {
      // `first` turns false after any statement, so this also refuses a second sound line. The
      // line is optional; without it the defaults of Recipe apply and there is no tempo.
      if (!first) s.fail("'sound' must be the first line of the recipe");
      parse_sound(s, recipe, header);
      s.finish();
    } else if (cmd == "tone") {
      parse_tone(s, recipe, header);
    } else if (cmd == "seq") {
      parse_seq(s, recipe, header);
    } else if (cmd == "lowpass") {
      parse_filter(s, recipe, EffectKind::lowpass);
    } else if (cmd == "highpass") {
      parse_filter(s, recipe, EffectKind::highpass);
    } else if (cmd == "echo") {
      parse_echo(s, recipe);
    } else {
      s.fail("unknown command '" + cmd + "' (sound, tone, seq, lowpass, highpass or echo)");
    }
    first = false;
  }
  if (recipe.voices.empty()) {
    const int line = statements.empty() ? 1 : statements.back().words.back().line;
    throw RecipeError(file_label, line, "recipe makes no sound (add a tone or seq line)");
  }
  // Noise seeds depend only on each voice's place in the recipe.
  for (std::size_t i = 0; i < recipe.voices.size(); ++i)
    recipe.voices[i].seed = kNoiseSeed ^ static_cast<std::uint32_t>((i + 1) * 2654435761u);
  return recipe;
}

Recipe load_recipe(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as stored; split_statements deals with carriage returns.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError(path.string(), 0, "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string body = text.str();
  // Every recipe line ends with a newline, so a file that stops inside a line was cut
  // off (a failed copy or save); what is left would still build, as a wrong sound.
  if (!body.empty() && body.back() != '\n') {
    // The unfinished line comes after the last newline, so its number is the newline count plus
    // one. An empty file passes this check and fails in parse_recipe as making no sound.
    const int last_line = 1 + static_cast<int>(std::count(body.begin(), body.end(), '\n'));
    throw RecipeError(path.string(), last_line, "the file ends inside this line: it looks cut off");
  }
  return parse_recipe(body, path.string(), path.stem().string());
}

std::size_t frame_count(const Recipe& recipe) {
  // A stated length wins, and later audio is cut off or, in a loop, wrapped. Otherwise the sound
  // lasts until its latest voice ends, plus the echo tail.
  double seconds = recipe.length;
  if (seconds <= 0) {
    for (const Voice& v : recipe.voices) seconds = std::max(seconds, v.start + v.dur);
    seconds += echo_tail(recipe);
  }
  // The tiny subtraction stops floating-point error from adding a frame: 1000.0000000001 would
  // otherwise round up to 1001.
  return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(seconds * kRate - 1e-6)));
}

// An empty function means the render cannot be cancelled.
std::vector<float> render(const Recipe& recipe) { return render(recipe, {}); }

std::vector<float> render(const Recipe& recipe, const std::function<bool()>& cancelled) {
  const std::size_t n = frame_count(recipe);
  std::vector<double> mix(n, 0.0);
  std::vector<double> voice;
  for (const Voice& v : recipe.voices) {
    // An empty result means cancelled; a finished render has at least one sample because
    // frame_count returns at least 1.
    if (cancelled && cancelled()) return {};
    render_voice(v, voice, cancelled);
    // render_voice does not report that it stopped early, so ask again before a part-made voice
    // reaches the mix.
    if (cancelled && cancelled()) return {};
    const std::size_t first = static_cast<std::size_t>(std::llround(v.start * kRate));
    for (std::size_t i = 0; i < voice.size(); ++i) {
      std::size_t at = first + i;
      if (recipe.loop) {
        // A voice running past the end of a loop continues at its start: with n = 1000, index 1050
        // lands on 50.
        at %= n;
      } else if (at >= n) {
        break;
      }
      mix[at] += voice[i];
    }
  }
  for (const Effect& e : recipe.effects) {
    if (cancelled && cancelled()) return {};
    switch (e.kind) {
      case EffectKind::lowpass:
      case EffectKind::highpass:
        // Each pole is one more pass over the mix, which steepens the filter.
        for (int k = 0; k < e.poles; ++k) one_pole(mix, e.cutoff, e.kind == EffectKind::highpass, recipe.loop);
        break;
      case EffectKind::echo:
        echo(mix, e, recipe.loop);
        break;
    }
  }
  one_pole(mix, kDcBlockHz, true, recipe.loop);

  // Loops get no fade, as it would cut a dip into the seam. It comes after the filters because
  // they could move the last samples away from zero again.
  if (!recipe.loop && recipe.fade > 0) {
    const std::size_t fade_n = std::min(n, static_cast<std::size_t>(std::llround(recipe.fade * kRate)));
    // Counts back from the end: i = 0 is the last sample and becomes exactly 0, with gain rising
    // towards 1 further in.
    for (std::size_t i = 0; i < fade_n; ++i) mix[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade_n);
  }

  double peak = 0.0;
  for (double x : mix) peak = std::max(peak, std::abs(x));
  // Scales the loudest sample to peak_db below full scale: -3 dB is about 0.708, so a mix peaking
  // at 2.0 gets a gain of about 0.354. It is measured after the fade so the target is met by the
  // final samples. A practically silent mix gets gain 0 rather than a division by almost nothing.
  const double gain = peak > 1e-12 ? std::pow(10.0, recipe.peak_db / 20.0) / peak : 0.0;
  std::vector<float> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(mix[i] * gain);
  return out;
}

std::vector<std::uint8_t> encode_wav(const std::vector<float>& samples) {
  // Two bytes per sample, after a header of 44 bytes.
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(data_bytes));
  std::size_t at = 0;
  // Writes the low `bytes` bytes of `v`, lowest first, as WAV requires, whatever the machine's own
  // byte order.
  const auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(t[i]);
  };
  tag("RIFF");
  // The RIFF size leaves out the first 8 bytes, so it is the other 36 header bytes plus the data.
  put(36 + data_bytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kSampleRate, 4);
  put(kSampleRate * 2, 4);  // bytes per second
  put(2, 2);                // bytes per frame
  put(16, 2);
  tag("data");
  put(data_bytes, 4);
  for (float s : samples) {
    // Clamping keeps the value inside 16 bits; full scale maps to 32767 and -32767.
    const double v = std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0;
    // Going through uint16_t keeps the two's complement bit pattern: -1 becomes 0xFFFF.
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))), 2);
  }
  return out;
}

DirectoryResult synthesise_directory(const std::filesystem::path& recipe_dir, const std::filesystem::path& out_dir) {
  namespace fs = std::filesystem;
  DirectoryResult result;
  std::error_code ec;
  // The error_code overload reports failure as false instead of throwing, so a missing folder ends
  // up in result.errors.
  if (!fs::is_directory(recipe_dir, ec)) {
    result.errors.push_back(recipe_dir.string() + ": not a folder of recipes");
    return result;
  }
  std::vector<fs::path> recipes;
  for (const auto& entry : fs::directory_iterator(recipe_dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".sfx") recipes.push_back(entry.path());
  // Directory order is unspecified; sorting makes the build and its messages come out in the same
  // order for the same files.
  std::sort(recipes.begin(), recipes.end());

  fs::create_directories(out_dir, ec);
  if (ec) {
    result.errors.push_back(out_dir.string() + ": cannot create the folder (" + ec.message() + ")");
    return result;
  }
  for (const fs::path& path : recipes) {
    // Inside the loop, so one broken recipe is recorded and the rest are still built.
    try {
      const Recipe recipe = load_recipe(path);
      const std::vector<std::uint8_t> wav = encode_wav(render(recipe));
      const fs::path target = out_dir / (recipe.name + ".wav");
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
      if (!out) {
        result.errors.push_back(target.string() + ": cannot write the sound");
        continue;
      }
      result.written.push_back(recipe.name);
    } catch (const RecipeError& e) {
      result.errors.push_back(e.what());
      // No sound from an earlier build stands in for the broken recipe.
      fs::remove(out_dir / (path.stem().string() + ".wav"), ec);
    }
  }
  return result;
}

}  // namespace sh::synth
