// Object entries into scene objects. The keys of an entry are applied in a fixed order
// (template, name, tag, layer, active, pose, components, children) whatever their order in the
// file, so that components are attached in scene order: an object's own before its
// children's. A failed template instance still builds a plain object from the entry, so the
// rest of the file keeps its shape. A held part's entries are built from a stack, the next
// one last, in the same order a whole build takes.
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
// Entries arrive as JsonValue and are read as ordered_json, so they must have been that type when
// the reference was made.
const Json& J(const JsonValue& v) { return reinterpret_cast<const Json&>(v); }
const JsonValue& V(const Json& j) { return reinterpret_cast<const JsonValue&>(j); }

// The values index both kKeys and the table of found members in BuildAt, so the two lists must
// change together. kKeyCount stays last, as it gives their size.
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
  kDeferred,
  kChildren,
  kKeyCount
};
// Same order as Key: "tag" stands at index 3, which is kTag. A missing name would leave a null
// pointer at the end for the key search to compare with.
constexpr std::array<const char*, kKeyCount> kKeys = {"id",    "template",   "name",     "tag",
                                                      "layer", "active",     "position", "rotation",
                                                      "scale", "components", "deferred", "children"};

// The limit is tested on the double before narrowing, and out is written after all three numbers
// pass, so a bad entry changes nothing.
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

// Starts a tree at depth 0 and outside any held part. The result is null when the entry is not an
// object or the file is over its object limit.
GameObject* ObjectBuilder::Build(const JsonValue& entry, Transform* parent, const DataPath& path) {
  return BuildAt(entry, parent, path, 0, kNoPart);
}

// `intoPart`: the held part being built, whose stack takes the entry's children.
GameObject* ObjectBuilder::BuildAt(const JsonValue& entry, Transform* parent, const DataPath& path, int depth,
                                   size_t intoPart) {
  const Json& j = J(entry);
  if (!j.is_object()) {
    path.Error("expected an object");
    return nullptr;
  }
  // Tested before anything is created, so an entry that is too deep is dropped with everything
  // below it. This also bounds the recursion.
  if (depth > kMaxDepth) {
    path.Error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return nullptr;
  }
  // Null means the key is absent. Gathering the members first is what frees the steps below from
  // the order in the file; an unknown key is reported and the others still count.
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
    // An instance counts with all the objects of its template, not as one.
    if (tpl && tpl->root()) adds = tpl->storage().objectCount();
  }
  // Checked before creation, so the limit is not overshot even by a large template. Once passed,
  // overLimit_ stays set: later entries are refused too, even small ones that would fit, and the
  // error is written once.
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
    // An entry without a usable template starts with this plain name, which its "name" key may
    // replace.
    go = scene_.CreateObject("GameObject", parent);
  }
  // The id is noted as soon as the object exists. References to it are resolved later, so it does
  // not matter which entry comes first.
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
    // -1 means no layer came of the value and brings the error line below; -2 marks a name already
    // reported, so it is not reported twice. Either way SetLayer is not called.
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
  bool deferred = false;
  if (const Json* v = at[kDeferred]) {
    if (v->is_boolean()) deferred = v->get<bool>();
    else path.Key("deferred").Error("expected true or false");
  }
  if (const Json* v = at[kChildren]) {
    DataPath cp = path.Key("children");
    if (!v->is_array()) {
      cp.Error("expected an array");
    } else {
      // Parts are not held inside held parts: the outer one already waits.
      if (deferred && intoPart == kNoPart && hold_ && !v->empty() && hold_(*go)) {
        // From here on the children go on the new part's stack instead of being built. The object
        // itself, with its components, is already complete.
        intoPart = parts_.size();
        parts_.push_back(Part{go->GetHandle(), {}, {}, false});
        // Noted now so that a reference from elsewhere to an id in the part waits for it instead
        // of being reported as unknown.
        NoteHeldIds(V(*v), intoPart);
      }
      if (intoPart == kNoPart) {
        for (size_t i = 0; i < v->size(); ++i) BuildAt(V((*v)[i]), &tr, cp.Index(i), depth + 1, kNoPart);
      } else {
        // Pushed in reverse, because Step takes from the back: for children A and B, B goes on
        // first and A comes off first. A's own children then land above B, so A's whole branch is
        // built before B. Items point into the parsed JSON, which must stay alive until the part
        // is done.
        for (size_t i = v->size(); i-- > 0;)
          parts_[intoPart].todo.push_back(Item{&V((*v)[i]), go->GetHandle(), cp.Index(i).ToString(), depth + 1});
      }
    }
  }
  return go;
}

