// Unit skins and unit records for scenes built in code: the seven nodes a unit skin names
// (body, body animation, parcel, weapon, both hands, vehicle), the enemies' trigger volume
// that traps are found with, and a unit record. The units' and the equipment's test scenes
// both build their skins here; each adds the body animation it wants to watch.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Record.h"
#include "engine/math/Math.h"
#include "game/core/Configs.h"

namespace hexpress::test {

// A child of `parent` called `name`, at `at` (local).
hx::GameObject* Child(hx::Scene& scene, hx::GameObject& parent, const char* name, hx::Vec3 at = {0, 0, 0});

// Where the hand-held nodes sit under the body animation node (local).
struct SkinNodes {
  hx::Vec3 parcel{0, 1, 0.5f};
  hx::Vec3 weapon{0.5f, 1, 0};
  hx::Vec3 rightHand{0.4f, 1, 0};
  hx::Vec3 leftHand{-0.4f, 1, 0};
};

// The root of a unit skin called `name` in `t`, with its UnitSkinSettings naming all seven
// nodes.
hx::GameObject& BuildSkinNodes(hx::Template& t, const char* name, const SkinNodes& at = {});

// The enemies' trigger at the feet, on the enemies' layer.
void AddEnemyTrigger(hx::GameObject& root);

// A unit record with its identity under records/units/.
void Unit(UnitConfig& c, const char* id, const hx::Template* skin, float speed);

}  // namespace hexpress::test
