/*
 * Sells two permanent items, ad removal and doubled coins, for the coins held in GlobalVariables.
 * Each purchase first checks ownership, then goes through Pay, which takes the price or explains
 * the refusal, and afterwards sets the global flag, saves it and greys the item. The same
 * component serves the main scene, where the shop is a menu, and the kitchen, where it is a
 * pop-up, so labels and refusals differ by scene. Doubled coins can also be bought from the
 * special offer, which shares its flag with the shop's item.
 */
#include "menus/Shop.h"

#include "audio/SoundManager.h"
#include "menus/MenuManager.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "state/GlobalVariables.h"

namespace game {
namespace {

using G = GlobalVariables;

// A label that sh::active does not pass is skipped, so a counter in a closed panel can fall
// behind; enabled() writes the shop's own again on opening.
void SetCoins(sh::Object* label, const std::string& coins) {
  if (sh::Object* o = sh::active(label); o && o->text()) o->text()->set_text(coins);
}

}  // namespace

void Shop::bind(sh::ClassBinder<Shop>& b) {
  SH_OP(b, BuyRemoveAds);
  SH_OP(b, BuyDoubleCoins);
  SH_OP(b, BuyDoubleCoinsOffer);
  SH_OP(b, RefreshItems);
  SH_FIELD(b, removeAdsPrice);
  SH_FIELD(b, doubleCoinsPrice);
  SH_FIELD(b, doubleCoinsOfferPrice);
  auto n = sh::needs(b);
  n.component("Canvas", &Shop::menus);
  // The shop's own counter: a menu of the main scene, a closed pop-up of the kitchen.
  n.text("./AnimationHolder/HeaderHolder/CoinHolderlHolder/CoinShopText", &Shop::coinShopText).in_scene("MainScene");
  n.text("./AnimationHolder/ShopPartHolder/CoinsHolder/CoinShopText", &Shop::coinShopText).in_scene("GamePlay");
  n.text("CoinHomeText", &Shop::coinHomeText).in_scene("MainScene");
  n.animator("./AnimationHolder/ShopPartHolder/CoinsHolder", &Shop::shopCoins)
      .states({"NotEnoughCoins"})
      .in_scene("GamePlay");
  n.object("Canvas/PopUps/PopUpDoubleCoins", &Shop::doubleCoinsOffer).in_scene("MainScene");
  n.text("Canvas/PopUps/PopUpDoubleCoins/AnimationHolder/Body/ButtonBuy/Price", &Shop::offerPrice)
      .in_scene("MainScene");
}

// Tests the offer's parent and not the offer itself, so a closed offer is still returned as long
// as its holder is active.
sh::Object* Shop::Offer() const {
  return doubleCoinsOffer && sh::active(doubleCoinsOffer->parent()) ? doubleCoinsOffer : nullptr;
}

MenuManager* Shop::Manager() const { return sh::active(menus); }

void Shop::start() { RefreshItems(); }

void Shop::enabled() {
  // Opened: the balance as it is now.
  SetCoins(coinShopText, std::to_string(G::coins));
}

// Marks an item as owned: grey parts, no response to taps, "BOUGHT" in place of the price. The
// item's name occurs twice in the path, since the button holds a child of the same name with the
// parts in it.
void Shop::Grey(const char* item) {
  sh::Object* button = object().find(std::string("AnimationHolder/ShopPartHolder/BGShopContent/") + item);
  if (!button) return;
  MenuManager* m = Manager();
  const sh::Color grey = m ? m->Siva : sh::Color{0.60784f, 0.60784f, 0.60784f, 1.f};
  for (const char* part : {"/Body", "/Icon"})
    if (sh::Object* o = button->find(std::string(item) + part); o && o->image()) o->image()->color = grey;
  if (button->button()) button->button()->interactable = false;
  // Owned, the item has no price: the coin goes, and "BOUGHT" takes the middle of the
  // price's column, where the coin and the number stood together.
  sh::Object* coin = button->find(std::string(item) + "/Coin");
  sh::Object* price = button->find(std::string(item) + "/Price");
  if (!price || !price->text()) return;
  // The coin's own state guards the move, so a second call does not shift the text again. With the
  // price at -30 and the coin at 10, the text lands at -10.
  if (coin && coin->active_self()) {
    coin->set_active(false);
    sh::Vec2& at = price->rect().anchored_position;
    at.y = (at.y + coin->rect().anchored_position.y) / 2;
  }
  price->text()->set_text("BOUGHT");
}

void Shop::RefreshItems() {
  auto price = [&](const char* path, int value) {
    if (sh::Object* o = object().find(path); o && o->text()) o->text()->set_text(std::to_string(value));
  };
  // Prices are written first and owned items greyed after, because Grey replaces the number with
  // "BOUGHT"; in the other order the number would come back.
  price("AnimationHolder/ShopPartHolder/BGShopContent/RemoveAdsButton/RemoveAdsButton/Price", removeAdsPrice);
  price("AnimationHolder/ShopPartHolder/BGShopContent/DoubleCoinsButton/DoubleCoinsButton/Price", doubleCoinsPrice);
  if (Offer() && offerPrice) offerPrice->set_text(std::to_string(doubleCoinsOfferPrice));
  if (G::removeAds) Grey("RemoveAdsButton");
  if (G::doubleCoins) Grey("DoubleCoinsButton");
}

// Takes the price and returns true, or returns false with the balance untouched. A balance equal
// to the price is enough and leaves 0.
bool Shop::Pay(int price, bool fromOffer) {
  if (G::coins < price) {
    SoundManager::Cue(&SoundManager::Play_NoMoney);
    if (sh::active_scene_name() == "GamePlay") {
      // The kitchen's message pop-up is its start message, whose OK starts play: the
      // shop's own coin counter shakes instead.
      if (shopCoins && shopCoins->animator()) shopCoins->animator()->play("NotEnoughCoins");
      return false;
    }
    if (MenuManager* m = Manager()) {
      // From the special offer the player lands in the shop: the message sits over it, and
      // the back key closes the message, then the shop.
      if (fromOffer) {
        m->ClosePopUpMenu(Offer());
        m->RefreshShopCoins();
        m->ShowPopUpMenu(&object());
      }
      // With a price of 300 and 299 coins, missing is 1 and the message says "1 more coin".
      const int missing = price - G::coins;
      m->ShowPopUpMessage("NOT ENOUGH COINS", "You need " + std::to_string(missing) +
                                                  (missing == 1 ? " more coin" : " more coins") +
                                                  ". Play a few levels and come back!");
      MenuManager::SetBackKey(BackKey::kMessageOverShop);
    }
    return false;
  }
  G::coins -= price;
  // The new balance is set here without a save; the buying methods call save() once the item's
  // flag is set as well.
  sh::prefs().set_int("coins", G::coins);
  SoundManager::Cue(&SoundManager::Play_Coins);
  const std::string coins = std::to_string(G::coins);
  SetCoins(coinShopText, coins);
  SetCoins(coinHomeText, coins);
  if (MenuManager* m = Manager()) m->RefreshCoins();
  return true;
}

void Shop::BuyRemoveAds() {
  // Ownership is tested before Pay, so an item already bought is not charged again.
  if (G::removeAds || !Pay(removeAdsPrice, false)) return;
  G::removeAds = true;
  sh::prefs().set_int("RemoveAds", 1);
  sh::prefs().save();
  Grey("RemoveAdsButton");
}

void Shop::BuyDoubleCoins() {
  if (G::doubleCoins || !Pay(doubleCoinsPrice, false)) return;
  G::doubleCoins = true;
  sh::prefs().set_int("DoubleCoins", 1);
  sh::prefs().save();
  Grey("DoubleCoinsButton");
}

void Shop::BuyDoubleCoinsOffer() {
  if (G::doubleCoins) return;
  // On a refusal in the main scene Pay has already closed the offer and opened the shop, so
  // nothing is left to do here.
  if (!Pay(doubleCoinsOfferPrice, true)) return;
  G::doubleCoins = true;
  sh::prefs().set_int("DoubleCoins", 1);
  sh::prefs().save();
  Grey("DoubleCoinsButton");
  if (MenuManager* m = Manager()) {
    m->ClosePopUpMenu(Offer());
    MenuManager::SetBackKey(BackKey::kMainMenu);
  }
}

}  // namespace game
