// Stored settings: small typed values (integers, floats, strings) kept by key in the player's
// data folder and remembered between runs. Reads come from an in-memory copy so the game can
// ask every frame; each write goes to disk at once so a crash or a killed process loses
// nothing that was written. A damaged file never stops the game: it is reported, set aside
// for inspection, and play goes on (from defaults when found at open, with every value held
// in memory when a write finds it). A write the disk refuses is kept in memory and saved with
// the next write that works; a read-only file gives its values and saves nothing; a second
// copy of the game on the same folder plays from memory and leaves the first one's file alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace hx {

// Where the player's data lives. The first non-empty of: the command-line flag value,
// $HEXPRESS_DATA_DIR, $XDG_DATA_HOME/hexpress (only if absolute, as XDG asks),
// $HOME/.local/share/hexpress; "." when none of those is available.
std::string ResolveDataDir(const std::string& flagValue);

// Used from the game's one thread; no locking inside.
class Settings {
 public:
  // Receives one line of text per problem (without a level prefix or newline).
  using ErrorSink = std::function<void(const std::string&)>;

  // The file name used inside the data folder.
  static constexpr const char* kFileName = "settings.db";

  // Opens (creating if needed) dataDir/settings.db; the folder is created when missing.
  // Never throws for a bad folder or file: problems go to errorSink (by default a line
  // "error <text>" on stderr) and the store carries on, in memory only if it must. News
  // that is not a problem (saving works again) goes to infoSink ("info <text>").
  // When no file exists yet (a new player), when to make it.
  enum class NewFile {
    AtOnce,
    // At MakeFileNow, the first write or the store's end, whichever comes first: nothing is
    // stored yet, so reads need no file, and a start spends nothing on the database.
    Later,
  };
  explicit Settings(const std::string& dataDir, ErrorSink errorSink = {}, ErrorSink infoSink = {},
                    NewFile newFile = NewFile::AtOnce);
  ~Settings();

  // One store owns one open file; hold it by pointer if it must move.
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The one store that game code reads and writes: the app opens it in the player's data
  // folder (Use); tests point it at a store of their own. When none was set, a store in a
  // fresh temporary folder, so nothing a test writes ends up in the player's folder or the
  // working directory by accident.
  static Settings& Get();
  static void Use(Settings* settings);

  // A key that is missing, or was stored with another type, yields the default.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  // Each write replaces any previous value of the key, whatever its type, and is
  // committed before returning.
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Groups writes into one commit. Every write made while a Transaction is alive reaches
  // the file together when the outermost one ends, so a process killed meanwhile leaves
  // all of them or none; reads see the new values at once. A transaction inside another
  // joins it. Should the commit fail, it is reported and the values stay for the session,
  // as with any write the file refused.
  class Transaction {
   public:
    explicit Transaction(Settings& settings);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    Settings& settings_;
  };

  // Called after every write that reached the file, e.g. to flush a browser's persistent
  // file system (once per transaction). Not called when a write could not be saved.
  void SetAfterWriteHook(std::function<void()> hook);

  // Makes the file a NewFile::Later store still owes (the app calls it after the first
  // frame); nothing otherwise.
  void MakeFileNow();

  // The settings file in use.
  const std::string& FilePath() const;
  // False when the file could not be used (or only read) and values live only until the
  // store closes.
  bool IsPersistent() const;
  // Persistent and the last write reached the file: false while saving is stopped.
  bool IsSaving() const;
  std::size_t KeyCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hx
