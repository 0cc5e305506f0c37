// Renderers, particle systems and trails: the little the game asks of them is a
// sorting layer and order, a way to switch an emitter on and off, and trail widths.
// Sorting layers are named; the renderer draws layers in the order of sorting_layers(),
// and inside a layer by order, then by tree order. User-interface parts without a
// renderer part draw in tree order on the "Default" layer.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace sh {

const std::vector<std::string>& sorting_layers();  // "Background", "Default", "Foreground", "UI", "Effects"
int sorting_layer_index(const std::string& name);  // -1 for an unknown name

struct Renderer {
  std::string sorting_layer = "Default";
  int sorting_order = 0;
};

enum class ParticleShape { sparkle, smoke };

// A simple emitter: while emitting it spawns particles at `rate` per second that live
// `lifetime` seconds, rise with `velocity` and fade; their look comes from `shape`
// and `color` (or `sprite`, when given).
struct ParticleSystem {
  ParticleShape shape = ParticleShape::sparkle;
  Sprite sprite;
  Color color{1, 1, 1, 1};
  float rate = 12.f;
  float lifetime = 1.f;
  float size = 24.f;
  Vec2 velocity{0.f, 60.f};
  float spread = 40.f;
  bool emitting = true;
  Renderer renderer;  // the renderer that belongs to the particle system

  void play() { emitting = true; }
  void stop() { emitting = false; }
};

struct TrailRenderer {
  float start_width = 10.f;
  float end_width = 0.f;
  Color color{1, 1, 1, 1};
  std::string sorting_layer = "Default";
  int sorting_order = 0;
};

}  // namespace sh
