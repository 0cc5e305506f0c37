// The saved date-and-time text ("VremeQuit"): whatever the file holds, reading it either
// fails or gives a date that formats and reads back to itself.
#include <cstdlib>
#include <string>

#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256) return -1;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = sh::parse_general(text);
  if (!parsed) return 0;
  const std::string again = sh::format_general(*parsed);
  const auto reread = sh::parse_general(again);
  if (!reread || sh::format_general(*reread) != again) std::abort();
  return 0;
}
