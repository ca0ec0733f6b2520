// Declared fields. A component, record or plain model type declares each field once, in a
// static Describe(builder) next to the fields themselves; that one declaration serves
// loading from scene data, copying in Instantiate and dumping an object for inspection.
//
//   class Mover : public Component {
//     HX_TYPE(Mover, Component)
//    public:
//     float speed = 2;
//     Ref<Transform> target;
//     static void Describe(auto& t) { t.Field("speed", &Mover::speed); t.Field("target", &Mover::target); }
//   };
//
// Types are created by name for loading once registered: TypeRegistry::Register<Mover>().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace hx {

class Component;
class GameObject;
class Record;
class Template;
struct TypeInfo;

enum class FieldKind {
  Bool,
  Int,
  Float,
  U64,
  String,
  Vector2,
  Vector3,
  Color,
  Enum,
  ObjectRef,     // Ref<GameObject>
  ComponentRef,  // Ref<T> with T a component type
  RecordRef,     // const T* with T a record type
  TemplateRef,   // const Template*
  Model,         // a plain struct with its own Describe, held by value
  List,          // std::vector of any of these
};

const char* FieldKindName(FieldKind kind);

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int32_t>> values;
  const std::string* NameOf(int32_t value) const;
  const int32_t* ValueOf(std::string_view name) const;
};

// What a C++ field type is, with untyped operations on a value of it.
struct FieldType {
  FieldKind kind;
  const TypeInfo* (*refType)() = nullptr;  // ComponentRef, RecordRef, Model
  const EnumInfo* enumInfo = nullptr;
  const FieldType* element = nullptr;  // List
  void (*assign)(void* dst, const void* src) = nullptr;
  size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, size_t n) = nullptr;
  void* (*at)(void* list, size_t i) = nullptr;
};

// The values a numeric field may take, where a value outside breaks the game (a negative
// speed, a camera's far plane before its near one). Data outside is reported with the file
// and field and clamped to the nearest end. For vectors and lists, each number.
struct FieldRange {
  double min;
  double max;
};

struct FieldInfo {
  std::string name;
  const FieldType* type;
  std::function<void*(void*)> address;  // owner (exact type, as void*) -> field
  bool hasRange = false;
  FieldRange range{0, 0};
  bool layerMask = false;  // a list of layer names (Layers): a name the content did not declare is reported
};

enum class TypeCategory { Component, Record, Model };

struct TypeInfo {
  std::string name;
  TypeCategory category;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::function<std::unique_ptr<Component>()> createComponent;  // null for abstract types
  std::function<std::unique_ptr<Record>()> createRecord;
  // Exact-type pointer (as void*) of a component or record given through its base class.
  void* (*ownerOfComponent)(Component*) = nullptr;
  void* (*ownerOfRecord)(Record*) = nullptr;
  // Whether a component of this type is, or derives from, `other`.
  bool IsA(const TypeInfo& other) const;
  const FieldInfo* FindField(std::string_view field) const;
  // Whether a Component* is of this type (dynamic check), for typed references.
  bool (*accepts)(const Component*) = nullptr;
};

class TypeRegistry {
 public:
  // Known by name at once, built (its fields declared) the first time it is looked up: a
  // game registers far more types than its first scene uses, and building them all up
  // front was a good part of a browser's start.
  template <class T>
  static void Register() {
    AddLazy(T::kHxTypeName, &T::StaticType);
  }
  static void Add(const TypeInfo& type);
  static void AddLazy(const char* name, const TypeInfo& (*build)());
  static const TypeInfo* Find(std::string_view name);
  // Every registered type, built.
  static std::vector<const TypeInfo*> All();
};

template <class Owner>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member);
  // A numeric field (or a vector or list of numbers) with the values it may take.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member, FieldRange range);
  // A list of layer names that picks layers (a camera's culling mask).
  template <class C>
  TypeBuilder& LayerMask(std::string name, std::vector<std::string> C::*member);

 private:
  TypeInfo& info_;
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct ListElement {
  using type = T;
};
template <class E, class A>
struct ListElement<std::vector<E, A>> {
  using type = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class M>
void Assign(void* d, const void* s) {
  *static_cast<M*>(d) = *static_cast<const M*>(s);
}

}  // namespace detail

template <class M>
const FieldType& FieldTypeOf();

template <class T>
const TypeInfo& TypeInfoOf();

