// Shared reading of the game's two XML tables.
#pragma once

#include <optional>
#include <string>

#include "platform/xml.h"

namespace game {

// The whole text of the first child element `name` of `node`; empty when missing.
std::optional<std::string> ChildText(const sh::XmlNode& node, const char* name);
// The same read as a decimal integer; empty when missing or not a number.
std::optional<int> ChildInt(const sh::XmlNode& node, const char* name);

}  // namespace game
