/*
 * Builds a small assets tree on disk for each test and asks Resources for names in it, both as
 * text and as a resolved path. Accepted names must load silently, and refused or missing ones must
 * give an empty result and one log line per call. The tree holds real files next to the resources
 * folder and links leading out of it, so a name that escaped would find something to read.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "platform/log.h"

namespace sh {
namespace {

namespace fs = std::filesystem;

// A throwaway assets folder:
//   <tmp>/assets/resources/Levels/Levels.xml, Texts/hello.txt, Texts/rules.json,
//   Texts/README (no extension), both.xml + both.txt, alias.xml -> Levels/Levels.xml,
//   leak.txt -> <tmp>/outside/secret.txt, outdir -> <tmp>/outside
//   <tmp>/assets/x.txt and <tmp>/b.txt (real files just outside the folder)
class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    tmp_ = fs::temp_directory_path() / ("sh_resources_" + std::to_string(std::random_device{}()));
    const fs::path res = tmp_ / "assets" / "resources";
    fs::create_directories(res / "Levels");
    fs::create_directories(res / "Texts");
    fs::create_directories(tmp_ / "outside");
    write(res / "Levels" / "Levels.xml", "<levels/>");
    write(res / "Texts" / "hello.txt", "hello");
    write(res / "Texts" / "rules.json", "{}");
    write(res / "Texts" / "README", "read me");
    write(res / "both.xml", "xml wins");
    write(res / "both.txt", "txt loses");
    write(tmp_ / "assets" / "x.txt", "not a resource");
    write(tmp_ / "b.txt", "not a resource either");
    write(tmp_ / "outside" / "secret.txt", "secret");
    // This link stays within the resources folder and must load, while the two below lead out and
    // must be refused. Links as such are therefore allowed; where they end decides.
    fs::create_symlink(res / "Levels" / "Levels.xml", res / "alias.xml");
    fs::create_symlink(tmp_ / "outside" / "secret.txt", res / "leak.txt");
    fs::create_directory_symlink(tmp_ / "outside", res / "outdir");
  }
  // Removes the links themselves and does not follow them.
  void TearDown() override { fs::remove_all(tmp_); }

  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // reads it. Binary mode keeps the bytes as given.
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  Resources resources() const { return Resources(tmp_ / "assets"); }

  fs::path tmp_;
};

TEST_F(ResourcesTest, LoadsByNameTryingExtensionsInOrder) {
  const Resources res = resources();
  struct Case {
    const char* name;
    const char* text;
  };
  for (const Case& c : {Case{"Levels/Levels", "<levels/>"}, Case{"Levels/Levels.xml", "<levels/>"},
                        Case{"Texts/hello", "hello"}, Case{"Texts/rules", "{}"}, Case{"Texts/README", "read me"},
                        Case{"both", "xml wins"}, Case{"alias", "<levels/>"}}) {
    // A fresh capture per name, so a stray line is blamed on the name that caused it.
    LogCapture log;
    EXPECT_EQ(res.load_text(c.name), c.text) << c.name;
    EXPECT_TRUE(log.lines().empty()) << c.name;
  }
  // Compared in canonical form, since the temporary folder may itself be reached through a link.
  EXPECT_EQ(res.resolve("Texts/hello"), fs::canonical(res.folder() / "Texts" / "hello.txt"));
}

TEST_F(ResourcesTest, RejectedAndMissingNamesLogOneLineNamingThem) {
  const Resources res = resources();
  struct Case {
    // A std::string because one name contains a zero byte: its 9 characters are 4 + 1 + 4. As a C
    // string it would end at "both", which is a valid resource.
    std::string name;
    std::string shown;  // how the log line names it
  };
  // Some of these would hit a real file if they were simply joined to the folder: "../x" with .txt
  // added is assets/x.txt.
  const Case cases[] = {
      {"../x", "\"../x\""},
      {"/etc/passwd", "\"/etc/passwd\""},
      {"a/../../b", "\"a/../../b\""},
      {"Levels/../../x", "\"Levels/../../x\""},
      {"..", "\"..\""},
      {"./both", "\"./both\""},
      {"Levels\\Levels", "\"Levels\\\\Levels\""},
      {"Levels//Levels", "\"Levels//Levels\""},
      {"Levels/", "\"Levels/\""},
      {"", "\"\""},
      {std::string("both\0.txt", 9), "\"both\\x00.txt\""},
      {"leak", "\"leak\""},                    // symlinked file pointing outside
      {"outdir/secret", "\"outdir/secret\""},  // symlinked folder pointing outside
      {"Levels/Nope", "\"Levels/Nope\""},      // simply missing
      {"Levels", "\"Levels\""},                // a folder is not a resource
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(res.load_text(c.name)) << c.shown;
    EXPECT_FALSE(res.resolve(c.name)) << c.shown;
    // load_text and resolve log one line each, which makes two.
    ASSERT_EQ(log.lines().size(), 2u) << c.shown;  // one per call
    EXPECT_NE(log.lines()[0].find(c.shown), std::string::npos) << log.lines()[0];
  }
}

TEST_F(ResourcesTest, SymlinkEscapeIsReportedAsSuch) {
  LogCapture log;
  EXPECT_FALSE(resources().load_text("leak"));
  // The wording sets an escape apart from a file that is merely missing.
  EXPECT_TRUE(log.has_fragment("outside the resources folder")) << (log.lines().empty() ? "" : log.lines()[0]);
}

TEST_F(ResourcesTest, MissingFolderIsAMiss) {
  LogCapture log;
  EXPECT_FALSE(Resources(tmp_ / "nowhere").load_text("Levels/Levels"));
  EXPECT_EQ(log.count("\"Levels/Levels\""), 1);
}

}  // namespace
}  // namespace sh
