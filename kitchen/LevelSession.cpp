#include "kitchen/LevelSession.h"

namespace game {

bool LevelSession::Apply(Event e) {
  using P = Phase;
  switch (e) {
    case Event::kKitchenOpens:
      *this = LevelSession{};
      return true;

    // ---- the set-up and the start
    case Event::kTimeAttackOpens:
      startChosen_ = true;
      return true;
    case Event::kSetUpRefused:
      if (phase_ != P::kSettingUp) return false;
      refused_ = true;
      startChosen_ = false;
      return true;
    case Event::kSetUpDone:
      if (phase_ != P::kSettingUp || refused_) return false;
      phase_ = P::kStartPopUps;
      setUpDone_ = true;
      return true;
    case Event::kStartChosen:
      // Never before the set-up, never for a refused level.
      if (!setUpDone_) return false;
      startChosen_ = true;
      return true;
    case Event::kStartPressed:
      // Play begins once a level however often the start controls are hit.
      if (refused_ || !setUpDone_ || playStarted_ || phase_ != P::kStartPopUps || ended_) return false;
      playStarted_ = true;
      phase_ = P::kStarting;
      return true;
    case Event::kClocksRun:
      if (phase_ != P::kStarting || ended_) return false;
      phase_ = P::kPlaying;
      return true;

    // ---- the holds
    case Event::kPause:
      if (phase_ == P::kOver) return false;  // an ended level has nothing left to pause
      holds_ |= kPause;
      return true;
    case Event::kResume:
      // Before a start control was pressed the pause is not the player's to end.
      if (!startChosen_) return false;
      holds_ &= static_cast<std::uint8_t>(~kPause);
      return true;
    case Event::kFreezeBegins:
      if (Held(kFreeze)) return false;  // one freeze at a time
      holds_ |= kFreeze;
      return true;
    case Event::kFreezeEnds:
      if (!Held(kFreeze) || Held(kPause)) return false;  // the ice stays while the game is paused
      holds_ &= static_cast<std::uint8_t>(~kFreeze);
      return true;
    case Event::kTipsTutorialShown:
      holds_ |= kTipsTutorial;
      return true;
    case Event::kTipsTutorialDone:
      if (!Held(kTipsTutorial)) return false;
      holds_ &= static_cast<std::uint8_t>(~kTipsTutorial);
      return true;
    case Event::kVideoOfferOpens:
      if (Held(kAdCard)) return false;
      holds_ |= kAdCard;
      return true;
    case Event::kVideoOfferAnswered:
      // The offer is answered once.
      if (!Held(kAdCard)) return false;
      holds_ &= static_cast<std::uint8_t>(~kAdCard);
      return true;

    // ---- the end
    case Event::kTimeUp:
      if (phase_ == P::kOver) return false;  // a level ends once
      phase_ = P::kOver;
      return true;
    case Event::kResultShown:
      resultShown_ = true;
      return true;
    case Event::kBurgerSubmitted:
      // One burger per visit: it is judged and paid once.
      if (submitted_) return false;
      submitted_ = true;
      return true;
    case Event::kLeave:
      // The first leaving control wins. What the visit held goes with it, but for the pause,
      // which the pause pop-up's own controls end.
      if (leaving_) return false;
      leaving_ = ended_ = true;
      holds_ &= static_cast<std::uint8_t>(~(kFreeze | kTipsTutorial));
      return true;
    case Event::kLeaveFailed:
      // The visit stays ended; only the leaving controls take taps again.
      if (!leaving_) return false;
      leaving_ = false;
      return true;
  }
  return false;
}

const char* PhaseName(LevelSession::Phase p) {
  switch (p) {
    case LevelSession::Phase::kSettingUp:
      return "setting up";
    case LevelSession::Phase::kStartPopUps:
      return "start pop-ups";
    case LevelSession::Phase::kStarting:
      return "starting";
    case LevelSession::Phase::kPlaying:
      return "playing";
    case LevelSession::Phase::kOver:
      return "over";
  }
  return "?";
}

}  // namespace game
