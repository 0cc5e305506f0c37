// Telling the player, once, in the kitchen's message pop-up that progress is not being
// saved: the notice closes on its own OK and never starts play, and a message the level
// shows meanwhile (the Time Attack start) waits behind it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/game_registry.h"
#include "engine/memory_prefs.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/LevelGenerator.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

// The tests make the in-memory store refuse saves, load the kitchen scene and watch the one
// message pop-up that the save notice and the level's own messages share. When the refusal is set
// decides the case: before Load, the notice is there from the first frame; after it, the notice
// appears during play. The checks follow which text holds the pop-up, which of its two buttons is
// offered, and whether closing it leaves the level unstarted.
const std::string kMessage = "Canvas/PopUps/PopUpMessage";
const std::string kBody = kMessage + "/AnimationHolder/Body/";

struct SaveNotice : ::testing::Test {
  void SetUp() override {
    sh::register_game_components();
    test::ResetGameClassFields();
    // Set after the reset, so these are the values the level sees whatever the reset puts there.
    AnimEvents::startShowned = false;
    GlobalVariables::tutorialPassed = true;
  }
  // The cast is unchecked: it relies on the harness's engine keeping its prefs in a MemoryPrefs,
  // which is what offers refuse_saves here.
  sh::MemoryPrefs& store() { return static_cast<sh::MemoryPrefs&>(h.engine().prefs()); }
  // Mode and level are statics, set before the load so that the scene starts with them. The single
  // frame lets the tests check what the player sees first.
  void Load(int mode) {
    GlobalVariables::GameplayMode = mode;
    GlobalVariables::currentLevel = 4;
    std::string error;
    ASSERT_TRUE(h.world().load_now("GamePlay", &error)) << error;
    h.frames(1);
  }
  // Stricter than the "active" command: a pop-up that is animating away is still active but no
  // longer open, so this turns false with the closing tap.
  bool Open() {
    sh::Object* o = h.at(kMessage);
    Menu* m = o ? o->get_component<Menu>() : nullptr;
    return o && o->active_self() && m && m->IsOpen();
  }
  // Returns the command's whole reply, which is why the expected headers begin with "ok ".
  std::string Header() { return h.run("text " + kBody + "HeaderHolder/TextHeader"); }
  sh::test::Harness h;
};

// One refusal and its wording: the header is compared whole, while `says` need only occur within
// the message. GoogleTest finds PrintTo by argument-dependent lookup and prints the header for the
// parameter.
struct Told {
  sh::SaveStatus status;
  const char* header;
  const char* says;
  friend void PrintTo(const Told& t, std::ostream* os) { *os << t.header; }
};

// SaveNotice is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
struct SaveNoticeTold : SaveNotice, ::testing::WithParamInterface<Told> {};

TEST_P(SaveNoticeTold, OnceAndItsOkOnlyClosesIt) {
  const Told& c = GetParam();
  store().refuse_saves(c.status);
  Load(1);
  ASSERT_TRUE(Open()) << "told from the first frame";
  EXPECT_EQ(Header(), c.header);
  EXPECT_NE(h.run("text " + kBody + "ContentHolder/TextBG/TextMessage").find(c.says), std::string::npos);
  EXPECT_FALSE(h.at(kBody + "ButtonOk")->active_self()) << "the message's OK would start play";
  h.seconds(2.5);  // the level's set-up and its goal pop-up come up behind the notice
  EXPECT_TRUE(Open());
  EXPECT_EQ(h.run("tap " + kBody + "ButtonClose"), "ok");
  EXPECT_FALSE(Open());
  h.seconds(1.3);
  EXPECT_EQ(h.run("active " + kMessage), "ok 0");
  EXPECT_FALSE(LevelGenerator::gameStarted()) << "closing the notice does not start the level";
  EXPECT_EQ(h.run("active Canvas/PopUps/PopUpGoal"), "ok 1");
  // The pop-up is shared, so the notice must give back the OK button it hid and hide its own close
  // button, or a later message could not be answered.
  EXPECT_TRUE(h.at(kBody + "ButtonOk")->active_self()) << "the message pop-up is whole again";
  EXPECT_FALSE(h.at(kBody + "ButtonClose")->active_self());

  // Once per run: the next level says nothing more.
  AnimEvents::startShowned = false;
  // The store is still refusing saves, so the silence comes from the notice having been told, not
  // from saving working again.
  Load(1);
  h.seconds(0.5);
  EXPECT_EQ(h.run("active " + kMessage), "ok 0");
}

INSTANTIATE_TEST_SUITE_P(Status, SaveNoticeTold,
                         ::testing::Values(Told{sh::SaveStatus::cannot_save, "ok Not saved", "cannot be saved"},
                                           Told{sh::SaveStatus::already_running, "ok Already open", "already running"}),
                         [](const auto& info) {
                           // Test names may not contain spaces, so the headers cannot serve; this
                           // gives names ending in "/CannotSave" and "/AlreadyRunning".
                           return std::string(info.param.status == sh::SaveStatus::cannot_save ? "CannotSave"
                                                                                               : "AlreadyRunning");
                         });

TEST_F(SaveNotice, TheTimeAttackMessageWaitsBehindItAndThenStartsPlay) {
  store().refuse_saves(sh::SaveStatus::cannot_save);
  Load(2);
  ASSERT_TRUE(Open());
  h.seconds(2.5);  // the start pop-up has asked for its message by now
  EXPECT_EQ(Header(), "ok Not saved");
  EXPECT_EQ(h.run("tap " + kBody + "ButtonClose"), "ok");
  // In the test above the same tap closes the pop-up. Here a message is queued, so the pop-up
  // stays open and changes its text and button: only OK is left, and only OK starts the run.
  EXPECT_TRUE(Open()) << "the waiting message takes the pop-up";
  EXPECT_EQ(Header(), "ok TIME ATTACK");
  EXPECT_EQ(h.run("active " + kBody + "ButtonClose"), "ok 0");
  h.seconds(2);
  EXPECT_FALSE(LevelGenerator::gameActive()) << "closing the notice does not start the run";
  EXPECT_EQ(h.run("tap " + kBody + "ButtonOk"), "ok");
  h.seconds(2);
  EXPECT_TRUE(LevelGenerator::gameActive());
}

TEST_F(SaveNotice, ADiskThatFillsDuringPlayIsToldAtOnceAndTheBackKeyClosesIt) {
  Load(1);
  h.seconds(2.5);
  EXPECT_EQ(h.run("active " + kMessage), "ok 0") << "nothing to tell while saves work";
  // The refusal begins with the level already up, and one frame is enough for the notice, so the
  // status is watched during play and not just at load.
  store().refuse_saves(sh::SaveStatus::cannot_save);
  h.frames(1);
  ASSERT_TRUE(Open());
  EXPECT_EQ(Header(), "ok Not saved");
  EXPECT_EQ(h.run("back"), "ok");
  EXPECT_FALSE(Open());
  EXPECT_EQ(MenuManager::popupType, 0) << "the back key closed the notice and nothing else";
  EXPECT_FALSE(LevelGenerator::gameStarted());
}

}  // namespace
}  // namespace game
