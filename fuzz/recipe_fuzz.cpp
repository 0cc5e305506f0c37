// A sound recipe: parsed, and when it parses, rendered (bounded in length) and encoded.
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/synth/synth_lib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16 * 1024) return -1;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    sh::synth::Recipe recipe = sh::synth::parse_recipe(text, "fuzz.sfx", "fuzz");
    if (sh::synth::frame_count(recipe) > 4 * sh::synth::kSampleRate) return 0;  // long sounds only cost time
    const auto samples = sh::synth::render(recipe);
    for (float s : samples)
      if (!std::isfinite(s) || s < -1.0001f || s > 1.0001f) std::abort();
    sh::synth::encode_wav(samples);
  } catch (const sh::synth::RecipeError&) {}
  return 0;
}
