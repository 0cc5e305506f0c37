// The desktop's own advertising services: no network, no tracking, nothing downloaded.
// An interstitial is a full-screen card of the game's own (a tip, a world or a mode to
// try) that can be closed after two seconds; a rewarded video is a full-screen animated
// card with a visible five-second countdown and a skip button (skipping grants nothing).
// Both say they are the game's own. While a card is up the game is held as a phone
// holds it under a real ad: its audio pauses, its components get the application pause,
// and frames run no hooks, routines or animators (so the level clock stands still); the
// card's events reach the game once it runs again.
//
// The cards are objects of a kept-alive root, "HouseAdCard", drawn over the game by the
// renderer and tapped through the usual pointer path. The console's `ads` command scripts
// what the next load or show does (see engine/scripted_ads.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace sh {

class Engine;
class Object;

namespace sdl {

class HouseAds {
 public:
  // Must outlive the engine's world (the ads manager keeps the services it was given);
  // its destruction touches only the installed services, not the engine.
  // `tips`: the game's lines, one a card in turn (none: the card shows no tip).
  explicit HouseAds(Engine& engine, std::vector<std::string> tips = {});
  ~HouseAds();
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  // Installs both services and the console script; uninstalls them on destruction.
  void install();

  FirstAdService& first();
  SecondAdService& second();

  bool showing() const { return card_ != nullptr; }
  // Runs the card shown now with the real frame time; true while one is up.
  bool tick(float real_dt);
  // The console's `ads WHAT HOW`.
  std::string script(const std::string& what, const std::string& how);

  static constexpr float kVideoSeconds = 5.f;
  static constexpr float kInterstitialCloseAfter = 2.f;

  // How a shown video ends: after its countdown, skipped at once, or held open until
  // scripted otherwise.
  enum class Outcome { finish, skip, hold };
  struct Script {
    Outcome video = Outcome::finish;
    bool video_loads = true;
    bool interstitial_loads = true;
  };
  Script& script_state() { return script_; }

  // Opens a card. `video`: rewarded (countdown and skip) or interstitial (close after
  // two seconds). `done(rewarded)` runs when it closes.
  void open_card(bool video, std::function<void(bool rewarded)> done);
  // Ends the card shown now, as its close or skip button would (`rewarded` only for a
  // video that has run its course).
  void close_card(bool rewarded);

 private:
  struct Card;
  void hold_game(bool hold);
  Engine& engine_;
  Script script_;
  std::unique_ptr<Card> card_;
  std::unique_ptr<FirstAdService> first_;
  std::unique_ptr<SecondAdService> second_;
  std::vector<std::string> tips_;
  size_t tip_ = 0;
};

}  // namespace sdl
}  // namespace sh
