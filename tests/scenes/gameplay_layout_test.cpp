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
#include "platform/ui.h"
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
  ASSERT_TRUE(LevelGenerator::tipsTutorialWaiting);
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

}  // namespace
}  // namespace game::test
