// EquipmentShopPopupWindow: the view, the slots, the carousel step, the rent button and the
// centre trigger.
#include "game/ui/EquipmentShopPopupWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "game/boosts/BoostsController.h"
#include "game/core/ApplicationContext.h"
#include "game/core/BalanceModel.h"
#include "game/core/BalanceRules.h"
#include "game/core/CurrencyModel.h"
#include "game/economy/TextFormats.h"
#include "game/units/PlayerShopView.h"

namespace hexpress {

// Runs the courier carousel and the rent made from it. Showing the popup sets up the camera's
// picture, the price and the listeners, then builds one slot per configuration. Each physics step
// picks the slot nearest the content's offset, resizes the slots and may snap the content; each
// frame realigns the picture. The candidate courier is shared state, written by the slot building,
// the selection, the centre trigger and the rent press, and read when a boost starts. Slot
// objects, views, positions and scales sit in parallel arrays under one index.
CarouselTuning EquipmentShopPopupWindow::Tuning() const {
  return CarouselTuning{itemOffset, scaleOffset, minScale, maxScale, snapSpeed, scaleSpeed, velocity};
}

void EquipmentShopPopupWindow::OnShow() {
  PopupWindowBase::OnShow();
  SetView();
  SetPositions();
  CurrencyButtonInteraction();
  CurrencyButtonText();
  SetRentInfoText();
  if (_currencyButton) _gems = _currencyButton->GetCurrencyModelRef();
  if (CurrencyModel* gems = _gems.Get())
    ListenWhileShown(gems->ON_AMOUNT_CHANGE, &EquipmentShopPopupWindow::OnCurrencyChange);
  if (hx::Button* rent = _currencyButton ? _currencyButton->GetButton() : nullptr) {
    ListenWhileShown(rent->onClick, &EquipmentShopPopupWindow::OnCurrencyButtonClick);
  } else {
    hx::LogError("EquipmentShopPopupWindow. " + name() + " has no rent button.");
  }
  if (hx::Button* close = closeButton.Get()) ListenWhileShown(close->onClick, &PopupWindowBase::HideWindow);
  if (hx::ScrollView* scroll = scrollRect.Get()) {
    ListenWhileShown(scroll->onBeginDrag, [this] { Scrolling(true); });
    ListenWhileShown(scroll->onEndDrag, [this] { Scrolling(false); });
  }
  ApplicationContext* ctx = app();
  if (ctx && ctx->globalConfigs) {
    // Built last, once the content is placed. The empty list in the other branch still resets the
    // arrays, and the carousel step then does nothing because the slot count is 0.
    InstantiateItems(ctx->globalConfigs->playerConfigs);
  } else {
    InstantiateItems({});
  }
}

void EquipmentShopPopupWindow::SetView() {
  hx::Camera* camera = shopCamera.Get();
  if (!camera) {
    hx::LogError("EquipmentShopPopupWindow. " + name() + " has no shop camera; the couriers are not shown.");
    return;
  }
  // The screen's size, following it; the camera waits for it (it never drew to the screen).
  _target = hx::RenderTarget::ScreenSized();
  camera->SetTargetTexture(_target);
  PlaceCamera();
  hx::RawImage* image = rawImage.Get();
  if (!image) return;
  image->gameObject().SetActive(true);
  image->SetTexture(_target->texture());
  FitPicture();
}

void EquipmentShopPopupWindow::PlaceCamera() {
  hx::Camera* camera = shopCamera.Get();
  const float halfView = camera ? std::tan(camera->fieldOfView * hx::math::kDeg2Rad * 0.5f) : 0.0f;
  // A missing camera or a zero field of view would divide by zero below. Leaving before the height
  // is recorded lets Update try again.
  if (halfView <= 0) return;
  // The canvas's depth is not scaled with the screen: the camera stands back so that the
  // canvas plane fills its picture at one pixel per screen pixel, sharp at any size.
  _placedForHeight = std::max(hx::Screen::height(), 1);
  hx::Vec3 at = camera->transform().position();
  // Half the screen height over the tangent of half the view angle is the distance at which the
  // plane fills the view. For a height of 1080 and a 60 degree view that is 540 / 0.577, so the
  // camera stands about 935 units before the canvas plane.
  at.z = transform().position().z - float(_placedForHeight) * 0.5f / halfView;
  camera->transform().SetPosition(at);
}

void EquipmentShopPopupWindow::FitPicture() {
  hx::Camera* camera = shopCamera.Get();
  hx::RawImage* image = rawImage.Get();
  auto* rect = image ? image->GetComponent<hx::RectTransform>() : nullptr;
  // The rectangle may have no layout yet when the shop opens; Update calls this each frame, so the
  // picture is fitted as soon as it has one.
  if (!camera || !rect || !rect->laidOut()) return;
  // The raw image shows, through its rectangle, exactly the part of the canvas plane behind
  // it as the shop camera sees it, so a figure appears where its slot stands.
  hx::Vec3 corners[4];
  rect->GetWorldCorners(corners);
  const hx::Vec3 lo = camera->WorldToViewportPoint(corners[0]);
  const hx::Vec3 hi = camera->WorldToViewportPoint(corners[2]);
  // The second argument is a size, not a corner: viewport corners (0.1, 0.2) and (0.9, 0.7) give
  // the origin (0.1, 0.2) and the size (0.8, 0.5).
  image->SetUvRect(hx::Vec2(lo), hx::Vec2(hi - lo));
}

void EquipmentShopPopupWindow::SetPositions() {
  if (!shopCamera || !contentRect) {
    hx::LogError("EquipmentShopPopupWindow. " + name() + " has no shop camera or carousel content.");
    return;
  }
  const hx::Vec3 camera = shopCamera->transform().localPosition();
  // The height kept here is used again by every snap, which moves the content only sideways. With
  // the camera at local y 0 and the default offset of 250, the content and the trigger both sit at
  // y -250.
  contentPositon = hx::Vec2(camera.x, camera.y - contentHolderOffset);
  contentRect->SetAnchoredPosition(contentPositon);
  if (hx::BoxCollider* box = centreTrigger.Get()) box->SetCenter(hx::Vec3(0, contentPositon.y, 0));
}

uint64_t EquipmentShopPopupWindow::GetEquipmentRentPrice() const {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  return model ? model->balanceModel.GetEquipmentRentPrice() : 0;
}

void EquipmentShopPopupWindow::CurrencyButtonInteraction() {
  if (!_currencyButton) return;
  const CurrencyModel* gems = _currencyButton->GetCurrencyModel();
  // Gems exactly equal to the price are enough; a button without a currency model stays disabled.
  _currencyButton->SetButtonInteraction(gems && gems->Amount() >= GetEquipmentRentPrice());
}

void EquipmentShopPopupWindow::CurrencyButtonText() {
  if (!_currencyButton) return;
  const CurrencyModel* gems = _currencyButton->GetCurrencyModel();
  _currencyButton->SetButtonText(_currencyButton->GetTextSprite(gems ? gems->GetSpriteID() : 0),
                                 UlongToString(GetEquipmentRentPrice(), ""));
}

void EquipmentShopPopupWindow::SetRentInfoText() {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  if (!rentInfoText || !model) return;
  rentInfoText->text = std::string(kRentFor) + SecondsToMinutes(model->balanceModel.equipmentRentDuration);
}

// Both values are ignored: the two calls read the amount and the price afresh from the models.
void EquipmentShopPopupWindow::OnCurrencyChange(uint64_t /*prevValue*/, uint64_t /*value*/) {
  CurrencyButtonInteraction();
  CurrencyButtonText();
}

void EquipmentShopPopupWindow::OnCurrencyButtonClick() {
  // One press rents once: the button stays on show while the shop shrinks away.
  if (IsHiding()) return;
  // The courier in the centre now, whatever the trigger named last.
  if (const UnitModel* centre = SlotModel(selectedItemID)) candidatePlayer = *centre;
  if (!candidatePlayer.Config()) {
    hx::LogError("EquipmentShopPopupWindow. No courier in the centre; nothing rented.");
    return;
  }
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  BalanceRules* balance = controller ? controller->balanceController.Get() : nullptr;
  CurrencyModel* gems = _currencyButton ? _currencyButton->GetCurrencyModel() : nullptr;
  const uint64_t price = GetEquipmentRentPrice();
  // The button's enabled state is not relied on; the amount is compared with the price again
  // before any gems are taken.
  if (!balance || !gems || gems->Amount() < price) {
    hx::LogError("EquipmentShopPopupWindow. The gems do not cover the rent; nothing rented.");
    return;
  }
  balance->MinusCurrency(*gems, price);
  StartBoost();
}

void EquipmentShopPopupWindow::StartBoost() {
  const UnitConfig* config = candidatePlayer.Config();
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  // The cast gives null for any other kind of controller, which the check below treats like a
  // missing one, leaving the shop open.
  auto* boosts = controller ? dynamic_cast<BoostsController*>(controller->boostsController.Get()) : nullptr;
  // A boost without a courier record would freeze the courier for the whole rent.
  if (!config || !boosts) {
    hx::LogError("EquipmentShopPopupWindow. No courier record or no boosts controller; no boost started.");
    return;
  }
  // The routine is started on the boosts controller, not on this popup, which begins to hide on
  // the next line.
  boosts->StartRoutine(boosts->WaitAndstartBoost(config));
  HideWindow();
}

void EquipmentShopPopupWindow::OnAdRewarded(const std::string& _itemID) {
  // The candidate is compared when the reward arrives, so if another courier has become the
  // candidate meanwhile, nothing starts. No gems are taken on this path.
  if (candidatePlayer.Config() && _itemID == candidatePlayer.GetID()) StartBoost();
}

void EquipmentShopPopupWindow::SetUnitNameText(const std::string& _name) {
  if (!unitNameText) return;
  unitNameText->text = _name;
  unitNameText->color = hx::Color{1, 1, 1, 1};
}

void EquipmentShopPopupWindow::InstantiateItems(const std::vector<const UnitConfig*>& configs) {
  const size_t n = configs.size();
  // Shown again: the slots of the last showing make way for the new ones.
  for (const hx::Ref<hx::GameObject>& old : instantiatedItem)
    if (hx::GameObject* slot = old.Get()) hx::Destroy(slot);
  isPartsInstantiated = true;
  _partsCount = static_cast<int32_t>(n);
  // All four arrays get their full length before the early returns below, so an index valid in one
  // is valid in the others even when no slot is made.
  instantiatedItem.assign(n, {});
  _itemViews.assign(n, {});
  itemPos.assign(n, hx::Vec2(0));
  itemScale.assign(n, hx::Vec3(minScale));
  if (n == 0) return;
  if (!shopSlot || !shopSlot->root() || !contentRect) {
    hx::LogError("EquipmentShopPopupWindow. " + name() + " has no slot template or carousel content.");
    return;
  }
  const hx::Vec3 place = shopSlot->root()->transform().localPosition();
  const CarouselTuning tuning = Tuning();
  for (size_t i = 0; i < n; ++i) {
    UnitModel model;
    model.SetConfig(configs[i]);
    hx::GameObject* slot = hx::Instantiate(shopSlot, &contentRect->transform(), false);
    if (!slot) continue;
    slot->SetName(shopSlot->root()->name() + "_" + model.GetID());
    auto* view = slot->AddComponent<PlayerShopView>();
    view->SetModel(model);
    // Overwritten on each pass, so the loop ends with the last courier made as the candidate; a
    // rent press replaces it with the one in the centre.
    candidatePlayer = model;
    hx::Transform& t = slot->transform();
    t.SetLocalPosition(hx::Vec3(CarouselSlotX(static_cast<int32_t>(i), place.x, tuning), place.y, 0));
    t.SetLocalEulerAngles(hx::Vec3(itemAngleX, itemAngleY, itemAngleZ));
    t.SetLocalScale(hx::Vec3(minScale));
    // Stored negated, as the content offset that brings the slot to the centre: a slot at local x
    // 320 is centred when the content stands at x -320.
    itemPos[i] = hx::Vec2(-t.localPosition().x, -t.localPosition().y);
    instantiatedItem[i] = slot;
    _itemViews[i] = view;
  }
}

// The pointer leads into the slot's view and lasts only as long as that view, so callers copy the
// model instead of keeping the pointer. An index out of range or a missing view gives null.
const UnitModel* EquipmentShopPopupWindow::SlotModel(int32_t i) const {
  if (i < 0 || i >= static_cast<int32_t>(_itemViews.size())) return nullptr;
  const PlayerShopView* view = _itemViews[static_cast<size_t>(i)].Get();
  return view ? &view->model : nullptr;
}

void EquipmentShopPopupWindow::Scale() {
  if (!contentRect) return;
  const float x = contentRect->anchoredPosition().x;
  const CarouselTuning tuning = Tuning();
  const float u = scaleSpeed * hx::Time::FixedDeltaTime();
  // Must run before the snap in CarouselStep, which uses this index to find its target.
  selectedItemID = CarouselNearest(x, itemPos);
  for (size_t i = 0; i < instantiatedItem.size(); ++i) {
    const float t = CarouselTargetScale(std::fabs(x - itemPos[i].x), tuning);
    hx::GameObject* slot = instantiatedItem[i].Get();
    // A slot that no longer exists goes on from its last stored scale, so the array stays
    // complete.
    const hx::Vec3 now = slot ? slot->transform().localScale() : itemScale[i];
    const hx::Vec3 next(CarouselSmoothStep(now.x, t, u), CarouselSmoothStep(now.y, t, u),
                        CarouselSmoothStep(now.z, t, u));
    itemScale[i] = next;
    if (slot) slot->transform().SetLocalScale(next);
  }
}

void EquipmentShopPopupWindow::FollowSelection() {
  // Acting only on a change leaves a candidate named by the trigger in place while the selection
  // stands still. The followed index moves only when a model was found, so a slot without one is
  // tried again next step.
  if (selectedItemID == _followedItemID) return;
  if (const UnitModel* centre = SlotModel(selectedItemID)) {
    candidatePlayer = *centre;
    _followedItemID = selectedItemID;
  }
}

void EquipmentShopPopupWindow::Scrolling(bool scroll) {
  isScrolling = scroll;
  // The carousel step switches inertia off at the ends and at low speed; each new drag has to
  // switch it back on or the content would not coast after release.
  if (scroll && scrollRect) scrollRect->inertia = true;
}

void EquipmentShopPopupWindow::OnCentreEntered(hx::Collider& other) {
  auto* view = other.GetComponent<UnitView>();
  // Colliders without a unit view are ignored. The selected index is left alone here, so the
  // trigger changes the candidate and the name but not the snap target.
  if (!view) return;
  candidatePlayer = view->model;
  SetUnitNameText(candidatePlayer.GetDisplayName());
}

void EquipmentShopPopupWindow::CarouselStep(float step) {
  if (!isPartsInstantiated || _partsCount <= 0 || itemPos.empty() || !contentRect) return;
  hx::ScrollView* scroll = scrollRect.Get();
  const float x = contentRect->anchoredPosition().x;
  const float first = itemPos.front().x, last = itemPos.back().x;
  // Positions are negated, so they fall from first to last. With slots at 0, -200 and -400, an
  // offset of 15 or -410 is past an end, and coasting stops unless the player is dragging.
  if (!isScrolling && (x >= first || x <= last) && scroll) scroll->inertia = false;
  Scale();
  FollowSelection();
  // Without a scroll view the speed counts as 0, as if the carousel were at rest.
  const float v = scroll ? std::fabs(scroll->velocity().x) : 0.0f;
  // Coasting is cut once it is slower than the threshold, 400 by default, so that inertia does not
  // pull against the snap.
  if (v < velocity && !isScrolling && scroll) scroll->inertia = false;
  if (CarouselSnaps(v, isScrolling, Tuning())) {
    // Each step starts from the current offset rather than from where the snap began. With the
    // default snap speed of 10 and a step of 0.02 s, the blend factor is 0.2.
    const float snapped = CarouselSmoothStep(x, itemPos[static_cast<size_t>(selectedItemID)].x, snapSpeed * step);
    contentPositon.x = snapped;
    contentRect->SetAnchoredPosition(hx::Vec2(snapped, contentPositon.y));
  }
}

void EquipmentShopPopupWindow::FixedUpdate() { CarouselStep(hx::Time::FixedDeltaTime()); }

void EquipmentShopPopupWindow::Update() {
  // There is no target until a showing has found the shop camera, and none after destruction, so
  // there is nothing to align.
  if (!_target) return;
  // A window resized while the shop is open: the target follows the screen by itself.
  if (hx::Screen::height() != _placedForHeight) PlaceCamera();
  FitPicture();
}

void EquipmentShopPopupWindow::OnDestroy() {
  // The target goes with the popup; the camera must not fall back to drawing on the screen.
  if (hx::Camera* camera = shopCamera.Get()) {
    camera->SetEnabled(false);
    camera->SetTargetTexture(nullptr);
  }
  // The image's texture came from the target, so it is detached before the popup gives up its
  // share of the target.
  if (hx::RawImage* image = rawImage.Get()) image->SetTexture(nullptr);
  _target.reset();
}

void EquipmentShopPopupWindow::PlayShowAnimation() { PlayScaleShowAnimation(popup_animations::kEquipmentShop); }

void EquipmentShopPopupWindow::PlayHideAnimation() { PlayScaleHideAnimation(popup_animations::kEquipmentShop); }

}  // namespace hexpress
