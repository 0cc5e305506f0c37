#include "platform/random.h"

#include <algorithm>

namespace sh {

int Random::range(int min, int max_excluded) {
  if (max_excluded <= min) return min;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max_excluded) - min);
  // Multiply-and-shift with rejection of the few low products that would favour some
  // results (Lemire), so every value is equally likely.
  uint64_t product = static_cast<uint64_t>(engine_()) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(engine_()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float Random::float_at_step(uint32_t step, float min, float max) {
  if (min > max) std::swap(min, max);
  if (step == 0) return min;
  if (step >= kFloatSteps - 1) return max;
  const double t = static_cast<double>(step) / static_cast<double>(kFloatSteps - 1);
  const double v = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
  return std::clamp(static_cast<float>(v), min, max);
}

float Random::range(float min, float max) {
  // The top 24 bits of one draw pick the step.
  return float_at_step(engine_() >> 8, min, max);
}

}  // namespace sh
