// The asset caches and the file-level readers. Each asset file goes through the states
// Loading, then Loaded, Missing (unreadable: reported again at every reference, since each
// reference is at fault) or Broken (bad content: reported once, against the file itself).
// Records and templates exist before their contents are read, so references back into a
// file that is still loading find their target; only a template instance needs its template
// complete, which is how a template that contains itself is caught.
#include "engine/data/AssetDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/DataPath.h"
#include "engine/data/FieldReader.h"
#include "engine/data/ObjectBuilder.h"

namespace hx {
namespace {

using Json = nlohmann::ordered_json;
const Json& J(const JsonValue& v) { return reinterpret_cast<const Json&>(v); }
const JsonValue& V(const Json& j) { return reinterpret_cast<const JsonValue&>(j); }

std::vector<AssetDatabase*>& LiveDatabases() {
  static auto* live = new std::vector<AssetDatabase*>();
  return *live;
}

// The library's message, without its exception-class prefix.
bool ParseJson(const std::string& text, Json& out, std::string& error) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    size_t at = what.find("at line");
    size_t close = what.find("] ");
    error = at != std::string::npos ? "JSON syntax error " + what.substr(at)
                                    : "JSON syntax error: " + what.substr(close == std::string::npos ? 0 : close + 2);
    return false;
  }
}

