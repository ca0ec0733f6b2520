// The rig's store folder, its engine's systems and the order they are taken down in.
#include "tests/support/EngineRig.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tweens.h"

namespace hx::test {

EngineRig::EngineRig(const std::string& folderPrefix, RigOptions options) : options_(options) {
  const std::string pattern = "/tmp/" + folderPrefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const char* dir = mkdtemp(name.data());
  dir_ = dir ? dir : ".";
  ReopenStore();
}

EngineRig::~EngineRig() {
  Close();
  Settings::Use(nullptr);
  store_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void EngineRig::ReopenStore() {
  Settings::Use(nullptr);
  store_.reset();
  store_ = std::make_unique<Settings>(dir_);
  Settings::Use(store_.get());
}

// The scene goes while every system it talks to on the way out still exists; then the
// systems the engine calls, then the engine, which calls the input system as it shuts down.
void EngineRig::Close() {
  if (engine_) engine_->scene().DestroyAll();
  tweens_.reset();
  physics_.reset();
  engine_.reset();
  input_.reset();
}

void EngineRig::Load(const std::string& path, SceneBuilder build) {
  Close();
  engine_ = std::make_unique<Engine>();
  input_ = std::make_unique<InputSystem>();
  input_->SetSource(&script_);
  engine_->AddSystem(input_.get());
  if (options_.physics) physics_ = std::make_unique<PhysicsWorld>(*engine_);
  if (options_.tweens) tweens_ = std::make_unique<Tweens>(*engine_);
  engine_->SetSceneLoader([build = std::move(build)](Scene& scene, const std::string&) { return build(scene); });
  engine_->LoadSceneNow(path);
}

}  // namespace hx::test
