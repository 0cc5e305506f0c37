// Saved progress across versions of the game: the store's "SaveVersion" and the steps that
// bring an older store up to this game's shape.
#pragma once

namespace sh {
class Prefs;
}

namespace game {

// At the start, before any saved key is read. A first run writes this game's version with its
// first save. An older store (one without the key is version 0, from before the key) is brought
// up step by step and marked with this version. A store of a newer version is read as it is and
// never saved over this run: one log line says so, and the player is told like any progress that
// is not saved (the save notice).
void CheckSaveVersion(sh::Prefs& store, bool firstRun);

}  // namespace game
