// The generated art: every sprite the game binds by name is there and readable by the
// renderer's SVG loader, and the customer figure and its animator load and fit together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/animation_data.h"
#include "engine/scene_file.h"
#include "kitchen/CharacterChanger.h"
#include "state/Catalogue.h"

namespace sh {
namespace {

// Builds the full list of sprite names from the catalogue and from fixed lists, then opens each
// one as an SVG on disk and checks its size and elements. The customer tests work on the same
// assets: one reads the figure's template as plain XML, the other loads it and the Customer
// controller through the engine's own loaders and matches animator track paths against the
// figure's object paths. The two halves meet in kFigureImages, which names the parts that the
// template has to hold and from which the switching parts are picked.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The catalogue as shipped, read from the assets (these tests run without the engine).
game::Catalogue catalogue() {
  std::ifstream in(assets_dir() + "/resources/Catalogue/Catalogue.xml");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto c = game::Catalogue::Parse(text, "Catalogue.xml", &error);
  // A parse failure is recorded without stopping, because a function that returns a value cannot
  // use ASSERT. The caller then gets an empty catalogue, and its own count check fails as well.
  EXPECT_TRUE(c) << error;
  return c ? *c : game::Catalogue{};
}

// Names are appended without removing duplicates, so the length is a plain sum that the sprite
// test can compare with a formula. A sprite added to a list here needs the same change in that
// formula.
std::vector<std::string> sprite_names() {
  std::vector<std::string> out;
  const game::Catalogue c = catalogue();
  for (int w = 1; w <= 3; ++w) {
    const std::string world = "world" + std::to_string(w) + "/";
    for (const char* d :
         {"bg", "bg_blur", "restaurant", "tray", "plate", "leg", "table", "poster", "button_bg", "table_tile"})
      out.push_back(world + "decor/" + d);
    // The counter's items and their pictures, as the catalogue names them.
    EXPECT_EQ(static_cast<int>(c.ingredients().size()), game::kIngredientCount);
    // Two names per ingredient, the picture in an order and the one on the counter, which gives
    // the 28 per world in the expected count.
    for (const game::CatalogueIngredient& i : c.ingredients()) {
      out.push_back(game::WorldSprite(i.order, w));
      out.push_back(game::WorldSprite(i.counter, w));
    }
    for (const game::CatalogueSide& s : c.sides()) out.push_back(game::WorldSprite(s.sprite, w));
  }
  for (const char* u : {"lock",        "hint_arrow",   "correct",       "wrong",       "coin",
                        "star",        "star_empty",   "clock",         "bar_bg",      "bar_fill",
                        "pause",       "panel",        "ribbon",        "pill",        "pill_green",
                        "pill_red",    "bubble",       "backdrop",      "boost_hints", "boost_tipmaster",
                        "boost_happy", "power_freeze", "power_addtime", "ice",         "smoke",
                        "sparkle",     "logo",         "judge1",        "judge2",      "judge3",
                        "judges_desk", "drum",         "podium",        "cloche",      "undo",
                        "clapper"})
    out.push_back(std::string("ui/") + u);
  for (int i = 1; i <= 4; ++i) out.push_back("tips/tip" + std::to_string(i));
  // Looks run from 00 to 20 and are padded by two(), so look 7 gives "characters/look07/head".
  // With 25 parts each that makes 525 names.
  for (int look = 0; look < 21; ++look)
    for (const char* p : {"head",          "body",        "upperArm",    "lowerArm",         "neck",
                          "fist1",         "fist2",       "leg",         "eyeOutlineNormal", "eyeWhiteNormal",
                          "eyeOutlineMad", "eyeWhiteMad", "eyeLidOpen",  "eyeLidClosed",     "mouthSad",
                          "mouthNormal",   "mouthMad",    "mouthHappy",  "eyeBall",          "eyeBag",
                          "eyeBrown",      "nose",        "whiteCircle", "downAccessory",    "upAccessory"})
      out.push_back("characters/look" + two(look) + "/" + p);
  return out;
}

// The figure's 43 image elements, as the customer's appearance dresses them.
const std::vector<std::string> kFigureImages(game::CharacterChanger::FigurePartNames().begin(),
                                             game::CharacterChanger::FigurePartNames().end());

// What SDL2_image's SVG reader draws; anything else (text, filters, masks, CSS) is lost.
const std::set<std::string> kDrawable = {"svg",     "defs",    "g",        "path", "rect",           "circle",
                                         "ellipse", "polygon", "polyline", "line", "linearGradient", "radialGradient",
                                         "stop"};

std::string template_path() { return assets_dir() + "/templates/CustomerFigure.xml"; }

TEST(ArtSprites, EveryBoundSpriteIsAnSvgWithASizeAndOnlyDrawableElements) {
  const std::vector<std::string> names = sprite_names();
  // Per world 10 decor names, 28 for ingredients and 4 side foods, so 126 for three worlds; then
  // 36 ui names, 4 tips and 525 character parts, 691 in all. A shortened list would otherwise pass
  // unnoticed, since the loop checks just what it is given.
  ASSERT_EQ(names.size(), 3u * (10 + 28 + 4) + 27 + 9 + 4 + 21u * 25);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = assets_dir() + "/sprites/" + name + ".svg";
    pugi::xml_document doc;
    const auto r = doc.load_file(path.c_str());
    ASSERT_TRUE(r) << path << ": " << r.description();
    const pugi::xml_node svg = doc.child("svg");
    ASSERT_TRUE(svg);
    EXPECT_FALSE(std::string(svg.attribute("viewBox").value()).empty());
    // A missing attribute reads as 0, so this fails for an absent width as well as for a zero one.
    EXPECT_GT(svg.attribute("width").as_float(), 0.f);
    EXPECT_GT(svg.attribute("height").as_float(), 0.f);
    std::set<std::string> odd;
    // The XPath selects elements at every depth, the root svg included, which is why "svg" itself
    // is in kDrawable. Text and comments are not elements and do not count.
    for (const pugi::xpath_node& x : doc.select_nodes("//*"))
      if (!kDrawable.count(x.node().name())) odd.insert(x.node().name());
    // The message is built only when the expectation fails, so odd.begin() is not dereferenced
    // while the set is empty.
    EXPECT_TRUE(odd.empty()) << "unsupported element <" << *odd.begin() << ">";
  }
}

TEST(ArtCustomer, TemplateNamesEachPartOnceAndUsesOnlyLookZeroSprites) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(template_path().c_str()));
  std::map<std::string, int> count;
  // Objects at any depth are counted by bare name, so two parts of the same name under different
  // parents give 2.
  for (const auto& x : doc.select_nodes("//object")) ++count[x.node().attribute("name").value()];
  // Indexing the map creates a 0 for a name it lacks, so a missing part fails here just as a
  // repeated one does.
  for (const std::string& name : kFigureImages) EXPECT_EQ(count[name], 1) << name;
  for (const auto& x : doc.select_nodes("//image")) {
    const std::string sprite = x.node().attribute("sprite").value();
    // rfind with position 0 tests for a prefix. An image without a sprite gives an empty string
    // and fails too.
    EXPECT_EQ(sprite.rfind("characters/look00/", 0), 0u) << sprite;
    EXPECT_TRUE(std::filesystem::is_regular_file(assets_dir() + "/sprites/" + sprite + ".svg")) << sprite;
  }
}

