// A menu panel or pop-up. Its animator's boolean parameter "IsOpen" drives the panel's
// opening and closing animations. When created the panel stretches over its parent.
#pragma once

#include "platform/component.h"

namespace sh {
class Animator;
}

namespace game {

class Menu : public sh::Component {
 public:
  SH_COMPONENT(Menu)
  static void bind(sh::ClassBinder<Menu>& b);

  void created() override;

  bool IsOpen() const;
  void SetIsOpen(bool open);
  // Deactivates the panel's own object (for its animations and buttons).
  void ResetObject();
  // Deactivates the active scene object of that name, if there is one.
  void DisableObject(std::string name);

  sh::Animator* _animtor = nullptr;
};

}  // namespace game
