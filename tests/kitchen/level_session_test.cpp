// The kitchen's visit as a phase and holds: every event in the states where it matters,
// what it does there and what it is refused. The flags the game reads ("gameActive",
// "isPause", ...) are views of this state; the console reads them and never sets them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kitchen/LevelSession.h"
#include "kitchen/LevelTimer.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

using E = LevelSession::Event;

// "playing pause+freeze run=0 chosen=1": the phase, the holds and the views that differ
// between the cases; "left" and "ended" only once the player leaves.
std::string Describe(const LevelSession& s) {
  // The text has a fixed word order because the cases compare it whole: phase, holds, run, chosen,
  // then the words for views that are on. A session in play, paused during a freeze, reads
  // "playing pause+freeze run=0 chosen=1".
  std::string out = PhaseName(s.phase());
  std::string holds;
  // The order of this table, not the order of the events, decides how holds are listed: a freeze
  // followed by a pause still reads "pause+freeze". A new hold has to be added here, or the cases
  // cannot see it.
  for (auto [h, name] : {std::pair{LevelSession::kPause, "pause"}, std::pair{LevelSession::kFreeze, "freeze"},
                         std::pair{LevelSession::kTipsTutorial, "tips"}, std::pair{LevelSession::kAdCard, "ad"}})
    if (s.Held(h)) holds += (holds.empty() ? "" : "+") + std::string(name);
  // A dash fills the place when nothing holds, so "no hold" is stated in the expected text and a
  // stray hold breaks the match.
  out += " " + (holds.empty() ? std::string("-") : holds);
  out += std::string(" run=") + (s.Running() ? "1" : "0") + " chosen=" + (s.StartChosen() ? "1" : "0");
  // From here on a word appears only when its view is on. A view that comes on unexpectedly adds a
  // word, which fails every case that did not ask for it.
  if (s.Refused()) out += " refused";
  if (s.ResultShown()) out += " final";
  if (s.Submitted()) out += " submitted";
  if (s.Leaving()) out += " leaving";
  if (s.Ended()) out += " ended";
  return out;
}

// These lists are paths of events replayed on a fresh session, not stored states. This one chooses
// no start control, so cases built on it begin with chosen=0.
const std::vector<E> kSetUp = {E::kSetUpDone};
// The control is chosen before the start is pressed, which is why cases from here on read
// chosen=1. Pressing straight after the set-up is accepted too, but leaves chosen=0, as the case
// "PLAY" shows.
const std::vector<E> kStarting = {E::kSetUpDone, E::kStartChosen, E::kStartPressed};
const std::vector<E> kPlaying = {E::kSetUpDone, E::kStartChosen, E::kStartPressed, E::kClocksRun};

// The path is taken by value, so appending to it leaves the shared lists above as they were.
std::vector<E> Then(std::vector<E> given, std::initializer_list<E> more) {
  given.insert(given.end(), more);
  return given;
}

