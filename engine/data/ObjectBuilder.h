// ObjectBuilder: turns the object entries of one file (a scene's "objects", a template's
// "root") into scene objects. An entry builds a new object, or instantiates a template and
// applies its own values on top. Ids are collected as objects and components appear, and
// object and component references are resolved only after the whole file is built, so an
// entry may refer to one that comes later.
//
// With a hold policy, an entry marked "deferred" whose built object the policy picks keeps
// its children back: they are built later, entry by entry (BuildHeld), or all at once when
// the object is about to be shown (FinishHeld). References into a held part wait for it,
// and are filled once the whole part is built.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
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
  // Asked about an object built from a "deferred" entry, with its components and their
  // fields (references not yet filled): true holds its children back.
  using HoldPolicy = std::function<bool(const GameObject&)>;

  ObjectBuilder(AssetDatabase& assets, Scene& scene) : assets_(assets), scene_(scene), fields_(assets, &refs_) {}

  // Builds one entry and everything below it; nullptr (logged) when it is not an object.
  GameObject* Build(const JsonValue& entry, Transform* parent, const DataPath& path);
  // Fills the references noted while building; `file` is the display name for errors.
  void ResolveReferences(const std::string& file);

  // Without one (the default) nothing is held.
  void SetHoldPolicy(HoldPolicy policy) { hold_ = std::move(policy); }
  // The objects whose children are held, in file order. The file's entries (and `file`, the
  // display name) must outlive the building of their children.
  std::vector<GameObject*> HeldRoots() const;
  // About `objects` more held objects, part after part in file order; false once every part
  // is built. A finished part's references are filled and the scene is told.
  bool BuildHeld(size_t objects, const std::string& file);
  // Everything still held under `root`, now.
  void FinishHeld(const GameObject& root, const std::string& file);

  // Children deeper than this are refused, so that no file can exhaust the stack.
  static constexpr int kMaxDepth = 128;
  // Objects one file may build, template copies included: templates of templates multiply,
  // and a few lines of data must not be able to ask for millions of objects.
  static constexpr size_t kMaxObjects = 100000;

 private:
  struct Target {
    Handle object;
    Handle component;
    std::string where;  // path of the id, for the duplicate message
  };
  static constexpr size_t kNoPart = static_cast<size_t>(-1);
  // An entry of a held part still to build, under `parent`; `path` is its place in the file.
  struct Item {
    const JsonValue* entry;
    Handle parent;
    std::string path;
    int depth;
  };
  struct Part {
    Handle root;
    std::vector<Item> todo;           // a stack: the next entry last
    std::vector<PendingRef> waiting;  // references into the part, filled when it is complete
    bool done = false;
  };

  GameObject* BuildAt(const JsonValue& entry, Transform* parent, const DataPath& path, int depth, size_t intoPart);
  void ReadComponents(GameObject& go, const JsonValue& list, const DataPath& path, bool fromTemplate);
  void RegisterId(const JsonValue& id, const DataPath& path, GameObject* object, Component* component);
  void NoteHeldIds(const JsonValue& entries, size_t part);
  size_t Step(size_t part, const std::string& file);
  void Complete(size_t part, const std::string& file);

  AssetDatabase& assets_;
  Scene& scene_;
  std::vector<PendingRef> refs_;
  FieldReader fields_;
  std::unordered_map<int64_t, Target> ids_;
  std::vector<Component*> claimed_;  // scratch: template components an entry already overrode
  size_t built_ = 0;
  bool overLimit_ = false;
  HoldPolicy hold_;
  std::vector<Part> parts_;
  std::unordered_map<int64_t, size_t> heldIds_;  // ids inside held parts: the part's index
};

}  // namespace hx
