// The desktop build as a player sees it: the real program opens its window on a
// virtual display (xvfb-run), draws the showcase scene and saves a screenshot, and
// takes a click through its pointer path; plus the two pieces of pure logic under it,
// the text markup and the letterbox.
#ifdef STACKHOUSE_HAS_SDL

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "engine/canvas.h"
#include "engine/markup.h"
#include "tests/desktop/window_program.h"
#include "tests/engine/harness.h"

namespace sh::test {
namespace {

// ---- markup ------------------------------------------------------------------------

TEST(TextMarkup, ReadsTagsIntoStyledRuns) {
  using sh::TextRun;
  using sh::TextStyle;
  const TextStyle base{{1, 1, 1, 1}, 40, false, false};
  auto with = [&](auto change) {
    TextStyle s = base;
    change(s);
    return s;
  };
  const TextStyle red = with([](TextStyle& s) { s.color = {1, 0, 0, 1}; });
  const TextStyle bold = with([](TextStyle& s) { s.bold = true; });
  const TextStyle italic = with([](TextStyle& s) { s.italic = true; });
  const TextStyle big = with([](TextStyle& s) { s.size = 60; });
  const TextStyle half_green = with([](TextStyle& s) { s.color = Color::rgba8(0, 255, 0, 128); });
  const TextStyle bold_red = with([](TextStyle& s) {
    s.bold = true;
    s.color = {1, 0, 0, 1};
  });
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"plain", {{"plain", base}}},
      {"", {}},
      {"a<color=red>b</color>c", {{"a", base}, {"b", red}, {"c", base}}},
      {"<color=#00ff0080>g</color>", {{"g", half_green}}},
      {"<color=\"#FF0000\">q</color>", {{"q", red}}},
      {"<b>b</b><i>i</i>", {{"b", bold}, {"i", italic}}},
      {"<size=60>x</size>y", {{"x", big}, {"y", base}}},
      {"<size=150%>x</size>", {{"x", big}}},
      {"<b><color=red>x</b>y</color>", {{"x", bold_red}, {"y", red}}},  // closes by kind
      {"<b>a</b><b>b</b>", {{"ab", bold}}},                             // same style merges
      {"<u>x</u>", {{"<u>x</u>", base}}},                               // unknown: shown
      {"<color=blurple>x</color>", {{"<color=blurple>x", base}}},       // a colour that is not one
      {"<size=big>x", {{"<size=big>x", base}}},
      {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", base}}},
      {"a<<b>b", {{"a<", base}, {"b", bold}}},
      {"</b>x</color>", {{"x", base}}},  // closing what was never opened: dropped
      {"open <b", {{"open <b", base}}},
      {"line\n<i>two</i>", {{"line\n", base}, {"two", italic}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_markup(c.text, base), c.runs) << c.text;
  EXPECT_EQ(strip_markup("Taps: <color=#ffd23f>3</color>"), "Taps: 3");
}

// ---- letterbox ---------------------------------------------------------------------

TEST(Letterbox, FitsTheCanvasAndMapsBothWays) {
  struct Case {
    int w, h;
    float scale, off_x, off_y;
  };
  const Case cases[] = {
      {1080, 1920, 1.f, 0, 0},    // the reference size
      {540, 960, 0.5f, 0, 0},     // the default window: no bars
      {720, 960, 0.5f, 90, 0},    // wider: bars left and right
      {540, 1200, 0.5f, 0, 120},  // taller: bars top and bottom
      {1920, 1080, 0.5625f, 656.25f, 0},
      {2160, 3840, 2.f, 0, 0},  // high-DPI drawable
  };
  for (const Case& c : cases) {
    const auto box = Letterbox::fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.offset_x, c.off_x) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box.offset_y, c.off_y) << c.w << "x" << c.h;
    // The canvas centre is the window's centre; its top-left corner is the box's.
    const Vec2 centre = box.to_window({0, 0});
    EXPECT_FLOAT_EQ(centre.x, c.w * 0.5f);
    EXPECT_FLOAT_EQ(centre.y, c.h * 0.5f);
    const Vec2 corner = box.to_window({-540, 960});
    EXPECT_FLOAT_EQ(corner.x, c.off_x);
    EXPECT_NEAR(corner.y, c.off_y, 1e-3);
    for (Vec2 p : {Vec2{0, 0}, Vec2{-540, -960}, Vec2{123.5f, -456.25f}}) {
      const Vec2 back = box.to_canvas(box.to_window(p));
      EXPECT_NEAR(back.x, p.x, 1e-3);
      EXPECT_NEAR(back.y, p.y, 1e-3);
      const Vec2 affine = box.canvas_to_window().apply(p);
      EXPECT_NEAR(affine.x, box.to_window(p).x, 1e-3);
      EXPECT_NEAR(affine.y, box.to_window(p).y, 1e-3);
    }
  }
}

class ShowcaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Program::xvfb().empty()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb)";
  }
  TempDir tmp;
};

