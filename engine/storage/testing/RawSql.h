// Test-only access to a settings file below the store's API, so tests can build files the
// store itself would never write (foreign tables, odd rows, future layouts) and check what
// really reached the disk. Linked only into tests; the game never sees it.
#pragma once

#include <string>
#include <vector>

namespace hx::storage_testing {

// Runs one or more SQL statements against the database file at `dbPath` (created if
// missing). Returns an empty string on success, otherwise SQLite's error message.
std::string RunSql(const std::string& dbPath, const std::string& sql);

// Runs one query and returns each row's columns joined by '|' (NULL shown as "NULL").
// On error the single element is "error: <message>".
std::vector<std::string> QueryRows(const std::string& dbPath, const std::string& sql);

}  // namespace hx::storage_testing
