// AssetDatabase: the records and templates of the content folder, each loaded the first
// time something names it and then kept, one object per asset, for as long as the database
// lives (the default one lives for the process, so assets survive scene reloads). It also
// builds scenes from scene files. Every problem with the data is one error line naming the
// file and the field (see engine/data/FORMAT.md); loading then goes on with defaults.
//
//   const CityConfig* paris = AssetDatabase::Default().Get<CityConfig>("records/cities.json#Paris");
//   const Template* coin = AssetDatabase::Default().LoadTemplate("templates/coin.json");
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Record.h"
#include "engine/data/ContentRoot.h"

namespace hx {

class DataPath;
class GameObject;
class Scene;
struct JsonValue;

class AssetDatabase {
 public:
  explicit AssetDatabase(std::string contentDirectory = "content");
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  // The process-wide database over "content" (relative to the working directory).
  static AssetDatabase& Default();

  ContentRoot& content() { return content_; }
  const ContentRoot& content() const { return content_; }
  // Points at another folder. Assets loaded so far stay alive (fields may hold them) but
  // are no longer found by path.
  void SetContentDirectory(std::string directory);

  // "records/cities.json#Paris", or "records/paris.json" for a file of one record.
  // nullptr (logged) when it cannot be had.
  const Record* LoadRecord(std::string_view path);
  // The record as a T; nullptr (logged) when it is missing or of another type.
  template <class T>
  const T* Get(std::string_view path) {
    const Record* r = LoadRecordOfType(path, T::StaticType());
    return r ? static_cast<const T*>(r) : nullptr;
  }
  const Record* LoadRecordOfType(std::string_view path, const TypeInfo& type);
  // nullptr (logged) when the file is missing or holds no template.
  const Template* LoadTemplate(std::string_view path);

  // Builds a scene file's objects into `scene`, woken together as one batch. False when the
  // file could not be read as a scene at all; errors inside it are logged and skipped.
  bool LoadScene(Scene& scene, std::string_view path);
  // Which objects of a scene's "deferred" entries keep their children back at a load (FORMAT.md:
  // Parts built later): asked with the object built with its components. None (the
  // default): every scene is built whole, as a dormant one always is.
  void SetHoldPolicy(std::function<bool(const GameObject&)> policy) { hold_ = std::move(policy); }

  // The loaded record that a record field holds, given the field's record type and its
  // value (a pointer to that type); nullptr when no live database loaded it.
  static const Record* FindLoaded(const TypeInfo& fieldType, const void* value);

 private:
  friend class FieldReader;
  friend class ObjectBuilder;
  enum class State { Loading, Loaded, Missing, Broken };
  struct RecordFile;
  struct TemplateEntry;

  // The loaders proper. `site` is the field that names the asset (errors about the
  // reference are reported there), or nullptr when code asked.
  const Record* RecordFor(std::string_view path, const DataPath* site);
  const Template* TemplateFor(std::string_view path, const DataPath* site, bool forInstance);
  RecordFile* LoadRecordFile(const std::string& key, const DataPath* site);
  void ReadRecords(RecordFile& file, const JsonValue& doc);
  void ReportAt(const DataPath* site, const std::string& key, std::string_view message) const;
  void ReportMissing(const DataPath* site, const std::string& key, std::string_view why);
  void ForgetMissingReports(const std::string& file);
  void Retire();
  void ReadLayerNames();

  ContentRoot content_;
  std::unordered_map<std::string, std::unique_ptr<RecordFile>> records_;
  std::unordered_map<std::string, std::unique_ptr<TemplateEntry>> templates_;
  std::vector<std::string> loadingTemplates_;        // the chain of templates being built, for cycles
  std::unordered_set<std::string> missingReported_;  // "<referring file>\n<missing asset>"
  std::vector<std::unique_ptr<RecordFile>> retiredRecords_;
  std::vector<std::unique_ptr<TemplateEntry>> retiredTemplates_;
  std::function<bool(const GameObject&)> hold_;
};

}  // namespace hx
