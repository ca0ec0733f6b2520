// JSON values into declared fields. The C++ type behind each scalar kind is fixed by
// FieldTypeOf (Int is int32_t, Float is float, Enum is 32 bits), so values are written
// through those types; record pointers go through the field's own record type, so a field
// typed as a base record receives a correctly adjusted pointer.
#include "engine/data/FieldReader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Record.h"
#include "engine/data/AssetDatabase.h"

namespace hx {
namespace {

// A mask naming a layer that no object can be on matches nothing, silently: said here.
void CheckLayerNames(const std::vector<std::string>& names, const DataPath& at) {
  // An unknown name is reported with its position in the list, such as "[1]" for the second, and
  // stays in the field.
  for (size_t i = 0; i < names.size(); ++i)
    if (!Layers::IsKnown(names[i], true)) at.Index(i).Error("no layer is called \"" + names[i] + "\" (layers.json)");
}

using Json = nlohmann::ordered_json;
// The reference must have started as this same ordered_json type, in this file or in another
// reader. Nothing checks it at run time.
const Json& J(const JsonValue& v) { return reinterpret_cast<const Json&>(v); }
const JsonValue& V(const Json& j) { return reinterpret_cast<const JsonValue&>(j); }

// Range is tested on the double, before the cast, because converting a double beyond float's range
// is undefined: 1e39 is refused. On failure out keeps its value.
bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// The library stores a parsed number in one of three forms: unsigned when non-negative, signed
// when negative, floating when written with a point or exponent. Each form has its own range test,
// so 2147483648 is refused instead of wrapping.
bool ToInt32(const Json& j, int32_t& out) {
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(u);
    return true;
  }
  // is_number_integer is also true for unsigned values, which is why that form is handled first.
  if (j.is_number_integer()) {
    int64_t i = j.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(i);
    return true;
  }
  // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 is refused.
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
        d > std::numeric_limits<int32_t>::max())
      return false;
    out = static_cast<int32_t>(d);
    return true;
  }
  return false;
}

// Takes an integer or a string of decimal digits, but no floating form, so 5.0 is refused. An
// integer too large for 64 bits is parsed by the library as floating and is refused as well.
bool ToU64(const Json& j, uint64_t& out) {
  if (j.is_number_unsigned()) {
    out = j.get<uint64_t>();
    return true;
  }
  if (j.is_number_integer()) {
    int64_t i = j.get<int64_t>();
    if (i < 0) return false;
    out = static_cast<uint64_t>(i);
    return true;
  }
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // A number too large, such as "18446744073709551616", fails through ec.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// A failure part way leaves the earlier elements written, so callers hand in a scratch array and
// copy it to the field on success.
bool ToFloats(const Json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!ToFloat(j[i], out[i])) return false;
  return true;
}

// Returns -1 for anything that is not a hex digit, which ToColor tests before combining the two
// halves.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ToColor(const Json& j, Color& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Pair k sits at characters 1+2k and 2+2k. Seven characters give k = 0 to 2 and leave alpha at
    // 1; nine give a fourth pair. "#FF8000" becomes 1, 128/255 (about 0.502), 0, 1.
    for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
      int hi = HexDigit(s[1 + k * 2]), lo = HexDigit(s[2 + k * 2]);
      if (hi < 0 || lo < 0) return false;
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
  // Three numbers leave alpha at 1. The numbers are taken as they stand, without scaling by 255.
  float c[4] = {1, 1, 1, 1};
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  for (size_t i = 0; i < j.size(); ++i)
    if (!ToFloat(j[i], c[i])) return false;
  out = Color{c[0], c[1], c[2], c[3]};
  return true;
}

// Lists the names in declared order, as in "expected one of A, B".
std::string EnumChoices(const EnumInfo& e) {
  std::string out = "expected one of";
  for (size_t i = 0; i < e.values.size(); ++i) out += (i ? ", " : " ") + e.values[i].first;
  return out;
}

const char* Expected(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "expected true or false";
    case FieldKind::Int:
      return "expected a 32-bit integer";
    case FieldKind::Float:
      return "expected a number";
    case FieldKind::U64:
      return "expected a non-negative integer (a number or a decimal string)";
    case FieldKind::String:
      return "expected a string";
    case FieldKind::Vector2:
      return "expected [x, y]";
    case FieldKind::Vector3:
      return "expected [x, y, z]";
    case FieldKind::Color:
      return "expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      return "expected {\"ref\": id} or null";
    case FieldKind::RecordRef:
      return "expected a record path or null";
    case FieldKind::TemplateRef:
      return "expected a template path or null";
    case FieldKind::Model:
      return "expected an object";
    case FieldKind::List:
      return "expected an array";
    // Enums have their own message from EnumChoices, which can list the accepted names.
    case FieldKind::Enum:
      break;
  }
  return "unexpected value";
}

}  // namespace

