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

const std::string kShop = "Canvas/PopUps/ShopHolder";
const std::string kItems = kShop + "/AnimationHolder/Body/ContentHolder";

struct InGameShop {
  explicit InGameShop(int coins) : kc(1, 1) {
    kc.Start();
    GlobalVariables::coins = coins;
    EXPECT_EQ(kc.h.run("tap ButtonPause"), "ok");
    kc.h.seconds(0.4);
    EXPECT_EQ(kc.h.run("tap Canvas/PopUps/PopUpPause/AnimationHolder/Body/ContentHolder/ButtonShop"), "ok");
    kc.h.seconds(0.4);
  }
  std::string Buy(const char* item) { return kc.h.run("tap " + kItems + "/" + item + "/BuyButton"); }
  bool Owned(const char* item) { return kc.h.at(kItems + "/" + item + "/Owned") != nullptr; }
  Kitchen kc;
};

TEST(Shop, ThePauseOpensItWithPricesAndTheBalance) {
  InGameShop s(5000);
  EXPECT_EQ(StateOf(s.kc.h.at("Canvas/PopUps")->find("ShopHolder")), (PanelState{true, true}));
  EXPECT_FALSE(IsOpen(s.kc.h.at("Canvas/PopUps")->find("PopUpPause"))) << "the pause made way";
  const Shop& shop = *s.kc.h.component<Shop>(kShop);
  EXPECT_EQ(s.kc.Text(kItems + "/RemoveAdsButton/BuyButton/Price"), std::to_string(shop.removeAdsPrice));
  EXPECT_EQ(s.kc.Text(kItems + "/DoubleCoinsButton/BuyButton/Price"), std::to_string(shop.doubleCoinsPrice));
  ASSERT_EQ(s.kc.h.run("call " + kShop + " Shop RefreshShop"), "ok");
  EXPECT_EQ(s.kc.Text(kItems + "/CoinsHolder/ShopCoinsText"), "5000");
  EXPECT_TRUE(s.kc.h.component<LevelTimer>("LevelTimer")->isPause) << "the level waits while the player shops";
  EXPECT_EQ(s.kc.h.run("tap " + kShop + "/AnimationHolder/Body/ButtonClose"), "ok");
  EXPECT_FALSE(s.kc.h.component<LevelTimer>("LevelTimer")->isPause);
}

TEST(Shop, EachUpgradeIsBoughtOnceWhenTheCoinsAreThereAndKept) {
  for (const char* item : {"RemoveAdsButton", "DoubleCoinsButton"}) {
    SCOPED_TRACE(item);
    const bool ads = std::string(item) == "RemoveAdsButton";
    const char* key = ads ? "RemoveAds" : "DoubleCoins";
    InGameShop s(10000);
    const Shop& shop = *s.kc.h.component<Shop>(kShop);
    const int price = ads ? shop.removeAdsPrice : shop.doubleCoinsPrice;
    ASSERT_EQ(s.Buy(item), "ok");
    EXPECT_EQ(ads ? GlobalVariables::removeAds : GlobalVariables::doubleCoins, true);
    EXPECT_FALSE(ads ? GlobalVariables::doubleCoins : GlobalVariables::removeAds) << "only what was bought";
    EXPECT_EQ(GlobalVariables::coins, 10000 - price);
    EXPECT_EQ(sh::prefs().get_int("coins"), 10000 - price);
    EXPECT_EQ(sh::prefs().get_int(key), 1);
    EXPECT_EQ(s.kc.h.run("active " + kItems + "/" + item + "/Owned"), "ok 1");
    EXPECT_EQ(s.kc.h.run("active " + kItems + "/" + item + "/BuyButton"), "ok 0");
    ASSERT_EQ(s.kc.h.run("call " + kShop + " Shop " + (ads ? "BuyRemoveAds" : "BuyDoubleCoins")), "ok");
    EXPECT_EQ(GlobalVariables::coins, 10000 - price) << "owned: not paid twice";
  }
}

TEST(Shop, TooFewCoinsBuyNothing) {
  InGameShop s(100);
  ASSERT_EQ(s.Buy("DoubleCoinsButton"), "ok");
  EXPECT_FALSE(GlobalVariables::doubleCoins);
  EXPECT_EQ(GlobalVariables::coins, 100);
  EXPECT_FALSE(sh::prefs().has_key("DoubleCoins"));
  EXPECT_EQ(s.kc.State(kItems + "/CoinsHolder"), "NotEnoughCoins");
}

TEST(Shop, BoughtUpgradesAreReadBackAtStartAndDoubleTheCounterPayments) {
  sh::register_game_components();
  ResetGameClassFields();
  sh::test::Harness h;
  sh::prefs().set_int("coins", 40);
  sh::prefs().set_int("RemoveAds", 1);
  sh::prefs().set_int("DoubleCoins", 1);
  std::string error;
  ASSERT_TRUE(h.world().load_now("GamePlay", &error)) << error;
  h.seconds(1.2);
  EXPECT_TRUE(GlobalVariables::removeAds);
  EXPECT_TRUE(GlobalVariables::doubleCoins);
  EXPECT_EQ(h.run("active " + kItems + "/RemoveAdsButton/BuyButton"), "ok 0") << "the shop shows them owned";
  h.component<LevelGenerator>("LevelGenerator")->AddPointsToScore(6);
  EXPECT_EQ(GlobalVariables::coins, 52);
}

}  // namespace
}  // namespace game::test
