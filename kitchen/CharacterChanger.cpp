/*
 * Dresses the counter's customer figure in one of several looks. ChangeCharacter turns a look
 * number into a sprite-set name from ListOfCharacters, lets FromSet build that set's 25 pictures,
 * and spreads them over the 43 image elements in CharacterReferences. The two sides meet by
 * position alone: the table inside ChangeCharacter, FigurePartNames() and CharacterReferences must
 * keep the same order. LevelGenerator::NewCharacter chooses the number.
 */
#include "kitchen/CharacterChanger.h"

#include "platform/log.h"
#include "platform/ui.h"

namespace game {

void CharacterChanger::bind(sh::ClassBinder<CharacterChanger>& b) {
  SH_OP(b, ChangeCharacter);
  SH_FIELD(b, ListOfCharacters);
  SH_FIELD(b, CharacterReferences);
}

// Builds a look by joining the set name and each part name, so "characters/look07" gives
// "characters/look07/head" and so on. The braces fill the struct by position, so the names must
// stand in the order in which CharacterStruct declares its members. All members have the same
// type, so two swapped entries would still compile and show the wrong picture.
CharacterChanger::CharacterStruct CharacterChanger::CharacterStruct::FromSet(const std::string& set) {
  auto s = [&](const char* part) { return sh::Sprite{set + "/" + part}; };
  return {s("head"),          s("body"),        s("upperArm"),    s("lowerArm"),         s("neck"),
          s("fist1"),         s("fist2"),       s("leg"),         s("eyeOutlineNormal"), s("eyeWhiteNormal"),
          s("eyeOutlineMad"), s("eyeWhiteMad"), s("eyeLidOpen"),  s("eyeLidClosed"),     s("mouthSad"),
          s("mouthNormal"),   s("mouthMad"),    s("mouthHappy"),  s("eyeBall"),          s("eyeBag"),
          s("eyeBrown"),      s("nose"),        s("whiteCircle"), s("downAccessory"),    s("upAccessory")};
}

// The list is built on the first call and shared afterwards, which is why a reference can be
// returned. Position is what counts: entry i names the element that gets pictures[i] in
// ChangeCharacter, so a part added or moved here must be added or moved there as well, and the
// count of 43 changed in each place that uses it.
const std::array<const char*, 43>& CharacterChanger::FigurePartNames() {
  static const std::array<const char*, 43> names = {"head",
                                                    "body",
                                                    "neck",
                                                    "upperArmLeft",
                                                    "upperArmRight",
                                                    "lowerArmLeft",
                                                    "lowerArmRight",
                                                    "handLeft",
                                                    "handLeft2",
                                                    "handRight",
                                                    "handRight2",
                                                    "legRight",
                                                    "legLeft",
                                                    "EyeRightWhiteNormal",
                                                    "EyeBallRightNormal",
                                                    "EyeRightOutlineNormal",
                                                    "EyeClosedRight1Normal",
                                                    "EyeClosedRight2Normal",
                                                    "EyeRightWhiteMad",
                                                    "EyeBallRightMad",
                                                    "EyeRightOutlineMad",
                                                    "EyeBrowRightMad",
                                                    "EyeBagRightMad",
                                                    "EyeLeftWhiteNormal",
                                                    "EyeBallLeftNormal",
                                                    "EyeLeftOutlineNormal",
                                                    "EyeClosedLeft1Normal",
                                                    "EyeClosedLeft2Normal",
                                                    "EyeLeftWhiteMad",
                                                    "EyeBallLeftMad",
                                                    "EyeLeftOutlineMad",
                                                    "EyeBrowLeftMad",
                                                    "EyeBagLeftMad",
                                                    "mouthSad",
                                                    "mouthNormal",
                                                    "mouthMad",
                                                    "mouthHappy",
                                                    "nose",
                                                    "shadowBig",
                                                    "shadowSmallLeft",
                                                    "shadowSmallRight",
                                                    "downAccessory",
                                                    "upAccessory"};
  return names;
}

// Puts look `number` on the figure. Both checks come before the first picture is set, so a refused
// call leaves the figure in the look it already has.
void CharacterChanger::ChangeCharacter(int number) {
  // The sign is tested before the number is cast to size_t below, where -1 would become a huge
  // index. With 21 looks the accepted numbers are 0 to 20.
  if (number < 0 || number >= static_cast<int>(ListOfCharacters.size())) {
    sh::log_error("ChangeCharacter: there is no look " + std::to_string(number) + " (the figure has " +
                  std::to_string(ListOfCharacters.size()) + ")");
    return;
  }
  // The loop at the end indexes 43 places without looking at the size, so a shorter list would be
  // read past its end, and a list of another length could not match the table by position.
  if (CharacterReferences.size() != 43) {
    sh::log_error("ChangeCharacter: the figure needs its 43 image elements, it has " +
                  std::to_string(CharacterReferences.size()));
    return;
  }
  // The look lives in this local for the whole call, because the table below holds pointers into
  // it.
  const CharacterStruct l = CharacterStruct::FromSet(ListOfCharacters[static_cast<size_t>(number)]);
  // Twenty-five pictures serve 43 elements, so several are used more than once: upperArm fills
  // places 3 and 4 (left and right), fist1 places 7 and 9, eyeBall the four eyeballs of the normal
  // and the mad eyes, whiteCircle the three shadows at 38 to 40.
  const sh::Sprite* pictures[43] = {&l.head,          &l.body,
                                    &l.neck,          &l.upperArm,
                                    &l.upperArm,      &l.lowerArm,
                                    &l.lowerArm,      &l.fist1,
                                    &l.fist2,         &l.fist1,
                                    &l.fist2,         &l.leg,
                                    &l.leg,           &l.eyeWhiteNormal,
                                    &l.eyeBall,       &l.eyeOutlineNormal,
                                    &l.eyeLidOpen,    &l.eyeLidClosed,
                                    &l.eyeWhiteMad,   &l.eyeBall,
                                    &l.eyeOutlineMad, &l.eyeBrown,
                                    &l.eyeBag,        &l.eyeWhiteNormal,
                                    &l.eyeBall,       &l.eyeOutlineNormal,
                                    &l.eyeLidOpen,    &l.eyeLidClosed,
                                    &l.eyeWhiteMad,   &l.eyeBall,
                                    &l.eyeOutlineMad, &l.eyeBrown,
                                    &l.eyeBag,        &l.mouthSad,
                                    &l.mouthNormal,   &l.mouthMad,
                                    &l.mouthHappy,    &l.nose,
                                    &l.whiteCircle,   &l.whiteCircle,
                                    &l.whiteCircle,   &l.downAccessory,
                                    &l.upAccessory};
  // A null entry is skipped, so a figure that lacks one element still gets its other pictures. The
  // sprite is assigned by value, so nothing points into the local look after the call.
  for (size_t i = 0; i < 43; ++i)
    if (CharacterReferences[i]) CharacterReferences[i]->sprite = *pictures[i];
}

}  // namespace game