// Collects the ids of entries not yet built, and of their components, down through all nested
// children. For an id that occurs twice emplace keeps the first part noted.
void ObjectBuilder::NoteHeldIds(const JsonValue& entries, size_t part) {
  auto note = [&](const Json& owner) {
    auto id = owner.find("id");
    if (id != owner.end() && id->is_number_integer()) heldIds_.emplace(id->get<int64_t>(), part);
  };
  for (const Json& e : J(entries)) {
    if (!e.is_object()) continue;
    note(e);
    if (auto c = e.find("components"); c != e.end() && c->is_array())
      for (const Json& component : *c)
        if (component.is_object()) note(component);
    if (auto c = e.find("children"); c != e.end() && c->is_array()) NoteHeldIds(V(*c), part);
  }
}

// Roots of unfinished parts. A root destroyed in the meantime no longer resolves and is left out.
std::vector<GameObject*> ObjectBuilder::HeldRoots() const {
  std::vector<GameObject*> roots;
  for (const Part& p : parts_)
    if (auto* root = static_cast<GameObject*>(Object::Resolve(p.root)); root && !p.done) roots.push_back(root);
  return roots;
}

// One entry of the part (its children go on the stack); the objects it added.
size_t ObjectBuilder::Step(size_t part, const std::string& file) {
  // Taken off the stack before building, since BuildAt pushes the entry's children onto the same
  // vector and may reallocate it. No part is added meanwhile, because held parts do not nest.
  Item item = std::move(parts_[part].todo.back());
  parts_[part].todo.pop_back();
  auto* parent = static_cast<GameObject*>(Object::Resolve(item.parent));
  if (!parent || parent->destroying()) return 0;  // gone since: its entries with it
  const size_t before = built_;
  // Root path that starts from the stored text, so errors inside read as if the file had been
  // built in one go. Both strings outlive the call.
  DataPath path(file, item.path);
  BuildAt(*item.entry, &parent->transform(), path, item.depth, part);
  // At least 1, so entries that add no object, such as malformed ones, still use up the budget and
  // a call to BuildHeld stays bounded.
  return std::max<size_t>(built_ - before, 1);
}

// Closes a part whose stack is empty: the references that waited for it are put back in line and
// resolved, and then the scene is told, so it sees the part with those references filled.
void ObjectBuilder::Complete(size_t part, const std::string& file) {
  Part& p = parts_[part];
  // Set before resolving. Otherwise an id that was noted but never built would send its reference
  // back to this part's waiting list, instead of to the error line.
  p.done = true;
  refs_.insert(refs_.end(), std::make_move_iterator(p.waiting.begin()), std::make_move_iterator(p.waiting.end()));
  p.waiting.clear();
  p.waiting.shrink_to_fit();
  ResolveReferences(file);
  if (auto* root = static_cast<GameObject*>(Object::Resolve(p.root))) scene_.OnHeldPartBuilt(*root);
}

// Builds parts in file order until about `objects` objects are added. True means entries are left
// and another call is needed; false means all parts are done.
bool ObjectBuilder::BuildHeld(size_t objects, const std::string& file) {
  size_t spent = 0;
  for (size_t i = 0; i < parts_.size(); ++i) {
    while (!parts_[i].done) {
      if (parts_[i].todo.empty()) {
        Complete(i, file);
        break;
      }
      // The budget is tested before a step, not within it, so one instance can overshoot it: with
      // 10 allowed and 9 spent, a template of 5 objects ends at 14. Finishing an emptied part
      // costs nothing and happens even with the budget used up.
      if (spent >= objects) return true;
      spent += Step(i, file);
    }
  }
  return false;
}

// Builds one part to its end at once, ahead of parts before it and without a budget. Nothing
// happens when the object is not the root of an unfinished part.
void ObjectBuilder::FinishHeld(const GameObject& root, const std::string& file) {
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (parts_[i].done || parts_[i].root != root.GetHandle()) continue;
    while (!parts_[i].todo.empty()) Step(i, file);
    Complete(i, file);
    return;
  }
}

