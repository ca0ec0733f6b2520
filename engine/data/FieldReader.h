// FieldReader: puts JSON values into declared fields, by the field's kind. Values that do not
// fit leave the field as it was (its default) after one error line; numbers outside a
// field's declared range are clamped into it after one error line. Record and template
// references are looked up at once through the database; object and component references
// name ids of the same file, so they are only noted here and resolved once the whole file
// has been built.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/data/DataPath.h"
#include "engine/data/JsonValue.h"

namespace hx {

class AssetDatabase;

// An object or component reference waiting for the file's ids.
struct PendingRef {
  RefBase* slot;
  int64_t id;
  const TypeInfo* componentType;  // nullptr: a reference to an object
  std::string path;               // of the field, for the error line
  Handle owner{};                 // the component holding the slot, when it may go before the slot is filled
};

class FieldReader {
 public:
  // `refs` null: object and component references are not allowed (records hold none).
  FieldReader(AssetDatabase& assets, std::vector<PendingRef>* refs) : assets_(assets), refs_(refs) {}

  // Every member of `object` whose key is not in `reserved` must name a field of `type`.
  void ReadFields(const TypeInfo& type, void* owner, const JsonValue& object, const DataPath& path,
                  std::initializer_list<std::string_view> reserved);
  // One value into the field at `dst`; false (logged) when it does not fit.
  bool ReadValue(const FieldType& type, void* dst, const JsonValue& value, const DataPath& path);

 private:
  bool ReadRef(const FieldType& type, void* dst, const JsonValue& value, const DataPath& path);
  bool ReadRecord(const FieldType& type, void* dst, const JsonValue& value, const DataPath& path);
  bool ReadList(const FieldType& type, void* dst, const JsonValue& value, const DataPath& path);
  // A value just read into a field with a range: outside it, one error line and the nearest end.
  static void KeepInRange(const FieldType& type, void* dst, const FieldRange& range, const DataPath& path);

  AssetDatabase& assets_;
  std::vector<PendingRef>* refs_;
};

}  // namespace hx
