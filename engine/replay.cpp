/*
 * Writes a run of the game as lines of text and plays such a text back. Recorder writes the start
 * state, then adds frames, pointer events, clock changes, pauses and ad traffic as they happen,
 * the last through wrappers around the ad services. parse_replay checks the text and sorts it into
 * frames, each with the lines to run before it and during its input. ReplayBackend wraps another
 * backend, feeds it those lines frame by frame and answers the ad services from the recorded
 * calls. The writing and reading sides must agree on each line's form.
 */
#include "engine/replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/engine.h"
#include "engine/headless/scripted_ads.h"
#include "engine/pointer_input.h"
#include "platform/clock.h"
#include "platform/log.h"

#ifndef STACKHOUSE_VERSION
// parse_replay compares this with the replay's version line and refuses any other, so a build
// without a version plays only replays that say 0.
#define STACKHOUSE_VERSION "0"
#endif
#ifndef STACKHOUSE_COMMIT
// A different commit only gives a warning, unlike a different version.
#define STACKHOUSE_COMMIT "unknown"
#endif

namespace sh {

const char* build_version() { return STACKHOUSE_VERSION; }
const char* build_commit() { return STACKHOUSE_COMMIT; }

namespace {

// A float that reads back as the same float.
std::string number(double v) {
  // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
  // 0.100000001 and reads back as the same bits.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

// The whole text must be the number: "1.5x" and " 1.5" are refused, and so are "inf" and "nan",
// which from_chars itself would take.
bool read_float(const std::string& text, float& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// A number too large for long long is refused too. Callers check their narrower ranges on the
// result before they cast it.
bool read_int(const std::string& text, long long& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The words of a line: separated by spaces; a word in "quotes" may hold anything, escaped.
bool words(const std::string& line, std::vector<std::string>& out, std::string& error) {
  // The line e video failed "no fill" gives four words, the last one without its quotes. A pair of
  // quotes with nothing between them gives an empty word, so an empty text keeps its place.
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string w;
    // A quote opens a quoted word only where a word begins; inside a bare word it is an ordinary
    // character.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          w += c;
          continue;
        }
        // A backslash that ends the line leaves the text open, which is reported below as not
        // closed.
        if (i >= line.size()) break;
        const char e = line[i++];
        if (e == 'n')
          w += '\n';
        else if (e == 'r')
          w += '\r';
        else if (e == 't')
          w += '\t';
        else if (e == '"' || e == '\\')
          w += e;
        else if (e == 'x' && i + 1 < line.size() && hex(line[i]) >= 0 && hex(line[i + 1]) >= 0) {
          // Exactly two digits belong to the escape, so a digit that follows is plain text: \x1b7
          // is the byte 1 * 16 + 11 = 27 and then the character 7.
          w += static_cast<char>(hex(line[i]) * 16 + hex(line[i + 1]));
          i += 2;
        } else {
          error = std::string("unknown escape \\") + e + " in a quoted text";
          return false;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ') w += line[i++];
    }
    out.push_back(std::move(w));
  }
  return true;
}

std::string first_word(const std::string& line) { return line.substr(0, line.find(' ')); }

// Indexed by the pointer kind's number, so the letters must stay in the order down, move, up,
// wheel.
const char* kPointerKinds = "dmuw";

}  // namespace

// The counterpart of words(), which undoes these escapes. Line breaks have to be escaped because
// the reader takes the recording line by line.
std::string quote_replay_text(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Unsigned, because bytes above 0x7f would be negative where char is signed and pass for
    // control characters. As it is, UTF-8 text goes through unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      static const char* digits = "0123456789abcdef";
      out += "\\x";
      out += digits[u >> 4];
      out += digits[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// ---- the ad services, as the recording sees them ---------------------------------------

struct Recorder::Ads {
  // Notes load and show before passing them on, so that whatever the service does inside the call
  // is written after it. ad_depth is above 0 meanwhile, which marks those events as effects of the
  // call; an event that comes at another time gets a line of its own.
  class Video final : public RewardedVideo {
   public:
    Video(Recorder& r, RewardedVideo& inner) : rec_(r), inner_(inner) {}
    void set_events(RewardedVideoEvents ev) override {
      Recorder* r = &rec_;
      // Wraps a handler so that its event is recorded. An unset handler stays unset and its event
      // goes unrecorded. The wrapper keeps the recorder's address, so the recorder must live as
      // long as events can arrive.
      auto note = [r](std::string what, std::function<void()> f) -> std::function<void()> {
        if (!f) return {};
        return [r, what = std::move(what), f = std::move(f)] {
          // Noted before the handler runs, since the handler may call the ad services again and
          // those calls must follow the event in the text.
          r->ad_effect(what);
          f();
        };
      };
      RewardedVideoEvents w;
      w.loaded = note("video loaded", ev.loaded);
      if (ev.failed_to_load)
        w.failed_to_load = [r, f = ev.failed_to_load](const std::string& m) {
          r->ad_effect("video failed " + quote_replay_text(m));
          f(m);
        };
      w.opening = note("video opening", ev.opening);
      w.started = note("video started", ev.started);
      if (ev.rewarded)
        w.rewarded = [r, f = ev.rewarded](double amount, const std::string& type) {
          r->ad_effect("video rewarded " + number(amount) + " " + quote_replay_text(type));
          f(amount, type);
        };
      w.closed = note("video closed", ev.closed);
      w.leaving_application = note("video leaving", ev.leaving_application);
      inner_.set_events(std::move(w));
    }
    void load(const AdRequest& req, const std::string& unit) override {
      rec_.ad_call("video load " + quote_replay_text(unit));
      ++rec_.ad_depth;
      inner_.load(req, unit);
      --rec_.ad_depth;
    }
    bool is_loaded() const override {
      // The service is asked first because its answer is part of the recorded line.
      const bool v = inner_.is_loaded();
      rec_.ad_call(std::string("video is_loaded ") + (v ? "1" : "0"));
      return v;
    }
    void show() override {
      rec_.ad_call("video show");
      ++rec_.ad_depth;
      inner_.show();
      --rec_.ad_depth;
    }

   private:
    Recorder& rec_;
    RewardedVideo& inner_;
  };

  class Inter final : public Interstitial {
   public:
    Inter(Recorder& r, std::unique_ptr<Interstitial> inner, int n) : rec_(r), inner_(std::move(inner)), n_(n) {}
    void set_events(InterstitialEvents ev) override {
      Recorder* r = &rec_;
      // The number in the prefix lets playback send the event to the right interstitial when
      // several exist. The wrappers hold copies of it, as they outlive this call.
      const std::string me = "inter " + std::to_string(n_) + " ";
      auto note = [r, me](const char* what, std::function<void()> f) -> std::function<void()> {
        if (!f) return {};
        return [r, what = me + what, f = std::move(f)] {
          r->ad_effect(what);
          f();
        };
      };
      InterstitialEvents w;
      w.loaded = note("loaded", ev.loaded);
      if (ev.failed_to_load)
        w.failed_to_load = [r, me, f = ev.failed_to_load](const std::string& m) {
          r->ad_effect(me + "failed " + quote_replay_text(m));
          f(m);
        };
      w.opening = note("opening", ev.opening);
      w.closed = note("closed", ev.closed);
      w.leaving_application = note("leaving", ev.leaving_application);
      inner_->set_events(std::move(w));
    }
    void load(const AdRequest& req) override {
      rec_.ad_call("inter " + std::to_string(n_) + " load");
      ++rec_.ad_depth;
      inner_->load(req);
      --rec_.ad_depth;
    }
    bool is_loaded() const override {
      const bool v = inner_->is_loaded();
      rec_.ad_call("inter " + std::to_string(n_) + " is_loaded " + (v ? "1" : "0"));
      return v;
    }
    void show() override {
      rec_.ad_call("inter " + std::to_string(n_) + " show");
      ++rec_.ad_depth;
      inner_->show();
      --rec_.ad_depth;
    }

   private:
    Recorder& rec_;
    std::unique_ptr<Interstitial> inner_;
    int n_;
  };

  class First final : public FirstAdService {
   public:
    First(Recorder& r, FirstAdService& inner) : rec_(r), inner_(inner), video_(r, inner.rewarded_video()) {}
    void initialize(const std::string& id) override {
      rec_.ad_call("first init " + quote_replay_text(id));
      ++rec_.ad_depth;
      inner_.initialize(id);
      --rec_.ad_depth;
    }
    RewardedVideo& rewarded_video() override { return video_; }
    std::unique_ptr<Interstitial> create_interstitial(const std::string& unit) override {
      // Numbers start at 1 and follow the create calls, even one that yields nothing. Playback
      // numbers its interstitials in the same order.
      const int n = ++made_;
      rec_.ad_call("first create " + quote_replay_text(unit));
      ++rec_.ad_depth;
      auto inner = inner_.create_interstitial(unit);
      --rec_.ad_depth;
      if (!inner) return nullptr;
      return std::make_unique<Inter>(rec_, std::move(inner), n);
    }

   private:
    Recorder& rec_;
    FirstAdService& inner_;
    Video video_;
    int made_ = 0;
  };

  class Second final : public SecondAdService {
   public:
    Second(Recorder& r, SecondAdService& inner) : rec_(r), inner_(inner) {}
    void initialize(const std::string& id) override {
      rec_.ad_call("second init " + quote_replay_text(id));
      ++rec_.ad_depth;
      inner_.initialize(id);
      --rec_.ad_depth;
    }
    bool is_ready(const std::string& placement) const override {
      const bool v = inner_.is_ready(placement);
      rec_.ad_call("second is_ready " + quote_replay_text(placement) + (v ? " 1" : " 0"));
      return v;
    }
    void show(const std::string& placement, std::function<void(ShowResult)> done) override {
      rec_.ad_call("second show " + quote_replay_text(placement));
      Recorder* r = &rec_;
      ++rec_.ad_depth;
      // The result comes through the callback, perhaps long after show() has returned; ad_depth at
      // that moment decides whether it is noted as part of the call or as an event of its own.
      inner_.show(placement, [r, done = std::move(done)](ShowResult result) {
        r->ad_effect("second result " + std::to_string(static_cast<int>(result)));
        if (done) done(result);
      });
      --rec_.ad_depth;
    }

   private:
    Recorder& rec_;
    SecondAdService& inner_;
  };

  Ads(Recorder& r, FirstAdService& first, SecondAdService& second) : first(r, first), second(r, second) {}
  First first;
  Second second;
};

// ---- recording --------------------------------------------------------------------------

Recorder::Recorder(const ReplayStart& start, const Prefs& prefs) : step_(start.step), clock_(start.clock) {
  // The start lines end with "run", and parse_replay insists on version, scene, seed and clock
  // before it. The constructor keeps the step and clock written here, so later lines need only
  // tell what differs from them.
  std::string head = "stackhouse-replay " + std::to_string(kReplayFormat) + "\n";
  head += "version " + start.version + "\n";
  head += "commit " + start.commit + "\n";
  head += "scene " + start.scene + "\n";
  head += "seed " + std::to_string(start.seed) + "\n";
  head += "step " + number(start.step) + "\n";
  for (const std::string& s : start.settings) head += "set " + quote_replay_text(s) + "\n";
  if (!start.assets.empty()) head += "assets " + quote_replay_text(start.assets) + "\n";
  for (const std::string& key : prefs.keys()) {
    const auto v = prefs.get(key);
    if (!v) continue;
    // The type is written with each value, so that playback stores an int as an int and a float as
    // a float.
    if (const int* i = std::get_if<int>(&*v))
      head += "store int " + quote_replay_text(key) + " " + std::to_string(*i) + "\n";
    else if (const float* f = std::get_if<float>(&*v))
      head += "store float " + quote_replay_text(key) + " " + number(*f) + "\n";
    else
      head += "store string " + quote_replay_text(key) + " " + quote_replay_text(std::get<std::string>(*v)) + "\n";
  }
  // Not quoted, so date and time are read back as two words.
  head += "clock " + start.clock + "\n";
  head += "run\n";
  buffer_.append(head);
}

Recorder::~Recorder() { detach(); }

void Recorder::attach(Engine& engine) {
  engine_ = &engine;
  engine.recorder = this;
  engine.world().set_frame_observer(this);
  // The wrappers take the services in place at this moment as their inner ones, so they must be
  // built before they are installed.
  ads_ = std::make_unique<Ads>(*this, first_ad_service(), second_ad_service());
  install_ad_services(&ads_->first, &ads_->second);
}

void Recorder::detach() {
  // Makes a second call harmless: the destructor calls detach again after an explicit one.
  if (!engine_) return;
  // Each hook is taken back only while it is still this recorder's, so one that has since been
  // replaced is left alone.
  if (engine_->recorder == this) engine_->recorder = nullptr;
  if (engine_->world().frame_observer() == this) engine_->world().set_frame_observer(nullptr);
  if (ads_ && &first_ad_service() == &ads_->first) install_ad_services(nullptr, nullptr);
  engine_ = nullptr;
}

void Recorder::line(const std::string& text) {
  if (full_) return;
  // The first line that does not fit ends the recording for good. Later lines are dropped even if
  // shorter, since a gap in the middle would make playback go wrong; the warning is given once.
  if (!buffer_.append(text + "\n")) {
    full_ = true;
    log_warning("the run's recording is full: the rest of the run is not recorded");
  }
}

void Recorder::note_clock() {
  // Writes the clock only when its text has changed since the last one written. A capital C puts
  // the change among the current frame's own lines, a small c before the next frame.
  if (!engine_) return;
  const std::string now = engine_->clock().now().iso();
  if (now == clock_) return;
  clock_ = now;
  line((in_frame_ ? "C " : "c ") + now);
}

void Recorder::frame_begins(float real_dt, bool held, bool back) {
  // Comes before the frame's line, so that a small c written here belongs to this frame and
  // playback sets the clock before running it.
  note_clock();
  held_ = held;
  std::string f = "f";
  // A frame of the usual step is a bare "f", one of another length is "f 0.05", and one held under
  // an ad is "f 0 h". The comparison is exact, so any other length is written out.
  if (held)
    f += " 0 h";
  else if (real_dt != step_)
    f += " " + number(real_dt);
  line(f);
  if (back) line("b");
  in_frame_ = true;
}

void Recorder::pointer(uint64_t source, Pointer kind, float x, float y, float wx, float wy) {
  if (held_) return;  // only the ad's card takes taps then
  // Source ids count up over the whole process, so they are renumbered from 0 in order of first
  // appearance. The size is taken before the insertion: the first source gets 0, the second 1.
  auto [it, fresh] = sources_.emplace(source, static_cast<int>(sources_.size()));
  // A press at (12.5, -300) by the first pointer becomes "p 0 d 12.5 -300"; a wheel event has two
  // more numbers for its notches.
  std::string p = "p " + std::to_string(it->second) + " " + kPointerKinds[static_cast<int>(kind)] + " " + number(x) +
                  " " + number(y);
  if (kind == Pointer::wheel) p += " " + number(wx) + " " + number(wy);
  line(p);
}

void Recorder::paused(bool paused) {
  // A pause that comes from inside an ad call is written as that call's effect, so playback
  // repeats it when the game makes the call, not at a fixed point of the frame.
  if (ad_depth > 0) {
    line(std::string(". pause ") + (paused ? "1" : "0"));
    return;
  }
  note_clock();
  line(std::string(in_frame_ ? "P " : "pause ") + (paused ? "1" : "0"));
}

void Recorder::unrecorded(const std::string& console_line) {
  // Cut to 200 bytes. Playback does not run these lines; parse_replay only collects them with
  // their line numbers.
  line("x " + quote_replay_text(console_line.substr(0, 200)));
}

void Recorder::quitting() {
  // Cleared first, so that a last clock change is written with a small c. With no frame to follow,
  // parse_replay puts it in Replay::after.
  in_frame_ = false;
  note_clock();
  line("q");
}

void Recorder::ad_call(const std::string& what) { line("a " + what); }

void Recorder::ad_effect(const std::string& what) {
  // A line with a dot belongs to the latest "a" line. Otherwise the capital E means during a
  // frame, and the small e before the next one.
  if (ad_depth > 0)
    line(". " + what);
  else
    line((in_frame_ ? "E " : "e ") + what);
}

// ---- reading ----------------------------------------------------------------------------

std::optional<Replay> parse_replay(const std::string& text, const std::string& name, std::string& error,
                                   std::string* warning) {
  Replay r;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool body = false, have_version = false, have_scene = false, have_seed = false, have_clock = false;
  std::vector<std::string> pending;  // lines before the next frame
  std::vector<std::string> w;
  // Puts the replay's name and the current line number before the reason, then gives the empty
  // optional to return.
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
      // The first 18 characters are "stackhouse-replay " with its space; the format number is all
      // that may follow.
      if (!read_int(line.substr(18), format)) return fail("the replay's format is not a number");
      if (format != kReplayFormat)
        return fail("a replay of format " + std::to_string(format) + "; this game reads format " +
                    std::to_string(kReplayFormat));
      continue;
    }
    if (line.empty()) continue;
    if (!words(line, w, error)) return fail(error);
    const std::string& k = w[0];
    // Counts the words after the keyword: args(1, 1) asks for exactly one.
    auto args = [&](size_t least, size_t most) { return w.size() - 1 >= least && w.size() - 1 <= most; };
    if (!body) {
      if (k == "version" && args(1, 1)) {
        r.start.version = w[1];
        have_version = true;
        // Refused at this line, before the rest is read, because lines of another version may not
        // be understood.
        if (r.start.version != build_version())
          return fail("this replay was recorded by Stackhouse " + r.start.version + "; this is Stackhouse " +
                      build_version() + ", which cannot play it back");
      } else if (k == "commit" && args(1, 1)) {
        r.start.commit = w[1];
        if (warning && r.start.commit != build_commit())
          *warning = name + ":" + std::to_string(n) + ": recorded by commit " + r.start.commit + ", this is " +
                     build_commit() + " (the same version: played back, but it may go another way)";
      } else if (k == "scene" && args(1, 1)) {
        r.start.scene = w[1];
        have_scene = true;
      } else if (k == "seed" && args(1, 1)) {
        long long s = 0;
        // Read as long long so that -1 and 4294967296 are caught here; the cast below would wrap
        // them into valid seeds.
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
        // The two words are joined again with the space that parted them, then checked as a whole.
        const std::string iso = w[1] + " " + w[2];
        if (!DateTime::from_iso(iso)) return fail("'" + iso + "' is not a date and time (YYYY-MM-DD HH:MM:SS)");
        r.start.clock = iso;
        have_clock = true;
      } else if (k == "run" && args(0, 0)) {
        // The start lines may come in any order, so what is missing shows only here. Step,
        // settings, assets and stored values may be left out.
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
    // Taken anew for each line, because adding a frame may move the others in memory.
    ReplayFrame* cur = r.frames.empty() ? nullptr : &r.frames.back();
    auto need_frame = [&]() { return cur != nullptr; };
    if (k == "f" && args(0, 2)) {
      ReplayFrame f;
      // A bare "f" lasts one step, as the recorder leaves out the usual length. The step line must
      // therefore stand before the run.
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
      if (i != w.size()) return fail("a frame is 'f', 'f SECONDS' or 'f 0 h'");
      // Everything gathered since the last frame now belongs to this one. The clear() gives the
      // moved-from list a known state before it is filled again.
      f.before = std::move(pending);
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
      // A wheel line has seven words, as in "p 0 w 10 20 0 1", and the other kinds have five.
      if ((w[2] == "w") != (w.size() == 7)) return fail("only a wheel event (w) has the notches WX WY");
      for (size_t i = 3; i < w.size(); ++i)
        if (!read_float(w[i], v) || std::fabs(v) > 1e6f) return fail("'" + w[i] + "' is not a canvas coordinate");
      // Kept as text. All its words have been checked here, and run_lines relies on that when it
      // reads them again.
      cur->during.push_back(line);
    } else if ((k == "c" || k == "C") && w.size() == 3) {
      // The small c waits for the next frame; the capital one joins the frame already begun.
      if (!DateTime::from_iso(w[1] + " " + w[2])) return fail("'" + w[1] + " " + w[2] + "' is not a date and time");
      if (k == "C" && !need_frame()) return fail("a clock change during a frame before the first frame");
      (k == "c" ? pending : cur->during).push_back(line);
    } else if ((k == "pause" || k == "P") && args(1, 1)) {
      if (w[1] != "0" && w[1] != "1") return fail("a pause is 1 (paused) or 0 (resumed)");
      // Both spellings are stored as "pause 1" or "pause 0", the form effect() reads.
      if (k == "P" && !need_frame()) return fail("a pause during a frame before the first frame");
      (k == "pause" ? pending : cur->during).push_back("pause " + w[1]);
    } else if ((k == "e" || k == "E") && w.size() >= 2) {
      // The letter and its space are cut off: "E video closed" is stored as "video closed", just
      // like an effect listed under a call.
      if (k == "E" && !need_frame()) return fail("an ad's event during a frame before the first frame");
      (k == "e" ? pending : cur->during).push_back(line.substr(2));
    } else if (k == "a" && w.size() >= 2) {
      // Calls go into one list for the whole run, not into their frames, since playback matches
      // them by the order in which the game makes them. The line number is kept for the message
      // when they differ.
      r.ad_calls.push_back({n, line.substr(2), {}});
    } else if (k == "." && w.size() >= 2) {
      if (r.ad_calls.empty()) return fail("what an ad call did ('.') before any ad call ('a')");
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
  // What follows the last frame has no frame to go to and is run at the frame limit.
  r.after = std::move(pending);
  return r;
}

// ---- playing back: the ad services ---------------------------------------------------------

struct ReplayBackend::Ads {
  ReplayBackend& owner;
  // Refers to the list inside the backend's replay_, so that must stay in place as long as this
  // object does. The index below is the first call not yet matched.
  std::vector<ReplayAdCall>& calls;
  size_t next = 0;

  struct Video final : public RewardedVideo {
    Ads& ads;
    RewardedVideoEvents ev;
    explicit Video(Ads& a) : ads(a) {}
    // The handlers are only kept here; effect() calls them when the recording says so.
    void set_events(RewardedVideoEvents e) override { ev = std::move(e); }
    void load(const AdRequest&, const std::string& unit) override { ads.call("video load " + quote_replay_text(unit)); }
    bool is_loaded() const override { return ads.ask("video is_loaded"); }
    void show() override { ads.call("video show"); }
  };
  struct Inter final : public Interstitial {
    Ads& ads;
    int n;
    InterstitialEvents ev;
    // Registers itself under its number so that effect() can find it. The destructor removes the
    // entry, and events for one that is gone are then skipped.
    Inter(Ads& a, int number) : ads(a), n(number) { ads.inters[n] = this; }
    ~Inter() override { ads.inters.erase(n); }
    void set_events(InterstitialEvents e) override { ev = std::move(e); }
    void load(const AdRequest&) override { ads.call("inter " + std::to_string(n) + " load"); }
    bool is_loaded() const override { return ads.ask("inter " + std::to_string(n) + " is_loaded"); }
    void show() override { ads.call("inter " + std::to_string(n) + " show"); }
  };
  struct First final : public FirstAdService {
    Ads& ads;
    Video video;
    int made = 0;
    explicit First(Ads& a) : ads(a), video(a) {}
    void initialize(const std::string& id) override { ads.call("first init " + quote_replay_text(id)); }
    RewardedVideo& rewarded_video() override { return video; }
    std::unique_ptr<Interstitial> create_interstitial(const std::string& unit) override {
      ads.call("first create " + quote_replay_text(unit));
      return std::make_unique<Inter>(ads, ++made);
    }
  };
  struct Second final : public SecondAdService {
    Ads& ads;
    std::function<void(ShowResult)> pending;
    explicit Second(Ads& a) : ads(a) {}
    void initialize(const std::string& id) override { ads.call("second init " + quote_replay_text(id)); }
    bool is_ready(const std::string& placement) const override {
      return ads.ask("second is_ready " + quote_replay_text(placement));
    }
    void show(const std::string& placement, std::function<void(ShowResult)> done) override {
      // Set before the call, because the recorded result may be among the call's effects and would
      // find no handler otherwise.
      pending = std::move(done);
      ads.call("second show " + quote_replay_text(placement));
    }
  };

  First first{*this};
  Second second{*this};
  std::map<int, Inter*> inters;

  Ads(ReplayBackend& o, std::vector<ReplayAdCall>& c) : owner(o), calls(c) {}

  // The next recorded call, when it is `what` (a question's answer follows its words).
  const ReplayAdCall* take(const std::string& what, bool question) {
    if (next < calls.size()) {
      const ReplayAdCall& c = calls[next];
      // A question is recorded with a space and one digit after it. "video is_loaded" has 15
      // characters, so its line must have 17: "video is_loaded 1". A call without an answer must
      // match exactly.
      const bool same =
          question ? c.call.rfind(what + " ", 0) == 0 && c.call.size() == what.size() + 2 : c.call == what;
      if (same) {
        ++next;
        return &c;
      }
    }
    // The index stays where it is, so an extra call by the game uses up nothing and the recorded
    // one can still match later.
    owner.went_another_way(next < calls.size()
                               ? "the game asked the ad services '" + what + "' where line " +
                                     std::to_string(calls[next].line) + " has '" + calls[next].call + "'"
                               : "the game asked the ad services '" + what + "' after the last recorded call");
    return nullptr;
  }
  bool ask(const std::string& what) {
    const ReplayAdCall* c = take(what, true);
    // A question that does not match the recording is answered with no, as if no ad were ready.
    return c && c->call.back() == '1';
  }
  void call(const std::string& what) {
    // The effects run before the call returns, just as they happened inside the recorded one. A
    // call that does not match has none.
    if (const ReplayAdCall* c = take(what, false))
      for (const std::string& e : c->effects) effect(e);
  }

  void effect(const std::string& line) {
    std::vector<std::string> w;
    std::string why;
    // Lines of an unknown form, here and below, are passed over without a message.
    if (!words(line, w, why) || w.empty()) return;
    Engine& engine = *owner.engine_;
    if (w[0] == "pause" && w.size() == 2) {
      engine.pause(w[1] == "1");
    } else if (w[0] == "video" && w.size() >= 2) {
      RewardedVideoEvents& ev = first.video.ev;
      const std::string& k = w[1];
      if (k == "loaded" && ev.loaded) ev.loaded();
      if (k == "failed" && ev.failed_to_load) ev.failed_to_load(w.size() > 2 ? w[2] : "");
      if (k == "opening" && ev.opening) ev.opening();
      if (k == "started" && ev.started) ev.started();
      if (k == "rewarded" && ev.rewarded && w.size() == 4) {
        float amount = 0;
        // The amount is read as a float, so a reward keeps float precision even though the handler
        // takes a double.
        read_float(w[2], amount);
        ev.rewarded(amount, w[3]);
      }
      if (k == "closed" && ev.closed) ev.closed();
      if (k == "leaving" && ev.leaving_application) ev.leaving_application();
    } else if (w[0] == "inter" && w.size() >= 3) {
      long long n = 0;
      if (!read_int(w[1], n)) return;
      auto it = inters.find(static_cast<int>(n));
      if (it == inters.end()) return;  // gone meanwhile, as the recorded one was
      InterstitialEvents& ev = it->second->ev;
      const std::string& k = w[2];
      if (k == "loaded" && ev.loaded) ev.loaded();
      if (k == "failed" && ev.failed_to_load) ev.failed_to_load(w.size() > 3 ? w[3] : "");
      if (k == "opening" && ev.opening) ev.opening();
      if (k == "closed" && ev.closed) ev.closed();
      if (k == "leaving" && ev.leaving_application) ev.leaving_application();
    } else if (w[0] == "second" && w.size() == 3 && w[1] == "result") {
      long long v = 0;
      if (!read_int(w[2], v) || v < 0 || v > 2) return;
      // Taken out before it runs, since the handler may show another ad and so store a new one in
      // pending.
      if (auto done = std::move(second.pending)) done(static_cast<ShowResult>(v));
    }
  }
};

// ---- playing back ----------------------------------------------------------------------------

ReplayBackend::ReplayBackend(Replay replay, std::unique_ptr<Backend> inner)
    : replay_(std::move(replay)), inner_(std::move(inner)) {
  // Built in the body, when replay_ already holds the calls it refers to.
  ads_ = std::make_unique<Ads>(*this, replay_.ad_calls);
}

ReplayBackend::~ReplayBackend() {
  // The default services come back only if these are still installed; others put in place since
  // then are left alone.
  if (&first_ad_service() == &ads_->first) install_ad_services(nullptr, nullptr);
}

void ReplayBackend::prepare(Engine& engine) {
  engine_ = &engine;
  engine.fix_clock(replay_.start.clock);
  Prefs& prefs = engine.prefs();
  // Emptied first, so the run sees the recorded values and no key left over from elsewhere.
  prefs.delete_all();
  for (const auto& [key, value] : replay_.start.store) {
    if (const int* i = std::get_if<int>(&value))
      prefs.set_int(key, *i);
    else if (const float* f = std::get_if<float>(&value))
      prefs.set_float(key, *f);
    else
      prefs.set_string(key, std::get<std::string>(value));
  }
  install_ad_services(&ads_->first, &ads_->second);
  // Whether the coming frame is held is answered from the recording, and with no once the frames
  // have run out. Both callbacks here keep this object's address, which is why close() removes
  // them.
  engine.set_frame_hold([this](float) { return next_ < replay_.frames.size() && replay_.frames[next_].held; });
  engine.world().set_input_override([this](bool held) { input(*engine_, held); });
}

void ReplayBackend::went_another_way(const std::string& why) {
  // Only the first difference is kept and logged, as later ones may just follow from it. Frames
  // are counted from 1 in the message.
  if (!diverged_.empty()) return;
  diverged_ = "frame " + std::to_string(next_ + 1) + ": " + why;
  log_error("replay: the run went another way than recorded at " + diverged_);
}

bool ReplayBackend::open(Engine& engine, Console& console, int& status) {
  engine_ = &engine;
  return inner_->open(engine, console, status);
}

bool ReplayBackend::poll(Engine& engine) { return inner_->poll(engine); }

float ReplayBackend::frame_time(Engine& engine) {
  inner_->frame_time(engine);  // keeps the window's own pacing in step
  // After the last recorded frame the usual step is given.
  return next_ < replay_.frames.size() ? replay_.frames[next_].dt : replay_.start.step;
}

// Runs recorded lines in order. Clock changes, pauses and ad events act at once, while pointer
// events are only queued and are handled together at the end, when during is true.
void ReplayBackend::run_lines(Engine& engine, const std::vector<std::string>& lines, bool during) {
  for (const std::string& l : lines) {
    const std::string k = first_word(l);
    if (k == "p") {
      std::vector<std::string> w;
      std::string why;
      if (!words(l, w, why)) continue;
      long long src = 0;
      // The results of these reads are not looked at, since parse_replay let the line through only
      // with valid numbers.
      read_int(w[1], src);
      // Each recorded pointer gets its own PointerInput at first use and keeps it, so a press in
      // one frame can be released in a later one.
      auto& p = pointers_[src];
      if (!p) p = std::make_unique<PointerInput>();
      float x = 0, y = 0, wx = 0, wy = 0;
      read_float(w[3], x);
      read_float(w[4], y);
      const char kind = w[2][0];
      if (kind == 'w') {
        read_float(w[5], wx);
        read_float(w[6], wy);
        p->push_wheel({x, y}, {wx, wy});
      } else {
        p->push(kind == 'd'   ? PointerInput::Kind::down
                : kind == 'm' ? PointerInput::Kind::move
                              : PointerInput::Kind::up,
                {x, y});
      }
    } else if (k == "c" || k == "C") {
      // Skips the letter and its space, leaving date and time.
      engine.fix_clock(l.substr(2));
    } else {
      ads_->effect(l);  // pause, and what the ad services did
    }
  }
  if (!during) return;
  // Every pointer is applied, even without an event in this frame, because apply() also drops a
  // press whose button has gone.
  for (auto& [src, p] : pointers_) p->apply(engine.world());
}

void ReplayBackend::input(Engine& engine, bool held) {
  if (next_ >= replay_.frames.size()) return;
  const ReplayFrame& f = replay_.frames[next_];
  // A difference is reported, but the frame's lines are run all the same.
  if (held != f.held && diverged_.empty())
    went_another_way(held ? "the game is held under an ad, the recording is not"
                          : "the recording is held under an ad, the game is not");
  run_lines(engine, f.during, true);
}

void ReplayBackend::frame(Engine& engine, float dt) {
  // Past the last recorded frame nothing is run, not even the inner backend's frame.
  if (next_ >= replay_.frames.size()) return;
  const ReplayFrame& f = replay_.frames[next_];
  // These lines and the back key come before the frame itself. The inner frame may call input(),
  // which reads the same next_, so the index moves on only after it has returned.
  run_lines(engine, f.before, false);
  if (f.back) engine.world().press_back();
  inner_->frame(engine, dt);
  ++next_;
}

int ReplayBackend::at_frame_limit(Engine& engine) {
  // Runs the lines recorded after the last frame, which no frame() call would reach.
  run_lines(engine, replay_.after, false);
  return inner_ ? inner_->at_frame_limit(engine) : 0;  // the window's --screenshot
}

void ReplayBackend::close(Engine& engine) {
  // The inner backend closes first, with the callbacks still in place; they are removed afterwards
  // so that the engine does not keep pointers to this object.
  inner_->close(engine);
  engine.world().set_input_override({});
  engine.set_frame_hold({});
}

}  // namespace sh
