// Saved keys read by their kind: every key the game reads at the main menu's start, stored
// as another kind than the game writes it, is read for what it plainly says or mended to its
// default with one log line; nothing bought or earned is lost to an odd kind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "app/game_registry.h"
#include "audio/SoundManager.h"
#include "championship/Timer.h"
#include "menus/MenuManager.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "shell/DailyRewards.h"
#include "shell/Rate.h"
#include "state/GlobalVariables.h"
#include "state/SavedValues.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"

namespace game {
namespace {

using V = sh::PrefValue;
const float kNaN = std::numeric_limits<float>::quiet_NaN();  // how the store reads an SQL NULL

void Put(sh::Prefs& p, const std::string& key, const V& v) {
  if (const int* i = std::get_if<int>(&v))
    p.set_int(key, *i);
  else if (const float* f = std::get_if<float>(&v))
    p.set_float(key, *f);
  else
    p.set_string(key, std::get<std::string>(v));
}

std::string Shown(const std::optional<V>& v) {
  if (!v) return "<missing>";
  if (const int* i = std::get_if<int>(&*v)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&*v)) return "float " + std::to_string(*f);
  return "string " + std::get<std::string>(*v);
}

// The whole game reading the key: the main menu starts on a returning player's store that
// holds `stored` under `key`; `read` gives what the game made of it.
TEST(SavedKeys, EachKeyIsReadByItsKindAndAnOddValueIsToldOnce) {
  struct Case {
    const char* key;
    V stored;
    std::function<double()> read;
    double expected;
    bool logged;             // one line names the key
    std::optional<V> saved;  // the store afterwards (empty: as it was)
  };
  auto removeAds = [] { return GlobalVariables::removeAds ? 1.0 : 0.0; };
  auto doubleCoins = [] { return GlobalVariables::doubleCoins ? 1.0 : 0.0; };
  auto tutorial = [] { return GlobalVariables::tutorialPassed ? 1.0 : 0.0; };
  auto cooldown = [] { return static_cast<double>(Timer::counterTime); };
  auto streak = [] { return static_cast<double>(DailyRewards::LevelReward); };
  auto sound = [] { return static_cast<double>(SoundManager::soundOn); };
  auto music = [] { return static_cast<double>(SoundManager::musicOn); };
  auto rated = [] { return static_cast<double>(Rate::alreadyRated); };
  auto started = [] { return static_cast<double>(Rate::appStartedNumber); };
  // The start-up card invites to the first mode not tried: 2 Time Attack, 3 the championship.
  auto invitation = [] { return static_cast<double>(MenuManager::StartInterstitialOffer()); };
  const Case cases[] = {
      // Bought once, owned for good: only a plain 0 is "not bought".
      {"RemoveAds", 1, removeAds, 1, false, std::nullopt},
      {"RemoveAds", std::string("1"), removeAds, 1, true, V(1)},
      {"RemoveAds", 2, removeAds, 1, true, V(1)},
      {"RemoveAds", kNaN, removeAds, 1, true, V(1)},
      {"RemoveAds", 0, removeAds, 0, false, std::nullopt},
      {"RemoveAds", std::string("0"), removeAds, 0, true, V(0)},
      {"RemoveAds", 1.f, removeAds, 1, false, std::nullopt},
      // Owned by its presence, whatever it holds.
      {"DoubleCoins", 1, doubleCoins, 1, false, std::nullopt},
      {"DoubleCoins", kNaN, doubleCoins, 1, true, V(1)},
      {"DoubleCoins", std::string(""), doubleCoins, 1, true, V(1)},
      {"DoubleCoins", -5, doubleCoins, 1, true, V(1)},
      {"DoubleCoins", 0, doubleCoins, 1, true, V(1)},
      // Passed once is passed.
      {"tutorialPassed", 2, tutorial, 1, true, V(1)},
      {"tutorialPassed", std::string("1"), tutorial, 1, true, V(1)},
      {"tutorialPassed", 0, tutorial, 0, false, std::nullopt},
      // The championship's cooldown is a real number; an integer or numeric text is the same
      // cooldown, never 0 (which would lift the lock).
      {"ChefTimer", 3600, cooldown, 3600, false, std::nullopt},
      {"ChefTimer", std::string("3600"), cooldown, 3600, true, V(3600.f)},
      {"ChefTimer", std::string(" 1800.5 "), cooldown, 1800.5, true, V(1800.5f)},
      {"ChefTimer", std::string("soon"), cooldown, 0, true, V(0.f)},
      // The streak's day, 0 to 6.
      {"LevelReward", std::string("3"), streak, 3, true, V(3)},
      {"LevelReward", 2.f, streak, 2, false, std::nullopt},
      {"LevelReward", 2.6f, streak, 3, true, V(3)},
      {"LevelReward", 40, streak, 6, true, V(6)},
      {"LevelReward", std::string("x"), streak, 0, true, V(0)},
      // The switches are integers, on when 1; one of another kind that says no number is on,
      // as a fresh game has it.
      {"SoundOn", std::string("0"), sound, 0, true, V(0)},
      {"SoundOn", kNaN, sound, 1, true, V(1)},
      {"SoundOn", 7, sound, 7, false, std::nullopt},  // an integer other than 1 is off, as stored
      {"MusicOn", 0.f, music, 0, false, std::nullopt},
      {"MusicOn", std::string("off"), music, 1, true, V(1)},
      // Rated once is rated.
      {"alreadyRated", std::string("yes"), rated, 1, true, V(1)},
      {"alreadyRated", 0, rated, 0, false, std::nullopt},
      // A count from 0 up (read by the rate prompt and the start-up offers: told once).
      {"appStartedNumber", std::string("4"), started, 4, true, V(4)},
      {"appStartedNumber", -3, started, 0, true, V(0)},
      // The modes tried: tried unless plainly 0.
      {"TimeAttackPlayed", 0, invitation, 2, false, std::nullopt},
      {"TimeAttackPlayed", kNaN, invitation, 3, true, V(1)},
      {"ChampionshipTried", std::string("1"), invitation, 0, true, V(1)},
  };
  sh::register_game_components();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + Shown(c.stored));
    test::ResetGameClassFields();
    sh::test::Harness h;
    h.engine().fix_clock("2026-05-14 10:00:00");
    sh::Prefs& p = h.engine().prefs();
    // A returning player who has played today, has sound on and tried Time Attack.
    p.set_int("coins", 50);
    p.set_int("tutorialPassed", 0);
    p.set_string("VremeQuit", sh::format_general(*sh::DateTime::from_iso("2026-05-14 10:00:00")));
    p.set_string("DailyRewardPaidDay", "2026-05-14");
    p.set_int("SoundOn", 1);
    p.set_int("MusicOn", 1);
    p.set_int("appStartedNumber", 3);
    p.set_int("TimeAttackPlayed", 1);
    Put(p, c.key, c.stored);
    GlobalVariables::numberOfStart = 1;  // the main menu's second start reads the rate prompt's keys
    sh::LogCapture log;
    std::string error;
    ASSERT_TRUE(h.world().load_now("MainScene", &error)) << error;
    // The rate prompt's keys are read as the start-up offer is chosen, when it comes due.
    const std::string key = c.key;
    if (key == "alreadyRated" || key == "appStartedNumber")
      h.seconds(1.5);
    else
      h.frames(1);
    EXPECT_DOUBLE_EQ(c.read(), c.expected);
    EXPECT_EQ(log.count("\"" + std::string(c.key) + "\""), c.logged ? 1 : 0);
    EXPECT_EQ(Shown(p.get(c.key)), Shown(c.saved ? c.saved : std::optional<V>(c.stored)));
  }
}

