// EquipmentShopPopupWindow: the shop that rents faster couriers for gems. Every courier of
// the player configurations stands as a small 3D figure on a slot of a horizontal carousel;
// the player drags it sideways, it snaps to the figure nearest the centre, which grows while
// the others shrink. The gem button shows the rent price and is enabled while the gems cover
// it; pressing it takes the gems, starts a boost with the courier in the centre and closes
// the shop.
//
// The figures are drawn by the popup's own shop camera into a render target the size of the
// screen, shown in a raw image; they stand in the scroll view's content, at canvas scale. The
// centre is found twice: each physics step the nearest slot becomes the selected one (the
// snap and the sizes follow it, and so does the candidate), and a trigger box at the
// carousel's height names the courier whose figure enters it.
//
// Our choices: the courier rented is the one in the centre when the button is pressed (the
// candidate follows the selected slot); no rent is made for a candidate without a record; the
// render target is released when the popup goes; the camera waits for its target, so it
// never draws over the city.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Record.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteSet.h"  // Label declares a SpriteSet field; the type must be complete
#include "game/core/ModelRef.h"
#include "game/economy/CurrencyButton.h"
#include "game/ui/Carousel.h"
#include "game/ui/PopupWindowBase.h"
#include "game/units/UnitModel.h"

namespace hexpress {

class CurrencyModel;
class PlayerShopView;

class EquipmentShopPopupWindow : public PopupWindowBase {
  HX_TYPE(EquipmentShopPopupWindow, PopupWindowBase)

 public:
  static constexpr const char* kRentFor = "Rent for ";

  void OnShow() override;
  void PlayShowAnimation() override;
  void PlayHideAnimation() override;

  // The render target, the camera's target and the raw image's picture.
  void SetView();
  // Stands the camera back so the canvas plane fills its picture at the screen's resolution.
  void PlaceCamera();
  // The part of the camera's picture that the raw image shows: what lies behind its rectangle.
  void FitPicture();
  // The content under the camera, lowered by contentHolderOffset; the trigger at its height.
  void SetPositions();
  void CurrencyButtonInteraction();
  void CurrencyButtonText();
  void SetRentInfoText();
  uint64_t GetEquipmentRentPrice() const;
  void OnCurrencyChange(uint64_t prevValue, uint64_t value);
  void OnCurrencyButtonClick();
  // Starts the rent's boost with the candidate and hides the shop.
  void StartBoost();
  // A rewarded advert for `_itemID`: a free rent of the candidate when it is that courier.
  void OnAdRewarded(const std::string& _itemID);
  void SetUnitNameText(const std::string& _name);
  void InstantiateItems(const std::vector<const UnitConfig*>& configs);
  // Each slot's size by its distance from the centre; updates selectedItemID.
  void Scale();
  // The player's drag on the carousel begins (true) or ends (false).
  void Scrolling(bool scroll);
  // A body entered the centre trigger: its unit becomes the candidate and is named.
  void OnCentreEntered(hx::Collider& other);
  // The carousel step (the ends, the sizes, the snap), once per physics step.
  void CarouselStep(float step);

