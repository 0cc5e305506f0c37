// A damaged store file: the input is the whole file. The store opens it (or moves it aside),
// every key the game keeps is read, a few are written, and it saves; reopening must then give
// back what was saved.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sqlite_prefs.h"
#include "fuzz/fuzz_support.h"
#include "platform/log.h"

namespace {

// Includes the three keys written or deleted below, so those are first read in whatever form the
// input left them.
const char* const kKeys[] = {"coins",
                             "AllLevels",
                             "tutorialPassed",
                             "tipsTutorialPassed",
                             "numberOfWorldUnlocked",
                             "numberOfWorldSelected",
                             "maxLevelWorld1",
                             "maxLevelWorld2",
                             "maxLevelWorld3",
                             "ChefTimer",
                             "VremeQuit",
                             "ChefPlayed",
                             "SoundOn",
                             "MusicOn",
                             "appStartedNumber",
                             "alreadyRated",
                             "DoubleCoins",
                             "RemoveAds",
                             "LevelReward",
                             "BoostHints",
                             "BoostMagnet",
                             "BoostHappines",
                             "PowerUpFreezeTime",
                             "PowerUpAddTime",
                             "numberOfStart"};

// The folder is chosen once per process. The process id in its name keeps fuzzers running side by
// side out of each other's files, and /dev/shm is preferred where it exists because it is held in
// memory.
std::filesystem::path folder() {
  static const std::filesystem::path dir = [] {
    sh::set_log_file("/dev/null");
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("stackhouse-store-fuzz-" + std::to_string(getpid()));
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return -1;
  const std::filesystem::path dir = folder();
  std::error_code ec;
  // Clears whatever the previous input left in the folder, not just the main file, so each input
  // starts alone. The error code keeps a failed removal from throwing.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "prefs.sqlite3";
  {
    // The inner scope closes the stream, so the bytes are written out before the store opens the
    // file.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    // This scope destroys the first store before the second one opens the same file.
    auto store = sh::SqlitePrefs::open(file);
    for (const char* key : kKeys) {
      store->get(key);
      store->get_int(key);
      store->get_float(key);
      store->get_string(key);
      store->has_key(key);
    }
    store->set_int("coins", 1234);
    store->set_string("VremeQuit", "2026-12-24 10:00:00");
    store->delete_key("LevelReward");
    // A save that reports failure promises nothing about the file, so the comparison below is
    // skipped.
    if (!store->save()) return 0;
  }
  auto again = sh::SqlitePrefs::open(file);
  // A successful save must survive reopening: both written values come back exactly and the
  // deleted key stays gone, even if the input file had held it.
  if (again->get_int("coins") != 1234 || again->get_string("VremeQuit") != "2026-12-24 10:00:00" ||
      again->has_key("LevelReward"))
    std::abort();
  return 0;
}
