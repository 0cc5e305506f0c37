// stackhouse_synth RECIPE_DIR OUT_DIR
//
// Makes every sound of Stackhouse at build time: each RECIPE_DIR/<name>.sfx becomes
// OUT_DIR/<name>.wav (16-bit PCM, mono, 44100 Hz). No recorded sound ships with the game.
// A recipe that cannot be read is reported as "FILE:LINE: message" on standard error and
// skipped; every other recipe is still written, and the program then exits with status 1 so
// the build stops. Output is deterministic: noise uses fixed per-voice seeds.
//
// ---------------------------------------------------------------- the .sfx recipe language
//
// One command per line, settings as key=value. An indented line continues the line above
// (handy for long note lists). A word starting with '#' comments out the rest of the line.
// Every line, the last one too, ends with a newline: a file that stops inside a line is
// reported as cut off instead of building what is left of it.
// Times are seconds, frequencies Hz, volumes linear (the whole sound is normalised anyway).
//
//   sound length=S | beats=B tempo=BPM  loop=0|1  peak=-3  fade=0.005
//       Optional, and then the first line. length= (or beats= at tempo=) fixes the length;
//       without it the sound lasts until its last voice and echoes end. loop=1 makes music:
//       voices that run past the end wrap round to the start and filters/echo run
//       circularly, so the end flows into the start without a click. peak= is the
//       normalised peak in dBFS; fade= the closing fade of one-shot sounds. tempo= is
//       inherited by every seq and by at=.
//
//   tone freq=440 dur=0.1 start=0 | at=BEATS  to=HZ | bend=SEMITONES  glide=S
//        repeat=N every=S  + voice settings
//       One sounding event. to=/bend= glide the pitch (exponentially) over glide= seconds,
//       or over the whole tone. repeat= plays it N times, every= seconds apart.
//
//   seq tempo=BPM start=0 | at=BEATS  gate=0.9 transpose=0 len=1 repeat=1 freq=440
//       bend=SEMITONES  + voice settings  notes=NOTE NOTE ...
//       A melody, bass line or drum pattern. Notes: C5:1  F#4:0.5  Bb3:2  (name, optional
//       # or b, octave digit, ':' beats; A4 = 440 Hz), chords C4+E4+G4:4, rests R:1, X:1 a
//       hit at freq= (for drums), '@0.7' after a note scales its volume, a lone '|' is a bar
//       line and ignored. Without ':beats' a note lasts len= beats. Each note sounds for
//       gate x its length (above 1 it overlaps the next note: legato pads); bend= glides
//       every note by that many semitones. repeat= plays the whole list N times back to back.
//
//   voice settings (tone and seq):
//       wave=sine|square|triangle|saw|noise   vol=0.5   duty=0.5 (square)
//       attack=0.005 decay=0 sustain=1 release=0.05   envelope: linear rise, exponential
//           fall towards sustain over about decay= seconds, fade to silence over the last
//           release= seconds of the voice (a voice never sounds past its dur)
//       vibrato=RATE:SEMITONES   tremolo=RATE:DEPTH(0..1)
//       lowpass=HZ lowpass_to=HZ (cutoff sweeps over the voice)  highpass=HZ  poles=1..4
//       partials=RATIO:AMP[:DECAY],...  overtones of the wave (bells: 1:1,2.76:0.5:0.3)
//       unison=1..8 detune=CENTS        detuned copies for a wider, softer sound
//
//   lowpass cutoff=HZ poles=1        one-pole filter(s) over the whole mix, in recipe order
//   highpass cutoff=HZ poles=1
//   echo delay=S feedback=0.35 mix=0.35
//       Repeats every delay= seconds, the first at mix=, each next one x feedback=.
//
// After the effects every sound passes a 12 Hz DC blocker and is normalised to peak=.
#include <cstdio>
#include <filesystem>

#include "tools/synth/synth_lib.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stackhouse_synth RECIPE_DIR OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path recipes = argv[1];
  const std::filesystem::path out = argv[2];
  const sh::synth::DirectoryResult result = sh::synth::synthesise_directory(recipes, out);
  for (const std::string& error : result.errors) std::fprintf(stderr, "%s\n", error.c_str());
  if (result.written.empty() && result.errors.empty()) {
    std::fprintf(stderr, "%s: no .sfx recipes found\n", recipes.string().c_str());
    return 1;
  }
  std::printf("stackhouse_synth: wrote %zu sounds to %s\n", result.written.size(), out.string().c_str());
  return result.errors.empty() ? 0 : 1;
}
