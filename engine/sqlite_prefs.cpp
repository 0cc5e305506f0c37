#include "engine/sqlite_prefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/log.h"

namespace sh {
namespace fs = std::filesystem;

// Owns the prepared statements of one connection. They must be gone before that connection is
// closed, which is why `close` resets this first.
struct SqlitePrefs::Statements {
  sqlite3_stmt* select_all = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* erase_all = nullptr;

  // Finalizing a null statement does nothing, so this also cleans up after `prepare_statements`
  // stopped halfway.
  ~Statements() {
    for (sqlite3_stmt* s : {select_all, begin, commit, rollback, upsert, erase, erase_all}) sqlite3_finalize(s);
  }
};

namespace {

// With no declared type SQLite converts nothing in `value`: the string "12" stays text and does
// not come back as the integer 12.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// The message belongs to the connection, so it has to be copied before the next SQLite call on it
// or before closing it. A null handle means SQLite could not even allocate one.
std::string db_error(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs a statement without parameters that returns no rows we care about.
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs a one-statement query and gives its first column of its first row.
std::optional<std::string> query_text(sqlite3* db, const char* sql, std::string* error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    *error = db_error(db);
    return std::nullopt;
  }
  // Stays empty unless a row arrives. A query that ends without a row counts as a failure too, so
  // a caller that gets a value knows SQLite really answered.
  std::optional<std::string> result;
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    result = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))) : std::string();
  } else if (rc != SQLITE_DONE) {
    *error = db_error(db);
  } else {
    *error = "no answer";
  }
  sqlite3_finalize(stmt);
  return result;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so `text` may go away afterwards.
// The explicit size keeps zero bytes inside the text. Callers pass the contents of a std::string,
// whose pointer is not null even when empty; a null pointer would bind NULL instead.
bool bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

// Steps a prepared statement that returns no rows and resets it for the next use; on
// failure keeps SQLite's message in `error` (when given).
bool run(sqlite3_stmt* stmt, std::string* error = nullptr) {
  int rc = sqlite3_step(stmt);
  // Copied before the reset below, while the connection still holds the message of this step.
  if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(sqlite3_db_handle(stmt));
  // A statement that is not reset cannot take new bindings, and `save` reuses the same upsert for
  // one key after another.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

// Reads a column as bytes with an exact length, for TEXT and BLOB alike. NULL gives an empty
// string.
std::string column_string(sqlite3_stmt* stmt, int col) {
  // Text pointer first, then its size: the order SQLite asks for.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  int size = sqlite3_column_bytes(stmt, col);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// "<file>.broken-YYYYMMDD-HHMMSS", with "-2", "-3", ... when that name is taken.
fs::path broken_name(const fs::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = file.string() + ".broken-" + stamp;
  fs::path candidate = base;
  std::error_code ec;
  // The "-wal" name is tested as well, so a side file left from an earlier move is not
  // overwritten. If "prefs.broken-20300101-120000" is taken, the next candidate ends in
  // "-120000-2". An error while testing counts as "not there" and ends the loop.
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n)
    candidate = base + "-" + std::to_string(n);
  return candidate;
}

// Moves the file and its SQLite side files aside. False when the file itself stays.
bool move_aside(const fs::path& file, const fs::path& broken, std::string* error) {
  std::error_code ec;
  fs::rename(file, broken, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  // Side files belong to the main file by name: a journal left behind would sit beside the fresh
  // database that takes over the old name. Failing to move one is ignored, since the main file has
  // already moved.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = file.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, broken.string() + suffix, ec);
  }
  return true;
}

}  // namespace

