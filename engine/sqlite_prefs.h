// The preference store kept in one SQLite file: the game's real store.
//
// On disk: one table `prefs(key TEXT PRIMARY KEY, value)` WITHOUT ROWID. `value` has no
// declared type, so each row keeps the type it was written with: INTEGER for ints, REAL
// for floats (written from the float, read back to the same float bit for bit), TEXT for
// strings. SQLite cannot store NaN (it turns it into NULL), so a NULL value reads back as
// a float NaN. Keys and strings are bound with their exact length, so trailing spaces and
// embedded zero bytes survive. Every statement is prepared once at open; keys and values
// are only ever bound, never pasted into SQL.
//
// In memory: open() loads every row into a map; reads come from the map. Writes change the
// map and mark the key dirty; save() writes the dirty keys (and a pending delete_all) in one
// BEGIN IMMEDIATE ... COMMIT, so a crash leaves either the old store or the new one. The
// journal is WAL.
//
// Durability: synchronous=FULL. A save() that returned true survives the process being
// killed right after and also the device losing power. Wall-clock cost of one save() of one
// changed int in a 60-key store, from bench/prefs_bench (RelWithDebInfo, ext4 on a virtual
// disk, medians of 5 repetitions; the spread is over 4 runs of the program):
//   WAL + synchronous=FULL    (shipped)                144 us  (140..170)
//   WAL + synchronous=NORMAL                            24 us  (24..25)
//   whole store rewritten as XML + fsync + rename      356 us  (354..391), 2.5x the shipped save
// NORMAL also survives a killed process (the commit sits in the OS cache) but can lose the
// last saves when the power goes; all it saves is the one fsync of the WAL per commit.
// A sixth of a millisecond is far below one frame (16.7 ms), so the game can save whenever
// progress changes and still keep power-loss safety.
//
// A damaged file (cannot be opened, is not a database, fails PRAGMA quick_check, or holds a
// different table) is moved aside to `<file>.broken-YYYYMMDD-HHMMSS` (with its -wal, -shm
// and -journal files, if any, next to it as `<broken>-wal` ...), never deleted; one error
// line names both paths and a fresh store starts. If no store can be kept at `file` at all
// (or the file is held locked by another process), the store runs from memory only, logs
// that progress will not be saved, and every save() returns false.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sh {

class SqlitePrefs final : public Prefs {
 public:
  // The synchronous setting; only the benchmark picks the non-shipped one.
  enum class Sync { normal, full };
  static constexpr Sync kShippedSync = Sync::full;

  // Opens (or creates, with its folders) the store at `file`. Never fails: see above for
  // what happens to a damaged file. The caller owns the store; it closes the file when
  // destroyed, without saving.
  static std::unique_ptr<SqlitePrefs> open(const std::filesystem::path& file,
                                           Sync sync = kShippedSync);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int get_int(std::string_view key, int fallback = 0) const override;
  float get_float(std::string_view key, float fallback = 0.f) const override;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
  std::optional<PrefValue> get(std::string_view key) const override;
  bool has_key(std::string_view key) const override;

  void set_int(std::string_view key, int v) override;
  void set_float(std::string_view key, float v) override;
  void set_string(std::string_view key, std::string_view v) override;
  void delete_key(std::string_view key) override;
  void delete_all() override;

  bool save() override;

  // True when no file could be kept and nothing will ever be saved.
  bool memory_only() const { return db_ == nullptr; }
  // Changes waiting for the next save() (a pending delete_all counts as one).
  int pending_changes() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Statements;
  SqlitePrefs() = default;
  void put(std::string_view key, PrefValue v);
  void mark_dirty(std::string_view key);
  void close();
  // Prepares every statement the store runs; false (with SQLite's message on db_) when the
  // table does not have the expected shape.
  bool prepare_statements();
  struct OpenFailure {
    std::string why;
    bool damaged;  // false when the file is only busy (held by another process)
  };
  // Opens `file_`, checks it and loads it; on failure leaves the store closed and empty and
  // says why.
  std::optional<OpenFailure> try_open(Sync sync);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> stmts_;
  std::map<std::string, PrefValue, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clear_all_pending_ = false;
};

}  // namespace sh
