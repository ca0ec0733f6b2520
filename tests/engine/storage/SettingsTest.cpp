// Behaviour of the stored settings as the game relies on it: typed values with defaults,
// values surviving a restart, awkward keys stored literally, damaged or unusable files never
// stopping the game, and writes surviving the process being killed mid-run.
#include "engine/storage/Settings.h"
#include "engine/storage/testing/RawSql.h"
#include "tests/engine/storage/StoreFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hx::Settings;
using hx::storage_testing::QueryRows;
using hx::storage_testing::RunSql;

using Value = std::variant<std::int32_t, float, std::string>;

// Sentinels no case below stores, so "got the default" is unambiguous.
constexpr std::int32_t kIntDefault = -987654;
constexpr float kFloatDefault = -123.5f;
const std::string kStringDefault = "<default>";

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Put(Settings& s, const std::string& key, const Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) s.SetInt(key, *i);
  else if (const auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
  else s.SetString(key, std::get<std::string>(v));
}

// The value comes back through its own getter, bit for bit, and the other two getters give
// their defaults.
void ExpectStored(const Settings& s, const std::string& key, const Value& v) {
  SCOPED_TRACE("key '" + key + "'");
  EXPECT_TRUE(s.HasKey(key));
  const bool isInt = std::holds_alternative<std::int32_t>(v);
  const bool isFloat = std::holds_alternative<float>(v);
  const bool isString = std::holds_alternative<std::string>(v);
  EXPECT_EQ(s.GetInt(key, kIntDefault), isInt ? std::get<std::int32_t>(v) : kIntDefault);
  const float f = s.GetFloat(key, kFloatDefault);
  if (isFloat && std::isnan(std::get<float>(v))) {
    EXPECT_TRUE(std::isnan(f));
  } else {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(f),
              std::bit_cast<std::uint32_t>(isFloat ? std::get<float>(v) : kFloatDefault));
  }
  EXPECT_EQ(s.GetString(key, kStringDefault), isString ? std::get<std::string>(v) : kStringDefault);
}

class SettingsTest : public hx::storage_test::StoreFolderTest {
 protected:
  // A store whose error lines land in errors_ so tests can count them.
  std::unique_ptr<Settings> Open(const fs::path& dir) {
    return std::make_unique<Settings>(dir.string(), [this](const std::string& line) { errors_.push_back(line); });
  }
  std::unique_ptr<Settings> Open() { return Open(dir_); }

  fs::path DbPath() const { return dir_ / Settings::kFileName; }

  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  std::vector<std::string> errors_;
};

TEST_F(SettingsTest, FreshStoreGivesDefaultsAndCreatesItsFile) {
  auto s = Open(dir_ / "nested" / "missing" / "folder");
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(s->IsPersistent());
  EXPECT_EQ(s->FilePath(), (dir_ / "nested" / "missing" / "folder" / "settings.db").string());
  EXPECT_TRUE(fs::exists(s->FilePath()));
  EXPECT_EQ(s->KeyCount(), 0u);
  EXPECT_FALSE(s->HasKey("volume"));
  EXPECT_EQ(s->GetInt("volume", 7), 7);
  EXPECT_EQ(s->GetFloat("volume", 0.25f), 0.25f);
  EXPECT_EQ(s->GetString("volume", "loud"), "loud");
  EXPECT_EQ(s->GetInt("volume"), 0);
  EXPECT_EQ(s->GetFloat("volume"), 0.0f);
  EXPECT_EQ(s->GetString("volume"), "");
}

