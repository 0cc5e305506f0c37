/*
 * Turns named sound requests into plays and stops on audio sources, filtered by two process-wide
 * switches. Binding ties each source field to its scene object and registers the operations;
 * start() then claims the single instance and loads the switches. Most operations go through
 * PlayIfOn or StopIfOn, while the countdown and the angry-customer sound add rules about position
 * and restarting. FadeOut works on a source directly, over many frames, and does not look at the
 * switches.
 */
#include "audio/SoundManager.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/SavedValues.h"

namespace game {
namespace {

bool HasClip(const sh::AudioSource* s) { return s && s->has_clip(); }

// The common rules: a play starts the source from the beginning and a stop stops it,
// each only while its channel's switch is exactly 1.
void PlayIfOn(sh::AudioSource* s, int channel) {
  // A missing source or one without a clip is passed over silently, so a scene may lack a sound
  // without breaking its callers.
  if (HasClip(s) && channel == 1) s->play();
}
void StopIfOn(sh::AudioSource* s, int channel) {
  // Because a stop also needs the switch at 1, code that turns a channel off must stop its sources
  // first, as SoundSettings::MusicOnOff does. In the other order the music would play on.
  if (HasClip(s) && channel == 1) s->stop();
}

}  // namespace

void SoundManager::bind(sh::ClassBinder<SoundManager>& b) {
  // Buttons and animation events ask for these operations by name, so renaming a method here also
  // means changing the scenes and animations that use it.
  SH_OP(b, Play_MenuMusic);
  SH_OP(b, Stop_MenuMusic);
  SH_OP(b, Play_GameplayMusic);
  SH_OP(b, Stop_GameplayMusic);
  SH_OP(b, Play_ButtonClick);
  SH_OP(b, Play_Ingredient);
  SH_OP(b, Play_WrongIngredient);
  SH_OP(b, Play_SideFood);
  SH_OP(b, Play_CustomerArrival);
  SH_OP(b, Play_CustomerMad);
  SH_OP(b, Stop_CustomerMad);
  SH_OP(b, Play_CustomerMadDeparting);
  SH_OP(b, Stop_CustomerMadDeparting);
  SH_OP(b, Play_CustomerHappyDeparting);
  SH_OP(b, Stop_CustomerHappyDeparting);
  SH_OP(b, Play_UnlockNewItem);
  SH_OP(b, Play_Coins);
  SH_OP(b, Play_NoMoney);
  SH_OP(b, Play_PowerUp);
  SH_OP(b, Play_Boost);
  SH_OP(b, Play_Win);
  SH_OP(b, Play_Lose);
  SH_OP(b, Play_TimeCountDown);
  SH_OP(b, Stop_TimeCountDown);
  SH_OP(b, Pause_TimeCountDown);
  SH_OP(b, Resume_TimeCountDown);
  SH_OP(b, Play_TipsCollect);
  SH_OP(b, Play_SpecialOffer);
  SH_OP(b, Play_WorldChosse);
  SH_OP(b, Play_LoadingArrival);
  SH_OP(b, Play_LoadingDeparting);
  SH_OP(b, Play_LockedItem);

  // One source a sound, each on the child of "Sources" named after its field.
  struct Source {
    const char* name;
    sh::AudioSource* SoundManager::*member;
  };
  static const Source kSources[] = {
      {"menuMusic", &SoundManager::menuMusic},
      {"gameplayMusic", &SoundManager::gameplayMusic},
      {"buttonClick", &SoundManager::buttonClick},
      {"Ingredient", &SoundManager::Ingredient},
      {"WrongIngredient", &SoundManager::WrongIngredient},
      {"SideFood", &SoundManager::SideFood},
      {"CustomerArrival", &SoundManager::CustomerArrival},
      {"CustomerMadDeparting", &SoundManager::CustomerMadDeparting},
      {"CustomerMad", &SoundManager::CustomerMad},
      {"CustomerHappyDeparting", &SoundManager::CustomerHappyDeparting},
      {"UnlockNewItem", &SoundManager::UnlockNewItem},
      {"Coins", &SoundManager::Coins},
      {"NoMoney", &SoundManager::NoMoney},
      {"PowerUp", &SoundManager::PowerUp},
      {"Boost", &SoundManager::Boost},
      {"Win", &SoundManager::Win},
      {"Lose", &SoundManager::Lose},
      {"TimeCountDown", &SoundManager::TimeCountDown},
      {"TipsCollect", &SoundManager::TipsCollect},
      {"SpecialOffer", &SoundManager::SpecialOffer},
      {"WorldChosse", &SoundManager::WorldChosse},
      {"LoadingArrival", &SoundManager::LoadingArrival},
      {"LoadingDeparting", &SoundManager::LoadingDeparting},
      {"LockedItem", &SoundManager::LockedItem},
  };
  auto n = sh::needs(b);
  // The one name serves as both the bound field and the last part of the object path: "Coins" is
  // looked for at "./Sources/Coins". Renaming an entry therefore means renaming the scene's child
  // object too.
  for (const Source& s : kSources) {
    b.field(s.name, s.member);
    n.audio(std::string("./Sources/") + s.name, s.member);
  }

  SH_STATIC(b, musicOn);
  SH_STATIC(b, soundOn);
  SH_STATIC(b, resumeCountdownTime);
  SH_STATE(b, instance);
}

SoundManager::~SoundManager() = default;  // `instance` forgets it by itself

SoundManager* SoundManager::Instance() {
  // The search below runs only when no manager is remembered. If it finds none, null is stored and
  // the next call searches again.
  if (SoundManager* live = instance.get()) return live;
  instance = sh::find_component<SoundManager>();
  return instance.get();
}

void SoundManager::Cue(void (SoundManager::*sound)()) {
  if (SoundManager* live = Instance()) (live->*sound)();
}

void SoundManager::LoadSwitches() {
  sh::Prefs& store = sh::prefs();
  // A switch is any integer (on when 1); a value that says no number turns it on, as a
  // fresh game has it.
  const Whole aSwitch{INT_MIN, INT_MAX, 1};
  const std::optional<int> sound = ReadSaved(store, "SoundOn", aSwitch);
  // SaveSwitches writes both keys together, so a missing "SoundOn" is taken to mean that nothing
  // was saved yet, and both fields keep their current values without "MusicOn" being read.
  if (!sound) return;
  musicOn = ReadSaved(store, "MusicOn", aSwitch).value_or(0);
  soundOn = *sound;
}

void SoundManager::SaveSwitches() {
  sh::Prefs& store = sh::prefs();
  store.set_int("SoundOn", soundOn);
  store.set_int("MusicOn", musicOn);
  store.save();
}

void SoundManager::start() {
  // Instance() may have found and remembered this very object before it started, so the test must
  // compare with `this`; otherwise the only manager would discard itself. A real second copy
  // returns before it touches the switches or the remembered instance.
  if (SoundManager* live = instance.get(); live && live != this) {
    sh::log_warning("a second sound manager ('" + object().path() + "') was discarded; '" + live->object().path() +
                    "' plays the game's sounds");
    sh::destroy(&object());
    return;
  }
  instance = this;
  sh::keep_alive(&object());
  LoadSwitches();
  sh::set_screen_never_sleeps(true);
}

// ---- music ----------------------------------------------------------------------------

void SoundManager::Play_MenuMusic() { PlayIfOn(menuMusic, musicOn); }
void SoundManager::Stop_MenuMusic() { StopIfOn(menuMusic, musicOn); }
void SoundManager::Play_GameplayMusic() { PlayIfOn(gameplayMusic, musicOn); }
void SoundManager::Stop_GameplayMusic() { StopIfOn(gameplayMusic, musicOn); }

// ---- effects --------------------------------------------------------------------------

void SoundManager::Play_ButtonClick() { PlayIfOn(buttonClick, soundOn); }
void SoundManager::Play_Ingredient() { PlayIfOn(Ingredient, soundOn); }
void SoundManager::Play_WrongIngredient() { PlayIfOn(WrongIngredient, soundOn); }
void SoundManager::Play_SideFood() { PlayIfOn(SideFood, soundOn); }
void SoundManager::Play_CustomerArrival() { PlayIfOn(CustomerArrival, soundOn); }

void SoundManager::Play_CustomerMad() {
  // PlayIfOn would start the clip from the beginning on every call; the extra test lets repeated
  // requests run into one unbroken sound.
  if (HasClip(CustomerMad) && soundOn == 1 && !CustomerMad->is_playing()) CustomerMad->play();
}
void SoundManager::Stop_CustomerMad() { StopIfOn(CustomerMad, soundOn); }
void SoundManager::Play_CustomerMadDeparting() { PlayIfOn(CustomerMadDeparting, soundOn); }
void SoundManager::Stop_CustomerMadDeparting() { StopIfOn(CustomerMadDeparting, soundOn); }
void SoundManager::Play_CustomerHappyDeparting() { PlayIfOn(CustomerHappyDeparting, soundOn); }
void SoundManager::Stop_CustomerHappyDeparting() { StopIfOn(CustomerHappyDeparting, soundOn); }
void SoundManager::Play_UnlockNewItem() { PlayIfOn(UnlockNewItem, soundOn); }
void SoundManager::Play_Coins() { PlayIfOn(Coins, soundOn); }
void SoundManager::Play_NoMoney() { PlayIfOn(NoMoney, soundOn); }
void SoundManager::Play_PowerUp() { PlayIfOn(PowerUp, soundOn); }
void SoundManager::Play_Boost() { PlayIfOn(Boost, soundOn); }
void SoundManager::Play_Win() { PlayIfOn(Win, soundOn); }
void SoundManager::Play_Lose() { PlayIfOn(Lose, soundOn); }

void SoundManager::Play_TimeCountDown() {
  if (!HasClip(TimeCountDown) || soundOn != 1) return;
  TimeCountDown->set_time(0.f);
  TimeCountDown->play();
}
void SoundManager::Stop_TimeCountDown() { StopIfOn(TimeCountDown, soundOn); }

void SoundManager::Pause_TimeCountDown() {
  // Returning when nothing plays keeps an earlier saved position from being overwritten by a
  // second pause.
  if (!HasClip(TimeCountDown) || !TimeCountDown->is_playing()) return;
  TimeCountDown->pause();
  resumeCountdownTime = TimeCountDown->time();
}

void SoundManager::Resume_TimeCountDown() {
  // Zero means that no paused position is waiting. After a pause at 3.5 s, the first resume goes
  // on from 3.5 and sets the field to 0, so another resume does nothing.
  if (!HasClip(TimeCountDown) || !(resumeCountdownTime > 0.f)) return;
  // play() starts over, so the position is moved once the source runs again.
  TimeCountDown->play();
  TimeCountDown->set_time(resumeCountdownTime);
  resumeCountdownTime = 0.f;
}

void SoundManager::Play_TipsCollect() { PlayIfOn(TipsCollect, soundOn); }
void SoundManager::Play_SpecialOffer() { PlayIfOn(SpecialOffer, soundOn); }
void SoundManager::Play_WorldChosse() { PlayIfOn(WorldChosse, soundOn); }
void SoundManager::Play_LoadingArrival() { PlayIfOn(LoadingArrival, soundOn); }
void SoundManager::Play_LoadingDeparting() { PlayIfOn(LoadingDeparting, soundOn); }
void SoundManager::Play_LockedItem() { PlayIfOn(LockedItem, soundOn); }

// ---- fading -----------------------------------------------------------------------------

sh::Routine SoundManager::FadeOut(sh::AudioSource* sound, float time) {
  // A step of zero or less would never bring the volume down to 0, and the loop would run forever.
  if (!sound || !(time > 0.f)) co_return;
  const float startVolume = sound->volume();
  while (true) {
    // The exact comparison works because the step below clamps at 0. From volume 1 with `time`
    // 0.25, four passes set 0.75, 0.5, 0.25 and 0, and the fifth stops the source and restores 1.
    if (sound->volume() == 0.f) {
      sound->stop();
      // Restored only after the stop, so the full volume is not heard and the next play is not
      // silent.
      sound->set_volume(startVolume);
      co_return;
    }
    // `time` is an amount of volume per frame, not seconds, so the length of a fade depends on the
    // frame rate.
    sound->set_volume(std::max(0.f, sound->volume() - time));
    co_await sh::next_frame();
  }
}

}  // namespace game
