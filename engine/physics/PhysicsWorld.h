// PhysicsWorld: the engine service that simulates rigid bodies and reports trigger
// contacts, once per fixed step of the frame. There is one per engine: the app creates it
// beside the engine and adds it (Engine::AddSystem), or a test builds it on an engine.
//
// What a step does, in order:
// 1. Reads every body's and collider's transform and settings, so that positions, fields
//    and hierarchy changes made by game code since the last step all count (a moved
//    dynamic body is teleported; a kinematic one moves there and pushes what is in its way).
// 2. Advances the simulation by exactly one fixed step; no interpolation.
// 3. Writes the new poses of moving dynamic bodies back to their transforms.
// 4. Sends trigger enter and leave callbacks, leaves first, in a stable order (by when the
//    colliders were enabled), to the components of both objects involved (and to the
//    attached Rigidbody's object when a collider sits on a child). Callbacks may create,
//    destroy, move or deactivate anything.
//
// Every enter is matched by exactly one leave: when a collider is disabled, deactivated or
// destroyed while touching, its leaves are sent at that moment, while it is still alive.
// A scene unload drops contacts without callbacks.
//
// Which pairs touch: a trigger meets every collider that has a Rigidbody, and every
// collider at all when the trigger itself has one; two colliders without a Rigidbody never
// meet; a body never meets itself. Layers (0 to 15) narrow this further.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/System.h"
#include "engine/math/Math.h"

namespace hx {

class Collider;
class Engine;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;  // valid for this frame
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

class PhysicsWorld : public System {
 public:
  static constexpr int kLayerCount = 16;
  static constexpr uint32_t kAllLayers = 0xFFFF;

  // A world the app adds to its engine itself.
  PhysicsWorld();
  // A world that adds itself to `engine` (which must outlive it) and leaves it when destroyed.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world, or null.
  static PhysicsWorld* Get();

  Vec3 gravity() const;
  void SetGravity(Vec3 g);

  // The first collider along the ray from `origin` (direction need not be unit length).
  // Triggers count unless includeTriggers is false; layerMask picks layers by bit.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    bool includeTriggers = true, uint32_t layerMask = kAllLayers);

  // A sphere of `radius` swept from `origin`: the first collider it would touch, with the
  // distance its centre travels first. Unlike Raycast it sees the world as the last step
  // left it (moves made since are not read), so that units may sweep every step cheaply.
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       bool includeTriggers = false, uint32_t layerMask = kAllLayers);
  // Whether a sphere at `center` overlaps a collider (surfaces only touching do not count).
  // Like SphereCast it sees the world as the last step or SyncTransforms left it.
  bool CheckSphere(Vec3 center, float radius, uint32_t layerMask = kAllLayers, bool includeTriggers = false);
  // Where a sphere at `center` ends when it moves by `motion` and slides along the solid
  // colliders of `layerMask` in its way: at each one the part of the move left over is
  // projected onto the surface, up to a few times (a corner stops it). It stays a hair
  // short of every surface. A sphere that starts inside a collider may leave it.
  Vec3 MoveAndSlide(Vec3 center, float radius, Vec3 motion, uint32_t layerMask);

  // Reads every collider's and body's transform and settings now, as a step would first:
  // for queries right after objects were added, moved or shown.
  void SyncTransforms();

  // Whether colliders on layers a and b meet (all layers meet by default).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Trigger pairs touching after the last step.
  size_t touchingPairCount() const;
  // Contact manifolds the physics library holds (tests and benchmarks: trigger pairs of
  // plain boxes are judged without one).
  int contactManifoldCount() const;

  void OnPhysicsStep(float dt) override;
  void OnSceneUnloading(Scene& scene) override;
  void OnSceneLoaded(Scene& scene) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  void Add(Collider& collider);
  // Without `notify` (a collider deleted without being disabled first) no leave is sent.
  void Remove(Collider& collider, bool notify = true);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void AdoptScene();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine* engine_ = nullptr;
};

}  // namespace hx
