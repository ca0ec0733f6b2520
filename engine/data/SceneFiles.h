// Scene files for the running engine: load one into a scene, or let the engine load its
// scenes (first load, LoadScene, ReloadScene) from files through an asset database.
#pragma once

#include <string_view>

#include "engine/data/AssetDatabase.h"

namespace hx {

class Engine;
class Scene;

// Builds `path` (under the content root) into `scene` through the default database; false
// when the file cannot be read as a scene.
bool LoadSceneFile(Scene& scene, std::string_view path);
// From now on the engine reads its scenes through `assets`, which must outlive the engine.
void InstallSceneLoader(Engine& engine, AssetDatabase& assets = AssetDatabase::Default());

}  // namespace hx
