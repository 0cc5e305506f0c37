// The program's command line: every option of the README's table is listed by --help and
// accepted, --version names this build's version, and a wrong option is refused with the
// usage line on standard error and status 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"

// POSIX leaves it to the program to declare this; run passes it on so that the child gets the
// test's environment.
extern char** environ;

namespace {

// The status is the raw value from waitpid, to be read through exit_code. It stays -1 when the
// program could not be started.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program to its end with both outputs sent to files, so neither can fill a pipe and
// block it. The directory is named by process id alone and removed before returning, so calls must
// follow one another and not overlap.
Outcome run(std::vector<std::string> args) {
  const auto dir = std::filesystem::temp_directory_path() / ("sh_options_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "out").string(), err = (dir / "err").string();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Standard input is empty, so a program that reads it meets the end of file and does not wait
  // for a terminal.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  args.insert(args.begin(), STACKHOUSE_BINARY);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so the program's name has to be inserted before
  // this loop and args left alone until the spawn. The null added after them ends the list, as
  // posix_spawn requires.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Outcome r;
  pid_t pid = -1;
  if (posix_spawn(&pid, STACKHOUSE_BINARY, &fa, nullptr, argv.data(), environ) == 0) waitpid(pid, &r.status, 0);
  posix_spawn_file_actions_destroy(&fa);
  r.out = ReadWholeFile(out);
  r.err = ReadWholeFile(err);
  std::filesystem::remove_all(dir);
  return r;
}

// Gives -1 for a program killed by a signal or never started, so a crash matches neither the 0 nor
// the 2 the tests expect.
int exit_code(const Outcome& r) { return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1; }

// The options of the README's table ("| `--scene NAME` | ..."), by name.
std::set<std::string> readme_options() {
  const std::string readme =
      ReadWholeFile(std::filesystem::path(STACKHOUSE_TEST_DATA).parent_path().parent_path() / "README.md");
  std::set<std::string> names;
  // Takes only table rows whose first cell opens with an option in backquotes; an option named in
  // running text does not start a match.
  const std::regex row(R"(^\| `(--[a-z-]+)[^|]*\|)");
  const std::regex more(R"(`(--[a-z-]+))");
  std::istringstream lines(readme);
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_search(line, row)) continue;
    // The search starts at 1 to pass the opening bar, so the cut falls at the end of the first
    // cell. From "| `--a`, `--b N` | see `--c` |" come --a and --b, while --c in the description
    // is left out.
    const std::string first_cell = line.substr(0, line.find('|', 1));
    for (std::sregex_iterator it(first_cell.begin(), first_cell.end(), more), end; it != end; ++it)
      names.insert((*it)[1]);
  }
  return names;
}

TEST(CommandLine, HelpListsEveryOptionOfTheReadme) {
  const Outcome help = run({"--help"});
  ASSERT_EQ(exit_code(help), 0);
  // rfind with position 0 can match only at the start, so the usage line must come first.
  EXPECT_EQ(help.out.rfind("usage: stackhouse [options]\n", 0), 0u) << help.out;
  const std::set<std::string> options = readme_options();
  // Without this floor, a README whose table changed its form would give an empty set, and the
  // loop below would pass without checking a single option.
  ASSERT_GE(options.size(), 10u) << "the README's option table was not found";
  for (const std::string& o : options)
    EXPECT_NE(help.out.find("  " + o), std::string::npos) << o << " is not in --help";
  for (const char* o : {"--help", "--version", "--verbose"})
    EXPECT_TRUE(options.count(o)) << o << " is missing from the README's table";
}

TEST(CommandLine, VersionNamesThisBuild) {
  const Outcome v = run({"--version"});
  EXPECT_EQ(exit_code(v), 0);
  EXPECT_EQ(v.out, std::string("stackhouse ") + STACKHOUSE_VERSION + "\n");
  EXPECT_EQ(v.err, "");
}

TEST(CommandLine, WrongOptionsAreRefusedWithTheUsageLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The first two cases also require the usage line right after the message. The others look for
  // their message alone.
  const std::vector<Case> cases = {
      {{"--bogus"}, "stackhouse: unknown option '--bogus'\nusage: stackhouse [options]"},
      {{"headless"}, "stackhouse: unknown option 'headless'\nusage: stackhouse [options]"},
      {{"--scene"}, "stackhouse: --scene needs a scene name"},
      {{"--frames", "many"}, "stackhouse: bad value for --frames"},
      {{"--step", "0"}, "stackhouse: --step must be between 0 and 1 second"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(exit_code(r), 2) << c.args[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << ": " << r.err;
    // The complaint belongs on standard error only, so a script reading the output gets nothing
    // from a refused command.
    EXPECT_EQ(r.out, "") << c.args[0];
  }
  // A refused command line leaves no log file behind, even when --log came first (or took
  // the next option for its file name).
  const auto log = std::filesystem::temp_directory_path() / ("sh_options_log_" + std::to_string(getpid()));
  // In both lists the wrong part comes after a complete --log, so the file may be opened only once
  // the whole line has been accepted.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--log", log.string(), "--bogus"},
                                               std::vector<std::string>{"--log", log.string(), "--step", "0"}}) {
    EXPECT_EQ(exit_code(run(args)), 2) << args.back();
    EXPECT_FALSE(std::filesystem::exists(log)) << args.back() << ": the log file was made";
    // Clears a file a failing case made, so that the next case is judged on its own.
    std::filesystem::remove(log);
  }
}

// The two runs differ only in --verbose, so the empty standard error of the first comes from the
// log being held back, not from a run with nothing to log.
TEST(CommandLine, TheTerminalHearsOnlyWarningsUnlessAsked) {
  // Both runs share this directory, so the second starts from whatever the first left in it.
  const auto data = std::filesystem::temp_directory_path() / ("sh_options_data_" + std::to_string(getpid()));
  const Outcome quiet = run({"--headless", "--scene", "GamePlay", "--frames", "120", "--data-dir", data.string()});
  EXPECT_EQ(exit_code(quiet), 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  const Outcome verbose =
      run({"--headless", "--verbose", "--scene", "GamePlay", "--frames", "120", "--data-dir", data.string()});
  EXPECT_EQ(exit_code(verbose), 0);
  EXPECT_NE(verbose.err, "") << "--verbose shows the whole log";
  std::filesystem::remove_all(data);
}

}  // namespace
