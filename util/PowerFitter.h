// Scales its object to the screen's shape: on every frame its local scale becomes
// (screen width / screen height x defScaleValue) / canvas height / canvas width, divided
// by the canvas's horizontal local scale, on all three axes. `canvas` is set in the
// scene; without it (or while it has no size) the object is left as it is.
#pragma once

#include "platform/component.h"
#include "platform/types.h"

namespace game {

class PowerFitter : public sh::Component {
 public:
  SH_COMPONENT(PowerFitter)
  static void bind(sh::ClassBinder<PowerFitter>& b);

  void update() override { Fit(); }
  // Applies the rule once.
  void Fit();

  sh::Object* canvas = nullptr;
  float defScaleValue = 10000.f;
};

}  // namespace game
