// SQLite-backed implementation of the stored settings. One table holds every key with its
// type and value; the whole table is read into memory at open so gets never touch the file,
// and every set runs one prepared statement in autocommit mode so it is on disk (in the WAL)
// before the call returns (inside a Transaction, the sets share one commit at its end).
// Opening checks that the file is really ours and intact before changing anything in it, so
// a foreign or broken file is set aside exactly as it was found. The values in memory are the truth for the session: a
// write the file refuses (a full disk) is kept and saved with the next write that works, and a file found damaged by a
// write is set aside and replaced by a new one holding everything in memory. A lock file in the data folder keeps a
// second copy of the game from writing over the first one's progress.
#include "engine/storage/Settings.h"

#include <sqlite3.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include "engine/storage/SqliteHeap.h"

namespace hx {

namespace fs = std::filesystem;

namespace {

// Marks the file as a Hexpress settings file ("HXST"), so another program's database in the
// same place is never mistaken for ours.
constexpr int kApplicationId = 0x48585354;
// Bumped whenever the table layout changes.
constexpr int kLayoutVersion = 1;

// Stored in the "kind" column; the order matches the variant below.
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };
using Value = std::variant<std::int32_t, float, std::string>;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

const char* GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && v[0] != '\0') ? v : nullptr;
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL rather
// than as an empty text.
const char* TextPointer(std::string_view s) { return s.data() != nullptr ? s.data() : ""; }

