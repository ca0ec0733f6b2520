// Unit skins and unit records for scenes built in code.
#include "tests/game/units/TestSkins.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Layers.h"
#include "game/units/UnitSkinSettings.h"

namespace hexpress::test {

// Builds the node tree of a unit skin in a template's storage scene, and fills unit records that
// point at such templates. BuildSkinNodes hangs nodes under a new root through Child and names
// each in the root's UnitSkinSettings; AddEnemyTrigger can then put a collider on the returned
// root. Unit keeps the skin as a plain pointer, so the template has to outlive the record.
hx::GameObject* Child(hx::Scene& scene, hx::GameObject& parent, const char* name, hx::Vec3 at) {
  hx::GameObject* go = scene.CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  return go;
}

hx::GameObject& BuildSkinNodes(hx::Template& t, const char* name, const SkinNodes& at) {
  hx::Scene& s = t.storage();
  hx::GameObject* root = s.CreateObject(name);
  auto* settings = root->AddComponent<UnitSkinSettings>();
  hx::GameObject* body = Child(s, *root, "Body");
  hx::GameObject* anim = Child(s, *body, "BodyAnimation");
  settings->SetBodyNode(&body->transform());
  settings->SetBodyAnimationNode(&anim->transform());
  // Parcel, weapon and hands hang below the animation node, so they move with it; the vehicle node
  // hangs on the body instead.
  settings->SetParcelNode(&Child(s, *anim, "ParcelNode", at.parcel)->transform());
  settings->SetWeaponNode(&Child(s, *anim, "WeaponNode", at.weapon)->transform());
  settings->SetRightHandNode(&Child(s, *anim, "RightHand", at.rightHand)->transform());
  settings->SetLeftHandNode(&Child(s, *anim, "LeftHand", at.leftHand)->transform());
  settings->SetVehicleNode(&Child(s, *body, "VehicleNode")->transform());
  return *root;
}

void AddEnemyTrigger(hx::GameObject& root) {
  auto* box = root.AddComponent<hx::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetCenter({0, 0.26f, 0});  // the feet: traps are stepped on; clear of the floor
  // 0.13 either side of the centre: the box spans y 0.13 to 0.39.
  box->SetSize({0.4f, 0.26f, 0.4f});
  box->SetLayer(layers::kEnemies);
}

void Unit(UnitConfig& c, const char* id, const hx::Template* skin, float speed) {
  c.ID = id;
  c.skin = skin;
  c.speed = speed;
  c.SetIdentity(id, std::string("records/units/") + id + ".json");
}

}  // namespace hexpress::test
