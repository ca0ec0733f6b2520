// TutorialController: the first run's guide on the HUD. While the tutorial runs it shows a
// pointing finger until the player first touches the screen, a note hanging above one
// sender in the city, and, once the courier holds its first parcel, a second note above
// the radar icon of one receiver of that kind. The game controller owns the tutorial flag:
// it enables this controller only while the tutorial runs, and the first delivery hides
// the whole layer through ON_TUTORIAL_CHANGED.
//
// The notes are placed every frame. A missing sender, receiver, camera or radar icon skips
// the placement that needs it; a sender behind the camera hides the first note rather than
// showing it mirrored through the screen's centre; the second note shows only while its
// icon does (a parcel of another kind leaves the tutorial receiver's icon hidden). A note
// near an edge slides its card inside the screen.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ControllerInterfaces.h"
#include "game/core/GameElement.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"

namespace hexpress {

class ParcelConfig;
class TutorialHud;

class TutorialController : public GameElement, public TutorialCanvasSwitch {
  HX_TYPE(TutorialController, GameElement)

 public:
  hx::Ref<SenderView> senderView;      // the first note hangs above it
  hx::Ref<ReceiverView> receiverView;  // the second note hangs above its radar icon
  bool _isTouched = false;             // the finger is gone for good
  bool _isGetParcel = false;           // the second note has replaced the first
  float noteOffsetY = 2.5f;            // world units above the sender
  float noteBOffsetY = 30;             // HUD canvas units above the receiver's icon
  // The notes' cards, slid to stay on the screen while their note points off near an edge
  // (a receiver's icon sits at the border); the tails keep pointing at the target.
  hx::Ref<hx::RectTransform> noteCard;
  hx::Ref<hx::RectTransform> noteBCard;

  static void Describe(auto& t) {
    t.Field("senderView", &TutorialController::senderView);
    t.Field("receiverView", &TutorialController::receiverView);
    t.Field("_isTouched", &TutorialController::_isTouched);
    t.Field("_isGetParcel", &TutorialController::_isGetParcel);
    t.Field("noteCard", &TutorialController::noteCard);
    t.Field("noteBCard", &TutorialController::noteBCard);
  }

  void TutorialCanvasVisibility(bool value) override;
  void HideTutorialFinger();
  void OnPlayerGetParcel(const ParcelConfig* parcelConfig);
  void OnTutorialChange(bool value);

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  TutorialHud* Hud() const;
  void PlaceNote(TutorialHud& hud);
  void PlaceNoteB(TutorialHud& hud);
  struct Card {
    hx::Ref<hx::RectTransform> rect;
    hx::Vec2 rest{0};  // where the data put it
    bool known = false;
  };
  static void KeepOnScreen(Card& card, hx::Vec2 notePoint, float scale);

  hx::Ref<hx::Camera> _camera;
  Card _noteCard, _noteBCard;
  bool _listening = false;
};

// Registers the tutorial's controller and its note animation for scene data.
void RegisterTutorialTypes();

}  // namespace hexpress
