// One visit of the kitchen, as a phase and a set of holds: whether the level is still being
// set up, waits at its start pop-ups, is starting, runs or is over, and what holds play
// still while it runs (the pause pop-up, a time freeze, the tips tutorial's note, the
// championship's video offer). Everything that changes them is an event handed to Apply,
// and every rule of what an event does in which phase is in LevelSession.cpp; the flags
// the scenes, the console and the clocks read ("gameActive", "isPause", "levelOver" ...)
// are views of this state.
#pragma once

#include <cstdint>

namespace game {

class LevelSession {
 public:
  enum class Phase : std::uint8_t {
    kSettingUp,    // the level's set-up has not run (or refused the level)
    kStartPopUps,  // set up: the start and goal pop-ups wait for the player
    kStarting,     // started: the first order shows, the clocks begin 1.5 s later
    kPlaying,      // the clocks have the level
    kOver,         // the time is up
  };
  // What holds a running level still; any number at once.
  enum Hold : std::uint8_t {
    kPause = 1,         // the pause pop-up (or the shop over it)
    kFreeze = 2,        // a bought time freeze, until its ice has gone
    kTipsTutorial = 4,  // the tips tutorial's note waits for the tap on the tip
    kAdCard = 8,        // the championship's video offer is up, unanswered
  };
  enum class Event : std::uint8_t {
    kKitchenOpens,        // a fresh visit: the kitchen was created
    kTimeAttackOpens,     // Time Attack's set-up: pause and resume work from its start
    kSetUpRefused,        // the level cannot be played (table row or clock refused)
    kSetUpDone,           // the set-up ran: the start controls take taps
    kStartChosen,         // a start control of the goal pop-up was pressed
    kStartPressed,        // play begins (once a level)
    kClocksRun,           // the start's 1.5 s are over: the clocks take the level
    kPause,               // the pause pop-up opens
    kResume,              // the pause pop-up closes
    kFreezeBegins,        // a time freeze was bought
    kFreezeEnds,          // its ice has gone (never during a pause)
    kTipsTutorialShown,   // the tips tutorial's note comes up
    kTipsTutorialDone,    // its tip was taken
    kTimeUp,              // the level clock reached zero
    kResultShown,         // the result is on screen: the score is final
    kBurgerSubmitted,     // the championship burger goes to the judges
    kVideoOfferOpens,     // the championship's video offer comes up
    kVideoOfferAnswered,  // it was taken, declined or failed
    kLeave,               // the player leaves the kitchen (or its scene goes)
    kLeaveFailed,         // the scene to go to could not load: the player may leave again
  };

  // Applies `e`; false (and nothing changes) when the session refuses it in its state.
  bool Apply(Event e);

  Phase phase() const { return phase_; }
  bool Held(Hold h) const { return (holds_ & h) != 0; }
  unsigned holds() const { return holds_; }

  // ---- the views the game reads under their old names
  // The clocks, the patience and the counter run: the level plays and nothing holds it.
  bool Running() const {
    return phase_ == Phase::kPlaying && !ended_ && (holds_ & (kPause | kFreeze | kTipsTutorial)) == 0;
  }
  // The clocks have the level (held or not) and it has not been left.
  bool ClocksHaveLevel() const { return phase_ == Phase::kPlaying && !ended_; }
  // A start control was pressed (Time Attack: from its set-up): resume works.
  bool StartChosen() const { return startChosen_; }
  bool SetUpDone() const { return setUpDone_; }
  bool Refused() const { return refused_; }
  bool PlayStarted() const { return playStarted_; }
  bool Over() const { return phase_ == Phase::kOver; }
  bool ResultShown() const { return resultShown_; }
  bool Submitted() const { return submitted_; }
  // A leaving control is under way (the first one wins).
  bool Leaving() const { return leaving_; }
  // The visit has ended: nothing of it runs again.
  bool Ended() const { return ended_; }

  bool operator==(const LevelSession&) const = default;

 private:
  Phase phase_ = Phase::kSettingUp;
  std::uint8_t holds_ = 0;
  bool startChosen_ = false;
  bool refused_ = false;
  bool setUpDone_ = false;    // stays true once the set-up has run, whatever follows
  bool playStarted_ = false;  // stays true once play has begun
  bool resultShown_ = false;
  bool submitted_ = false;
  bool leaving_ = false;
  bool ended_ = false;
};

// "setting up", "start pop-ups", "starting", "playing", "over": for logs and tests.
const char* PhaseName(LevelSession::Phase p);

}  // namespace game