// A store asked to make a new player's file later reads as empty without one, makes it at
// the first write (which is on disk when it returns, as always), at MakeFileNow or at its end,
// whichever comes first; a file that exists is read at once.
TEST_F(SettingsTest, ANewFileMadeLaterCostsTheStartNothingAndLosesNoWrite) {
  const auto later = [this] {
    return std::make_unique<Settings>(
        dir_.string(), [this](const std::string& line) { errors_.push_back(line); }, Settings::ErrorSink{},
        Settings::NewFile::Later);
  };
  struct Case {
    const char* name;
    std::function<void(Settings&)> first;
    bool stored;  // "coins" is 5 afterwards
  };
  const Case cases[] = {
      {"made when asked", [](Settings& s) { s.MakeFileNow(); }, false},
      {"made by a write", [](Settings& s) { s.SetInt("coins", 5); }, true},
      {"made by a transaction",
       [](Settings& s) {
         Settings::Transaction t(s);
         s.SetInt("coins", 5);
       },
       true},
      {"made by a deletion", [](Settings& s) { s.DeleteKey("coins"); }, false},
      {"made by deleting all", [](Settings& s) { s.DeleteAll(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    {
      auto s = later();
      EXPECT_FALSE(fs::exists(DbPath()));
      EXPECT_TRUE(s->IsPersistent());
      EXPECT_TRUE(s->IsSaving());
      EXPECT_EQ(s->GetInt("coins", kIntDefault), kIntDefault);
      c.first(*s);
      EXPECT_TRUE(fs::exists(DbPath()));
      EXPECT_TRUE(s->IsPersistent());
      EXPECT_EQ(s->GetInt("coins", kIntDefault), c.stored ? 5 : kIntDefault);
      // On disk already: a killed process keeps it (read through the file itself).
      EXPECT_EQ(QueryRows(DbPath().string(), "SELECT value FROM settings WHERE key='coins'").size(),
                c.stored ? 1u : 0u);
      s->MakeFileNow();  // nothing more to make
    }
    auto again = later();
    EXPECT_EQ(again->GetInt("coins", kIntDefault), c.stored ? 5 : kIntDefault) << "an existing file is read at once";
  }
  fs::remove_all(dir_);
  { auto untouched = later(); }
  EXPECT_TRUE(fs::exists(DbPath())) << "a store's end makes the file it put off";
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

// Every case is checked in the session that wrote it and again after a restart, so the
// file keeps each value's type and exact bits.
TEST_F(SettingsTest, EveryTypeRoundTripsAndSurvivesReopen) {
  const std::vector<std::pair<std::string, Value>> cases = {
      {"int.zero", std::int32_t{0}},
      {"int.negative", std::int32_t{-1}},
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"float.zero", 0.0f},
      {"float.negzero", -0.0f},
      {"float.fraction", 0.1f},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.lowest", std::numeric_limits<float>::lowest()},
      {"float.denorm", std::numeric_limits<float>::denorm_min()},
      {"float.inf", std::numeric_limits<float>::infinity()},
      {"float.neginf", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::numeric_limits<float>::quiet_NaN()},
      {"string.empty", std::string()},
      {"string.plain", std::string("Courier")},
      {"string.utf8", std::string("h\xC3\xA9xpress \xE6\xBC\xA2\xF0\x9F\x9A\x9A")},
      {"string.nul", std::string("a\0b\0", 4)},
      {"string.long", std::string(100000, 'x')},
      {"string.sqlish", std::string("'); DELETE FROM settings;--")},
  };
  {
    auto s = Open();
    for (const auto& [key, v] : cases) Put(*s, key, v);
    for (const auto& [key, v] : cases) ExpectStored(*s, key, v);
    EXPECT_EQ(s->KeyCount(), cases.size());
  }
  auto reopened = Open();
  for (const auto& [key, v] : cases) ExpectStored(*reopened, key, v);
  EXPECT_EQ(reopened->KeyCount(), cases.size());
  EXPECT_TRUE(errors_.empty());
}

// A default-constructed string_view carries no buffer at all, unlike an empty std::string;
// it must still be stored as empty text, as key and as value.
TEST_F(SettingsTest, EmptyViewsAreStoredAsEmptyText) {
  {
    auto s = Open();
    s->SetString("no.buffer", std::string_view{});
    s->SetInt(std::string_view{}, 77);
  }
  auto s = Open();
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  ExpectStored(*s, "no.buffer", std::string());
  ExpectStored(*s, "", std::int32_t{77});
  EXPECT_EQ(s->KeyCount(), 2u);
}

// Writing a key with another type replaces it outright; the old type's getter then gives
// its default, in the session and after a restart.
TEST_F(SettingsTest, RewritingWithAnotherTypeReplacesTheValue) {
  const std::vector<std::vector<Value>> sequences = {
      {std::int32_t{5}, std::string("five")},
      {std::string("five"), 5.0f},
      {5.0f, std::int32_t{5}},
      {std::int32_t{1}, 2.0f, std::string("3"), std::int32_t{4}},
  };
  std::vector<std::pair<std::string, Value>> finals;
  {
    auto s = Open();
    for (std::size_t i = 0; i < sequences.size(); ++i) {
      const std::string key = "seq" + std::to_string(i);
      for (const Value& v : sequences[i]) Put(*s, key, v);
      finals.emplace_back(key, sequences[i].back());
      ExpectStored(*s, key, sequences[i].back());
    }
    EXPECT_EQ(s->KeyCount(), sequences.size());
  }
  auto reopened = Open();
  for (const auto& [key, v] : finals) ExpectStored(*reopened, key, v);
  EXPECT_EQ(reopened->KeyCount(), sequences.size());
}

TEST_F(SettingsTest, DeletionsSurviveReopen) {
  {
    auto s = Open();
    s->SetInt("keep", 1);
    s->SetInt("drop", 2);
    s->SetString("drop.too", "x");
    s->DeleteKey("drop");
    s->DeleteKey("drop.too");
    s->DeleteKey("never.there");
    EXPECT_FALSE(s->HasKey("drop"));
    EXPECT_EQ(s->GetInt("drop", kIntDefault), kIntDefault);
    EXPECT_EQ(s->KeyCount(), 1u);
  }
  {
    auto s = Open();
    EXPECT_EQ(s->GetInt("keep", 0), 1);
    EXPECT_FALSE(s->HasKey("drop"));
    EXPECT_FALSE(s->HasKey("drop.too"));
    EXPECT_EQ(s->KeyCount(), 1u);
    s->DeleteAll();
    EXPECT_EQ(s->KeyCount(), 0u);
    EXPECT_FALSE(s->HasKey("keep"));
  }
  {
    auto s = Open();
    EXPECT_EQ(s->KeyCount(), 0u);
    EXPECT_EQ(s->GetInt("keep", kIntDefault), kIntDefault);
    s->SetInt("after.clear", 3);  // the store stays writable after clearing
  }
  auto s = Open();
  EXPECT_EQ(s->GetInt("after.clear", 0), 3);
  EXPECT_EQ(s->KeyCount(), 1u);
  EXPECT_TRUE(errors_.empty());
}

// Keys are data, never SQL: quotes, wildcards and statement fragments are stored and
// matched literally, and deleting one such key touches no other.
TEST_F(SettingsTest, AwkwardKeysAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "a'); DROP TABLE x;--",
      "Robert'); DROP TABLE settings;--",
      "' OR '1'='1",
      "\"quoted\"",
      "%",
      "_",
      "?1",
      ":name",
      "back\\slash",
      "",
      " ",
      std::string("nul\0inside", 10),
      "semi;colon",
  };
  {
    auto s = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) s->SetInt(keys[i], static_cast<std::int32_t>(i));
  }
  EXPECT_EQ(QueryRows(DbPath().string(), "SELECT count(*) FROM settings"),
            std::vector<std::string>{std::to_string(keys.size())});
  {
    auto s = Open();
    ASSERT_EQ(s->KeyCount(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(s->GetInt(keys[i], kIntDefault), static_cast<std::int32_t>(i)) << "key " << i;
    }
    // A LIKE-style match would take every key with these.
    s->DeleteKey("%");
    s->DeleteKey("_");
  }
  auto s = Open();
  EXPECT_EQ(s->KeyCount(), keys.size() - 2);
  EXPECT_FALSE(s->HasKey("%"));
  EXPECT_TRUE(s->HasKey("a'); DROP TABLE x;--"));
  EXPECT_TRUE(errors_.empty());
}

// Reads are served from memory: a change made behind the store's back is not seen until
// the store is opened again.
TEST_F(SettingsTest, ReadsComeFromMemoryNotTheFile) {
  auto s = Open();
  s->SetInt("coins", 10);
  ASSERT_EQ(RunSql(DbPath().string(), "UPDATE settings SET value = 99 WHERE key = 'coins'"), "");
  EXPECT_EQ(s->GetInt("coins", 0), 10);
  s.reset();
  EXPECT_EQ(Open()->GetInt("coins", 0), 99);
}

// The hook runs once per write, after the write is visible to any other reader of the file.
TEST_F(SettingsTest, AfterWriteHookSeesEachCommittedWrite) {
  auto s = Open();
  std::vector<std::string> rowsSeen;
  s->SetAfterWriteHook([&] {
    const auto rows = QueryRows(DbPath().string(), "SELECT count(*) FROM settings");
    rowsSeen.push_back(rows.empty() ? "none" : rows.front());
  });
  const std::vector<std::pair<std::function<void()>, std::string>> steps = {
      {[&] { s->SetInt("a", 1); }, "1"}, {[&] { s->SetFloat("b", 2.0f); }, "2"}, {[&] { s->SetString("c", "3"); }, "3"},
      {[&] { s->SetInt("a", 4); }, "3"}, {[&] { s->DeleteKey("a"); }, "2"},      {[&] { s->DeleteAll(); }, "0"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].first();
    ASSERT_EQ(rowsSeen.size(), i + 1) << "step " << i;
    EXPECT_EQ(rowsSeen.back(), steps[i].second) << "step " << i;
  }
}

// Writes inside a transaction are read back at once but reach the file together, at the end
// of the outermost transaction, with one call of the hook.
TEST_F(SettingsTest, TransactionCommitsItsWritesTogether) {
  auto s = Open();
  s->SetInt("before", 1);
  int hooks = 0;
  s->SetAfterWriteHook([&] { ++hooks; });
  const auto fileRows = [&] { return QueryRows(DbPath().string(), "SELECT count(*) FROM settings").front(); };
  {
    Settings::Transaction outer(*s);
    s->SetInt("cash", 5);
    {
      Settings::Transaction inner(*s);
      s->SetString("licence", "2");
      s->DeleteKey("before");
    }
    s->SetFloat("f", 1.5f);
    EXPECT_EQ(s->GetInt("cash", 0), 5);
    EXPECT_EQ(s->GetString("licence", ""), "2");
    EXPECT_FALSE(s->HasKey("before"));
    EXPECT_EQ(fileRows(), "1") << "nothing reaches the file before the outer end";
    EXPECT_EQ(hooks, 0);
  }
  EXPECT_EQ(fileRows(), "3");
  EXPECT_EQ(hooks, 1);
  { Settings::Transaction empty(*s); }
  EXPECT_EQ(hooks, 1) << "a transaction that wrote nothing tells nobody";
  s->SetInt("after", 1);
  EXPECT_EQ(hooks, 2) << "writes after the transaction commit on their own again";
  s.reset();
  auto again = Open();
  EXPECT_EQ(again->GetInt("cash", 0), 5);
  EXPECT_EQ(again->GetString("licence", ""), "2");
  EXPECT_EQ(again->GetFloat("f", 0), 1.5f);
  EXPECT_FALSE(again->HasKey("before"));
  EXPECT_TRUE(errors_.empty());
}

// A store that could not open its file keeps transactions in memory like any other write.
TEST_F(SettingsTest, TransactionWithoutAFileKeepsTheValues) {
  const fs::path blocker = dir_ / "not-a-folder";
  WriteBytes(blocker, "x");
  auto s = Open(blocker / "inside");
  ASSERT_FALSE(s->IsPersistent());
  errors_.clear();
  {
    Settings::Transaction tx(*s);
    s->SetInt("a", 1);
    s->SetInt("b", 2);
  }
  EXPECT_EQ(s->GetInt("a", 0), 1);
  EXPECT_EQ(s->GetInt("b", 0), 2);
  EXPECT_TRUE(errors_.empty());
}

// A child process writes pairs of keys in transactions as fast as it can; killed without
// warning, it must never leave one key of a pair written without the other.
TEST_F(SettingsTest, KilledWriterLeavesWholeTransactions) {
  constexpr std::int32_t kKillAfter = 500;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    Settings s(dir_.string(), [](const std::string&) {});
    if (!s.IsPersistent()) _exit(2);
    for (std::int32_t i = 1;; ++i) {
      {
        Settings::Transaction tx(s);
        s.SetInt("taken", i);
        s.SetString("given", std::to_string(i));
        s.SetInt("k" + std::to_string(i), i);
      }
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
  }
  close(fds[1]);
  std::int32_t n = 0;
  while (n < kKillAfter && read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
  }
  kill(pid, SIGKILL);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_GE(n, kKillAfter);

  auto s = Open();
  EXPECT_TRUE(errors_.empty());
  const std::int32_t taken = s->GetInt("taken", 0);
  EXPECT_GE(taken, n);
  EXPECT_EQ(s->GetString("given", ""), std::to_string(taken));
  EXPECT_EQ(s->GetInt("k" + std::to_string(taken), 0), taken);
  EXPECT_FALSE(s->HasKey("k" + std::to_string(taken + 1)));
}

struct DamageCase {
  const char* name;
  // Prepares the damaged file in `dir`; the store has not been opened yet.
  std::function<void(const fs::path& dir)> make;
  bool garbageWal;
};

// A store with enough rows to span several pages, so damage can hit a page in the middle.
void MakeLargeStore(const fs::path& dir) {
  Settings s(dir.string(), [](const std::string&) {});
  for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
}

void MakeSmallStore(const fs::path& dir) {
  Settings s(dir.string(), [](const std::string&) {});
  s.SetInt("coins", 3);
}

std::string RandomBytes(std::size_t n) {
  std::mt19937 rng(1234);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

void RunOnStore(const fs::path& dir, const std::string& sql) {
  ASSERT_EQ(RunSql((dir / Settings::kFileName).string(), sql), "") << sql;
}

const std::vector<DamageCase>& DamageCases() {
  static const std::vector<DamageCase> cases = {
      {"random bytes", [](const fs::path& d) { WriteBytes(d / "settings.db", RandomBytes(8192)); }, false},
      {"random bytes with a random WAL",
       [](const fs::path& d) {
         WriteBytes(d / "settings.db", RandomBytes(8192));
         WriteBytes(d / "settings.db-wal", RandomBytes(4096));
       },
       true},
      {"text file", [](const fs::path& d) { WriteBytes(d / "settings.db", "volume=3\nmusic=on\n"); }, false},
      {"database header then junk",
       [](const fs::path& d) {
         WriteBytes(d / "settings.db", std::string("SQLite format 3\0", 16) + std::string(4080, '\xAB'));
       },
       false},
      {"truncated store",
       [](const fs::path& d) {
         MakeLargeStore(d);
         fs::resize_file(d / "settings.db", 4096 * 2);
       },
       false},
      {"page overwritten",
       [](const fs::path& d) {
         MakeLargeStore(d);
         std::string bytes = ReadBytes(d / "settings.db");
         ASSERT_GT(bytes.size(), 4096u * 4);
         for (std::size_t i = 4096 * 2; i < 4096 * 3; ++i) bytes[i] = '\x5A';
         WriteBytes(d / "settings.db", bytes);
       },
       false},
      {"another program's database",
       [](const fs::path& d) {
         RunOnStore(d, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
       },
       false},
      {"settings table with other columns",
       [](const fs::path& d) {
         MakeSmallStore(d);
         RunOnStore(d, "DROP TABLE settings; CREATE TABLE settings(name TEXT, v);");
       },
       false},
      {"settings table missing",
       [](const fs::path& d) {
         MakeSmallStore(d);
         RunOnStore(d, "DROP TABLE settings; CREATE TABLE other(x);");
       },
       false},
      {"older unknown layout",
       [](const fs::path& d) {
         MakeSmallStore(d);
         RunOnStore(d, "PRAGMA user_version = 0;");
       },
       false},
      {"row of unknown kind",
       [](const fs::path& d) {
         MakeSmallStore(d);
         RunOnStore(d, "INSERT INTO settings VALUES('odd', 9, 1);");
       },
       false},
      {"integer out of range",
       [](const fs::path& d) {
         MakeSmallStore(d);
         RunOnStore(d, "INSERT INTO settings VALUES('big', 0, 5000000000);");
       },
       false},
      // Passes the quick check, so it used to open and then refuse every write.
      {"table and index disagree",
       [](const fs::path& d) {
         fs::copy_file(fs::path(HX_SOURCE_DIR) / "tests/fixtures/storage/table-index-mismatch.db", d / "settings.db");
       },
       false},
      {"string kind holding a blob",
       [](const fs::path& d) {
         MakeSmallStore(d);
         RunOnStore(d, "INSERT INTO settings VALUES('blob', 2, x'00ff');");
       },
       false},
      {"integer kind holding text",
       [](const fs::path& d) {
         MakeSmallStore(d);
         RunOnStore(d, "INSERT INTO settings VALUES('txt', 0, 'seven');");
       },
       false},
  };
  return cases;
}

// Whatever the damage: one error line naming the file, the file kept aside byte for byte,
// and a working empty store in its place that persists new values.
TEST_F(SettingsTest, DamagedFileIsReportedSetAsideAndReplaced) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    errors_.clear();
    c.make(dir_);
    ASSERT_TRUE(fs::exists(DbPath()));
    const std::string original = ReadBytes(DbPath());
    const std::string originalWal = c.garbageWal ? ReadBytes(dir_ / "settings.db-wal") : "";

    {
      auto s = Open();
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find(DbPath().string()), std::string::npos) << errors_[0];
      EXPECT_NE(errors_[0].find("damaged"), std::string::npos) << errors_[0];
      EXPECT_EQ(errors_[0].find('\n'), std::string::npos) << errors_[0];

      const auto copies = DamagedCopies();
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_NE(errors_[0].find(copies[0].string()), std::string::npos) << errors_[0];
      EXPECT_TRUE(ReadBytes(copies[0]) == original) << "damaged file was altered";
      if (c.garbageWal) {
        EXPECT_TRUE(ReadBytes(copies[0].string() + "-wal") == originalWal);
      }

      EXPECT_TRUE(s->IsPersistent());
      EXPECT_EQ(s->KeyCount(), 0u);
      EXPECT_EQ(s->GetInt("coins", kIntDefault), kIntDefault);
      s->SetInt("coins", 42);
      s->SetString("name", "fresh");
    }
    auto reopened = Open();
    EXPECT_EQ(errors_.size(), 1u) << "the replacement store must open cleanly";
    EXPECT_EQ(reopened->GetInt("coins", 0), 42);
    EXPECT_EQ(reopened->GetString("name"), "fresh");
    EXPECT_EQ(DamagedCopies().size(), 1u);
  }
}

TEST_F(SettingsTest, SecondDamageGetsItsOwnCopy) {
  WriteBytes(DbPath(), RandomBytes(4096));
  Open();
  WriteBytes(DbPath(), "also broken");
  Open();
  EXPECT_EQ(errors_.size(), 2u);
  EXPECT_EQ(DamagedCopies().size(), 2u);
}

// A file from a newer version of the game is not ours to set aside: it stays exactly as it
// is, and this session works from memory.
TEST_F(SettingsTest, NewerLayoutIsLeftUntouched) {
  MakeSmallStore(dir_);
  RunOnStore(dir_, "PRAGMA user_version = 99;");
  const std::string before = ReadBytes(DbPath());
  {
    auto s = Open();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(DbPath().string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("newer"), std::string::npos) << errors_[0];
    EXPECT_FALSE(s->IsPersistent());
    s->SetInt("coins", 5);
    EXPECT_EQ(s->GetInt("coins", 0), 5);
  }
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_TRUE(ReadBytes(DbPath()) == before);
}

struct UnusableCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;  // returns the data folder to open
};

