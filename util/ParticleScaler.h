// Scales the trails of an effect: ScaleTrailRenderers(f) multiplies the start and end
// widths of every trail on this object and below it by f. Nothing in the game calls it;
// the scenes may keep the component on effects without it changing anything at run time.
#pragma once

#include "platform/component.h"

namespace game {

class ParticleScaler : public sh::Component {
 public:
  SH_COMPONENT(ParticleScaler)
  static void bind(sh::ClassBinder<ParticleScaler>& b);

  void start() override { prevScale = particleScale; }

  void ScaleTrailRenderers(float scaleFactor);

  float particleScale = 1.f;
  float prevScale = 0.f;
};

}  // namespace game