  const UnitModel& GetCandidate() const { return candidatePlayer; }
  int32_t SelectedItemID() const { return selectedItemID; }
  bool IsScrolling() const { return isScrolling; }
  const std::vector<hx::Ref<hx::GameObject>>& Items() const { return instantiatedItem; }
  const std::vector<hx::Vec2>& ItemPositions() const { return itemPos; }
  const std::vector<hx::Vec3>& ItemScales() const { return itemScale; }
  hx::RectTransform* Content() const { return contentRect.Get(); }
  hx::ScrollView* Scroll() const { return scrollRect.Get(); }
  GemButton* RentButton() const { return _currencyButton.Get(); }
  hx::Camera* ShopCamera() const { return shopCamera.Get(); }
  hx::RenderTarget* Target() const { return _target.get(); }
  // The carousel's numbers, as the maths takes them.
  CarouselTuning Tuning() const;

  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  static void Describe(auto& t) {
    PopupWindowBase::Describe(t);
    t.Field("hideAdButton", &EquipmentShopPopupWindow::hideAdButton);
    t.Field("_currencyButton", &EquipmentShopPopupWindow::_currencyButton);
    t.Field("shopCamera", &EquipmentShopPopupWindow::shopCamera);
    t.Field("rawImage", &EquipmentShopPopupWindow::rawImage);
    t.Field("unitNameText", &EquipmentShopPopupWindow::unitNameText);
    t.Field("rentInfoText", &EquipmentShopPopupWindow::rentInfoText);
    t.Field("centreTrigger", &EquipmentShopPopupWindow::centreTrigger);
    t.Field("contentHolderOffset", &EquipmentShopPopupWindow::contentHolderOffset);
    t.Field("itemOffset", &EquipmentShopPopupWindow::itemOffset);
    t.Field("itemOffsetZ", &EquipmentShopPopupWindow::itemOffsetZ);
    t.Field("itemAngleX", &EquipmentShopPopupWindow::itemAngleX);
    t.Field("itemAngleY", &EquipmentShopPopupWindow::itemAngleY);
    t.Field("itemAngleZ", &EquipmentShopPopupWindow::itemAngleZ);
    t.Field("snapSpeed", &EquipmentShopPopupWindow::snapSpeed);
    t.Field("scaleOffset", &EquipmentShopPopupWindow::scaleOffset);
    t.Field("scaleSpeed", &EquipmentShopPopupWindow::scaleSpeed);
    t.Field("velocity", &EquipmentShopPopupWindow::velocity);
    t.Field("minScale", &EquipmentShopPopupWindow::minScale);
    t.Field("maxScale", &EquipmentShopPopupWindow::maxScale);
    t.Field("shopSlot", &EquipmentShopPopupWindow::shopSlot);
    t.Field("scrollRect", &EquipmentShopPopupWindow::scrollRect);
    t.Field("contentRect", &EquipmentShopPopupWindow::contentRect);
    t.Field("selectedItemID", &EquipmentShopPopupWindow::selectedItemID);
    t.Field("isPartsInstantiated", &EquipmentShopPopupWindow::isPartsInstantiated);
  }

  bool hideAdButton = true;  // kept for content; an advert button would read it

 private:
  // The slot's courier model, or nullptr.
  const UnitModel* SlotModel(int32_t i) const;
  void FollowSelection();

  hx::Ref<GemButton> _currencyButton;
  hx::Ref<hx::Camera> shopCamera;
  hx::Ref<hx::RawImage> rawImage;
  hx::Ref<hx::Label> unitNameText;
  hx::Ref<hx::Label> rentInfoText;
  // The popup's box collider at the carousel's height. It sits on an object of its own with a
  // kinematic body (a trigger meets the slots' bodiless trigger boxes only when it has one),
  // beside the scroll view rather than above it, so the slots never join its body.
  hx::Ref<hx::BoxCollider> centreTrigger;
  UnitModel candidatePlayer;
  float contentHolderOffset = 250;
  float itemOffset = 160;
  float itemOffsetZ = 100;  // kept for content; the slots stand in one plane
  float itemAngleX = 5;
  float itemAngleY = -10;
  float itemAngleZ = -2;
  float snapSpeed = 10;
  float scaleOffset = 50;
  float scaleSpeed = 1000;
  float velocity = 400;
  float minScale = 50;
  float maxScale = 100;
  const hx::Template* shopSlot = nullptr;
  hx::Ref<hx::ScrollView> scrollRect;
  std::vector<hx::Ref<hx::GameObject>> instantiatedItem;
  std::vector<hx::Ref<PlayerShopView>> _itemViews;
  std::vector<hx::Vec2> itemPos;
  std::vector<hx::Vec3> itemScale;
  hx::Ref<hx::RectTransform> contentRect;
  hx::Vec2 contentPositon{0, 0};
  int32_t selectedItemID = 0;
  bool isScrolling = false;
  bool isPartsInstantiated = false;
  int32_t _partsCount = 0;
  int32_t _followedItemID = -1;  // the slot the candidate last followed
  std::shared_ptr<hx::RenderTarget> _target;
  int _placedForHeight = 0;       // the screen height the camera was placed for
  ModelRef<CurrencyModel> _gems;  // the gems whose changes this popup follows while shown
};

}  // namespace hexpress
