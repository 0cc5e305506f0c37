// The in-game shop: reached from the pause pop-up, upgrades bought once with coins, kept
// in the store and read back at start, and the double coins at the counter.
#include <gtest/gtest.h>

#include <string>

#include "kitchen/LevelTimer.h"
#include "menus/Shop.h"
#include "platform/prefs.h"
#include "tests/kitchen/kitchen_fixture.h"
#include "tests/menus/menu_fixture.h"

namespace game::test {
namespace {

// The shop is reached as a player reaches it, through the pause pop-up, and each purchase is
// followed into the static flags and coins, the store and the labels on screen. Prices are read
// from the Shop component, so the tests survive a price change as long as each upgrade costs at
// most 10000 coins and the double coins more than 100. The last test loads the scene itself,
// because the store has to be filled before the level starts.
const std::string kShop = "Canvas/PopUps/ShopHolder";
const std::string kItems = kShop + "/AnimationHolder/ShopPartHolder/BGShopContent";
const std::string kCoins = kShop + "/AnimationHolder/ShopPartHolder/CoinsHolder";

struct InGameShop {
  // Uses EXPECT because GoogleTest's ASSERT macros return from the function and do not compile in
  // a constructor. If a tap fails, the test is marked failed but still goes on.
  explicit InGameShop(int coins) : kc(1, 1) {
    kc.Start();
    // Set after Start, since starting a level reads the coins from the store, and before the shop
    // opens, since the balance label is checked against this amount.
    GlobalVariables::coins = coins;
    EXPECT_EQ(kc.h.run("tap ButtonPause"), "ok");
    kc.h.seconds(0.4);
    EXPECT_EQ(kc.h.run("tap Canvas/PopUps/PopUpPause/AnimationHolder/Body/ContentHolder/ButtonShop"), "ok");
    kc.h.seconds(0.4);
  }
  std::string Buy(const std::string& item) { return kc.h.run("tap " + kItems + "/" + item); }
  // The item's name comes twice in the path: the price label sits in a child named like its
  // parent, for example "RemoveAdsButton/RemoveAdsButton/Price", while taps go to the outer
  // object.
  std::string Price(const std::string& item) { return kc.Text(kItems + "/" + item + "/" + item + "/Price"); }
  Kitchen kc;
};

TEST(Shop, ThePauseOpensItWithPricesAndTheBalance) {
  InGameShop s(5000);
  EXPECT_EQ(StateOf(s.kc.h.at("Canvas/PopUps")->find("ShopHolder")), (PanelState{true, true}));
  EXPECT_FALSE(IsOpen(s.kc.h.at("Canvas/PopUps")->find("PopUpPause"))) << "the pause made way";
  const Shop& shop = *s.kc.h.component<Shop>(kShop);
  EXPECT_EQ(s.Price("RemoveAdsButton"), std::to_string(shop.removeAdsPrice));
  EXPECT_EQ(s.Price("DoubleCoinsButton"), std::to_string(shop.doubleCoinsPrice));
  EXPECT_EQ(s.kc.Text(kCoins + "/CoinShopText"), "5000") << "the balance when it opens";
  EXPECT_TRUE(s.kc.h.component<LevelTimer>("LevelTimer")->isPause()) << "the level waits while the player shops";
  EXPECT_EQ(s.kc.h.run("tap " + kShop + "/AnimationHolder/Body/ButtonClose"), "ok");
  // No time passes after the tap, so the clock is released by the close itself, not by the end of
  // its animation.
  EXPECT_FALSE(s.kc.h.component<LevelTimer>("LevelTimer")->isPause());
}

TEST(Shop, EachUpgradeIsBoughtOnceWhenTheCoinsAreThereAndKept) {
  for (const char* item : {"RemoveAdsButton", "DoubleCoinsButton"}) {
    SCOPED_TRACE(item);
    const bool ads = std::string(item) == "RemoveAdsButton";
    const char* key = ads ? "RemoveAds" : "DoubleCoins";
    // A new kitchen for each item, so the first purchase can neither lower the second one's
    // balance nor set its flag.
    InGameShop s(10000);
    const Shop& shop = *s.kc.h.component<Shop>(kShop);
    const int price = ads ? shop.removeAdsPrice : shop.doubleCoinsPrice;
    ASSERT_EQ(s.Buy(item), "ok");
    EXPECT_EQ(ads ? GlobalVariables::removeAds : GlobalVariables::doubleCoins, true);
    EXPECT_FALSE(ads ? GlobalVariables::doubleCoins : GlobalVariables::removeAds) << "only what was bought";
    EXPECT_EQ(GlobalVariables::coins, 10000 - price);
    EXPECT_EQ(sh::prefs().get_int("coins"), 10000 - price);
    EXPECT_EQ(sh::prefs().get_int(key), 1);
    EXPECT_EQ(s.Price(item), "BOUGHT");
    // A bought item is guarded twice. Here the button refuses the tap; the "call" further down
    // goes round the button to the Shop method, which must also leave the coins alone.
    EXPECT_EQ(s.Buy(item), "error: '" + kItems + "/" + item + "' is not interactable");
    EXPECT_EQ(s.kc.Text(kCoins + "/CoinShopText"), std::to_string(10000 - price));
    EXPECT_EQ(s.kc.Text("CoinsText"), std::to_string(10000 - price)) << "the kitchen's header too";
    ASSERT_EQ(s.kc.h.run("call " + kShop + " Shop " + (ads ? "BuyRemoveAds" : "BuyDoubleCoins")), "ok");
    EXPECT_EQ(GlobalVariables::coins, 10000 - price) << "owned: not paid twice";
  }
}

TEST(Shop, TooFewCoinsBuyNothing) {
  InGameShop s(100);
  // "ok" only says that the button took the tap. The refusal happens in the shop, so flag, coins
  // and store are checked one by one.
  ASSERT_EQ(s.Buy("DoubleCoinsButton"), "ok");
  EXPECT_FALSE(GlobalVariables::doubleCoins);
  EXPECT_EQ(GlobalVariables::coins, 100);
  // The key must be absent altogether, not stored as 0.
  EXPECT_FALSE(sh::prefs().has_key("DoubleCoins"));
  EXPECT_EQ(s.kc.State(kCoins), "NotEnoughCoins");
  EXPECT_FALSE(IsOpen(s.kc.h.at("Canvas/PopUps")->find("PopUpMessage"))) << "the kitchen's message starts play";
}

TEST(Shop, BoughtUpgradesAreReadBackAtStartAndDoubleTheCounterPayments) {
  sh::register_game_components();
  ResetGameClassFields();
  sh::test::Harness h;
  // The harness comes first because it provides the store, and the values go in before load_now so
  // that the level finds them as it starts.
  sh::prefs().set_int("coins", 40);
  sh::prefs().set_int("RemoveAds", 1);
  sh::prefs().set_int("DoubleCoins", 1);
  std::string error;
  ASSERT_TRUE(h.world().load_now("GamePlay", &error)) << error;
  h.seconds(1.2);
  EXPECT_TRUE(GlobalVariables::removeAds);
  EXPECT_TRUE(GlobalVariables::doubleCoins);
  // Opens the shop straight through the menu manager, without the pause; one frame later the price
  // label must already show the item as owned.
  ASSERT_EQ(h.run("call Canvas MenuManager ShowPopUpMenu Canvas/PopUps/ShopHolder"), "ok");
  h.frames(1);
  EXPECT_EQ(h.at("Canvas/PopUps")
                ->find("ShopHolder/AnimationHolder/ShopPartHolder/BGShopContent/RemoveAdsButton/RemoveAdsButton/Price")
                ->text()
                ->text(),
            "BOUGHT")
      << "the shop shows them owned";
  h.component<LevelGenerator>("LevelGenerator")->AddPointsToScore(6);
  // The 40 stored coins plus 6 points paid double: 40 + 12 = 52. Without the upgrade it would be
  // 46.
  EXPECT_EQ(GlobalVariables::coins, 52);
}

}  // namespace
}  // namespace game::test
