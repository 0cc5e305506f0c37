// The desktop renderer drawing small scenes into an offscreen software surface (no
// display needed): fills, tints, visibility, sorting, transforms, labels and their
// cache, sprites, particles.
#ifdef STACKHOUSE_HAS_SDL

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/sdl/sdl_renderer.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

struct Rgb {
  int r, g, b;
};

class Offscreen {
 public:
  Offscreen(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    view_ = std::make_unique<sdl::SdlRenderer>(renderer_);
  }
  ~Offscreen() {
    view_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  sdl::SdlRenderer& view() { return *view_; }

  // Draws the world and keeps a copy of the pixels.
  void draw(World& w) {
    view_->draw(w);
    std::string error;
    SDL_Surface* s = view_->read_pixels(error);
    ASSERT_TRUE(s) << error;
    pixels_.assign(static_cast<const Uint32*>(s->pixels), static_cast<const Uint32*>(s->pixels) + s->w * s->h);
    width_ = s->w;
    SDL_FreeSurface(s);
  }
  Rgb window(int x, int y) const {
    const Uint32 p = pixels_[static_cast<size_t>(y * width_ + x)];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  }
  // The pixel under canvas point (x, y).
  Rgb at(float x, float y) const {
    const Vec2 w = view_->letterbox().to_window({x, y});
    return window(static_cast<int>(w.x), static_cast<int>(w.y));
  }
  int count(const std::function<bool(Rgb)>& pred) const {
    int n = 0;
    for (size_t i = 0; i < pixels_.size(); ++i)
      n += pred(window(static_cast<int>(i % width_), static_cast<int>(i / width_)));
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::SdlRenderer> view_;
  std::vector<Uint32> pixels_;
  int width_ = 0;
};

bool near(Rgb a, Rgb b, int tolerance = 6) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
::testing::AssertionResult is(Rgb got, Rgb want) {
  if (near(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "), want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kGreen{0, 255, 0};

std::string scene(const std::string& body) {
  return "<scene name=\"T\"><object name=\"Canvas\" stretch=\"1\"><image color=\"#000000\"/>" + body +
         "</object></scene>";
}

TEST(DesktopRender, CanvasIsLetterboxedWithDarkBars) {
  Harness h;
  h.load_text(scene(""));
  Offscreen off(720, 960);  // wider than 9:16: bars left and right
  off.draw(h.world());
  const Rgb bar{static_cast<int>(std::lround(sdl::kBarColor.r * 255)),
                static_cast<int>(std::lround(sdl::kBarColor.g * 255)),
                static_cast<int>(std::lround(sdl::kBarColor.b * 255))};
  EXPECT_TRUE(is(off.window(5, 480), bar));
  EXPECT_TRUE(is(off.window(714, 10), bar));
  EXPECT_TRUE(is(off.window(95, 480), kBlack));   // the canvas starts at x = 90
  EXPECT_TRUE(is(off.window(625, 950), kBlack));  // and ends at 630
}

TEST(DesktopRender, FillsClipTheirImage) {
  struct Case {
    const char* attrs;
    float x, y;  // canvas point inside a 800x800 image at the centre
    bool filled;
  };
  const Case cases[] = {
      {"fill-method=\"horizontal\" fill=\"0.25\"", -350, 0, true},
      {"fill-method=\"horizontal\" fill=\"0.25\"", -150, 0, false},
      {"fill-method=\"horizontal\" fill=\"0.25\" fill-origin=\"1\"", 350, 0, true},
      {"fill-method=\"horizontal\" fill=\"0.25\" fill-origin=\"1\"", -350, 0, false},
      {"fill-method=\"vertical\" fill=\"0.25\"", 0, -350, true},
      {"fill-method=\"vertical\" fill=\"0.25\"", 0, -150, false},
      {"fill-method=\"vertical\" fill=\"0.25\" fill-origin=\"1\"", 0, 350, true},
      {"fill-method=\"vertical\" fill=\"0.25\" fill-origin=\"1\"", 0, -350, false},
      // Radial, a quarter from 12 o'clock: clockwise the top-right quarter, else the top-left.
      {"fill-method=\"radial\" fill=\"0.25\"", 200, 200, true},
      {"fill-method=\"radial\" fill=\"0.25\"", 380, 380, true},  // corners are filled too
      {"fill-method=\"radial\" fill=\"0.25\"", -200, 200, false},
      {"fill-method=\"radial\" fill=\"0.25\"", 200, -200, false},
      {"fill-method=\"radial\" fill=\"0.25\" clockwise=\"0\"", -200, 200, true},
      {"fill-method=\"radial\" fill=\"0.25\" clockwise=\"0\"", 200, 200, false},
      {"fill-method=\"radial\" fill=\"0.75\"", -200, -200, true},
      {"fill-method=\"radial\" fill=\"0.75\"", -200, 200, false},
      {"fill-method=\"radial\" fill=\"0.25\" fill-origin=\"1\"", 200, -200, true},  // from 3 o'clock
      {"fill-method=\"none\" fill=\"0.25\"", 350, 350, true},                       // no method: the whole image
      {"fill-method=\"horizontal\" fill=\"0\"", -390, 0, false},
  };
  Offscreen off(540, 960);
  for (const Case& c : cases) {
    Harness h;
    h.load_text(
        scene(std::string("<object name=\"F\" size=\"800,800\"><image color=\"#ff0000\" ") + c.attrs + "/></object>"));
    off.draw(h.world());
    EXPECT_TRUE(is(off.at(c.x, c.y), c.filled ? kRed : kBlack)) << c.attrs << " at " << c.x << "," << c.y;
  }
}

TEST(DesktopRender, ColourTintAndVisibility) {
  Harness h;
  h.load_text(
      scene("<object name=\"Tinted\" pos=\"-300,600\" size=\"200,200\"><image color=\"#ff8000\"/></object>"
            "<object name=\"Pressed\" pos=\"0,600\" size=\"200,200\"><image color=\"#ffffff\"/>"
            "  <button pressed=\"#00ff00\"/></object>"
            "<object name=\"Disabled\" pos=\"300,600\" size=\"200,200\"><image color=\"#ffffff\"/>"
            "  <button interactable=\"0\" disabled=\"#0000ff\"/></object>"
            "<object name=\"Half\" pos=\"-300,200\" size=\"200,200\"><image color=\"#ff000080\"/></object>"
            "<object name=\"Off\" active=\"0\" pos=\"0,200\" size=\"200,200\"><image color=\"#ffffff\"/></object>"
            "<object name=\"Hidden\" pos=\"300,200\" size=\"200,200\"><image color=\"#ffffff\" enabled=\"0\"/></object>"
            "<object name=\"Parent\" active=\"0\"><object name=\"Child\" pos=\"0,-200\" size=\"200,200\">"
            "  <image color=\"#ffffff\"/></object></object>"));
  h.at("Pressed")->button()->held = true;
  Offscreen off(540, 960);
  off.draw(h.world());
  EXPECT_TRUE(is(off.at(-300, 600), {255, 128, 0}));
  EXPECT_TRUE(is(off.at(0, 600), kGreen));
  EXPECT_TRUE(is(off.at(300, 600), kBlue));
  EXPECT_TRUE(is(off.at(-300, 200), {128, 0, 0}));
  EXPECT_TRUE(is(off.at(0, 200), kBlack));
  EXPECT_TRUE(is(off.at(300, 200), kBlack));
  EXPECT_TRUE(is(off.at(0, -200), kBlack));
}

TEST(DesktopRender, AClippingObjectShowsItsDescendantsOnlyInsideItsRectangle) {
  // A 400 x 400 blue view clipping a red 800 x 200 strip (and a green square inside
  // the strip, two levels down, that sticks out of both), plus a nested clip that cuts
  // the green square further. The red strip sorts on top by its layer order and is still cut.
  Harness h;
  h.load_text(scene(R"(
    <object name="View" size="400,400" clip="1"><image color="#0000ff"/>
      <object name="Strip" size="800,200"><image color="#ff0000"/><renderer order="5"/>
        <object name="Square" pos="0,150" size="100,200"><image color="#00ff00"/><renderer order="6"/></object>
      </object>
      <object name="Inner" pos="150,0" size="50,50" clip="1">
        <object name="Wide" size="300,30"><image color="#00ff00"/><renderer order="7"/></object>
      </object>
    </object>)"));
  Offscreen off(540, 960);
  off.draw(h.world());
  EXPECT_TRUE(is(off.at(-150, 0), kRed)) << "inside the view";
  EXPECT_TRUE(is(off.at(-300, 0), kBlack)) << "the strip beyond the view's left edge is cut";
  EXPECT_TRUE(is(off.at(300, 0), kBlack));
  EXPECT_TRUE(is(off.at(0, 180), kGreen)) << "inside the view, above the strip";
  EXPECT_TRUE(is(off.at(0, 230), kBlack)) << "a grandchild is cut by the view too";
  EXPECT_TRUE(is(off.at(150, 0), kGreen));
  EXPECT_TRUE(is(off.at(190, 0), kRed)) << "a clip inside a clip: the inner one cuts";
  EXPECT_TRUE(is(off.at(0, -150), kBlue)) << "the view's own image is not cut";
  h.at("Canvas/View")->set_clips_children(false);
  off.draw(h.world());
  EXPECT_TRUE(is(off.at(-300, 0), kRed)) << "without the flag nothing is cut";
}

TEST(DesktopRender, SortingLayersThenOrderThenTree) {
  // Three overlapping squares. Tree order alone would put C on top; the layers and
  // orders say A (Effects) over B (Default, order 5) over C (Default, order 0).
  Harness h;
  h.load_text(scene(
      "<object name=\"A\" size=\"300,300\"><image color=\"#ff0000\"/><renderer layer=\"Effects\"/></object>"
      "<object name=\"B\" pos=\"100,0\" size=\"300,300\"><image color=\"#00ff00\"/><renderer order=\"5\"/></object>"
      "<object name=\"C\" pos=\"200,0\" size=\"300,300\"><image color=\"#0000ff\"/></object>"
      "<object name=\"D\" pos=\"0,-400\" size=\"300,300\"><image color=\"#00ff00\"/><renderer "
      "layer=\"Background\"/></object>"
      "<object name=\"E\" pos=\"100,-400\" size=\"300,300\"><image color=\"#0000ff\"/></object>"));
  Offscreen off(540, 960);
  off.draw(h.world());
  EXPECT_TRUE(is(off.at(120, 0), kRed));    // A over B and C
  EXPECT_TRUE(is(off.at(220, 0), kGreen));  // B over C
  EXPECT_TRUE(is(off.at(320, 0), kBlue));
  EXPECT_TRUE(is(off.at(120, -400), kBlue));  // Background under the Default UI
}

TEST(DesktopRender, ScaleAndRotationApplyAboutThePivotDownTheTree) {
  Harness h;
  h.load_text(scene(
      // A 400x40 bar turned a quarter: it stands upright.
      "<object name=\"Turned\" pos=\"-250,0\" size=\"400,40\" rotation=\"90\"><image color=\"#ff0000\"/></object>"
      // A parent scaled 2x with a 100x100 child at (50, 0): the child covers 0..200 in x.
      "<object name=\"Big\" pos=\"150,500\" size=\"10,10\" scale=\"2\">"
      "  <object name=\"Child\" pos=\"50,0\" size=\"100,100\"><image color=\"#00ff00\"/></object></object>"
      // Pivot at the left edge, scaled 0.5 in x: it keeps its left edge.
      "<object name=\"Left\" pos=\"-200,-500\" size=\"400,100\" pivot=\"0,0.5\" scale=\"0.5,1\">"
      "  <image color=\"#0000ff\"/></object>"));
  Offscreen off(540, 960);
  off.draw(h.world());
  EXPECT_TRUE(is(off.at(-250, 170), kRed));
  EXPECT_TRUE(is(off.at(-150, 0), kBlack));
  EXPECT_TRUE(is(off.at(150 + 190, 500), kGreen));
  EXPECT_TRUE(is(off.at(150 + 10, 500), kGreen));
  EXPECT_TRUE(is(off.at(150 - 10, 500), kBlack));
  EXPECT_TRUE(is(off.at(-190, -500), kBlue));
  EXPECT_TRUE(is(off.at(-10, -500), kBlue));
  EXPECT_TRUE(is(off.at(10, -500), kBlack));
}

TEST(DesktopRender, SvgSpritesAreCachedBySize) {
  Harness h;
  h.load_text(
      scene("<object name=\"Disc\" size=\"400,400\"><image sprite=\"showcase/disc\" color=\"#ff0000\"/></object>"));
  Offscreen off(540, 960);
  off.draw(h.world());
  EXPECT_TRUE(is(off.at(0, 0), kRed));
  EXPECT_TRUE(is(off.at(195, 195), kBlack));  // a round sprite: its corners are clear
  const uint64_t made = off.view().sprites().rasterisations();
  for (int i = 0; i < 5; ++i) off.draw(h.world());
  EXPECT_EQ(off.view().sprites().rasterisations(), made);
  // A scale animation (half to double size) reuses a dozen or so textures.
  Object* disc = h.at("Canvas/Disc");
  for (int i = 0; i <= 100; ++i) {
    const float s = 0.5f + 0.015f * static_cast<float>(i);
    disc->set_local_scale({s, s, 1});
    off.draw(h.world());
  }
  EXPECT_LE(off.view().sprites().rasterisations() - made, 14u);
}

// A small picture of one colour (the pop-ups' backdrop) stretched over the window needs
// one texture of its own size, not one of the window's; a clear one (a button's hit area)
// draws nothing; a big sprite growing and shrinking (a pop-up opening, closing) keeps no
// trail of textures of its other sizes.
TEST(DesktopRender, OneColourPicturesAndGrowingSpritesKeepLittle) {
  Harness h;
  h.load_text(
      scene("<object name=\"Red\" size=\"400,400\" pos=\"0,-500\"><image color=\"#ff0000\"/></object>"
            "<object name=\"Dim\" stretch=\"1\"><image sprite=\"ui/backdrop\" color=\"#ffffff80\"/></object>"
            "<object name=\"Hit\" size=\"600,600\" pos=\"0,-500\"><image sprite=\"ui/blank\"/></object>"
            "<object name=\"Panel\" size=\"900,1100\" pos=\"0,400\" scale=\"0.3,0.3\"><image "
            "sprite=\"ui/panel\"/></object>"));
  Offscreen off(540, 960);
  off.draw(h.world());
  EXPECT_TRUE(is(off.at(0, -500), Rgb{127, 0, 0})) << "the backdrop halves the red; the clear hit area shows nothing";
  EXPECT_TRUE(is(off.at(-400, -800), kBlack));
  const uint64_t small = 64 * 64 * 4;
  EXPECT_LE(off.view().sprites().sized_bytes(), 2 * small + 900u * 1100u * 4u / 9u);
  Object* panel = h.at("Canvas/Panel");
  // On a window of 1080x1920 the panel is a megabyte from about half its size.
  Offscreen big(1080, 1920);
  for (int i = 0; i <= 80; ++i) {
    const float s = 0.3f + 0.7f * static_cast<float>(i <= 40 ? i : 80 - i) / 40.f;
    panel->set_local_scale({s, s, 1});
    off.draw(h.world());
    big.draw(h.world());
    // Growing: the one big size it is drawn at and the small sizes it grew through (7.0
    // MiB; 10.3 with the big size before it kept, 17.7 MB with every size kept). Open: its
    // own size, kept as the pieces that paint, and the small sizes.
    EXPECT_LE(big.view().sprites().sized_bytes(), 15u << 19) << "frame " << i;
    if (i == 40) {
      EXPECT_LE(big.view().sprites().sized_bytes(), 5u << 20);
    }
  }
  EXPECT_LE(big.view().sprites().sized_bytes(), 6u << 20) << "its big sizes went as it shrank";
}

// A big picture a fill shows a part of (the header's strip of the blurred wall) is
// rasterised only for the rows it shows, and they look as they do in the whole picture.
TEST(DesktopRender, AFillRasterisesOnlyTheRowsItShows) {
  struct Case {
    const char* attrs;
    int from, to;  // the window rows the fill shows, of 1920
  };
  const Case cases[] = {
      {"fill=\"0.0938\" fill-origin=\"1\"", 0, 180},   // from the top: the header
      {"fill=\"0.2\" fill-origin=\"0\"", 1536, 1920},  // from the bottom
  };
  const std::string sprite = "<image sprite=\"world1/decor/bg_blur\" fill-method=\"vertical\" ";
  Harness whole_h;
  whole_h.load_text(scene("<object name=\"B\" stretch=\"1\">" + sprite + "fill=\"1\"/></object>"));
  Offscreen whole(1080, 1920);
  whole.draw(whole_h.world());
  const uint64_t whole_bytes = 1080u * 1920u * 4u;
  for (const Case& c : cases) {
    Harness h;
    h.load_text(scene("<object name=\"B\" stretch=\"1\">" + sprite + c.attrs + "/></object>"));
    Offscreen part(1080, 1920);
    part.draw(h.world());
    // The rows shown, out to steps of an eighth of the picture.
    EXPECT_LE(part.view().sprites().sized_bytes(), (c.to - c.from) * 1080u * 4u + whole_bytes / 8) << c.attrs;
    int worst = 0, outside = 0;
    for (int y = 0; y < 1920; y += 3)
      for (int x = 0; x < 1080; x += 7) {
        const Rgb a = part.window(x, y), b = whole.window(x, y);
        if (y >= c.from && y < c.to)
          worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        else if (y < c.from - 1 || y > c.to)
          outside += a.r + a.g + a.b > 0;
      }
    EXPECT_LE(worst, 2) << c.attrs << ": the rows shown look as in the whole picture";
    EXPECT_EQ(outside, 0) << c.attrs << ": nothing is drawn past the fill";
  }
  // A fill that moves reuses a few textures of rows, and past a quarter of the picture
  // it has the whole picture.
  Harness h;
  h.load_text(scene("<object name=\"B\" stretch=\"1\">" + sprite + "fill=\"0\" fill-origin=\"1\"/></object>"));
  Offscreen moving(1080, 1920);
  Image* im = h.at("Canvas/B")->image();
  for (int i = 1; i <= 20; ++i) {
    im->set_fill_amount(0.01f * static_cast<float>(i));
    moving.draw(h.world());
    EXPECT_LT(moving.view().sprites().sized_bytes(), whole_bytes / 2) << "fill " << i << " %";
  }
  EXPECT_EQ(moving.view().sprites().rasterisations(), 2u) << "the first eighth, then the first quarter";
  im->set_fill_amount(0.8f);
  moving.draw(h.world());
  EXPECT_GE(moving.view().sprites().sized_bytes(), whole_bytes);
}

TEST(DesktopRender, SizedSpriteTexturesStayWithinTheirCache) {
  const char* names[] = {"burger",    "button",   "panel", "disc", "clock_face",
                         "bar_track", "bar_fill", "coin",  "star", "lock"};
  std::string body;
  for (const char* n : names) {
    const std::string folder =
        std::string(n) == "coin" || std::string(n) == "star" || std::string(n) == "lock" ? "ui/" : "showcase/";
    body += std::string("<object name=\"") + n + "\" size=\"100,100\"><image sprite=\"" + folder + n + "\"/></object>";
  }
  Harness h;
  h.load_text(scene(body));
  Offscreen off(540, 960);
  for (int i = 0; i < 340; ++i) {
    const float s = 0.02f * std::pow(1.02f, static_cast<float>(i));  // 0.02 .. 17x: some 60 sizes each
    for (const char* n : names) h.at(std::string("Canvas/") + n)->set_local_scale({s, s, 1});
    off.draw(h.world());
  }
  // Held by count, by bytes (the big sizes at the end) and by idleness (the small ones at
  // the start).
  EXPECT_GT(off.view().sprites().rasterisations(), sdl::SpriteCache::kMaxSizedTextures);
  EXPECT_LE(off.view().sprites().sized_textures(), sdl::SpriteCache::kMaxSizedTextures);
  EXPECT_LE(off.view().sprites().sized_bytes(), sdl::SpriteCache::kMaxSizedBytes);
  EXPECT_GT(off.view().sprites().sized_bytes(), sdl::SpriteCache::kMaxSizedBytes / 2);
}

TEST(DesktopRender, PngSpritesAndPreservedAspect) {
  // A 2:1 picture, red on the left and blue on the right, in an assets folder of its own.
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "sprites" / "t");
  SDL_Surface* flag = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      static_cast<Uint32*>(flag->pixels)[y * flag->pitch / 4 + x] = x < 4 ? 0xffff0000u : 0xff0000ffu;
  ASSERT_EQ(IMG_SavePNG(flag, (dir.path() / "sprites" / "t" / "flag.png").c_str()), 0);
  SDL_FreeSurface(flag);
  const std::string old_assets = assets_dir();
  set_assets_dir(dir.path().string());
  Harness h;
  h.load_text(
      scene("<object name=\"Stretched\" pos=\"0,500\" size=\"800,400\"><image sprite=\"t/flag\"/></object>"
            "<object name=\"Kept\" pos=\"0,-300\" size=\"400,600\"><image sprite=\"t/flag\" "
            "preserve-aspect=\"1\"/></object>"));
  Offscreen off(540, 960);
  off.draw(h.world());
  set_assets_dir(old_assets);
  EXPECT_TRUE(is(off.at(-300, 500), kRed));
  EXPECT_TRUE(is(off.at(300, 500), kBlue));
  // 2:1 inside 400x600: 400x200 in the middle, nothing above or below.
  EXPECT_TRUE(is(off.at(-150, -300), kRed));
  EXPECT_TRUE(is(off.at(150, -300), kBlue));
  EXPECT_TRUE(is(off.at(0, -300 + 150), kBlack));
  EXPECT_TRUE(is(off.at(0, -300 - 150), kBlack));
}

TEST(DesktopRender, MissingOrUnusableSpriteIsLoggedOnceAndShownAsAPlaceholder) {
  // Pictures the cache cannot scale by: sizes that are infinite or far below a pixel.
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "sprites" / "t");
  const char* svg_head = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";
  std::ofstream(dir.path() / "sprites" / "t" / "endless.svg")
      << svg_head << "width=\"inf\" height=\"40\"><rect/></svg>";
  std::ofstream(dir.path() / "sprites" / "t" / "speck.svg")
      << svg_head << "width=\"1e-40\" height=\"1e-40\"><rect/></svg>";
  const std::string old_assets = assets_dir();
  set_assets_dir(dir.path().string());
  struct Case {
    const char* sprite;
    std::string logged;
  };
  const Case cases[] = {
      {"no/such", "sprite 'no/such' not found"},
      {"t/endless", (dir.path() / "sprites" / "t" / "endless.svg").string() + ": width=\"inf\" is not a picture size"},
      {"t/speck",
       "speck.svg: width=\"1e-40\" is not a picture size (1 to 16384 px); sprite 't/speck' is drawn as a placeholder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    LogCapture log;
    Harness h;
    h.load_text(
        scene("<object name=\"X\" size=\"400,400\"><image sprite=\"" + std::string(c.sprite) + "\"/></object>"));
    Offscreen off(540, 960);
    off.draw(h.world());
    off.draw(h.world());
    EXPECT_EQ(log.count(c.logged), 1);
    EXPECT_TRUE(is(off.at(150, 150), Rgb{255, 0, 255})) << "a magenta box where the picture should be";
    EXPECT_TRUE(is(off.at(0, 0), Rgb{60, 0, 60}));
    EXPECT_TRUE(is(off.at(300, 300), kBlack)) << "only inside its rectangle";
  }
  set_assets_dir(old_assets);
}

std::string labels_scene(int n) {
  std::ostringstream s;
  for (int i = 0; i < n; ++i)
    s << "<object name=\"L" << i << "\" pos=\"" << (i % 10) * 100 - 450 << "," << (i / 10) * 150 - 700
      << "\" size=\"100,60\"><text size=\"30\">&lt;b&gt;" << i << "&lt;/b&gt;</text></object>";
  return scene(s.str());
}

TEST(DesktopRender, UnchangedLabelsAreNotRasterisedAgain) {
  Harness h;
  h.load_text(labels_scene(100));
  Offscreen off(540, 960);
  const uint64_t before = sdl::text_rasterisations();
  off.draw(h.world());
  EXPECT_EQ(sdl::text_rasterisations() - before, 100u);
  for (int i = 0; i < 3; ++i) {
    h.frames(1);
    off.draw(h.world());
  }
  EXPECT_EQ(sdl::text_rasterisations() - before, 100u);

  Text* one = h.at("Canvas/L7")->text();
  one->set_text("changed");
  off.draw(h.world());
  EXPECT_EQ(sdl::text_rasterisations() - before, 101u);
  Color c = one->color();
  c.a = 0.5f;  // a fade keeps the texture
  one->set_color(c);
  off.draw(h.world());
  EXPECT_EQ(sdl::text_rasterisations() - before, 101u);
  one->align = TextAlign::upper_left;  // a plain member: noticed all the same
  off.draw(h.world());
  EXPECT_EQ(sdl::text_rasterisations() - before, 102u);
}

TEST(DesktopRender, MarkupIsDrawnNotShown) {
  // The same word with and without tags has the same width; an unknown tag is shown.
  Harness h;
  h.load_text(
      scene("<object name=\"Plain\" pos=\"0,600\" size=\"900,150\"><text size=\"80\" bold=\"1\">Burger</text></object>"
            "<object name=\"Tagged\" pos=\"0,300\" size=\"900,150\"><text size=\"80\">"
            "&lt;b&gt;&lt;color=#ff0000&gt;Bur&lt;/color&gt;ger&lt;/b&gt;</text></object>"
            "<object name=\"Unknown\" pos=\"0,0\" size=\"900,150\"><text size=\"80\" "
            "bold=\"1\">&lt;u&gt;Burger</text></object>"));
  Offscreen off(540, 960);
  off.draw(h.world());
  auto& text = off.view().text();
  const float scale = off.view().letterbox().scale;
  const auto* plain = text.label(h.at("Canvas/Plain")->id(), *h.at("Canvas/Plain")->text(), {900, 150}, scale);
  ASSERT_TRUE(plain);
  const float plain_w = plain->width;
  const auto* tagged = text.label(h.at("Canvas/Tagged")->id(), *h.at("Canvas/Tagged")->text(), {900, 150}, scale);
  ASSERT_TRUE(tagged);
  EXPECT_NEAR(tagged->width, plain_w, 2.f / scale);
  const auto* unknown = text.label(h.at("Canvas/Unknown")->id(), *h.at("Canvas/Unknown")->text(), {900, 150}, scale);
  ASSERT_TRUE(unknown);
  EXPECT_GT(unknown->width, plain_w + 40.f);
  // The coloured part is red on screen, the rest white.
  int red = 0, white = 0;
  for (int x = -440; x < 440; x += 2)
    for (int y = 260; y < 340; y += 2) {
      const Rgb p = off.at(static_cast<float>(x), static_cast<float>(y));
      red += p.r > 200 && p.g < 60 && p.b < 60;
      white += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 50);
}

TEST(DesktopRender, WrappingAlignmentAndBestFit) {
  Harness h;
  const std::string words = "Lettuce tomato onion pickles cheese bacon egg and a bun on top";
  h.load_text(scene(
      "<object name=\"Wrap\" pos=\"0,600\" size=\"400,400\"><text size=\"40\">" + words +
      "</text></object>"
      "<object name=\"NoWrap\" pos=\"0,100\" size=\"400,400\"><text size=\"40\" wrap=\"0\">" +
      words +
      "</text></object>"
      "<object name=\"Fit\" pos=\"0,-300\" size=\"400,100\"><text size=\"80\" min-size=\"12\" best-fit=\"1\">" +
      words +
      "</text></object>"
      "<object name=\"Left\" pos=\"0,-600\" size=\"800,100\"><text size=\"40\" align=\"upper-left\">Bun</text></object>"
      "<object name=\"Right\" pos=\"0,-750\" size=\"800,100\"><text size=\"40\" "
      "align=\"lower-right\">Bun</text></object>"));
  Offscreen off(540, 960);
  off.draw(h.world());
  auto& text = off.view().text();
  const float scale = off.view().letterbox().scale;
  auto label = [&](const char* path, Vec2 size) {
    Object* o = h.at(std::string("Canvas/") + path);
    return *text.label(o->id(), *o->text(), size, scale);
  };
  const auto wrap = label("Wrap", {400, 400});
  EXPECT_GE(wrap.lines, 3);
  EXPECT_LE(wrap.width, 400.f + 2.f);
  const auto nowrap = label("NoWrap", {400, 400});
  EXPECT_EQ(nowrap.lines, 1);
  EXPECT_GT(nowrap.width, 400.f);  // it runs over its rectangle, as asked
  const auto fit = label("Fit", {400, 100});
  EXPECT_LT(fit.font_size, 80);
  EXPECT_GE(fit.font_size, 12);
  EXPECT_LE(fit.width, 402.f);
  EXPECT_LE(fit.height, 104.f);
  // One size bigger would not have fitted.
  Text bigger = *h.at("Canvas/Fit")->text();
  bigger.best_fit = false;
  bigger.set_font_size(fit.font_size + 1);
  const sdl::LabelImage* over = text.label(999999, bigger, {400, 100}, scale);
  ASSERT_TRUE(over);
  EXPECT_GT(over->height, 100.f);
  // Double line spacing: the same lines, farther apart.
  Text spaced = *h.at("Canvas/Wrap")->text();
  spaced.line_spacing = 2.f;
  const sdl::LabelImage* tall = text.label(999998, spaced, {400, 400}, scale);
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->lines, wrap.lines);
  EXPECT_GT(tall->height, wrap.height * 1.6f);
  const auto left = label("Left", {800, 100});
  EXPECT_NEAR(left.left, -400.f, 4.f);
  EXPECT_GT(left.top, 40.f);
  const auto right = label("Right", {800, 100});
  EXPECT_NEAR(right.left + right.width, 400.f, 4.f);
  EXPECT_LT(right.top - right.height, -40.f);
}

// A long wrapped text keeps the largest size it has room for: its lines measured whole
// may come out a pixel wider than the words measured one by one, and that must not halve
// the size (the third world's fries message, in the unlock pop-up's box).
TEST(DesktopRender, BestFitOfAWrappedTextKeepsTheSizeItHasRoomFor) {
  Harness h;
  struct Case {
    const char* words;
    int at_least;
  };
  const Case cases[] = {
      {"Customers at the night market now order fries too. Serve side foods in any order.", 32},
      {"Customers at the diner now order fries too. Serve side foods in any order.", 34},
      {"Customers at the beach shack now order fries too. Serve side foods in any order.", 32},
  };
  std::string body;
  for (int i = 0; i < 3; ++i)
    body += "<object name=\"M" + std::to_string(i) + "\" pos=\"0," + std::to_string(600 - 400 * i) +
            "\" size=\"600,200\"><text size=\"36\" bold=\"1\" best-fit=\"1\" min-size=\"22\">" + cases[i].words +
            "</text></object>";
  h.load_text(scene(body));
  Offscreen off(540, 960);  // the window's size under the virtual display
  off.draw(h.world());
  const float scale = off.view().letterbox().scale;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].words);
    Object* o = h.at("Canvas/M" + std::to_string(i));
    const sdl::LabelImage* fit = off.view().text().label(o->id(), *o->text(), {600, 200}, scale);
    ASSERT_TRUE(fit);
    EXPECT_GE(fit->font_size, cases[i].at_least);
    EXPECT_LE(fit->height, 202.f);
    EXPECT_LE(fit->width, 600.f * 1.03f);
  }
  // The sizes the fits tried are let go once no label asks for them; the labels stay.
  EXPECT_GE(off.view().text().open_fonts(), 1u);
  for (int i = 0; i < 62; ++i) off.draw(h.world());
  EXPECT_EQ(off.view().text().open_fonts(), 0u);
  EXPECT_TRUE(off.view().text().keep(h.at("Canvas/M0")->id(), *h.at("Canvas/M0")->text(), {600, 200}, scale));
}

TEST(DesktopRender, ParticlesFollowTheirEmitterDeterministically) {
  const std::string xml = scene(
      "<object name=\"Fx\" size=\"200,200\"><particles shape=\"sparkle\" color=\"#ffff00\" rate=\"40\" lifetime=\"1\" "
      "size=\"60\" velocity=\"0,0\" spread=\"0\"/></object>");
  auto yellow = [](Rgb p) { return p.r > 120 && p.g > 120 && p.b < 80; };
  // One engine at a time: lookups go to the newest one.
  auto run = [&](bool stop_after) {
    Harness h;
    h.load_text(xml);
    Offscreen off(540, 960);
    for (int i = 0; i < 30; ++i) {
      h.frames(1);
      off.draw(h.world());
    }
    const int lit = off.count(yellow);
    EXPECT_TRUE(is(off.at(0, 400), kBlack));  // they stay near the emitter
    if (!stop_after) return lit;
    // Switched off: the living ones fade out and no new ones come.
    h.at("Canvas/Fx")->particles()->stop();
    for (int i = 0; i < 80; ++i) {
      h.frames(1);
      off.draw(h.world());
    }
    EXPECT_EQ(off.count(yellow), 0);
    return lit;
  };
  const int first = run(false);
  EXPECT_GT(first, 100);
  EXPECT_EQ(run(true), first);
}

TEST(DesktopRender, TrailFollowsAMovingObject) {
  Harness h;
  h.load_text(
      scene("<object name=\"Dot\" pos=\"-300,0\" size=\"10,10\"><trail start-width=\"40\" end-width=\"40\" "
            "color=\"#00ff00\"/></object>"));
  Offscreen off(540, 960);
  Object* dot = h.at("Canvas/Dot");
  for (int i = 0; i <= 10; ++i) {
    dot->set_local_position({-300.f + 30.f * static_cast<float>(i), 0, 0});
    h.frames(1);
    off.draw(h.world());
  }
  // Drawn along the way it came (the newest part brightest), nowhere else.
  const Rgb behind = off.at(-60, 0);
  EXPECT_GT(behind.g, 150);
  EXPECT_LT(behind.r, 40);
  EXPECT_TRUE(is(off.at(-60, 100), kBlack));
  EXPECT_TRUE(is(off.at(200, 0), kBlack));
}

}  // namespace
}  // namespace sh::test

#endif  // STACKHOUSE_HAS_SDL
