// The engine's scene loader, backed by an asset database.
#include "engine/data/SceneFiles.h"

#include "engine/core/Engine.h"

namespace hx {

bool LoadSceneFile(Scene& scene, std::string_view path) { return AssetDatabase::Default().LoadScene(scene, path); }

void InstallSceneLoader(Engine& engine, AssetDatabase& assets) {
  engine.SetSceneLoader([&assets](Scene& scene, const std::string& path) { return assets.LoadScene(scene, path); });
}

}  // namespace hx
