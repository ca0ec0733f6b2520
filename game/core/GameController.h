// GameController: the controller root of the scene and the game's event hub. On creation it
// restores the saved progress (tutorial, cities, balance, the courier); on its first frame
// it wires the current-city change, the shop button and the short-screen HUD lift; it turns
// each delivery into the counter, the end of the tutorial and the flying pay; every frame
// it watches for the hidden three-finger cheat gesture.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "game/core/BalanceRules.h"
#include "game/core/CityModel.h"
#include "game/core/Configs.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/GameElement.h"
#include "game/core/PopupWindowOpener.h"

namespace hexpress {

class CurrencyModel;
class GameModel;
class ParcelModel;

class GameController : public GameElement {
  HX_TYPE(GameController, GameElement)

 public:
  // Game-wide events. Subscribers are never removed during play; a reload discards them.
  hx::Event<bool> ON_TUTORIAL_CHANGED;  // the new tutorial flag
  hx::Event<> ON_TUTORIAL_FINISHED;
  hx::Event<const ParcelConfig*> ON_PLAYER_GET_PARCEL;
  hx::Event<const ParcelConfig*> ON_PLAYER_LOST_PARCEL;
  hx::Event<ParcelModel*, hx::Vec3> ON_PARCEL_DELIVERED;  // the parcel, the receiver's position
  hx::Event<CurrencyModel*> ON_CURRENCY_DESTROYED;

  // The other controllers of the scene. The tutorial, boosts and ground controllers are built
  // in other folders; until their classes exist they are held as plain component references
  // (see ControllerInterfaces.h for what is asked of them). The balance rules and the popup
  // controller are held through the types the core gives them (BalanceRules.h,
  // PopupWindowOpener.h). Any may be empty.
  hx::Ref<hx::Component> tutorialController;         // TutorialController: enabled while the tutorial runs
  hx::Ref<BalanceRules> balanceController;           // BalanceController
  hx::Ref<hx::Component> boostsController;           // BoostsController
  hx::Ref<hx::Component> groundController;           // GroundController
  hx::Ref<PopupWindowOpener> popupWindowController;  // PopupWindowController: opens popups
  // The ground's texture swap behind groundController; nullptr when there is none.
  GroundTextureSwitch* Ground() const;

  bool IsTutorial() const { return _isTutorial; }
  // A different value is stored and announced; the same value does nothing.
  void SetIsTutorial(bool value);

  void OnPlayerGetParcelFireEvent(const ParcelConfig* parcelConfig);
  void OnPlayerLostParcelFireEvent(const ParcelConfig* parcelConfig);
  void OnCurrencyDestroyedFireEvent(CurrencyModel* currencyModel);
  // A parcel landed at its receiver: count it, end the tutorial, pay in flying pieces.
  void OnParcelDeliveredFireEvent(ParcelModel* parcel, hx::Vec3 effectPosition);
  void FinishTutorial();
  // Works out whether the tutorial runs this time, and shows or hides it to match.
  void GetIsTutorial();
  // Launches `pieces` flying pieces of `config` from 3 units above `effectPosition` toward
  // `objectToLookAt`, through the effect component on this object.
  void FireEffect(const CurrencyConfig* config, int32_t pieces, hx::Vec3 effectPosition,
                  hx::Ref<hx::Transform> objectToLookAt);
  // Stores the city and makes it the current one. A city that is not among the city models,
  // or is coming soon, changes nothing (one log line says so).
  void ChangeCurrentCity(const CityModel& cityModel);
  void LiftTopScreenElements();
  void ReloadScene();

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Describe(auto& t) {
    t.Field("tutorialController", &GameController::tutorialController);
    t.Field("balanceController", &GameController::balanceController);
    t.Field("boostsController", &GameController::boostsController);
    t.Field("groundController", &GameController::groundController);
    t.Field("popupWindowController", &GameController::popupWindowController);
    t.Field("_isTutorial", &GameController::_isTutorial);
  }

 private:
  void CreateAllCityModels();
  void CreateDefaultCityModel();
  void LoadCurrentCity();
  void SetCityBuildingsVisibility(CityModel& currentCityModel);
  void CheckIfLiftUI();
  void FireCheatPopup();
  void OpenShopPopup();
  void ShowWindow(const std::string& id);

  bool _isTutorial = false;
  float _time = 0;  // seconds for which exactly three touches have been held
};

}  // namespace hexpress
