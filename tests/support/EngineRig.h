// The engine as the game runs it, for fixtures that build their scene in code: a real store
// in a temporary folder (installed as the stored settings), an engine, input played from a
// script and, when asked for, physics and tweens. Each Load() starts a fresh engine, as a
// new run of the game would; the store outlives it, so progress can be read back across
// loads. The folder goes when the rig does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/Settings.h"

namespace hx {
class InputSystem;
class PhysicsWorld;
class Tweens;
}  // namespace hx

namespace hx::test {

struct RigOptions {
  bool physics = false;
  bool tweens = true;
};

class EngineRig {
 public:
  using SceneBuilder = std::function<bool(Scene&)>;

  // The store's folder is made under /tmp with a name that starts with `folderPrefix`.
  explicit EngineRig(const std::string& folderPrefix, RigOptions options = {});
  ~EngineRig();
  EngineRig(const EngineRig&) = delete;
  EngineRig& operator=(const EngineRig&) = delete;

  // Closes the running engine, if any, starts a new one with its systems and loads `path`;
  // `build` makes every scene this engine loads.
  void Load(const std::string& path, SceneBuilder build);
  void Close();
  // Closes the store and opens it again from its file; the engine is left alone.
  void ReopenStore();

  // Shallow, as a pointer is: a fixture's read-only queries still walk the live scene.
  Engine& engine() const { return *engine_; }
  Settings& store() { return *store_; }
  const std::string& storeDir() const { return dir_; }
  // Input comes from this timeline on every engine the rig starts.
  ScriptedInput& script() { return script_; }

 private:
  RigOptions options_;
  std::string dir_;
  std::unique_ptr<Settings> store_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Tweens> tweens_;
  ScriptedInput script_;
};

}  // namespace hx::test
