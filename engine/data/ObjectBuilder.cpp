// Object entries into scene objects. The keys of an entry are applied in a fixed order
// (template, name, tag, layer, active, pose, components, children) whatever their order in the
// file, so that components are attached in scene order: an object's own before its
// children's. A failed template instance still builds a plain object from the entry, so the
// rest of the file keeps its shape.
#include "engine/data/ObjectBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Record.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"

namespace hx {
namespace {

using Json = nlohmann::ordered_json;
const Json& J(const JsonValue& v) { return reinterpret_cast<const Json&>(v); }
const JsonValue& V(const Json& j) { return reinterpret_cast<const JsonValue&>(j); }

enum Key {
  kId,
  kTemplate,
  kName,
  kTag,
  kLayer,
  kActive,
  kPosition,
  kRotation,
  kScale,
  kComponents,
  kChildren,
  kKeyCount
};
constexpr std::array<const char*, kKeyCount> kKeys = {
    "id", "template", "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};

bool ReadVec3(const Json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  float v[3];
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    double d = j[i].get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;  // also refuses NaN
    v[i] = static_cast<float>(d);
  }
  out = Vec3(v[0], v[1], v[2]);
  return true;
}

}  // namespace

GameObject* ObjectBuilder::Build(const JsonValue& entry, Transform* parent, const DataPath& path) {
  return BuildAt(entry, parent, path, 0);
}

GameObject* ObjectBuilder::BuildAt(const JsonValue& entry, Transform* parent, const DataPath& path, int depth) {
  const Json& j = J(entry);
  if (!j.is_object()) {
    path.Error("expected an object");
    return nullptr;
  }
  if (depth > kMaxDepth) {
    path.Error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  std::array<const Json*, kKeyCount> at{};
  for (auto it = j.begin(); it != j.end(); ++it) {
    auto k = std::find_if(kKeys.begin(), kKeys.end(), [&](const char* name) { return it.key() == name; });
    if (k == kKeys.end()) {
      path.Key(it.key()).Error("an object has no such key");
      continue;
    }
    at[static_cast<size_t>(k - kKeys.begin())] = &it.value();
  }

  GameObject* go = nullptr;
  bool fromTemplate = false;
  size_t adds = 1;
  const Template* tpl = nullptr;
  if (const Json* t = at[kTemplate]) {
    DataPath tp = path.Key("template");
    if (!t->is_string()) tp.Error("expected a template path");
    else tpl = assets_.TemplateFor(t->get_ref<const std::string&>(), &tp, true);
    if (tpl && tpl->root()) adds = tpl->storage().objectCount();
  }
  if (overLimit_ || built_ + adds > kMaxObjects) {
    if (!overLimit_)
      path.Error("more than " + std::to_string(kMaxObjects) + " objects in one file; the rest is left out");
    overLimit_ = true;
    return nullptr;
  }
  built_ += adds;
  if (tpl && tpl->root()) {
    go = scene_.Instantiate(*tpl->root(), parent, false);
    fromTemplate = true;
  } else {
    go = scene_.CreateObject("GameObject", parent);
  }
  if (const Json* id = at[kId]) RegisterId(V(*id), path.Key("id"), go, nullptr);

  if (const Json* v = at[kName]) {
    if (v->is_string()) go->SetName(v->get<std::string>());
    else path.Key("name").Error("expected a string");
  }
  if (const Json* v = at[kTag]) {
    if (v->is_string()) go->SetTag(v->get<std::string>());
    else path.Key("tag").Error("expected a string");
  }
  if (const Json* v = at[kLayer]) {
    int layer = -1;
    if (v->is_string()) {
      const std::string& name = v->get_ref<const std::string&>();
      // A mistyped name would make a layer of its own that no camera draws.
      if (!Layers::IsKnown(name, false)) {
        path.Key("layer").Error("no layer is called \"" + name + "\" (layers.json); the object keeps its parent's");
        layer = -2;
      } else {
        layer = Layers::NameToLayer(name);
      }
    } else if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() < Layers::kCount)
      layer = int(v->get<int64_t>());
    if (layer >= 0) go->SetLayer(layer);
    else if (layer == -1)
      path.Key("layer").Error("expected a layer name (at most 32 names in all) or a number 0 to 31");
  }
  if (const Json* v = at[kActive]) {
    if (v->is_boolean()) go->SetActive(v->get<bool>());
    else path.Key("active").Error("expected true or false");
  }
  Transform& tr = go->transform();
  Vec3 v3;
  if (const Json* v = at[kPosition]) {
    if (ReadVec3(*v, v3)) tr.SetLocalPosition(v3);
    else path.Key("position").Error("expected [x, y, z]");
  }
  if (const Json* v = at[kRotation]) {
    if (ReadVec3(*v, v3)) tr.SetLocalEulerAngles(v3);
    else path.Key("rotation").Error("expected Euler angles in degrees [x, y, z]");
  }
  if (const Json* v = at[kScale]) {
    if (ReadVec3(*v, v3)) tr.SetLocalScale(v3);
    else path.Key("scale").Error("expected [x, y, z]");
  }
  if (const Json* v = at[kComponents]) ReadComponents(*go, V(*v), path.Key("components"), fromTemplate);
  if (const Json* v = at[kChildren]) {
    DataPath cp = path.Key("children");
    if (!v->is_array()) {
      cp.Error("expected an array");
    } else {
      for (size_t i = 0; i < v->size(); ++i) BuildAt(V((*v)[i]), &tr, cp.Index(i), depth + 1);
    }
  }
  return go;
}

void ObjectBuilder::ReadComponents(GameObject& go, const JsonValue& list, const DataPath& path, bool fromTemplate) {
  const Json& j = J(list);
  if (!j.is_array()) {
    path.Error("expected an array");
    return;
  }
  claimed_.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    DataPath cp = path.Index(i);
    if (!e.is_object()) {
      cp.Error("expected a component {\"type\": ...}");
      continue;
    }
    auto t = e.find("type");
    if (t == e.end()) {
      cp.Error("missing \"type\"");
      continue;
    }
    DataPath tp = cp.Key("type");
    if (!t->is_string()) {
      tp.Error("expected a type name");
      continue;
    }
    const std::string& typeName = t->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
      tp.Error("unknown type \"" + typeName + "\"");
      continue;
    }
    if (type->category != TypeCategory::Component) {
      tp.Error("\"" + typeName + "\" is not a component type");
      continue;
    }
    // The object's own Transform is the one entry of that type; a template's components are
    // overridden in order, the first not yet overridden of the same type.
    Component* c = nullptr;
    if (type == &Transform::StaticType()) {
      c = &go.transform();
    } else if (fromTemplate) {
      for (const auto& existing : go.components()) {
        if (&existing->GetType() != type) continue;
        if (std::find(claimed_.begin(), claimed_.end(), existing.get()) != claimed_.end()) continue;
        c = existing.get();
        break;
      }
    }
    if (!c) {
      if (!type->createComponent) {
        tp.Error("\"" + typeName + "\" cannot be created (abstract)");
        continue;
      }
      c = go.AddComponent(*type);
    }
    claimed_.push_back(c);
    if (auto en = e.find("enabled"); en != e.end()) {
      if (en->is_boolean()) c->SetEnabled(en->get<bool>());
      else cp.Key("enabled").Error("expected true or false");
    }
    if (auto id = e.find("id"); id != e.end()) RegisterId(V(*id), cp.Key("id"), nullptr, c);
    fields_.ReadFields(*type, type->ownerOfComponent(c), V(e), cp, {"type", "id", "enabled"});
  }
}

