// Thin wrapper over SQLite for tests that need to craft or inspect a settings file directly.
// Opens a fresh connection per call so nothing lingers between the steps of a test.
#include "engine/storage/testing/RawSql.h"

#include <sqlite3.h>

namespace hx::storage_testing {

namespace {

// RunSql and QueryRows each keep one of these on the stack, look at its error text before using
// db, and return failures as text instead of throwing.
struct Connection {
  sqlite3* db = nullptr;
  explicit Connection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    }
  }
  // Runs after a failed open too, since SQLite usually hands back a handle even then; closing null
  // does nothing.
  ~Connection() { sqlite3_close_v2(db); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  std::string error;
};

}  // namespace

// An empty result means every statement ran.
std::string RunSql(const std::string& dbPath, const std::string& sql) {
  Connection c(dbPath);
  if (!c.error.empty()) return c.error;
  char* message = nullptr;
  if (sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
  std::string error = message != nullptr ? message : sqlite3_errmsg(c.db);
  sqlite3_free(message);
  return error;
}

// Runs just the first statement in sql. A row holding 1, NULL and 'a' comes back as "1|NULL|a".
std::vector<std::string> QueryRows(const std::string& dbPath, const std::string& sql) {
  Connection c(dbPath);
  if (!c.error.empty()) return {"error: " + c.error};
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    return {"error: " + std::string(sqlite3_errmsg(c.db))};
  }
  std::vector<std::string> rows;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::string row;
    for (int col = 0; col < sqlite3_column_count(st); ++col) {
      if (col > 0) row += '|';
      // Fetch the text before its byte count: the fetch may convert the value, and the count then
      // covers the converted form, embedded zeros included.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
      row += text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, col)))
                             : std::string("NULL");
    }
    rows.push_back(std::move(row));
  }
  // A failure midway drops the rows gathered so far.
  if (rc != SQLITE_DONE) rows = {"error: " + std::string(sqlite3_errmsg(c.db))};
  sqlite3_finalize(st);
  return rows;
}

}  // namespace hx::storage_testing