// "file:" URI of a path, every byte that could mean something in a URI escaped.
std::string file_uri(const fs::path& file, const char* query) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    // The slash stays as it is because it separates folders. A space (0x20) becomes "%20": high
    // half 2, low half 0. A "?" or "#" in a folder name would otherwise end the path early.
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + query;
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const fs::path& file, Sync sync, const char* vfs) {
  std::unique_ptr<SqlitePrefs> p(new SqlitePrefs());
  p->file_ = file;
  p->sync_ = sync;
  if (vfs) p->vfs_ = vfs;

  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  if (const Lock lock = p->take_lock(); lock != Lock::taken) {
    p->other_copy_ = true;
    p->save_failing_ = true;  // said here, not again at every save
    std::string read = "finds no saved progress";
    if (fs::exists(file, ec)) {
      auto failure = p->try_open(Access::read_only, true);
      read = failure ? "cannot read the saved progress (" + failure->why + ")" : "reads the saved progress";
    }
    if (lock == Lock::link)
      log_error("prefs: " + file.string() +
                ".lock is a symbolic link, not the game's lock file (it is not followed); " + "this run " + read +
                " and saves nothing");
    else
      log_error("prefs: another copy of the game is running on " + file.string() + " (it holds " + file.string() +
                ".lock); this copy " + read + " and saves nothing");
    return p;
  }

  std::optional<OpenFailure> failure = p->try_open(Access::read_write, true);
  if (!failure && !p->connection_writable()) {
    // SQLite opens a read-only file read-only without a word.
    p->save_failing_ = true;
    log_error("prefs: cannot write to " + file.string() + " (the file is read-only); read " +
              std::to_string(p->values_.size()) +
              " saved value(s) and kept the file; changes wait in memory and are retried at every save");
  }
  if (!failure) return p;

  if (failure->damaged && fs::exists(file, ec)) {
    fs::path broken = broken_name(file);
    std::string move_error;
    if (move_aside(file, broken, &move_error)) {
      log_error("prefs: " + file.string() + " is damaged (" + failure->why + "); moved it aside to " + broken.string() +
                " and started a fresh store");
      failure = p->try_open(Access::read_write, true);
      if (!failure) return p;
    } else {
      failure->why += "; could not move it aside: " + move_error;
    }
  }

  if (!fs::exists(file, ec)) {
    // Nothing saved to lose: play from memory and create the file once the disk allows.
    log_error("prefs: cannot keep a store at " + file.string() + " (" + failure->why +
              "); playing on from memory, progress cannot be saved until the disk takes it");
    p->save_failing_ = true;
    return p;
  }

  // The file is the player's progress and is not damaged: keep it, read what can be read.
  const std::string write_error = failure->why;
  if (!failure->damaged && !failure->busy) {
    failure = p->try_open(Access::read_only, true);
    if (failure && !failure->busy && !failure->damaged) {
      // The main file alone misses what its journal holds; those values must not be
      // overwritten from a store that never saw them.
      const bool journal_pending = fs::file_size(file.string() + "-wal", ec) > 0 && !ec;
      failure = p->try_open(Access::main_file_only, true);
      if (!failure && journal_pending) p->never_write_ = true;
    }
  }
  if (failure) {
    p->never_write_ = true;
    p->save_failing_ = true;
    log_error("prefs: cannot read " + file.string() + " (" + failure->why +
              "); left it as it is, progress will not be saved this session");
    return p;
  }
  p->save_failing_ = true;
  log_error("prefs: cannot write to " + file.string() + " (" + write_error + "); read " +
            std::to_string(p->values_.size()) + " saved value(s) and kept the file" +
            (p->never_write_ ? "; progress will not be saved this session"
                             : "; changes wait in memory and are retried at every save"));
  return p;
}

SqlitePrefs::Lock SqlitePrefs::take_lock() {
  const std::string lock = file_.string() + ".lock";
  // A link in the lock's place is never followed: opening it with O_CREAT would make a file
  // wherever it points, outside the data folder.
  lock_fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (lock_fd_ < 0 && errno != ELOOP) lock_fd_ = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (lock_fd_ < 0 && errno == ELOOP) return Lock::link;
  // No lock file can be made (a read-only or full folder): then nothing can be written
  // either, and one copy more cannot overwrite anything.
  if (lock_fd_ < 0) return Lock::taken;
  if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) return Lock::taken;
  const bool held = errno == EWOULDBLOCK;
  if (!held) {
    ::close(lock_fd_);
    lock_fd_ = -1;
  }
  return held ? Lock::held : Lock::taken;
}

