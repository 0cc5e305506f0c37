// Reading a replay file: what a good one holds, and the clear error (file and line) a
// damaged one, or one of another version, is refused with.
#include <gtest/gtest.h>

#include <string>

#include "engine/replay.h"

namespace sh {
namespace {

std::string head(const std::string& version = build_version()) {
  return "stackhouse-replay 1\nversion " + version + "\ncommit " + build_commit() +
         "\nscene GamePlay\nseed 42\nstep 0.0166666675\nset \"GlobalVariables.currentLevel=7\"\nassets \"/opt/my "
         "assets\"\n"
         "store int \"coins\" 120\nstore float \"ChefTimer\" 5400.5\n"
         "store string \"odd\\nkey\\x01\" \"a \\\"quoted\\\" text\"\nclock 2027-01-02 12:00:00\nrun\n";
}

TEST(ReplayFile, ReadsTheStartAndEveryKindOfLine) {
  // The lines are mixed on purpose: input, ad events, a clock change and a console command stand
  // both before and inside frames, so that the checks below can tell which frame the parser gives
  // each one to.
  const std::string text = head() +
                           "a first init \"stackhouse-house\"\n"
                           ". video loaded\n"
                           "f\n"
                           "x \"load MainScene\"\n"
                           "pause 1\n"
                           "c 2027-01-02 12:00:05\n"
                           "e video closed\n"
                           "f 0.02\n"
                           "b\n"
                           "p 0 d 10.5 -20\n"
                           "p 0 w 1 2 0 -1\n"
                           "E inter 1 closed\n"
                           "a second is_ready \"rewardedVideo\" 1\n"
                           "f 0 h\n"
                           "pause 0\n"
                           "q\n";
  std::string error;
  const auto r = parse_replay(text, "run.txt", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->start.scene, "GamePlay");
  EXPECT_EQ(r->start.seed, 42u);
  // The file holds 1/60 written out in decimal; the comparison allows the few last-place steps
  // that reading it back may cost.
  EXPECT_FLOAT_EQ(r->start.step, 1.f / 60.f);
  EXPECT_EQ(r->start.settings, std::vector<std::string>{"GlobalVariables.currentLevel=7"});
  EXPECT_EQ(r->start.assets, "/opt/my assets");
  ASSERT_EQ(r->start.store.size(), 3u);
  EXPECT_EQ(std::get<int>(r->start.store[0].second), 120);
  EXPECT_FLOAT_EQ(std::get<float>(r->start.store[1].second), 5400.5f);
  // The key comes back with a real newline and a real byte 1, not with the backslashes that stand
  // in the file.
  EXPECT_EQ(r->start.store[2].first, "odd\nkey\x01");
  EXPECT_EQ(std::get<std::string>(r->start.store[2].second), "a \"quoted\" text");
  EXPECT_EQ(r->start.clock, "2027-01-02 12:00:00");

  ASSERT_EQ(r->frames.size(), 3u);
  // A bare "f" has no length of its own and takes the start's step, while "f 0.02" overrides it
  // for that one frame.
  EXPECT_FLOAT_EQ(r->frames[0].dt, 1.f / 60.f);
  EXPECT_TRUE(r->frames[0].before.empty());
  EXPECT_FLOAT_EQ(r->frames[1].dt, 0.02f);
  EXPECT_TRUE(r->frames[1].back);
  // What came between two frames goes before the second; what came in a frame, with it.
  EXPECT_EQ(r->frames[1].before, (std::vector<std::string>{"pause 1", "c 2027-01-02 12:00:05", "video closed"}));
  EXPECT_EQ(r->frames[1].during, (std::vector<std::string>{"p 0 d 10.5 -20", "p 0 w 1 2 0 -1", "inter 1 closed"}));
  // "f 0 h" marks its frame as held. The "pause 0" after it has no later frame to go before, so it
  // lands in the replay's own list of what came after.
  EXPECT_TRUE(r->frames[2].held);
  EXPECT_EQ(r->after, std::vector<std::string>{"pause 0"});
  EXPECT_TRUE(r->quit);
  EXPECT_EQ(r->unrecorded, std::vector<std::string>{"run.txt:17: the console's 'load MainScene'"});
  // A line beginning with "." belongs to the ad call above it, so "video loaded" is an effect of
  // the first call and the second call has none.
  ASSERT_EQ(r->ad_calls.size(), 2u);
  EXPECT_EQ(r->ad_calls[0].call, "first init \"stackhouse-house\"");
  EXPECT_EQ(r->ad_calls[0].effects, std::vector<std::string>{"video loaded"});
  EXPECT_EQ(r->ad_calls[1].call, "second is_ready \"rewardedVideo\" 1");
}

// Without a "q" the parse still succeeds and only the quit flag stays false, so a caller has to
// look at the flag to tell a crash from a normal end.
TEST(ReplayFile, AReplayWithoutItsQuitIsACrashReplayAndReads) {
  std::string error;
  const auto r = parse_replay(head() + "f\nf\np 3 d 1 2\n", "crash.txt", error);
  ASSERT_TRUE(r) << error;
  EXPECT_FALSE(r->quit);
  EXPECT_EQ(r->frames.size(), 2u);
}

TEST(ReplayFile, QuotedTextsComeBackAsTheyWere) {
  std::string every;
  // Every byte but 0 is in the text, the quote, the backslash and the newline among them. An
  // unescaped newline would split the store line in two, and a bare quote would end the text
  // early.
  for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
  // There is no commit, step, set or assets line here: a start parses without them, unlike one
  // without its seed.
  const std::string text = "stackhouse-replay 1\nversion " + std::string(build_version()) +
                           "\nscene S\nseed 1\nstore string " + quote_replay_text(every) + " " + quote_replay_text("") +
                           "\nclock 2027-01-02 12:00:00\nrun\n";
  std::string error;
  const auto r = parse_replay(text, "q.txt", error);
  ASSERT_TRUE(r) << error;
  ASSERT_EQ(r->start.store.size(), 1u);
  EXPECT_EQ(r->start.store[0].first, every);
  EXPECT_EQ(std::get<std::string>(r->start.store[0].second), "");
}

// One damaged text and how the parser must refuse it; "what" only names the case when a check
// fails.
struct Damage {
  const char* what;
  std::string text;
  std::string error;  // the whole message begins with this
};

TEST(ReplayFile, ADamagedFileIsRefusedNamingTheFileAndLine) {
  const std::string h = head();
  const int body = 14;  // the first line after "run"
  auto at = [](int line) { return "r.txt:" + std::to_string(line) + ": "; };
  const Damage cases[] = {
      {"empty", "", at(1) + "the file is empty"},
      {"not a replay", "hello\n", at(1) + "not a Stackhouse replay"},
      {"another format", "stackhouse-replay 2\n", at(1) + "a replay of format 2; this game reads format 1"},
      {"another version", head("0.0.1-old"),
       at(2) + "this replay was recorded by Stackhouse 0.0.1-old; this is Stackhouse " + build_version()},
      {"a clock of another shape",
       "stackhouse-replay 1\nversion " + std::string(build_version()) + "\nscene S\nclock 2027-01-02 1:00:00\n",
       at(4) + "'2027-01-02 1:00:00' is not a date and time"},
      {"no seed before run", "stackhouse-replay 1\nversion " + std::string(build_version()) + "\nscene S\nrun\n",
       at(4) + "the replay has no 'seed' line"},
      {"cut in its start", h.substr(0, h.find("clock")), at(11) + "the replay ends before its run"},
      {"a bad stored number", "stackhouse-replay 1\nstore int \"coins\" 12x\n",
       at(2) + "'12x' is not a 32-bit integer"},
      {"an unclosed quote", "stackhouse-replay 1\nset \"GlobalVariables.coins=1\n",
       at(2) + "a quoted text is not closed"},
      {"a frame too long", h + "f\nf 7\n", at(body + 1) + "a frame lasts from 0 to 1 second"},
      {"a frame of words", h + "f soon\n", at(body) + "a frame lasts from 0 to 1 second"},
      {"input before any frame", h + "p 0 d 1 2\n", at(body) + "a pointer event before the first frame"},
      {"a pointer of no kind", h + "f\np 0 x 1 2\n", at(body + 1) + "a pointer event is d, m, u or w"},
      {"a pointer far away", h + "f\np 0 d 1 2e9\n", at(body + 1) + "'2e9' is not a canvas coordinate"},
      {"a pointer not a number", h + "f\np 0 d 1 nan\n", at(body + 1) + "'nan' is not a canvas coordinate"},
      {"an unknown line", h + "f\nzap\n", at(body + 1) + "'zap' is not a line of a replay's run"},
      {"an effect of no call", h + ". video loaded\n", at(body) + "what an ad call did ('.') before any ad call"},
      {"a bad clock", h + "c 2027-02-30 10:00:00\n", at(body) + "'2027-02-30 10:00:00' is not a date and time"},
      {"life after the quit", h + "f\nq\nf\n", at(body + 2) + "nothing comes after the quit"},
  };
  for (const Damage& c : cases) {
    std::string error;
    EXPECT_FALSE(parse_replay(c.text, "r.txt", error)) << c.what;
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // the prefix; the message may go on after it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
  }
}

TEST(ReplayFile, AnotherCommitOfTheSameVersionPlaysWithAWarning) {
  std::string text = head();
  // Swaps the first place where the commit stands, which has to be the "commit" line. A commit
  // that is not in the text would make replace throw.
  text.replace(text.find(build_commit()), std::string(build_commit()).size(), "0123abcd");
  std::string error, warning;
  ASSERT_TRUE(parse_replay(text, "w.txt", error, &warning)) << error;
  EXPECT_EQ(warning.rfind("w.txt:3: recorded by commit 0123abcd, this is " + std::string(build_commit()), 0), 0u)
      << warning;
}

}  // namespace
}  // namespace sh
