// Small WAV files for tests of audio sources (the silent backend reads their length).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace sh::test {

// Writes a silent 16-bit mono WAV of `seconds` at 1000 Hz.
inline void WriteWav(const std::filesystem::path& path, float seconds) {
  const uint32_t rate = 1000, samples = static_cast<uint32_t>(seconds * rate), data = samples * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + data);
  f.write("WAVE", 4);
  f.write("fmt ", 4);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  for (uint32_t i = 0; i < samples; ++i) u16(0);
}

}  // namespace sh::test