TEST_F(ShowcaseTest, ScreenshotShowsTheScene) {
  const auto shot = tmp.path() / "showcase.png";
  const auto log = tmp.path() / "stderr.txt";
  Program p({"--scene", "Showcase", "--frames", "30", "--screenshot", shot.string(), "--data-dir",
             (tmp.path() / "data").string()},
            kEnv, log, false);
  ASSERT_EQ(p.wait(90), 0) << read_text(log);
  Picture pic(shot.string());
  ASSERT_TRUE(pic.ok()) << IMG_GetError() << "\n" << read_text(log);
  ASSERT_EQ(pic.w(), kWindowW);
  ASSERT_EQ(pic.h(), kWindowH);
  const auto box = Letterbox::fit(kWindowW, kWindowH);
  auto canvas = [&](float x, float y) {
    const Vec2 w = box.to_window({x, y});
    return pic.at(static_cast<int>(w.x), static_cast<int>(w.y));
  };

  // Dark bars on both sides, top to bottom.
  for (int y : {5, 480, 950}) {
    for (int x : {10, 80, 640, 710}) {
      const Pixel bar = pic.at(x, y);
      EXPECT_LT(bar.r + bar.g + bar.b, 60) << x << "," << y;
    }
  }
  EXPECT_TRUE(looks_like(canvas(-420, -140), {0xff, 0xf3, 0xdc}));  // the panel's cream
  EXPECT_TRUE(looks_like(canvas(-200, -95), {0x5c, 0xc4, 0x6b}));   // the bar's fill
  EXPECT_TRUE(looks_like(canvas(250, -95), {0x3a, 0x2b, 0x25}));    // the rest of its track
  EXPECT_TRUE(looks_like(canvas(-520, 715), {0x2e, 0x3f, 0x66}));   // the header band
  EXPECT_TRUE(looks_like(canvas(-520, -900), {0x1f, 0x2a, 0x44}));  // the backdrop

  // The title: white letters and the yellow of its markup, in the header band.
  int white = 0, yellow = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < kWindowH; ++y)
    for (int x = 90; x < 630; ++x) {
      const Pixel p = pic.at(x, y);
      colours.insert(static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b));
      if (y >= 130) continue;
      white += p.r > 235 && p.g > 235 && p.b > 235;
      yellow += p.r > 230 && p.g > 180 && p.g < 230 && p.b < 110;
    }
  EXPECT_GT(white, 800);
  EXPECT_GT(yellow, 800);
  EXPECT_GT(colours.size(), 500u);  // a picture, not a flat fill
}

// The first scene loads while the window opens: a scene that cannot load ends the program
// with its reason, the window already open closed again.
TEST_F(ShowcaseTest, AFirstSceneThatCannotLoadEndsTheProgramWithItsReason) {
  const auto log = tmp.path() / "stderr.txt";
  Program p({"--scene", "NoSuchScene", "--frames", "5", "--data-dir", (tmp.path() / "data").string()}, kEnv, log,
            false);
  EXPECT_EQ(p.wait(60), 1);
  EXPECT_NE(read_text(log).find("stackhouse: cannot load scene 'NoSuchScene'"), std::string::npos) << read_text(log);
}

TEST_F(ShowcaseTest, ConsoleClicksTheButtonThroughTheWindow) {
  const auto log = tmp.path() / "stderr.txt";
  const auto shot = tmp.path() / "after.png";
  Program p({"--scene", "Showcase", "--console", "--data-dir", (tmp.path() / "data").string()}, kEnv, log, true);
  EXPECT_EQ(p("click-at 0 -600"), "ok Canvas/TapButton") << read_text(log);
  EXPECT_EQ(p("click-at 100 -650"), "ok Canvas/TapButton");
  EXPECT_EQ(p("get Canvas/TapButton ShowcaseDemo count"), "ok 2");
  EXPECT_EQ(p("text Canvas/Counter"), "ok Taps: <color=#ffd23f>2</color>");
  EXPECT_EQ(p("click-at 0 -900"), "error: no button there");
  EXPECT_EQ(p("screenshot " + shot.string()), "ok");
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(p("screenshot"), "error: usage: screenshot FILE");
  // The end of the input ends the program cleanly.
  p.close_input();
  EXPECT_EQ(p.wait(30), 0) << read_text(log);
}