void ObjectBuilder::ReadComponents(GameObject& go, const JsonValue& list, const DataPath& path, bool fromTemplate) {
  const Json& j = J(list);
  if (!j.is_array()) {
    path.Error("expected an array");
    return;
  }
  // The list holds the components already matched to an entry of this object, so it starts empty
  // for each object.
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
    // A record or model type can be registered under the name too, but AddComponent needs a
    // component type.
    if (type->category != TypeCategory::Component) {
      tp.Error("\"" + typeName + "\" is not a component type");
      continue;
    }
    // The object's own Transform is the one entry of that type; a template's components are
    // overridden in order, the first not yet overridden of the same type.
    Component* c = nullptr;
    // Settled before the template search, so a Transform entry changes the existing one for plain
    // objects as well and never adds a second.
    if (type == &Transform::StaticType()) {
      c = &go.transform();
    } else if (fromTemplate) {
      for (const auto& existing : go.components()) {
        // The type must be the very same, not a derived one. If the template has two components of
        // a type, the first entry of that type changes the first, the second entry the second, and
        // a third adds a new component.
        if (&existing->GetType() != type) continue;
        if (std::find(claimed_.begin(), claimed_.end(), existing.get()) != claimed_.end()) continue;
        c = existing.get();
        break;
      }
    }
    if (!c) {
      // Without a creation function the type can be looked up and used as a base, but not
      // attached.
      if (!type->createComponent) {
        tp.Error("\"" + typeName + "\" cannot be created (abstract)");
        continue;
      }
      c = go.AddComponent(*type);
    }
    // New components are claimed as well, so a later entry of the same type does not overwrite one
    // added by an earlier entry.
    claimed_.push_back(c);
    if (auto en = e.find("enabled"); en != e.end()) {
      if (en->is_boolean()) c->SetEnabled(en->get<bool>());
      else cp.Key("enabled").Error("expected true or false");
    }
    if (auto id = e.find("id"); id != e.end()) RegisterId(V(*id), cp.Key("id"), nullptr, c);
    // References noted from this index on come from this component's fields. They get its handle
    // as owner, so ResolveReferences can tell whether the slot still exists before writing to it.
    const size_t firstRef = refs_.size();
    // The three reserved keys are handled by this function and would otherwise be reported as
    // unknown fields.
    fields_.ReadFields(*type, type->ownerOfComponent(c), V(e), cp, {"type", "id", "enabled"});
    for (size_t r = firstRef; r < refs_.size(); ++r) refs_[r].owner = c->GetHandle();
  }
}

// Called with either an object or a component; the other handle stays empty. Both share one set of
// ids per builder, so a component cannot reuse an object's id.
void ObjectBuilder::RegisterId(const JsonValue& id, const DataPath& path, GameObject* object, Component* component) {
  const Json& j = J(id);
  // is_number_integer is true for unsigned numbers too, hence the extra test against values that
  // do not fit int64_t. A floating 5.0 is refused.
  if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))) {
    path.Error("expected an integer id");
    return;
  }
  int64_t n = j.get<int64_t>();
  // The first owner of an id keeps it. A duplicate is reported with the place of the first, and
  // its object or component remains in the scene without an id.
  auto [it, added] = ids_.try_emplace(n);
  if (!added) {
    path.Error("duplicate id " + std::to_string(n) + " (first at " + it->second.where + ")");
    return;
  }
  it->second =
      Target{object ? object->GetHandle() : Handle{}, component ? component->GetHandle() : Handle{}, path.ToString()};
}

void ObjectBuilder::ResolveReferences(const std::string& file) {
  std::vector<PendingRef> refs;
  // Takes the whole list and leaves refs_ empty, so no reference is handled twice; those that must
  // wait move to their part's list.
  refs.swap(refs_);
  for (PendingRef& r : refs) {
    // The component holding the slot went before its part was built: nothing to fill.
    if (r.owner != Handle{} && !Object::Resolve(r.owner)) continue;
    auto it = ids_.find(r.id);
    const std::string id = std::to_string(r.id);
    if (it == ids_.end()) {
      // The id belongs to a part still being built, so the reference waits there and Complete
      // brings it back. An id whose part is done and which is still missing from ids_ falls
      // through to the error.
      if (auto held = heldIds_.find(r.id); held != heldIds_.end() && !parts_[held->second].done) {
        parts_[held->second].waiting.push_back(std::move(r));
        continue;
      }
      DataPath::Error(file, r.path, "no object or component has id " + id);
      continue;
    }
    const Target& t = it->second;
    auto* object = static_cast<GameObject*>(Object::Resolve(t.object));
    auto* component = static_cast<Component*>(Object::Resolve(t.component));
    if (!object && !component) continue;  // destroyed since it was built: the reference stays empty
    // The field wants an object. The id of a component is not taken as its object but reported.
    if (!r.componentType) {
      if (object) r.slot->handle = object->GetHandle();
      else
        DataPath::Error(file, r.path, "id " + id + " is of type " + component->GetType().name + ", expected an object");
      continue;
    }
    Component* c = nullptr;
    if (component) {
      // A component of a derived type also satisfies the reference.
      if (component->GetType().IsA(*r.componentType)) c = component;
      else
        DataPath::Error(
            file, r.path,
            "id " + id + " is of type " + component->GetType().name + ", expected " + r.componentType->name);
    } else {
      // The id names an object while the field wants a component, so the one of that type on the
      // object is used.
      c = object->GetComponent(*r.componentType);
      if (!c)
        DataPath::Error(file, r.path, "object " + id + " \"" + object->name() + "\" has no " + r.componentType->name);
    }
    // After an error c is null and the slot keeps what it held.
    if (c) r.slot->handle = c->GetHandle();
  }
}

}  // namespace hx
