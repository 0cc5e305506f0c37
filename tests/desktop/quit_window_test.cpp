// The window quitting early in a first start, while the sprite workers rasterise and the
// sounds are being made: the log ends with the quit save, the store is closed with what the
// quit wrote, and the caches hold only whole files (the work given up leaves no half-written
// file behind), whether the program ends at once or through its whole teardown.
#ifdef STACKHOUSE_HAS_SDL
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/desktop/window_program.h"
#include "tests/engine/harness.h"
#include "tests/support/console_process.h"

namespace sh::test {
namespace {

namespace fs = std::filesystem;

struct Ending {
  const char* name;
  bool full_teardown;
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class WindowQuit : public ::testing::TestWithParam<Ending> {};

TEST_P(WindowQuit, EarlyInAFirstStartLeavesOnlyWholeFiles) {
  TempDir tmp;
  const fs::path data = tmp.path() / "data", cache = tmp.path() / "cache", log = tmp.path() / "log.txt";
  auto env = kEnv;
  env.emplace_back("XDG_CACHE_HOME", cache.string());
  if (GetParam().full_teardown) env.emplace_back("STACKHOUSE_FULL_EXIT", "1");
  for (const int frames : {2, 12, 25}) {
    SCOPED_TRACE("quit after " + std::to_string(frames) + " frames");
    Program p(
        {"--scene", "GamePlay", "--frames", std::to_string(frames), "--data-dir", data.string(), "--log", log.string()},
        env, tmp.path() / "stderr.txt", false);
    ASSERT_EQ(p.wait(30), 0) << read_text(tmp.path() / "stderr.txt");
    std::string text = read_text(log);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    EXPECT_TRUE(std::regex_search(text.substr(text.rfind('\n') + 1), std::regex(R"(^progress saved at quit at )")))
        << text;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3-wal"));
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(cache, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      EXPECT_EQ(it->path().filename().string().find(".tmp"), std::string::npos) << it->path();
  }
  game::test::ConsoleProcess after({"--data-dir", data.string(), "--scene", "GamePlay"});
  EXPECT_EQ(after("pref-has VremeQuit"), "ok 1");
  after.finish();
}

INSTANTIATE_TEST_SUITE_P(Desktop, WindowQuit,
                         ::testing::Values(Ending{"AtOnce", false}, Ending{"ThroughTheTeardown", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sh::test

#endif  // STACKHOUSE_HAS_SDL
