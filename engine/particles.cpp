/*
 * Holds the fixed, ordered list of sorting layer names and looks up a name's position by exact
 * match, -1 when unlisted.
 */
#include "platform/particles.h"

namespace sh {

const std::vector<std::string>& sorting_layers() {
  static const std::vector<std::string> layers = {"Background", "Default", "Foreground", "UI", "Effects"};
  return layers;
}

int sorting_layer_index(const std::string& name) {
  const auto& l = sorting_layers();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace sh