// Replaces the current connection. With `load` false the map is left alone, which lets
// `ensure_writable` reconnect without losing unsaved changes.
std::optional<SqlitePrefs::OpenFailure> SqlitePrefs::try_open(Access access, bool load) {
  close();
  if (load) values_.clear();
  std::string error;
  auto fail = [&](std::string why, bool damaged_content = false) -> std::optional<OpenFailure> {
    // Has to be read before `close` drops the connection. The mask turns an extended code into its
    // basic one: SQLITE_BUSY_SNAPSHOT, 517, gives 5, which is SQLITE_BUSY.
    const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_NOMEM;
    const bool damaged = damaged_content || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    const bool busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    close();
    if (load) values_.clear();
    return OpenFailure{std::move(why), damaged, busy};
  };

  const char* vfs = vfs_.empty() ? nullptr : vfs_.c_str();
  int rc = SQLITE_OK;
  switch (access) {
    case Access::read_write:
      rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
      break;
    case Access::read_only:
      rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, vfs);
      break;
    case Access::main_file_only:
      rc = sqlite3_open_v2(file_uri(file_, "?immutable=1").c_str(), &db_,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfs);
      break;
  }
  // SQLite usually hands back a connection even when opening fails; it supplies the message here
  // and is closed inside `fail`.
  if (rc != SQLITE_OK) return fail("cannot open: " + db_error(db_));
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game only ever reads; a short wait covers its reads and a console
  // tool looking at the file.
  sqlite3_busy_timeout(db_, 250);

  // Nothing is written until the file has passed its checks, so a damaged or foreign file
  // is moved aside exactly as it was found. The first read fails on a file that is not a
  // database at all.
  auto check = query_text(db_, "PRAGMA integrity_check(1)", &error);
  if (!check) return fail(error);
  if (*check != "ok") return fail("integrity_check: " + *check, true);
  auto ours = query_text(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &error);
  auto objects = ours ? query_text(db_, "SELECT count(*) FROM sqlite_schema", &error) : ours;
  if (!ours || !objects) return fail(error);
  const bool has_table = *ours != "0";
  // Zero tables named `prefs` and zero objects is an empty file, which is welcome. Zero and three
  // is somebody else's database.
  if (!has_table && *objects != "0") return fail("a database of something else", true);
  // A `prefs` table of another shape fails here, still before any write.
  if (has_table && !prepare_statements()) return fail(db_error(db_), true);

  if (access == Access::read_write) {
    auto mode = query_text(db_, "PRAGMA journal_mode=WAL", &error);
    if (!mode) return fail(error);
    if (*mode != "wal") log_warning("prefs: " + file_.string() + " cannot use WAL here, journal mode is " + *mode);
    if (!exec(db_, sync_ == Sync::full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL"))
      return fail(db_error(db_));
    // The table must exist before the statements are prepared, because SQLite resolves table and
    // column names while preparing.
    if (!has_table && (!exec(db_, kCreateTable) || !prepare_statements())) return fail(db_error(db_));
  }
  if (!load || !stmts_) return std::nullopt;  // an empty file read-only: nothing to load

  sqlite3_stmt* select = stmts_->select_all;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = column_string(select, 0);
    PrefValue value;
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(select, 1);
        constexpr sqlite3_int64 lo = std::numeric_limits<int>::min();
        constexpr sqlite3_int64 hi = std::numeric_limits<int>::max();
        // Another tool may have stored a larger number. 3000000000 is read as 2147483647, while a
        // plain cast could turn it negative.
        if (v < lo || v > hi)
          log_warning("prefs: " + file_.string() + " key '" + key + "' holds " + std::to_string(v) +
                      ", beyond a 32-bit integer; read as " + std::to_string(std::clamp(v, lo, hi)));
        value = static_cast<int>(std::clamp(v, lo, hi));
        break;
      }
      case SQLITE_FLOAT:
        // Every float fits exactly in the double SQLite stores, so narrowing brings back the same
        // value.
        value = static_cast<float>(sqlite3_column_double(select, 1));
        break;
      case SQLITE_NULL:
        value = std::numeric_limits<float>::quiet_NaN();
        break;
      default:  // TEXT, or a BLOB written by some other tool
        value = column_string(select, 1);
        break;
    }
    values_.insert_or_assign(std::move(key), std::move(value));
  }
  // A read that breaks off midway goes through `fail`, which empties the map, so half a store is
  // never taken for the whole one.
  if (rc != SQLITE_DONE) return fail(db_error(db_));
  // Ends the read transaction of the SELECT. Left open, it would hold its snapshot of the database
  // for as long as the connection lives.
  sqlite3_reset(select);
  return std::nullopt;
}