// Walks the members of the JSON object, not the fields of the type, so a field the data leaves out
// keeps its present value, be it a default or one from a template. A bad member costs its own
// error line and the rest are still read.
void FieldReader::ReadFields(const TypeInfo& type, void* owner, const JsonValue& object, const DataPath& path,
                             std::initializer_list<std::string_view> reserved) {
  const Json& j = J(object);
  if (!j.is_object()) {
    path.Error(Expected(FieldKind::Model));
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool skip = false;
    for (std::string_view r : reserved) skip = skip || key == r;
    if (skip) continue;
    // The path holds a view of the key and a pointer to its parent, so it is good for this turn of
    // the loop; whatever must last longer takes its text.
    DataPath at = path.Key(key);
    const FieldInfo* field = type.FindField(key);
    if (!field) {
      at.Error(type.name + " has no such field");
      continue;
    }
    void* dst = field->address(owner);
    // A value that did not fit skips the range and layer checks, so the untouched default is
    // neither clamped nor reported.
    if (!ReadValue(*field->type, dst, V(it.value()), at)) continue;
    if (field->hasRange) KeepInRange(*field->type, dst, field->range, at);
    // The cast relies on a field marked as a layer mask being declared as a list of strings.
    if (field->layerMask) CheckLayerNames(*static_cast<const std::vector<std::string>*>(dst), at);
  }
}

namespace {

// Nine significant digits are enough to tell any two floats apart, so a value just past a limit
// does not print as the limit.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// One number into the range, reporting what it was and what it is now.
template <class T>
void Clamp(T& v, const FieldRange& r, const DataPath& path) {
  // Both ends belong to the range. With 0 to 10, a 12 is reported as "12 is outside 0 to 10; using
  // 10" and stored as 10.
  const double d = static_cast<double>(v);
  if (d >= r.min && d <= r.max) return;
  const double safe = d < r.min ? r.min : r.max;
  path.Error(Number(d) + " is outside " + Number(r.min) + " to " + Number(r.max) + "; using " + Number(safe));
  v = static_cast<T>(safe);
}

}  // namespace

// Vectors are clamped one component at a time and lists one element at a time, each step adding
// its index to the path: the y of the third point in a list is reported at "points[2][1]". Kinds
// without a case are left alone.
void FieldReader::KeepInRange(const FieldType& type, void* dst, const FieldRange& range, const DataPath& path) {
  switch (type.kind) {
    case FieldKind::Int:
      Clamp(*static_cast<int32_t*>(dst), range, path);
      break;
    case FieldKind::Float:
      Clamp(*static_cast<float*>(dst), range, path);
      break;
    case FieldKind::U64:
      Clamp(*static_cast<uint64_t*>(dst), range, path);
      break;
    case FieldKind::Vector2: {
      Vec2& v = *static_cast<Vec2*>(dst);
      for (int i = 0; i < 2; ++i) Clamp(v[i], range, path.Index(size_t(i)));
      break;
    }
    case FieldKind::Vector3: {
      Vec3& v = *static_cast<Vec3*>(dst);
      for (int i = 0; i < 3; ++i) Clamp(v[i], range, path.Index(size_t(i)));
      break;
    }
    case FieldKind::List:
      for (size_t i = 0; i < type.size(dst); ++i) KeepInRange(*type.element, type.at(dst, i), range, path.Index(i));
      break;
    default:
      break;
  }
}

