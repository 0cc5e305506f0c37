// Lookup, activation, the component life cycle and deferred structure changes.
#include <gtest/gtest.h>

#include "platform/object.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// Body is not marked inactive itself; it is off because its parent PopUpPause is. There are two
// objects named Shop, and only the one under Menus carries a probe, so "Shop." entries in the
// trace can come from no other object.
const char* kTree = R"(
<scene name="Tree">
  <object name="Canvas">
    <object name="PopUps">
      <object name="PopUpPause" active="0">
        <object name="Body"><component class="Probe" label="Body"/></object>
      </object>
      <object name="PopUpMessage"/>
    </object>
    <object name="Menus">
      <object name="Shop"><component class="Probe" label="Shop"/></object>
    </object>
  </object>
  <object name="Other">
    <object name="Shop"/>
  </object>
</scene>)";

TEST(Lookup, AbsolutePathsSeeOnlyActiveObjectsAndRelativePathsSeeAll) {
  Harness h;
  h.load_text(kTree);
  EXPECT_NE(find_object("Canvas/PopUps"), nullptr);
  EXPECT_EQ(find_object("Canvas/PopUps/PopUpPause"), nullptr) << "inactive objects are not found by absolute path";
  EXPECT_EQ(find_object("PopUpPause"), nullptr);
  Object* popups = find_object("Canvas/PopUps");
  ASSERT_NE(popups, nullptr);
  Object* pause = popups->find("PopUpPause");
  ASSERT_NE(pause, nullptr) << "a relative path finds inactive children";
  EXPECT_EQ(popups->find("PopUpPause/Body")->name(), "Body");
  // Indices count from zero and include inactive children: #0 is the inactive PopUpPause and #1 is
  // PopUpMessage, so #2 is past the end and gives null.
  EXPECT_EQ(popups->find("#1")->name(), "PopUpMessage");
  EXPECT_EQ(popups->find("#0/#0")->name(), "Body");
  EXPECT_EQ(popups->find("#2"), nullptr);
  EXPECT_EQ(popups->find("Nope"), nullptr);
  // The first segment is found anywhere, in tree order.
  EXPECT_EQ(find_object("Shop")->parent()->name(), "Menus");
  // Naming the parent reaches the second Shop, which the bare name never does because Menus comes
  // earlier in the tree.
  EXPECT_EQ(find_object("Other/Shop")->parent()->name(), "Other");
  EXPECT_EQ(find_object("Shop")->path(), "Canvas/Menus/Shop");
}

TEST(Lookup, ConsolePathsGoThroughInactiveChildrenAfterTheFirstSegment) {
  Harness h;
  h.load_text(kTree);
  EXPECT_EQ(h.run("exists Canvas/PopUps/PopUpPause/Body"), "ok 1");
  // The answer takes the parents into account: Body has no inactive mark of its own, yet it
  // reports 0 under PopUpPause.
  EXPECT_EQ(h.run("active Canvas/PopUps/PopUpPause/Body"), "ok 0");
  EXPECT_EQ(h.run("exists PopUpPause"), "ok 0") << "the first segment must be active";
  EXPECT_EQ(h.run("children Canvas/PopUps"), "ok PopUpPause|PopUpMessage");
  // Canvas/#0 is PopUps and its #1 is PopUpMessage, so indices work at several levels in one path.
  EXPECT_EQ(h.run("exists Canvas/#0/#1"), "ok 1");
}

TEST(Lifecycle, InactiveObjectsAreCreatedWhenFirstActivated) {
  Harness h;
  h.load_text(kTree);
  // At load: only the active probe is created; start waits for the first frame.
  EXPECT_EQ(trace(), (std::vector<std::string>{"Shop.created", "Shop.enabled"}));
  h.frames(1);
  EXPECT_EQ(count_in_trace("Shop.start"), 1);
  // A frame has passed and Body still has no created entry: running frames does not create it,
  // only activation does.
  EXPECT_EQ(count_in_trace("Body.created"), 0);

  clear_trace();
  // Goes through the parent, because an absolute path would not find the inactive PopUpPause.
  Object* pause = find_object("Canvas/PopUps")->find("PopUpPause");
  pause->set_active(true);
  // Both hooks run inside set_active itself, before any frame, and in this order.
  EXPECT_EQ(trace(), (std::vector<std::string>{"Body.created", "Body.enabled"}));
  h.frames(1);
  EXPECT_EQ(count_in_trace("Body.start"), 1);
  pause->set_active(false);
  EXPECT_EQ(count_in_trace("Body.disabled"), 1);
  pause->set_active(true);
  EXPECT_EQ(count_in_trace("Body.created"), 1) << "created runs once";
  EXPECT_EQ(count_in_trace("Body.enabled"), 2);
  // Gives a second start the chance to show up; without this frame the check below would prove
  // nothing.
  h.frames(1);
  EXPECT_EQ(count_in_trace("Body.start"), 1) << "start runs once";
}

