// SQLite-backed implementation of the stored settings. One table holds every key with its
// type and value; the whole table is read into memory at open so gets never touch the file,
// and every set runs one prepared statement in autocommit mode so it is on disk (in the WAL)
// before the call returns (inside a Transaction, the sets share one commit at its end).
// Opening checks that the file is really ours and intact before changing anything in it, so
// a foreign or broken file is set aside exactly as it was found.
#include "engine/storage/Settings.h"

#include <sqlite3.h>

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
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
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
    return sqlite3_bind_text64(st, index, TextPointer(s), static_cast<sqlite3_uint64>(s.size()),
                               SQLITE_STATIC, SQLITE_UTF8);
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

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

void WriteToStderr(const std::string& text) {
    std::fputs(("error " + text + "\n").c_str(), stderr);
}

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
    enum class Failure { None, Damaged, Unavailable, Newer };

    std::string dir;
    std::string path;
    ErrorSink sink;
    std::function<void()> afterWrite;
    ValueMap values;

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    Failure failure = Failure::None;
    std::string reason;

    // Open Transaction objects; the SQL transaction is open while txOpen.
    int txDepth = 0;
    bool txOpen = false;
    bool txWrote = false;  // a write reached the open transaction

    ~Impl() { CloseDb(); }

    // The log is line-based; a key or an SQLite message with a newline must not split one
    // report into several lines.
    void Report(std::string text) const {
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        sink(text);
    }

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

    // Records why the attempt failed; the first failure is the one worth telling.
    bool Fail(Failure f, std::string why) {
        if (failure == Failure::None) {
            failure = f;
            reason = std::move(why);
        }
        return false;
    }

    bool FailFromCode(int rc, const std::string& doing) {
        std::string why = doing + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        return Fail(IsDamageCode(rc) ? Failure::Damaged : Failure::Unavailable, std::move(why));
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

    bool Prepare(const char* sql, sqlite3_stmt*& st) {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        return rc == SQLITE_OK || FailFromCode(rc, sql);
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
    bool LoadValues() {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            return FailFromCode(rc, "reading settings");
        }
        ValueMap loaded;
        bool rowsOk = true;
        while (rowsOk && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int valueType = sqlite3_column_type(st, 2);
            const std::string key = ColumnText(st, 0);
            rowsOk = sqlite3_column_type(st, 0) == SQLITE_TEXT &&
                     sqlite3_column_type(st, 1) == SQLITE_INTEGER;
            if (!rowsOk) break;
            switch (sqlite3_column_int64(st, 1)) {
                case kKindInt: {
                    const sqlite3_int64 v = sqlite3_column_int64(st, 2);
                    rowsOk = valueType == SQLITE_INTEGER &&
                             v >= std::numeric_limits<std::int32_t>::min() &&
                             v <= std::numeric_limits<std::int32_t>::max();
                    if (rowsOk) loaded.emplace(key, static_cast<std::int32_t>(v));
                    break;
                }
                case kKindFloat:
                    // SQLite keeps a NaN as NULL, so NULL is how a stored NaN comes back.
                    rowsOk = valueType == SQLITE_FLOAT || valueType == SQLITE_NULL;
                    if (rowsOk) {
                        loaded.emplace(key, valueType == SQLITE_NULL
                                                ? std::numeric_limits<float>::quiet_NaN()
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
        values = std::move(loaded);
        return true;
    }

    // One attempt to open the file and make it usable; on failure the connection is closed
    // and `failure`/`reason` say why.
    bool TryOpen() {
        failure = Failure::None;
        reason.clear();
        values.clear();
        if (TryOpenInner()) return true;
        // Closing normally would checkpoint and delete the WAL, altering a file that is about
        // to be set aside or left for a newer version.
        if (db != nullptr) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseDb();
        return false;
    }

    bool TryOpenInner() {
        const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       nullptr);
        if (rc != SQLITE_OK) return FailFromCode(rc, "opening");
        sqlite3_extended_result_codes(db, 1);
        // Another copy of the game may be mid-write; wait briefly rather than fail.
        sqlite3_busy_timeout(db, 1000);

        // Look before touching: nothing below writes until the file is known to be ours.
        long long appId = 0;
        long long layout = 0;
        long long objects = 0;
        std::string check;
        if (!QueryInt("PRAGMA application_id", appId) || !QueryInt("PRAGMA user_version", layout) ||
            !QueryText("PRAGMA quick_check", check) ||
            !QueryInt("SELECT count(*) FROM sqlite_master", objects)) {
            return false;
        }
        if (check != "ok") {
            // The report lists every bad page; the first one is enough for a log line.
            std::string_view first = check;
            constexpr std::string_view kBanner = "*** in database main ***\n";
            if (first.starts_with(kBanner)) first.remove_prefix(kBanner.size());
            first = first.substr(0, first.find('\n'));
            return Fail(Failure::Damaged, "integrity check failed: " + std::string(first));
        }

        const bool fresh = appId == 0 && layout == 0 && objects == 0;
        if (!fresh) {
            if (appId != kApplicationId) {
                return Fail(Failure::Damaged, "not a Hexpress settings database");
            }
            if (layout > kLayoutVersion) {
                return Fail(Failure::Newer,
                            "written by a newer version (layout " + std::to_string(layout) + ")");
            }
            if (layout != kLayoutVersion || !LayoutMatches()) {
                return Fail(Failure::Damaged, "unexpected table layout");
            }
        }

#ifdef __EMSCRIPTEN__
        // The browser's file system has no shared memory for the WAL index; holding the lock
        // keeps that index in the heap instead.
        if (!Exec("PRAGMA locking_mode=EXCLUSIVE")) return false;
#endif
        // WAL with synchronous=NORMAL: a commit is in the OS once the write returns, so a
        // killed process loses nothing; only a power cut could drop the latest writes.
        std::string mode;
        if (!QueryText("PRAGMA journal_mode=WAL", mode)) return false;
        if (!Exec("PRAGMA synchronous=NORMAL")) return false;

        if (fresh) {
            const std::string create =
                "BEGIN;"
                "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
                "PRAGMA user_version=" + std::to_string(kLayoutVersion) + ";"
                "COMMIT;";
            if (!Exec(create.c_str())) return false;
        } else if (!LoadValues()) {
            return false;
        }

        return Prepare("INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)",
                       upsert) &&
               Prepare("DELETE FROM settings WHERE key = ?1", erase) &&
               Prepare("DELETE FROM settings", eraseAll);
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
        if (TryOpen()) return;

        if (failure == Failure::Unavailable) {
            Report("cannot open settings file '" + path + "' (" + reason +
                   "); settings will not be saved this session");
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
            Report("settings file '" + path + "' is damaged (" + reason +
                   ") and could not be moved aside (" + moveError +
                   "); settings will not be saved this session");
            return;
        }
        const std::string damage = reason;
        if (TryOpen()) {
            Report("settings file '" + path + "' is damaged (" + damage + "); moved it to '" +
                   aside + "' and starting with empty settings");
            return;
        }
        Report("settings file '" + path + "' is damaged (" + damage + "); moved it to '" + aside +
               "' but cannot create a new one (" + reason +
               "); settings will not be saved this session");
    }

    // Runs one prepared write; returns whether it was committed.
    bool Run(sqlite3_stmt* st, std::string_view key) {
        if (st == nullptr) return false;
        const int rc = sqlite3_step(st);
        const bool done = rc == SQLITE_DONE;
        if (!done) {
            Report("could not save setting '" + std::string(key) + "' to '" + path + "': " +
                   sqlite3_errmsg(db));
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return done;
    }

    void AfterWrite() {
        if (txOpen) {
            txWrote = true;  // told once the commit is through
            return;
        }
        if (afterWrite) afterWrite();
    }

    // Runs a statement of transaction control on the open file; reports a failure.
    bool Control(const char* sql, const char* doing) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return true;
        Report("could not " + std::string(doing) + " in '" + path + "': " + sqlite3_errmsg(db));
        return false;
    }

    void BeginTransaction() {
        if (txDepth++ > 0 || db == nullptr) return;
        txWrote = false;
        // IMMEDIATE takes the write lock now, so the commit cannot find it taken.
        txOpen = Control("BEGIN IMMEDIATE", "begin a transaction");
    }

    void EndTransaction() {
        if (--txDepth > 0 || !txOpen) return;
        txOpen = false;
        if (!Control("COMMIT", "commit settings")) {
            if (!sqlite3_get_autocommit(db)) Control("ROLLBACK", "roll back settings");
            return;
        }
        if (txWrote && afterWrite) afterWrite();
    }

    void Store(std::string_view key, Value value) {
        bool saved = false;
        if (upsert != nullptr) {
            BindText(upsert, 1, key);
            sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                sqlite3_bind_int(upsert, 3, *i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
            } else {
                BindText(upsert, 3, std::get<std::string>(value));
            }
            saved = Run(upsert, key);
        }
        // The game keeps the value for this session even if the file refused it.
        if (auto it = values.find(key); it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        if (saved) AfterWrite();
    }

    template <typename T>
    const T* Find(std::string_view key) const {
        const auto it = values.find(key);
        return it != values.end() ? std::get_if<T>(&it->second) : nullptr;
    }
};

Settings::Settings(const std::string& dataDir, ErrorSink errorSink) : impl_(std::make_unique<Impl>()) {
    impl_->dir = dataDir.empty() ? std::string(".") : dataDir;
    impl_->path = (fs::path(impl_->dir) / kFileName).string();
    impl_->sink = errorSink ? std::move(errorSink) : ErrorSink(WriteToStderr);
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

void Settings::SetString(std::string_view key, std::string_view value) {
    impl_->Store(key, std::string(value));
}

bool Settings::HasKey(std::string_view key) const { return impl_->values.contains(key); }

void Settings::DeleteKey(std::string_view key) {
    Impl& m = *impl_;
    bool saved = false;
    if (m.erase != nullptr) {
        BindText(m.erase, 1, key);
        saved = m.Run(m.erase, key);
    }
    if (auto it = m.values.find(key); it != m.values.end()) m.values.erase(it);
    if (saved) m.AfterWrite();
}

void Settings::DeleteAll() {
    Impl& m = *impl_;
    const bool saved = m.Run(m.eraseAll, "(all keys)");
    m.values.clear();
    if (saved) m.AfterWrite();
}

Settings::Transaction::Transaction(Settings& settings) : settings_(settings) {
    settings_.impl_->BeginTransaction();
}

Settings::Transaction::~Transaction() { settings_.impl_->EndTransaction(); }

void Settings::SetAfterWriteHook(std::function<void()> hook) { impl_->afterWrite = std::move(hook); }

const std::string& Settings::FilePath() const { return impl_->path; }

bool Settings::IsPersistent() const { return impl_->db != nullptr; }

std::size_t Settings::KeyCount() const { return impl_->values.size(); }

}  // namespace hx
