// Playing a recording back (engine/replay.h).
#include "engine/replay.h"

#include <string>

#include "engine/engine.h"
#include "engine/headless/scripted_ads.h"
#include "engine/pointer_input.h"
#include "engine/replay_text.h"
#include "platform/log.h"

namespace sh {

using replay_text::first_word;
using replay_text::number;
using replay_text::read_float;
using replay_text::read_int;
using replay_text::words;

// ---- playing back: the ad services ---------------------------------------------------------

struct ReplayBackend::Ads {
  ReplayBackend& owner;
  std::vector<ReplayAdCall>& calls;
  // Index of the first recorded call not yet matched. Both services and their ads share it, so the
  // order of calls across the services is checked, not just the order within one.
  size_t next = 0;

  struct Video final : public RewardedVideo {
    Ads& ads;
    RewardedVideoEvents ev;
    explicit Video(Ads& a) : ads(a) {}
    void set_events(RewardedVideoEvents e) override { ev = std::move(e); }
    void load(const AdRequest&, const std::string& unit) override { ads.call("video load " + quote_replay_text(unit)); }
    bool is_loaded() const override { return ads.ask("video is_loaded"); }
    void show() override { ads.call("video show"); }
  };
  struct Inter final : public Interstitial {
    Ads& ads;
    int n;
    InterstitialEvents ev;
    // Registers itself under its number so that effect() can find it from a line such as "inter 2
    // loaded"; the destructor takes the entry out again. The Ads object has to outlive the ads it
    // makes.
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
      // Numbers count from 1 in order of creation, as the recorder's do, so "inter 2" means the
      // second ad created in both runs.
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
      // Stored before the call is matched, because the recorded effects of that call may already
      // include the "second result" line that uses it.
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
      // A recorded question has a space and one digit after its words, hence the two extra
      // characters: "video is_loaded" has 15 and matches "video is_loaded 1" with 17. The size
      // check keeps a longer line with the same start from matching.
      const bool same =
          question ? c.call.rfind(what + " ", 0) == 0 && c.call.size() == what.size() + 2 : c.call == what;
      if (same) {
        ++next;
        return &c;
      }
    }
    // On a mismatch next stays where it is, so the same recorded call is held against whatever the
    // game asks after this.
    owner.went_another_way(next < calls.size()
                               ? "the game asked the ad services '" + what + "' where line " +
                                     std::to_string(calls[next].line) + " has '" + calls[next].call + "'"
                               : "the game asked the ad services '" + what + "' after the last recorded call");
    return nullptr;
  }
  bool ask(const std::string& what) {
    const ReplayAdCall* c = take(what, true);
    return c && c->call.back() == '1';
  }
  void call(const std::string& what) {
    // Effects run inside the call, in recorded order, so a callback that came before show()
    // returned does so again.
    if (const ReplayAdCall* c = take(what, false))
      for (const std::string& e : c->effects) effect(e);
  }

  void effect(const std::string& line) {
    std::vector<std::string> w;
    std::string why;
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
      // The range is checked before the cast: 0 to 2 pass, while 3 or -1 is dropped and pending
      // stays in place.
      if (!read_int(w[2], v) || v < 0 || v > 2) return;
      // Taken out of pending before it runs, so that a callback which starts another show can
      // store the next one there without overwriting the function being run.
      if (auto done = std::move(second.pending)) done(static_cast<ShowResult>(v));
    }
  }
};

// ---- playing back ----------------------------------------------------------------------------

ReplayBackend::ReplayBackend(Replay replay, std::unique_ptr<Backend> inner)
    : replay_(std::move(replay)), inner_(std::move(inner)) {
  ads_ = std::make_unique<Ads>(*this, replay_.ad_calls);
}

ReplayBackend::~ReplayBackend() {
  if (&first_ad_service() == &ads_->first) install_ad_services(nullptr, nullptr);
}

void ReplayBackend::prepare(Engine& engine) {
  engine_ = &engine;
  engine.fix_clock(replay_.start.clock);
  Prefs& prefs = engine.prefs();
  // Cleared first, or a key stored by an earlier run but missing from the recording would still be
  // there for the game to read.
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
  // Past the last recorded frame the answer is no. This hook and the next one capture this object,
  // which is why close() takes them off again.
  engine.set_frame_hold([this](float) { return next_ < replay_.frames.size() && replay_.frames[next_].held; });
  engine.world().set_input_override([this](bool held) { input(*engine_, held); });
}

void ReplayBackend::went_another_way(const std::string& why) {
  if (!diverged_.empty()) return;
  // next_ counts from 0 and moves on after a frame has run, so a mismatch while it is 0 is
  // reported as frame 1.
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
  // The recorded time counts, whatever the inner backend measured; the step serves once the frames
  // have run out.
  return next_ < replay_.frames.size() ? replay_.frames[next_].dt : replay_.start.step;
}

// Carries out recorded lines in file order. Clock changes, pauses and ad events act at once, while
// pointer events are queued and reach the world together at the end, when input() is the caller.
void ReplayBackend::run_lines(Engine& engine, const std::vector<std::string>& lines, bool during) {
  for (const std::string& l : lines) {
    const std::string k = first_word(l);
    if (k == "p") {
      std::vector<std::string> w;
      std::string why;
      if (!words(l, w, why)) continue;
      long long src = 0;
      read_int(w[1], src);
      // One PointerInput per recorded pointer number, made at its first event and kept between
      // frames, so a press can be followed by its release frames later.
      auto& p = pointers_[src];
      if (!p) p = std::make_unique<PointerInput>();
      float x = 0, y = 0, wx = 0, wy = 0;
      read_float(w[3], x);
      read_float(w[4], y);
      // The words are indexed without a check because parse_replay() accepted the line: one kind
      // letter, and WX and WY present exactly for w.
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
      engine.fix_clock(l.substr(2));
    } else {
      ads_->effect(l);  // pause, and what the ad services did
    }
  }
  if (!during) return;
  for (auto& [src, p] : pointers_) p->apply(engine.world());
}

void ReplayBackend::input(Engine& engine, bool held) {
  if (next_ >= replay_.frames.size()) return;
  const ReplayFrame& f = replay_.frames[next_];
  if (held != f.held && diverged_.empty())
    went_another_way(held ? "the game is held under an ad, the recording is not"
                          : "the recording is held under an ad, the game is not");
  run_lines(engine, f.during, true);
}

void ReplayBackend::frame(Engine& engine, float dt) {
  if (next_ >= replay_.frames.size()) return;
  const ReplayFrame& f = replay_.frames[next_];
  run_lines(engine, f.before, false);
  if (f.back) engine.world().press_back();
  inner_->frame(engine, dt);
  // Moves on last, because the hold and input hooks look up the current frame through next_.
  ++next_;
}

int ReplayBackend::at_frame_limit(Engine& engine) {
  // Lines recorded after the last frame have no frame to lead into, so they are carried out here.
  run_lines(engine, replay_.after, false);
  return inner_ ? inner_->at_frame_limit(engine) : 0;  // the window's --screenshot
}

void ReplayBackend::close(Engine& engine) {
  inner_->close(engine);
  engine.world().set_input_override({});
  engine.set_frame_hold({});
}

}  // namespace sh
