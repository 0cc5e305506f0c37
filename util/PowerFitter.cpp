/*
 * Recomputes one uniform scale from the current screen and canvas sizes, keeping no state between
 * calls.
 */
#include "util/PowerFitter.h"

#include "platform/device.h"
#include "platform/object.h"

namespace game {

void PowerFitter::bind(sh::ClassBinder<PowerFitter>& b) {
  SH_OP(b, Fit);
  SH_FIELD(b, canvas);
  SH_FIELD(b, defScaleValue);
}

void PowerFitter::Fit() {
  if (!canvas || canvas->destroyed() || sh::screen_height() <= 0) return;
  const sh::Vec2 size = canvas->size();
  const float across = canvas->local_scale().x;
  if (size.x <= 0.f || size.y <= 0.f || across == 0.f) return;
  const float factor = static_cast<float>(sh::screen_width()) / static_cast<float>(sh::screen_height()) * defScaleValue;
  // A 2000x1000 screen gives factor 20000; a canvas 100 wide and 200 high at scale 1 yields 20000
  // / 200 / 100 = 1.
  const float s = factor / size.y / size.x / across;
  object().set_local_scale({s, s, s});
}

}  // namespace game
