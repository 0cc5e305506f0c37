/*
 * Shows the game's own ad cards in place of an ad network, through two ad services that share one
 * HouseAds. A service's show() hands open_card a callback; open_card builds the card from engine
 * objects, pauses the game and its playing audio, and tick then advances the card frame by frame.
 * The timer, a button or a script command ends in close_card, which lets the game go on and then
 * calls the callback with whether the reward was earned. At most one card is up at a time, held in
 * card_, and the script state decides whether loads succeed and how a video ends.
 */
#include "engine/sdl/house_ads.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/scripted_ads.h"
#include "platform/log.h"
#include "platform/object.h"

namespace sh::sdl {
namespace {

Object* Make(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
  Object* o = create_object(name, parent);
  o->rect().anchored_position = pos;
  o->rect().size_delta = size;
  return o;
}

// The outline is on by default to suit light text; callers that use a dark colour reset it through
// the returned reference.
Text& Label(Object* o, const std::string& value, int size, Color color = {1, 1, 1, 1}) {
  Text& t = o->add_text();
  t.set_text(value);
  t.set_font_size(size);
  t.set_color(color);
  t.bold = true;
  t.best_fit = true;
  t.min_size = 16;
  t.outline = TextOutline{{0.165f, 0.094f, 0.22f, 1.f}, 4.f};
  return t;
}

Image& Picture(Object* o, const std::string& sprite, Color color = {1, 1, 1, 1}) {
  Image& im = o->add_image();
  im.sprite = Sprite{sprite};
  im.color = color;
  im.preserve_aspect = true;
  return im;
}

}  // namespace

// State of the one open card. The pointers lead into the object tree under root, which close_card
// destroys, so they must not be used after that. `progress` and `countdown` stay null for an
// interstitial.
struct HouseAds::Card {
  Object* root = nullptr;
  Object* logo = nullptr;
  Object* action = nullptr;  // skip (video) or close (interstitial)
  Text* action_label = nullptr;
  Text* countdown = nullptr;
  Image* progress = nullptr;
  bool video = false;
  float elapsed = 0;
  std::function<void(bool)> done;
  std::vector<ObjectId> paused_audio;
};

// ---- the services ----------------------------------------------------------------------

namespace {

class HouseVideo final : public RewardedVideo {
 public:
  explicit HouseVideo(HouseAds& ads) : ads_(ads) {}
  void set_events(RewardedVideoEvents events) override { events_ = std::move(events); }
  // Answers before it returns: the loaded or failed_to_load event fires inside this call, so
  // events must be set first to be heard.
  void load(const AdRequest&, const std::string&) override {
    if (!ads_.script_state().video_loads) {
      loaded_ = false;
      if (events_.failed_to_load) events_.failed_to_load("the house has no video to show");
      return;
    }
    loaded_ = true;
    if (events_.loaded) events_.loaded();
  }
  bool is_loaded() const override { return loaded_; }
  // Takes back a video that may already have loaded and reports it as a failed load. A card
  // already on the screen is not touched.
  void withdraw() {
    loaded_ = false;
    if (events_.failed_to_load) events_.failed_to_load("the house has no video to show");
  }
  void show() override {
    if (!loaded_ || ads_.showing()) return;
    // Cleared before any event goes out, so a handler that loads the next video from `closed`
    // keeps its result. Under a `skip` script that handler runs before open_card returns.
    loaded_ = false;
    if (events_.opening) events_.opening();
    if (events_.started) events_.started();
    ads_.open_card(true, [this](bool rewarded) {
      if (rewarded && events_.rewarded) events_.rewarded(1, "coins");
      if (events_.closed) events_.closed();
    });
  }

