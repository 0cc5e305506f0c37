// Where a player can tap a button: the hit test shared by the pointer, the keyboard and
// the console.
#include "engine/hit_test.h"

#include "engine/pointer_input.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// A visible button, and a clipping viewport holding a list taller than itself.
const char* kScene = R"(<scene name="T"><object name="Canvas" stretch="1">
  <object name="Go" pos="100,200" size="200,100">
    <image color="#ffffffff"/>
    <button><click target="Canvas/Go" component="Probe" op="Hit"/></button>
    <component class="Probe" label="Go"/>
  </object>
  <object name="Viewport" pos="0,-400" size="400,200" clip="1">
    <object name="List" pos="0,0" size="400,600">
      <object name="Inside" pos="0,0" size="300,80"><image color="#ffffffff"/><button/></object>
      <object name="Half" pos="0,-120" size="300,80"><image color="#ffffffff"/><button/></object>
      <object name="Below" pos="0,-250" size="300,80"><image color="#ffffffff"/><button/></object>
    </object>
  </object>
</object></scene>)";

class HitTest : public ::testing::Test {
 protected:
  void SetUp() override { h.load_text(kScene); }
  std::string check(const char* path, Vec2* at = nullptr) {
    Vec2 point;
    std::string why;
    const bool ok = tap_point(h.world(), *h.at(path), point, why);
    if (at) *at = point;
    return ok ? "ok" : why;
  }
  // Adds a button named Cover over Go, as the last child of the canvas.
  Object* cover(Vec2 pos, Vec2 size) {
    Object* c = create_object("Cover", h.at("Canvas"));
    c->rect().anchored_position = pos;
    c->rect().size_delta = size;
    c->add_image();
    c->add_button().interactable = false;
    return c;
  }
  Harness h;
};

TEST_F(HitTest, AVisibleButtonIsTappedAtTheCentreOfWhatIsSeen) {
  Vec2 at;
  EXPECT_EQ(check("Canvas/Go", &at), "ok");
  EXPECT_FLOAT_EQ(at.x, 100);
  EXPECT_FLOAT_EQ(at.y, 200);
  // Half off the right edge of the screen: the tap lands in the middle of the half still seen.
  h.at("Canvas/Go")->rect().anchored_position = {540, 0};
  EXPECT_EQ(check("Canvas/Go", &at), "ok");
  EXPECT_FLOAT_EQ(at.x, 490);
  // Partly scrolled out of its viewport: the middle of the part inside the viewport.
  EXPECT_EQ(check("Canvas/Viewport/List/Half", &at), "ok");
  EXPECT_FLOAT_EQ(at.y, -490);  // between the viewport's bottom edge (-500) and the button's top (-480)
}

TEST_F(HitTest, ButtonsAPlayerCannotTapNameWhatIsInTheWay) {
  struct Case {
    const char* what;
    std::function<void(Harness&)> change;
    const char* path;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"zero scale",
       [](Harness& x) {
         x.at("Canvas/Go")->set_local_scale({0, 0, 1});
       },
       "Canvas/Go", "'Canvas/Go' has no area on the screen (scaled to zero)"},
      {"zero scale of a parent",
       [](Harness& x) {
         x.at("Canvas/Viewport")->set_local_scale({1, 0, 1});
       },
       "Canvas/Viewport/List/Inside", "'Canvas/Viewport/List/Inside' has no area on the screen (scaled to zero)"},
      {"zero size",
       [](Harness& x) {
         x.at("Canvas/Go")->rect().size_delta = {0, 100};
       },
       "Canvas/Go", "'Canvas/Go' has no area on the screen (its size is zero)"},
      {"transparent",
       [](Harness& x) {
         x.at("Canvas/Go")->image()->color = {1, 1, 1, 0};
       },
       "Canvas/Go", "'Canvas/Go' is fully transparent"},
      {"off the screen",
       [](Harness& x) {
         x.at("Canvas/Go")->rect().anchored_position = {0, 1100};
       },
       "Canvas/Go", "'Canvas/Go' is off the screen"},
      {"outside the clipping parent", [](Harness&) {}, "Canvas/Viewport/List/Below",
       "'Canvas/Viewport/List/Below' lies outside its clipping parent 'Canvas/Viewport'"},
      {"inactive", [](Harness& x) { x.at("Canvas/Go")->set_active(false); }, "Canvas/Go", "'Canvas/Go' is not active"},
  };
  for (const Case& c : cases) {
    Harness fresh;
    fresh.load_text(kScene);
    c.change(fresh);
    Vec2 point;
    std::string why;
    EXPECT_FALSE(tap_point(fresh.world(), *fresh.at(c.path), point, why)) << c.what;
    EXPECT_EQ(why, c.answer) << c.what;
  }
}

TEST_F(HitTest, ACoveringElementThatTakesClicksIsNamed) {
  // A disabled backdrop over the whole screen shields Go; a cover beside it does not.
  cover({0, 0}, {1080, 1920});
  EXPECT_EQ(check("Canvas/Go"), "'Canvas/Go' is covered by 'Canvas/Cover', which would take the click");
  h.at("Canvas/Cover")->rect().size_delta = {100, 100};
  EXPECT_EQ(check("Canvas/Go"), "ok");
  // An image without a button over it draws over Go but does not take the click.
  Object* picture = create_object("Picture", h.at("Canvas"));
  picture->rect().anchored_position = {100, 200};
  picture->add_image();
  EXPECT_EQ(check("Canvas/Go"), "ok");
}

TEST_F(HitTest, APointerReachesNothingOutsideAClippingParentOrOffTheScreen) {
  PointerInput pointer;
  auto click = [&](Vec2 at) {
    int clicks = 0;
    pointer.push(PointerInput::Kind::down, at);
    pointer.push(PointerInput::Kind::up, at);
    h.world().step(1.f / 60.f, [&] { clicks = pointer.apply(h.world()); });
    return clicks;
  };
  EXPECT_EQ(click({0, -400}), 1);  // Inside, in the viewport
  EXPECT_EQ(click({0, -650}), 0);  // where Below lies, under the viewport's edge
  h.at("Canvas/Viewport")->set_clips_children(false);
  EXPECT_EQ(click({0, -650}), 1);
  h.at("Canvas/Go")->rect().anchored_position = {0, 1000};  // 1000 +- 50 crosses the top edge at 960
  EXPECT_EQ(click({0, 1000}), 0);
  EXPECT_EQ(click({0, 955}), 1);
  EXPECT_EQ(h.component<Probe>("Canvas/Go")->hits, 1);
}

TEST_F(HitTest, TheClipAttributeIsReadFromTheScene) {
  EXPECT_TRUE(h.at("Canvas/Viewport")->clips_children());
  EXPECT_FALSE(h.at("Canvas/Viewport/List")->clips_children());
  CanvasRect r;
  ASSERT_TRUE(canvas_rect(h.world(), *h.at("Canvas/Viewport/List/Half"), r));
  EXPECT_FLOAT_EQ(r.x, -150);
  EXPECT_FLOAT_EQ(r.y, -560);
  EXPECT_FLOAT_EQ(r.w, 300);
  EXPECT_FLOAT_EQ(r.h, 80);
}

}  // namespace
}  // namespace sh::test
