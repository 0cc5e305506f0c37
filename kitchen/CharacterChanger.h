// The customer at the counter: one figure of 43 image elements, dressed from one of the
// looks (sprite sets). ChangeCharacter(n) sets every picture of the figure from look n;
// which parts are visible and how they move is the figure's animation.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/types.h"

namespace sh {
struct Image;
}

namespace game {

class CharacterChanger : public sh::Component {
 public:
  SH_COMPONENT(CharacterChanger)
  static void bind(sh::ClassBinder<CharacterChanger>& b);

  // One look: 25 pictures.
  struct CharacterStruct {
    sh::Sprite head, body, upperArm, lowerArm, neck, fist1, fist2, leg, eyeOutlineNormal, eyeWhiteNormal, eyeOutlineMad,
        eyeWhiteMad, eyeLidOpen, eyeLidClosed, mouthSad, mouthNormal, mouthMad, mouthHappy, eyeBall, eyeBag, eyeBrown,
        nose, whiteCircle, downAccessory, upAccessory;
    // The look whose pictures are "SET/head", "SET/body", ... ("characters/look07").
    static CharacterStruct FromSet(const std::string& set);
  };
  // The names of the figure's 43 image elements, in the order CharacterReferences holds them.
  static const std::array<const char*, 43>& FigurePartNames();

  void ChangeCharacter(int number);

  // The looks, by sprite-set name (at least 21: look 3t .. 3t + 2 belongs to type t).
  std::vector<std::string> ListOfCharacters;
  // The figure's 43 image elements, in FigurePartNames() order.
  std::vector<sh::Image*> CharacterReferences;
};

}  // namespace game
