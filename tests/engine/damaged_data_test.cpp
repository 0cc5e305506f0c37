// Damaged data files, each read by the reader it belongs to: every one is refused with
// the file, the line where one is known, and what is wrong, never a crash or a game that
// quietly plays something else.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/game_registry.h"
#include "engine/scene_file.h"
#include "state/CharacterParser.h"
#include "state/LevelsParser.h"
#include "tests/engine/harness.h"
#include "tests/support/game_reset.h"
#include "tools/synth/synth_lib.h"
#ifdef STACKHOUSE_HAS_SDL
#include "engine/sdl/sprite_cache.h"
#endif

namespace sh::test {
namespace {

// A scratch assets folder: the readers find templates, animations and recipes in it.
struct Scratch {
  // The assets folder is one setting for the whole process, so the old value is kept before it is
  // replaced. The subfolders must exist before write is called, since opening a file does not
  // create them.
  Scratch() {
    for (const char* sub : {"scenes", "templates", "animations", "sounds"})
      std::filesystem::create_directories(dir.path() / sub);
    old = assets_dir();
    set_assets_dir(dir.path().string());
  }
  // The body of a destructor runs before the members are destroyed, so the setting points back to
  // the old folder while dir still exists.
  ~Scratch() { set_assets_dir(old); }
  // The stream is a temporary that closes at the end of the statement, so a reader called next
  // finds the whole text in the file.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir.path() / rel) << text; }
  TempDir dir;
  std::string old;
};

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Error text of each reader for one input.
std::string SceneError(Scratch&, const std::string& text) {
  // The Scratch argument is unused here; it is there so that the readers share one signature and
  // fit in one table.
  std::string error;
  EXPECT_EQ(parse_scene_text(text, "Scene.xml", error), nullptr) << "the scene was accepted";
  return error;
}

// The input is a file the scene uses: "templates/T.xml" or "animations/Tray.xml"
// written before the scene that names it is read.
std::function<std::string(Scratch&, const std::string&)> UsedFile(std::string rel, std::string scene) {
  // Captured by value: the returned function is called long after UsedFile has ended, when
  // references to its parameters would dangle.
  return [rel, scene](Scratch& s, const std::string& text) {
    s.write(rel, text);
    return SceneError(s, scene);
  };
}

// The scene is read and built: field values are checked as the objects get them.
std::string BuiltSceneError(Scratch&, const std::string& text) {
  std::string error;
  auto tmpl = parse_scene_text(text, "Scene.xml", error);
  // Text that does not parse has nothing to build, so the parser's error is the answer.
  if (!tmpl) return error;
  Harness h;
  SceneBuilder builder(h.world(), *tmpl);
  builder.build(0, nullptr);
  // The error of a refused field is collected here, after build has made the objects, and not by
  // build's own return.
  builder.finish(error);
  // Looks at the components of the root objects and expects a load error on each. A scene for this
  // reader should therefore have its faulty component on a root, with no sound component beside
  // it.
  for (auto& root : builder.roots())
    for (const auto& c : root->components())
      if (c->load_error().empty()) ADD_FAILURE() << "the component does not know its field was refused";
  return error;
}

std::string Logged(const std::function<void()>& read) {
  // The capture must be in place before read runs, since the table readers report through the log
  // and not through a result.
  LogCapture log;
  read();
  std::string all;
  for (const std::string& line : log.lines()) all += line + "\n";
  return all;
}

std::string LevelTableError(Scratch&, const std::string& text) {
  // Class fields outlive a case, so they are reset before a table is read; otherwise one case
  // could start from what another left.
  game::test::ResetGameClassFields();
  return Logged([&] { game::LevelsParser::ParseText(text, "Levels/Levels"); });
}

std::string CustomerTableError(Scratch&, const std::string& text) {
  game::test::ResetGameClassFields();
  return Logged([&] { game::CharacterParser::ParseText(text, "Characters/Characters"); });
}

// This reader works on a file, so the text is written first. A fault arrives as an exception; a
// recipe that loads gives "(built)", which matches no expected text and so fails the case.
std::string RecipeFileError(Scratch& s, const std::string& text) {
  s.write("sounds/Coins.sfx", text);
  try {
    synth::load_recipe(s.dir.path() / "sounds" / "Coins.sfx");
  } catch (const synth::RecipeError& e) {
    return e.what();
  }
  return "(built)";
}

#ifdef STACKHOUSE_HAS_SDL
std::string SvgError(Scratch&, const std::string& text) {
  float w = 0, h = 0;
  std::string error;
  // A size that is accepted fails here at once, even before its message is compared.
  EXPECT_FALSE(sdl::svg_pixel_size(text, w, h, error));
  return error;
}
#endif

// The level table with levels 1 to 60, one per line (level n on line n + 1), `edit`
// changing the row text of any level.
std::string Levels(const std::function<std::string(int, std::string)>& edit = {}) {
  // The opening tag takes the first line, which puts level n on line n + 1. Goals are 60 + n, so
  // level 3 has 63 and level 60 has 120; the edits below search for those very numbers.
  std::string out = "<xml>\n";
  for (int n = 1; n <= 60; ++n) {
    std::string row =
        "<level number=\"" + std::to_string(n) + "\"><goal>" + std::to_string(60 + n) +
        "</goal><unlockedItem>0</unlockedItem><unlockedTitleWorld1/><unlockedMessageWorld1/>"
        "<unlockedTitleWorld2/><unlockedMessageWorld2/><unlockedTitleWorld3/><unlockedMessageWorld3/></level>";
    if (edit) row = edit(n, row);
    // The line break is added even when edit returns an empty row, so a removed level leaves a
    // blank line and the levels after it keep their line numbers.
    out += row + "\n";
  }
  return out + "</xml>\n";
}

// Changes the first match only. If from is not there, the text comes back unchanged, the table
// stays whole and the case fails for want of an error.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

std::string Nested(int depth) {
  return "<scene name=\"Deep\">" + Repeat("\n<object name=\"A\">", depth) + Repeat("</object>", depth) + "</scene>";
}

TEST(DamagedData, EveryBrokenFileIsNamedWithItsLineAndFault) {
  // Comes before any case is read, because the scenes name game components by class and their
  // fields are checked against those classes.
  register_game_components();
  struct Case {
    const char* what;
    std::function<std::string(Scratch&, const std::string&)> read;
    std::string input;
    // A part of the error and not all of it: some messages start with the path of the scratch
    // folder, which differs between runs.
    std::string expected;
  };
  // The scene does not define the controller it names, so the reader has to look in
  // animations/Tray.xml, the file each animation case writes.
  const std::string kTray = "<scene name=\"S\"><object name=\"T\"><animator controller=\"Tray\"/></object></scene>";
  const Case cases[] = {
      // Nesting: the scene reader would run out of stack long before 10,000.
      {"scene nested 10,000 deep", SceneError, Nested(10000), "Scene.xml:258: objects nest more than 256 deep"},
      {"scene nested 257 deep", SceneError, Nested(257), "Scene.xml:258: objects nest more than 256 deep"},
      {"template that instances itself", UsedFile("templates/Loop.xml", "<scene><instance template=\"Loop\"/></scene>"),
       "<template name=\"Loop\">\n<object name=\"L\">\n<instance template=\"Loop\"/>\n</object>\n</template>\n",
       "Loop.xml: the template instances itself"},
      {"template deep enough only once instanced deep down",
       UsedFile("templates/Tall.xml", "<scene>" + Repeat("\n<object name=\"A\">", 100) +
                                          "\n<instance template=\"Tall\"/>" + Repeat("</object>", 100) + "</scene>"),
       "<template>" + Repeat("<object name=\"B\">", 200) + Repeat("</object>", 200) + "</template>",
       "Scene.xml:102: objects nest more than 256 deep"},
      // An animation file: the fault inside it, not only that the controller is unknown.
      {"animation track with an unknown property", UsedFile("animations/Tray.xml", kTray),
       "<controller name=\"Tray\">\n<state name=\"Idle\">\n<track property=\"posx\" "
       "keys=\"0:1\"/>\n</state>\n</controller>\n",
       "/animations/Tray.xml:3: unknown track property 'posx')"},
      {"animation file cut off", UsedFile("animations/Tray.xml", kTray),
       "<controller name=\"Tray\">\n<state name=\"Idle\">", "Tray.xml:2: "},
      {"animation key times going back", UsedFile("animations/Tray.xml", kTray),
       "<controller name=\"Tray\">\n<state name=\"Idle\">\n<track property=\"pos.x\" keys=\"1:0 "
       "0:1\"/>\n</state>\n</controller>\n",
       "Tray.xml:3: key times must not go back"},
      // The kitchen's timing fields as the scene gives them.
      {"level clock of 0 s", BuiltSceneError,
       "<scene><object name=\"LevelTimer\">\n<component class=\"LevelTimer\" counterTime=\"0\"/></object></scene>",
       "Scene.xml:2: LevelTimer.counterTime: must be a whole number from 1 to 3600, got 0"},
      {"patience of half seconds", BuiltSceneError,
       "<scene><object name=\"Bar\"><component class=\"CustomerTimer\" counterTime=\"12.5\"/></object></scene>",
       "Scene.xml:1: CustomerTimer.counterTime: must be a whole number from 1 to 600, got 12.5"},
      // The level table.
      {"goal of 0", LevelTableError,
       Levels([](int n, std::string r) { return n == 3 ? Replace(r, "<goal>63<", "<goal>0<") : r; }),
       "Levels/Levels:4: goal 0 is below 1; level 3 cannot be played"},
      {"negative unlocked item", LevelTableError,
       Levels([](int n, std::string r) { return n == 7 ? Replace(r, "<unlockedItem>0<", "<unlockedItem>-2<") : r; }),
       "Levels/Levels:8: unlockedItem -2 is below 0; level 7 cannot be played"},
      {"goal split by a comment is one number", LevelTableError,
       Levels([](int n, std::string r) { return n == 9 ? Replace(r, "<goal>69<", "<goal>6<!--x-->9 0<") : r; }),
       "Levels/Levels:10: goal '69 0' is not a whole number; level 9 cannot be played"},
      {"number given twice", LevelTableError,
       Levels([](int n, std::string r) { return n == 5 ? Replace(r, "number=\"5\"", "number=\"4\"") : r; }),
       "Levels/Levels:6: level 4 is given twice (also on line 5); level 4 cannot be played"},
      {"row gone", LevelTableError, Levels([](int n, std::string r) { return n == 12 ? std::string() : r; }),
       "Levels/Levels: no row for level 12; it cannot be played"},
      {"table cut short", LevelTableError, Levels([](int n, std::string r) { return n > 40 ? std::string() : r; }),
       "Levels/Levels: no row for levels 41 to 60; they cannot be played"},
      {"number that is no number", LevelTableError,
       Levels([](int n, std::string r) { return n == 2 ? Replace(r, "number=\"2\"", "number=\"two\"") : r; }),
       "Levels/Levels:3: number 'two' is not a whole number; the row is left out"},
      {"number past the last level", LevelTableError,
       Levels([](int n, std::string r) { return n == 60 ? Replace(r, "number=\"60\"", "number=\"1725476547\"") : r; }),
       "Levels/Levels:61: level 1725476547 is past the last level of a world (60); the row is left out"},
      {"level without a goal", LevelTableError,
       Levels([](int n, std::string r) { return n == 60 ? Replace(r, "<goal>120</goal>", "") : r; }),
       "Levels/Levels:61: <level> has no <goal>; level 60 cannot be played"},
      // The customer table.
      {"negative tip", CustomerTableError,
       "<xml>\n<character name=\"A\">\n<maxtip>-5</maxtip><patience>12</patience></character></xml>",
       "Characters/Characters:3: maxtip -5 is below 0; the customer table stops before customer type 0"},
      {"patience of 0", CustomerTableError,
       "<xml>\n<character name=\"A\"><maxtip>5</maxtip><patience>12</patience></character>\n"
       "<character name=\"B\"><maxtip>5</maxtip>\n<patience>0</patience></character></xml>",
       "Characters/Characters:4: patience 0 is below 1; the customer table stops before customer type 1"},
      {"customer without a name", CustomerTableError,
       "<xml>\n\n<character><maxtip>5</maxtip><patience>12</patience></character></xml>",
       "Characters/Characters:3: <character> has no attribute \"name\""},
      // Sound recipes cut off: what is left would build as some other sound.
      {"recipe cut inside a setting", RecipeFileError, "tone wave=square freq=987.8 dur=0.07\ntone wave=square freq=13",
       "Coins.sfx:2: the file ends inside this line: it looks cut off"},
      {"recipe cut after a command", RecipeFileError, "tone wave=square freq=987.8 dur=0.07\n# the hop\ntone",
       "Coins.sfx:3: the file ends inside this line: it looks cut off"},
#ifdef STACKHOUSE_HAS_SDL
      // Picture sizes the sprite cache scales by.
      {"SVG of infinite width", SvgError, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"inf\" height=\"40\">",
       "width=\"inf\" is not a picture size (1 to 16384 px)"},
      {"SVG of microscopic height", SvgError, "<svg width=\"40px\" height=\"1e-40px\">",
       "height=\"1e-40px\" is not a picture size (1 to 16384 px)"},
      {"SVG of zero width", SvgError, "<svg width=\"0\" height=\"40\">", "width=\"0\" is not a picture size"},
      {"SVG too big to rasterise", SvgError, "<svg width=\"40\" height=\"1e9\">",
       "height=\"1e9\" is not a picture size"},
#endif
  };
  for (const Case& c : cases) {
    // Adds the name of the case to any failure below, including those raised inside a reader,
    // which cannot tell which row called it.
    SCOPED_TRACE(c.what);
    // A new folder for each case: several write the same Tray.xml, and a case must not find a file
    // written by another.
    Scratch scratch;
    const std::string error = c.read(scratch, c.input);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "error: " << error;
  }
  std::string error;
  // The other side of the limit: 256 levels must still load, so a check that is off by one fails
  // either here or in the 257 case.
  EXPECT_NE(parse_scene_text(Nested(256), "Scene.xml", error), nullptr) << "256 deep is allowed: " << error;
}

}  // namespace
}  // namespace sh::test