int BindText(sqlite3_stmt* st, int index, std::string_view s) {
  return sqlite3_bind_text64(st, index, TextPointer(s), static_cast<sqlite3_uint64>(s.size()), SQLITE_STATIC,
                             SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* st, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  const int bytes = sqlite3_column_bytes(st, col);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Only these mean the bytes themselves are bad; anything else (locked, no permission, I/O
// trouble) says nothing about the file and must not get it moved aside.
bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The file or its folder cannot be written (permissions, a read-only file system): the file
// can still be read, so the player sees the stored progress.
bool IsReadOnlyCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

// The journal is checkpointed into the file every this many pages and cut back to the
// size limit afterwards, so a session of many small writes keeps it near 64 KB instead of
// letting it grow to SQLite's default of 1,000 pages (4 MB) on a nearly full disk.
constexpr int kCheckpointPages = 16;
constexpr int kJournalSizeLimit = 64 * 1024;

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

void WriteToStderr(const std::string& text) { std::fputs(("error " + text + "\n").c_str(), stderr); }

void WriteInfoToStderr(const std::string& text) { std::fputs(("info " + text + "\n").c_str(), stderr); }

// An exclusive lock on a file in the data folder, held while the store is open, so that two
// copies of the game on one folder never both write: the second one is told so. The kernel
// drops the lock when the process ends, however it ends. The browser has one page per
// store and no such locks.
class FolderLock {
 public:
  enum class State { Held, HeldElsewhere, Unavailable };

  ~FolderLock() { Release(); }

  State Take(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    (void)dir;
    return State::Held;
#else
    const std::string path = (fs::path(dir) / "settings.lock").string();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return State::Unavailable;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return State::Held;
    const bool elsewhere = errno == EWOULDBLOCK;
    Release();
    return elsewhere ? State::HeldElsewhere : State::Unavailable;
#endif
  }

  void Release() {
#ifndef __EMSCRIPTEN__
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
#endif
  }

 private:
  [[maybe_unused]] int fd_ = -1;  // the browser build has no lock file
};

}  // namespace

std::string ResolveDataDir(const std::string& flagValue) {
  if (!flagValue.empty()) return flagValue;
  if (const char* dir = GetEnv("HEXPRESS_DATA_DIR")) return dir;
  if (const char* xdg = GetEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return (fs::path(xdg) / "hexpress").string();
  }
  if (const char* home = GetEnv("HOME")) {
    return (fs::path(home) / ".local" / "share" / "hexpress").string();
  }
  return ".";
}

struct Settings::Impl {
  // Why an open attempt did not produce a usable store.
  enum class Failure { None, Damaged, Unavailable, ReadOnly, Newer };

  std::string dir;
  std::string path;
  ErrorSink sink;
  ErrorSink infoSink;
  std::function<void()> afterWrite;
  ValueMap values;
  FolderLock lock;
  bool fileLater = false;    // NewFile::Later asked for
  bool filePending = false;  // no file yet, and none made: reads need none (nothing is stored)

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;

  Failure failure = Failure::None;
  std::string reason;
  // A write failed for a reason other than damage (a full disk, an I/O error): the values
  // in memory are ahead of the file until a write works again and saves all of them.
  bool savingStopped = false;

  // Open Transaction objects; the SQL transaction is open while txOpen.
  int txDepth = 0;
  bool txOpen = false;
  bool txWrote = false;     // a write reached the open transaction
  bool txDeferred = false;  // a write of the group is not in the file yet: save all at the end
  int txFailCode = SQLITE_OK;
  std::string txFailMessage;

  ~Impl() {
    MakeFileNow();  // a store always leaves its file, as one made at once does
    // One last try, so values kept while the disk was full are saved if it has room now.
    if (savingStopped && db != nullptr && SaveAll() == SQLITE_OK) {
      Report(infoSink, "settings saved to '" + path + "' again");
    }
    CloseDb();
  }

  // The log is line-based; a key or an SQLite message with a newline must not split one
  // report into several lines.
  static void Report(const ErrorSink& to, std::string text) {
    for (char& c : text) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    to(text);
  }
  void Report(std::string text) const { Report(sink, std::move(text)); }

  void CloseDb() {
    for (sqlite3_stmt** st : {&upsert, &erase, &eraseAll}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    if (db != nullptr) {
      sqlite3_close_v2(db);
      db = nullptr;
    }
  }

  // Closes without the checkpoint a normal close makes, which would alter a file that is
  // about to be set aside or left for a newer version.
  void CloseDbUntouched() {
    if (db != nullptr) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    CloseDb();
  }

  // Records why the attempt failed; the first failure is the one worth telling.
  bool Fail(Failure f, std::string why) {
    if (failure == Failure::None) {
      failure = f;
      reason = std::move(why);
    }
    return false;
  }

  std::string Message(int rc) const { return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

  bool FailFromCode(int rc, const std::string& doing) {
    const Failure f = IsDamageCode(rc)     ? Failure::Damaged
                      : IsReadOnlyCode(rc) ? Failure::ReadOnly
                                           : Failure::Unavailable;
    return Fail(f, doing + ": " + Message(rc));
  }

  bool Exec(const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || FailFromCode(rc, sql);
  }

  // Runs a statement that yields one row and returns its first column as text.
  bool QueryText(const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) out = ColumnText(st, 0);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || FailFromCode(rc, sql);
  }

  bool QueryInt(const char* sql, long long& out) {
    std::string text;
    if (!QueryText(sql, text)) return false;
    out = std::strtoll(text.c_str(), nullptr, 10);
    return true;
  }

  bool LayoutMatches() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      return false;
    }
    static constexpr const char* kColumns[] = {"key", "kind", "value"};
    std::size_t n = 0;
    bool same = true;
    while (sqlite3_step(st) == SQLITE_ROW) {
      same = same && n < std::size(kColumns) && ColumnText(st, 1) == kColumns[n];
      ++n;
    }
    sqlite3_finalize(st);
    return same && n == std::size(kColumns);
  }

  // Reads every row, refusing the file if any row is not something this code wrote.
  bool LoadValues(ValueMap& loaded) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(st);
      return FailFromCode(rc, "reading settings");
    }
    bool rowsOk = true;
    while (rowsOk && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      const int valueType = sqlite3_column_type(st, 2);
      const std::string key = ColumnText(st, 0);
      rowsOk = sqlite3_column_type(st, 0) == SQLITE_TEXT && sqlite3_column_type(st, 1) == SQLITE_INTEGER;
      if (!rowsOk) break;
      switch (sqlite3_column_int64(st, 1)) {
        case kKindInt: {
          const sqlite3_int64 v = sqlite3_column_int64(st, 2);
          rowsOk = valueType == SQLITE_INTEGER && v >= std::numeric_limits<std::int32_t>::min() &&
                   v <= std::numeric_limits<std::int32_t>::max();
          if (rowsOk) loaded.emplace(key, static_cast<std::int32_t>(v));
          break;
        }
        case kKindFloat:
          // SQLite keeps a NaN as NULL, so NULL is how a stored NaN comes back.
          rowsOk = valueType == SQLITE_FLOAT || valueType == SQLITE_NULL;
          if (rowsOk) {
            loaded.emplace(key, valueType == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                         : static_cast<float>(sqlite3_column_double(st, 2)));
          }
          break;
        case kKindString:
          rowsOk = valueType == SQLITE_TEXT;
          if (rowsOk) loaded.emplace(key, ColumnText(st, 2));
          break;
        default:
          rowsOk = false;
          break;
      }
      if (!rowsOk) {
        sqlite3_finalize(st);
        return Fail(Failure::Damaged, "unreadable value for key '" + key + "'");
      }
    }
    sqlite3_finalize(st);
    if (!rowsOk) return Fail(Failure::Damaged, "unreadable row in the settings table");
    if (rc != SQLITE_DONE) return FailFromCode(rc, "reading settings");
    return true;
  }

  // One attempt to open the file and make it usable, filling `loaded` with its values; on
  // failure the connection is closed and `failure`/`reason` say why.
  bool TryOpen(ValueMap& loaded) {
    failure = Failure::None;
    reason.clear();
    loaded.clear();
    if (TryOpenInner(loaded)) return true;
    CloseDbUntouched();
    return false;
  }

  // Checks that the open file is ours, intact and of a layout this code reads; `fresh` is
  // set for an empty file. Reads only.
  bool Inspect(bool& fresh) {
    long long appId = 0;
    long long layout = 0;
    long long objects = 0;
    std::string check;
    // The full check: the quick one misses a table and its index disagreeing, a file
    // that opens and then refuses every write.
    if (!QueryInt("PRAGMA application_id", appId) || !QueryInt("PRAGMA user_version", layout) ||
        !QueryText("PRAGMA integrity_check", check) || !QueryInt("SELECT count(*) FROM sqlite_master", objects)) {
      return false;
    }
    if (check != "ok") {
      // The report lists every problem; the first one is enough for a log line.
      std::string_view first = check;
      constexpr std::string_view kBanner = "*** in database main ***\n";
      if (first.starts_with(kBanner)) first.remove_prefix(kBanner.size());
      first = first.substr(0, first.find('\n'));
      return Fail(Failure::Damaged, "integrity check failed: " + std::string(first));
    }

    fresh = appId == 0 && layout == 0 && objects == 0;
    if (fresh) return true;
    if (appId != kApplicationId) return Fail(Failure::Damaged, "not a Hexpress settings database");
    if (layout > kLayoutVersion) {
      return Fail(Failure::Newer, "written by a newer version (layout " + std::to_string(layout) + ")");
    }
    if (layout != kLayoutVersion || !LayoutMatches()) {
      return Fail(Failure::Damaged, "unexpected table layout");
    }
    return true;
  }

  bool TryOpenInner(ValueMap& loaded) {
    // No file and no journal: a new player's store, with nothing to check (the checks cost
    // a good part of a browser's start). The folder lock keeps anyone else from making one
    // meanwhile.
    const bool none = NoFile();
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailFromCode(rc, "opening");
    sqlite3_extended_result_codes(db, 1);
    // Another connection may be mid-write; wait briefly rather than fail.
    sqlite3_busy_timeout(db, 1000);
    // SQLite quietly opens a write-protected file for reading only.
    if (sqlite3_db_readonly(db, "main") == 1) return Fail(Failure::ReadOnly, "the file is read-only");

    // Look before touching: nothing below writes until the file is known to be ours.
    bool fresh = none;
    if (!none && !Inspect(fresh)) return false;

#ifdef __EMSCRIPTEN__
    // The browser's file system has no shared memory for the WAL index; holding the lock
    // keeps that index in the heap instead.
    if (!Exec("PRAGMA locking_mode=EXCLUSIVE")) return false;
#endif
    // WAL with synchronous=NORMAL: a commit is in the OS once the write returns, so a
    // killed process loses nothing; only a power cut could drop the latest writes.
    std::string mode;
    if (!QueryText("PRAGMA journal_mode=WAL", mode)) return false;
    if (mode != "wal") return Fail(Failure::ReadOnly, "cannot keep a journal next to the file");
    if (!Exec("PRAGMA synchronous=NORMAL")) return false;
    const std::string limits = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                               "; PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimit) + ";";
    if (!Exec(limits.c_str())) return false;

    if (fresh) {
      const std::string create =
          "BEGIN;"
          "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
          "PRAGMA application_id=" +
          std::to_string(kApplicationId) +
          ";"
          "PRAGMA user_version=" +
          std::to_string(kLayoutVersion) +
          ";"
          "COMMIT;";
      if (!Exec(create.c_str())) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    } else if (!LoadValues(loaded)) {
      return false;
    }

    // The write statements are made at their first use (Statement).
    return true;
  }

  // A write statement, made the first time it is needed: a start reads only, so SQLite's
  // code for inserting and deleting is left until after the first frame. SQLite's code.
  int Statement(sqlite3_stmt*& st, const char* sql) {
    return st != nullptr ? SQLITE_OK : sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  }
  int Upsert() { return Statement(upsert, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)"); }
  int Erase() { return Statement(erase, "DELETE FROM settings WHERE key = ?1"); }
  int EraseAll() { return Statement(eraseAll, "DELETE FROM settings"); }

  // Reads the values of a file that cannot be written. Without write access there may be
  // no way to share the journal's index, so the file is read as it stands on disk
  // (immutable): what the last session left in the journal after a crash is not seen.
  bool TryOpenReadOnly(ValueMap& loaded) {
    failure = Failure::None;
    reason.clear();
    loaded.clear();
    bool ok = false;
    for (const bool immutable : {false, true}) {
      std::string uri = "file:";
      for (const char c : path) {
        // Characters with a meaning in a URI are escaped; everything else goes as is.
        if (c == '%' || c == '?' || c == '#') {
          char buf[4];
          std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
          uri += buf;
        } else {
          uri += c;
        }
      }
      if (immutable) uri += "?immutable=1";
      failure = Failure::None;
      reason.clear();
      int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      bool fresh = false;
      ok = rc == SQLITE_OK || FailFromCode(rc, "opening");
      if (ok) sqlite3_extended_result_codes(db, 1);
      ok = ok && Inspect(fresh) && (fresh || LoadValues(loaded));
      CloseDbUntouched();
      if (ok || failure == Failure::Damaged || failure == Failure::Newer) break;
      loaded.clear();
    }
    return ok;
  }

  // Renames the damaged file and its WAL/index aside; returns the new name, or empty if
  // the main file could not be moved.
  std::string MoveAside(std::string& error) {
    const std::string base = path + ".damaged-" + TimeStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
      target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
      error = ec.message();
      return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      const std::string from = path + suffix;
      if (!fs::exists(from, ec)) continue;
      fs::rename(from, target + suffix, ec);
      // A WAL left behind would be replayed into the fresh file.
      if (ec) fs::remove(from, ec);
    }
    return target;
  }

  void Open() {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      Report("cannot create settings folder '" + dir + "' (" + ec.message() +
             "); settings will not be saved this session");
      return;
    }
    if (lock.Take(dir) == FolderLock::State::HeldElsewhere) {
      Report("settings folder '" + dir +
             "' is in use by another copy of the game; this copy plays on settings in memory "
             "and saves nothing");
      return;
    }
    // The folder lock keeps anyone else from making the file meanwhile.
    if (fileLater && NoFile()) {
      filePending = true;
      return;
    }
    OpenFile();
  }

  bool NoFile() const {
    std::error_code ec;
    return !fs::exists(path, ec) && !ec && !fs::exists(path + "-wal", ec) && !ec;
  }

  // Before any write: the file a NewFile::Later store put off (its values are none yet, so
  // opening it loses nothing held in memory).
  void MakeFileNow() {
    if (!filePending) return;
    filePending = false;
    OpenFile();
  }

  // Opening, or making, the file and what its state calls for (the folder is there and
  // locked).
  void OpenFile() {
    if (TryOpen(values)) return;

    if (failure == Failure::ReadOnly || failure == Failure::Unavailable) {
      const std::string why = reason;
      if (TryOpenReadOnly(values)) {
        Report("settings file '" + path + "' cannot be written (" + why +
               "); playing on the stored progress, changes will not be saved");
        return;
      }
      if (failure != Failure::Damaged && failure != Failure::Newer) {
        Report("cannot open settings file '" + path + "' (" + why + "); settings will not be saved this session");
        return;
      }
      // A damaged or newer file seen through the read-only door; it cannot be moved
      // aside from here, so the session runs from memory.
      Report("settings file '" + path + "' cannot be written (" + why + ") and is " +
             (failure == Failure::Newer ? reason : "damaged (" + reason + ")") +
             "; settings will not be saved this session");
      return;
    }
    if (failure == Failure::Newer) {
      Report("settings file '" + path + "' was " + reason +
             "; leaving it untouched, settings will not be saved this session");
      return;
    }

    std::string moveError;
    const std::string aside = MoveAside(moveError);
    if (aside.empty()) {
      Report("settings file '" + path + "' is damaged (" + reason + ") and could not be moved aside (" + moveError +
             "); settings will not be saved this session");
      return;
    }
    const std::string damage = reason;
    if (TryOpen(values)) {
      Report("settings file '" + path + "' is damaged (" + damage + "); moved it to '" + aside +
             "' and starting with empty settings");
      return;
    }
    Report("settings file '" + path + "' is damaged (" + damage + "); moved it to '" + aside +
           "' but cannot create a new one (" + reason + "); settings will not be saved this session");
  }

  // Runs one prepared write and readies the statement for the next; SQLite's code.
  static int Step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int BindAndStepUpsert(std::string_view key, const Value& value) {
    if (const int rc = Upsert(); rc != SQLITE_OK) return rc;
    BindText(upsert, 1, key);
    sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
      BindText(upsert, 3, std::get<std::string>(value));
    }
    return Step(upsert);
  }

  // Replaces the file's values with the ones in memory, in one transaction.
  int SaveAll() {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = EraseAll();
    if (rc == SQLITE_OK) rc = Step(eraseAll);
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
      rc = BindAndStepUpsert(it->first, it->second);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
  }

  // A write found the file damaged: it goes aside, and a new file gets every value the
  // session holds, so nothing the player earned is lost with it.
  void ReplaceDamagedFile(const std::string& damage) {
    CloseDbUntouched();
    std::string moveError;
    const std::string aside = MoveAside(moveError);
    if (aside.empty()) {
      Report("settings file '" + path + "' is damaged (" + damage + ") and could not be moved aside (" + moveError +
             "); settings will not be saved this session");
      return;
    }
    ValueMap ignored;
    if (!TryOpen(ignored)) {
      Report("settings file '" + path + "' is damaged (" + damage + "); moved it to '" + aside +
             "' but cannot create a new one (" + reason + "); settings will not be saved this session");
      return;
    }
    const int rc = SaveAll();
    if (rc != SQLITE_OK) {
      savingStopped = true;
      Report("settings file '" + path + "' is damaged (" + damage + "); moved it to '" + aside +
             "' but cannot write the new one (" + Message(rc) +
             "); keeping settings in memory and saving them once writing works again");
      return;
    }
    Report("settings file '" + path + "' is damaged (" + damage + "); moved it to '" + aside +
           "' and wrote the current settings to a new one");
    AfterWrite();
  }

  // Saves one change already made in memory; `write` runs its statement and returns
  // SQLite's code. While saving is stopped every change tries to save everything instead.
  // Inside a transaction the outcome is settled when the outermost one ends.
  template <typename Write>
  void Save(Write&& write) {
    if (db == nullptr) return;
    if (txDepth > 0) {
      if (!txOpen || txFailCode != SQLITE_OK) {
        txDeferred = true;
        return;
      }
      const int rc = write();
      if (rc == SQLITE_OK) {
        txWrote = true;
      } else {
        txFailCode = rc;
        txFailMessage = Message(rc);
      }
      return;
    }
    const bool retry = savingStopped;
    const int rc = retry ? SaveAll() : write();
    Settle(rc, rc == SQLITE_OK ? std::string() : Message(rc), retry);
  }

  // What follows a write, or a whole transaction, that returned `rc`.
  void Settle(int rc, const std::string& message, bool retried) {
    if (rc == SQLITE_OK) {
      if (retried) {
        savingStopped = false;
        Report(infoSink, "settings saved to '" + path + "' again");
      }
      AfterWrite();
      return;
    }
    if (IsDamageCode(rc)) {
      savingStopped = false;
      ReplaceDamagedFile(message);
      return;
    }
    if (!savingStopped) {
      savingStopped = true;
      Report("cannot save settings to '" + path + "' (" + message +
             "); keeping them in memory and saving them once writing works again");
    }
  }

  void BeginTransaction() {
    MakeFileNow();
    if (txDepth++ > 0 || db == nullptr) return;
    txWrote = false;
    txDeferred = false;
    txFailCode = SQLITE_OK;
    txFailMessage.clear();
    // While saving is stopped the group is saved whole at the end, with everything else.
    // IMMEDIATE takes the write lock now, so the commit cannot find it taken.
    txOpen = !savingStopped && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  void EndTransaction() {
    if (--txDepth > 0 || db == nullptr) return;
    int rc = SQLITE_OK;
    std::string message;
    if (txOpen) {
      txOpen = false;
      rc = txFailCode;
      message = txFailMessage;
      if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) message = Message(rc);
      }
      if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      }
    }
    if (rc == SQLITE_OK && !txDeferred) {
      if (txWrote) AfterWrite();
      return;
    }
    if (rc != SQLITE_OK) {
      // The group was rolled back; the values are in memory, and saving all of them is
      // how it reaches the file.
      Settle(rc, message, false);
      return;
    }
    const bool retry = savingStopped;
    const int all = SaveAll();
    Settle(all, all == SQLITE_OK ? std::string() : Message(all), retry);
  }

  void AfterWrite() const {
    if (afterWrite) afterWrite();
  }

  void Store(std::string_view key, Value value) {
    MakeFileNow();
    // The game keeps the value for this session even if the file refuses it.
    auto it = values.find(key);
    if (it != values.end()) {
      it->second = std::move(value);
    } else {
      it = values.emplace(std::string(key), std::move(value)).first;
    }
    Save([&] { return BindAndStepUpsert(key, it->second); });
  }

  template <typename T>
  const T* Find(std::string_view key) const {
    const auto it = values.find(key);
    return it != values.end() ? std::get_if<T>(&it->second) : nullptr;
  }
};

