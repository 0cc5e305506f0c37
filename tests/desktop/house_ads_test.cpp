// The desktop's own ad cards, run headless: a card holds the game (no hooks, no game
// time, audio paused) and reports to the service's listeners when it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/scripted_ads.h"
#include "engine/sdl/house_ads.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// Every test starts with the scene loaded, one frame run, the first service's video loaded and the
// music playing, so `said` already holds "loaded" before a test shows its first card.
struct House : ::testing::Test {
  void SetUp() override {
    // The clip loops so that it cannot run out during a test: when the music is not playing while
    // a card is up, the card is what paused it.
    h.load_text(R"(<scene name="Kitchen">
      <object name="Game"><component class="Probe"/><audio clip="Coins" loop="1"/></object>
    </scene>)");
    h.frames(1);
    house.install();
    RewardedVideoEvents ev;
    ev.loaded = [this] { said.push_back("loaded"); };
    ev.failed_to_load = [this](const std::string&) { said.push_back("failed"); };
    ev.opening = [this] { said.push_back("opening"); };
    ev.rewarded = [this](double, const std::string&) { said.push_back("rewarded"); };
    ev.closed = [this] { said.push_back("closed"); };
    // The listeners go in before load(), since the tests expect "loaded" as the first entry.
    house.first().rewarded_video().set_events(std::move(ev));
    house.first().rewarded_video().load({}, "unit");
    music()->play();
  }
  AudioSource* music() { return h.at("Game")->audio(); }
  Probe& probe() { return *h.component<Probe>("Game"); }
  // The reply keeps the console's "ok " prefix, so expected texts must include it.
  std::string Countdown() { return h.run("text HouseAdCard/Panel/Countdown"); }

  // `house` is built from this harness's engine, so `h` has to be declared before it.
  Harness h;
  sdl::HouseAds house{h.engine(), {"Tip one", "Tip two"}};
  std::vector<std::string> said;
};

TEST_F(House, AVideoCardHoldsTheGameCountsDownAndRewardsAtTheEnd) {
  house.first().rewarded_video().show();
  EXPECT_EQ(h.run("active HouseAdCard"), "ok 1");
  // Both readings are taken with the card already up, so any later change would mean that the game
  // ran behind it.
  const double time = h.world().time();
  const int updates = probe().updates;
  h.seconds(2.0);
  EXPECT_EQ(Countdown(), "ok Your reward in 3 s");
  EXPECT_EQ(h.world().time(), time) << "game time stands still";
  EXPECT_EQ(probe().updates, updates) << "no hooks run";
  EXPECT_FALSE(music()->is_playing());
  EXPECT_EQ(said, (std::vector<std::string>{"loaded", "opening"}));
  // 2.0 s and 3.1 s make 5.1 s, just past the end of the countdown, which had 3 s left after the
  // first 2.
  h.seconds(3.1);
  EXPECT_EQ(said, (std::vector<std::string>{"loaded", "opening", "rewarded", "closed"}));
  EXPECT_EQ(h.run("exists HouseAdCard"), "ok 0");
  EXPECT_TRUE(music()->is_playing()) << "the game's sound goes on";
  h.frames(2);
  EXPECT_GT(probe().updates, updates);
  EXPECT_GT(h.world().time(), time);
}

TEST_F(House, SkippingAVideoGrantsNothing) {
  house.first().rewarded_video().show();
  h.seconds(1.0);
  EXPECT_EQ(h.run("tap HouseAdCard/ButtonSkip"), "ok");
  EXPECT_EQ(said, (std::vector<std::string>{"loaded", "opening", "closed"}));
  EXPECT_FALSE(house.showing());
}

TEST_F(House, EachCardShowsTheNextOfTheGamesTipsInTurn) {
  // The fixture gives two tips, so the third card must come round to the first again.
  for (const char* tip : {"Tip one", "Tip two", "Tip one"}) {
    SCOPED_TRACE(tip);
    house.first().rewarded_video().load({}, "unit");
    house.first().rewarded_video().show();
    EXPECT_EQ(h.run("text HouseAdCard/Panel/Tip"), std::string("ok ") + tip);
    h.seconds(1.0);
    ASSERT_EQ(h.run("tap HouseAdCard/ButtonSkip"), "ok");
    h.frames(1);
  }
}

TEST_F(House, AnInterstitialClosesOnlyAfterTwoSeconds) {
  // Declared before `inter`, so it outlives the callbacks that write to it by reference.
  std::vector<std::string> card;
  auto inter = house.first().create_interstitial("unit");
  InterstitialEvents ev;
  ev.loaded = [&] { card.push_back("loaded"); };
  ev.closed = [&] { card.push_back("closed"); };
  inter->set_events(std::move(ev));
  inter->load({});
  ASSERT_TRUE(inter->is_loaded());
  inter->show();
  h.seconds(1.0);
  EXPECT_EQ(h.run("text HouseAdCard/ButtonClose/Label"), "ok CLOSE IN 1");
  EXPECT_EQ(h.run("tap HouseAdCard/ButtonClose"), "error: 'HouseAdCard/ButtonClose' is not interactable");
  // 1.0 s and 1.1 s make 2.1 s, just past the two-second wait, so the same tap is now accepted.
  h.seconds(1.1);
  EXPECT_EQ(h.run("tap HouseAdCard/ButtonClose"), "ok");
  EXPECT_EQ(card, (std::vector<std::string>{"loaded", "closed"}));
  EXPECT_TRUE(music()->is_playing());
}

TEST_F(House, TheConsoleScriptsHeldFailedAndSkippedVideos) {
  ASSERT_EQ(h.run("ads video hold"), "ok");
  house.first().rewarded_video().show();
  h.seconds(8.0);
  EXPECT_TRUE(house.showing()) << "held past its countdown";
  ASSERT_EQ(h.run("ads video finish"), "ok");
  EXPECT_EQ(said.back(), "closed");
  // The reward must come directly before the close.
  EXPECT_EQ(said[said.size() - 2], "rewarded");

  // No card is up here, so the command applies to the next video shown, which closes within show()
  // itself.
  ASSERT_EQ(h.run("ads video skip"), "ok");
  house.first().rewarded_video().load({}, "unit");
  house.first().rewarded_video().show();
  EXPECT_FALSE(house.showing()) << "skipped at once";
  EXPECT_EQ(said.back(), "closed");
  EXPECT_NE(said[said.size() - 2], "rewarded");

  // The failure is reported by the command itself, with no load() in between, and it leaves the
  // second service's video unready too.
  ASSERT_EQ(h.run("ads video fail"), "ok");
  EXPECT_EQ(said.back(), "failed");
  EXPECT_FALSE(house.first().rewarded_video().is_loaded());
  EXPECT_FALSE(house.second().is_ready("rewardedVideo"));
  EXPECT_EQ(h.run("ads video sideways"), "error: a video can finish, skip, fail or hold");
}

}  // namespace
}  // namespace sh::test