// The accessor's own rules where the game's keys do not reach them.
TEST(SavedKeys, NumbersAndTextsAreTakenForWhatTheyPlainlySay) {
  struct Case {
    V stored;
    std::optional<int> whole;  // as Whole{-10, 10, 7}
    float real;                // as Real{-1}
    std::string text;          // as Text{"none"}
  };
  const Case cases[] = {
      {5, 5, 5.f, "5"},
      {-20, -10, -20.f, "-20"},
      {std::string("+4"), 4, 4.f, "+4"},
      {std::string("1e1"), 10, 10.f, "1e1"},
      {std::string("1e400"), 7, -1.f, "1e400"},
      {std::numeric_limits<float>::infinity(), 7, -1.f, "none"},
      {std::string("inf"), 7, -1.f, "inf"},
      {std::string("nan"), 7, -1.f, "nan"},
      {std::string("3 4"), 7, -1.f, "3 4"},
      {std::string(""), 7, -1.f, ""},
      {kNaN, 7, -1.f, "none"},
      {2.5f, 3, 2.5f, "2.5"},
  };
  sh::test::Harness h;
  sh::Prefs& p = h.engine().prefs();
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.stored));
    Put(p, "w", c.stored);
    Put(p, "r", c.stored);
    Put(p, "t", c.stored);
    EXPECT_EQ(ReadSaved(p, "w", Whole{-10, 10, 7}), c.whole);
    EXPECT_EQ(ReadSaved(p, "r", Real{-1.f}), c.real);
    EXPECT_EQ(ReadSaved(p, "t", Text{"none"}), c.text);
    // Mended values are written back in the key's own kind: the next read is silent.
    sh::LogCapture log;
    EXPECT_EQ(ReadSaved(p, "w", Whole{-10, 10, 7}), c.whole);
    ReadSaved(p, "r", Real{-1.f});
    ReadSaved(p, "t", Text{"none"});
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
  EXPECT_EQ(ReadSaved(p, "missing", Whole{0, 1, 1}), std::nullopt) << "a missing key is not mended";
  EXPECT_FALSE(p.has_key("missing"));
  EXPECT_FALSE(ReadSaved(p, "missing", Flag{}));
  EXPECT_FALSE(ReadSaved(p, "missing", Presence{}));
}

TEST(SavedKeys, TheLogLineNamesTheKeyTheKindFoundAndTheValueUsed) {
  sh::test::Harness h;
  sh::Prefs& p = h.engine().prefs();
  p.set_string("ChefTimer", "soon");
  sh::LogCapture log;
  ReadSaved(p, "ChefTimer", Real{0.f});
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("\"ChefTimer\" held the text \"soon\" where a number belongs; 0 used"),
            std::string::npos)
      << log.lines()[0];
}

}  // namespace
}  // namespace game
