// The preference store: every bit of the player's progress (levels reached, stars, coins,
// settings) lives here as key -> int | float | string.
//
// Keys are arbitrary byte strings compared exactly: "maxLevelWorld1 " (trailing space) and
// "maxLevelWorld1" are two different keys, and so are keys differing only in case.
//
// Reads and writes are served from memory and never touch the disk; only save() does.
// A change made and never saved is lost when the store goes away (destroying a store does
// not save). Stores are not thread-safe: use them from the game thread.
//
// A store never throws progress away because the disk misbehaves: a full disk, an I/O error,
// a read-only file or folder leave the file as it is; the store reads what it can, the game
// plays on from memory and every save() tries the waiting changes again. save_status() says
// whether progress is reaching the disk, so the game can tell the player.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sh {

using PrefValue = std::variant<int, float, std::string>;

enum class SaveStatus {
  saving,           // changes reach the disk at the next save()
  cannot_save,      // the disk refuses them (full, read-only, I/O error): they wait in memory
                    // and every save() tries again
  already_running,  // another copy of the game keeps this progress: this copy reads it and
                    // never saves, so the other copy's saves are never overwritten
  newer_version,    // a newer version of the game saved this progress: this one reads what it
                    // knows of it and never saves over it (refuse_saves)
};

class Prefs {
 public:
  virtual ~Prefs() = default;

  // Typed reads: a missing key, or a key stored with another type, gives `fallback`.
  virtual int get_int(std::string_view key, int fallback = 0) const = 0;
  virtual float get_float(std::string_view key, float fallback = 0.f) const = 0;
  virtual std::string get_string(std::string_view key, std::string_view fallback = {}) const = 0;
  // The stored value whatever its type; empty when the key is missing.
  virtual std::optional<PrefValue> get(std::string_view key) const = 0;
  virtual bool has_key(std::string_view key) const = 0;
  // Every key held now, in byte order (a copy of the store starts a run's recording).
  virtual std::vector<std::string> keys() const { return {}; }

  // Writes replace the value and its type; they are seen by reads at once and reach the
  // disk at the next save().
  virtual void set_int(std::string_view key, int v) = 0;
  virtual void set_float(std::string_view key, float v) = 0;
  virtual void set_string(std::string_view key, std::string_view v) = 0;
  virtual void delete_key(std::string_view key) = 0;
  // Removes every key (from the disk at the next save()).
  virtual void delete_all() = 0;

  // Writes every change since the last save in ONE transaction. Returns false (and logs one
  // clear line) when the disk refuses; the changes then stay pending for the next save.
  virtual bool save() = 0;

  // Whether progress is reaching the disk (see SaveStatus).
  virtual SaveStatus save_status() const = 0;
  // From now on save() writes nothing and returns false, and save_status() says `why`: the
  // file is kept exactly as it is for the rest of the run (the game's own decision, for
  // progress it must not overwrite).
  virtual void refuse_saves(SaveStatus why) = 0;
};

// The running game's store; the engine owns it and it lives for the whole run.
Prefs& prefs();

}  // namespace sh
