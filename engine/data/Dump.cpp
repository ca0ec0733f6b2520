// Dumps walk the same field declarations as loading and copying, so a dump shows exactly what
// the data can set. Numbers are printed in their shortest exact form, so two dumps of the same
// data compare equal as text; rotations (derived from a quaternion) are rounded to 1/1000 of
// a degree so that authored angles read back as authored.
#include "engine/data/Dump.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Record.h"
#include "engine/core/Scene.h"

namespace hx {
namespace {

// Gives the shortest digits that read back as the same float, so 0.1f prints as "0.1" and 2.0f as
// "2". Zero is assigned afresh because -0.0f compares equal to 0 while to_chars would still print
// its sign.
std::string Num(float v) {
  if (v == 0) v = 0;  // no "-0"
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Rounds to three decimals, then folds a value that reached a full turn: 359.9996 rounds to 360
// and prints as "0". A tiny negative angle rounds to -0, and Num drops that sign.
std::string Angle(float degrees) {
  float v = std::round(degrees * 1000.0f) / 1000.0f;
  if (v >= 360.0f) v -= 360.0f;
  return Num(v);
}

// Bytes from 0x80 up pass through unchanged, so UTF-8 text stays readable. The cast to unsigned
// char matters for them: where char is signed they are negative and would count as below 0x20.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Reads n floats in a row starting at v. Callers pass the address of a first member, so x, y, z
// (or r, g, b, a) must lie next to each other in that order.
std::string Floats(const float* v, size_t n) {
  std::string out = "[";
  for (size_t i = 0; i < n; ++i) out += (i ? ", " : "") + Num(v[i]);
  return out + "]";
}

std::string Pad(int indent) { return std::string(static_cast<size_t>(indent) * 2, ' '); }

// Tells whether a value fits on its field's line. A list follows its innermost element type: a
// list of lists of floats is inline, a list holding models at any depth is not.
bool Inline(const FieldType& type) {
  if (type.kind == FieldKind::Model) return false;
  if (type.kind == FieldKind::List) return Inline(*type.element);
  return true;
}

// The kind alone decides the cast, so v must point at storage of the C++ type that belongs to it.
// DumpField sends models elsewhere, which leaves "?" as a fallback.
std::string InlineText(const FieldType& type, const void* v) {
  switch (type.kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(v) ? "true" : "false";
    case FieldKind::Int:
      return std::to_string(*static_cast<const int32_t*>(v));
    case FieldKind::Float:
      return Num(*static_cast<const float*>(v));
    case FieldKind::U64:
      return std::to_string(*static_cast<const uint64_t*>(v));
    case FieldKind::String:
      return Quoted(*static_cast<const std::string*>(v));
    case FieldKind::Vector2:
      return Floats(&static_cast<const Vec2*>(v)->x, 2);
    case FieldKind::Vector3:
      return Floats(&static_cast<const Vec3*>(v)->x, 3);
    case FieldKind::Color:
      return Floats(&static_cast<const Color*>(v)->r, 4);
    case FieldKind::Enum: {
      int32_t n;
      // The field has its own enum type, unknown here, so its 32 bits are copied out. A value
      // without a name is printed as its number.
      std::memcpy(&n, v, sizeof n);
      const std::string* name = type.enumInfo->NameOf(n);
      return name ? *name : std::to_string(n);
    }
    case FieldKind::ObjectRef: {
      auto* go = static_cast<const GameObject*>(static_cast<const RefBase*>(v)->GetObject());
      return go ? Quoted(go->name()) : "null";
    }
    case FieldKind::ComponentRef: {
      auto* c = static_cast<const Component*>(static_cast<const RefBase*>(v)->GetObject());
      return c ? c->GetType().name + " on " + Quoted(c->name()) : "null";
    }
    case FieldKind::RecordRef: {
      const void* p;
      // The field is a pointer to one particular record type, so its bytes are copied instead of
      // being read through a cast pointer.
      std::memcpy(&p, v, sizeof p);
      if (!p) return "null";
      // The lookup goes by address and declared type. A record it does not find has no path to
      // show, so the type name stands in.
      const Record* r = AssetDatabase::FindLoaded(*type.refType(), p);
      return r ? r->path() : "(a " + type.refType()->name + " not loaded from a file)";
    }
    case FieldKind::TemplateRef: {
      const Template* t = *static_cast<const Template* const*>(v);
      return t ? t->path() : "null";
    }
    case FieldKind::List: {
      // The const is cast away because the list accessors take a plain pointer.
      void* list = const_cast<void*>(v);
      std::string out = "[";
      for (size_t i = 0, n = type.size(list); i < n; ++i)
        out += (i ? ", " : "") + InlineText(*type.element, type.at(list, i));
      return out + "]";
    }
    case FieldKind::Model:
      break;
  }
  return "?";
}

void DumpFields(const TypeInfo& type, const void* owner, std::ostream& out, int indent);

void DumpField(std::string_view name, const FieldType& type, const void* v, std::ostream& out, int indent) {
  out << Pad(indent) << name << ':';
  if (Inline(type)) {
    out << ' ' << InlineText(type, v) << '\n';
    return;
  }
  if (type.kind == FieldKind::Model) {
    const TypeInfo& model = *type.refType();
    // A model without fields would leave a bare name followed by nothing, so it is closed on the
    // same line.
    if (model.fields.empty()) {
      out << " {}\n";
      return;
    }
    out << '\n';
    DumpFields(model, v, out, indent + 1);
    return;
  }
  // Inline values and models have returned by now, so this is a list with models somewhere inside,
  // written one element per block.
  void* list = const_cast<void*>(v);
  size_t n = type.size(list);
  if (n == 0) {
    out << " []\n";
    return;
  }
  out << '\n';
  for (size_t i = 0; i < n; ++i) {
    // Formatted into a buffer: GCC 12 at -O3 warns falsely (-Wrestrict) on the string
    // concatenation "[" + std::to_string(i) + "]", and even on appending piece by piece here.
    char label[32];
    // The label serves as the element's field name, so the third element appears as "[2]:" one
    // level deeper. The buffer outlives the recursive call that views it.
    const int len = std::snprintf(label, sizeof label, "[%zu]", i);
    DumpField(std::string_view(label, static_cast<size_t>(len)), *type.element, type.at(list, i), out, indent + 1);
  }
}

void DumpFields(const TypeInfo& type, const void* owner, std::ostream& out, int indent) {
  for (const FieldInfo& f : type.fields) DumpField(f.name, *f.type, f.address(const_cast<void*>(owner)), out, indent);
}

// Writes depth first, an object's components before its children. Tag, layer and state are named
// just when they differ from the plain case, which keeps ordinary objects to their name.
void DumpTree(const GameObject& go, std::ostream& out, int indent) {
  out << Pad(indent) << Quoted(go.name());
  if (go.tag() != "Untagged") out << " tag=" << go.tag();
  if (go.ownLayer() >= 0) {
    const std::string& layer = Layers::LayerToName(go.ownLayer());
    if (layer.empty()) out << " layer=" << go.ownLayer();
    else out << " layer=" << layer;
  }
  if (!go.activeSelf()) out << " inactive";
  out << '\n';
  const Transform& t = go.transform();
  Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
  out << Pad(indent + 1) << "Transform position=" << Floats(&p.x, 3) << " rotation=[" << Angle(e.x) << ", "
      << Angle(e.y) << ", " << Angle(e.z) << "] scale=" << Floats(&s.x, 3) << '\n';
  for (const auto& c : go.components()) {
    // Components on their way out are not part of what the dump shows.
    if (c->destroying()) continue;
    const TypeInfo& type = c->GetType();
    // The Transform is among the components too. Its heading with the pose is already written, so
    // here just its declared fields follow.
    if (c.get() != &t) {
      out << Pad(indent + 1) << type.name;
      if (!c->enabled()) out << " disabled";
      out << '\n';
    }
    DumpFields(type, type.ownerOfComponent(c.get()), out, indent + 2);
  }
  for (const Transform* child : t.children()) DumpTree(child->gameObject(), out, indent + 1);
}

void DumpRecord(const Record& r, std::ostream& out) {
  out << "record " << r.path() << ' ' << r.GetType().name << '\n';
  DumpFields(r.GetType(), r.GetType().ownerOfRecord(const_cast<Record*>(&r)), out, 1);
}

}  // namespace

void DumpObject(const GameObject& object, std::ostream& out) { DumpTree(object, out, 0); }

bool DumpAsset(std::string_view path, std::ostream& out, AssetDatabase& assets) {
  using Json = nlohmann::ordered_json;
  const ContentRoot& content = assets.content();
  std::string key, why, text;
  // On failure there is no usable key, so the error names the content root instead of a file.
  if (!content.Normalize(path, key, why)) {
    LogError(content.displayName() + ": " + why);
    return false;
  }
  if (!content.Read(key, text, why)) {
    LogError(content.DisplayPath(key) + ": " + why);
    return false;
  }
  // With exceptions off, broken JSON yields a discarded value that is not an object. It passes
  // both tests below and ends at the scene reader.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_object() && doc.contains("root")) {
    const Template* t = assets.LoadTemplate(key);
    if (!t || !t->root()) return false;
    out << "template " << key << '\n';
    DumpTree(*t->root(), out, 0);
    return true;
  }
  if (doc.is_object() && (doc.contains("records") || doc.contains("type"))) {
    out << "records " << key << '\n';
    auto list = doc.find("records");
    // Without a "records" list the file itself is one record, loaded under the plain key.
    if (list == doc.end()) {
      const Record* r = assets.LoadRecord(key);
      if (r) DumpRecord(*r, out);
      return r != nullptr;
    }
    if (!list->is_array()) return assets.LoadRecord(key) != nullptr;  // reports the file's fault
    for (const Json& e : *list) {
      // An entry without a string name cannot be addressed and is passed over. A named one loads
      // by file and name: "b" in "a.json" is "a.json#b".
      auto name = e.is_object() ? e.find("name") : e.end();
      if (name == e.end() || !name->is_string()) continue;
      if (const Record* r = assets.LoadRecord(key + "#" + name->get<std::string>())) DumpRecord(*r, out);
    }
    return true;
  }
  // A scene, or something that is none of them: the scene reader says which.
  Scene scene(true);
  // The heading is written after loading, so a failed scene leaves no output.
  if (!assets.LoadScene(scene, key)) return false;
  out << "scene " << key << '\n';
  for (const GameObject* root : scene.roots()) DumpTree(*root, out, 0);
  return true;
}

}  // namespace hx
