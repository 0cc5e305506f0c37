/*
 * Walks the object tree depth first and multiplies trail widths in place, so calls compound: 2
 * then 3 takes width 1 to 6.
 */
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
  // Runs even when this object has no trail, so deeper ones are reached.
  for (const auto& child : o.children()) ScaleTrails(*child, f);
}

}  // namespace

void ParticleScaler::bind(sh::ClassBinder<ParticleScaler>& b) {
  SH_OP(b, ScaleTrailRenderers);
  SH_FIELD(b, particleScale);
  SH_FIELD(b, prevScale);
}

void ParticleScaler::ScaleTrailRenderers(float scaleFactor) { ScaleTrails(object(), scaleFactor); }

}  // namespace game