// A first start makes every shipped sound into the player's cache in the background while
// the game runs, and says nothing about it; the next start finds them there and makes none.
TEST_F(ShowcaseTest, AFirstStartMakesTheSoundsIntoTheCacheAndTheNextKeepsThem) {
  namespace fs = std::filesystem;
  const fs::path recipes = fs::path(STACKHOUSE_TEST_DATA).parent_path().parent_path() / "assets" / "sounds";
  std::set<std::string> shipped;
  for (const auto& f : fs::directory_iterator(recipes))
    if (f.path().extension() == ".sfx") shipped.insert(f.path().stem().string());
  ASSERT_GT(shipped.size(), 20u);
  const fs::path cache = tmp.path() / "cache" / "stackhouse" / "sounds";
  auto env = kEnv;
  env.emplace_back("XDG_CACHE_HOME", (tmp.path() / "cache").string());
  auto made = [&] {
    std::map<std::string, fs::file_time_type> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(cache, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".snd") files[it->path().stem().string()] = fs::last_write_time(it->path());
    return files;
  };
  std::map<std::string, fs::file_time_type> first;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    const auto log = tmp.path() / ("stderr" + std::to_string(start) + ".txt");
    Program p({"--scene", "GamePlay", "--console", "--data-dir", (tmp.path() / "data").string()}, env, log, true);
    EXPECT_EQ(p("time").rfind("ok", 0), 0u) << read_text(log);
    // Real time for the sounds to be made (well under a second of one core).
    for (int i = 0; i < 600 && made().size() < shipped.size(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    p.close_input();
    EXPECT_EQ(p.wait(30), 0) << read_text(log);
    const auto files = made();
    std::set<std::string> names;
    for (const auto& [name, at] : files) names.insert(name);
    EXPECT_EQ(names, shipped);
    EXPECT_EQ(read_text(log), "") << "the game spoke on the terminal";
    if (start == 0)
      first = files;
    else
      EXPECT_EQ(files, first) << "the second start made sounds again";
  }
}

// With a GL, a picture with clear margins keeps only the rectangle round what paints in
// its texture. Drawn scaled, turned, mirrored and between pixels, it looks as the whole
// picture does (STACKHOUSE_WHOLE_TEXTURES=1 keeps every texture whole).
TEST_F(ShowcaseTest, PicturesCutToWhatTheyPaintLookAsTheWholeOnesDo) {
  // The game's assets, and a scene of its own: customers' hats and shoes drawn every way.
  const auto assets = tmp.path() / "assets";
  std::filesystem::create_directories(assets / "scenes");
  for (const auto& e : std::filesystem::directory_iterator(STACKHOUSE_ASSETS_DIR))
    if (e.path().filename() != "scenes")
      std::filesystem::create_directory_symlink(e.path(), assets / e.path().filename());
  std::string objects;
  const char* places[] = {"size=\"678,464\" pos=\"-250,500\"", "size=\"600,410\" pos=\"250.3,480.6\"",
                          "size=\"678,464\" pos=\"-240,-20\" rotation=\"12\"",
                          "size=\"520,356\" pos=\"260,-40\" rotation=\"-33.5\"",
                          "size=\"400,400\" pos=\"-250,-520\" scale=\"-1,1\""};
  const char* sprites[] = {"characters/look01/upAccessory", "characters/look04/upAccessory",
                           "characters/look02/upAccessory", "characters/look04/downAccessory",
                           "characters/look01/downAccessory"};
  for (int i = 0; i < 5; ++i)
    objects += std::string("<object name=\"P") + std::to_string(i) + "\" " + places[i] + "><image sprite=\"" +
               sprites[i] + "\"/></object>";
  std::ofstream(assets / "scenes" / "Cut.xml")
      << "<scene name=\"Cut\"><object name=\"Canvas\" stretch=\"1\"><image color=\"#305070\"/>" << objects
      << "</object></scene>";
  std::string shot[2];
  for (int whole = 0; whole < 2; ++whole) {
    shot[whole] = (tmp.path() / (whole ? "whole.png" : "cut.png")).string();
    const auto log = tmp.path() / "stderr.txt";
    auto env = kEnv;
    if (whole) env.emplace_back("STACKHOUSE_WHOLE_TEXTURES", "1");
    Program p({"--assets", assets.string(), "--scene", "Cut", "--frames", "10", "--screenshot", shot[whole],
               "--data-dir", (tmp.path() / "data").string()},
              env, log, false);
    ASSERT_EQ(p.wait(90), 0) << read_text(log);
  }
  Picture cut(shot[0]), whole(shot[1]);
  ASSERT_TRUE(cut.ok() && whole.ok()) << IMG_GetError();
  int differ = 0, painted = 0, most = 0;
  for (int y = 0; y < kWindowH; ++y)
    for (int x = 0; x < kWindowW; ++x) {
      const Pixel a = cut.at(x, y), b = whole.at(x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      differ += d > 0;
      most = std::max(most, d);
      painted += b.r != 0x30 || b.g != 0x50 || b.b != 0x70;
    }
  EXPECT_GT(painted, 20000) << "the hats and shoes are drawn";
  // The GL's texture coordinates, taken from a smaller rectangle, round differently in a
  // few pixels by one level at most (19 of about 90,000 here).
  EXPECT_LE(differ, painted / 1000);
  EXPECT_LE(most, 1);
}

}  // namespace
}  // namespace sh::test

#endif  // STACKHOUSE_HAS_SDL