// When the file cannot be used at all the game still runs: one error line, values kept in
// memory for the session, nothing moved or deleted, and no flush hook for unsaved writes.
TEST_F(SettingsTest, UnusableLocationFallsBackToMemory) {
  const std::vector<UnusableCase> cases = {
      {"data folder is a file",
       [](const fs::path& d) {
         WriteBytes(d / "not-a-folder", "x");
         return d / "not-a-folder";
       }},
      {"data folder below a file",
       [](const fs::path& d) {
         WriteBytes(d / "plain", "x");
         return d / "plain" / "sub";
       }},
      {"settings file is a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "settings.db");
         return d;
       }},
  };
  for (const UnusableCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    errors_.clear();
    const fs::path dataDir = c.make(dir_);
    auto s = Open(dataDir);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(dataDir.string()), std::string::npos) << errors_[0];
    EXPECT_FALSE(s->IsPersistent());
    int hookCalls = 0;
    s->SetAfterWriteHook([&] { ++hookCalls; });
    s->SetInt("coins", 5);
    s->SetString("name", "mem");
    s->DeleteKey("name");
    EXPECT_EQ(s->GetInt("coins", 0), 5);
    EXPECT_FALSE(s->HasKey("name"));
    EXPECT_EQ(hookCalls, 0);
    EXPECT_EQ(errors_.size(), 1u) << "writes while unsaved are not reported again";
    EXPECT_TRUE(DamagedCopies().empty());
  }
}