Settings::Settings(const std::string& dataDir, ErrorSink errorSink, ErrorSink infoSink, NewFile newFile)
    : impl_(std::make_unique<Impl>()) {
  // Before SQLite's first use, or never: the first store of the process gives it the heap.
  static const bool heap = InstallSqliteHeap();
  (void)heap;
  impl_->fileLater = newFile == NewFile::Later;
  impl_->dir = dataDir.empty() ? std::string(".") : dataDir;
  impl_->path = (fs::path(impl_->dir) / kFileName).string();
  impl_->sink = errorSink ? std::move(errorSink) : ErrorSink(WriteToStderr);
  impl_->infoSink = infoSink ? std::move(infoSink) : ErrorSink(WriteInfoToStderr);
  impl_->Open();
}

Settings::~Settings() = default;

std::int32_t Settings::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* v = impl_->Find<std::int32_t>(key);
  return v != nullptr ? *v : defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) const {
  const auto* v = impl_->Find<float>(key);
  return v != nullptr ? *v : defaultValue;
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* v = impl_->Find<std::string>(key);
  return v != nullptr ? *v : std::string(defaultValue);
}

void Settings::SetInt(std::string_view key, std::int32_t value) { impl_->Store(key, value); }

void Settings::SetFloat(std::string_view key, float value) { impl_->Store(key, value); }