// Doubles as the check of the table's shape: preparing fails if `key` or `value` is missing, or if
// `key` has no unique constraint for ON CONFLICT to use. After a failure some slots stay null, so
// callers must close the connection or give it up.
bool SqlitePrefs::prepare_statements() {
  stmts_ = std::make_unique<Statements>();
  struct {
    sqlite3_stmt** slot;
    const char* sql;
  } const prepared[] = {
      {&stmts_->select_all, "SELECT key, value FROM prefs"},
      {&stmts_->begin, "BEGIN IMMEDIATE"},
      {&stmts_->commit, "COMMIT"},
      {&stmts_->rollback, "ROLLBACK"},
      {&stmts_->upsert,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&stmts_->erase, "DELETE FROM prefs WHERE key = ?1"},
      {&stmts_->erase_all, "DELETE FROM prefs"},
  };
  for (const auto& p : prepared)
    if (sqlite3_prepare_v3(db_, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.slot, nullptr) != SQLITE_OK) return false;
  return true;
}

// The database is closed before the lock is let go, so another copy cannot start writing while
// this connection is still open.
SqlitePrefs::~SqlitePrefs() {
  close();
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

// Harmless when nothing is open. Statements go first, since sqlite3_close_v2 would otherwise keep
// the connection alive until the last one is finalized.
void SqlitePrefs::close() {
  stmts_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// The stored type must match: a key written with `set_float` gives the fallback here, not a
// rounded number. The float and string getters follow the same rule.
int SqlitePrefs::get_int(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float SqlitePrefs::get_float(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string SqlitePrefs::get_string(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

std::optional<PrefValue> SqlitePrefs::get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool SqlitePrefs::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

// Marks the key even when the value is unchanged, so setting the same number again still causes a
// write at the next save.
void SqlitePrefs::put(std::string_view key, PrefValue v) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  mark_dirty(key);
}

// Looks up by view first, so a key that is already waiting costs no new string.
void SqlitePrefs::mark_dirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void SqlitePrefs::set_int(std::string_view key, int v) { put(key, v); }
void SqlitePrefs::set_float(std::string_view key, float v) { put(key, v); }
void SqlitePrefs::set_string(std::string_view key, std::string_view v) { put(key, std::string(v)); }

// An absent key needs no DELETE. If it was removed earlier and not yet saved, its mark is still in
// `dirty_`.
void SqlitePrefs::delete_key(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  mark_dirty(key);
}

// Earlier marks are dropped because the pending DELETE covers them. Setting one key afterwards
// leaves two pending changes: the wipe, then that key.
void SqlitePrefs::delete_all() {
  values_.clear();
  dirty_.clear();
  clear_all_pending_ = true;
}

int SqlitePrefs::pending_changes() const { return static_cast<int>(dirty_.size()) + (clear_all_pending_ ? 1 : 0); }

SaveStatus SqlitePrefs::save_status() const {
  if (other_copy_) return SaveStatus::already_running;
  if (refused_) return *refused_;
  if (never_write_ || save_failing_ || !connection_writable()) return SaveStatus::cannot_save;
  return SaveStatus::saving;
}

// sqlite3_db_readonly gives 0 for writable, 1 for read-only and -1 for an unknown name. `stmts_`
// is null after an empty file was opened read-only.
bool SqlitePrefs::connection_writable() const { return db_ && stmts_ && sqlite3_db_readonly(db_, "main") == 0; }

bool SqlitePrefs::ensure_writable(std::string* why) {
  if (connection_writable()) return true;
  std::error_code ec;
  // Asked before `try_open`, which creates a missing file and would make the answer always true.
  const bool existed = fs::exists(file_, ec);
  close();
  // SQLite gives its journal and index files the permissions of the file: made while the
  // file was read-only, they stay read-only after it is writable again.
  if (existed && ::access(file_.c_str(), W_OK) == 0) {
    const fs::perms perms = fs::status(file_, ec).permissions();
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string side = file_.string() + suffix;
      if (fs::exists(side, ec) && ::access(side.c_str(), W_OK) != 0) fs::permissions(side, perms, ec);
    }
  }
  if (auto failure = try_open(Access::read_write, false)) {
    *why = failure->why;
    return false;
  }
  if (!connection_writable()) {
    *why = "the file is read-only";
    close();
    return false;
  }
  // A file made now holds nothing yet: everything in memory goes into it.
  if (!existed) {
    // Example: 40 values in memory and 2 of them dirty when the file has vanished. All 40 are
    // marked, otherwise the new file would hold just 2. The wipe is dropped, as a new file has
    // nothing to wipe.
    clear_all_pending_ = false;
    for (const auto& [key, value] : values_) mark_dirty(key);
  }
  return true;
}

void SqlitePrefs::refuse_saves(SaveStatus why) { refused_ = why; }

bool SqlitePrefs::save() {
  if (refused_) return false;  // said by the game when it asked for it
  if (other_copy_ || never_write_) {
    if (!save_failing_)
      log_error("prefs: not saved to " + file_.string() +
                (other_copy_ ? " (another copy of the game is running)" : " (the file could not be read)"));
    save_failing_ = true;
    return false;
  }
  if (dirty_.empty() && !clear_all_pending_ && !save_failing_) return true;

  std::string error;
  auto write_all = [&]() -> bool {
    if (!ensure_writable(&error)) return false;
    if (dirty_.empty() && !clear_all_pending_) return true;
    if (!run(stmts_->begin, &error)) return false;
    if (clear_all_pending_ && !run(stmts_->erase_all, &error)) return false;
    for (const std::string& key : dirty_) {
      auto it = values_.find(key);
      if (it == values_.end()) {
        if (!bind_text(stmts_->erase, 1, key) || !run(stmts_->erase, &error)) return false;
        continue;
      }
      sqlite3_stmt* up = stmts_->upsert;
      if (!bind_text(up, 1, key)) return false;
      int rc = SQLITE_OK;
      if (const int* i = std::get_if<int>(&it->second))
        rc = sqlite3_bind_int(up, 2, *i);
      else if (const float* f = std::get_if<float>(&it->second))
        rc = std::isnan(*f) ? sqlite3_bind_null(up, 2) : sqlite3_bind_double(up, 2, *f);
      else
        rc = bind_text(up, 2, std::get<std::string>(it->second)) ? SQLITE_OK : SQLITE_ERROR;
      if (rc != SQLITE_OK || !run(up, &error)) return false;
    }
    return run(stmts_->commit, &error);
  };

  const int waiting = pending_changes();
  if (write_all()) {
    if (save_failing_)
      log("prefs: saving to " + file_.string() + " works again; " + std::to_string(waiting) +
          " change(s) that waited are saved");
    dirty_.clear();
    clear_all_pending_ = false;
    save_failing_ = false;
    return true;
  }
  if (error.empty()) error = db_ ? db_error(db_) : "no connection";  // a bind failed before any step
  if (db_ && !sqlite3_get_autocommit(db_)) run(stmts_->rollback);
  // One line when saving starts failing, not one per coin.
  if (!save_failing_)
    log_error("prefs: could not save " + std::to_string(pending_changes()) + " change(s) to " + file_.string() + " (" +
              error + "); they stay pending for the next save");
  save_failing_ = true;
  return false;
}

}  // namespace sh
