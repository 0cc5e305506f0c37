#include "menus/Shop.h"

#include "kitchen/LevelGenerator.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "state/GlobalVariables.h"

namespace game {

void Shop::bind(sh::ClassBinder<Shop>& b) {
  b.op("BuyRemoveAds", &Shop::BuyRemoveAds);
  b.op("BuyDoubleCoins", &Shop::BuyDoubleCoins);
  b.op("RefreshShop", &Shop::RefreshShop);
  b.field("removeAdsPrice", &Shop::removeAdsPrice);
  b.field("doubleCoinsPrice", &Shop::doubleCoinsPrice);
  b.field("coinsText", &Shop::coinsText);
  b.field("coinsHolder", &Shop::coinsHolder);
  b.field("removeAdsItem", &Shop::removeAdsItem);
  b.field("doubleCoinsItem", &Shop::doubleCoinsItem);
  b.field("Siva", &Shop::Siva);
}

void Shop::start() { RefreshShop(); }

void Shop::RefreshShop() {
  if (coinsText) coinsText->set_text(std::to_string(GlobalVariables::coins));
  ShowItem(removeAdsItem, removeAdsPrice, GlobalVariables::removeAds);
  ShowItem(doubleCoinsItem, doubleCoinsPrice, GlobalVariables::doubleCoins);
}

void Shop::ShowItem(sh::Object* o, int price, bool owned) {
  if (!o) return;
  sh::Object* buy = o->find("BuyButton");
  if (sh::Object* label = buy ? buy->find("Price") : nullptr; label && label->text())
    label->text()->set_text(std::to_string(price));
  if (buy) {
    if (buy->button()) buy->button()->interactable = !owned;
    if (buy->image()) buy->image()->color = owned ? Siva : sh::Color{1, 1, 1, 1};
    buy->set_active(!owned);
  }
  if (sh::Object* mark = o->find("Owned")) mark->set_active(owned);
}

void Shop::BuyRemoveAds() { Buy(GlobalVariables::removeAds, "RemoveAds", removeAdsPrice, removeAdsItem); }
void Shop::BuyDoubleCoins() { Buy(GlobalVariables::doubleCoins, "DoubleCoins", doubleCoinsPrice, doubleCoinsItem); }

void Shop::Buy(bool& owned, const char* key, int price, sh::Object* item) {
  if (owned) return;
  if (GlobalVariables::coins < price) {
    Sound("Play_NoMoney");
    if (coinsHolder && coinsHolder->animator()) coinsHolder->animator()->play("NotEnoughCoins");
    return;
  }
  GlobalVariables* state = GlobalVariables::Instance();
  if (!state) {
    sh::log_error("Shop: there is no game state to pay with");
    return;
  }
  start_routine(state->moneyCounter(-price, coinsText), "moneyCounter");
  owned = true;
  sh::prefs().set_int(key, 1);
  sh::prefs().save();
  Sound("Play_PowerUp");
  sh::log(std::string("Shop: bought ") + key);
  ShowItem(item, price, true);
  // The kitchen's header shows the balance too.
  if (sh::Object* header = sh::find_object("CoinsText"); header && header->text())
    header->text()->set_text(std::to_string(GlobalVariables::coins));
}

}  // namespace game