TEST_F(SettingsTest, DefaultErrorSinkWritesOneErrorLineToStderr) {
  WriteBytes(dir_ / "file", "x");
  ::testing::internal::CaptureStderr();
  { Settings s((dir_ / "file").string()); }
  const std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(out.starts_with("error ")) << out;
  EXPECT_TRUE(out.ends_with("\n")) << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  EXPECT_NE(out.find((dir_ / "file").string()), std::string::npos) << out;
}

// A child process writes as fast as it can and reports each write that returned; killing it
// without warning must lose none of those.
TEST_F(SettingsTest, KilledWriterLosesNoReturnedWrite) {
  constexpr std::int32_t kWrites = 10000;
  constexpr std::int32_t kKillAfter = 1000;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    Settings s(dir_.string(), [](const std::string&) {});
    if (!s.IsPersistent()) _exit(2);
    for (std::int32_t i = 1; i <= kWrites; ++i) {
      s.SetInt("k" + std::to_string(i), i);
      s.SetInt("last", i);
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
  }
  close(fds[1]);

  std::int32_t lastReported = 0;
  bool killed = false;
  for (;;) {
    std::int32_t n = 0;
    std::size_t got = 0;
    while (got < sizeof n) {
      const ssize_t r = read(fds[0], reinterpret_cast<char*>(&n) + got, sizeof n - got);
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    if (got < sizeof n) break;  // the child is gone and the pipe is drained
    lastReported = n;
    if (!killed && n >= kKillAfter) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer must die by the kill, not finish";
  ASSERT_GE(lastReported, kKillAfter);
  ASSERT_LT(lastReported, kWrites);

  auto s = Open();
  EXPECT_TRUE(errors_.empty());
  EXPECT_GE(s->GetInt("last", 0), lastReported);
  std::int32_t missing = 0;
  for (std::int32_t i = 1; i <= lastReported; ++i) {
    if (s->GetInt("k" + std::to_string(i), 0) != i) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << lastReported << " reported writes";
}

// Restores the environment variables a test changes.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
    for (const auto& n : names_) {
      const char* v = getenv(n.c_str());
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (std::size_t i = 0; i < names_.size(); ++i) Set(names_[i], saved_[i]);
  }
  static void Set(const std::string& name, const std::optional<std::string>& v) {
    if (v) setenv(name.c_str(), v->c_str(), 1);
    else unsetenv(name.c_str());
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::optional<std::string>> saved_;
};

TEST(ResolveDataDirTest, PicksTheFirstAvailableSource) {
  EnvGuard guard({"HEXPRESS_DATA_DIR", "XDG_DATA_HOME", "HOME"});
  using Opt = std::optional<std::string>;
  struct Case {
    const char* name;
    std::string flag;
    Opt dataDir, xdg, home;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"flag wins", "/flag", "/env", "/xdg", "/home/p", "/flag"},
      {"environment next", "", "/env", "/xdg", "/home/p", "/env"},
      {"empty environment ignored", "", "", "/xdg", "/home/p", "/xdg/hexpress"},
      {"xdg data home", "", std::nullopt, "/xdg", "/home/p", "/xdg/hexpress"},
      {"relative xdg ignored", "", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/hexpress"},
      {"empty xdg ignored", "", std::nullopt, "", "/home/p", "/home/p/.local/share/hexpress"},
      {"home fallback", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/hexpress"},
      {"nothing set", "", std::nullopt, std::nullopt, std::nullopt, "."},
      {"relative flag kept as given", "data", "/env", std::nullopt, "/home/p", "data"},
  };
  for (const Case& c : cases) {
    EnvGuard::Set("HEXPRESS_DATA_DIR", c.dataDir);
    EnvGuard::Set("XDG_DATA_HOME", c.xdg);
    EnvGuard::Set("HOME", c.home);
    EXPECT_EQ(hx::ResolveDataDir(c.flag), c.expected) << c.name;
  }
}

}  // namespace
