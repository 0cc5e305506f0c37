// The sound manager: its template, start-up, the two switches and their stored values,
// the play and stop rules of each channel, the countdown's pause and resume, the fade.
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "tests/audio/sound_fixture.h"

namespace game::test {
namespace {

using Sounds = SoundRig;

// Returns a reference to the static field, so a test can set the switch directly without a toggle
// press or a stored value. Boot puts both switches back to 1 before it loads anything.
int& SwitchOf(Channel c) { return c == Channel::music ? SoundManager::musicOn : SoundManager::soundOn; }
int& OtherSwitch(Channel c) { return c == Channel::music ? SoundManager::soundOn : SoundManager::musicOn; }

// Pairs an operation, by the name `call` takes, with the source it acts on and the channel whose
// switch governs it. The source is spelled out because the names differ in case: Play_ButtonClick
// acts on buttonClick. The same string is the object's name under Sources, so it can go straight
// to `src`.
struct OpRow {
  const char* op;
  const char* source;
  Channel channel;
};

// Every source in kSources has one row here. A source added there needs its row here too, since
// the test walks this table and would pass without ever trying the new one.
const OpRow kPlays[] = {
    {"Play_MenuMusic", "menuMusic", Channel::music},
    {"Play_GameplayMusic", "gameplayMusic", Channel::music},
    {"Play_ButtonClick", "buttonClick", Channel::effects},
    {"Play_Ingredient", "Ingredient", Channel::effects},
    {"Play_WrongIngredient", "WrongIngredient", Channel::effects},
    {"Play_SideFood", "SideFood", Channel::effects},
    {"Play_CustomerArrival", "CustomerArrival", Channel::effects},
    {"Play_CustomerMad", "CustomerMad", Channel::effects},
    {"Play_CustomerMadDeparting", "CustomerMadDeparting", Channel::effects},
    {"Play_CustomerHappyDeparting", "CustomerHappyDeparting", Channel::effects},
    {"Play_UnlockNewItem", "UnlockNewItem", Channel::effects},
    {"Play_Coins", "Coins", Channel::effects},
    {"Play_NoMoney", "NoMoney", Channel::effects},
    {"Play_PowerUp", "PowerUp", Channel::effects},
    {"Play_Boost", "Boost", Channel::effects},
    {"Play_Win", "Win", Channel::effects},
    {"Play_Lose", "Lose", Channel::effects},
    {"Play_TimeCountDown", "TimeCountDown", Channel::effects},
    {"Play_TipsCollect", "TipsCollect", Channel::effects},
    {"Play_SpecialOffer", "SpecialOffer", Channel::effects},
    {"Play_WorldChosse", "WorldChosse", Channel::effects},
    {"Play_LoadingArrival", "LoadingArrival", Channel::effects},
    {"Play_LoadingDeparting", "LoadingDeparting", Channel::effects},
    {"Play_LockedItem", "LockedItem", Channel::effects},
};

// Both music tracks and four of the effects have a stop operation. The remaining effects appear
// only in kPlays.
const OpRow kStops[] = {
    {"Stop_MenuMusic", "menuMusic", Channel::music},
    {"Stop_GameplayMusic", "gameplayMusic", Channel::music},
    {"Stop_CustomerMad", "CustomerMad", Channel::effects},
    {"Stop_CustomerMadDeparting", "CustomerMadDeparting", Channel::effects},
    {"Stop_CustomerHappyDeparting", "CustomerHappyDeparting", Channel::effects},
    {"Stop_TimeCountDown", "TimeCountDown", Channel::effects},
};

// The field is compared by address with the source found under Sources, so two fields sharing one
// source, or a field pointing into another copy, fails. The clip's name equals the row's name,
// which is also the file name SetUp gives the WAV.
TEST_F(Sounds, TemplateGivesEveryFieldItsOwnSourceAndOnlyTheMusicLoops) {
  Boot();
  for (const SourceRow& row : kSources) {
    sh::AudioSource* field = sm().*row.field;
    ASSERT_NE(field, nullptr) << row.name;
    EXPECT_EQ(field, &src(row.name)) << row.name;
    EXPECT_EQ(field->clip(), row.name);
    // Comparing with the channel checks both directions at once: music has to loop and an effect
    // must not.
    EXPECT_EQ(field->loop(), row.channel == Channel::music) << row.name;
    EXPECT_GT(field->volume(), 0.f) << row.name;
  }
}

// The keys are tested with has_key, because reading them with a default could not tell a missing
// key from a stored 1.
TEST_F(Sounds, StartKeepsTheManagerAliveAndTheScreenAwakeAndWritesNothing) {
  Boot();
  EXPECT_TRUE(sh::screen_never_sleeps());
  EXPECT_EQ(SoundManager::Instance(), &sm());
  EXPECT_FALSE(store().has_key("SoundOn")) << "a fresh install keeps its switches out of the store until a toggle";
  EXPECT_FALSE(store().has_key("MusicOn"));
  EXPECT_EQ(SoundManager::soundOn, 1);
  EXPECT_EQ(SoundManager::musicOn, 1);
  // This replaces the Menu scene. Comparing addresses afterwards proves that the same object lived
  // on, where a lookup by name alone would also accept a new manager.
  h->load_text(R"(<scene name="GamePlay"><object name="LevelGenerator"/></scene>)");
  h->frames(1);
  sh::Object* still = sh::find_object("SoundManager");
  ASSERT_EQ(still, made) << "the manager survives the scene change";
  EXPECT_EQ(SoundManager::Instance(), &sm());
  // Playing after the change shows that the sources under the manager survived with it and that
  // its fields still point at them.
  EXPECT_TRUE(call("Play_Coins"));
  EXPECT_TRUE(src("Coins").is_playing());
}

// Uses a harness of its own because Boot would copy the template, and the first half needs a world
// without a manager. The fixture's `h` stays null here, and TearDown's reset of a null pointer is
// harmless.
TEST_F(Sounds, InstanceFindsTheLiveManagerAndNeverMakesOne) {
  sh::test::Harness bare;
  ResetSoundClassFields();
  bare.load_text(R"(<scene name="Menu"><object name="Canvas"/></scene>)");
  EXPECT_EQ(SoundManager::Instance(), nullptr);
  EXPECT_EQ(sh::find_object("SoundManager"), nullptr) << "asking for the instance makes none";
  // One placed in a scene, not started yet, is found by searching.
  bare.load_text(R"(<scene name="Menu"><object name="Holder"><component class="SoundManager"/></object></scene>)");
  // No frame has run since the scene was loaded, so the manager has had no frame in which to start
  // and the lookup has to find it in the scene.
  SoundManager* found = SoundManager::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(&found->object(), sh::find_object("Holder"));
  // The lookup is repeated one frame after the destroy call. A pointer still kept in the static
  // field would then refer to a dead object.
  sh::destroy(&found->object());
  bare.frames(1);
  EXPECT_EQ(SoundManager::Instance(), nullptr) << "a destroyed manager is forgotten";
}

TEST_F(Sounds, ALaterCopyDiscardsItself) {
  Boot();
  // The capture has to exist before the second copy does, so that the message is caught whenever
  // that copy writes it.
  sh::LogCapture log;
  sh::Object* second = sh::instantiate("SoundManager", nullptr);
  ASSERT_NE(second, nullptr);
  h->frames(2);
  int managers = 0;
  // Counts managers by component over the whole world, so a leftover under any object name is
  // found. Comparing Instance with sm() then shows that the first copy is the one that stayed, and
  // a count of exactly 1 shows the message is not repeated in the second frame.
  h->world().visit([&](sh::Object& o) { managers += o.get_component<SoundManager>() != nullptr; });
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(SoundManager::Instance(), &sm());
  EXPECT_EQ(log.count("a second sound manager"), 1);
}

// SoundOn acts as the marker for both values. With SoundOn at 1 and no MusicOn, music reads as 0;
// with MusicOn at 0 and no SoundOn, nothing is read and both switches stay at 1. Code that saves
// the switches therefore has to write the two together.
TEST_F(Sounds, SwitchesComeFromTheStoreOnlyWhenSoundOnWasWritten) {
  struct Case {
    const char* what;
    // An empty optional means the key is not written at all, which is a different case from
    // writing 0.
    std::optional<int> stored_sound, stored_music;
    int sound, music;
  };
  const Case cases[] = {
      {"fresh install", {}, {}, 1, 1},
      {"effects off", 0, 1, 0, 1},
      {"music off", 1, 0, 1, 0},
      {"both off", 0, 0, 0, 0},
      {"stored 2 kept as it is", 2, 2, 2, 2},
      {"MusicOn missing reads as off", 1, {}, 1, 0},
      {"MusicOn alone is ignored", {}, 0, 1, 1},
  };
  for (const Case& c : cases) {
    // Each Boot makes a new engine with its own in-memory store, so keys written for one case
    // cannot reach the next. The store is filled before the manager is created, because the values
    // are read during start-up.
    Boot([&](sh::Prefs& p) {
      if (c.stored_sound) p.set_int("SoundOn", *c.stored_sound);
      if (c.stored_music) p.set_int("MusicOn", *c.stored_music);
    });
    EXPECT_EQ(SoundManager::soundOn, c.sound) << c.what;
    EXPECT_EQ(SoundManager::musicOn, c.music) << c.what;
  }
}

TEST_F(Sounds, EveryPlayNeedsItsOwnChannelSwitchToBeExactlyOne) {
  Boot();
  for (const OpRow& row : kPlays) {
    struct Switches {
      int own, other;
      bool plays;
    };
    // With 1 and 0 the sound plays although the other channel is off. With 0 and 1 the other
    // channel does not help. With 2 and 1 it stays silent, which rules out a test for merely
    // non-zero.
    for (Switches s : {Switches{1, 0, true}, Switches{0, 1, false}, Switches{2, 1, false}}) {
      // Music loops and effects last for seconds, so a source left from an earlier round would
      // look like one started by this call. StopAll works on the sources themselves and is not
      // held back by the switches.
      StopAll();
      SwitchOf(row.channel) = s.own;
      OtherSwitch(row.channel) = s.other;
      // The result tells only whether the operation exists: it is true even in the rounds where
      // the switch keeps the sound silent. This catches a misspelt row, which would otherwise pass
      // those rounds.
      ASSERT_TRUE(call(row.op)) << row.op << " is not an operation of the manager";
      EXPECT_EQ(src(row.source).is_playing(), s.plays) << row.op << " with its switch at " << s.own;
      for (const SourceRow& other : kSources) {
        // Both names are C strings, so one is wrapped in std::string to compare the text and not
        // the pointers.
        if (other.name == std::string(row.source)) continue;
        EXPECT_FALSE(src(other.name).is_playing()) << row.op << " played " << other.name;
      }
    }
  }
}

TEST_F(Sounds, StopsActOnlyWhileTheirChannelIsOn) {
  Boot();
  for (const OpRow& row : kStops) {
    for (int own : {1, 0, 2}) {
      StopAll();
      // Started on the source directly, because the manager's own play would refuse in the rounds
      // where the switch is 0 or 2.
      src(row.source).play();
      SwitchOf(row.channel) = own;
      OtherSwitch(row.channel) = 0;
      ASSERT_TRUE(call(row.op)) << row.op;
      // Only a switch of exactly 1 lets the stop through; at 0 and 2 the source plays on. Code
      // that turns a channel off must therefore stop its sounds first and clear the switch
      // afterwards.
      EXPECT_EQ(src(row.source).is_playing(), own != 1) << row.op << " with its switch at " << own;
    }
  }
}

// Two rules are told apart by position. Coins, called again after 1 s, is back at 0, while
// CustomerMad keeps its 1 s.
TEST_F(Sounds, PlayRestartsASoundButTheAngryCustomerIsNeverRestarted) {
  Boot();
  call("Play_Coins");
  h->seconds(1);
  call("Play_Coins");
  EXPECT_TRUE(src("Coins").is_playing());
  EXPECT_NEAR(src("Coins").time(), 0.f, 0.001f) << "a playing sound starts over";

  call("Play_CustomerMad");
  h->seconds(1);
  call("Play_CustomerMad");
  EXPECT_NEAR(src("CustomerMad").time(), 1.f, 0.02f) << "the second call does not restart it";
  // The total is now 3.5 s, past the 3 s clip. Had the second call restarted the sound, it would
  // be only 2.5 s in and still playing.
  h->seconds(2.5);
  ASSERT_FALSE(src("CustomerMad").is_playing()) << "the 3 s clip has ended";
  call("Play_CustomerMad");
  EXPECT_TRUE(src("CustomerMad").is_playing()) << "once it has ended it plays again";
}

// Covers two separate states: a source whose clip was taken away, and manager fields that are
// null. `src` looks sources up in the object tree and not through the fields, so the checks below
// still work after the fields are cleared.
TEST_F(Sounds, SourcesWithoutAClipIgnoreEveryOperation) {
  Boot();
  src("Coins").set_clip("");
  sm().menuMusic = nullptr;
  sm().TimeCountDown = nullptr;
  // A position above 0 gives the resume something to act on. Left at 0, the final check could not
  // tell a kept position from a cleared one.
  SoundManager::resumeCountdownTime = 1.5f;
  for (const char* op : {"Play_Coins", "Play_MenuMusic", "Stop_MenuMusic", "Play_TimeCountDown", "Pause_TimeCountDown",
                         "Resume_TimeCountDown", "Stop_TimeCountDown"})
    EXPECT_TRUE(call(op)) << op;
  EXPECT_FALSE(src("Coins").is_playing());
  EXPECT_FALSE(src("menuMusic").is_playing());
  EXPECT_FALSE(src("TimeCountDown").is_playing());
  EXPECT_FLOAT_EQ(SoundManager::resumeCountdownTime, 1.5f) << "a resume without a source keeps the position";
}

TEST_F(Sounds, CountdownPausesAndResumesAtItsPositionWhateverTheSwitches) {
  Boot();
  sh::AudioSource& cd = src("TimeCountDown");
  call("Play_TimeCountDown");
  h->seconds(1.5);
  SoundManager::soundOn = 0;  // pause and resume do not look at the switches
  call("Pause_TimeCountDown");
  EXPECT_FALSE(cd.is_playing());
  // The pause copies the position into the static field, and the resume starts from there. Nothing
  // else carries the 1.5 s from one call to the other.
  EXPECT_NEAR(SoundManager::resumeCountdownTime, 1.5f, 0.02f);
  h->seconds(2);
  EXPECT_NEAR(cd.time(), 1.5f, 0.02f) << "a paused countdown stands still";

  call("Resume_TimeCountDown");
  EXPECT_TRUE(cd.is_playing());
  EXPECT_NEAR(cd.time(), 1.5f, 0.02f);
  // The resume uses the position up. The 0 it leaves is what makes the second resume do nothing:
  // without it, the countdown would jump from 2.5 s back to 1.5 s.
  EXPECT_FLOAT_EQ(SoundManager::resumeCountdownTime, 0.f);
  h->seconds(1);
  EXPECT_NEAR(cd.time(), 2.5f, 0.03f);
  call("Resume_TimeCountDown");
  EXPECT_NEAR(cd.time(), 2.5f, 0.03f) << "a second resume changes nothing";
  EXPECT_TRUE(cd.is_playing());
}

// A position of 0 stands for nothing to resume, so a pause while nothing plays must leave it at 0.
// Otherwise the resume after it would start a countdown nobody began.
TEST_F(Sounds, CountdownPauseNeedsAPlayingSoundAndPlayStartsFromZero) {
  Boot();
  sh::AudioSource& cd = src("TimeCountDown");
  call("Pause_TimeCountDown");
  EXPECT_FLOAT_EQ(SoundManager::resumeCountdownTime, 0.f) << "nothing was playing";
  call("Resume_TimeCountDown");
  EXPECT_FALSE(cd.is_playing()) << "nothing to resume";

  call("Play_TimeCountDown");
  h->seconds(2);
  call("Pause_TimeCountDown");
  // The pause has just stored about 2 s. Play has to ignore that and begin at 0, since continuing
  // is the job of the resume alone.
  call("Play_TimeCountDown");
  EXPECT_TRUE(cd.is_playing());
  EXPECT_NEAR(cd.time(), 0.f, 0.001f) << "a new countdown starts at the beginning";
}

TEST_F(Sounds, AnEndedLevelClearsTheCountdownPositionThroughTheClassField) {
  Boot();
  call("Play_TimeCountDown");
  h->seconds(1);
  call("Pause_TimeCountDown");
  ASSERT_GT(SoundManager::resumeCountdownTime, 0.f);
  // The level clock clears it by name when a level ends.
  const sh::ClassInfo* info = sh::Registry::instance().find("SoundManager");
  ASSERT_NE(info, nullptr);
  // Reached through the registry by its text name, so renaming the C++ field or dropping its
  // registration breaks this path without a compile error. The value is passed as text too, and
  // `why` receives the reason if it is refused.
  const sh::StaticFieldInfo* field = info->static_field("resumeCountdownTime");
  ASSERT_NE(field, nullptr);
  std::string why;
  ASSERT_TRUE(field->set("0", why)) << why;
  // With the position at 0 the resume finds nothing to do. Without the clearing, it would start
  // the old countdown again at 1 s.
  call("Resume_TimeCountDown");
  EXPECT_FALSE(src("TimeCountDown").is_playing());
  for (const char* name : {"musicOn", "soundOn"}) EXPECT_NE(info->static_field(name), nullptr) << name;
}

TEST_F(Sounds, FadeOutLowersTheVolumeEachFrameThenStopsAndRestoresIt) {
  Boot();
  sh::AudioSource& music = src("gameplayMusic");
  // Each step takes off the 0.2 passed to FadeOut: 0.5, 0.3, 0.1, and then 0, because the last
  // step would give -0.1 and is held at 0.
  music.set_volume(0.5f);
  call("Play_GameplayMusic");
  // The routine is started under a name so that running_routines can count it at the end and show
  // that it finished.
  sm().start_routine(sm().FadeOut(&music, 0.2f), "FadeOut");
  EXPECT_NEAR(music.volume(), 0.3f, 1e-5f) << "the first step runs at once";
  h->frames(1);
  EXPECT_NEAR(music.volume(), 0.1f, 1e-5f);
  EXPECT_TRUE(music.is_playing());
  h->frames(1);
  EXPECT_FLOAT_EQ(music.volume(), 0.f) << "the last step stops at 0";
  EXPECT_TRUE(music.is_playing());
  // The stop comes one frame after the volume reaches 0. The starting 0.5 is then put back,
  // without which the next play of this source would be silent.
  h->frames(1);
  EXPECT_FALSE(music.is_playing());
  EXPECT_FLOAT_EQ(music.volume(), 0.5f);
  EXPECT_EQ(sm().running_routines("FadeOut"), 0);
}

// Here the scene itself brings the manager in as a child of another object, so Boot is told not to
// copy the template. `made` stays null in this test, which rules out sm(), src() and call().
TEST_F(Sounds, NestedInTheServicesTheManagerKeepsTheirWholeTreeAlive) {
  Boot({}, R"(<scene name="Intro"><object name="GameServices"><instance template="SoundManager"/></object></scene>)",
       {}, /*copy_template=*/false);
  sh::Object* nested = sh::find_object("GameServices/SoundManager");
  ASSERT_NE(nested, nullptr);
  SoundManager* m = nested->get_component<SoundManager>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Coins, nested->find("Sources/Coins")->audio()) << "references resolve inside the copy";
  h->load_text(R"(<scene name="Splash"><object name="Canvas"/></scene>)");
  h->frames(1);
  // The path starts at GameServices, so finding it proves that the parent was kept as well.
  // Keeping the child alone would not be enough for this lookup.
  EXPECT_EQ(sh::find_object("GameServices/SoundManager"), nested) << "the services' tree survives the scene change";
  EXPECT_EQ(SoundManager::Instance(), m);
}

}  // namespace
}  // namespace game::test