 private:
  HouseAds& ads_;
  RewardedVideoEvents events_;
  bool loaded_ = false;
};

class HouseInterstitial final : public Interstitial {
 public:
  explicit HouseInterstitial(HouseAds& ads) : ads_(ads) {}
  void set_events(InterstitialEvents events) override { events_ = std::move(events); }
  void load(const AdRequest&) override {
    loaded_ = ads_.script_state().interstitial_loads;
    if (loaded_ && events_.loaded) events_.loaded();
    if (!loaded_ && events_.failed_to_load) events_.failed_to_load("the house has no card to show");
  }
  bool is_loaded() const override { return loaded_; }
  void show() override {
    if (!loaded_ || ads_.showing()) return;
    loaded_ = false;
    if (events_.opening) events_.opening();
    // The callback keeps a plain `this`, so the interstitial has to outlive the card it opened.
    // The reward flag is ignored, as an interstitial earns nothing.
    ads_.open_card(false, [this](bool) {
      if (events_.closed) events_.closed();
    });
  }

 private:
  HouseAds& ads_;
  InterstitialEvents events_;
  bool loaded_ = false;
};

class HouseFirst final : public FirstAdService {
 public:
  explicit HouseFirst(HouseAds& ads) : ads_(ads), video_(ads) {}
  void initialize(const std::string& app_id) override { log("house ads: " + app_id + " (the game's own cards)"); }
  RewardedVideo& rewarded_video() override { return video_; }
  HouseVideo& video() { return video_; }
  std::unique_ptr<Interstitial> create_interstitial(const std::string&) override {
    return std::make_unique<HouseInterstitial>(ads_);
  }

 private:
  HouseAds& ads_;
  HouseVideo video_;
};

class HouseSecond final : public SecondAdService {
 public:
  explicit HouseSecond(HouseAds& ads) : ads_(ads) {}
  void initialize(const std::string&) override {}
  // This service has no load step: it is ready whenever the script lets videos load and no card is
  // up, so show() during another card reports `failed`.
  bool is_ready(const std::string&) const override { return ads_.script_state().video_loads && !ads_.showing(); }
  void show(const std::string& placement, std::function<void(ShowResult)> on_result) override {
    if (!is_ready(placement)) {
      if (on_result) on_result(ShowResult::failed);
      return;
    }
    ads_.open_card(true, [on_result](bool rewarded) {
      if (on_result) on_result(rewarded ? ShowResult::finished : ShowResult::skipped);
    });
  }

