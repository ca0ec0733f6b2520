// BuildingView: one building in a city. It shows the skin that fits (nothing while the
// first-run tutorial runs; the unlocked look once bought; the locked look, a building site,
// until then), and reacts to the courier: walking into a locked building squashes its site
// and, once the squash is over and the courier is still there, opens the purchase popup;
// walking out of any building slides that popup away. When the building is bought the site
// squashes once more and gives way to the building, which springs up.
//
// AirportView and LivingHouseView are its two variants.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/city/BuildingModel.h"
#include "game/core/GameElement.h"

namespace hx {
class Collider;
}

namespace hexpress {

class DoAnimations;
class GameController;

class BuildingView : public GameElement {
  HX_TYPE(BuildingView, GameElement)

 public:
  hx::Ref<hx::GameObject> skin;        // the unlocked look
  hx::Ref<hx::GameObject> skinLocked;  // the locked look; absent for buildings never sold
  BuildingModel model;

  // The virtual operations, in this order of slots.
  // Shows the skins that fit the tutorial and the building's state.
  virtual void SetBuilding();
  // The courier walked in.
  virtual void OnPlayerEnterBuilding();
  // Opens this building's popup: the purchase popup.
  virtual void FirePopup();
  virtual void GetSkinSettings() {}
  virtual void AddCollider() {}
  // A body that never moves, so the building's trigger volume meets the courier.
  virtual void AddRigidBody();

  void OnTutorialChanged(bool isTutorial);
  void DoScaleOutWhenBuildingLocked();
  void OnBeckomeUnlocked();
  void DoScaleOutWhenBuildingUnlocked();

  // Whether the courier is inside the trigger volume now.
  bool IsPlayerInside() const { return _playerInside; }

  void Start() override;
  void OnTriggerEnter(hx::Collider& other) override;
  void OnTriggerExit(hx::Collider& other) override;

  static void Describe(auto& t) {
    t.Field("skin", &BuildingView::skin);
    t.Field("skinLocked", &BuildingView::skinLocked);
    t.Field("model", &BuildingView::model);
  }

 protected:
  static DoAnimations* AnimationsOf(hx::GameObject* skinObject);
  GameController* Controller() const;

 private:
  bool _playerInside = false;
  bool _squashPending = false;          // waiting for the entry squash to end
  hx::Ref<DoAnimations> _lockedSquash;  // whose squash ends the entry or the unlock
  hx::Ref<DoAnimations> _unlockSquash;
  hx::ListenId _lockedListen = 0;  // to _lockedSquash's end, while the entry squash runs
  hx::ListenId _unlockListen = 0;  // to _unlockSquash's end, while the unlock squash runs
};

}  // namespace hexpress