void Settings::SetString(std::string_view key, std::string_view value) { impl_->Store(key, std::string(value)); }

bool Settings::HasKey(std::string_view key) const { return impl_->values.contains(key); }

void Settings::DeleteKey(std::string_view key) {
  Impl& m = *impl_;
  m.MakeFileNow();
  if (auto it = m.values.find(key); it != m.values.end()) m.values.erase(it);
  m.Save([&] {
    if (const int rc = m.Erase(); rc != SQLITE_OK) return rc;
    BindText(m.erase, 1, key);
    return Impl::Step(m.erase);
  });
}

void Settings::DeleteAll() {
  Impl& m = *impl_;
  m.MakeFileNow();
  m.values.clear();
  m.Save([&] {
    const int rc = m.EraseAll();
    return rc != SQLITE_OK ? rc : Impl::Step(m.eraseAll);
  });
}

Settings::Transaction::Transaction(Settings& settings) : settings_(settings) { settings_.impl_->BeginTransaction(); }

Settings::Transaction::~Transaction() { settings_.impl_->EndTransaction(); }

void Settings::SetAfterWriteHook(std::function<void()> hook) { impl_->afterWrite = std::move(hook); }

const std::string& Settings::FilePath() const { return impl_->path; }

void Settings::MakeFileNow() { impl_->MakeFileNow(); }

bool Settings::IsPersistent() const { return impl_->db != nullptr || impl_->filePending; }

bool Settings::IsSaving() const { return (impl_->db != nullptr || impl_->filePending) && !impl_->savingStopped; }

std::size_t Settings::KeyCount() const { return impl_->values.size(); }

}  // namespace hx