 private:
  HouseAds& ads_;
};

}  // namespace

// ---- the cards -----------------------------------------------------------------------------

HouseAds::HouseAds(Engine& engine, std::vector<std::string> tips)
    : engine_(engine),
      first_(std::make_unique<HouseFirst>(*this)),
      second_(std::make_unique<HouseSecond>(*this)),
      tips_(std::move(tips)) {}

// The script hook captures `this` and the installed services belong to first_ and second_, so both
// are withdrawn before those members are destroyed.
HouseAds::~HouseAds() {
  set_ad_script_hook({});
  install_ad_services(nullptr, nullptr);
}

void HouseAds::install() {
  install_ad_services(first_.get(), second_.get());
  set_ad_script_hook([this](const std::string& what, const std::string& how) { return script(what, how); });
  engine_.set_frame_hold([this](float dt) { return tick(dt); });
}

FirstAdService& HouseAds::first() { return *first_; }
SecondAdService& HouseAds::second() { return *second_; }

void HouseAds::open_card(bool video, std::function<void(bool)> done) {
  // A second card is dropped without calling `done`, which is why the services check for an open
  // card before they call.
  if (card_) return;
  auto card = std::make_unique<Card>();
  card->video = video;
  card->done = std::move(done);

  Object* root = create_object("HouseAdCard", nullptr);
  keep_alive(root);
  root->rect().anchor_min = {0, 0};
  root->rect().anchor_max = {1, 1};
  root->rect().size_delta = {0, 0};
  root->add_image().color = {0.078f, 0.04f, 0.118f, 0.96f};
  root->add_button();  // takes every tap that misses the card's own buttons
  card->root = root;

  // Positions run from the panel's middle with y up. At 1300 high the divider lies near 650 - 1300
  // * 206 / 1100 = 406, and the first line under it reaches up to 352 + 40 = 392.
  Object* panel = Make("Panel", root, {0, 40}, {900, 1300});
  Picture(panel, "ui/panel").preserve_aspect = false;
  Label(Make("Title", panel, {0, 580}, {640, 90}), video ? "A SHORT BREAK" : "FROM THE KITCHEN", 54);
  // The panel's divider under the ribbon lies 206/1100 of its height from the top (the
  // art of ui/panel): every line of the card starts below it.
  Label(Make("Own", panel, {0, 352}, {720, 80}), "An ad of Stackhouse's own: no tracking, nothing downloaded", 34,
        {0.55f, 0.35f, 0.2f, 1})
      .outline.reset();
  card->logo = Make("Logo", panel, {0, 80}, {440, 440});
  Picture(card->logo, "ui/logo");
  Label(Make("Name", card->logo, {0, -138}, {300, 52}), "STACKHOUSE", 40);
  Object* tip = Make("Tip", panel, {0, -230}, {760, 200});
  // Successive cards step through the tips and wrap round at the end; the empty check also avoids
  // a remainder by zero.
  const std::string line = tips_.empty() ? std::string() : tips_[tip_++ % tips_.size()];
  Text& tip_text = Label(tip, line, 40, {0.35f, 0.2f, 0.13f, 1});
  tip_text.outline.reset();

  if (video) {
    Object* bar = Make("Bar", panel, {0, -380}, {700, 40});
    Picture(bar, "ui/bar_bg").preserve_aspect = false;
    // 690 by 30 inside a bar of 700 by 40 leaves a rim of 5 on each side.
    Object* fill = Make("Fill", bar, {0, 0}, {690, 30});
    Image& f = Picture(fill, "ui/bar_fill", {1.f, 0.78f, 0.23f, 1});
    f.preserve_aspect = false;
    f.fill_method = FillMethod::horizontal;
    f.set_fill_amount(0);
    card->progress = &f;
    card->countdown = &Label(Make("Countdown", panel, {0, -460}, {700, 70}), "", 40, {1, 1, 1, 1});
  }
  Object* action = Make(video ? "ButtonSkip" : "ButtonClose", root, {0, -780}, {520, 120});
  Picture(action, video ? "ui/pill" : "ui/pill_green").preserve_aspect = false;
  Button& b = action->add_button();
  b.listeners.push_back([this, video] {
    if (!card_) return;
    // Repeats the time check that `interactable` stands for, so an early press cannot close an
    // interstitial. A video can be skipped at once, without the reward.
    if (!video && card_->elapsed < kInterstitialCloseAfter) return;
    close_card(false);
  });
  card->action = action;
  card->action_label = &Label(Make("Label", action, {0, 4}, {470, 80}), video ? "SKIP (NO REWARD)" : "CLOSE IN 2", 36,
                              video ? Color{0.35f, 0.2f, 0.13f, 1} : Color{1, 1, 1, 1});
  if (video) card->action_label->outline.reset();
  if (!video) b.interactable = false;

  // card_ must be set before hold_game, which records the paused audio in it.
  card_ = std::move(card);
  hold_game(true);
  log(std::string("house ads: ") + (video ? "a rewarded video card" : "an interstitial card") + " is shown");
  // A scripted skip closes the card within this call, so `done` has already run when open_card
  // returns.
  if (video && script_.video == Outcome::skip) close_card(false);
}

void HouseAds::close_card(bool rewarded) {
  if (!card_) return;
  // Moved out first, so that card_ is empty by the time `done` runs and the callback may open
  // another card.
  std::unique_ptr<Card> card = std::move(card_);
  card->root->set_active(false);
  destroy(card->root);
  hold_game(false);
  // Held, the game kept the card's own paused audio too; it goes on from here.
  for (ObjectId id : card->paused_audio)
    if (Object* o = find_object_by_id(id); o && o->audio()) o->audio()->unpause();
  log(std::string("house ads: the card closes") + (rewarded ? " (watched to the end)" : ""));
  if (card->done) card->done(rewarded);
}

void HouseAds::hold_game(bool hold) {
  if (hold) {
    // Sources that were not playing are left out, so closing does not start them. Ids are kept
    // instead of pointers because an object may be gone by then; close_card skips those it cannot
    // find.
    engine_.world().visit([&](Object& o) {
      if (o.audio() && o.audio()->is_playing()) {
        o.audio()->pause();
        card_->paused_audio.push_back(o.id());
      }
    });
  }
  engine_.pause(hold);
}

// Returns true while a card stays up, and false when there is none or this frame closed it.
bool HouseAds::tick(float dt) {
  if (!card_) return false;
  Card& c = *card_;
  // A video scripted to `hold` stops its clock, which freezes the bar, the countdown and the logo
  // together. An interstitial keeps counting.
  const bool counting = !c.video || script_.video != Outcome::hold;
  if (counting) c.elapsed += dt;
  if (c.logo) {
    // The logo swells between 0.95 and 1.05 about every 1.26 s (2 pi / 5) and sways between -3 and
    // 3 about every 3.14 s.
    const float s = 1.f + 0.05f * std::sin(c.elapsed * 5.f);
    c.logo->set_local_scale({s, s, 1});
    c.logo->rect().rotation = 3.f * std::sin(c.elapsed * 2.f);
  }
  if (c.video) {
    const float left = kVideoSeconds - c.elapsed;
    if (c.progress) c.progress->set_fill_amount(c.elapsed / kVideoSeconds);
    if (c.countdown)
      c.countdown->set_text(left > 0
                                ? "Your reward in " + std::to_string(static_cast<int>(std::ceil(left - 1e-4f))) + " s"
                                : "Your reward in 0 s");
    if (counting && left <= 0) {
      // This frees the card that `c` refers to, so nothing may read `c` afterwards.
      close_card(true);
      return false;
    }
  } else {
    const float left = kInterstitialCloseAfter - c.elapsed;
    if (left > 0) {
      // Rounds up so the count reaches 1 before the end. The small subtraction absorbs float
      // error: 2.00005 left shows 2, not 3.
      c.action_label->set_text("CLOSE IN " + std::to_string(static_cast<int>(std::ceil(left - 1e-4f))));
    } else if (c.action && c.action->button() && !c.action->button()->interactable) {
      // Runs once per card, since the condition above fails as soon as the button is interactable.
      c.action->button()->interactable = true;
      c.action_label->set_text("CLOSE");
    }
  }
  return true;
}

// Returns an empty string when the command was taken, otherwise a text saying what is accepted.
std::string HouseAds::script(const std::string& what, const std::string& how) {
  if (what == "video") {
    if (how == "finish" || how == "skip" || how == "hold") {
      script_.video = how == "finish" ? Outcome::finish : how == "skip" ? Outcome::skip : Outcome::hold;
      // Any of these three also undoes an earlier `fail`. With a video card up, `finish` closes it
      // now with the reward and `skip` without, whatever time is left.
      script_.video_loads = true;
      if (card_ && card_->video && how != "hold") close_card(how == "finish");
      return {};
    }
    if (how == "fail") {
      script_.video_loads = false;
      // The constructor always makes first_ a HouseFirst, so the downcast holds; it is needed to
      // reach withdraw().
      static_cast<HouseFirst&>(*first_).video().withdraw();
      return {};
    }
    return "a video can finish, skip, fail or hold";
  }
  if (what == "interstitial") {
    if (how != "load" && how != "fail") return "an interstitial can load or fail";
    // Read at the next load(): unlike a failed video, an interstitial that has already loaded can
    // still be shown.
    script_.interstitial_loads = how == "load";
    return {};
  }
  return "ads video ... or ads interstitial ...";
}

}  // namespace sh::sdl
