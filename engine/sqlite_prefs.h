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
// What is damaged, and what is not. Only a file that SQLite reports as not a database or as
// corrupt, that fails PRAGMA integrity_check, or that holds a database of something else is
// moved aside to `<file>.broken-YYYYMMDD-HHMMSS` (with its -wal, -shm and -journal files,
// if any, next to it as `<broken>-wal` ...), never deleted; one error line names both paths
// and a fresh store starts. Anything else (a full disk, an I/O error, a read-only file or
// folder, a file busy in another program) leaves the file exactly where it is: the store
// reads what it can (read-write, else read-only, else the main file alone), the game plays
// on from memory, and every save() tries the waiting changes again, reopening the file for
// writing first if needed. One error line when saving starts failing, one line when it
// works again. A file that exists but could not be read at all is never written this run:
// what is in memory is not the player's progress.
//
// One copy of the game per data folder: open() takes an advisory lock (flock) on
// `<file>.lock`. When another process holds it, this store reads the file read-only and
// never saves (save_status() is already_running), so the first copy's saves are never
// lost or overwritten. SQLite waits up to 250 ms for a file busy in another connection.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
  // `vfs` names the SQLite file system to use (tests pass one that behaves like a full
  // disk); null for the platform's own.
  static std::unique_ptr<SqlitePrefs> open(const std::filesystem::path& file, Sync sync = kShippedSync,
                                           const char* vfs = nullptr);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int get_int(std::string_view key, int fallback = 0) const override;
  float get_float(std::string_view key, float fallback = 0.f) const override;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
  std::optional<PrefValue> get(std::string_view key) const override;
  bool has_key(std::string_view key) const override;
  std::vector<std::string> keys() const override {
    std::vector<std::string> out;
    for (const auto& kv : values_) out.push_back(kv.first);
    return out;
  }

  void set_int(std::string_view key, int v) override;
  void set_float(std::string_view key, float v) override;
  void set_string(std::string_view key, std::string_view v) override;
  void delete_key(std::string_view key) override;
  void delete_all() override;

  bool save() override;
  SaveStatus save_status() const override;
  void refuse_saves(SaveStatus why) override;

  // True when no file is open at all (nothing could be read).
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
  // How a connection is opened: for reading and writing (creating the file), read-only, or
  // read-only on the main file alone, without the journal or any lock (the last resort
  // when not even a read-only connection can be had, for example in a read-only folder).
  enum class Access { read_write, read_only, main_file_only };
  struct OpenFailure {
    std::string why;
    bool damaged;  // SQLite found the file itself broken: only then may it be moved aside
    bool busy;     // another program holds the file
  };
  // Opens `file_` with `access` and checks it; with `load`, replaces what is in memory by
  // the file's rows. On failure leaves the store closed (and, with `load`, empty).
  std::optional<OpenFailure> try_open(Access access, bool load);
  // Takes the lock of the data folder; false when another process holds it.
  enum class Lock { taken, held, link };  // ours; another copy's; a symbolic link in its place
  Lock take_lock();
  // Before a save: a connection that can write, reopening the file if needed.
  bool ensure_writable(std::string* why);
  bool connection_writable() const;

  std::filesystem::path file_;
  Sync sync_ = kShippedSync;
  std::string vfs_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> stmts_;
  std::map<std::string, PrefValue, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool clear_all_pending_ = false;
  int lock_fd_ = -1;
  bool other_copy_ = false;            // another process holds the lock: never save
  std::optional<SaveStatus> refused_;  // the game asked for no saves (refuse_saves)
  bool never_write_ = false;           // the file exists but was not (fully) read: never write it
  bool save_failing_ = false;          // the last save did not reach the disk
};

}  // namespace sh
