#include "tests/support/game_reset.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "championship/Timer.h"
#include "engine/scripted_ads.h"
#include "kitchen/AnimEvents.h"
#include "kitchen/LevelGenerator.h"
#include "menus/MenuManager.h"
#include "shell/DailyRewards.h"
#include "shell/Rate.h"
#include "state/CharacterParser.h"
#include "state/GlobalVariables.h"
#include "state/LevelsParser.h"

namespace game::test {

void ResetGameClassFields() {
  using G = GlobalVariables;
  G::instance = nullptr;
  G::numberOfStart = 0;
  G::coins = 0;
  G::tutorialPassed = false;
  G::numberOfWorldSelected = 1;
  G::numberOfWorldUnlocked = 1;
  G::numberOfLvl = 1;
  G::numberOfUnlockedIngredients = 5;
  G::numberOfUnlockedSideFoods = 0;
  G::currentStars = G::currentStarsWorld1 = G::currentStarsWorld2 = G::currentStarsWorld3 = 0;
  G::SceneToLoad = 1;
  G::currentLevel = 0;
  G::GameplayMode = 1;
  G::maxLevelWorld1 = G::maxLevelWorld2 = G::maxLevelWorld3 = 0;
  G::removeAds = false;
  G::doubleCoins = false;
  MenuManager::saveNoticeShown = false;
  using L = LevelGenerator;
  L::videoChampAvailable = L::videoChampWatched = L::timeFreezeActive = L::winGame = false;
  L::currentCharacter = -1;
  L::lastCharacter = 99;
  L::score = L::tipsEarningsFinal = L::mealEarningFinal = 0;
  L::gameActive = L::gameStarted = L::customerActive = false;
  L::hintsPowerActive = L::tipsMasterPowerActive = L::happyTimePowerActive = false;
  L::numberOfTips = 0;
  L::isMadCustomer = false;
  L::tutorial = false;
  L::tipsTutorial = true;
  L::timeVideoWatched = false;
  L::playRunning = false;
  L::tipsTutorialWaiting = false;
  AnimEvents::startShowned = false;
  LevelsParser::ListOfLevels.clear();
  CharacterParser::ListOfCharacters.clear();
  Timer::counterTime = 7200.f;
  Timer::counterKnown = false;
  DailyRewards::LevelReward = 0;
  DailyRewards::decidedThisRun = false;
  Rate::appStartedNumber = 0;
  Rate::alreadyRated = 0;
  MenuManager::popupType = 1;
  MenuManager::interstitialShown = false;
  SoundManager::musicOn = 1;
  SoundManager::soundOn = 1;
  SoundManager::resumeCountdownTime = 0;
  SoundManager::instance = nullptr;
  AdsManager::instance = nullptr;
  ResetScriptedAds();
}

void ResetScriptedAds() {
  sh::install_ad_services(nullptr, nullptr);
  sh::set_ad_script_hook({});
  sh::ScriptedFirstAds& first = sh::scripted_first_ads();
  first.video.reset();
  first.interstitials_load = true;
  first.initialized_with.clear();
  sh::ScriptedSecondAds& second = sh::scripted_second_ads();
  second.ready = true;
  second.result = sh::ShowResult::finished;
  second.last_placement.clear();
}

}  // namespace game::test
