#include "util/ParticleScaler.h"

#include "platform/object.h"
#include "platform/particles.h"

namespace game {
namespace {

void ScaleTrails(sh::Object& o, float f) {
  if (sh::TrailRenderer* t = o.trail()) {
    t->start_width *= f;
    t->end_width *= f;
  }
  for (const auto& child : o.children()) ScaleTrails(*child, f);
}

}  // namespace

void ParticleScaler::bind(sh::ClassBinder<ParticleScaler>& b) {
  b.op("ScaleTrailRenderers", &ParticleScaler::ScaleTrailRenderers);
  b.field("particleScale", &ParticleScaler::particleScale);
  b.field("prevScale", &ParticleScaler::prevScale);
}

void ParticleScaler::ScaleTrailRenderers(float scaleFactor) { ScaleTrails(object(), scaleFactor); }

}  // namespace game
