#include "state/GlobalVariables.h"
#include "state/GameNumbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/clock.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/CooldownClock.h"
#include "state/Saturating.h"
#include "state/SaveMigration.h"
#include "state/SavedValues.h"

namespace game {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts, char sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// A record entry: "-1" locked, "0" open, "1".."3" stars.
bool ParseEntry(const std::string& s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && v >= -1 && v <= 3;
}

int EntryValue(const std::string& s) {
  int v = 0;
  return ParseEntry(s, v) ? v : 0;
}

// Mends a damaged world section: sixty entries, unreadable ones locked, level 1 open.
std::vector<std::string> MendSection(const std::string& section) {
  std::vector<std::string> entries = section.empty() ? std::vector<std::string>{} : Split(section, '!');
  entries.resize(GlobalVariables::kLevelsPerWorld, "-1");
  for (auto& e : entries) {
    int v;
    if (!ParseEntry(e, v)) e = "-1";
  }
  if (entries[0] == "-1") entries[0] = "0";
  return entries;
}

// A saved integer of the game state and the values it may hold.
struct StoredInt {
  const char* key;
  int lo, hi;
  int* field;
};

}  // namespace

void GlobalVariables::bind(sh::ClassBinder<GlobalVariables>& b) {
  SH_OP(b, InitializeLevels);
  SH_OP(b, ReadLevels);
  SH_OP(b, GetStars);
  SH_OP(b, ChangeStarsOnSelectedWorld);
  SH_FIELD(b, pom);
  SH_FIELD(b, world1Stars);
  SH_FIELD(b, world2Stars);
  SH_FIELD(b, world3Stars);
  SH_STATIC(b, numberOfStart);
  SH_STATIC(b, applicationID);
  SH_STATIC(b, coins);
  SH_STATIC(b, tutorialPassed);
  SH_STATIC(b, happyTime);
  SH_STATIC(b, tipMaster);
  SH_STATIC(b, hintArrows);
  SH_STATIC(b, numberOfWorldSelected);
  SH_STATIC(b, numberOfWorldUnlocked);
  SH_STATIC(b, numberOfLvl);
  SH_STATIC(b, numberOfUnlockedIngredients);
  SH_STATIC(b, numberOfUnlockedSideFoods);
  SH_STATIC(b, currentStars);
  SH_STATIC(b, currentStarsWorld1);
  SH_STATIC(b, currentStarsWorld2);
  SH_STATIC(b, currentStarsWorld3);
  SH_STATIC(b, SceneToLoad);
  SH_STATIC(b, currentLevel);
  SH_STATIC(b, GameplayMode);
  SH_STATIC(b, maxLevelWorld1);
  SH_STATIC(b, maxLevelWorld2);
  SH_STATIC(b, maxLevelWorld3);
  SH_STATIC(b, removeAds);
  SH_STATIC(b, doubleCoins);
  SH_STATIC(b, startShowned);
  SH_STATE(b, instance);
}

GlobalVariables::~GlobalVariables() {
  if (instance == this) instance = nullptr;
}

GlobalVariables* GlobalVariables::Instance() {
  if (GlobalVariables* live = instance.get()) return live;
  instance = sh::find_component<GlobalVariables>();
  return instance.get();
}

// The saved state is read as the game state is created, before any other component of
// the first scene starts or is created after it: the kitchen reads the tutorial flag as it
// is created.
void GlobalVariables::created() {
  sh::set_screen_never_sleeps(true);
  sh::Prefs& store = sh::prefs();
  // "coins" marks a run that is not the first. Each key is read on its own, so one bad or
  // missing value never sends the start down the first-run path over the others: a key
  // that is there is read (and mended if bad), a first run writes only the keys not there.
  const bool firstRun = !store.has_key("coins");
  CheckSaveVersion(store, firstRun);
  const StoredInt keys[] = {
      {"coins", 0, INT_MAX, &coins},
      {"numberOfWorldUnlocked", 0, kWorlds, &numberOfWorldUnlocked},
      {"numberOfLvl", 0, kLevelsPerWorld, &numberOfLvl},
      {"numberOfUnlockedIngredients", 0, 14, &numberOfUnlockedIngredients},
      {"numberOfUnlockedSideFoods", 0, 4, &numberOfUnlockedSideFoods},
  };
  for (const StoredInt& k : keys) {
    if (std::optional<int> v = ReadSaved(store, k.key, Whole{k.lo, k.hi, std::clamp(*k.field, k.lo, k.hi)})) {
      *k.field = *v;
    } else if (firstRun) {
      store.set_int(k.key, *k.field);
    } else {
      *k.field = 0;  // a missing key reads 0
    }
  }
  // Passed once is passed: only a plain 0 replays the tutorial.
  if (store.has_key("tutorialPassed")) {
    if (ReadSaved(store, "tutorialPassed", Flag{})) tutorialPassed = true;
  } else if (firstRun) {
    store.set_int("tutorialPassed", 0);
  }
  int* maxLevels[] = {&maxLevelWorld1, &maxLevelWorld2, &maxLevelWorld3};
  for (int w = 0; w < kWorlds; ++w) {
    const std::string key = "maxLevelWorld" + std::to_string(w + 1);
    if (firstRun) {
      // The first run writes them under the keys with a trailing space, which only the
      // progress record reads back.
      if (!store.has_key(key + " ")) store.set_int(key + " ", *maxLevels[w]);
    } else {
      *maxLevels[w] = ReadSaved(store, key, Whole{0, kLevelsPerWorld - 1, 0}).value_or(0);
    }
  }
  if (firstRun) store.save();
  // The shop's two upgrades, bought once for good.
  removeAds = ReadSaved(store, "RemoveAds", Flag{});
  doubleCoins = ReadSaved(store, "DoubleCoins", Presence{});
  if (store.has_key("AllLevels")) {
    ReadLevels();
  } else {
    InitializeLevels();
  }
  instance = this;
  object().set_name("GlobalVariables");
  sh::keep_alive(&object());
}

