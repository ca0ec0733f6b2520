// Text dumps for inspection (`hexpress --dump-scene PATH`): an indented tree of objects,
// each with its transform, its components and the value of every declared field, references
// shown by what they point at (an object's name, a record's or template's asset path).
#pragma once

#include <iosfwd>
#include <string_view>

#include "engine/data/AssetDatabase.h"

namespace hx {

class GameObject;

// The object and everything below it.
void DumpObject(const GameObject& object, std::ostream& out);
// A scene, template or record file under the content root, loaded without waking anything.
// False (logged) when the file cannot be read as any of them.
bool DumpAsset(std::string_view path, std::ostream& out, AssetDatabase& assets = AssetDatabase::Default());

}  // namespace hx