TEST(LevelSession, EachEventInEachStateItMattersIn) {
  struct Case {
    const char* what;
    // The way to the starting state. Each event in it has to be accepted, so a refused event can
    // only be tested as the case's own event.
    std::vector<E> given;
    E event;
    // Whether Apply takes the event. Accepted does not mean that the text changes: a fresh session
    // that gets kKitchenOpens reads the same before and after.
    bool accepted;
    // The whole text from Describe afterwards. For a refused event it is the text of the state the
    // path led to.
    const char* after;
  };
  // The phase moves on independently of the holds: clocks that come during a pause give "playing
  // pause run=0", and RESUME then lets them run. Pause, freeze and tips each keep run at 0 until
  // the last of them is gone, while the ad hold leaves run=1. The ice cannot go during a pause,
  // but it can while the tutorial waits. Leaving drops freeze and tips and keeps the pause; a
  // failed leave clears "leaving" but not "ended", so run stays 0.
  const Case cases[] = {
      // ---- the set-up and the start
      {"a fresh visit waits for its set-up", {}, E::kKitchenOpens, true, "setting up - run=0 chosen=0"},
      {"PLAY before the set-up", {}, E::kStartPressed, false, "setting up - run=0 chosen=0"},
      {"a start control before the set-up", {}, E::kStartChosen, false, "setting up - run=0 chosen=0"},
      {"the set-up runs", {}, E::kSetUpDone, true, "start pop-ups - run=0 chosen=0"},
      {"Time Attack may be resumed from its set-up", {}, E::kTimeAttackOpens, true, "setting up - run=0 chosen=1"},
      {"a refused level forgets Time Attack's start",
       {E::kTimeAttackOpens},
       E::kSetUpRefused,
       true,
       "setting up - run=0 chosen=0 refused"},
      {"a refused level is never set up",
       {E::kSetUpRefused},
       E::kSetUpDone,
       false,
       "setting up - run=0 chosen=0 refused"},
      {"a refused level never starts",
       {E::kSetUpRefused},
       E::kStartPressed,
       false,
       "setting up - run=0 chosen=0 refused"},
      {"a refusal after the set-up", kSetUp, E::kSetUpRefused, false, "start pop-ups - run=0 chosen=0"},
      {"a start control after the set-up", kSetUp, E::kStartChosen, true, "start pop-ups - run=0 chosen=1"},
      {"PLAY", kSetUp, E::kStartPressed, true, "starting - run=0 chosen=0"},
      {"PLAY a second time", kStarting, E::kStartPressed, false, "starting - run=0 chosen=1"},
      {"the clocks before PLAY", kSetUp, E::kClocksRun, false, "start pop-ups - run=0 chosen=0"},
      {"the start's 1.5 s are over", kStarting, E::kClocksRun, true, "playing - run=1 chosen=1"},
      {"PLAY during play", kPlaying, E::kStartPressed, false, "playing - run=1 chosen=1"},

      // ---- the pause
      {"a pause in play", kPlaying, E::kPause, true, "playing pause run=0 chosen=1"},
      {"a pause during the start", kStarting, E::kPause, true, "starting pause run=0 chosen=1"},
      {"RESUME", Then(kPlaying, {E::kPause}), E::kResume, true, "playing - run=1 chosen=1"},
      {"RESUME before any start control was pressed",
       {E::kSetUpDone, E::kPause},
       E::kResume,
       false,
       "start pop-ups pause run=0 chosen=0"},
      {"the clocks wait for RESUME", Then(kStarting, {E::kPause}), E::kClocksRun, true, "playing pause run=0 chosen=1"},
      {"a pause once the time is up", Then(kPlaying, {E::kTimeUp}), E::kPause, false, "over - run=0 chosen=1"},

      // ---- the time freeze
      {"a freeze in play", kPlaying, E::kFreezeBegins, true, "playing freeze run=0 chosen=1"},
      {"a freeze bought during a pause", Then(kPlaying, {E::kPause}), E::kFreezeBegins, true,
       "playing pause+freeze run=0 chosen=1"},
      {"a second freeze while one holds", Then(kPlaying, {E::kFreezeBegins}), E::kFreezeBegins, false,
       "playing freeze run=0 chosen=1"},
      {"the ice stays through a pause", Then(kPlaying, {E::kFreezeBegins, E::kPause}), E::kFreezeEnds, false,
       "playing pause+freeze run=0 chosen=1"},
      {"RESUME leaves the freeze holding", Then(kPlaying, {E::kFreezeBegins, E::kPause}), E::kResume, true,
       "playing freeze run=0 chosen=1"},
      {"the ice goes", Then(kPlaying, {E::kFreezeBegins}), E::kFreezeEnds, true, "playing - run=1 chosen=1"},
      {"a freeze bought during the start holds the clocks when they come", Then(kStarting, {E::kFreezeBegins}),
       E::kClocksRun, true, "playing freeze run=0 chosen=1"},
      {"no freeze to end", kPlaying, E::kFreezeEnds, false, "playing - run=1 chosen=1"},

      // ---- the tips tutorial
      {"the tips tutorial's note", kPlaying, E::kTipsTutorialShown, true, "playing tips run=0 chosen=1"},
      {"RESUME does not end the tutorial's hold", Then(kPlaying, {E::kTipsTutorialShown, E::kPause}), E::kResume, true,
       "playing tips run=0 chosen=1"},
      {"the tutorial's tip, taken during a freeze", Then(kPlaying, {E::kTipsTutorialShown, E::kFreezeBegins}),
       E::kTipsTutorialDone, true, "playing freeze run=0 chosen=1"},
      {"the ice goes while the tutorial waits", Then(kPlaying, {E::kTipsTutorialShown, E::kFreezeBegins}),
       E::kFreezeEnds, true, "playing tips run=0 chosen=1"},
      {"the tutorial's tip", Then(kPlaying, {E::kTipsTutorialShown}), E::kTipsTutorialDone, true,
       "playing - run=1 chosen=1"},
      {"time up during the tips tutorial", Then(kPlaying, {E::kTipsTutorialShown}), E::kTimeUp, true,
       "over tips run=0 chosen=1"},

      // ---- the end
      {"time up", kPlaying, E::kTimeUp, true, "over - run=0 chosen=1"},
      {"time up twice", Then(kPlaying, {E::kTimeUp}), E::kTimeUp, false, "over - run=0 chosen=1"},
      {"the clocks after the time ran out during the start", Then(kStarting, {E::kTimeUp}), E::kClocksRun, false,
       "over - run=0 chosen=1"},
      {"RESUME once the time is up", Then(kPlaying, {E::kPause, E::kTimeUp}), E::kResume, true,
       "over - run=0 chosen=1"},
      {"the result on screen", Then(kPlaying, {E::kTimeUp}), E::kResultShown, true, "over - run=0 chosen=1 final"},

      // ---- the championship
      {"the burger submitted", kPlaying, E::kBurgerSubmitted, true, "playing - run=1 chosen=1 submitted"},
      {"the burger submitted twice", Then(kPlaying, {E::kBurgerSubmitted}), E::kBurgerSubmitted, false,
       "playing - run=1 chosen=1 submitted"},
      {"the video offer", kPlaying, E::kVideoOfferOpens, true, "playing ad run=1 chosen=1"},
      {"the offer answered", Then(kPlaying, {E::kVideoOfferOpens}), E::kVideoOfferAnswered, true,
       "playing - run=1 chosen=1"},
      {"an answer without an offer", kPlaying, E::kVideoOfferAnswered, false, "playing - run=1 chosen=1"},

      // ---- leaving
      {"leaving ends what the visit held but the pause",
       Then(kPlaying, {E::kTipsTutorialShown, E::kFreezeBegins, E::kPause}), E::kLeave, true,
       "playing pause run=0 chosen=1 leaving ended"},
      {"a second leaving control", Then(kPlaying, {E::kLeave}), E::kLeave, false,
       "playing - run=0 chosen=1 leaving ended"},
      {"a scene that could not load lets the player leave again", Then(kPlaying, {E::kLeave}), E::kLeaveFailed, true,
       "playing - run=0 chosen=1 ended"},
      {"nothing of a left visit runs again", Then(kStarting, {E::kLeave}), E::kClocksRun, false,
       "starting - run=0 chosen=1 leaving ended"},
      {"a load failure without leaving", kPlaying, E::kLeaveFailed, false, "playing - run=1 chosen=1"},
      {"the next visit is fresh", Then(kPlaying, {E::kPause, E::kBurgerSubmitted, E::kTimeUp, E::kLeave}),
       E::kKitchenOpens, true, "setting up - run=0 chosen=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case, so no case depends on the ones above it.
    LevelSession s;
    // A refused step here stops the whole test, because the checks below would then judge a state
    // the case does not describe.
    for (E e : c.given) ASSERT_TRUE(s.Apply(e)) << "the way there";
    // Apply changes the session in place, so the state before the event has to be copied for the
    // comparison below.
    const LevelSession before = s;
    EXPECT_EQ(s.Apply(c.event), c.accepted);
    EXPECT_EQ(Describe(s), c.after);
    if (!c.accepted) {
      // Compares the sessions themselves and not their texts, since Describe leaves out views such
      // as SetUpDone and PlayStarted.
      EXPECT_EQ(s, before) << "a refused event changes nothing";
    }
  }
}

// The views keep the facts of the visit once they are true: the set-up has run and play
// has begun, whatever phase follows.
TEST(LevelSession, TheSetUpAndTheStartStayDoneOnceTheTimeIsUp) {
  LevelSession s;
  // Both views are checked as false first, so that finding them true at the end shows that the
  // events set them.
  EXPECT_FALSE(s.SetUpDone());
  EXPECT_FALSE(s.PlayStarted());
  for (E e : kPlaying) ASSERT_TRUE(s.Apply(e));
  ASSERT_TRUE(s.Apply(E::kTimeUp));
  EXPECT_TRUE(s.SetUpDone());
  EXPECT_TRUE(s.PlayStarted());
  EXPECT_TRUE(s.Over());
  // The counterpart of the two lasting views: this one does not hold once the time is up.
  EXPECT_FALSE(s.ClocksHaveLevel());
}

// The flags under their old names read the session through the console, and text cannot
// set them: a `set` would make the flag and the state it shows disagree.
TEST(LevelSession, TheConsoleReadsTheFlagsAndCannotSetThem) {
  Kitchen kc(1, 3);
  // Start waits 2.1 s after the tap, longer than the 1.5 s before play begins, so the flag below
  // is already on.
  kc.Start();
  ASSERT_EQ(kc.h.run("get-static LevelGenerator gameActive"), "ok 1");
  // The refusal's exact text is part of the check. The flag is read again afterwards because an
  // error answer alone would not show that the value stayed.
  EXPECT_EQ(kc.h.run("set-static LevelGenerator gameActive 0"), "error: gameActive is read-only: it changes by play");
  EXPECT_EQ(kc.h.run("get-static LevelGenerator gameActive"), "ok 1");
  EXPECT_EQ(kc.h.run("get LevelTimer LevelTimer isPause"), "ok 0");
  EXPECT_EQ(kc.h.run("set LevelTimer LevelTimer isPause 1"), "error: isPause is read-only: it changes by play");
  // The permitted way to change the flag: "back" pauses the game through play, and isPause then
  // reads 1 although the `set` above was refused.
  ASSERT_EQ(kc.h.run("back"), "ok");
  EXPECT_EQ(kc.h.run("get LevelTimer LevelTimer isPause"), "ok 1");
  // The pause alone turns gameActive off, as run=0 in the case "a pause in play". The next line
  // tells this apart from the end of the level: levelOver is still 0.
  EXPECT_EQ(kc.h.run("get-static LevelGenerator gameActive"), "ok 0");
  EXPECT_EQ(kc.h.run("get LevelGenerator LevelGenerator levelOver"), "ok 0");
}

}  // namespace
}  // namespace game::test
