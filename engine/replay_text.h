// The words and numbers of a replay file, shared by its recorder, reader and player.
#pragma once

#include <string>
#include <vector>

namespace sh::replay_text {

// A number that reads back as the same float ("%.9g").
std::string number(double v);
// A finite float, the whole text.
bool read_float(const std::string& text, float& out);
// A whole number, the whole text.
bool read_int(const std::string& text, long long& out);
// The words of a line: separated by spaces; a word in "quotes" may hold anything, escaped
// as quote_replay_text (engine/replay.h) escapes it. False, with `error`, when a quote is
// not closed or an escape is unknown.
bool words(const std::string& line, std::vector<std::string>& out, std::string& error);
std::string first_word(const std::string& line);
// The pointer events' letters: down, move, up, wheel.
inline constexpr const char* kPointerKinds = "dmuw";

}  // namespace sh::replay_text
