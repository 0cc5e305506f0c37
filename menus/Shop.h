// The shop, on "ShopHolder" of the main menu and of the kitchen (its in-game shop): two
// upgrades bought once for good with coins.
// "Remove ads" stops the interstitials (stored as "RemoveAds" = 1); "Double coins" pays
// twice for every coin earned in the kitchen (stored as the key "DoubleCoins"). The
// special offer "PopUpDoubleCoins" sells Double coins at half price.
//
// A bought item shows grey (the menu manager's `Siva`) and its button no longer takes
// taps. Too few coins plays the "no money" sound and says so in the message pop-up (in
// the kitchen, whose message pop-up starts play, the shop's coin counter shakes); the
// balance is never taken below zero. Both shops lay their items out below the shop as
// "AnimationHolder/ShopPartHolder/BGShopContent/RemoveAdsButton" (the button) with
// "RemoveAdsButton/Body", "/Icon" and "/Price" inside, and the same for DoubleCoinsButton.
#pragma once

#include <string>

#include "platform/component.h"

namespace sh {
class Object;
class Text;
}  // namespace sh

namespace game {

class MenuManager;

class Shop : public sh::Component {
 public:
  SH_COMPONENT(Shop)
  static void bind(sh::ClassBinder<Shop>& b);

  void start() override;
  void enabled() override;

  void BuyRemoveAds();
  void BuyDoubleCoins();
  void BuyDoubleCoinsOffer();
  // Greys the items already bought and writes the prices.
  void RefreshItems();

  // Set against what a steady player earns: Double coins after about fifteen won levels
  // of the first world, Remove ads after about ten.
  int removeAdsPrice = 3000;
  int doubleCoinsPrice = 5000;
  int doubleCoinsOfferPrice = 2500;

 private:
  MenuManager* Manager() const;  // the one on "Canvas"
  // Takes `price` coins when there are enough; otherwise the "no money" answer.
  bool Pay(int price, bool fromOffer);
  void Grey(const char* item);

  // Each used only while it is active. The shop's own coin counter (and the home one of
  // the main menu), the kitchen shop's coin holder that shakes, the special offer.
  sh::Object *coinShopText = nullptr, *coinHomeText = nullptr, *shopCoins = nullptr;
  sh::Object* doubleCoinsOffer = nullptr;
  sh::Text* offerPrice = nullptr;
  // The offer when its pop-ups' holder is live (as "Canvas/PopUps/..." looked up then).
  sh::Object* Offer() const;

  MenuManager* menus = nullptr;
};

}  // namespace game
