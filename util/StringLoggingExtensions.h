// Rich-text wrappers for log lines and labels: colour, size, bold and italics in the
// markup the log keeps and the labels draw (<color=red>..</color>, <size=20>..</size>,
// <b>..</b>, <i>..</i>). Pure functions of their arguments; usable at any time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The colour words the colour wrapper writes; the name of each value is the word.
enum class Colors : int32_t {
  aqua,
  black,
  blue,
  brown,
  cyan,
  darkblue,
  fuchsia,
  green,
  grey,
  lightblue,
  lime,
  magenta,
  maroon,
  navy,
  olive,
  purple,
  red,
  silver,
  teal,
  white,
  yellow,
};

class StringLoggingExtensions {
 public:
  // The colour word of `color` ("lime"); "" for a value outside the enumeration.
  static std::string_view ColorName(Colors color);

  // "<color=NAME>message</color>".
  static std::string Colored(std::string_view message, Colors color);
  // "<color=CODE>message</color>", the code as given ("#ff8800", "orange").
  static std::string Colored(std::string_view message, std::string_view colorCode);
  // "<size=N>message</size>".
  static std::string Sized(std::string_view message, int32_t size);
  // "<b>message</b>".
  static std::string Bold(std::string_view message);
  // "<i>message</i>".
  static std::string Italics(std::string_view message);
};

}  // namespace game
