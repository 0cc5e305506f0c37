/*
 * Copies one layer name and order onto whichever drawing parts the object has when created() runs.
 * The part pointers are looked up once there, and later changes to the two fields are not carried
 * over by this code.
 */
#include "util/SetSortingLayer.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "util/StringLoggingExtensions.h"

namespace game {

void SetSortingLayer::bind(sh::ClassBinder<SetSortingLayer>& b) {
  SH_FIELD(b, sortingLayerName);
  SH_FIELD(b, sortingOrder);
}

void SetSortingLayer::Note() {
  sh::log(StringLoggingExtensions::Colored(object().name(), Colors::lime) + " " + sortingLayerName);
}

void SetSortingLayer::created() {
  _renderer = object().renderer();
  _particleSystem = object().particles();
  _trailRenderer = object().trail();
  if (!_renderer && !_particleSystem && !_trailRenderer) return;
  // A negative index only triggers the warning; the unknown name is still assigned below.
  if (sh::sorting_layer_index(sortingLayerName) < 0)
    sh::log_warning("'" + object().path() + "' asks for the sorting layer '" + sortingLayerName +
                    "', which the game does not define; it draws on \"Default\"");
  // The three parts are handled independently, so an object with both a renderer and a trail logs
  // two notes.
  if (_renderer) {
    Note();
    _renderer->sorting_layer = sortingLayerName;
    _renderer->sorting_order = sortingOrder;
  }
  if (_particleSystem) {
    Note();
    _particleSystem->renderer.sorting_layer = sortingLayerName;
    _particleSystem->renderer.sorting_order = sortingOrder;
  }
  if (_trailRenderer) {
    Note();
    _trailRenderer->sorting_layer = sortingLayerName;
    _trailRenderer->sorting_order = sortingOrder;
  }
}

}  // namespace game