std::string Stem(const std::string& key) {
  size_t slash = key.rfind('/');
  std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

struct AssetDatabase::RecordFile {
  std::string key;
  State state = State::Loading;
  std::string why;  // Missing: the reason
  std::vector<std::unique_ptr<Record>> records;
  std::unordered_map<std::string, Record*> byName;
  std::unordered_set<std::string> failedNames;  // records whose entry was reported as bad
};

struct AssetDatabase::TemplateEntry {
  State state = State::Loading;
  std::string why;
  std::unique_ptr<Template> tpl;
};

AssetDatabase::AssetDatabase(std::string contentDirectory) : content_(std::move(contentDirectory)) {
  LiveDatabases().push_back(this);
  ReadLayerNames();
}

AssetDatabase::~AssetDatabase() {
  auto& live = LiveDatabases();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

AssetDatabase& AssetDatabase::Default() {
  static auto* db = new AssetDatabase();  // never destroyed: scenes may hold its assets to the end
  return *db;
}

void AssetDatabase::SetContentDirectory(std::string directory) {
  Retire();
  content_.SetDirectory(std::move(directory));
  ReadLayerNames();
}

// The content's layer names, {"layers": ["Default", ...]}: scene data naming another layer is
// then reported at load. Content without the file names layers freely.
void AssetDatabase::ReadLayerNames() {
  static const std::string key = "layers.json";
  std::vector<std::string> names;
  std::string text, error;
  if (content_.Has(key) && content_.Read(key, text, error)) {
    Json doc;
    const Json* list = nullptr;
    if (ParseJson(text, doc, error) && doc.is_object() && doc.contains("layers")) list = &doc["layers"];
    bool ok = list && list->is_array() && !list->empty() && list->size() <= size_t(Layers::kCount);
    for (size_t i = 0; ok && i < list->size(); ++i) {
      ok = (*list)[i].is_string() && !(*list)[i].get_ref<const std::string&>().empty();
      if (ok) names.push_back((*list)[i].get<std::string>());
    }
    if (!ok) {
      ReportAt(nullptr, key,
               error.empty() ? "expected {\"layers\": [names]} with 1 to 32 names; layer names go unchecked" : error);
      names.clear();
    }
  }
  Layers::Declare(names);
}

void AssetDatabase::Retire() {
  for (auto& [k, f] : records_) retiredRecords_.push_back(std::move(f));
  for (auto& [k, t] : templates_) retiredTemplates_.push_back(std::move(t));
  records_.clear();
  templates_.clear();
}

void AssetDatabase::ReportAt(const DataPath* site, const std::string& key, std::string_view message) const {
  std::string line = content_.DisplayPath(key);
  line += ": ";
  line += message;
  if (site) site->Error(line);
  else LogError(line);
}

// A file that names a missing asset many times (a map of tiles, say) is told once per load.
void AssetDatabase::ReportMissing(const DataPath* site, const std::string& key, std::string_view why) {
  if (site && !missingReported_.insert(site->file() + '\n' + key).second) return;
  ReportAt(site, key, why);
}

void AssetDatabase::ForgetMissingReports(const std::string& file) {
  const std::string prefix = file + '\n';
  for (auto it = missingReported_.begin(); it != missingReported_.end();)
    it = it->rfind(prefix, 0) == 0 ? missingReported_.erase(it) : std::next(it);
}

const Record* AssetDatabase::LoadRecord(std::string_view path) { return RecordFor(path, nullptr); }

const Record* AssetDatabase::LoadRecordOfType(std::string_view path, const TypeInfo& type) {
  const Record* r = RecordFor(path, nullptr);
  if (r && !r->GetType().IsA(type)) {
    LogError(content_.DisplayPath(r->path()) + ": is of type " + r->GetType().name + ", expected " + type.name);
    return nullptr;
  }
  return r;
}

const Template* AssetDatabase::LoadTemplate(std::string_view path) { return TemplateFor(path, nullptr, false); }

const Record* AssetDatabase::RecordFor(std::string_view path, const DataPath* site) {
  size_t hash = path.find('#');
  std::string key, why;
  if (!content_.Normalize(path.substr(0, hash), key, why)) {
    if (site) site->Error(why);
    else LogError(content_.displayName() + ": " + why);
    return nullptr;
  }
  RecordFile* file = LoadRecordFile(key, site);
  if (!file) return nullptr;
  if (hash != std::string_view::npos) {
    std::string name(path.substr(hash + 1));
    auto it = file->byName.find(name);
    if (it != file->byName.end()) return it->second;
    if (file->failedNames.count(name)) return nullptr;
    ReportAt(site, key, "no record named \"" + name + "\"");
    return nullptr;
  }
  if (file->records.size() == 1) return file->records.front().get();
  if (file->records.empty() && !file->failedNames.empty()) return nullptr;
  ReportAt(site, key,
           file->records.empty()
               ? std::string("holds no records")
               : "holds " + std::to_string(file->records.size()) + " records; name one as \"path#name\"");
  return nullptr;
}

AssetDatabase::RecordFile* AssetDatabase::LoadRecordFile(const std::string& key, const DataPath* site) {
  std::unique_ptr<RecordFile>& slot = records_[key];
  if (slot) {
    if (slot->state == State::Missing) ReportMissing(site, key, slot->why);
    return slot->state == State::Loading || slot->state == State::Loaded ? slot.get() : nullptr;
  }
  slot = std::make_unique<RecordFile>();
  RecordFile& file = *slot;
  file.key = key;
  std::string text, error;
  if (!content_.Read(key, text, file.why)) {
    file.state = State::Missing;
    ReportMissing(site, key, file.why);
    return nullptr;
  }
  Json doc;
  if (!ParseJson(text, doc, error)) {
    file.state = State::Broken;
    ReportAt(nullptr, key, error);
    return nullptr;
  }
  ReadRecords(file, V(doc));
  return file.state == State::Loaded ? &file : nullptr;
}

// Every record of the file is created and named first, then filled, so records of one file
// may refer to each other and to files that refer back.
void AssetDatabase::ReadRecords(RecordFile& file, const JsonValue& docValue) {
  const Json& doc = J(docValue);
  const std::string display = content_.DisplayPath(file.key);
  DataPath root(display);
  if (!doc.is_object()) {
    root.Error("expected a record {\"type\": ...} or {\"records\": [...]}");
    file.state = State::Broken;
    return;
  }
  auto list = doc.find("records");
  const bool single = list == doc.end();
  if (single && doc.find("type") == doc.end()) {
    root.Error("expected a record {\"type\": ...} or {\"records\": [...]}");
    file.state = State::Broken;
    return;
  }
  DataPath listPath = root.Key("records");
  if (!single && !list->is_array()) {
    listPath.Error("expected an array");
    file.state = State::Broken;
    return;
  }
  const size_t count = single ? 1 : list->size();
  std::vector<Record*> made(count, nullptr);
  for (size_t i = 0; i < count; ++i) {
    const Json& e = single ? doc : (*list)[i];
    DataPath at = single ? root : listPath.Index(i);
    if (!e.is_object()) {
      at.Error("expected a record {\"type\": ...}");
      continue;
    }
    // The name first, so that a reference to a record whose type is bad stays quiet: its
    // fault has been reported here already.
    std::string name;
    auto n = e.find("name");
    DataPath np = at.Key("name");
    if (n != e.end()) {
      if (!n->is_string() || n->get_ref<const std::string&>().empty()) {
        np.Error("expected a non-empty string");
        continue;
      }
      name = n->get<std::string>();
    } else if (!single) {
      at.Error("missing \"name\"");
      continue;
    } else {
      name = Stem(file.key);
    }
    if (file.byName.count(name)) {
      np.Error("duplicate record name \"" + name + "\"");
      continue;
    }
    auto t = e.find("type");
    DataPath tp = at.Key("type");
    const TypeInfo* type = nullptr;
    if (t == e.end()) {
      at.Error("missing \"type\"");
    } else if (!t->is_string()) {
      tp.Error("expected a type name");
    } else {
      const std::string& typeName = t->get_ref<const std::string&>();
      type = TypeRegistry::Find(typeName);
      if (!type) {
        tp.Error("unknown type \"" + typeName + "\"");
      } else if (type->category != TypeCategory::Record || !type->createRecord) {
        tp.Error("\"" + typeName + "\" is not a record type");
        type = nullptr;
      }
    }
    if (!type) {
      file.failedNames.insert(name);
      continue;
    }
    std::unique_ptr<Record> r = type->createRecord();
    r->SetIdentity(name, single ? file.key : file.key + "#" + name);
    made[i] = r.get();
    file.byName.emplace(name, r.get());
    file.records.push_back(std::move(r));
  }
  FieldReader fields(*this, nullptr);
  for (size_t i = 0; i < count; ++i) {
    if (!made[i]) continue;
    const TypeInfo& type = made[i]->GetType();
    DataPath at = single ? root : listPath.Index(i);
    fields.ReadFields(type, type.ownerOfRecord(made[i]), V(single ? doc : (*list)[i]), at, {"type", "name"});
  }
  file.state = State::Loaded;
}

const Template* AssetDatabase::TemplateFor(std::string_view path, const DataPath* site, bool forInstance) {
  std::string key, why;
  if (!content_.Normalize(path, key, why)) {
    if (site) site->Error(why);
    else LogError(content_.displayName() + ": " + why);
    return nullptr;
  }
  std::unique_ptr<TemplateEntry>& slot = templates_[key];
  if (slot) {
    switch (slot->state) {
      case State::Loaded:
        return slot->tpl.get();
      case State::Missing:
        ReportMissing(site, key, slot->why);
        return nullptr;
      case State::Broken:
        return nullptr;
      case State::Loading: {
        // A field may point at a template still being built (it is complete before anything
        // can copy it); an instance cannot, it would contain itself.
        if (!forInstance) return slot->tpl.get();
        std::string chain = "template cycle: ";
        auto first = std::find(loadingTemplates_.begin(), loadingTemplates_.end(), key);
        for (auto it = first; it != loadingTemplates_.end(); ++it) chain += *it + " -> ";
        chain += key;
        if (site) site->Error(chain);
        else LogError(content_.DisplayPath(key) + ": " + chain);
        return nullptr;
      }
    }
  }
  slot = std::make_unique<TemplateEntry>();
  TemplateEntry& entry = *slot;
  std::string text, error;
  if (!content_.Read(key, text, entry.why)) {
    entry.state = State::Missing;
    ReportMissing(site, key, entry.why);
    return nullptr;
  }
  Json doc;
  if (!ParseJson(text, doc, error)) {
    entry.state = State::Broken;
    ReportAt(nullptr, key, error);
    return nullptr;
  }
  const std::string display = content_.DisplayPath(key);
  DataPath root(display);
  auto r = doc.is_object() ? doc.find("root") : doc.end();
  if (r == doc.end() || !r->is_object()) {
    root.Error("expected a template {\"root\": {...}}");
    entry.state = State::Broken;
    return nullptr;
  }
  entry.tpl = std::make_unique<Template>(key);
  loadingTemplates_.push_back(key);
  ObjectBuilder builder(*this, entry.tpl->storage());
  DataPath rootPath = root.Key("root");
  builder.Build(V(*r), nullptr, rootPath);
  builder.ResolveReferences(display);
  loadingTemplates_.pop_back();
  entry.state = State::Loaded;
  return entry.tpl.get();
}

namespace {

// The rest of a scene file whose load held parts back: the file, parsed, and the builder that
// knows its ids, kept with the scene until every part is built.
class HeldSceneParts : public HeldParts {
 public:
  HeldSceneParts(AssetDatabase& assets, Scene& scene, std::string display)
      : scene_(scene), display_(std::move(display)), builder_(assets, scene) {}
  Json& doc() { return doc_; }
  const std::string& display() const { return display_; }
  ObjectBuilder& builder() { return builder_; }

  void Finish(GameObject& root) override {
    InBatch([&] { builder_.FinishHeld(root, display_); });
  }
  bool Continue(size_t objects) override {
    bool more = false;
    InBatch([&] { more = builder_.BuildHeld(objects, display_); });
    return more;
  }

 private:
  // What is built wakes as one batch, as at a load (under an object still inactive, it
  // waits for that object's activation).
  template <class F>
  void InBatch(F&& build) {
    const size_t batch = scene_.BeginBatch();
    build();
    scene_.EndBatch(batch);
  }

  Scene& scene_;
  Json doc_;
  std::string display_;
  ObjectBuilder builder_;
};

}  // namespace

bool AssetDatabase::LoadScene(Scene& scene, std::string_view path) {
  std::string key, why, text, error;
  if (!content_.Normalize(path, key, why)) {
    LogError(content_.displayName() + ": " + why);
    return false;
  }
  if (!content_.Read(key, text, why)) {
    ReportAt(nullptr, key, why);
    return false;
  }
  // Kept with the scene while parts of it are held: their entries are read later.
  auto load = std::make_unique<HeldSceneParts>(*this, scene, content_.DisplayPath(key));
  Json& doc = load->doc();
  if (!ParseJson(text, doc, error)) {
    ReportAt(nullptr, key, error);
    return false;
  }
  const std::string& display = load->display();
  DataPath root(display);
  auto objects = doc.is_object() ? doc.find("objects") : doc.end();
  if (objects == doc.end()) {
    root.Error("expected a scene {\"objects\": [...]}");
    return false;
  }
  DataPath list = root.Key("objects");
  if (!objects->is_array()) {
    list.Error("expected an array");
    return false;
  }
  if (scene.path().empty()) scene.SetPath(std::string(path));
  ForgetMissingReports(display);  // a scene read again reports again
  size_t batch = scene.BeginBatch();
  ObjectBuilder& builder = load->builder();
  // A dormant scene (a dump, a tool's look at a file) never wakes: it is built whole.
  if (!scene.dormant()) builder.SetHoldPolicy(hold_);
  for (size_t i = 0; i < objects->size(); ++i) builder.Build(V((*objects)[i]), nullptr, list.Index(i));
  builder.ResolveReferences(display);
  const std::vector<GameObject*> held = builder.HeldRoots();
  if (!held.empty()) scene.HoldParts(std::move(load), held);
  scene.EndBatch(batch);
  return true;
}

const Record* AssetDatabase::FindLoaded(const TypeInfo& fieldType, const void* value) {
  if (!value) return nullptr;
  auto match = [&](const RecordFile& f) -> const Record* {
    for (const auto& r : f.records)
      if (r->GetType().IsA(fieldType) && fieldType.ownerOfRecord(r.get()) == value) return r.get();
    return nullptr;
  };
  for (const AssetDatabase* db : LiveDatabases()) {
    for (const auto& [k, f] : db->records_)
      if (const Record* r = f ? match(*f) : nullptr) return r;
    for (const auto& f : db->retiredRecords_)
      if (const Record* r = f ? match(*f) : nullptr) return r;
  }
  return nullptr;
}

}  // namespace hx
