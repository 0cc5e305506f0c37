/*
 * Sets up the recording of a run, and writes and reads back the resulting replay text.
 * StartRecording gathers the starting conditions, attaches a recorder to the engine and registers
 * its buffer for the crash report. WriteRecording saves a recorder's text and ReadReplay parses a
 * saved file, both giving the reason for a failure in `error`.
 */
#include "app/replay_app.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/signals.h"
#include "kitchen/LevelGenerator.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "state/GlobalVariables.h"

namespace game {

std::string RunSummary(sh::Engine& engine) {
  return "scene " + engine.world().scene_name() + ", level " + std::to_string(GlobalVariables::currentLevel) +
         ", mode " + std::to_string(GlobalVariables::GameplayMode) + ", score " +
         std::to_string(LevelGenerator::score) + ", coins " + std::to_string(GlobalVariables::coins);
}

std::unique_ptr<sh::Recorder> StartRecording(sh::Engine& engine, const std::string& scene,
                                             const std::vector<std::string>& settings, const std::string& data_dir) {
  sh::ReplayStart start;
  start.version = sh::build_version();
  start.commit = sh::build_commit();
  start.scene = scene;
  start.seed = engine.seed();
  start.step = engine.options().step;
  start.settings = settings;
  start.assets = engine.options().assets_dir;
  const sh::DateTime now = engine.clock().now();
  start.clock = now.iso();
  auto recorder = std::make_unique<sh::Recorder>(start, engine.prefs());
  recorder->attach(engine);
  // The crash replay: its name is made now, so the crash only has to write it.
  std::error_code ec;
  // A failure lands in `ec` and does not stop the run, since recording goes to memory.
  std::filesystem::create_directories(data_dir, ec);
  char name[96];
  std::snprintf(name, sizeof name, "crash-replay-%04d%02d%02d-%02d%02d%02d-%d.txt", now.year, now.month, now.day,
                now.hour, now.minute, now.second, static_cast<int>(getpid()));
  // The buffer belongs to the recorder, so the caller must keep the returned pointer alive while a
  // crash report may still be written.
  sh::set_crash_report(&recorder->buffer(), (std::filesystem::path(data_dir) / name).string());
  return recorder;
}

std::optional<sh::Replay> ReadReplay(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string warning;
  auto replay = sh::parse_replay(text.str(), path, error, &warning);
  if (replay && !warning.empty()) sh::log_warning(warning);
  // With three entries the warning names the first and adds "(and 2 more)"; the replay is still
  // returned.
  if (replay && !replay->unrecorded.empty())
    sh::log_warning(
        replay->unrecorded.front() + " reached past the player and is not repeated: the replay may go another way" +
        (replay->unrecorded.size() > 1 ? " (and " + std::to_string(replay->unrecorded.size() - 1) + " more)" : ""));
  return replay;
}

bool WriteRecording(const sh::Recorder& recorder, const std::string& path, std::string& error) {
  // Written beside the target and renamed only when complete, so a failed write leaves an older
  // file at `path` untouched. The inner block closes the stream before the rename.
  const std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << recorder.text();
    // Pushes buffered bytes out first, so that a full disk shows in the check below.
    out.flush();
    if (!out) {
      error = "cannot write " + tmp;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = "cannot write " + path + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace game
