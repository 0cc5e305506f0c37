// Puts the renderer, the particle system (through its own renderer) and the trail of
// its object into the sorting layer `sortingLayerName` at `sortingOrder`, once, when the
// component is created; each part it sets is logged with the object's name in lime.
// An object with none of the three is left alone and nothing is logged.
#pragma once

#include <string>

#include "platform/component.h"

namespace sh {
struct Renderer;
struct ParticleSystem;
struct TrailRenderer;
}  // namespace sh

namespace game {

class SetSortingLayer : public sh::Component {
 public:
  SH_COMPONENT(SetSortingLayer)
  static void bind(sh::ClassBinder<SetSortingLayer>& b);

  void created() override;

  std::string sortingLayerName;
  int sortingOrder = 0;
  // The parts of the same object, taken when the component is created (null: none).
  sh::Renderer* _renderer = nullptr;
  sh::ParticleSystem* _particleSystem = nullptr;
  sh::TrailRenderer* _trailRenderer = nullptr;

 private:
  void Note();
};

}  // namespace game
