// The one way the game plays music and sound effects.
//
// The manager's object (assets/templates/SoundManager.xml, part of the process-wide
// services) holds 24 audio sources, one per sound, on the children of "Sources" named
// after the fields below (the manager's scene needs). Buttons and animation events ask
// for a sound by an operation's name on the live manager ("Play_Coins",
// "Stop_GameplayMusic", ...); game code calls them on Instance(), or through Cue(). Two
// class-level switches decide whether an operation does anything: `musicOn` for the two
// music sources, `soundOn` for the effects. A switch is on only when it equals exactly 1
// (a stored 2 counts as off).
//
// When it starts, the manager keeps its object alive through every scene change, loads
// the switches from the preference store ("SoundOn", "MusicOn") if they were ever
// written, and keeps the screen from sleeping. Only one manager lives per run: a later
// copy discards its own object when it starts.
//
// The time countdown is the one sound that is paused instead of stopped: its position is
// kept in `resumeCountdownTime` until it resumes (or the end of a level clears it).
// Pause and resume ignore the switches.
#pragma once

#include "platform/component.h"

namespace sh {
class AudioSource;
}

namespace game {

class SoundManager : public sh::Component {
 public:
  SH_COMPONENT(SoundManager)
  static void bind(sh::ClassBinder<SoundManager>& b);
  ~SoundManager() override;

  // The remembered live manager, or else the first one found among the loaded objects
  // (then remembered); null when there is none. Never makes one.
  static SoundManager* Instance();
  // Runs one of the sound operations below on the live manager, when there is one:
  //   SoundManager::Cue(&SoundManager::Play_Coins);
  static void Cue(void (SoundManager::*sound)());

  void start() override;

  // Loads the switches from the preference store when "SoundOn" was ever written
  // ("MusicOn" absent then reads as 0); otherwise they stay as they are.
  static void LoadSwitches();
  // Writes both switches to the preference store and saves it.
  static void SaveSwitches();

  // ---- music
  void Play_MenuMusic();
  void Stop_MenuMusic();
  void Play_GameplayMusic();
  void Stop_GameplayMusic();
  // ---- effects
  void Play_ButtonClick();
  void Play_Ingredient();
  void Play_WrongIngredient();
  void Play_SideFood();
  void Play_CustomerArrival();
  // Does not restart the sound while it is already playing.
  void Play_CustomerMad();
  void Stop_CustomerMad();
  void Play_CustomerMadDeparting();
  void Stop_CustomerMadDeparting();
  void Play_CustomerHappyDeparting();
  void Stop_CustomerHappyDeparting();
  void Play_UnlockNewItem();
  void Play_Coins();
  void Play_NoMoney();
  void Play_PowerUp();
  void Play_Boost();
  void Play_Win();
  void Play_Lose();
  void Play_TimeCountDown();
  void Stop_TimeCountDown();
  // Pauses a playing countdown and keeps its position in resumeCountdownTime.
  void Pause_TimeCountDown();
  // Goes on from resumeCountdownTime when it is above 0, then clears it.
  void Resume_TimeCountDown();
  void Play_TipsCollect();
  void Play_SpecialOffer();
  void Play_WorldChosse();
  void Play_LoadingArrival();
  void Play_LoadingDeparting();
  void Play_LockedItem();

  // Fades `sound` out, lowering its volume by at most `time` each frame; at 0 it stops
  // the source and gives it back its volume. Run it on the manager:
  //   start_routine(FadeOut(gameplayMusic, 0.05f), "FadeOut");
  sh::Routine FadeOut(sh::AudioSource* sound, float time);

  // ---- the sources, set in the scene
  sh::AudioSource* menuMusic = nullptr;
  sh::AudioSource* gameplayMusic = nullptr;
  sh::AudioSource* buttonClick = nullptr;
  sh::AudioSource* Ingredient = nullptr;
  sh::AudioSource* WrongIngredient = nullptr;
  sh::AudioSource* SideFood = nullptr;
  sh::AudioSource* CustomerArrival = nullptr;
  sh::AudioSource* CustomerMadDeparting = nullptr;
  sh::AudioSource* CustomerMad = nullptr;
  sh::AudioSource* CustomerHappyDeparting = nullptr;
  sh::AudioSource* UnlockNewItem = nullptr;
  sh::AudioSource* Coins = nullptr;
  sh::AudioSource* NoMoney = nullptr;
  sh::AudioSource* PowerUp = nullptr;
  sh::AudioSource* Boost = nullptr;
  sh::AudioSource* Win = nullptr;
  sh::AudioSource* Lose = nullptr;
  sh::AudioSource* TimeCountDown = nullptr;
  sh::AudioSource* TipsCollect = nullptr;
  sh::AudioSource* SpecialOffer = nullptr;
  sh::AudioSource* WorldChosse = nullptr;
  sh::AudioSource* LoadingArrival = nullptr;
  sh::AudioSource* LoadingDeparting = nullptr;
  sh::AudioSource* LockedItem = nullptr;

  // ---- class-level state, for the whole process
  static inline int musicOn = 1;
  static inline int soundOn = 1;
  static inline float resumeCountdownTime = 0.f;
  static inline SoundManager* instance = nullptr;
};

}  // namespace game
