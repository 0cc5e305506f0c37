// Where the game's sounds come from. The game ships the recipes of its sounds (*.sfx, read by
// the synthesiser in tools/synth/) rather than the sounds themselves: each is made once, on a
// thread of its own at a low priority, into the player's cache ($XDG_CACHE_HOME/stackhouse/
// sounds, else ~/.cache/stackhouse/sounds), and read from there on later starts. Until a sound
// is made it is silent, never waited for; its length is known from its recipe at once, so
// the game times what it plays exactly as it would with the sound there.
//
// Each cached file carries a key (the recipe's bytes and the synthesiser's version) and a
// checksum of its sound; a file that does not match (cut off, overwritten, made from an older
// recipe) is removed and made again. Writes go to a temporary file renamed into place, so two
// running games never read half a file. Without a cache folder the sounds made are kept in
// memory for the session.
//
// A folder of ready .wav files can stand in for the recipes (STACKHOUSE_SOUNDS_DIR, the
// tests' own sounds): then every sound is ready or missing, and nothing is made.
//
// Thread-safe: the audio backends read it on the main thread (and the audio device's opening
// thread) while its maker writes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sh {

class SoundLibrary {
 public:
  enum class Status { ready, pending, missing };

  // Ready-made .wav files in `folder`.
  static std::unique_ptr<SoundLibrary> from_wavs(std::filesystem::path folder);
  // The *.sfx recipes of `recipes`, made into `cache` (empty: kept in memory).
  static std::unique_ptr<SoundLibrary> from_recipes(std::filesystem::path recipes, std::filesystem::path cache);
  // STACKHOUSE_SOUNDS_DIR's .wav files when it is set; otherwise the installed (or source
  // tree's) recipes, made into the player's cache.
  static std::unique_ptr<SoundLibrary> for_this_program();
  // $XDG_CACHE_HOME/stackhouse/sounds, else ~/.cache/stackhouse/sounds; empty when neither
  // variable is set.
  static std::filesystem::path default_cache_folder();

  ~SoundLibrary();
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;

  // Seconds the sound lasts; 0 when there is no such sound (or its recipe cannot be read).
  float length(const std::string& name);
  // The sound's whole .wav file. `pending` while it is still to be made (it is then made
  // before the sounds nobody has asked for); `missing`, with `error`, when there is none.
  Status wav(const std::string& name, std::vector<uint8_t>& bytes, std::string& error);
  // The names of the sounds at least `seconds` long (the music), shortest recipe first.
  std::vector<std::string> names_at_least(float seconds);

  // Starts making the sounds the cache lacks or holds damaged (once; later calls do nothing).
  // Nothing to do when the sounds are ready-made files.
  void start_making();
  // Drops what is still to be made, the sound being made included (it stops between two of
  // its voices), and waits for the maker to end: the game is quitting.
  void stop_making();
  // Goes up by one each time a sound has been made, so a reader can see when to look again.
  uint64_t made_count() const { return made_.load(std::memory_order_acquire); }
  // True once the maker has gone through every recipe (or was stopped).
  bool making_done() const { return making_done_.load(std::memory_order_acquire); }

  // The cache file of a sound (tests).
  std::filesystem::path cache_file(const std::string& name) const;

 private:
  SoundLibrary() = default;
  struct Entry {
    std::filesystem::path recipe;  // empty for a ready-made file
    bool read = false;             // recipe bytes read and parsed
    std::string text;              // the recipe's bytes
    uint64_t key = 0;
    float seconds = 0;
    bool broken = false;  // the recipe cannot be read: the sound stays missing
    std::string why;
    bool tried = false;              // the maker has taken it this session (checked, made, or failed)
    std::vector<uint8_t> in_memory;  // made without a cache folder
  };
  // Reads the recipe of `e` once (lock held).
  void read_recipe(const std::string& name, Entry& e);
  // The cache file's sound when it is sound for `key`; otherwise removes the file.
  bool read_cached(const std::string& name, uint64_t key, std::vector<uint8_t>& wav) const;
  void make_all();

  std::filesystem::path wav_folder_;  // ready-made sounds, or empty
  std::filesystem::path cache_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
  std::vector<std::string> wanted_;  // asked for while pending, made first
  std::thread maker_;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> made_{0};
  std::atomic<bool> making_done_{false};
};

}  // namespace sh