void GlobalVariables::application_quit() {
  sh::Prefs& store = sh::prefs();
  CooldownClock::Write(store);
  store.save();
}

void GlobalVariables::application_pause(bool paused) {
  // In any scene: a kill while in the background must find the cooldown as it stood.
  if (!paused) return;
  CooldownClock::Write(sh::prefs());
  sh::prefs().save();
}

sh::Routine GlobalVariables::moneyCounter(int kolicina, sh::Text* moneyText) {
  sh::log("MoneyCounter " + std::to_string(kolicina));
  coins = SaturatingAdd(coins, kolicina);
  sh::prefs().set_int("coins", coins);
  sh::prefs().save();
  if (!moneyText) co_return;
  int current = 0;
  const std::string& shown = moneyText->text();
  auto r = std::from_chars(shown.data(), shown.data() + shown.size(), current);
  if (shown.empty() || r.ec != std::errc() || r.ptr != shown.data() + shown.size()) co_return;
  const int suma = SaturatingAdd(current, kolicina);
  int korak = kolicina / 10;
  if (kolicina >= -9 && kolicina <= 9) korak = 1;
  // An amount that is not a multiple of its step stops once the count reaches or passes
  // the end, so the label always ends on the balance.
  while (true) {
    const bool done = kolicina >= 0 ? current >= suma : current <= suma;
    if (done) {
      moneyText->set_text(std::to_string(coins));
      co_return;
    }
    current = SaturatingAdd(current, kolicina >= 0 ? korak : (korak < 0 ? korak : -korak));
    moneyText->set_text(std::to_string(current));
    co_await sh::wait(0.07);
  }
}

// ---- the level progress record --------------------------------------------------

std::string GlobalVariables::FirstRecord() {
  std::string record = "0";
  for (int w = 0; w < kWorlds; ++w) {
    for (int i = 1; i < kLevelsPerWorld; ++i) record += "!-1";
    if (w < kWorlds - 1) record += "%0";
  }
  return record;
}

bool GlobalVariables::RecordIsWellFormed(const std::string& record) {
  const auto sections = Split(record, '%');
  if (sections.size() != kWorlds) return false;
  for (const auto& s : sections) {
    const auto entries = Split(s, '!');
    int v;
    for (const auto& e : entries)
      if (!ParseEntry(e, v)) return false;
  }
  return true;
}

void GlobalVariables::InitializeLevels() {
  pom = FirstRecord();
  sh::prefs().set_string("AllLevels", pom);
  sh::prefs().save();
  ReadLevels();
}

std::vector<std::string>* GlobalVariables::WorldStars(int world) {
  switch (world) {
    case 1:
      return &world1Stars;
    case 2:
      return &world2Stars;
    case 0:
      return &world3Stars;
    default:
      return nullptr;
  }
}

