/*
 * Serves sounds as .wav bytes, either straight from a folder of .wav files or synthesised from
 * recipes and kept in a disk cache. In recipe mode a background thread goes through the recipes,
 * taking those that wav() was asked for first, and puts each result in the cache or, failing that,
 * in memory. Callers get "pending" until the bytes can be had, so they ask again. The mutex guards
 * the entries and the wanted list; reading cache files and synthesising happen outside it.
 * Stopping sets a flag the thread polls, then joins it.
 */
#include "engine/sound_library.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/data_paths.h"
#include "engine/process_end.h"
#include "tools/synth/synth_lib.h"

namespace sh {

namespace {

// Changes whenever the synthesiser would make a recipe into other samples: every cached
// sound is then made again.
constexpr char kSynthVersion[] = "stackhouse-synth-1";
constexpr char kMagic[8] = {'S', 'H', 'S', 'O', 'U', 'N', 'D', '1'};
// The magic at 0, the key at 8, the size of the sound at 16 and its hash at 24, each 8 bytes long;
// the .wav bytes follow.
constexpr size_t kHeaderBytes = 32;

// Each step can be undone, so two different inputs never give the same output.
uint64_t mix64(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return x;
}

// A fast 64-bit hash, eight bytes at a time (not cryptographic: it tells a damaged or stale
// file from a sound one).
uint64_t hash64(const uint8_t* p, size_t n, uint64_t seed) {
  // The length goes into the starting state, since the zero padding of the tail would otherwise
  // make inputs that differ only in trailing zeros look alike.
  uint64_t h = mix64(seed ^ (n * 0x9e3779b97f4a7c15ull));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ mix64(w)) * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull;
  }
  // The last 0 to 7 bytes, padded with zeros; 20 bytes make two full words and a tail of 4.
  uint64_t tail = 0;
  std::memcpy(&tail, p + i, n - i);
  return mix64(h ^ mix64(tail ^ 0x2545f4914f6cdd1dull));
}

// Lowest byte first whatever the machine's own order: 0x0102 is stored as 02 01 and six zeros.
// get64 reads it back from the top byte down.
void put64(uint8_t* at, uint64_t v) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint64_t get64(const uint8_t* at) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | at[i];
  return v;
}

bool read_file(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0);
  out.resize(static_cast<size_t>(size));
  // An empty file counts as read, with `out` left empty; a short read is a failure.
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size)) || size == 0;
}

// Seconds of sound in a PCM .wav file, from its header; 0 when it is missing or broken.
float wav_seconds(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[12];
  if (!f.read(reinterpret_cast<char*>(h), 12) || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0)
    return 0;
  uint32_t byte_rate = 0;
  // Walks the chunks until the data chunk, whose size divided by the byte rate is the length:
  // 88200 bytes at 44100 a second are 2 seconds. A data chunk that comes before any format chunk
  // gives 0, as the rate is not known yet.
  while (true) {
    unsigned char ch[8];
    if (!f.read(reinterpret_cast<char*>(ch), 8)) return 0;
    const uint32_t size = ch[4] | (ch[5] << 8) | (ch[6] << 16) | (static_cast<uint32_t>(ch[7]) << 24);
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !f.read(reinterpret_cast<char*>(fmt), 16)) return 0;
      byte_rate = fmt[8] | (fmt[9] << 8) | (fmt[10] << 16) | (static_cast<uint32_t>(fmt[11]) << 24);
      // 16 bytes of the chunk are already read, and RIFF pads a chunk of odd size with one byte. A
      // size of 18 skips 2 more.
      f.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(ch, "data", 4) == 0) {
      return byte_rate ? static_cast<float>(size) / static_cast<float>(byte_rate) : 0.f;
    } else {
      f.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
}

}  // namespace

std::unique_ptr<SoundLibrary> SoundLibrary::from_wavs(std::filesystem::path folder) {
  std::unique_ptr<SoundLibrary> lib(new SoundLibrary());
  lib->wav_folder_ = std::move(folder);
  // Nothing is made in this mode, so the making counts as finished from the start.
  lib->making_done_ = true;
  return lib;
}

// Only notes which recipes exist, under their file names without the extension; read_recipe()
// opens one when it is first needed. A folder that cannot be listed leaves the library without
// entries instead of throwing.
std::unique_ptr<SoundLibrary> SoundLibrary::from_recipes(std::filesystem::path recipes, std::filesystem::path cache) {
  std::unique_ptr<SoundLibrary> lib(new SoundLibrary());
  lib->cache_ = std::move(cache);
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(recipes, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".sfx") continue;
    lib->entries_[it->path().stem().string()].recipe = it->path();
  }
  return lib;
}

std::unique_ptr<SoundLibrary> SoundLibrary::for_this_program() {
  if (const char* dir = std::getenv("STACKHOUSE_SOUNDS_DIR"); dir && *dir) return from_wavs(dir);
  return from_recipes(default_sounds_dir(), default_cache_folder());
}

