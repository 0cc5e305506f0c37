// --record, --replay and the crash replay, as the program sets them up (engine/replay.h
// does the recording and the playing back).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay.h"

namespace sh {
class Engine;
}

namespace game {

// The figures a run ends with, as `--replay` and `--bot` players compare them:
// "scene GamePlay, level 3, mode 1, score 57, coins 1234".
std::string RunSummary(sh::Engine& engine);

// Starts recording the run to memory (before its first scene loads, once the ad services
// are installed) and makes the crash replay ready: a file in `data_dir` named after the
// moment, written only if the program dies.
std::unique_ptr<sh::Recorder> StartRecording(sh::Engine& engine, const std::string& scene,
                                             const std::vector<std::string>& settings, const std::string& data_dir);

// Reads a replay file; empty with the message (file and line) when it cannot be played.
std::optional<sh::Replay> ReadReplay(const std::string& path, std::string& error);

// Writes the recording to `path`; false with the reason.
bool WriteRecording(const sh::Recorder& recorder, const std::string& path, std::string& error);

}  // namespace game
