/*
 * Builds markup by surrounding a message with an opening and a closing tag; the public wrappers
 * all end in Wrap, which returns a new string.
 */
#include "util/StringLoggingExtensions.h"

#include <array>

namespace game {
namespace {

// Indexed by the numeric value of Colors, so the order must match the enumeration: lime is 10 in
// both.
constexpr std::array<std::string_view, 21> kColorNames = {
    "aqua",    "black",  "blue", "brown", "cyan",   "darkblue", "fuchsia", "green", "grey",  "lightblue", "lime",
    "magenta", "maroon", "navy", "olive", "purple", "red",      "silver",  "teal",  "white", "yellow",
};

std::string Wrap(std::string_view open, std::string_view message, std::string_view close) {
  std::string out;
  out.reserve(open.size() + message.size() + close.size());
  out.append(open).append(message).append(close);
  return out;
}

}  // namespace

std::string_view StringLoggingExtensions::ColorName(Colors color) {
  // A negative value converts to a huge unsigned index, so the single upper-bound test rejects it
  // too.
  const auto i = static_cast<size_t>(color);
  return i < kColorNames.size() ? kColorNames[i] : std::string_view{};
}

std::string StringLoggingExtensions::Colored(std::string_view message, Colors color) {
  return Colored(message, ColorName(color));
}

std::string StringLoggingExtensions::Colored(std::string_view message, std::string_view colorCode) {
  // The temporary opening tag lives until Wrap has copied it into the result.
  return Wrap("<color=" + std::string(colorCode) + ">", message, "</color>");
}

std::string StringLoggingExtensions::Sized(std::string_view message, int32_t size) {
  return Wrap("<size=" + std::to_string(size) + ">", message, "</size>");
}

std::string StringLoggingExtensions::Bold(std::string_view message) { return Wrap("<b>", message, "</b>"); }

std::string StringLoggingExtensions::Italics(std::string_view message) { return Wrap("<i>", message, "</i>"); }

}  // namespace game
