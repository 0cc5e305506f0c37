// The app's Android activity, reached through a bridge, for analytics calls. The
// desktop and headless builds have no activity: every call throws AndroidUnavailable,
// which the game catches and logs.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace sh {

struct AndroidUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AndroidActivity {
 public:
  virtual ~AndroidActivity() = default;
  // Calls a static method of the activity with one string argument.
  virtual void call_static(std::string_view method, std::string_view argument) = 0;
};

// The activity of this build (throws AndroidUnavailable on the desktop).
AndroidActivity& android_activity();

}  // namespace sh
