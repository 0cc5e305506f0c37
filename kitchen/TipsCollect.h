// A tip lying on the counter (on the root of each copy of the tip template). Its child 0
// is the animated part; children 1..3 of that are the extra coins of bigger tips.
// A tap collects it; the collection animation's hooks pay it and remove it. The tip
// counts as lying on the counter (LevelGenerator::numberOfTips) until it is removed.
#pragma once

#include "platform/component.h"

namespace game {

class TipsCollect : public sh::Component {
 public:
  SH_COMPONENT(TipsCollect)
  static void bind(sh::ClassBinder<TipsCollect>& b);

  void Collect();
  void ContinueTutorial();

  // The collection animation for a tip's animated part: the long one when its second
  // extra coin shows.
  static const char* CollectState(sh::Object* animated);

  int tipsAmount = 0;
  // Which of the four places on the counter the tip lies on.
  int place = 0;
  // Collected (by a tap or the tip-master boost): later taps do nothing.
  bool collected = false;
  // The collection animation has paid the tip; it pays once.
  bool paid = false;
};

}  // namespace game
