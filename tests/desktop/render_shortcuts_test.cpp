// The renderer's shortcuts draw exactly what drawing everything draws: items hidden
// under opaque panels are left out (their sprites made on worker threads meanwhile),
// and the static layer stands for what has not changed until something of it does.
// Each test draws the same world with two renderers, one with the shortcuts and one
// without, into offscreen software surfaces, and compares every pixel.
#ifdef STACKHOUSE_HAS_SDL

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/game_registry.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sprite_disk_cache.h"
#include "state/GlobalVariables.h"
#include "tests/engine/harness.h"
#include "tests/kitchen/kitchen_fixture.h"
#include "tests/support/game_reset.h"

namespace sh::test {
namespace {

class Surface {
 public:
  // `partial`: frames drawn only where they changed, over what the surface holds, and
  // with `layer` the bottom that stays still kept in the static layer.
  Surface(int w, int h, bool shortcuts, bool partial = false, bool layer = true) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    view_ = std::make_unique<sdl::SdlRenderer>(renderer_);
    view_->set_shortcuts(shortcuts);
    view_->set_static_layer(layer);
    if (partial) {
      view_->set_partial_present([this](const std::vector<SDL_Rect>&) { return SDL_RenderFlush(renderer_) == 0; });
      view_->set_layer_mending(true);  // as with a GL
    }
  }
  ~Surface() {
    view_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  sdl::SdlRenderer& view() { return *view_; }
  SDL_Renderer* sdl() const { return renderer_; }
  const Uint32* pixels() const { return static_cast<const Uint32*>(surface_->pixels); }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Uint32 at(float cx, float cy) const {
    const Vec2 w = view_->letterbox().to_window({cx, cy});
    return pixels()[static_cast<int>(w.y) * surface_->pitch / 4 + static_cast<int>(w.x)] & 0xffffffu;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::SdlRenderer> view_;
};

// The same world drawn with and without the shortcuts, and with them drawing each frame
// only where it changed over the frame before, onto what the surface already holds: with
// no static layer, as the desktop draws with a GL that presents in part, and with one.
struct Pair {
  Surface plain{540, 960, false};
  Surface quick{540, 960, true};
  Surface part{540, 960, true, true, false};
  Surface part_layer{540, 960, true, true, true};
  // Whether `part` and `part_layer` must match pixel for pixel. SDL's software renderer
  // samples a scaled copy a little differently when a clip cuts it (a GL's clip does
  // not), so where sprites are drawn scaled they are held only to redrawing every pixel
  // that changed.
  bool part_exact = true;
  std::vector<Uint32> before;
  int missed = 0;  // pixels that changed where `part` or `part_layer` did not draw
  std::string first_missed;

  void draw(World& w) {
    const int n = plain.width() * plain.height();
    before.assign(plain.pixels(), plain.pixels() + n);
    plain.view().draw(w);
    quick.view().draw(w);
    for (Surface* s : {&part, &part_layer}) {
      s->view().render(w);
      const std::vector<SDL_Rect>& drawn = s->view().shown();
      for (int i = 0; i < n; ++i) {
        if (((before[i] ^ plain.pixels()[i]) & 0xffffffu) == 0) continue;
        const SDL_Point at{i % plain.width(), i / plain.width()};
        if (std::any_of(drawn.begin(), drawn.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&at, &r); }))
          continue;
        if (missed++ == 0)
          first_missed = "(" + std::to_string(at.x) + "," + std::to_string(at.y) + ")" +
                         (s == &part ? " with no layer" : " with the layer");
      }
    }
  }
  ::testing::AssertionResult same() const {
    if (missed > 0)
      return ::testing::AssertionFailure()
             << missed << " pixels changed where the frame was not drawn again, the first at " << first_missed;
    for (const Surface* other : {&quick, &part, &part_layer}) {
      if (other != &quick && !part_exact) continue;
      int differ = 0, first = -1;
      const int n = plain.width() * plain.height();
      for (int i = 0; i < n; ++i)
        if ((plain.pixels()[i] & 0xffffffu) != (other->pixels()[i] & 0xffffffu)) {
          if (first < 0) first = i;
          ++differ;
        }
      if (differ == 0) continue;
      return ::testing::AssertionFailure()
             << differ << " pixels differ, the first at (" << first % plain.width() << "," << first / plain.width()
             << "): " << std::hex << (plain.pixels()[first] & 0xffffffu) << " drawn, "
             << (other->pixels()[first] & 0xffffffu)
             << (other == &quick  ? " with the shortcuts"
                 : other == &part ? " drawn where it changed"
                                  : " drawn where it changed, with the layer");
    }
    return ::testing::AssertionSuccess();
  }
};

std::string scene(const std::string& body) {
  return "<scene name=\"T\"><object name=\"Canvas\" stretch=\"1\"><image color=\"#202020\"/>" + body +
         "</object></scene>";
}

TEST(RenderShortcuts, TheKitchenLooksTheSameFromTheCurtainToAServedOrder) {
  // Not set up yet: the first frames drawn are the loading curtain's.
  game::test::Kitchen kitchen(1, 1, 1, true, /*set_up=*/false);
  ASSERT_TRUE(kitchen.loaded);
  Harness& h = kitchen.h;
  Pair pair;
  pair.part_exact = false;  // the customers and the pop-up are drawn scaled
  bool curtain_hid_the_kitchen = false;
  size_t most_in_layer = 0;
  uint64_t small_frames = 0;  // drawn again in less than a fifth of the window
  auto play = [&](int frames, const char* moment) {
    for (int i = 0; i < frames; ++i) {
      h.frames(1);
      pair.draw(h.world());
      curtain_hid_the_kitchen |= pair.quick.view().covered_items() > 50;
      most_in_layer = std::max(most_in_layer, pair.quick.view().layer_items());
      small_frames += pair.part.view().drawn_pixels() < 540 * 960 / 5;
      if (i % 20 == 0 || i == frames - 1) {
        ASSERT_TRUE(pair.same()) << moment << ", frame " << i;
      }
    }
  };
  play(150, "the curtain lifting, then the goal pop-up");
  EXPECT_TRUE(curtain_hid_the_kitchen);
  kitchen.Start();
  play(200, "a customer arriving and waiting");
  EXPECT_GT(most_in_layer, 20u) << "the walls, counter and buttons settle into the static layer";
  kitchen.SetOrder({1, 3, 2}, {});
  for (const char* tap : {"tap IngredientsHolder/#0/#0", "tap IngredientsHolder/#2/#0"}) {
    ASSERT_EQ(h.run(tap), "ok");
    play(10, tap);
  }
  ASSERT_EQ(h.run("tap IngredientsHolder/#1/#0"), "ok");
  play(180, "the order served, the customer leaving a tip");
  EXPECT_GT(small_frames, 200u) << "at the counter most frames change a small part of the window";
}

// The menus too: the main menu, PLAY to the world chooser, PLAY to the level chooser and a
// drag of its grid, with the three menu layers stacked over each other.
TEST(RenderShortcuts, TheMenusLookTheSameFromTheMainMenuToADraggedLevelGrid) {
  register_game_components();
  game::test::ResetGameClassFields();
  Harness h;
  std::string error;
  ASSERT_TRUE(h.world().load_now("MainScene", &error)) << error;
  game::GlobalVariables::tutorialPassed = true;
  Pair pair;
  pair.part_exact = false;  // the menus slide in scaled
  size_t most_in_layer = 0;
  auto play = [&](int frames, const char* moment) {
    for (int i = 0; i < frames; ++i) {
      h.frames(1);
      pair.draw(h.world());
      most_in_layer = std::max(most_in_layer, pair.quick.view().layer_items());
      if (i % 15 == 0 || i == frames - 1) {
        ASSERT_TRUE(pair.same()) << moment << ", frame " << i;
      }
    }
  };
  play(150, "the main menu");
  ASSERT_EQ(h.run("tap Canvas/Menus/MainMenu/AnimationHolder/ButtonPlay"), "ok");
  play(150, "the world chooser arriving");
  ASSERT_EQ(h.run("tap WorldChooseHolder/AnimationHolder/ButtonPlay"), "ok");
  play(150, "the level chooser arriving");
  ASSERT_EQ(h.run("drag LevelsHolder/Level1 0 300"), "ok");
  play(90, "the grid dragged and coasting");
  EXPECT_GT(most_in_layer, 10u) << "the menus settle into the static layer";
}

// A static layer is kept, then one thing about it changes: the next frame shows it.
TEST(RenderShortcuts, AChangedStaticItemShowsAtOnce) {
  const std::string body =
      "<object name=\"Wall\" size=\"1080,900\" pos=\"0,400\"><image color=\"#3050a0\"/></object>"
      "<object name=\"Poster\" size=\"300,300\" pos=\"-200,400\"><image sprite=\"showcase/disc\" "
      "color=\"#ffcc00\"/></object>"
      "<object name=\"Sign\" size=\"400,100\" pos=\"200,600\"><text size=\"40\">OPEN</text></object>"
      "<object name=\"Walker\" size=\"120,120\" pos=\"-400,-200\"><image color=\"#00ff00\"/></object>"
      "<object name=\"Counter\" size=\"1080,300\" pos=\"0,-500\"><image color=\"#804020\"/></object>";
  struct Case {
    const char* change;
    std::function<void(Harness&)> apply;
    float x, y;       // a canvas point that shows the change
    Uint32 expected;  // what it shows there
  };
  const Case cases[] = {
      {"a panel's colour", [](Harness& h) { h.at("Canvas/Wall")->image()->color = Color::rgba8(200, 0, 0, 255); }, 400,
       400, 0xc80000},
      {"a panel moved",
       [](Harness& h) {
         h.at("Canvas/Counter")->set_local_position({0, -800, 0});
       },
       0, -500, 0x202020},
      {"a panel switched off", [](Harness& h) { h.at("Canvas/Wall")->set_active(false); }, 400, 200, 0x202020},
      {"a sprite's tint", [](Harness& h) { h.at("Canvas/Poster")->image()->color = Color::rgba8(0, 0, 255, 255); },
       -200, 400, 0x0000ff},
      {"a label's text", [](Harness& h) { h.at("Canvas/Sign")->text()->set_text(""); }, 200, 600, 0x3050a0},
      {"a moving item passing under a static one",
       [](Harness& h) {
         h.at("Canvas/Walker")->set_local_position({0, -500, 0});
       },
       0, -500, 0x804020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Harness h;
    h.load_text(scene(body));
    Pair pair;
    for (int i = 0; i < sdl::SdlRenderer::kStableFrames + 5; ++i) {
      h.frames(1);
      // The walker moves every frame, so it stays out of the layer.
      h.at("Canvas/Walker")->set_local_position({-400.f + static_cast<float>(i % 2), -200, 0});
      pair.draw(h.world());
    }
    ASSERT_GE(pair.quick.view().layer_items(), 5u);
    ASSERT_TRUE(pair.same());
    const uint64_t layers = pair.quick.view().layer_draws();
    c.apply(h);
    h.frames(1);
    pair.draw(h.world());
    EXPECT_TRUE(pair.same());
    EXPECT_EQ(pair.quick.at(c.x, c.y), c.expected) << std::hex << pair.quick.at(c.x, c.y);
    EXPECT_GT(pair.quick.view().layer_draws(), layers) << "the layer is drawn anew";
  }
}

// Drawn where it changed, a frame hands the window only those rectangles; the whole
// window when its pixels are not known (the first frame, the window uncovered), and from
// then on whole frames, presented by SDL, when the window cannot show part of one.
TEST(RenderShortcuts, AFrameIsShownInPartOnlyWhileTheWindowKeepsItsPixels) {
  LogCapture log;
  Harness h;
  h.load_text(scene("<object name=\"Walker\" size=\"120,120\" pos=\"-400,-200\"><image color=\"#00ff00\"/></object>"));
  Surface s(540, 960, true);
  bool can = true;
  int calls = 0;
  std::vector<SDL_Rect> shown;
  s.view().set_partial_present([&](const std::vector<SDL_Rect>& rects) {
    ++calls;
    shown = rects;
    return can;
  });
  auto frame = [&](float x) {
    h.at("Canvas/Walker")->set_local_position({x, -200, 0});
    h.frames(1);
    s.view().render(h.world());
  };
  auto whole = [&] { return shown.size() == 1 && shown[0].w == 540 && shown[0].h == 960; };
  frame(-400);
  EXPECT_TRUE(whole()) << "the first frame";
  frame(-390);
  ASSERT_EQ(shown.size(), 1u) << "where the walker was and is, joined";
  EXPECT_LT(shown[0].w * shown[0].h, 100 * 100) << shown[0].w << "x" << shown[0].h;
  frame(-390);
  EXPECT_TRUE(shown.empty()) << "nothing moved";
  s.view().redraw_all();
  frame(-390);
  EXPECT_TRUE(whole()) << "after the window was uncovered";
  const uint64_t partial = s.view().partial_frames();
  can = false;
  frame(-380);
  EXPECT_TRUE(log.has_fragment("the window cannot show part of a frame"));
  for (float x : {-370.f, -360.f}) frame(x);
  EXPECT_EQ(calls, 5) << "whole frames from then on, presented by SDL";
  EXPECT_EQ(s.view().partial_frames(), partial + 1);
}

// Under a software GL each run of draws is handed to the rasteriser before the next is
// drawn (SdlRenderer::set_hand_off). Here a hand-off flushes SDL's queue mid-frame: the
// kitchen must look the same as without, a whole frame must be handed over in runs, and
// every present must close the frame's runs once.
TEST(RenderShortcuts, AFrameHandedOverInRunsOfDrawsLooksTheSame) {
  game::test::Kitchen kitchen(1, 1, 1, true);
  ASSERT_TRUE(kitchen.loaded);
  Harness& h = kitchen.h;
  kitchen.Start();
  Surface plain(540, 960, true, true, false);
  Surface runs(540, 960, true, true, false);
  SDL_Renderer* sdl = nullptr;
  int mid_frame = 0, frame_ends = 0;
  runs.view().set_hand_off([&](bool frame_end) {
    if (frame_end) {
      ++frame_ends;
      return;
    }
    ++mid_frame;
    SDL_RenderFlush(sdl);
  });
  sdl = runs.sdl();
  std::vector<int> mid_by_frame;
  for (int i = 0; i < 90; ++i) {
    h.frames(1);
    plain.view().render(h.world());
    const int before = mid_frame;
    runs.view().render(h.world());
    mid_by_frame.push_back(mid_frame - before);
    ASSERT_EQ(frame_ends, i + 1) << "frame " << i;
  }
  EXPECT_GE(mid_by_frame.front(), 3) << "the first frame, drawn whole, in runs of "
                                     << sdl::SdlRenderer::kDrawsPerHandOff << " draws";
  EXPECT_LT(*std::min_element(mid_by_frame.begin(), mid_by_frame.end()), mid_by_frame.front())
      << "a frame drawn again in part hands over fewer runs";
  const int n = plain.width() * plain.height();
  int differ = 0;
  for (int i = 0; i < n; ++i) differ += (plain.pixels()[i] & 0xffffffu) != (runs.pixels()[i] & 0xffffffu);
  EXPECT_EQ(differ, 0);
}

// A label that comes to rest and changes again and again (a coin count), and a sign that
// something walks under from time to time: each has to wait longer every time before it
// joins the static layer again, so they do not have the whole layer drawn anew each time.
TEST(RenderShortcuts, WhatKeepsLeavingTheLayerWaitsLongerToJoinIt) {
  const std::string body =
      "<object name=\"Wall\" size=\"1080,900\" pos=\"0,400\"><image color=\"#3050a0\"/></object>"
      "<object name=\"Walker\" size=\"120,120\" pos=\"-400,-600\"><image color=\"#00ff00\"/></object>"
      "<object name=\"Sign\" size=\"300,200\" pos=\"0,-200\"><image color=\"#ffcc00\"/></object>"
      "<object name=\"Coins\" size=\"400,100\" pos=\"200,600\"><text size=\"40\">0</text></object>";
  struct Case {
    const char* what;
    std::function<void(Harness&, int)> every_150_frames;
  };
  const Case cases[] = {
      {"a label counting", [](Harness& h, int n) { h.at("Canvas/Coins")->text()->set_text(std::to_string(n)); }},
      {"something passing under a sign",
       [](Harness& h, int) {
         h.at("Canvas/Walker")->set_local_position({0, -200, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.load_text(scene(body));
    Pair pair;
    uint64_t draws_at_300 = 0;
    for (int i = 1; i <= 1800; ++i) {
      h.frames(1);
      // The walker moves every frame (it never joins the layer); now and then under the sign.
      Object* walker = h.at("Canvas/Walker");
      if (i % 150 == 0) c.every_150_frames(h, i / 150);
      if (i % 150 == 3) walker->set_local_position({-400, -600, 0});
      walker->set_local_position(walker->local_position() + Vec3{i % 2 ? 1.f : -1.f, 0, 0});
      pair.draw(h.world());
      if (i % 150 <= 1) {
        ASSERT_TRUE(pair.same()) << "frame " << i;
      }
      if (i == 300) draws_at_300 = pair.quick.view().layer_draws();
    }
    EXPECT_GE(draws_at_300, 2u) << "the layer is made, and made again when the item leaves it";
    // Without waiting longer: two more drawings for each of the ten changes after that.
    EXPECT_LE(pair.quick.view().layer_draws() - draws_at_300, 4u);
    EXPECT_GE(pair.quick.view().layer_items(), 1u) << "the wall stays in the layer";
  }
}

// An item that left the static layer and joins it again is drawn onto the layer as it is,
// not the whole layer anew: with it, whatever had to leave because it lies over it.
TEST(RenderShortcuts, AnItemJoiningAgainIsDrawnOntoTheLayer) {
  const std::string body =
      "<object name=\"Wall\" size=\"1080,900\" pos=\"0,400\"><image color=\"#3050a0\"/></object>"
      "<object name=\"Under\" size=\"300,200\" pos=\"0,350\"><image color=\"#20a020\"/></object>"
      "<object name=\"Sign\" size=\"300,200\" pos=\"0,400\"><image color=\"#ffcc00\"/></object>"
      "<object name=\"Coins\" size=\"400,100\" pos=\"200,-600\"><text size=\"40\">0</text></object>";
  struct Case {
    const char* what;
    const char* changes;
  };
  const Case cases[] = {
      {"the label, above everything", "Canvas/Coins"},
      {"a panel, and the sign over it that left with it", "Canvas/Under"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.load_text(scene(body));
    Pair pair;
    sdl::SdlRenderer& quick = pair.quick.view();
    for (int i = 0; i < sdl::SdlRenderer::kStableFrames + 5; ++i) {
      h.frames(1);
      pair.draw(h.world());
    }
    const size_t all = quick.layer_items();
    ASSERT_GE(all, 4u) << "the wall, the panel, the sign and the label";
    Object* o = h.at(c.changes);
    if (Text* t = o->text())
      t->set_text("1");
    else
      o->image()->color = Color::rgba8(200, 40, 40, 255);
    h.frames(1);
    pair.draw(h.world());
    ASSERT_TRUE(pair.same());
    const uint64_t draws = quick.layer_draws(), growths = quick.layer_growths();
    for (int n = 0; quick.layer_items() < all && n < 1000; ++n) {
      h.frames(1);
      pair.draw(h.world());
    }
    ASSERT_EQ(quick.layer_items(), all) << "it joined again";
    EXPECT_TRUE(pair.same());
    EXPECT_EQ(quick.layer_growths() - growths, 1u);
    EXPECT_EQ(quick.layer_draws() - draws, 0u) << "the layer was not drawn anew";
    h.frames(1);
    pair.draw(h.world());
    EXPECT_TRUE(pair.same());
  }
}

// A fully transparent overlay (the freeze frost while nothing is frozen) over something
// moving keeps nothing drawn above it out of the layer; once it shows, it is drawn.
TEST(RenderShortcuts, AnOverlayThatDrawsNothingIsNotInTheWay) {
  Harness h;
  h.load_text(
      scene("<object name=\"Wall\" size=\"1080,900\" pos=\"0,400\"><image color=\"#3050a0\"/></object>"
            "<object name=\"Walker\" size=\"120,120\" pos=\"-400,-600\"><image color=\"#00ff00\"/></object>"
            "<object name=\"Frost\" stretch=\"1\"><image color=\"#ffffff00\"/></object>"
            "<object name=\"Sign\" size=\"300,200\" pos=\"0,400\"><image color=\"#ffcc00\"/></object>"
            "<object name=\"Post\" size=\"60,600\" pos=\"300,200\"><image color=\"#604020\"/></object>"));
  Pair pair;
  for (int i = 0; i < sdl::SdlRenderer::kStableFrames + 5; ++i) {
    h.frames(1);
    h.at("Canvas/Walker")->set_local_position({-400.f + static_cast<float>(i % 2), -600, 0});
    pair.draw(h.world());
  }
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(pair.quick.view().layer_items(), 4u) << "the canvas, the wall, the sign and the post";
  h.at("Canvas/Frost")->image()->color = Color::rgba8(255, 255, 255, 128);
  h.frames(1);
  pair.draw(h.world());
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(pair.quick.at(0, 400), 0xffcc00u) << "the sign is above the frost";
  EXPECT_NE(pair.quick.at(-400, 700), 0x3050a0u) << "the frost shows over the wall";
}

TEST(RenderShortcuts, OnlyOpaquePanelsCoveringTheCanvasHideWhatIsUnder) {
  const std::string under = "<object name=\"Disc\" size=\"500,500\"><image sprite=\"showcase/burger\"/></object>";
  struct Case {
    const char* cover;
    bool hides;
  };
  const Case cases[] = {
      {"<object name=\"C\" stretch=\"1\"><image color=\"#101010\"/></object>", true},
      // The loading curtain: two halves meeting in the middle.
      {"<object name=\"L\" pos=\"-270,0\" size=\"540,1920\"><image color=\"#101010\"/></object>"
       "<object name=\"R\" pos=\"270,0\" size=\"540,1920\"><image color=\"#101010\"/></object>",
       true},
      {"<object name=\"C\" stretch=\"1\"><image color=\"#10101080\"/></object>", false},
      {"<object name=\"C\" stretch=\"1\" rotation=\"10\"><image color=\"#101010\"/></object>", false},
      {"<object name=\"C\" size=\"1080,1800\"><image color=\"#101010\"/></object>", false},
      {"<object name=\"C\" stretch=\"1\"><image color=\"#101010\" fill-method=\"horizontal\" fill=\"0.9\"/></object>",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cover);
    Harness h;
    h.load_text(scene(under + "<object name=\"Cover\" stretch=\"1\">" + c.cover + "</object>"));
    Pair pair;
    pair.draw(h.world());
    EXPECT_TRUE(pair.same());
    EXPECT_EQ(pair.quick.view().covered_items() > 0, c.hides);
    if (!c.hides) continue;
    EXPECT_EQ(pair.quick.view().sprites().rasterisations(), 0u) << "nothing hidden is rasterised while drawing";
    // Meanwhile a worker makes the hidden sprite, so it is ready when the cover goes.
    pair.draw(h.world());
    pair.quick.view().sprites().finish_background();
    pair.draw(h.world());
    EXPECT_EQ(pair.quick.view().sprites().sized_textures(), 1u);
    h.at("Canvas/Cover")->set_active(false);
    pair.draw(h.world());
    EXPECT_TRUE(pair.same());
    EXPECT_EQ(pair.quick.view().sprites().rasterisations(), 1u);
  }
}

// Under the loading curtain the goal pop-up opens: its panel grows through a size a frame
// that no one sees. It is made once it holds a size, and only then, ready when the
// curtain goes.
TEST(RenderShortcuts, ASpriteGrowingUnderACoverIsMadeOnceItHoldsItsSize) {
  Harness h;
  h.load_text(
      scene("<object name=\"Panel\" size=\"900,1100\" scale=\"0.3,0.3\"><image sprite=\"ui/panel\"/></object>"
            "<object name=\"Cover\" stretch=\"1\"><image color=\"#101010\"/></object>"));
  Surface s(540, 960, true);
  Object* panel = h.at("Canvas/Panel");
  auto frame = [&] {
    s.view().draw(h.world());
    s.view().sprites().finish_background();
  };
  frame();  // the first frame asks nothing of the workers
  for (int i = 1; i <= 10; ++i) {
    const float scale = 0.3f * std::pow(1.15f, static_cast<float>(i));
    panel->set_local_scale({scale, scale, 1});
    frame();
  }
  s.view().draw(h.world());  // takes what the workers made
  EXPECT_LE(s.view().sprites().rasterisations(), 1u) << "the sizes it grew through were not made";
  frame();
  s.view().draw(h.world());
  ASSERT_EQ(s.view().sprites().rasterisations(), 2u) << "its size held: it is made";
  h.at("Canvas/Cover")->set_active(false);
  s.view().draw(h.world());
  EXPECT_EQ(s.view().sprites().rasterisations(), 2u) << "shown from what was made under the cover";
  EXPECT_NE(s.at(0, 0), 0x202020u) << "the panel is drawn";
}

// At a start the kitchen's sprites are made on the workers while the curtain hides them:
// their pixels come over a few frames, never much more than kMaxFinishedBytes at once
// beside the textures made of them, and waiting for the workers still sees all of them.
TEST(RenderShortcuts, HiddenSpritesArriveAFewMegabytesAFrame) {
  const char* sprites[] = {"showcase/burger", "showcase/button", "showcase/clock_face", "showcase/disc",
                           "showcase/panel"};
  // 300, 380 and 480 window pixels a side: sizes a texture step apart at least.
  const int sides[] = {600, 760, 960};
  std::string body;
  int n = 0;
  for (const char* sprite : sprites)
    for (int side : sides)
      body += "<object name=\"S" + std::to_string(n++) + "\" size=\"" + std::to_string(side) + "," +
              std::to_string(side) + "\"><image sprite=\"" + sprite + "\"/></object>";
  // The biggest texture: 480 pixels rounded up a step, the panel a little taller.
  const uint64_t biggest = uint64_t{540} * 590 * 4;
  Harness h;
  h.load_text(scene(body + "<object name=\"Cover\" stretch=\"1\"><image color=\"#101010\"/></object>"));
  Surface s(540, 960, true);
  s.view().draw(h.world());
  s.view().draw(h.world());  // asks the workers for all of them
  SDL_Delay(400);            // time enough to make every one if nothing held them back
  const uint64_t before = s.view().sprites().sized_bytes();
  s.view().draw(h.world());
  const uint64_t workers = 4;  // at most
  EXPECT_LE(s.view().sprites().sized_bytes() - before, sdl::SpriteCache::kMaxFinishedBytes + workers * biggest);
  EXPECT_LT(s.view().sprites().sized_textures(), static_cast<size_t>(n)) << "not all in one frame";
  s.view().sprites().finish_background();
  s.view().draw(h.world());
  EXPECT_EQ(s.view().sprites().sized_textures(), static_cast<size_t>(n));
  EXPECT_EQ(s.view().sprites().rasterisations(), static_cast<uint64_t>(n));
}

// The kitchen's wall picture is opaque and fills the canvas: once in the static layer
// its texture is freed as idle, and that changes neither what is covered nor the layer.
TEST(RenderShortcuts, ASpriteOnlyInTheStaticLayerIsFreedAndTheLayerHolds) {
  Harness h;
  h.load_text(
      scene("<object name=\"Wall\" stretch=\"1\"><image sprite=\"world1/decor/bg\"/></object>"
            "<object name=\"Sign\" size=\"300,300\"><image sprite=\"showcase/disc\"/></object>"
            "<object name=\"Walker\" size=\"100,100\" pos=\"0,-600\"><image color=\"#00ff00\"/></object>"));
  Pair pair;
  const int frames = sdl::SdlRenderer::kStableFrames + sdl::SpriteCache::kIdleFrames + 10;
  for (int i = 0; i < frames; ++i) {
    h.frames(1);
    h.at("Canvas/Walker")->set_local_position({static_cast<float>(i % 50), -600, 0});
    pair.draw(h.world());
  }
  EXPECT_TRUE(pair.same());
  EXPECT_GT(pair.quick.view().covered_items(), 0u) << "the wall hides the canvas's own panel";
  EXPECT_EQ(pair.quick.view().layer_items(), 2u);
  EXPECT_EQ(pair.quick.view().layer_draws(), 1u);
  EXPECT_EQ(pair.quick.view().sprites().sized_textures(), 0u) << "the wall and the sign are only in the layer";
}

// A big picture drawn only into the static layer (the kitchen's walls) goes as soon as
// the layer is made. When an item above it changes, the layer is drawn again only around
// that item, with only the wall's rows there read back from the disk; so too where an
// item went. When the wall itself changes, it leaves the layer, and joins it again with
// the rest.
TEST(RenderShortcuts, ABigPictureOnlyInTheLayerGoesOnceTheLayerIsMade) {
  TempDir dir;
  Harness h;
  h.load_text(
      scene("<object name=\"Wall\" stretch=\"1\"><image sprite=\"world1/decor/bg\"/></object>"
            "<object name=\"Sign\" size=\"300,300\"><image color=\"#ffcc00\"/></object>"
            "<object name=\"Post\" size=\"60,600\" pos=\"300,0\"><image color=\"#604020\"/></object>"
            "<object name=\"Flag\" size=\"120,80\" pos=\"-300,300\"><image color=\"#c03030\"/></object>"
            "<object name=\"Walker\" size=\"100,100\" pos=\"0,-600\"><image color=\"#00ff00\"/></object>"));
  Pair pair;
  sdl::SdlRenderer& quick = pair.quick.view();
  quick.sprites().set_disk_cache(sdl::SpriteDiskCache(dir.path() / "sprites"));
  // The wall is drawn at its own size: clipped copies of it are exact even here.
  quick.set_layer_mending(true);
  auto frame = [&](int i) {
    h.frames(1);
    h.at("Canvas/Walker")->set_local_position({static_cast<float>(i % 50), -600, 0});
    pair.draw(h.world());
  };
  int i = 0;
  for (; quick.layer_draws() == 0 && i < 400; ++i) frame(i);
  ASSERT_EQ(quick.layer_draws(), 1u);
  const size_t all = quick.layer_items();
  frame(i++);
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(quick.sprites().sized_textures(), 0u) << "the wall is in the layer only";

  const uint64_t hits = quick.sprites().disk_hits();
  h.at("Canvas/Sign")->image()->color = Color::rgba8(0, 0, 255, 255);
  frame(i++);
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(quick.layer_draws(), 1u) << "not drawn anew";
  EXPECT_EQ(quick.layer_mends(), 1u);
  EXPECT_LT(quick.layer_mended_pixels(), 540 * 960 / 16) << "around the sign only";
  EXPECT_EQ(quick.sprites().row_views(), 1u) << "the wall's rows around the sign read back";
  EXPECT_LT(quick.sprites().row_view_bytes(), 540u * 960u * 4u / 2u);
  EXPECT_EQ(quick.sprites().disk_hits(), hits) << "not the whole wall";
  EXPECT_EQ(quick.sprites().sized_textures(), 0u);
  // An item gone from the layer: the wall shows again where it was.
  h.at("Canvas/Flag")->image()->enabled = false;
  frame(i++);
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(quick.layer_draws(), 1u);
  EXPECT_EQ(quick.layer_mends(), 2u);
  EXPECT_EQ(quick.sprites().row_views(), 2u);
  EXPECT_EQ(quick.sprites().disk_hits(), hits);

  h.at("Canvas/Wall")->image()->color = Color::rgba8(200, 200, 200, 255);
  frame(i++);
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(quick.sprites().disk_hits(), hits + 1) << "the whole wall read back to be drawn outside the layer";
  // The wall changed, so it waits before it joins the layer again, under the rest.
  for (int n = 0; quick.layer_items() < all - 1 && n < 600; ++n) frame(i++);
  EXPECT_EQ(quick.layer_items(), all - 1) << "all but the flag";
  frame(i++);
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(quick.sprites().sized_textures(), 0u);

  // The wall's file changed on the disk where the sign is (the biggest file is the
  // wall's): its rows there are not used; the wall is read whole, found damaged and
  // rasterised again, and the layer still looks right.
  std::filesystem::path wall;
  for (const auto& e : std::filesystem::directory_iterator(dir.path() / "sprites"))
    if (wall.empty() || e.file_size() > std::filesystem::file_size(wall)) wall = e.path();
  {
    std::fstream io(wall, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(48 + (480 * 540 + 194) * 4);  // beside the sign, in the rectangle mended
    io.put('\x5a');
  }
  const uint64_t views = quick.sprites().row_views(), made = quick.sprites().rasterisations();
  h.at("Canvas/Sign")->image()->color = Color::rgba8(0, 255, 0, 255);
  frame(i++);
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(quick.sprites().row_views(), views);
  EXPECT_EQ(quick.sprites().rasterisations(), made + 1);
}

// A clipped list: an opaque panel in it covers only what the clip lets through, and the
// list scrolled under a kept static layer shows where it went.
TEST(RenderShortcuts, ClippedItemsCoverOnlyTheirClipAndScrollingShows) {
  Harness h;
  h.load_text(
      scene("<object name=\"Frame\" size=\"700,700\"><image color=\"#806040\"/></object>"
            "<object name=\"View\" size=\"600,600\" clip=\"1\">"
            "  <object name=\"Back\" size=\"1080,1920\"><image color=\"#101010\"/></object>"
            "  <object name=\"List\" size=\"600,1200\" pos=\"0,-300\">"
            "    <object name=\"A\" size=\"500,200\" pos=\"0,450\"><image color=\"#ff0000\"/></object>"
            "    <object name=\"B\" size=\"500,200\" pos=\"0,150\"><image color=\"#0000ff\"/></object>"
            "  </object>"
            "</object>"
            "<object name=\"Walker\" size=\"100,100\" pos=\"0,-800\"><image color=\"#00ff00\"/></object>"));
  Pair pair;
  for (int i = 0; i < sdl::SdlRenderer::kStableFrames + 5; ++i) {
    h.frames(1);
    h.at("Canvas/Walker")->set_local_position({static_cast<float>(i % 50), -800, 0});
    pair.draw(h.world());
  }
  ASSERT_TRUE(pair.same());
  EXPECT_EQ(pair.quick.view().covered_items(), 0u) << "the clipped panel covers its 600x600 only";
  EXPECT_GE(pair.quick.view().layer_items(), 4u);
  EXPECT_EQ(pair.quick.at(0, 150), 0xff0000u);
  EXPECT_EQ(pair.quick.at(0, -150), 0x0000ffu);
  h.at("Canvas/View/List")->set_local_position({0, -600, 0});  // scrolled down by 300
  h.frames(1);
  pair.draw(h.world());
  EXPECT_TRUE(pair.same());
  EXPECT_EQ(pair.quick.at(0, 150), 0x101010u);
  EXPECT_EQ(pair.quick.at(0, -150), 0xff0000u);
  EXPECT_EQ(pair.quick.at(0, -320), 0x806040u) << "B stays inside the clip";
}

// The restaurant's front is a frame around a see-through window: drawn at its own size
// upright on whole pixels, its clear parts are left out and its solid parts copied
// unblended, with the same pixels as drawing it whole, and its texture keeps only the
// parts that paint; any other way it is drawn whole, unless nothing of it is see-through.
// A wall and a panel keep their runs of one row as one, and look the same stretched.
TEST(RenderShortcuts, APictureDrawnByThePartsThatPaintLooksTheSame) {
  // Stripes behind it, so anything drawn where the window is would show.
  std::string stripes;
  for (int i = 0; i < 12; ++i)
    stripes += "<object name=\"S" + std::to_string(i) + "\" size=\"90,1920\" pos=\"" + std::to_string(-495 + 90 * i) +
               ",0\"><image color=\"#" + (i % 2 ? std::string("c04040") : std::string("40c040")) + "\"/></object>";
  struct Case {
    const char* how;
    const char* front;  // the object's attributes and image
    bool by_parts;
    bool packed;                         // its texture keeps only the parts that paint, runs of one row as one
    uint64_t whole = 1080u * 800u * 4u;  // the bytes of its whole picture at that size
  };
  // 2160x1600 canvas units are the picture's 1080x800 pixels on this half-size surface.
  const Case cases[] = {
      {"as it is", "size=\"2160,1600\"><image sprite=\"world1/decor/restaurant\"/", true, true},
      {"tinted", "size=\"2160,1600\"><image sprite=\"world1/decor/restaurant\" color=\"#a0c0ff\"/", true, true},
      {"faded: the solid parts blend too",
       "size=\"2160,1600\"><image sprite=\"world1/decor/restaurant\" color=\"#ffffff80\"/", true, true},
      {"mirrored", "size=\"2160,1600\" scale=\"-1,1\"><image sprite=\"world1/decor/restaurant\"/", false, false},
      {"between pixels", "size=\"2160,1600\" pos=\"1,0\"><image sprite=\"world1/decor/restaurant\"/", false, false},
      {"smaller", "size=\"1800,1333\"><image sprite=\"world1/decor/restaurant\"/", false, false},
      {"an opaque picture, between pixels: copied unblended",
       "size=\"2160,3840\" pos=\"3.3,0\"><image sprite=\"world1/decor/bg\"/", true, false, 1080u * 1920u * 4u},
      {"an opaque picture at its own size: its runs of one row stretched",
       "size=\"2160,3840\"><image sprite=\"world1/decor/bg\"/", true, true, 1080u * 1920u * 4u},
      {"a panel, nearly all opaque round a plain middle", "size=\"1800,2200\"><image sprite=\"ui/panel\"/", true, true,
       900u * 1100u * 4u},
      {"the panel faded", "size=\"1800,2200\"><image sprite=\"ui/panel\" color=\"#ffffffa0\"/", true, true,
       900u * 1100u * 4u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Harness h;
    h.load_text(scene(stripes + "<object name=\"Front\" " + c.front + "></object>"));
    Pair pair;
    pair.draw(h.world());
    EXPECT_TRUE(pair.same());
    EXPECT_EQ(pair.quick.view().painted_draws() > 0, c.by_parts);
    if (c.packed)
      EXPECT_LT(pair.quick.view().sprites().sized_bytes(), c.whole * 3 / 4);
    else
      EXPECT_GE(pair.quick.view().sprites().sized_bytes(), c.whole * 3 / 4);
  }
  // Kept only by its parts, then drawn two pixels lower (squashed by an animation), which
  // asks for a texture of the same width: the whole picture is drawn, and back at its own
  // size the parts again.
  Harness h;
  h.load_text(scene(stripes +
                    "<object name=\"Front\" size=\"2160,1600\"><image sprite=\"world1/decor/restaurant\"/></object>"));
  Pair pair;
  for (float high : {1600.f, 1596.f, 1600.f}) {
    SCOPED_TRACE("drawn " + std::to_string(high) + " high");
    h.at("Canvas/Front")->rect().size_delta = {2160, high};
    pair.draw(h.world());
    EXPECT_TRUE(pair.same());
  }
  EXPECT_EQ(pair.quick.view().painted_draws(), 2u);
}

// A customer's hat is mostly clear rows below it: its texture keeps only the rectangle
// round what paints, and it looks as the whole picture does. Here SDL's software renderer
// draws it at the size it was rasterised, between pixels; drawn scaled or turned, only a
// GL keeps to the whole picture's pixels (the window test compares those).
TEST(RenderShortcuts, APictureWithClearMarginsKeepsOnlyWhatPaintsAndLooksTheSame) {
  for (const char* place : {"pos=\"3.3,1.7\"", "pos=\"-41.5,20.25\""}) {
    SCOPED_TRACE(place);
    std::string pixels[2];
    uint64_t bytes[2] = {0, 0};
    for (int whole = 0; whole < 2; ++whole) {
      Harness h;
      // 760x520 canvas units are the 380x260 pixels it is rasterised at on this surface.
      h.load_text(scene(std::string("<object name=\"Hat\" size=\"760,520\" ") + place +
                        "><image sprite=\"characters/look01/upAccessory\"/></object>"));
      Surface s(540, 960, true);
      s.view().sprites().set_cutting(whole == 0);
      s.view().draw(h.world());
      pixels[whole].assign(reinterpret_cast<const char*>(s.pixels()), 540u * 960u * 4u);
      bytes[whole] = s.view().sprites().sized_bytes();
    }
    EXPECT_EQ(bytes[1], 380u * 260u * 4u);
    EXPECT_LT(bytes[0] * 2, bytes[1]) << "the hat's texture leaves out its clear rows";
    int differ = 0;
    for (size_t i = 0; i < pixels[0].size(); ++i) differ += pixels[0][i] != pixels[1][i];
    EXPECT_EQ(differ, 0);
  }
}

TEST(RenderShortcuts, ASpriteNoLongerDrawnIsFreedTheSoonerTheLargerItsTexture) {
  struct Case {
    bool disk_cache;  // to read a freed texture back from
    int large_idle, idle;
  };
  const Case cases[] = {
      {false, sdl::SpriteCache::kLargeIdleFrames, sdl::SpriteCache::kIdleFrames},
      {true, sdl::SpriteCache::kLargeIdleFramesCached, sdl::SpriteCache::kIdleFramesCached},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disk_cache ? "with a disk cache" : "without a disk cache");
    TempDir dir;
    Harness h;
    // Drawn at 200 and 500 window pixels a side: 160 KiB and 1 MiB.
    h.load_text(
        scene("<object name=\"Small\" size=\"400,400\"><image sprite=\"showcase/disc\"/></object>"
              "<object name=\"Large\" size=\"1000,1000\"><image sprite=\"showcase/burger\"/></object>"));
    Surface s(540, 960, true);
    if (c.disk_cache) s.view().sprites().set_disk_cache(sdl::SpriteDiskCache(dir.path() / "sprites"));
    s.view().draw(h.world());
    ASSERT_EQ(s.view().sprites().sized_textures(), 2u);
    const uint64_t both = s.view().sprites().sized_bytes();
    h.at("Canvas/Small")->set_active(false);
    h.at("Canvas/Large")->set_active(false);
    int frames = 0;
    for (; frames < c.large_idle - 1; ++frames) s.view().draw(h.world());
    EXPECT_EQ(s.view().sprites().sized_textures(), 2u) << "both kept while they may be drawn again soon";
    for (; frames <= c.large_idle; ++frames) s.view().draw(h.world());
    EXPECT_EQ(s.view().sprites().sized_textures(), 1u) << "the large one has gone";
    EXPECT_LT(s.view().sprites().sized_bytes(), sdl::SpriteCache::kLargeBytes);
    EXPECT_LT(s.view().sprites().sized_bytes(), both);
    for (; frames <= c.idle; ++frames) s.view().draw(h.world());
    EXPECT_EQ(s.view().sprites().sized_textures(), 0u);
    EXPECT_EQ(s.view().sprites().sized_bytes(), 0u);
  }
}

}  // namespace
}  // namespace sh::test

#endif  // STACKHOUSE_HAS_SDL