std::filesystem::path SoundLibrary::default_cache_folder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "stackhouse" / "sounds";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "stackhouse" / "sounds";
  return {};
}

// The thread works on this object's members, so it has to be joined before they go.
SoundLibrary::~SoundLibrary() { stop_making(); }

std::filesystem::path SoundLibrary::cache_file(const std::string& name) const {
  return cache_.empty() ? std::filesystem::path() : cache_ / (name + ".snd");
}

// Reads and parses a recipe once and keeps the outcome, a failure included, so a broken recipe is
// not tried again. It changes the entry without locking: the callers hold the mutex.
void SoundLibrary::read_recipe(const std::string& name, Entry& e) {
  if (e.read) return;
  e.read = true;
  std::vector<uint8_t> bytes;
  if (!read_file(e.recipe, bytes)) {
    e.broken = true;
    e.why = e.recipe.string() + ": cannot be read";
    return;
  }
  e.text.assign(bytes.begin(), bytes.end());
  // The version's hash seeds the hash of the text, so a change to either gives another key and the
  // cached file no longer matches.
  e.key = hash64(bytes.data(), bytes.size(),
                 hash64(reinterpret_cast<const uint8_t*>(kSynthVersion), sizeof kSynthVersion - 1, 0));
  try {
    const synth::Recipe recipe = synth::parse_recipe(e.text, e.recipe.string(), name);
    e.seconds = static_cast<float>(synth::frame_count(recipe)) / static_cast<float>(synth::kSampleRate);
  } catch (const synth::RecipeError& err) {
    e.broken = true;
    e.why = err.what();
  }
}

// Takes no lock and touches no entry, which is why the key is passed in. `wav` is changed only on
// success.
bool SoundLibrary::read_cached(const std::string& name, uint64_t key, std::vector<uint8_t>& wav) const {
  const std::filesystem::path file = cache_file(name);
  if (file.empty()) return false;
  std::vector<uint8_t> bytes;
  if (!read_file(file, bytes)) return false;
  // The size is tested first, as the later tests read inside the header. The key tells a stale
  // file, the size and hash a damaged one.
  const bool sound = bytes.size() >= kHeaderBytes && std::memcmp(bytes.data(), kMagic, 8) == 0 &&
                     get64(bytes.data() + 8) == key && get64(bytes.data() + 16) == bytes.size() - kHeaderBytes &&
                     get64(bytes.data() + 24) == hash64(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes, key);
  if (!sound) {
    std::error_code ec;
    // Removed so that it is not read and rejected again; an error here is ignored, and the caller
    // sees a miss either way.
    std::filesystem::remove(file, ec);
    return false;
  }
  wav.assign(bytes.begin() + kHeaderBytes, bytes.end());
  return true;
}

float SoundLibrary::length(const std::string& name) {
  if (!wav_folder_.empty()) return wav_seconds(wav_folder_ / (name + ".wav"));
  std::lock_guard lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return 0;
  read_recipe(name, it->second);
  return it->second.broken ? 0.f : it->second.seconds;
}

SoundLibrary::Status SoundLibrary::wav(const std::string& name, std::vector<uint8_t>& bytes, std::string& error) {
  if (!wav_folder_.empty()) {
    const std::filesystem::path path = wav_folder_ / (name + ".wav");
    if (read_file(path, bytes)) return Status::ready;
    error = path.string() + ": cannot be read";
    return Status::missing;
  }
  uint64_t key = 0;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it == entries_.end()) {
      error = "no recipe " + name + ".sfx";
      return Status::missing;
    }
    Entry& e = it->second;
    read_recipe(name, e);
    if (e.broken) {
      error = e.why;
      return Status::missing;
    }
    if (!e.in_memory.empty()) {
      bytes = e.in_memory;
      return Status::ready;
    }
    // Copied out so the cache file can be read with the mutex released; a slow disk then holds up
    // neither the maker nor other callers.
    key = e.key;
  }
  if (read_cached(name, key, bytes)) return Status::ready;
  std::lock_guard lock(mutex_);
  // The earlier reference is not used past its lock; the entry is looked up again because its
  // state may have changed meanwhile.
  Entry& e = entries_[name];
  if (!e.in_memory.empty()) {  // made while the file was being read
    bytes = e.in_memory;
    return Status::ready;
  }
  if (e.tried && making_done()) {
    // Made (or failed) this session and gone or damaged since: the next start makes it again.
    error = cache_file(name).string() + ": it could not be made, or was damaged since";
    return Status::missing;
  }
  // Asking again while a sound is pending must not queue it twice. Once the maker has taken it up
  // it is not queued at all.
  if (!e.tried && std::find(wanted_.begin(), wanted_.end(), name) == wanted_.end()) wanted_.push_back(name);
  return Status::pending;
}