void ObjectBuilder::RegisterId(const JsonValue& id, const DataPath& path, GameObject* object, Component* component) {
  const Json& j = J(id);
  if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))) {
    path.Error("expected an integer id");
    return;
  }
  int64_t n = j.get<int64_t>();
  auto [it, added] = ids_.try_emplace(n);
  if (!added) {
    path.Error("duplicate id " + std::to_string(n) + " (first at " + it->second.where + ")");
    return;
  }
  it->second = Target{object, component, path.ToString()};
}

void ObjectBuilder::ResolveReferences(const std::string& file) {
  for (const PendingRef& r : refs_) {
    auto it = ids_.find(r.id);
    const std::string id = std::to_string(r.id);
    if (it == ids_.end()) {
      DataPath::Error(file, r.path, "no object or component has id " + id);
      continue;
    }
    const Target& t = it->second;
    if (!r.componentType) {
      if (t.object) r.slot->handle = t.object->GetHandle();
      else
        DataPath::Error(file, r.path,
                        "id " + id + " is of type " + t.component->GetType().name + ", expected an object");
      continue;
    }
    Component* c = nullptr;
    if (t.component) {
      if (t.component->GetType().IsA(*r.componentType)) c = t.component;
      else
        DataPath::Error(
            file, r.path,
            "id " + id + " is of type " + t.component->GetType().name + ", expected " + r.componentType->name);
    } else {
      c = t.object->GetComponent(*r.componentType);
      if (!c)
        DataPath::Error(file, r.path, "object " + id + " \"" + t.object->name() + "\" has no " + r.componentType->name);
    }
    if (c) r.slot->handle = c->GetHandle();
  }
  refs_.clear();
}

}  // namespace hx
