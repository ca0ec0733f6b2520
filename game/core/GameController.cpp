// GameController: start-up, first-frame wiring, the delivery handler, the tutorial's end,
// city changes and the cheat gesture.
#include "game/core/GameController.h"

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/storage/Settings.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ApplicationContext.h"
#include "game/core/BalanceModel.h"
#include "game/core/CityParts.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/ParcelModel.h"
#include "game/core/PlayerPrefsKeys.h"

namespace hexpress {
namespace {
// Restores saved state when the scene comes up and afterwards passes gameplay moments on as
// events. Awake fills the game model from configs and settings in a fixed order, since later steps
// read what earlier ones wrote; Start then attaches the listeners for city changes and the shop
// button. A delivery is announced first, then ends the tutorial, then launches the pay as flying
// pieces. ChangeCurrentCity stores the chosen id and changes the shared currentCityModel, whose
// change event leads to SetCityBuildingsVisibility. Update runs nothing but the held-touch timer.
constexpr float kCheatHoldSeconds = 3;
constexpr int kCheatTouches = 3;
constexpr float kEffectHeight = 3;
constexpr float kLiftBelowRatio = 1.8f;  // height / width under which the top HUD is lifted
}  // namespace

void GameController::SetIsTutorial(bool value) {
  if (value == _isTutorial) return;
  // Stored before the event goes out, so a subscriber that asks IsTutorial() already gets the new
  // value.
  _isTutorial = value;
  ON_TUTORIAL_CHANGED.Raise(value);
}

void GameController::Awake() {
  if (!app()) {
    hx::LogError("GameController. No ApplicationContext in the scene.");
    return;
  }
  GetIsTutorial();
  CreateAllCityModels();
  // Must come before LoadCurrentCity, which falls back on the default model's id when no city is
  // stored.
  CreateDefaultCityModel();
  LoadCurrentCity();
  // Called by hand because the listener that does this on later city changes is attached only in
  // Start.
  if (GameModel* model = app()->model.Get()) SetCityBuildingsVisibility(model->currentCityModel);
  if (balanceController) balanceController->LoadBalance();
  if (GameView* view = app()->view.Get()) view->CreatePlayerView();
}

void GameController::GetIsTutorial() {
  ApplicationContext* ctx = app();
  const bool allowed = ctx && ctx->gameSettings && ctx->gameSettings->showTutorial;
  // A missing entry reads as 1, so a first run counts as due; FinishTutorial writes 0, and later
  // starts then skip the tutorial.
  const bool due = hx::Settings::Get().GetInt(PlayerPrefsKeys::tutorialStatus, 1) == 1;
  SetIsTutorial(allowed && due);
  // Applied even when the flag did not change: SetIsTutorial is silent for an equal value, yet the
  // layer may stand differently in the scene.
  if (auto* canvas = dynamic_cast<TutorialCanvasSwitch*>(tutorialController.Get()))
    canvas->TutorialCanvasVisibility(_isTutorial);
  if (tutorialController) tutorialController->SetEnabled(_isTutorial);
}

void GameController::CreateAllCityModels() {
  GameModel* model = app()->model.Get();
  GlobalConfigs* configs = app()->globalConfigs.Get();
  if (!model || !configs) return;
  // Emptying the list first keeps a second call from doubling the cities. It also invalidates
  // pointers to the old entries.
  model->cityModels.clear();
  model->cityModels.reserve(configs->cityConfigs.size());
  for (const CityConfig* config : configs->cityConfigs) model->cityModels.emplace_back(config);
}

void GameController::CreateDefaultCityModel() {
  GameModel* model = app()->model.Get();
  GlobalConfigs* configs = app()->globalConfigs.Get();
  if (!model || !configs) return;
  // A fresh model: the list entry of the same city stays a separate object.
  model->defaultCityModel = CityModel(configs->defaultCityConfig);
}

void GameController::LoadCurrentCity() {
  GameModel* model = app()->model.Get();
  GlobalConfigs* configs = app()->globalConfigs.Get();
  if (!model || !configs) return;
  const std::string stored =
      hx::Settings::Get().GetString(PlayerPrefsKeys::currentCityKey, model->defaultCityModel.GetID());
  bool known = false;
  const CityConfig* shown = CityShownAtStart(*configs, stored, &known);
  // A city that left the content (or a hand-edited store) must not leave the game with no
  // city at all: play the default one and leave the stored value for a later change.
  if (!known) hx::LogError("GameController. Stored city \"" + stored + "\" matches no city; playing the default city.");
  model->currentCityModel.SetConfig(shown);
}

// Shows the buildings of the given city and hides the others. A view without a record is reported
// and hidden, as it can't be matched to a city.
void GameController::SetCityBuildingsVisibility(CityModel& currentCityModel) {
  GameView* view = app() ? app()->view.Get() : nullptr;
  if (!view) return;
  for (const hx::Ref<CityView>& cityView : view->cityViews) {
    if (!cityView) continue;
    if (!cityView->model.Config()) {
      hx::LogError("CityView. " + cityView->name() + " Has No Config.");
      cityView->gameObject().SetActive(false);
      continue;
    }
    // Matched by id, not by record pointer. With no current record the test is false throughout,
    // so the remaining views are hidden too.
    const bool current = currentCityModel.Config() && cityView->model.GetID() == currentCityModel.GetID();
    cityView->gameObject().SetActive(current);
  }
}

void GameController::Start() {
  ApplicationContext* ctx = app();
  if (!ctx) return;
  if (GameModel* model = ctx->model.Get()) {
    // Listening once is enough, because a city change swaps the record inside this same object and
    // never replaces the object.
    Listen(model->currentCityModel.ON_CONFIG_CHANGED, &GameController::SetCityBuildingsVisibility);
  }
  GameView* view = ctx->view.Get();
  if (GameHud* hud = view ? view->gameHud.Get() : nullptr; hud && hud->openShopButton)
    Listen(hud->openShopButton->onClick, &GameController::OpenShopPopup);
  CheckIfLiftUI();
}

void GameController::CheckIfLiftUI() {
  // The casts keep the fraction: 1920 by 1080 gives about 1.78 and lifts the HUD, while 2400 by
  // 1080 gives about 2.22 and does not. In whole numbers the first would be 1 and the second 2.
  const float ratio = static_cast<float>(hx::Screen::height()) / static_cast<float>(hx::Screen::width());
  if (ratio < kLiftBelowRatio) LiftTopScreenElements();
}

void GameController::LiftTopScreenElements() {
  hx::Log("GameController. LiftUI");
  GameView* view = app() ? app()->view.Get() : nullptr;
  GameHud* hud = view ? view->gameHud.Get() : nullptr;
  // An absolute position rather than an offset, so repeated calls do not move the HUD further.
  if (hud && hud->topScreenElements) hud->topScreenElements->SetAnchoredPosition({0, 0});
}

void GameController::Update() {
  ApplicationContext* ctx = app();
  if (!ctx || !ctx->gameSettings || !ctx->gameSettings->showCheatPanel) return;
  // One frame with more or fewer touches starts the count again, so short holds do not add up.
  if (hx::Input::touchCount() != kCheatTouches) {
    _time = 0;
    return;
  }
  _time += hx::Time::DeltaTime();
  if (_time < kCheatHoldSeconds) return;
  FireCheatPopup();
  // Starting from zero means fingers that stay down ask for the popup again only after another
  // full three seconds.
  _time = 0;
}

void GameController::ShowWindow(const std::string& id) {
  if (PopupWindowOpener* popups = popupWindowController.Get()) popups->ShowWindow(id);
}

void GameController::FireCheatPopup() { ShowWindow("cheat_popup"); }
void GameController::OpenShopPopup() { ShowWindow("shop_popup"); }

void GameController::OnPlayerGetParcelFireEvent(const ParcelConfig* parcelConfig) {
  hx::Log("GameController. OnPlayerGetParcelFireEvent");
  ON_PLAYER_GET_PARCEL.Raise(parcelConfig);
}

void GameController::OnPlayerLostParcelFireEvent(const ParcelConfig* parcelConfig) {
  hx::Log("GameController. OnPlayerLostParcelFireEvent");
  ON_PLAYER_LOST_PARCEL.Raise(parcelConfig);
}

void GameController::OnCurrencyDestroyedFireEvent(CurrencyModel* currencyModel) {
  hx::Log("GameController. OnCurrencyDestroyedFireEvent");
  ON_CURRENCY_DESTROYED.Raise(currencyModel);
}

// The event goes out before the milestone question below, so what subscribers do with the delivery
// comes first. The tutorial ends even if there is no model to pay from.
void GameController::OnParcelDeliveredFireEvent(ParcelModel* parcel, hx::Vec3 effectPosition) {
  hx::Log("GameController. OnParcelDeliveredFireEvent");
  ON_PARCEL_DELIVERED.Raise(parcel, effectPosition);
  FinishTutorial();
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  if (!model) return;
  hx::Ref<hx::Transform> courier;
  if (GameView* view = ctx->view.Get(); view && view->player) courier = &view->player->transform();
  // A null parcel pays nothing: the cash effect is still requested, but with 0 pieces.
  const int32_t cost = parcel ? parcel->GetCost() : 0;
  FireEffect(model->balanceModel.cashModel.Config(), cost, effectPosition, courier);
  if (balanceController && balanceController->ReachedGemMilestone())
    FireEffect(model->balanceModel.gemModel.Config(), 1, effectPosition, courier);
}

// Runs on every delivery, not just the first. ON_TUTORIAL_CHANGED is raised only if the flag was
// still set, but ON_TUTORIAL_FINISHED is raised each time, so its subscribers must put up with
// repeats.
void GameController::FinishTutorial() {
  hx::Log("GameController. ON_TUTORIAL_FINISHED.");
  SetIsTutorial(false);
  if (tutorialController) tutorialController->SetEnabled(false);
  hx::Settings::Get().SetInt(PlayerPrefsKeys::tutorialStatus, 0);
  ON_TUTORIAL_FINISHED.Raise();
}

void GameController::FireEffect(const CurrencyConfig* config, int32_t pieces, hx::Vec3 effectPosition,
                                hx::Ref<hx::Transform> objectToLookAt) {
  auto* launcher = GetComponent<CurrencyEffectLauncher>();
  // The launcher interface is not a component itself, so this casts across to the component that
  // has to run the routine. Casting null gives null, so the one check below also covers an object
  // without a launcher.
  auto* owner = dynamic_cast<hx::Component*>(launcher);
  if (!owner) return;
  // Changes the local copy only: a receiver at height 0.5 launches its pieces from 3.5, and the
  // caller's position stays as it was.
  effectPosition.y += kEffectHeight;
  owner->StartRoutine(launcher->CoroutineInstantiateEffect(config, pieces, effectPosition, objectToLookAt));
}

void GameController::ChangeCurrentCity(const CityModel& cityModel) {
  GameModel* model = app() ? app()->model.Get() : nullptr;
  if (!model) return;
  if (!cityModel.Config()) {
    hx::LogError("GameController. ChangeCurrentCity: the city has no config.");
    return;
  }
  const CityModel* known = nullptr;
  // Looks the city up by id, so a separate model object such as the default one is accepted too.
  // If ids repeat, the last entry decides.
  for (const CityModel& city : model->cityModels)
    if (city.Config() && city.GetID() == cityModel.GetID()) known = &city;
  if (!known) {
    hx::Log("GameController. ChangeCurrentCity: " + cityModel.GetID() + " is not a city of this game; staying.");
    return;
  }
  // Asked of the list's entry, not of the model passed in.
  if (known->GetIsComingSoon()) {
    hx::Log("GameController. ChangeCurrentCity: " + cityModel.GetID() + " is coming soon; staying.");
    return;
  }
  // Stored before the switch, so a listener of the change that reads the setting finds the new
  // city.
  hx::Settings::Get().SetString(PlayerPrefsKeys::currentCityKey, cityModel.GetID());
  model->currentCityModel.SetConfig(cityModel.Config());
}

GroundTextureSwitch* GameController::Ground() const {
  // The cast gives nullptr both for an empty reference and for a component without the interface.
  return dynamic_cast<GroundTextureSwitch*>(groundController.Get());
}

void GameController::ReloadScene() { hx::ReloadScene(); }

}  // namespace hexpress