TEST(Lifecycle, UpdatesOnlyReachActiveEnabledComponents) {
  Harness h;
  h.load_text(kTree);
  auto* shop = h.component<Probe>("Canvas/Menus/Shop");
  ASSERT_NE(shop, nullptr);
  h.frames(3);
  // The frame in which start runs also updates, so three frames give three updates and not two.
  EXPECT_EQ(shop->updates, 3);
  shop->set_enabled(false);
  h.frames(2);
  EXPECT_EQ(shop->updates, 3);
  shop->set_enabled(true);
  // No frame runs between enabling the component and switching off its parent. From here the
  // inactive parent alone is what keeps the count at 3.
  find_object("Canvas/Menus")->set_active(false);
  h.frames(2);
  EXPECT_EQ(shop->updates, 3);
}

TEST(Structure, DestroyTakesEffectAtTheEndOfTheFrame) {
  Harness h;
  h.load_text(kTree);
  h.frames(1);
  Object* shop = find_object("Canvas/Menus/Shop");
  auto* probe = shop->get_component<Probe>();
  // Due long after the object is gone, so it is still pending when the destroy takes effect.
  probe->invoke("Hit", 5.0);
  destroy(shop);
  // The pointer may be used up to the end of this frame. After the next frames() call neither shop
  // nor probe is touched again, and the checks go through the trace and new lookups.
  EXPECT_EQ(find_object("Canvas/Menus/Shop"), shop) << "lookups in the same frame still see it";
  EXPECT_TRUE(shop->destroyed());
  EXPECT_EQ(count_in_trace("Shop.destroyed"), 0);
  h.frames(1);
  EXPECT_EQ(count_in_trace("Shop.destroyed"), 1);
  EXPECT_EQ(find_object("Canvas/Menus/Shop"), nullptr);
  EXPECT_EQ(find_object("Canvas/Menus")->child_count(), 0);
  h.seconds(6);  // its delayed call went with it: nothing to crash on
}

TEST(Structure, ReparentRenameAndSiblingOrder) {
  Harness h;
  h.load_text(kTree);
  Object* msg = find_object("Canvas/PopUps/PopUpMessage");
  Object* menus = find_object("Canvas/Menus");
  // A newly attached child goes last, after Shop, until set_sibling_index moves it.
  msg->set_parent(menus);
  EXPECT_EQ(h.run("children Canvas/Menus"), "ok Shop|PopUpMessage");
  msg->set_sibling_index(0);
  EXPECT_EQ(h.run("children Canvas/Menus"), "ok PopUpMessage|Shop");
  msg->set_name("Message");
  // The same object answers to its new name at its new place, so pointers held across a move and a
  // rename stay good.
  EXPECT_EQ(find_object("Canvas/Menus/Message"), msg);
  // Moving an object with a probe under an inactive parent switches it off.
  Object* shop = find_object("Canvas/Menus/Shop");
  // Shop was enabled at load, so the move under an inactive parent must send disabled at once,
  // without waiting for a frame.
  shop->set_parent(find_object("Canvas/PopUps")->find("PopUpPause"));
  EXPECT_EQ(count_in_trace("Shop.disabled"), 1);
  EXPECT_FALSE(shop->active_in_hierarchy());
}

TEST(Structure, KeptAliveObjectsSurviveSceneLoadsAndAreFoundByName) {
  Harness h;
  h.load_text(
      R"(<scene name="A"><object name="GlobalVariables"><component class="Probe" label="G"/></object><object name="Local"/></scene>)");
  // Has to be called before the next load. Local is left unmarked as the contrast: it must be gone
  // after scene B is installed.
  keep_alive(find_object("GlobalVariables"));
  h.load_text(R"(<scene name="B"><object name="Canvas"/></scene>)");
  EXPECT_EQ(active_scene_name(), "B");
  EXPECT_NE(find_object("GlobalVariables"), nullptr);
  EXPECT_EQ(find_object("Local"), nullptr);
  EXPECT_EQ(count_in_trace("G.destroyed"), 0);
  EXPECT_NE(find_component<Probe>(), nullptr);
  // An object without children answers a bare "ok" with no list after it.
  EXPECT_EQ(h.run("children GlobalVariables"), "ok");
}

}  // namespace
}  // namespace sh::test