template <class M>
const FieldType& FieldTypeOf() {
  static const FieldType type = [] {
    FieldType t{};
    if constexpr (std::is_copy_assignable_v<M>) t.assign = &detail::Assign<M>;
    if constexpr (std::is_same_v<M, bool>) t.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int32_t>) t.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>) t.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, uint64_t>) t.kind = FieldKind::U64;
    else if constexpr (std::is_same_v<M, std::string>) t.kind = FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2>) t.kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, Vec3>) t.kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, Color>) t.kind = FieldKind::Color;
    else if constexpr (std::is_enum_v<M>) {
      static_assert(sizeof(M) == sizeof(int32_t), "declared enums are 32-bit");
      t.kind = FieldKind::Enum;
      t.enumInfo = &DescribeEnum(static_cast<M*>(nullptr));  // found by argument lookup
    } else if constexpr (std::is_same_v<M, const Template*>) t.kind = FieldKind::TemplateRef;
    else if constexpr (std::is_pointer_v<M>) {
      using R = std::remove_cv_t<std::remove_pointer_t<M>>;
      static_assert(std::is_base_of_v<Record, R>, "pointer fields are records: const T*");
      t.kind = FieldKind::RecordRef;
      t.refType = [] { return &TypeInfoOf<R>(); };
    } else if constexpr (detail::IsRef<M>::value) {
      using R = typename detail::IsRef<M>::Target;
      if constexpr (std::is_same_v<R, GameObject>) t.kind = FieldKind::ObjectRef;
      else {
        t.kind = FieldKind::ComponentRef;
        t.refType = [] { return &TypeInfoOf<R>(); };
      }
    } else if constexpr (detail::IsVector<M>::value) {
      using E = typename detail::IsVector<M>::Element;
      t.kind = FieldKind::List;
      t.element = &FieldTypeOf<E>();
      t.size = [](const void* l) { return static_cast<const M*>(l)->size(); };
      t.resize = [](void* l, size_t n) { static_cast<M*>(l)->resize(n); };
      t.at = [](void* l, size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    } else {
      t.kind = FieldKind::Model;
      t.refType = [] { return &TypeInfoOf<M>(); };
    }
    return t;
  }();
  return type;
}

template <class Owner>
template <class M, class C>
TypeBuilder<Owner>& TypeBuilder<Owner>::Field(std::string name, M C::*member) {
  static_assert(std::is_base_of_v<C, Owner>, "field of another type");
  M Owner::*m = member;
  info_.fields.push_back(FieldInfo{std::move(name), &FieldTypeOf<M>(),
                                   [m](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*m); }});
  return *this;
}

template <class Owner>
template <class M, class C>
TypeBuilder<Owner>& TypeBuilder<Owner>::Field(std::string name, M C::*member, FieldRange range) {
  using Number = typename detail::ListElement<M>::type;
  static_assert(std::is_same_v<Number, int32_t> || std::is_same_v<Number, float> || std::is_same_v<Number, uint64_t> ||
                    std::is_same_v<Number, Vec2> || std::is_same_v<Number, Vec3>,
                "a range is for numbers, vectors of numbers, or lists of them");
  Field(std::move(name), member);
  info_.fields.back().hasRange = true;
  info_.fields.back().range = range;
  return *this;
}

template <class Owner>
template <class C>
TypeBuilder<Owner>& TypeBuilder<Owner>::LayerMask(std::string name, std::vector<std::string> C::*member) {
  Field(std::move(name), member);
  info_.fields.back().layerMask = true;
  return *this;
}

namespace detail {
void FillTypeInfo(TypeInfo& info, const char* name, TypeCategory category, const TypeInfo* base);
}

// Built once per type on first use. Components and records carry HX_TYPE; any other class
// with a static Describe is a plain model.
template <class T>
const TypeInfo& TypeInfoOf() {
  static const TypeInfo* info = [] {
    auto* t = new TypeInfo();
    TypeCategory cat = std::is_base_of_v<Component, T> ? TypeCategory::Component
                       : std::is_base_of_v<Record, T>  ? TypeCategory::Record
                                                       : TypeCategory::Model;
    const TypeInfo* base = nullptr;
    if constexpr (requires { typename T::HxBase; }) {
      if constexpr (!std::is_same_v<typename T::HxBase, void>) base = &TypeInfoOf<typename T::HxBase>();
    }
    const char* name = nullptr;
    if constexpr (requires { T::kHxTypeName; }) name = T::kHxTypeName;
    else name = typeid(T).name();
    detail::FillTypeInfo(*t, name, cat, base);
    if constexpr (std::is_base_of_v<Component, T>) {
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t->createComponent = [] { return std::unique_ptr<Component>(new T()); };
      t->ownerOfComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
      t->accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    } else if constexpr (std::is_base_of_v<Record, T>) {
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t->createRecord = [] { return std::unique_ptr<Record>(new T()); };
      t->ownerOfRecord = [](Record* r) -> void* { return static_cast<T*>(r); };
    }
    TypeBuilder<T> builder(*t);
    if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    return t;
  }();
  return *info;
}

// Untyped helpers over declared fields, shared by copying and scene data.
// Copies every declared field of `type` from src to dst (both exact-type owners).
void CopyFields(const TypeInfo& type, void* dst, const void* src);
void CopyValue(const FieldType& type, void* dst, const void* src);
// Calls fn on every reference (object or component) reachable through declared fields.
void ForEachRef(const TypeInfo& type, void* owner, const std::function<void(RefBase&)>& fn);

}  // namespace hx

// Inside a component or record class body: its registered name and its base type.
#define HX_TYPE(T, BASE)                                                      \
 public:                                                                      \
  using HxBase = BASE;                                                        \
  static constexpr const char* kHxTypeName = #T;                              \
  static const ::hx::TypeInfo& StaticType() { return ::hx::TypeInfoOf<T>(); } \
  const ::hx::TypeInfo& GetType() const override { return StaticType(); }     \
                                                                              \
 private:

// Inside a plain model struct that scene data fills: its registered name.
#define HX_MODEL(T)    \
 public:               \
  using HxBase = void; \
  static constexpr const char* kHxTypeName = #T;

// An enum becomes a scene-data field type by giving it a describer next to it:
//   enum class Kind : int32_t { Small, Large };
//   inline const hx::EnumInfo& DescribeEnum(Kind*) {
//     static const hx::EnumInfo e{"Kind", {{"Small", 0}, {"Large", 1}}}; return e; }
