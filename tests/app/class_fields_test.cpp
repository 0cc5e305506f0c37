// Every class-level field of the game is known to the registry, so restoring the defaults
// (what tests start each case from) misses none: a field added to a class without a
// binding is found here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "platform/registry.h"

namespace {

TEST(ClassFields, EveryClassLevelFieldOfTheGameHasItsDefaultKept) {
  sh::register_game_components();
  const auto kept = sh::Registry::instance().default_names();
  const std::filesystem::path root = std::filesystem::path(STACKHOUSE_ASSETS_DIR).parent_path();
  // "static inline TYPE NAME = ...;" or "...;" or "{...};" (not functions, not constants).
  const std::regex field(R"(static\s+inline\s+(?!constexpr|const\b)[^;=(]*?\b(\w+)\s*(=|;|\{))");
  int found = 0;
  for (const char* folder : {"state", "kitchen", "championship", "menus", "shell", "audio", "ads", "util"}) {
    if (!std::filesystem::exists(root / folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      const std::string owner = entry.path().stem().string();  // one class per header, named after it
      for (std::sregex_iterator it(source.begin(), source.end(), field), end; it != end; ++it) {
        ++found;
        const std::string name = owner + "." + (*it)[1].str();
        EXPECT_TRUE(std::find(kept.begin(), kept.end(), name) != kept.end())
            << entry.path() << ": " << name << " is not bound (static_field or static_state in " << owner
            << "::bind, or Registry::keep_default)";
      }
    }
  }
  EXPECT_GT(found, 0) << "the scan found no class-level field at all under " << root;
}

}  // namespace