std::vector<std::string> SoundLibrary::names_at_least(float seconds) {
  std::vector<std::string> names;
  if (!wav_folder_.empty()) {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(wav_folder_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".wav" && wav_seconds(it->path()) >= seconds)
        names.push_back(it->path().stem().string());
    // A directory is listed in no particular order, so the names are sorted to give the same
    // result each time.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::lock_guard lock(mutex_);
  for (auto& [name, e] : entries_) {
    // The first call reads every recipe not read yet, with the mutex held throughout.
    read_recipe(name, e);
    if (!e.broken && e.seconds >= seconds) names.push_back(name);
  }
  return names;
}

void SoundLibrary::start_making() {
  std::lock_guard lock(mutex_);
  // Does nothing with a .wav folder, when a thread was already started, or after stop_making(): a
  // stopped library does not start again.
  if (!wav_folder_.empty() || maker_.joinable() || stop_) return;
  maker_ = std::thread([this] { make_all(); });
}

void SoundLibrary::stop_making() {
  // Set before the join, or the join would wait until every recipe was made. Calling this twice is
  // harmless, as the thread is then no longer joinable.
  stop_ = true;
  if (maker_.joinable()) maker_.join();
  making_done_ = true;
}

void SoundLibrary::make_all() {
  // Below the game's own threads: a first start's frames come first.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
  // Also handed to the synthesiser, so a stop need not wait for a long sound to be finished.
  const auto cancelled = [this] { return stop_.load(std::memory_order_relaxed); };
  while (!cancelled()) {
    std::string name;
    std::string text;
    std::filesystem::path recipe_path;
    uint64_t key = 0;
    {
      std::lock_guard lock(mutex_);
      auto next = entries_.end();
      // Requested names go first, in the order they were asked for; those unknown or already tried
      // are dropped. With none left, the first untried entry is taken, and when there is none the
      // loop ends.
      while (!wanted_.empty() && next == entries_.end()) {
        auto it = entries_.find(wanted_.front());
        wanted_.erase(wanted_.begin());
        if (it != entries_.end() && !it->second.tried) next = it;
      }
      if (next == entries_.end())
        next = std::find_if(entries_.begin(), entries_.end(), [](const auto& kv) { return !kv.second.tried; });
      if (next == entries_.end()) break;
      Entry& e = next->second;
      // Marked before the work starts, so a recipe that fails is passed over next time and the
      // loop comes to an end.
      e.tried = true;
      read_recipe(next->first, e);
      if (e.broken) continue;
      // Copies, so that rendering, the slow part, runs without the mutex.
      name = next->first;
      text = e.text;
      recipe_path = e.recipe;
      key = e.key;
    }
    std::vector<uint8_t> cached;
    // An earlier run already made it; wav() will find the same file, and it does not count as
    // made.
    if (read_cached(name, key, cached)) continue;
    std::vector<float> samples;
    try {
      samples = synth::render(synth::parse_recipe(text, recipe_path.string(), name), cancelled);
    } catch (const synth::RecipeError&) {
      continue;
    }
    // Rendering may have ended early because of the stop, so its samples must not reach the cache
    // as a finished sound.
    if (cancelled()) break;
    std::vector<uint8_t> wav = synth::encode_wav(samples);
    bool stored = false;
    if (!cache_.empty()) {
      std::vector<uint8_t> header(kHeaderBytes);
      std::memcpy(header.data(), kMagic, 8);
      put64(header.data() + 8, key);
      put64(header.data() + 16, wav.size());
      put64(header.data() + 24, hash64(wav.data(), wav.size(), key));
      std::error_code ec;
      std::filesystem::create_directories(cache_, ec);
      const std::filesystem::path file = cache_file(name);
      // The process id keeps two running games from writing the same temporary file.
      std::filesystem::path temp = file;
      temp += "." + std::to_string(getpid()) + ".tmp";
      // Written whole and renamed into place, or not begun once the game is ending.
      const WriteGuard writing;
      if (!writing) break;
      {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        // Flushed before the result is taken, so a full disk shows up here and not after the
        // rename.
        stored = static_cast<bool>(out.flush());
      }
      if (stored) std::filesystem::rename(temp, file, ec);
      if (!stored || ec) {
        // A half-written or unrenamed file is cleared away, and the sound falls through to being
        // kept in memory.
        std::filesystem::remove(temp, ec);
        stored = false;
      }
    }
    if (!stored) {
      // No cache folder, or it cannot be written: the sound lives in memory this session.
      std::lock_guard lock(mutex_);
      entries_[name].in_memory = std::move(wav);
    }
    // Counted only once the sound can be fetched, from the cache or from memory.
    made_.fetch_add(1, std::memory_order_acq_rel);
  }
  // Reached after a stop as well as after the last recipe; from here on wav() reports a tried
  // sound it cannot find as missing, no longer as pending.
  making_done_ = true;
}

}  // namespace sh