bool FieldReader::ReadValue(const FieldType& type, void* dst, const JsonValue& value, const DataPath& path) {
  const Json& j = J(value);
  // Cases that break share the error line at the end, which is written when ok is still false.
  // Cases that return have reported their own trouble, or leave it to the function they call, so a
  // misfit is not reported twice here.
  bool ok = false;
  switch (type.kind) {
    case FieldKind::Bool:
      if ((ok = j.is_boolean())) *static_cast<bool*>(dst) = j.get<bool>();
      break;
    case FieldKind::Int: {
      int32_t v;
      if ((ok = ToInt32(j, v))) *static_cast<int32_t*>(dst) = v;
      break;
    }
    case FieldKind::Float: {
      float v;
      if ((ok = ToFloat(j, v))) *static_cast<float*>(dst) = v;
      break;
    }
    case FieldKind::U64: {
      uint64_t v;
      if ((ok = ToU64(j, v))) *static_cast<uint64_t*>(dst) = v;
      break;
    }
    case FieldKind::String:
      if ((ok = j.is_string())) *static_cast<std::string*>(dst) = j.get_ref<const std::string&>();
      break;
    case FieldKind::Vector2: {
      float v[2];
      if ((ok = ToFloats(j, v, 2))) *static_cast<Vec2*>(dst) = Vec2(v[0], v[1]);
      break;
    }
    case FieldKind::Vector3: {
      float v[3];
      if ((ok = ToFloats(j, v, 3))) *static_cast<Vec3*>(dst) = Vec3(v[0], v[1], v[2]);
      break;
    }
    case FieldKind::Color: {
      Color c;
      if ((ok = ToColor(j, c))) *static_cast<Color*>(dst) = c;
      break;
    }
    case FieldKind::Enum: {
      // Enums are read by name; a number is refused even if it equals one of the values.
      const int32_t* v = j.is_string() ? type.enumInfo->ValueOf(j.get_ref<const std::string&>()) : nullptr;
      if (!v) {
        path.Error(EnumChoices(*type.enumInfo));
        return false;
      }
      // The field's own enum type is not known here, so the 32 bits are copied in.
      std::memcpy(dst, v, sizeof(int32_t));
      return true;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      return ReadRef(type, dst, value, path);
    case FieldKind::RecordRef:
      return ReadRecord(type, dst, value, path);
    case FieldKind::TemplateRef: {
      if (j.is_null()) {
        *static_cast<const Template**>(dst) = nullptr;
        return true;
      }
      // Leaves with ok false, which brings the shared error line.
      if (!j.is_string()) break;
      const Template* t = assets_.TemplateFor(j.get_ref<const std::string&>(), &path, false);
      // The path went along with the lookup and no line is added here. The field keeps its old
      // value.
      if (!t) return false;
      *static_cast<const Template**>(dst) = t;
      return true;
    }
    case FieldKind::Model:
      if (!j.is_object()) break;
      // Fills the model in place, so members the data omits keep their values. The result is true
      // even when a member was refused, since that member has its own error line.
      ReadFields(*type.refType(), dst, value, path, {});
      return true;
    case FieldKind::List:
      return ReadList(type, dst, value, path);
  }
  if (!ok) path.Error(Expected(type.kind));
  return ok;
}

// A null empties the reference at once. Otherwise the slot stays as it is until
// ObjectBuilder::ResolveReferences finds the id, which lets an entry refer to one that comes later
// in the file.
bool FieldReader::ReadRef(const FieldType& type, void* dst, const JsonValue& value, const DataPath& path) {
  const Json& j = J(value);
  auto* slot = static_cast<RefBase*>(dst);
  if (j.is_null()) {
    slot->handle = Handle{};
    return true;
  }
  // Exactly one member named "ref" is accepted; an extra key makes the whole value a misfit.
  auto id = j.is_object() && j.size() == 1 ? j.find("ref") : j.end();
  if (id == j.end() || !id->is_number_integer()) {
    path.Error(Expected(type.kind));
    return false;
  }
  if (!refs_) {
    path.Error("records cannot refer to scene objects");
    return false;
  }
  const TypeInfo* want = type.kind == FieldKind::ComponentRef ? type.refType() : nullptr;
  // An id above INT64_MAX would turn negative in a plain conversion and could match an id the data
  // never named, so it is held at INT64_MAX.
  int64_t n = id->is_number_unsigned() && id->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX
                                                                                                 : id->get<int64_t>();
  // The slot's address is kept, so the field must not move before the reference is resolved. The
  // path is kept as text because its chain lives on the reader's stack.
  refs_->push_back(PendingRef{slot, n, want, path.ToString()});
  return true;
}

bool FieldReader::ReadRecord(const FieldType& type, void* dst, const JsonValue& value, const DataPath& path) {
  const Json& j = J(value);
  const void* typed = nullptr;
  if (!j.is_null()) {
    if (!j.is_string()) {
      path.Error(Expected(FieldKind::RecordRef));
      return false;
    }
    const Record* r = assets_.RecordFor(j.get_ref<const std::string&>(), &path);
    if (!r) return false;
    const TypeInfo& want = *type.refType();
    // A record of a derived type is accepted where its base is declared.
    if (!r->GetType().IsA(want)) {
      path.Error(r->path() + " is of type " + r->GetType().name + ", expected " + want.name);
      return false;
    }
    // The pointer is converted to the declared record type, whose address may differ from that of
    // the Record base.
    typed = want.ownerOfRecord(const_cast<Record*>(r));
  }
  std::memcpy(dst, &typed, sizeof typed);
  return true;
}

bool FieldReader::ReadList(const FieldType& type, void* dst, const JsonValue& value, const DataPath& path) {
  const Json& j = J(value);
  if (!j.is_array()) {
    path.Error(Expected(FieldKind::List));
    return false;
  }
  // A list given in data replaces the whole list (a template's list too): fresh elements.
  type.resize(dst, 0);
  // The list gets its full size before any element is read. Growing it along the way could move
  // elements whose slots are already noted in refs_.
  type.resize(dst, j.size());
  // An element that does not fit stays as resize made it and keeps its place: [1, "x", 3] still
  // gives three integers, with one error line for "[1]".
  for (size_t i = 0; i < j.size(); ++i) ReadValue(*type.element, type.at(dst, i), V(j[i]), path.Index(i));
  return true;
}

}  // namespace hx
