// HexagonView: collecting the tile groups and switching them with the current city.
#include "game/city/HexagonView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/city/GroundController.h"
#include "game/core/ApplicationContext.h"

namespace hexpress {

// Keeps only the tile groups of the current city active. Start subscribes to the current city's
// record swap, collects the groups from the direct children, then runs UpdateHexagon once by hand,
// because the event comes only with a later change. The list has to be filled before that call,
// since UpdateHexagon and ChangeTexture both walk it.
void HexagonView::Start() {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  if (!model) return;
  Listen(model->currentCityModel.ON_CONFIG_CHANGED, &HexagonView::UpdateHexagon);
  GetHexagones();
  UpdateHexagon(model->currentCityModel);
}

void HexagonView::GetHexagones() {
  for (hx::Transform* child : transform().children()) {
    CityView* city = child->gameObject().GetComponent<CityView>();
    if (!city) {
      hx::LogError("HexagonView. " + child->gameObject().name() + " has no CityView; its tiles are left as they are.");
      continue;
    }
    _cityHexagones.emplace_back(city);
  }
}

void HexagonView::UpdateHexagon(CityModel& currentCityModel) {
  for (const hx::Ref<CityView>& group : _cityHexagones) {
    CityView* city = group.Get();
    if (!city) continue;
    // Both records are checked first, because two models without one return the same ID and would
    // pass as a match.
    const bool current =
        currentCityModel.Config() && city->model.Config() && city->model.GetID() == currentCityModel.GetID();
    city->gameObject().SetActive(current);
  }
}

void HexagonView::ChangeTexture() {
  for (const hx::Ref<CityView>& group : _cityHexagones) {
    CityView* city = group.Get();
    // Groups that UpdateHexagon switched off keep their texture.
    if (!city || !city->gameObject().activeInHierarchy()) continue;
    if (auto* ground = city->GetComponent<GroundController>()) ground->ChangeTexture();
  }
}

}  // namespace hexpress
