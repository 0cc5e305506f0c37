// What the kitchen shows must not hide what the player has to read: the sound toggles'
// off-markers and the "Sound" caption and labels, the tips tutorial's note and the arrow
// that points at the tip, every pop-up's title on its ribbon and the shop's notes beside
// their prices. Boxes are the objects' rectangles on the 1080x1920 canvas, at
// rest (scale 1), measured while the marks are shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_registry.h"
#include "kitchen/LevelGenerator.h"
#include "menus/Shop.h"
#include "platform/ui.h"
#include "state/GlobalVariables.h"
#include "tests/kitchen/kitchen_fixture.h"

namespace game::test {
namespace {

struct Box {
  float left, bottom, right, top;
};

// The object's rectangle on the canvas, its parents' centres followed up to the root.
Box CanvasBox(sh::Object& o) {
  sh::Vec2 centre{0, 0};
  sh::Vec2 size{1080.f, 1920.f};
  if (sh::Object* p = o.parent()) {
    const Box pb = CanvasBox(*p);
    centre = {(pb.left + pb.right) / 2, (pb.bottom + pb.top) / 2};
    size = {pb.right - pb.left, pb.top - pb.bottom};
  }
  sh::Vec2 ll, sz;
  o.rect().layout(size, ll, sz);
  return {centre.x + ll.x, centre.y + ll.y, centre.x + ll.x + sz.x, centre.y + ll.y + sz.y};
}

// How much of `b` (as a share of its area) lies under `a`.
float Covered(const Box& a, const Box& b) {
  const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const float h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
  if (w <= 0 || h <= 0) return 0.f;
  return w * h / ((b.right - b.left) * (b.top - b.bottom));
}

TEST(GamePlayLayout, TheSoundOffMarkersLeaveTheCaptionAndTheLabelsReadable) {
  Kitchen kc(1, 3);
  const std::string settings = "Canvas/PopUps/PopUpPause/AnimationHolder/Body/SettingsHolder/";
  const Box caption = CanvasBox(*kc.h.at(settings + "Caption"));
  struct Case {
    const char* marker;
    const char* toggle;
  };
  for (const Case c : {Case{"ButtonSound/SoundOnOff", "ButtonSound"}, Case{"ButtonMusic/MusicOnOff", "ButtonMusic"}}) {
    SCOPED_TRACE(c.marker);
    const Box marker = CanvasBox(*kc.h.at(settings + c.marker));
    EXPECT_EQ(Covered(marker, caption), 0.f) << "the marker covers the caption";
    sh::Object* label = kc.h.at(settings + c.toggle + "/Label");
    // The label's box is wider than its word; the marker may touch its corner only.
    EXPECT_LT(Covered(marker, CanvasBox(*label)), 0.02f) << "the marker covers the label";
  }
}

TEST(GamePlayLayout, TheTipsTutorialsArrowIsNotUnderItsNote) {
  Kitchen kc(1, 1, 1, /*tutorialPassed=*/false);
  kc.h.seconds(0.5);
  ASSERT_EQ(kc.h.run("tap PopUpGoal/AnimationHolder/Body/ButtonPlay"), "ok");
  kc.h.seconds(2.2);
  for (int n : std::vector<int>(kc.k().ingredientsList)) ASSERT_EQ(kc.TapIngredient(n), "ok");
  ASSERT_TRUE(LevelGenerator::tipsTutorialWaiting());
  sh::Object* arrow = kc.h.at("Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips/#0/ArrowTips");
  ASSERT_NE(arrow, nullptr);
  sh::Object* note = kc.h.at("TipsTutorialHolder");
  // Over one bob of the arrow, with the note fully open.
  kc.h.seconds(0.4);
  for (int f = 0; f < 48; ++f) {
    kc.h.frames(1);
    ASSERT_EQ(note->local_scale().x, 1.f);
    EXPECT_EQ(Covered(CanvasBox(*note), CanvasBox(*arrow)), 0.f) << "frame " << f;
    EXPECT_EQ(Covered(CanvasBox(*note), CanvasBox(*arrow->parent())), 0.f) << "the note covers the tip";
  }
}

// The pop-up panel's ribbon is drawn into its picture: the flat band that carries the title
// spans the middle 572 of its 900 units, the rest are the folded tails. A title box wider
// than the band writes a long title ("NOT ENOUGH COINS") over the tails.
void CollectPanels(sh::Object& o, std::vector<sh::Object*>& out) {
  if (o.image() && o.image()->sprite.name == "ui/panel") out.push_back(&o);
  for (int i = 0; i < o.child_count(); ++i) CollectPanels(*o.child(i), out);
}

TEST(PopUpLayout, EveryTitleFitsOnItsRibbonsBand) {
  for (const char* scene : {"MainScene", "GamePlay"}) {
    SCOPED_TRACE(scene);
    sh::register_game_components();
    ResetGameClassFields();
    sh::test::Harness h;
    std::string error;
    ASSERT_TRUE(h.world().load_now(scene, &error)) << error;
    std::vector<sh::Object*> panels;
    CollectPanels(*h.at("Canvas"), panels);
    ASSERT_GT(panels.size(), 3u);
    for (sh::Object* panel : panels) {
      sh::Object* header = panel->find("HeaderHolder");
      if (!header) continue;
      const float band = CanvasBox(*panel).right - CanvasBox(*panel).left;
      const Box title = CanvasBox(*header);
      EXPECT_LE(title.right - title.left, band * 572.f / 900.f)
          << panel->parent()->parent()->name() << ": the title box reaches over the ribbon's tails";
    }
  }
}

// Each shop item's note is written beside its price, never under it: "Every order pays twice,
// for good" ran into "5000".
void CollectNamed(sh::Object& o, const std::string& name, std::vector<sh::Object*>& out) {
  if (o.name() == name) out.push_back(&o);
  for (int i = 0; i < o.child_count(); ++i) CollectNamed(*o.child(i), name, out);
}

TEST(PopUpLayout, ShopNotesStopBeforeThePrices) {
  for (const char* scene : {"MainScene", "GamePlay"}) {
    SCOPED_TRACE(scene);
    sh::register_game_components();
    ResetGameClassFields();
    sh::test::Harness h;
    std::string error;
    ASSERT_TRUE(h.world().load_now(scene, &error)) << error;
    std::vector<sh::Object*> notes;
    CollectNamed(*h.at("Canvas"), "Info", notes);
    ASSERT_GE(notes.size(), 2u);
    for (sh::Object* note : notes) {
      sh::Object* price = note->parent()->find("Price");
      ASSERT_NE(price, nullptr) << note->parent()->name();
      EXPECT_LE(CanvasBox(*note).right, CanvasBox(*price).left)
          << note->parent()->name() << ": the note runs under the price";
    }
  }
}

// An owned upgrade shows "BOUGHT" alone in the price's column: its coin is gone, and the
// word stands in the middle of the line, clear of the note ("BOUGHT" was drawn over the
// end of "for good" with the coin still above it).
TEST(PopUpLayout, ABoughtItemShowsItsWordAloneBesideItsNote) {
  for (const char* scene : {"MainScene", "GamePlay"}) {
    SCOPED_TRACE(scene);
    sh::register_game_components();
    ResetGameClassFields();
    sh::test::Harness h;
    std::string error;
    ASSERT_TRUE(h.world().load_now(scene, &error)) << error;
    GlobalVariables::removeAds = true;
    GlobalVariables::doubleCoins = true;
    sh::Object* holder =
        h.at("Canvas")->find(std::string(scene) == "GamePlay" ? "PopUps/ShopHolder" : "Menus/ShopHolder");
    ASSERT_NE(holder, nullptr);
    holder->get_component<Shop>()->RefreshItems();
    holder->get_component<Shop>()->RefreshItems();  // twice, as a shop opened again does
    for (const char* item : {"RemoveAdsButton", "DoubleCoinsButton"}) {
      SCOPED_TRACE(item);
      sh::Object* part = holder->find(std::string("AnimationHolder/ShopPartHolder/BGShopContent/") + item + "/" + item);
      ASSERT_NE(part, nullptr);
      sh::Object* price = part->find("Price");
      ASSERT_EQ(price->text()->text(), "BOUGHT");
      EXPECT_FALSE(part->find("Coin")->active_self()) << "the coin of a price that is no more";
      const Box word = CanvasBox(*price), note = CanvasBox(*part->find("Info")), line = CanvasBox(*part);
      EXPECT_EQ(Covered(word, note), 0.f);
      EXPECT_NEAR((word.bottom + word.top) / 2, (line.bottom + line.top) / 2, 8.f) << "in the line's middle";
      EXPECT_LE(word.right, line.right);
    }
  }
}

// The pause pop-up's buttons stand at least 24 canvas units apart (about 9 dp on a phone),
// and the one that goes on (RESUME) never touches the one that starts the level again.
TEST(GamePlayLayout, ThePauseButtonsStandApartAndRestartIsNotBesideResume) {
  Kitchen kc(1, 3);
  const std::string content = "Canvas/PopUps/PopUpPause/AnimationHolder/Body/ContentHolder/";
  std::vector<Box> boxes;
  for (const char* name : {"ButtonResume", "ButtonShop", "ButtonRestart", "ButtonHome"})
    boxes.push_back(CanvasBox(*kc.h.at(content + name)));
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const float gap = std::max(std::max(boxes[j].left - boxes[i].right, boxes[i].left - boxes[j].right),
                                 std::max(boxes[j].bottom - boxes[i].top, boxes[i].bottom - boxes[j].top));
      EXPECT_GE(gap, 24.f) << "buttons " << i << " and " << j;
    }
  const Box& resume = boxes[0];
  const Box& restart = boxes[2];
  // Another button lies between them, along the column.
  bool between = false;
  for (size_t k : {size_t{1}, size_t{3}})
    between |= boxes[k].top <= std::max(resume.bottom, restart.bottom) + 1 &&
               boxes[k].bottom >= std::min(resume.top, restart.top) - 1;
  EXPECT_TRUE(between) << "RESTART sits next to RESUME";
  // And the sound settings below keep their distance too.
  const Box rule = CanvasBox(*kc.h.at("Canvas/PopUps/PopUpPause/AnimationHolder/Body/SettingsHolder/Rule"));
  for (const Box& b : boxes) EXPECT_GE(b.bottom - rule.top, 24.f);
}

// The main menu's settings: each toggle's cross and tick stand on its outer corner, off
// the word ("EFFECTS" lost its S under the cross).
TEST(PopUpLayout, TheMainMenuSoundMarkersLeaveTheLabelsReadable) {
  sh::register_game_components();
  ResetGameClassFields();
  sh::test::Harness h;
  std::string error;
  ASSERT_TRUE(h.world().load_now("MainScene", &error)) << error;
  sh::Object* settings = h.at("Canvas")->find("PopUps/PopUpSettings/AnimationHolder/Body/SettingsHolder");
  ASSERT_NE(settings, nullptr);
  const Box caption = CanvasBox(*settings->find("Caption"));
  for (const char* toggle : {"ButtonSound", "ButtonMusic"}) {
    SCOPED_TRACE(toggle);
    sh::Object* button = settings->find(toggle);
    const Box label = CanvasBox(*button->find("Label"));
    // The word of the label, "EFFECTS" or "MUSIC", is at most 200 units wide at its size.
    const float middle = (label.left + label.right) / 2;
    const Box word{middle - 100, label.bottom + 20, middle + 100, label.top - 20};
    int marks = 0;
    for (int i = 0; i < button->child_count(); ++i) {
      sh::Object* mark = button->child(i);
      if (!mark->image() || mark->name() == "Label") continue;
      ++marks;
      EXPECT_EQ(Covered(CanvasBox(*mark), word), 0.f) << mark->name() << " covers the word";
      EXPECT_EQ(Covered(CanvasBox(*mark), caption), 0.f) << mark->name() << " covers the caption";
    }
    EXPECT_EQ(marks, 2) << "a tick and a cross";
  }
}

}  // namespace
}  // namespace game::test
