// ObjectBuilder: turns the object entries of one file (a scene's "objects", a template's
// "root") into scene objects. An entry builds a new object, or instantiates a template and
// applies its own values on top. Ids are collected as objects and components appear, and
// object and component references are resolved only after the whole file is built, so an
// entry may refer to one that comes later.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/DataPath.h"
#include "engine/data/FieldReader.h"
#include "engine/data/JsonValue.h"

namespace hx {

class AssetDatabase;
class Component;
class GameObject;
class Scene;
class Transform;

class ObjectBuilder {
 public:
  ObjectBuilder(AssetDatabase& assets, Scene& scene) : assets_(assets), scene_(scene), fields_(assets, &refs_) {}

  // Builds one entry and everything below it; nullptr (logged) when it is not an object.
  GameObject* Build(const JsonValue& entry, Transform* parent, const DataPath& path);
  // Fills the references noted while building; `file` is the display name for errors.
  void ResolveReferences(const std::string& file);

  // Children deeper than this are refused, so that no file can exhaust the stack.
  static constexpr int kMaxDepth = 128;
  // Objects one file may build, template copies included: templates of templates multiply,
  // and a few lines of data must not be able to ask for millions of objects.
  static constexpr size_t kMaxObjects = 100000;

 private:
  struct Target {
    GameObject* object = nullptr;
    Component* component = nullptr;
    std::string where;  // path of the id, for the duplicate message
  };

  GameObject* BuildAt(const JsonValue& entry, Transform* parent, const DataPath& path, int depth);
  void ReadComponents(GameObject& go, const JsonValue& list, const DataPath& path, bool fromTemplate);
  void RegisterId(const JsonValue& id, const DataPath& path, GameObject* object, Component* component);

  AssetDatabase& assets_;
  Scene& scene_;
  std::vector<PendingRef> refs_;
  FieldReader fields_;
  std::unordered_map<int64_t, Target> ids_;
  std::vector<Component*> claimed_;  // scratch: template components an entry already overrode
  size_t built_ = 0;
  bool overLimit_ = false;
};

}  // namespace hx
