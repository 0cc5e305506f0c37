// Every saved key the game reads is read here, by the kind of value the key means. A store
// can hold a key in another kind than the game wrote it: an older build, a tool, a damaged
// file. What a value plainly says is taken for it; anything else is mended to the key's
// default, written back in the key's own kind and told in one log line that names the key,
// what was found and the value used. A missing key is never mended: the reads say it is
// missing and the caller decides (a first run, a default).
//
// Kinds:
//   Whole    an integer from lo to hi. A real number is taken rounded, a text for the
//            number it says (" 340", "1e3"); out of range goes to the nearest end; anything
//            else is `fallback`. An integer, or a real that is a whole number in range, is
//            read silently; every other value is mended.
//   Real     a finite real number. An integer is read silently; numeric text is taken for
//            its number; text that says no number, NaN or an infinity is `fallback`.
//   Text     a text. A number is taken as its decimal text.
//   Flag     something earned or done (a bought upgrade, the tutorial passed, a mode tried,
//            the game rated). Only a value that is plainly 0 (the integer 0, the real 0, the
//            text "0") means not; any other value means owned, so a value of an odd kind never
//            takes away what the player has. Missing means not.
//   Presence owned by the key's presence alone, whatever it holds (an odd value is told and
//            written back as 1).
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>

namespace sh {
class Prefs;
}

namespace game {

// Whole{} is a count: 0 and up, 0 when unreadable.
struct Whole {
  int lo = 0, hi = INT_MAX, fallback = 0;
};
struct Real {
  float fallback;
};
struct Text {
  std::string fallback;
};
struct Flag {};
struct Presence {};

std::optional<int> ReadSaved(sh::Prefs& store, std::string_view key, const Whole& kind);
std::optional<float> ReadSaved(sh::Prefs& store, std::string_view key, const Real& kind);
std::optional<std::string> ReadSaved(sh::Prefs& store, std::string_view key, const Text& kind);
bool ReadSaved(sh::Prefs& store, std::string_view key, Flag);
bool ReadSaved(sh::Prefs& store, std::string_view key, Presence);

}  // namespace game
