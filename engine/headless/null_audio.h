// The silent audio backend of the headless build and of tests: no sound card; playback
// positions advance with the frame time, so a clip "ends" when it would have.
#pragma once

#include <memory>

#include "engine/engine.h"

namespace sh {

std::unique_ptr<AudioBackend> make_null_audio();

}  // namespace sh
