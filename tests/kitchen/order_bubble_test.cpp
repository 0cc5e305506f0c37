// The order bubble as the player reads it: every burger, whatever its height, stands
// inside the bubble with each layer showing as much of itself as on the tray.
#include <gtest/gtest.h>

#include <set>

#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

struct Box {
  float bottom, top, left, right;
};

// The slot's rectangle in its holder's space (the holder's centre is 0,0).
Box Layout(sh::Object& slot) {
  sh::Vec2 ll, size;
  slot.rect().layout(slot.parent()->size(), ll, size);
  return {ll.y, ll.y + size.y, ll.x, ll.x + size.x};
}

// How much of a layer the one above leaves showing on the tray, as a share of its height.
float TrayShare(Kitchen& kc) {
  sh::Object* tray = kc.h.at("DeliveryHolder");
  const Box a = Layout(*tray->child(0)), b = Layout(*tray->child(1));
  return (b.bottom - a.bottom) / (a.top - a.bottom);
}

TEST(OrderBubble, EveryLayerOfEveryBurgerReadsOnItsOwnInsideTheBubble) {
  Kitchen kc(1, 55);
  kc.h.seconds(0.5);
  ASSERT_EQ(kc.h.run("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
  kc.h.seconds(2.2);
  const float tray_share = TrayShare(kc);
  sh::Object* bubble = kc.h.at("MainMealOrder");
  const sh::Vec2 room = bubble->size();
  std::set<int> heights;
  for (int order = 0; order < 40 && heights.size() < 6; ++order) {
    LevelGenerator& g = kc.k();
    const int n = static_cast<int>(g.ingredientsList.size());
    if (n > 0) {
      SCOPED_TRACE(std::to_string(n) + " layers");
      heights.insert(n);
      for (int k = 0; k < n; ++k) {
        const Box b = Layout(*bubble->child(k));
        EXPECT_GE(b.bottom, -room.y / 2 - 0.5f) << "layer " << k;
        EXPECT_LE(b.top, room.y / 2 + 0.5f) << "layer " << k;
        EXPECT_GE(b.left, -room.x / 2 - 0.5f) << "layer " << k;
        EXPECT_GE(b.right - b.left, 150.f) << "layer " << k << " is too small to read";
        if (k > 0) {
          const Box below = Layout(*bubble->child(k - 1));
          EXPECT_GE((b.bottom - below.bottom) / (below.top - below.bottom), tray_share - 0.01f)
              << "layer " << k << " covers more of the one below than on the tray";
        }
      }
      // A short burger is drawn no smaller than a tall one.
      if (n <= 4) {
        EXPECT_GE(Layout(*bubble->child(0)).right - Layout(*bubble->child(0)).left, 200.f);
      }
    }
    kc.h.seconds(0.3);
    for (int s : std::vector<int>(g.sideFoodOrders)) kc.TapSide(s - 1);
    for (int i : std::vector<int>(g.ingredientsList)) kc.TapIngredient(i);
    kc.h.seconds(1.2);
  }
  EXPECT_GE(heights.size(), 5u) << "the level brings burgers of many heights";
  EXPECT_TRUE(heights.count(3) || heights.count(4));
  EXPECT_TRUE(heights.count(9) || heights.count(10));
}

}  // namespace
}  // namespace game::test
