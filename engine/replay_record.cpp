// Recording a run: what starts it, then its frames and input as they come (engine/replay.h).
#include "engine/replay.h"

#include <string>

#include "engine/engine.h"
#include "engine/headless/scripted_ads.h"
#include "engine/replay_text.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace sh {

using replay_text::kPointerKinds;
using replay_text::number;

// ---- the ad services, as the recording sees them ---------------------------------------

struct Recorder::Ads {
  class Video final : public RewardedVideo {
   public:
    Video(Recorder& r, RewardedVideo& inner) : rec_(r), inner_(inner) {}
    void set_events(RewardedVideoEvents ev) override {
      Recorder* r = &rec_;
      // Wraps a callback so that its event is written before the callback runs, which puts
      // whatever the callback causes after it in the file.
      auto note = [r](std::string what, std::function<void()> f) -> std::function<void()> {
        // An unset callback stays unset, so the inner service still sees that the game doesn't
        // listen, and no line is written.
        if (!f) return {};
        return [r, what = std::move(what), f = std::move(f)] {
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
      // While ad_depth is above 0 a callback is recorded with "." as an effect of this call; one
      // that comes after load() has returned is an event of its own, "e" or "E".
      ++rec_.ad_depth;
      inner_.load(req, unit);
      --rec_.ad_depth;
    }
    bool is_loaded() const override {
      // Asked first, because the answer is the last word of the recorded line.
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
      // The callbacks copy this text and the Recorder pointer, so they don't depend on this
      // wrapper still being there when an event comes.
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
    // The inner video is wrapped once here, and rewarded_video() hands out that wrapper, so the
    // game's video calls pass through the recording.
    First(Recorder& r, FirstAdService& inner) : rec_(r), inner_(inner), video_(r, inner.rewarded_video()) {}
    void initialize(const std::string& id) override {
      rec_.ad_call("first init " + quote_replay_text(id));
      ++rec_.ad_depth;
      inner_.initialize(id);
      --rec_.ad_depth;
    }
    RewardedVideo& rewarded_video() override { return video_; }
    std::unique_ptr<Interstitial> create_interstitial(const std::string& unit) override {
      // Taken before the inner call, and used up even if that returns null. Playback counts one
      // per create call as well, so the numbers stay in step.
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
      // A wrapper is passed on even when done is empty, so the result gets recorded either way; it
      // is written as an integer, which playback accepts from 0 to 2.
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
  std::string head = "stackhouse-replay " + std::to_string(kReplayFormat) + "\n";
  head += "version " + start.version + "\n";
  head += "commit " + start.commit + "\n";
  head += "scene " + start.scene + "\n";
  head += "seed " + std::to_string(start.seed) + "\n";
  head += "step " + number(start.step) + "\n";
  for (const std::string& s : start.settings) head += "set " + quote_replay_text(s) + "\n";
  if (!start.assets.empty()) head += "assets " + quote_replay_text(start.assets) + "\n";
  // Copies the stored values as they are now, with their types, so that playback can begin from
  // the same store.
  for (const std::string& key : prefs.keys()) {
    const auto v = prefs.get(key);
    if (!v) continue;
    if (const int* i = std::get_if<int>(&*v))
      head += "store int " + quote_replay_text(key) + " " + std::to_string(*i) + "\n";
    else if (const float* f = std::get_if<float>(&*v))
      head += "store float " + quote_replay_text(key) + " " + number(*f) + "\n";
    else
      head += "store string " + quote_replay_text(key) + " " + quote_replay_text(std::get<std::string>(*v)) + "\n";
  }
  head += "clock " + start.clock + "\n";
  head += "run\n";
  buffer_.append(head);
}

Recorder::~Recorder() { detach(); }

void Recorder::attach(Engine& engine) {
  engine_ = &engine;
  engine.recorder = this;
  engine.world().set_frame_observer(this);
  // Wraps whichever services are installed at this moment, so services meant to be recorded have
  // to be installed before attach().
  ads_ = std::make_unique<Ads>(*this, first_ad_service(), second_ad_service());
  install_ad_services(&ads_->first, &ads_->second);
}

void Recorder::detach() {
  // Makes a second call do nothing, such as the destructor's after an explicit detach().
  if (!engine_) return;
  // Each hook is taken back only if it is still this recorder's, so one that has replaced it
  // stays.
  if (engine_->recorder == this) engine_->recorder = nullptr;
  if (engine_->world().frame_observer() == this) engine_->world().set_frame_observer(nullptr);
  if (ads_ && &first_ad_service() == &ads_->first) install_ad_services(nullptr, nullptr);
  engine_ = nullptr;
}

void Recorder::line(const std::string& text) {
  if (full_) return;
  if (!buffer_.append(text + "\n")) {
    // Stays set, so a shorter line that would still fit isn't added after a gap; what is recorded
    // remains an unbroken beginning of the run.
    full_ = true;
    log_warning("the run's recording is full: the rest of the run is not recorded");
  }
}

void Recorder::note_clock() {
  if (!engine_) return;
  const std::string now = engine_->clock().now().iso();
  // Compared as text, so a line is written when the text of the time changes, not on every call.
  // clock_ begins as the start's clock, which the head already holds.
  if (now == clock_) return;
  clock_ = now;
  line((in_frame_ ? "C " : "c ") + now);
}

void Recorder::frame_begins(float real_dt, bool held, bool back) {
  // Done ahead of the "f" line, so that a clock change comes earlier in the file than the frame
  // that sees it.
  note_clock();
  held_ = held;
  // Three forms: a held frame gives "f 0 h", a real_dt equal to the step gives a bare "f", and
  // another time follows the f as a number.
  std::string f = "f";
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
  // Numbers sources by first appearance: if 7 comes first it gets 0, then 42 gets 1, and a later 7
  // finds its 0 again because emplace() leaves an existing entry alone.
  auto [it, fresh] = sources_.emplace(source, static_cast<int>(sources_.size()));
  std::string p = "p " + std::to_string(it->second) + " " + kPointerKinds[static_cast<int>(kind)] + " " + number(x) +
                  " " + number(y);
  // parse_replay() expects these two on a wheel line and refuses them on the other kinds.
  if (kind == Pointer::wheel) p += " " + number(wx) + " " + number(wy);
  line(p);
}

void Recorder::paused(bool paused) {
  // A pause that comes inside an ad call is written as that call's effect, so playback repeats it
  // when the game makes the call.
  if (ad_depth > 0) {
    line(std::string(". pause ") + (paused ? "1" : "0"));
    return;
  }
  note_clock();
  line(std::string(in_frame_ ? "P " : "pause ") + (paused ? "1" : "0"));
}

void Recorder::unrecorded(const std::string& console_line) {
  // Cut before quoting, so the closing quote survives.
  line("x " + quote_replay_text(console_line.substr(0, 200)));
}

void Recorder::quitting() {
  // Cleared first, so a last clock change is written as "c" and ends up in the replay's after
  // lines, not in the last frame.
  in_frame_ = false;
  note_clock();
  line("q");
}

void Recorder::ad_call(const std::string& what) { line("a " + what); }

void Recorder::ad_effect(const std::string& what) {
  if (ad_depth > 0)
    line(". " + what);
  else
    line((in_frame_ ? "E " : "e ") + what);
}

}  // namespace sh
