// Shared set-up of the fuzz targets: one headless engine per process with a memory-only
// store, the game's components registered, and the log kept off the terminal (a fuzz run
// feeds millions of bad inputs; their error lines are expected and would drown the report).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sh {
class Engine;
}

namespace fuzz {

// The process's engine, made at the first call.
sh::Engine& engine();

inline std::string text_of(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
