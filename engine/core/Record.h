// Read-only assets of scene data. A Record is a typed configuration asset with a name,
// shared by every field that names its path and compared by identity. A Template is a
// tree of objects kept asleep in a scene of its own, copied out by Instantiate.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace hx {

class Record {
 public:
  using HxBase = void;
  static constexpr const char* kHxTypeName = "Record";
  static const TypeInfo& StaticType() { return TypeInfoOf<Record>(); }
  virtual const TypeInfo& GetType() const { return StaticType(); }
  static void Describe(auto&) {}

  Record() = default;
  virtual ~Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  const std::string& name() const { return name_; }
  // Asset path under the content root, with "#name" when the file holds several records.
  const std::string& path() const { return path_; }
  void SetIdentity(std::string name, std::string path) {
    name_ = std::move(name);
    path_ = std::move(path);
  }

 private:
  std::string name_;
  std::string path_;
};

class Template {
 public:
  explicit Template(std::string path) : path_(std::move(path)), storage_(std::make_unique<Scene>(true)) {}
  const std::string& path() const { return path_; }
  Scene& storage() const { return *storage_; }
  // The template's root object, or nullptr when it failed to load.
  GameObject* root() const { return storage_->roots().empty() ? nullptr : storage_->roots().front(); }

 private:
  std::string path_;
  std::unique_ptr<Scene> storage_;
};

}  // namespace hx
