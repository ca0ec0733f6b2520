// Untyped walks over declared fields: registry by name, copying and reference visits.
#include "engine/core/Reflect.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Record.h"

namespace hx {

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::U64:
      return "u64";
    case FieldKind::String:
      return "string";
    case FieldKind::Vector2:
      return "vec2";
    case FieldKind::Vector3:
      return "vec3";
    case FieldKind::Color:
      return "color";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::ObjectRef:
      return "object";
    case FieldKind::ComponentRef:
      return "component";
    case FieldKind::RecordRef:
      return "record";
    case FieldKind::TemplateRef:
      return "template";
    case FieldKind::Model:
      return "model";
    case FieldKind::List:
      return "list";
  }
  return "?";
}

// When two names share a value, the first one listed wins. The pointer leads into `values`, so it
// holds only while that list is unchanged.
const std::string* EnumInfo::NameOf(int32_t value) const {
  for (const auto& [n, v] : values)
    if (v == value) return &n;
  return nullptr;
}

const int32_t* EnumInfo::ValueOf(std::string_view n) const {
  for (const auto& [key, v] : values)
    if (key == n) return &v;
  return nullptr;
}

// Walks up the base chain comparing addresses, which works because TypeInfoOf builds a single
// TypeInfo per type. A type counts as its own base.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Searches this type's own list and does not climb to `base`, so an inherited field is found only
// if the type's Describe declared it too.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

namespace {
// A registered type: built, or how to build it.
struct Registered {
  const TypeInfo* type = nullptr;
  const TypeInfo& (*build)() = nullptr;
  const TypeInfo& Get() {
    // The first Get runs the builder and keeps its result; an entry made by Add already has its
    // type and never reaches `build`.
    if (!type) type = &build();
    return *type;
  }
};
std::map<std::string, Registered, std::less<>>& Registry() {
  // Allocated once and never freed, so lookups still work while other statics are being destroyed.
  // The transparent std::less<> lets find take a string_view without making a string.
  static auto* r = new std::map<std::string, Registered, std::less<>>();
  return *r;
}
}  // namespace

// A second registration under the same name replaces the first.
void TypeRegistry::Add(const TypeInfo& type) { Registry()[type.name] = Registered{&type, nullptr}; }

void TypeRegistry::AddLazy(const char* name, const TypeInfo& (*build)()) {
  Registry()[name] = Registered{nullptr, build};
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second.Get();
}

// Forces every lazy entry to be built; the result comes in name order because the map is sorted.
std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Registry()) out.push_back(&t.Get());
  return out;
}

namespace detail {
void FillTypeInfo(TypeInfo& info, const char* name, TypeCategory category, const TypeInfo* base) {
  info.name = name;
  info.category = category;
  info.base = base;
}
}  // namespace detail

void CopyValue(const FieldType& type, void* dst, const void* src) {
  switch (type.kind) {
    case FieldKind::Model: {
      // Goes field by field, so members the model does not declare keep what dst already had.
      const TypeInfo& model = *type.refType();
      CopyFields(model, dst, src);
      return;
    }
    case FieldKind::List: {
      if (type.element->kind != FieldKind::Model) {
        type.assign(dst, src);
        return;
      }
      size_t n = type.size(src);
      // Resizing first gives each source element a counterpart: copying 3 models over 5 drops the
      // last two and overwrites the declared fields of the rest.
      type.resize(dst, n);
      for (size_t i = 0; i < n; ++i) CopyValue(*type.element, type.at(dst, i), type.at(const_cast<void*>(src), i));
      return;
    }
    default:
      // A reference is copied as its handle, so the copy still names the object the source named
      // until someone remaps it through ForEachRef.
      type.assign(dst, src);
  }
}

// Both pointers must be exact-type owners, as `address` casts them back from void* unchecked;
// ownerOfComponent and ownerOfRecord yield such pointers.
void CopyFields(const TypeInfo& type, void* dst, const void* src) {
  for (const FieldInfo& f : type.fields) CopyValue(*f.type, f.address(dst), f.address(const_cast<void*>(src)));
}

namespace {
void VisitValue(const FieldType& type, void* value, const std::function<void(RefBase&)>& fn) {
  switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      // Passed by reference, so fn can rewrite the handle in place. Empty references are visited
      // as well.
      fn(*static_cast<RefBase*>(value));
      return;
    case FieldKind::Model:
      ForEachRef(*type.refType(), value, fn);
      return;
    case FieldKind::List: {
      const FieldKind ek = type.element->kind;
      // Elements of other kinds cannot hold a reference, so a long list of floats costs one test
      // instead of a call per element.
      if (ek != FieldKind::ObjectRef && ek != FieldKind::ComponentRef && ek != FieldKind::Model &&
          ek != FieldKind::List)
        return;
      size_t n = type.size(value);
      for (size_t i = 0; i < n; ++i) VisitValue(*type.element, type.at(value, i), fn);
      return;
    }
    default:
      return;
  }
}
}  // namespace

void ForEachRef(const TypeInfo& type, void* owner, const std::function<void(RefBase&)>& fn) {
  for (const FieldInfo& f : type.fields) VisitValue(*f.type, f.address(owner), fn);
}

}  // namespace hx
