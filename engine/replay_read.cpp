// Reading a replay file (engine/replay.h).
#include "engine/replay.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/replay_text.h"
#include "platform/clock.h"

#ifndef STACKHOUSE_VERSION
// Used when the build defines no version. parse_replay() compares the version exactly, so a replay
// has to carry this same text to be played back.
#define STACKHOUSE_VERSION "0"
#endif
#ifndef STACKHOUSE_COMMIT
#define STACKHOUSE_COMMIT "unknown"
#endif

namespace sh {

const char* build_version() { return STACKHOUSE_VERSION; }
const char* build_commit() { return STACKHOUSE_COMMIT; }

using replay_text::kPointerKinds;
using replay_text::number;
using replay_text::read_float;
using replay_text::read_int;
using replay_text::words;

// ---- reading ----------------------------------------------------------------------------

std::optional<Replay> parse_replay(const std::string& text, const std::string& name, std::string& error,
                                   std::string* warning) {
  // Reads line by line in two stages: start lines fill r.start until "run", then the run's lines
  // fill the frames and ad calls. The first bad line ends the reading with no Replay at all.
  Replay r;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool body = false, have_version = false, have_scene = false, have_seed = false, have_clock = false;
  std::vector<std::string> pending;  // lines before the next frame
  std::vector<std::string> w;
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(n) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++n;
    if (n == 1) {
      if (line.rfind("stackhouse-replay ", 0) != 0)
        return fail("not a Stackhouse replay (it starts with \"stackhouse-replay 1\")");
      long long format = 0;
      // The prefix with its space is 18 characters long, so the rest of the line is the format
      // number.
      if (!read_int(line.substr(18), format)) return fail("the replay's format is not a number");
      if (format != kReplayFormat)
        return fail("a replay of format " + std::to_string(format) + "; this game reads format " +
                    std::to_string(kReplayFormat));
      continue;
    }
    if (line.empty()) continue;
    // words() leaves its reason in error; passing error to fail() works because the whole message
    // is built before error is overwritten.
    if (!words(line, w, error)) return fail(error);
    const std::string& k = w[0];
    auto args = [&](size_t least, size_t most) { return w.size() - 1 >= least && w.size() - 1 <= most; };
    if (!body) {
      if (k == "version" && args(1, 1)) {
        r.start.version = w[1];
        have_version = true;
        if (r.start.version != build_version())
          return fail("this replay was recorded by Stackhouse " + r.start.version + "; this is Stackhouse " +
                      build_version() + ", which cannot play it back");
      } else if (k == "commit" && args(1, 1)) {
        r.start.commit = w[1];
        // A different commit only warns, unlike a different version, and a caller that passes no
        // warning string is simply not told.
        if (warning && r.start.commit != build_commit())
          *warning = name + ":" + std::to_string(n) + ": recorded by commit " + r.start.commit + ", this is " +
                     build_commit() + " (the same version: played back, but it may go another way)";
      } else if (k == "scene" && args(1, 1)) {
        r.start.scene = w[1];
        have_scene = true;
      } else if (k == "seed" && args(1, 1)) {
        long long s = 0;
        // Read into a wider type so that a seed beyond 32 bits is refused here rather than cut
        // down by the cast.
        if (!read_int(w[1], s) || s < 0 || s > 0xffffffffLL)
          return fail("the seed is a whole number from 0 to 4294967295");
        r.start.seed = static_cast<uint32_t>(s);
        have_seed = true;
      } else if (k == "step" && args(1, 1)) {
        if (!read_float(w[1], r.start.step) || !(r.start.step > 0.f && r.start.step <= 1.f))
          return fail("the step is a number of seconds above 0, at most 1");
      } else if (k == "set" && args(1, 1)) {
        r.start.settings.push_back(w[1]);
      } else if (k == "assets" && args(1, 1)) {
        r.start.assets = w[1];
      } else if (k == "store" && args(3, 3)) {
        const std::string& type = w[1];
        if (type == "int") {
          long long v = 0;
          if (!read_int(w[3], v) || v < INT32_MIN || v > INT32_MAX)
            return fail("'" + w[3] + "' is not a 32-bit integer");
          r.start.store.emplace_back(w[2], static_cast<int>(v));
        } else if (type == "float") {
          float v = 0;
          if (!read_float(w[3], v)) return fail("'" + w[3] + "' is not a finite number");
          r.start.store.emplace_back(w[2], v);
        } else if (type == "string") {
          r.start.store.emplace_back(w[2], w[3]);
        } else {
          return fail("a stored value is int, float or string, not '" + type + "'");
        }
      } else if (k == "clock" && w.size() == 3) {
        // The date and time are two unquoted words, so they are joined again with a space before
        // the check.
        const std::string iso = w[1] + " " + w[2];
        if (!DateTime::from_iso(iso)) return fail("'" + iso + "' is not a date and time (YYYY-MM-DD HH:MM:SS)");
        r.start.clock = iso;
        have_clock = true;
      } else if (k == "run" && args(0, 0)) {
        // "run" closes the start, so this is where the lines that must be there are checked; step,
        // commit, set, assets and store may be missing.
        if (!have_version) return fail("the replay has no 'version' line before 'run'");
        if (!have_scene) return fail("the replay has no 'scene' line before 'run'");
        if (!have_seed) return fail("the replay has no 'seed' line before 'run'");
        if (!have_clock) return fail("the replay has no 'clock' line before 'run'");
        body = true;
      } else {
        return fail("'" + line.substr(0, 80) + "' is not a line of a replay's start");
      }
      continue;
    }
    if (r.quit) return fail("nothing comes after the quit ('q')");
    // Looked up afresh for each line, since adding a frame may move the others in memory.
    ReplayFrame* cur = r.frames.empty() ? nullptr : &r.frames.back();
    auto need_frame = [&]() { return cur != nullptr; };
    if (k == "f" && args(0, 2)) {
      ReplayFrame f;
      f.dt = r.start.step;
      size_t i = 1;
      if (i < w.size() && w[i] != "h") {
        if (!read_float(w[i], f.dt) || f.dt < 0.f || f.dt > 1.f) return fail("a frame lasts from 0 to 1 second");
        ++i;
      }
      if (i < w.size()) {
        if (w[i] != "h") return fail("a frame is 'f', 'f SECONDS' or 'f 0 h'");
        f.held = true;
        ++i;
      }
      // Words left over are an error. For "f 0 h", i goes from 1 to 2 after the time and to 3
      // after the h, which equals w.size().
      if (i != w.size()) return fail("a frame is 'f', 'f SECONDS' or 'f 0 h'");
      f.before = std::move(pending);
      // A moved-from vector has no promised contents, so it is emptied before it collects lines
      // for the next frame.
      pending.clear();
      r.frames.push_back(std::move(f));
    } else if (k == "b" && args(0, 0)) {
      if (!need_frame()) return fail("the back key before the first frame");
      cur->back = true;
    } else if (k == "p" && (args(4, 4) || args(6, 6))) {
      if (!need_frame()) return fail("a pointer event before the first frame");
      long long src = 0;
      float v = 0;
      if (!read_int(w[1], src) || src < 0 || src > 1000000) return fail("a pointer's number is from 0 to 1000000");
      if (w[2].size() != 1 || std::string_view(kPointerKinds).find(w[2][0]) == std::string_view::npos)
        return fail("a pointer event is d, m, u or w");
      // Holds both ways: "p 0 w 10 20 0 1" has seven words and passes, while a d with seven or a w
      // with five is refused.
      if ((w[2] == "w") != (w.size() == 7)) return fail("only a wheel event (w) has the notches WX WY");
      for (size_t i = 3; i < w.size(); ++i)
        if (!read_float(w[i], v) || std::fabs(v) > 1e6f) return fail("'" + w[i] + "' is not a canvas coordinate");
      cur->during.push_back(line);
    } else if ((k == "c" || k == "C") && w.size() == 3) {
      if (!DateTime::from_iso(w[1] + " " + w[2])) return fail("'" + w[1] + " " + w[2] + "' is not a date and time");
      if (k == "C" && !need_frame()) return fail("a clock change during a frame before the first frame");
      (k == "c" ? pending : cur->during).push_back(line);
    } else if ((k == "pause" || k == "P") && args(1, 1)) {
      if (w[1] != "0" && w[1] != "1") return fail("a pause is 1 (paused) or 0 (resumed)");
      // Both spellings are stored as "pause", since the list a line lands in already tells whether
      // it belongs inside the frame.
      if (k == "P" && !need_frame()) return fail("a pause during a frame before the first frame");
      (k == "pause" ? pending : cur->during).push_back("pause " + w[1]);
    } else if ((k == "e" || k == "E") && w.size() >= 2) {
      if (k == "E" && !need_frame()) return fail("an ad's event during a frame before the first frame");
      (k == "e" ? pending : cur->during).push_back(line.substr(2));
    } else if (k == "a" && w.size() >= 2) {
      // Ad calls form one list for the whole run, apart from the frames; playback matches them in
      // order as the game makes them, and n lets a mismatch name its line.
      r.ad_calls.push_back({n, line.substr(2), {}});
    } else if (k == "." && w.size() >= 2) {
      if (r.ad_calls.empty()) return fail("what an ad call did ('.') before any ad call ('a')");
      // Belongs to the latest call, so playback repeats it within that call and not at a set point
      // of the frame.
      r.ad_calls.back().effects.push_back(line.substr(2));
    } else if (k == "x" && args(1, 1)) {
      r.unrecorded.push_back(name + ":" + std::to_string(n) + ": the console's '" + w[1] + "'");
    } else if (k == "q" && args(0, 0)) {
      r.quit = true;
    } else {
      return fail("'" + line.substr(0, 80) + "' is not a line of a replay's run");
    }
  }
  if (n == 0) {
    n = 1;
    return fail("the file is empty");
  }
  if (!body) return fail("the replay ends before its run ('run')");
  // Lines with no frame after them, such as a clock change just before the quit.
  r.after = std::move(pending);
  return r;
}

}  // namespace sh
