/*
 * Runs the preference stores through GoogleTest: first a set of rules applied to both MemoryPrefs
 * and SqlitePrefs, then cases for the SQLite file alone. Those mostly follow one path: a fixture
 * makes a temp folder, a store saves and closes, something outside it locks, blocks, fills or
 * damages the file, and another open shows what survived. Closing before reopening matters,
 * because a store that is still open keeps the next one from saving. LogCapture checks that a
 * lasting failure costs one line, not one per save. Cases that need a killed or unprivileged
 * process fork a child and hear back through a pipe. The full-disk switch is shared by the whole
 * process, so its fixture resets it around each test.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/memory_prefs.h"
#include "engine/sqlite_prefs.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace sh {
namespace {
namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  // The process id keeps test programs running side by side apart, and the counter keeps folders
  // made within one process apart.
  TempDir() {
    static std::atomic<int> counter{0};
    // This is null when no test is running, hence the "x" further down.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "stackhouse-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                       (info ? info->name() : "x");
    // The name of a parameterised test holds a slash, as in "DeleteKeyAndDeleteAll/sqlite", which
    // would otherwise make a nested folder.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::temp_directory_path() / name;
    // Process ids are reused, so a run that died early may have left a folder of the same name.
    // Its files must not leak into this test.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Gives an empty string when the file cannot be opened, so a caller comparing two reads should
// know that the file exists.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content of the file. The parent folder must exist already; nothing here
// creates it or reports a failed write.
void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Floats compare bit for bit, so -0 differs from 0 and NaN equals NaN.
bool same_value(const PrefValue& a, const PrefValue& b) {
  // Comparing the held types first is also what makes the std::get<float>(b) below unable to
  // throw.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  // Only values that are not floats get here, and for them the variant's own equality is exact.
  return a == b;
}

// Text for failure messages. Strings give only their length, since one of the tested values is
// 100000 bytes long.
std::string describe(const PrefValue& v) {
  if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) {
    char buf[64];
    // The %a format writes the float in hexadecimal without rounding, so two values that differ in
    // their last bit also differ in the message.
    std::snprintf(buf, sizeof buf, "float %a", static_cast<double>(*f));
    return buf;
  }
  return "string of " + std::to_string(std::get<std::string>(v).size()) + " bytes";
}

// Picks the setter from the type the variant holds, so a table of mixed values can be written in
// one loop.
void set_value(Prefs& p, std::string_view key, const PrefValue& v) {
  if (const int* i = std::get_if<int>(&v))
    p.set_int(key, *i);
  else if (const float* f = std::get_if<float>(&v))
    p.set_float(key, *f);
  else
    p.set_string(key, std::get<std::string>(v));
}

// Runs SQL on the store's file through a connection of its own (another process, as far
// as the store can tell).
class RawDb {
 public:
  // Creates the file if it is missing, but not its folder. The checks are EXPECT because an ASSERT
  // returns from the function, which a constructor does not allow.
  explicit RawDb(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // Waits up to two seconds for a lock held by another connection instead of failing at once
    // with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
  }
  ~RawDb() { sqlite3_close(db_); }
  void exec(const char* sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // SQLite allocates the message, so SQLite must free it. Freeing null, the case when the
    // statement worked, does nothing.
    sqlite3_free(err);
  }

 private:
  sqlite3* db_ = nullptr;
};

// ---- behaviour every store shares, whether it lives on disk or in memory

struct StoreKind {
  // Doubles as the test name's suffix, so it may hold only letters, digits and underscores.
  // PrintTo below makes GoogleTest show it in place of the struct's raw bytes.
  const char* name;
  std::function<std::unique_ptr<Prefs>(const fs::path& dir)> make;
  friend void PrintTo(const StoreKind& k, std::ostream* os) { *os << k.name; }
};

// Each test body runs once per StoreKind and sees only the Prefs interface, so a rule added here
// binds both stores.
class PrefsContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  // Declared before store_, so it is built first and destroyed last: the store closes its file
  // before the folder is removed.
  TempDir dir_;
  std::unique_ptr<Prefs> store_ = GetParam().make(dir_.path());
};

TEST_P(PrefsContract, TypedReadsFallBackOnMissingKeysAndOtherTypes) {
  Prefs& p = *store_;
  p.set_int("lives", 3);
  p.set_float("volume", 0.5f);
  p.set_string("name", "Ada");

  EXPECT_EQ(p.get_int("lives", -1), 3);
  EXPECT_EQ(p.get_float("volume", -1.f), 0.5f);
  EXPECT_EQ(p.get_string("name", "none"), "Ada");

  struct Case {
    const char* key;
  } const wrong_or_missing[] = {{"lives"}, {"volume"}, {"name"}, {"missing"}};
  // Each key is read as every type but its own. "volume" holds a float, so get_int gives -7 and
  // get_string gives "fallback"; "missing" goes through all three reads.
  for (const auto& c : wrong_or_missing) {
    SCOPED_TRACE(c.key);
    std::string_view k = c.key;
    if (k != "lives") {
      EXPECT_EQ(p.get_int(k, -7), -7);
    }
    if (k != "volume") {
      EXPECT_EQ(p.get_float(k, -7.5f), -7.5f);
    }
    if (k != "name") {
      EXPECT_EQ(p.get_string(k, "fallback"), "fallback");
    }
  }
  EXPECT_FALSE(p.get("missing").has_value());
  EXPECT_FALSE(p.has_key("missing"));
  ASSERT_TRUE(p.get("volume").has_value());
  EXPECT_TRUE(same_value(*p.get("volume"), PrefValue(0.5f)));

  // A write replaces the type as well as the value.
  p.set_string("lives", "three");
  // The key now holds a string, so the integer read falls back to -1 rather than finding the old
  // 3.
  EXPECT_EQ(p.get_int("lives", -1), -1);
  EXPECT_EQ(p.get_string("lives"), "three");
}

TEST_P(PrefsContract, KeysAreComparedByteForByte) {
  Prefs& p = *store_;
  p.set_int("maxLevelWorld1", 4);
  // The trailing space makes this a second key. A store that trimmed keys would overwrite the 4
  // with 9.
  p.set_int("maxLevelWorld1 ", 9);
  EXPECT_EQ(p.get_int("maxLevelWorld1"), 4);
  EXPECT_EQ(p.get_int("maxLevelWorld1 "), 9);
  EXPECT_FALSE(p.has_key(" maxLevelWorld1"));
  EXPECT_FALSE(p.has_key("MaxLevelWorld1"));
  p.delete_key("maxLevelWorld1 ");
  EXPECT_EQ(p.get_int("maxLevelWorld1"), 4);
  EXPECT_FALSE(p.has_key("maxLevelWorld1 "));
}

TEST_P(PrefsContract, DeleteKeyAndDeleteAll) {
  Prefs& p = *store_;
  p.set_int("a", 1);
  p.set_int("b", 2);
  p.delete_key("a");
  // Deleting a key that was never set must be harmless and leave the other entries alone.
  p.delete_key("never-set");
  EXPECT_FALSE(p.has_key("a"));
  EXPECT_EQ(p.get_int("b"), 2);
  p.delete_all();
  EXPECT_FALSE(p.has_key("b"));
  // The store has to stay usable after delete_all, and the save below must succeed for the store
  // in memory as well.
  p.set_int("c", 3);
  EXPECT_EQ(p.get_int("c"), 3);
  EXPECT_TRUE(p.save());
}

// The last argument builds the suffix, giving names such as
// Stores/PrefsContract.DeleteKeyAndDeleteAll/sqlite, which can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Stores, PrefsContract,
                         ::testing::Values(StoreKind{"memory",
                                                     [](const fs::path&) { return std::make_unique<MemoryPrefs>(); }},
                                           StoreKind{"sqlite",
                                                     [](const fs::path& dir) -> std::unique_ptr<Prefs> {
                                                       return SqlitePrefs::open(dir / "prefs.db");
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the SQLite store on disk

class SqlitePrefsTest : public ::testing::Test {
 protected:
  // For tests that expect a store backed by the file. Tests of a store that cannot reach its file
  // call SqlitePrefs::open directly, as the check here would fail them.
  std::unique_ptr<SqlitePrefs> open() {
    auto p = SqlitePrefs::open(file_);
    EXPECT_FALSE(p->memory_only());
    return p;
  }
  // Entries in the store's folder whose names start with "prefs.db.broken-".
  std::vector<fs::path> broken_files() const {
    // SQLite's -wal and -shm companions are skipped, so one store moved aside counts as one entry
    // however many files went with it. The folder must exist, or the iterator throws.
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(file_.parent_path())) {
      std::string name = e.path().filename().string();
      // An rfind that may start no later than position 0 matches only at the beginning, so this is
      // a test for a prefix.
      if (name.rfind("prefs.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(e.path());
    }
    return found;
  }

  TempDir dir_;
  // Built from dir_, so it must stay declared after it. Neither "player" nor "saves" exists at
  // first, so the first open has to create both.
  fs::path file_ = dir_.path() / "player" / "saves" / "prefs.db";
};

TEST_F(SqlitePrefsTest, EveryTypeAndKeySurvivesReopenExactly) {
  struct Entry {
    std::string key;
    PrefValue value;
  };
  // Explicit lengths keep the bytes after an embedded zero: "a\0b" is 3 bytes and "k\0ey" is 4.
  // The UTF-8 text is split in two because a hex escape takes every hex digit that follows, so
  // "\x9f" directly before "e" would read as one longer escape. NaN is listed because SQLite turns
  // a NaN bound as a double into NULL.
  const std::vector<Entry> entries = {
      {"zero", 0},
      {"negative", -17},
      {"intMin", INT_MIN},
      {"intMax", INT_MAX},
      {"tenth", 0.1f},
      {"third", 1.f / 3.f},
      {"negativeZero", -0.f},
      {"smallestDenormal", std::numeric_limits<float>::denorm_min()},
      {"largest", FLT_MAX},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minusInfinity", -std::numeric_limits<float>::infinity()},
      {"notANumber", std::numeric_limits<float>::quiet_NaN()},
      {"wholeFloat", 2.f},
      {"emptyString", std::string()},
      {"utf8", std::string("Gr\xc3\xb6\xc3\x9f"
                           "e \xe2\x98\x85")},
      {"sqlish", std::string("'); DROP TABLE prefs; --")},
      {"zeroByte", std::string("a\0b", 3)},
      {"long", std::string(100000, 'x')},
      {"maxLevelWorld1", 3},
      {"maxLevelWorld1 ", 7},
      {"MaxLevelWorld1", 9},
      {"", std::string("empty key")},
      {"key'with\"quotes", 1.5f},
      {std::string("k\0ey", 4), 11},
  };
  {
    // The inner block closes this store before the next open, so the values checked below come
    // from the file and not from memory.
    auto p = open();
    for (const auto& e : entries) set_value(*p, e.key, e.value);
    ASSERT_TRUE(p->save());
  }
  auto p = open();
  for (const auto& e : entries) {
    SCOPED_TRACE("key '" + e.key + "'");
    auto got = p->get(e.key);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(same_value(*got, e.value)) << describe(*got) << " vs " << describe(e.value);
  }
  // A key cut at its zero byte would have been stored as "k".
  EXPECT_FALSE(p->has_key("k"));
  EXPECT_EQ(p->get_int("wholeFloat", -1), -1) << "a whole float must come back as a float";
}

TEST_F(SqlitePrefsTest, NothingReachesTheDiskBeforeSave) {
  {
    auto p = open();
    p->set_int("coins", 100);
    ASSERT_TRUE(p->save());
    p->set_int("coins", 250);
    p->set_string("unsaved", "x");
    p->delete_all();
    // delete_all takes the place of the two unsaved sets before it, so what waits is one change,
    // not three.
    EXPECT_EQ(p->pending_changes(), 1);
  }
  auto p = open();
  // The last saved value: neither the 250 nor the delete_all was followed by a save, and closing
  // the store does not save for it.
  EXPECT_EQ(p->get_int("coins"), 100);
  EXPECT_FALSE(p->has_key("unsaved"));
  EXPECT_EQ(p->pending_changes(), 0);
}

TEST_F(SqlitePrefsTest, DeletesReachTheDiskAtSave) {
  {
    auto p = open();
    for (const char* k : {"a", "b", "c"}) p->set_int(k, 1);
    ASSERT_TRUE(p->save());
    p->delete_key("b");
    p->set_int("c", 2);
    p->delete_key("c");  // set then deleted before the save: gone on disk too
    ASSERT_TRUE(p->save());
  }
  {
    auto p = open();
    EXPECT_TRUE(p->has_key("a"));
    EXPECT_FALSE(p->has_key("b"));
    EXPECT_FALSE(p->has_key("c"));
    p->delete_all();
    // Set after delete_all but saved together with it, so the save has to clear the table first
    // and write this key second.
    p->set_int("afterReset", 5);
    ASSERT_TRUE(p->save());
  }
  auto p = open();
  EXPECT_FALSE(p->has_key("a"));
  EXPECT_EQ(p->get_int("afterReset"), 5);
}

TEST_F(SqlitePrefsTest, SaveWritesAllOrNothingAndKeepsChangesPendingOnFailure) {
  auto p = open();
  p->set_int("a", 1);
  p->set_int("b", 2);
  ASSERT_TRUE(p->save());

  // Another connection makes one write of the next save fail, after others have run
  // (keys are written in order: "a", "c" come before "poison").
  {
    RawDb raw(file_);
    // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
    // open. The rows written before "poison" therefore go away only if the store rolls the
    // transaction back.
    raw.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'disk refused'); END");
  }
  p->set_int("a", 10);
  p->delete_key("b");
  p->set_int("c", 3);
  p->set_int("poison", 4);
  p->set_int("z", 5);
  {
    LogCapture log;
    EXPECT_FALSE(p->save());
    EXPECT_EQ(log.count("could not save"), 1);
    EXPECT_TRUE(log.has_fragment(file_.string()));
    EXPECT_TRUE(log.has_fragment("disk refused"));
  }
  EXPECT_EQ(p->get_int("a"), 10);
  // The changes are a, b (a delete), c, poison and z. Those that ran before the failure count too,
  // since their effect was undone.
  EXPECT_EQ(p->pending_changes(), 5);
  {
    // p is still open, so this is a second copy that reads the file but may not save. It sees what
    // is on disk, a = 1, while p holds 10 in memory.
    auto other = open();
    EXPECT_EQ(other->get_int("a"), 1);
    EXPECT_EQ(other->get_int("b"), 2);
    EXPECT_FALSE(other->has_key("c"));
  }

  // The temporary connection closes at the end of this statement, so it is out of the way when the
  // save is tried again.
  RawDb(file_).exec("DROP TRIGGER refuse");
  EXPECT_TRUE(p->save());
  EXPECT_EQ(p->pending_changes(), 0);
  // Releases the file, so the values below come from a fresh read of it.
  p.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->get_int("a"), 10);
  EXPECT_FALSE(reopened->has_key("b"));
  EXPECT_EQ(reopened->get_int("c"), 3);
  EXPECT_EQ(reopened->get_int("poison"), 4);
  EXPECT_EQ(reopened->get_int("z"), 5);
}

TEST_F(SqlitePrefsTest, BusyFileIsLeftAloneAndTheStoreRunsFromMemory) {
  {
    auto p = open();
    p->set_int("coins", 70);
    ASSERT_TRUE(p->save());
  }
  const std::string before = read_bytes(file_);
  RawDb holder(file_);
  // In WAL mode an exclusive transaction alone still lets other connections read. Exclusive
  // locking mode, set before this connection first touches the file, shuts them out as well.
  holder.exec("PRAGMA locking_mode=EXCLUSIVE");
  holder.exec("BEGIN EXCLUSIVE");

  LogCapture log;
  auto p = SqlitePrefs::open(file_);
  EXPECT_TRUE(p->memory_only());
  EXPECT_TRUE(log.has_fragment("progress will not be saved"));
  // A locked file must not be mistaken for a damaged one: moving it aside would take it away from
  // the program that is using it.
  EXPECT_TRUE(broken_files().empty());
  EXPECT_EQ(read_bytes(file_), before);
  p->set_int("coins", 71);
  EXPECT_EQ(p->get_int("coins"), 71);
  EXPECT_FALSE(p->save());
}

TEST_F(SqlitePrefsTest, NoPlaceForAFileGivesAMemoryOnlyStoreThatCreatesItOnceItCan) {
  // The store's folder is taken by a plain file.
  fs::create_directories(file_.parent_path().parent_path());
  // With a file where "saves" should be, the folder cannot be created, whatever rights the test
  // runs with.
  write_bytes(file_.parent_path(), "not a folder");

  LogCapture log;
  auto p = SqlitePrefs::open(file_);
  ASSERT_TRUE(p->memory_only());
  EXPECT_EQ(p->save_status(), SaveStatus::cannot_save);
  EXPECT_EQ(log.count("progress cannot be saved"), 1);
  EXPECT_TRUE(log.has_fragment(file_.string()));
  p->set_float("volume", 0.25f);
  p->set_int("coins", 40);
  EXPECT_EQ(p->get_float("volume"), 0.25f);
  // Drops the line logged at the start, so the check after the two failed saves sees only what
  // they add.
  log.clear();
  EXPECT_FALSE(p->save());
  EXPECT_FALSE(p->save());
  // GoogleTest evaluates the streamed message only when the check fails, so lines()[0] is not read
  // while the list is empty.
  EXPECT_TRUE(log.lines().empty()) << "the start already said so: " << log.lines()[0];
  EXPECT_EQ(read_bytes(file_.parent_path()), "not a folder");

  // Once there is room, everything in memory goes into the new file.
  fs::remove(file_.parent_path());
  fs::create_directories(file_.parent_path());
  // The same store object recovers: save tries the file again and writes both values set while
  // there was none.
  EXPECT_TRUE(p->save());
  EXPECT_EQ(p->save_status(), SaveStatus::saving);
  EXPECT_EQ(log.count("works again"), 1);
  p.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->get_int("coins"), 40);
  EXPECT_EQ(reopened->get_float("volume"), 0.25f);
}

TEST_F(SqlitePrefsTest, IntegersBeyond32BitsAreReadAsTheNearestOneNotDropped) {
  fs::create_directories(file_.parent_path());
  {
    auto p = open();
    p->set_int("tutorialPassed", 1);
    ASSERT_TRUE(p->save());
  }
  // 1099511627776 is 2 to the power 40, far above INT_MAX (2147483647). SQLite stores 64-bit
  // integers, so the file can hold it although set_int could not have written it.
  RawDb(file_).exec("INSERT INTO prefs VALUES ('coins', 1099511627776), ('debt', -1099511627776)");
  LogCapture log;
  auto p = open();
  ASSERT_TRUE(p->has_key("coins")) << "a key out of range must not look absent";
  EXPECT_EQ(p->get_int("coins"), INT_MAX);
  EXPECT_EQ(p->get_int("debt"), INT_MIN);
  EXPECT_EQ(p->get_int("tutorialPassed"), 1);
  // One line for each clamped key, "coins" and "debt". "tutorialPassed" is in range and adds none.
  EXPECT_EQ(log.count("beyond a 32-bit integer"), 2);
  EXPECT_EQ(p->pending_changes(), 0) << "reading alone writes nothing";
}

TEST_F(SqlitePrefsTest, SecondCopyOfTheGameReadsTheProgressAndNeverWritesIt) {
  auto first = open();
  first->set_int("coins", 500);
  first->set_string("AllLevels", "3!2!0");
  ASSERT_TRUE(first->save());
  EXPECT_EQ(first->save_status(), SaveStatus::saving);

  LogCapture log;
  auto second = SqlitePrefs::open(file_);
  EXPECT_EQ(second->save_status(), SaveStatus::already_running);
  EXPECT_EQ(log.count("another copy of the game is running"), 1);
  EXPECT_EQ(second->get_int("coins"), 500);
  EXPECT_EQ(second->get_string("AllLevels"), "3!2!0");

  // These changes stay in the second copy's memory. Written out, they would wipe the 500 coins the
  // first copy saved.
  second->set_int("coins", 0);
  second->delete_all();
  EXPECT_FALSE(second->save());
  first->set_int("coins", 650);
  EXPECT_TRUE(first->save()) << "the second copy must not hold the file";
  first.reset();
  // Even once the first copy has quit, this copy did not read its last saves: it keeps
  // out of the file for the rest of its run.
  EXPECT_FALSE(second->save());
  EXPECT_EQ(second->save_status(), SaveStatus::already_running);
  second.reset();

  // The 650 shows that the first copy's last save stands and that nothing the second copy did got
  // into the file.
  auto p = open();
  EXPECT_EQ(p->get_int("coins"), 650);
  EXPECT_EQ(p->get_string("AllLevels"), "3!2!0");
  EXPECT_EQ(p->save_status(), SaveStatus::saving) << "the lock goes with the copy that held it";
}

// A link in the lock file's place (dangling or not) is never followed, so nothing is made
// where it points: the run reads the progress and saves nothing, as a second copy does.
TEST_F(SqlitePrefsTest, ALinkInTheLockFilesPlaceIsNotFollowed) {
  {
    auto first = open();
    first->set_int("coins", 500);
    ASSERT_TRUE(first->save());
  }
  const std::filesystem::path lock = file_.string() + ".lock";
  const std::filesystem::path target = file_.parent_path() / "elsewhere" / "made-by-the-game";
  // Without this folder, opening through the link would fail to create the target even if the link
  // were followed, and the check below would prove nothing.
  std::filesystem::create_directories(target.parent_path());
  // The lock file may remain after the store closes, and a link cannot be created where a file
  // stands.
  std::filesystem::remove(lock);
  std::filesystem::create_symlink(target, lock);

  LogCapture log;
  auto p = SqlitePrefs::open(file_);
  // exists follows links, so this asks about the target. is_symlink further down asks about the
  // link itself.
  EXPECT_FALSE(std::filesystem::exists(target)) << "the link was followed";
  EXPECT_EQ(log.count(".lock is a symbolic link"), 1);
  EXPECT_EQ(p->get_int("coins"), 500);
  p->set_int("coins", 0);
  EXPECT_FALSE(p->save());
  p.reset();
  EXPECT_TRUE(std::filesystem::is_symlink(lock)) << "the link is the player's to remove";
  std::filesystem::remove(lock);
  // With the link gone an ordinary open works again, and the 0 set above has not reached the file.
  EXPECT_EQ(open()->get_int("coins"), 500);
}

// The child opens the store, saves twice, makes one more change without saving, reports
// "saved" through the pipe and spins until the parent kills it.
TEST_F(SqlitePrefsTest, SavedValuesSurviveTheProcessBeingKilled) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must leave through _exit or be killed. Returning would run the rest of the tests
  // twice and remove the temp folder the parent still needs.
  if (child == 0) {
    ::close(fds[0]);
    auto p = SqlitePrefs::open(file_);
    p->set_int("coins", 1234);
    p->set_float("volume", 0.3f);
    p->set_string("name", "Ada");
    // Each failing step has its own exit code, which the parent shows in the status when no report
    // arrives.
    if (!p->save()) ::_exit(2);
    p->set_int("maxLevelWorld1", 6);
    p->set_int("coins", 1300);
    if (!p->save()) ::_exit(3);
    p->set_int("coins", 9999);
    p->set_string("unsaved", "lost");
    if (::write(fds[1], "saved", 5) != 5) ::_exit(4);
    // Writing a volatile counts as a visible effect, so the compiler may not drop the endless
    // loop. The store stays open, with its last two changes unsaved, until the kill.
    volatile std::uint64_t spin = 0;
    for (;;) spin = spin + 1;
  }
  ::close(fds[1]);
  char buf[8] = {};
  pollfd pfd{fds[0], POLLIN, 0};
  // Waits at most 20 seconds, so a stuck child cannot hang the tests. If the child exits early,
  // the pipe reaches its end and read gives 0, which works because the parent has closed its own
  // writing end.
  ssize_t n = ::poll(&pfd, 1, 20000) == 1 ? ::read(fds[0], buf, 5) : -1;
  ::close(fds[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked only after the kill and waitpid, because an ASSERT returns at once and would leave the
  // child spinning.
  ASSERT_EQ(n, 5) << "child never reported; status " << status;
  ASSERT_EQ(std::string(buf, 5), "saved");
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The killed process never closed the store: the saves are only in the WAL.
  EXPECT_TRUE(fs::exists(file_.string() + "-wal"));

  LogCapture log;
  // This open has to recover the two saves from the WAL, and the empty log below shows that it
  // treats doing so as normal.
  auto p = open();
  EXPECT_EQ(p->get_int("coins"), 1300);
  EXPECT_EQ(p->get_float("volume"), 0.3f);
  EXPECT_EQ(p->get_string("name"), "Ada");
  EXPECT_EQ(p->get_int("maxLevelWorld1"), 6);
  EXPECT_FALSE(p->has_key("unsaved"));
  EXPECT_TRUE(log.lines().empty());
}

// ---- a disk that refuses

// SQLite's own file system for this platform, with a switch that makes it behave like a full
// disk: every write, every growth of a file and every growth of the shared-memory index fail
// the way the platform's file system fails when the kernel answers "no space left".
class FullDisk {
 public:
  // The name a store passes to open to run on this file system. Stores that do not name it stay on
  // the platform's own.
  static constexpr const char* kName = "full-disk-for-tests";
  static void set_full(bool full) { full_ = full; }
  static void install() {
    // A static local is initialised once per process, so later calls from other tests only check
    // the stored result and do not register again.
    static bool done = [] {
      real_ = sqlite3_vfs_find(nullptr);
      // Copying the platform's table keeps the entries not replaced below, such as those for
      // deleting files and building full paths, together with the data they rely on.
      vfs_ = *real_;
      vfs_.zName = kName;
      // SQLite allocates this many bytes for each file it opens: the wrapper first, then the
      // platform's own file object right behind it.
      vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
      vfs_.xOpen = &open;
      vfs_.pNext = nullptr;
      // The 0 registers it without making it the default.
      return sqlite3_vfs_register(&vfs_, 0) == SQLITE_OK;
    }();
    ASSERT_TRUE(done);
  }

 private:
  struct File {
    // Must stay the first member: SQLite passes a pointer to it, and real() casts that same
    // pointer back to File.
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose only on a file whose pMethods is set, so this starts as null and is
    // filled in at the end if the real open set its own.
    file->base.pMethods = nullptr;
    // Points just past the wrapper, into the extra room that szOsFile asked for.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = real_->xOpen(real_, name, file->real, flags, out);
    if (file->real->pMethods) {
      // Starting from the real table keeps its version number, which tells SQLite which of the
      // later methods exist. One static table serves every open file, because each function finds
      // its real file through its argument.
      methods_ = *file->real->pMethods;
      methods_.xClose = [](sqlite3_file* g) { return real(g)->pMethods->xClose(real(g)); };
      methods_.xRead = [](sqlite3_file* g, void* b, int n, sqlite3_int64 at) {
        return real(g)->pMethods->xRead(real(g), b, n, at);
      };
      methods_.xWrite = [](sqlite3_file* g, const void* b, int n, sqlite3_int64 at) {
        // The switch is read on each write, not at open, so a test can fill the disk under a store
        // that is already running.
        return full_ ? SQLITE_FULL : real(g)->pMethods->xWrite(real(g), b, n, at);
      };
      methods_.xTruncate = [](sqlite3_file* g, sqlite3_int64 size) {
        sqlite3_int64 now = 0;
        // Only growth fails. With 4096 bytes in the file, a request for 8192 gives SQLITE_FULL,
        // while a cut to 0 goes through, as it would on a real full disk.
        if (full_ && real(g)->pMethods->xFileSize(real(g), &now) == SQLITE_OK && size > now) return SQLITE_FULL;
        return real(g)->pMethods->xTruncate(real(g), size);
      };
      methods_.xSync = [](sqlite3_file* g, int fl) { return real(g)->pMethods->xSync(real(g), fl); };
      methods_.xFileSize = [](sqlite3_file* g, sqlite3_int64* size) {
        return real(g)->pMethods->xFileSize(real(g), size);
      };
      methods_.xLock = [](sqlite3_file* g, int l) { return real(g)->pMethods->xLock(real(g), l); };
      methods_.xUnlock = [](sqlite3_file* g, int l) { return real(g)->pMethods->xUnlock(real(g), l); };
      methods_.xCheckReservedLock = [](sqlite3_file* g, int* out) {
        return real(g)->pMethods->xCheckReservedLock(real(g), out);
      };
      methods_.xFileControl = [](sqlite3_file* g, int op, void* arg) {
        return real(g)->pMethods->xFileControl(real(g), op, arg);
      };
      methods_.xSectorSize = [](sqlite3_file* g) { return real(g)->pMethods->xSectorSize(real(g)); };
      methods_.xDeviceCharacteristics = [](sqlite3_file* g) {
        return real(g)->pMethods->xDeviceCharacteristics(real(g));
      };
      // A region of the index that does not exist yet must be written to exist.
      methods_.xShmMap = [](sqlite3_file* g, int page, int size, int extend, void volatile** at) {
        // Asks first without permission to extend. A missing region then comes back as SQLITE_OK
        // with a null address, which tells it apart from one already there.
        const int rc = real(g)->pMethods->xShmMap(real(g), page, size, 0, at);
        if (rc != SQLITE_OK || *at || !extend) return rc;
        // Reached only when the region is missing and SQLite wants it made. Regions mapped earlier
        // stay usable on a full disk.
        return full_ ? SQLITE_IOERR_SHMSIZE : real(g)->pMethods->xShmMap(real(g), page, size, 1, at);
      };
      methods_.xShmLock = [](sqlite3_file* g, int at, int n, int fl) {
        return real(g)->pMethods->xShmLock(real(g), at, n, fl);
      };
      methods_.xShmBarrier = [](sqlite3_file* g) { real(g)->pMethods->xShmBarrier(real(g)); };
      methods_.xShmUnmap = [](sqlite3_file* g, int del) { return real(g)->pMethods->xShmUnmap(real(g), del); };
      methods_.xFetch = [](sqlite3_file* g, sqlite3_int64 at, int n, void** p) {
        return real(g)->pMethods->xFetch(real(g), at, n, p);
      };
      methods_.xUnfetch = [](sqlite3_file* g, sqlite3_int64 at, void* p) {
        return real(g)->pMethods->xUnfetch(real(g), at, p);
      };
      file->base.pMethods = &methods_;
    }
    return rc;
  }

  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
  // Static, so it outlives each test. The fixture below clears it before and after each one.
  static inline std::atomic<bool> full_{false};
};

class SqlitePrefsFullDisk : public SqlitePrefsTest {
 protected:
  void SetUp() override {
    // Must run before open_on_disk, which asks for the file system by name.
    FullDisk::install();
    FullDisk::set_full(false);
  }
  void TearDown() override { FullDisk::set_full(false); }
  std::unique_ptr<SqlitePrefs> open_on_disk() {
    // Only stores opened here feel the switch. open() uses the default file system and can write
    // even while the disk counts as full.
    return SqlitePrefs::open(file_, SqlitePrefs::kShippedSync, FullDisk::kName);
  }
  // A healthy store with the progress of a returning player, closed as the game closes it.
  void save_progress() {
    auto p = open();
    p->set_int("coins", 1200);
    p->set_int("tutorialPassed", 1);
    p->set_string("AllLevels", "3!3!2!0");
    ASSERT_TRUE(p->save());
  }
};

TEST_F(SqlitePrefsFullDisk, AtStartTheFileIsKeptAndReadAndTheChangesWaitForRoom) {
  save_progress();
  // Read after the store has closed, so a later difference can only come from the start or the
  // saves under test.
  const std::string before = read_bytes(file_);
  FullDisk::set_full(true);

  LogCapture log;
  auto p = open_on_disk();
  EXPECT_TRUE(broken_files().empty()) << "a full disk is not a damaged file";
  EXPECT_EQ(read_bytes(file_), before);
  EXPECT_EQ(p->get_int("coins"), 1200);
  EXPECT_EQ(p->get_int("tutorialPassed"), 1);
  EXPECT_EQ(p->get_string("AllLevels"), "3!3!2!0");
  EXPECT_EQ(p->save_status(), SaveStatus::cannot_save);
  // The start has already reported the trouble, so the two failed saves below must not add to the
  // count.
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.has_fragment("cannot write to " + file_.string()));

  p->set_int("coins", 1250);
  EXPECT_FALSE(p->save());
  p->set_string("AllLevels", "3!3!3!1");
  EXPECT_FALSE(p->save());
  EXPECT_EQ(log.lines().size(), 1u) << "one line, not one per save";
  // Counted by key: "coins" and "AllLevels" wait, each with its newest value, however many saves
  // have failed.
  EXPECT_EQ(p->pending_changes(), 2);
  EXPECT_EQ(read_bytes(file_), before);

  FullDisk::set_full(false);
  // Nothing is set again before this save, so it shows that the store kept the waiting changes and
  // tries the file anew.
  EXPECT_TRUE(p->save());
  EXPECT_EQ(p->save_status(), SaveStatus::saving);
  EXPECT_EQ(log.count("works again"), 1);
  p.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->get_int("coins"), 1250);
  // Not touched while the disk was full; its presence shows that the late save added to the old
  // progress rather than replacing it.
  EXPECT_EQ(reopened->get_int("tutorialPassed"), 1);
  EXPECT_EQ(reopened->get_string("AllLevels"), "3!3!3!1");
}

TEST_F(SqlitePrefsFullDisk, FillingDuringPlayKeepsTheSavedValuesAndRetries) {
  auto p = open_on_disk();
  p->set_int("coins", 10);
  p->set_int("tutorialPassed", 1);
  ASSERT_TRUE(p->save());

  FullDisk::set_full(true);
  LogCapture log;
  p->set_int("coins", 20);
  p->delete_key("tutorialPassed");
  EXPECT_FALSE(p->save());
  // The two changes are the new "coins" and the delete of "tutorialPassed".
  EXPECT_EQ(log.count("could not save 2 change(s)"), 1);
  EXPECT_EQ(p->save_status(), SaveStatus::cannot_save);
  // Replaces the waiting 20. Once there is room, the file must get 30.
  p->set_int("coins", 30);
  EXPECT_FALSE(p->save());
  EXPECT_EQ(log.lines().size(), 1u);

  FullDisk::set_full(false);
  EXPECT_TRUE(p->save());
  EXPECT_EQ(p->pending_changes(), 0);
  EXPECT_EQ(p->save_status(), SaveStatus::saving);
  p.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->get_int("coins"), 30);
  // A delete that failed with its save has to wait and be repeated like any other change.
  EXPECT_FALSE(reopened->has_key("tutorialPassed"));
}

// Runs `body` in a child process as a player without special rights (the tests may run as
// the administrator, whom file permissions do not stop) and gives back what it reported.
std::string as_player(const fs::path& dir, const std::function<std::string()>& body) {
  // Checks made in the child do not count in the parent's results, so the body returns text and
  // the parent compares it. When the tests already run without special rights, the owner changes
  // are skipped and only the fork remains.
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  if (root)
    for (const auto& e : fs::recursive_directory_iterator(dir)) (void)::chown(e.path().c_str(), kNobody, kNobody);
  // The recursive iterator lists what is inside the folder but not the folder itself.
  if (root) (void)::chown(dir.c_str(), kNobody, kNobody);
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    // The group goes first: once the user id is given up, the process may no longer change its
    // group.
    if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
    // The child ends with _exit right after reporting, so no destructor of the parent's fixture
    // runs here and the temp folder stays.
    const std::string report = body();
    if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(4);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buf[512];
  // Reads until the child's end of the pipe closes. That end comes only because the parent has
  // closed its own copy of the writing end.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // This text matches no expected report, so a child that crashed or could not drop its rights
  // fails the caller's comparison.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed, status " + std::to_string(status);
  return report;
}

const char* status_name(SaveStatus s) {
  // With no default case, compilers can warn here when SaveStatus gains a value. The "?" covers a
  // number outside the enum.
  switch (s) {
    case SaveStatus::saving:
      return "saving";
    case SaveStatus::cannot_save:
      return "cannot_save";
    case SaveStatus::already_running:
      return "already_running";
    case SaveStatus::newer_version:
      return "newer_version";
  }
  return "?";
}

TEST_F(SqlitePrefsTest, ReadOnlyFileOrFolderIsReadAndSavedOnceWritableAgain) {
  struct Case {
    const char* name;
    bool folder;  // the folder is read-only, else the file
  } const cases[] = {{"read-only folder", true}, {"read-only file", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases use the same path, so the second must not find the progress saved by the first.
    fs::remove_all(dir_.path() / "player");
    {
      auto p = open();
      p->set_int("coins", 340);
      p->set_string("AllLevels", "3!1!0");
      ASSERT_TRUE(p->save());
    }
    // A read-only folder stops new files from appearing beside the database, while a read-only
    // file stops writes to the database itself. The store has to cope with either.
    const fs::path target = c.folder ? file_.parent_path() : file_;
    const std::string report = as_player(dir_.path(), [&] {
      const fs::perms writable = fs::status(target).permissions();
      // Takes away only the write bits. Reading the file and entering the folder still work, so
      // the progress can be loaded.
      fs::permissions(target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
      LogCapture log;
      std::string r;
      {
        auto p = SqlitePrefs::open(file_);
        r += "coins=" + std::to_string(p->get_int("coins")) + " levels=" + p->get_string("AllLevels");
        r += std::string(" status=") + status_name(p->save_status());
        p->set_int("coins", 390);
        r += std::string(" save=") + (p->save() ? "1" : "0");
        // Restored while the store is open, so the next save has to notice the change without a
        // new start.
        fs::permissions(target, writable);
        r += std::string(" saveWhenWritable=") + (p->save() ? "1" : "0");
        r += std::string(" statusAfter=") + status_name(p->save_status());
      }
      // Counted after the store has closed. The single error covers both the start and the failed
      // save.
      r += " errors=" + std::to_string(log.count("cannot write to"));
      return r;
    });
    EXPECT_EQ(report,
              "coins=340 levels=3!1!0 status=cannot_save save=0 saveWhenWritable=1 statusAfter=saving "
              "errors=1");
    EXPECT_TRUE(broken_files().empty());
    // Back in the parent, a fresh open shows that the child's second save reached the file.
    auto p = open();
    EXPECT_EQ(p->get_int("coins"), 390);
    EXPECT_EQ(p->get_string("AllLevels"), "3!1!0");
  }
}

// ---- damaged files

struct Damage {
  // Also the test name's suffix, as in StoreKind.
  const char* name;
  // Leaves a damaged store at `file`.
  std::function<void(const fs::path& file)> apply;
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

// Takes the file helpers from the plain fixture and adds the parameter, so each kind of damage
// runs through the same test.
class SqlitePrefsDamaged : public SqlitePrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SqlitePrefsDamaged, FileIsMovedAsideAndAFreshStoreStarts) {
  fs::create_directories(file_.parent_path());
  GetParam().apply(file_);
  // Taken before the store sees the file, to compare with the copy moved aside. It must not be
  // empty, as read_bytes also gives an empty string for a missing file.
  const std::string damaged = read_bytes(file_);
  ASSERT_FALSE(damaged.empty());

  {
    LogCapture log;
    auto p = SqlitePrefs::open(file_);
    ASSERT_FALSE(p->memory_only());
    auto broken = broken_files();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(read_bytes(broken[0]), damaged) << "the damaged file must be kept as it was";
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_FALSE(log.lines().empty());
    const std::string& line = log.lines()[0];
    // The space after the path matters: the moved file's name begins with the same path, so a
    // search without it would also match that name.
    EXPECT_NE(line.find(file_.string() + " "), std::string::npos) << line;
    EXPECT_NE(line.find(broken[0].string()), std::string::npos) << line;
    EXPECT_NE(broken[0].filename().string().find(".broken-20"), std::string::npos);

    EXPECT_FALSE(p->has_key("coins"));
    p->set_int("coins", 5);
    ASSERT_TRUE(p->save());
  }
  LogCapture log;
  // A second start must find the fresh store in order: nothing is logged and no second file is
  // moved aside.
  auto p = open();
  EXPECT_EQ(p->get_int("coins"), 5);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(broken_files().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, SqlitePrefsDamaged,
                         ::testing::Values(Damage{"RandomBytes",
                                                  [](const fs::path& file) {
                                                    // The fixed seed gives the same bytes on each run,
                                                    // so a failure can be repeated.
                                                    std::mt19937 rng(1234);
                                                    std::string bytes(8192, '\0');
                                                    for (char& c : bytes) c = static_cast<char>(rng());
                                                    write_bytes(file, bytes);
                                                  }},
                                           Damage{"TruncatedDatabase",
                                                  [](const fs::path& file) {
                                                    {
                                                      auto p = SqlitePrefs::open(file);
                                                      // 300 values of 200 bytes come to 60000 bytes,
                                                      // enough to spread over many database pages, so that
                                                      // cutting the file in half loses real content.
                                                      for (int i = 0; i < 300; ++i)
                                                        p->set_string("level" + std::to_string(i),
                                                                      std::string(200, 'a' + i % 26));
                                                      ASSERT_TRUE(p->save());
                                                    }
                                                    // SQLite folds the WAL into the database and removes
                                                    // it when the last connection closes. A WAL left
                                                    // behind could supply the pages about to be cut off,
                                                    // and the file might not count as damaged.
                                                    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
                                                    fs::resize_file(file, fs::file_size(file) / 2);
                                                  }},
                                           Damage{"SomeOtherDatabase",
                                                  [](const fs::path& file) {
                                                    // A sound SQLite file whose "prefs" table has other
                                                    // columns. Nothing in it is corrupt, so the store
                                                    // has to look at the table's shape to refuse it.
                                                    RawDb(file).exec("CREATE TABLE prefs (name TEXT, score INTEGER)");
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sh