// Walks the tree depth first and records the path of each descendant relative to def, whose own
// name is left out. With an empty prefix, a child A that holds B gives "A" and "A/B". Siblings of
// the same name fall together into one entry of the set.
void collect_paths(const ObjectDef& def, const std::string& prefix, std::set<std::string>& out) {
  for (const ObjectDef& child : def.children) {
    const std::string path = prefix.empty() ? child.name : prefix + "/" + child.name;
    out.insert(path);
    collect_paths(child, path, out);
  }
}

TEST(ArtCustomer, FigureAndAnimatorLoadAndEveryTrackReachesAPart) {
  std::string error;
  auto figure = parse_template_file(template_path(), error);
  ASSERT_TRUE(figure) << error;
  ASSERT_EQ(figure->roots.size(), 1u);
  EXPECT_EQ(figure->roots[0].name, "CustomerFigure");
  std::set<std::string> paths;
  // Track paths are compared with this set as they stand, so they have to start below
  // CustomerFigure and not with it.
  collect_paths(figure->roots[0], "", paths);

  auto customer = load_controller("Customer", error);
  ASSERT_TRUE(customer) << error;
  EXPECT_EQ(customer->default_state, "CharacterIdle");
  for (const char* s : {"CharacterIdle", "CharacterIArriving", "CharacterNervous", "CharacterMad",
                        "CharacterHappyDeparting", "CharacterMadDeparting"})
    EXPECT_GE(customer->state_index(s), 0) << s;
  // Any mood can follow any other, so each one sets every face part and hand that switches.
  std::vector<std::string> switches;
  for (const std::string& name : kFigureImages) {
    if (name.rfind("Eye", 0) != 0 && name.rfind("mouth", 0) != 0 && name.rfind("hand", 0) != 0) continue;
    // Matches the whole last segment of a path: the slash before the name keeps a part whose name
    // merely ends the same way from being taken.
    for (const std::string& p : paths)
      if (p == name || p.ends_with("/" + name)) switches.push_back(p);
  }
  // Pins 28 switching parts: 20 for the eyes, 4 mouths and 4 hands. Were the list empty, the loop
  // over it below would pass without checking anything.
  ASSERT_EQ(switches.size(), 20u + 4u + 4u);
  for (const AnimState& st : customer->states) {
    std::set<std::string> set_active;
    for (const Track& t : st.tracks) {
      // Track paths are plain strings, so renaming or moving a part in the template breaks the
      // match here.
      EXPECT_TRUE(paths.count(t.path)) << st.name << ": " << t.path;
      if (t.property == TrackProperty::active) set_active.insert(t.path);
    }
    for (const std::string& s : switches) EXPECT_TRUE(set_active.count(s)) << st.name << " leaves " << s;
  }
}

}  // namespace
}  // namespace sh
