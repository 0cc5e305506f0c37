#include "audio/SoundSettings.h"

#include "audio/SoundManager.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace game {
namespace {

sh::Object* FindBelow(sh::Object& o, std::string_view name) {
  for (const auto& child : o.children()) {
    if (child->name() == name) return child.get();
    if (sh::Object* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

void ShowMarker(sh::Image* marker, bool shown) {
  if (marker) marker->enabled = shown;
}

// The toggles call the live manager; without one the press is still saved, silently.
SoundManager* Manager() {
  SoundManager* m = SoundManager::Instance();
  if (!m) sh::log_warning("the sound settings found no sound manager; the switch changes without a sound");
  return m;
}

}  // namespace

void SoundSettings::bind(sh::ClassBinder<SoundSettings>& b) {
  SH_OP(b, InitialiseSoundSettings);
  SH_OP(b, SoundOnOff);
  SH_OP(b, MusicOnOff);
}

sh::Image* SoundSettings::Tick(const char* name) const {
  // Optional: a panel without ticks shows only the off-markers.
  sh::Object* o = FindBelow(object(), name);
  return o ? o->image() : nullptr;
}

void SoundSettings::ShowEffects(bool on) const {
  ShowMarker(Marker("SoundOnOff"), !on);
  ShowMarker(Tick("SoundOnTick"), on);
}

void SoundSettings::ShowMusic(bool on) const {
  ShowMarker(Marker("MusicOnOff"), !on);
  ShowMarker(Tick("MusicOnTick"), on);
}

sh::Image* SoundSettings::Marker(const char* name) const {
  sh::Object* o = FindBelow(object(), name);
  if (!o) o = sh::find_object(name);
  if (!o || !o->image()) {
    sh::log_warning(std::string("the sound settings have no off-marker '") + name + "' with an image");
    return nullptr;
  }
  return o->image();
}

void SoundSettings::InitialiseSoundSettings() {
  SoundManager::LoadSwitches();
  if (SoundManager::soundOn == 0) ShowEffects(false);
  if (SoundManager::soundOn == 1) ShowEffects(true);
  if (SoundManager::musicOn == 0) ShowMusic(false);
  if (SoundManager::musicOn == 1) ShowMusic(true);
}

void SoundSettings::SoundOnOff() {
  if (SoundManager::soundOn == 1) {
    SoundManager::soundOn = 0;
    ShowEffects(false);
  } else {
    SoundManager::soundOn = 1;
    if (SoundManager* m = Manager()) m->Play_ButtonClick();
    ShowEffects(true);
  }
  SoundManager::SaveSwitches();
}

void SoundSettings::MusicOnOff() {
  if (SoundManager::musicOn == 1) {
    // Stopped while the switch is still on, or the stop would do nothing. Both musics:
    // in the kitchen it is the gameplay music that plays.
    if (SoundManager* m = Manager()) {
      m->Stop_MenuMusic();
      m->Stop_GameplayMusic();
    }
    SoundManager::musicOn = 0;
    ShowMusic(false);
  } else {
    SoundManager::musicOn = 1;
    // The music of the scene the player is in.
    if (SoundManager* m = Manager()) {
      if (sh::active_scene_name() == "GamePlay")
        m->Play_GameplayMusic();
      else
        m->Play_MenuMusic();
    }
    ShowMusic(true);
  }
  SoundManager::SaveSwitches();
}

}  // namespace game