void GlobalVariables::ReadLevels() {
  sh::Prefs& store = sh::prefs();
  // A record of another kind reads as its text, which is then a damaged record.
  std::string record = ReadSaved(store, "AllLevels", Text{}).value_or("");
  if (!RecordIsWellFormed(record)) {
    // Never lose progress to a damaged record: keep the old value under its own key and
    // go on with the readable entries, every unreadable one locked.
    const std::string old = record;
    sh::log_error(
        "the saved level progress is damaged; readable levels are kept and the old value is saved as "
        "\"AllLevels.damaged\"");
    store.set_string("AllLevels.damaged", old);
    auto sections = Split(record, '%');
    sections.resize(kWorlds);
    std::vector<std::string> mended;
    for (const auto& s : sections) mended.push_back(Join(MendSection(s), '!'));
    record = Join(mended, '%');
    store.set_string("AllLevels", record);
  }
  allLevels = Split(record, '%');
  currentStars = 0;
  currentStarsWorld1 = currentStarsWorld2 = currentStarsWorld3 = 0;
  std::vector<std::string>* worlds[] = {&world1Stars, &world2Stars, &world3Stars};
  for (int w = 0; w < kWorlds; ++w) {
    std::vector<std::string> entries = Split(allLevels[static_cast<size_t>(w)], '!');
    recordTails[static_cast<size_t>(w)].clear();
    if (entries.size() > static_cast<size_t>(kLevelsPerWorld)) {
      // Saved by a game with more levels a world: the levels past this table are kept aside.
      std::vector<std::string> tail(entries.begin() + kLevelsPerWorld, entries.end());
      recordTails[static_cast<size_t>(w)] = Join(tail, '!');
      entries.resize(kLevelsPerWorld);
    } else if (entries.size() < static_cast<size_t>(kLevelsPerWorld)) {
      // Saved by a game with fewer: the new levels are locked, but the first of them opens
      // when the last one saved was won, as winning it would have opened a next level.
      const bool last_won = EntryValue(entries.back()) >= 1;
      const size_t had = entries.size();
      entries.resize(kLevelsPerWorld, "-1");
      if (last_won) entries[had] = "0";
    }
    *worlds[w] = std::move(entries);
  }
  for (int i = 0; i < kLevelsPerWorld; ++i) {
    if (world1Stars[i] != "-1") {
      maxLevelWorld1 = i;
      currentStarsWorld1 += EntryValue(world1Stars[i]);
    }
    if (world2Stars[i] != "-1") {
      maxLevelWorld2 = i;
      currentStarsWorld2 += EntryValue(world2Stars[i]);
    }
    if (world3Stars[i] != "-1") {
      maxLevelWorld3 = i;
      currentStarsWorld3 += EntryValue(world3Stars[i]);
    }
  }
  currentStars = currentStarsWorld1 + currentStarsWorld2 + currentStarsWorld3;
  if (const int open = WorldsOpenAt(currentStars); open > 1)
    numberOfWorldUnlocked = std::max(numberOfWorldUnlocked, open);
  store.set_int("maxLevelWorld1 ", maxLevelWorld1);
  store.set_int("maxLevelWorld2 ", maxLevelWorld2);
  store.set_int("maxLevelWorld3 ", maxLevelWorld3);
  store.set_int("numberOfWorldUnlocked", numberOfWorldUnlocked);
  store.save();
  sh::log("Ukupno ima zvezdica " + std::to_string(currentStars));
}

void GlobalVariables::GetStars(std::string msg) { sh::log("Ima ih " + std::to_string(Split(msg, '%').size())); }

void GlobalVariables::ChangeStarsOnWorld(int world, int newStars) {
  std::vector<std::string>* stars = WorldStars(world);
  const int level = currentLevel;
  if (stars && stars->size() == kLevelsPerWorld && level >= 1 && level <= kLevelsPerWorld) {
    auto& a = *stars;
    if (world == 1)
      sh::log("currentLevel " + std::to_string(level) + " maxLevelWorld1 " + std::to_string(maxLevelWorld1));
    if (newStars >= EntryValue(a[level - 1])) a[level - 1] = std::to_string(newStars);
    if (level <= kLevelsPerWorld - 1 && a[level] == "-1") {
      a[level] = "0";
      (world == 1 ? maxLevelWorld1 : world == 2 ? maxLevelWorld2 : maxLevelWorld3) = level;
    }
    if (level == kLevelsPerWorld) {
      if (sh::Object* win = sh::find_object("WinMenu")) {  // dynamic: the kitchen's, and this state outlives scenes
        const std::string buttons = "AnimationHolder/WinHolder/AnimationHolder/ButtonsHolder/";
        // No level follows: AGAIN takes the place of NEXT and HOME the place AGAIN leaves,
        // so the menu keeps the layout of every other win menu (a small button on the
        // left, the main one on the right).
        sh::Object* next = win->find(buttons + "ButtonNext");
        sh::Object* again = win->find(buttons + "ButtonRestart");
        sh::Object* home = win->find(buttons + "ButtonHome");
        if (next) next->set_active(false);
        if (sh::Object* o = win->find(buttons + "ButtonRestartBG")) o->set_active(false);
        if (again) {
          if (home) {
            home->rect() = again->rect();
            home->set_active(true);
          }
          if (next) again->rect() = next->rect();
        }
      }
    }
  }
  if (world1Stars.size() != kLevelsPerWorld || world2Stars.size() != kLevelsPerWorld ||
      world3Stars.size() != kLevelsPerWorld) {
    sh::log_error("ChangeStarsOnWorld: the progress record is not loaded; nothing saved");
    return;
  }
  std::string record;
  const std::vector<std::string>* worlds[] = {&world1Stars, &world2Stars, &world3Stars};
  for (int w = 0; w < kWorlds; ++w) {
    if (w) record += "%";
    record += Join(*worlds[w], '!');
    if (const std::string& tail = recordTails[static_cast<size_t>(w)]; !tail.empty()) record += "!" + tail;
  }
  sh::prefs().set_string("AllLevels", record);
  sh::prefs().save();
}

void GlobalVariables::ChangeStarsOnSelectedWorld(int newStars) { ChangeStarsOnWorld(numberOfWorldSelected, newStars); }

}  // namespace game
