// A shop of upgrades bought once with coins: "Remove ads" (no interstitials from then on;
// saved as "RemoveAds" = 1) and "Double coins" (every payment at the counter counts twice;
// "DoubleCoins" = 1). The main menu's shop and the kitchen's in-game shop carry this one
// component, so both sell the same things at the same prices the same way.
//
// The scene sets the two items (`removeAdsItem`, `doubleCoinsItem`), each with children
// "BuyButton" (a button with its "Price" label) and "Owned" (shown once bought), the
// coin label and the holder that shakes when the coins are short. start() fills prices
// and the coin label and shows what is owned.
#pragma once

#include "platform/component.h"
#include "platform/types.h"

namespace sh {
class Text;
}

namespace game {

class Shop : public sh::Component {
 public:
  SH_COMPONENT(Shop)
  static void bind(sh::ClassBinder<Shop>& b);

  void start() override;

  void BuyRemoveAds();
  void BuyDoubleCoins();
  // Prices, coin label and owned marks as they stand now.
  void RefreshShop();

  int removeAdsPrice = 4000;
  int doubleCoinsPrice = 6000;
  sh::Text* coinsText = nullptr;
  sh::Object* coinsHolder = nullptr;
  sh::Object* removeAdsItem = nullptr;
  sh::Object* doubleCoinsItem = nullptr;
  sh::Color Siva{0.60784f, 0.60784f, 0.60784f, 1.f};

 private:
  void Buy(bool& owned, const char* key, int price, sh::Object* item);
  void ShowItem(sh::Object* item, int price, bool owned);
};

}  // namespace game
