// TutorialController: the layer's switches and the per-frame placement of the two notes.
#include "game/ui/TutorialController.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/UITutorialNoteAnimation.h"
#include "game/units/UnitPartners.h"

namespace hexpress {
namespace {
constexpr float kNoteOffsetY = 2.5f;
constexpr float kNoteBOffsetY = 30;
constexpr float kEdgeMargin = 12;   // canvas units kept free beside a card
constexpr float kPulseRoom = 1.1f;  // the card swells this much at the top of its hop
constexpr float kHop = 15;          // and rises this far

void SetShown(hx::GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Canvas units to screen pixels for `go`'s canvas (1 without one), so the offset above the
// icon looks the same on every window, as the icon's own size does.
float CanvasScale(const hx::GameObject& go) {
  const hx::Canvas* canvas = go.transform().GetComponentInParent<hx::Canvas>();
  if (!canvas) return 1;
  const float s = canvas->ScaleFor({static_cast<float>(hx::Screen::width()), static_cast<float>(hx::Screen::height())});
  return s > 0 ? s : 1;
}
}  // namespace

TutorialHud* TutorialController::Hud() const {
  ApplicationContext* ctx = app();
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  return view ? view->tutorialHud.Get() : nullptr;
}

void TutorialController::TutorialCanvasVisibility(bool value) {
  if (TutorialHud* hud = Hud()) SetShown(hud->canvasTutorial.Get(), value);
}

void TutorialController::HideTutorialFinger() {
  if (TutorialHud* hud = Hud()) SetShown(hud->fingerIcon.Get(), false);
}

void TutorialController::OnEnable() {
  TutorialHud* hud = Hud();
  if (!hud) hx::LogError("TutorialController. No tutorial HUD in the scene.");
  if (hud) SetShown(hud->noteB.Get(), false);
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  // Once: the handlers outlive a disable, and a second copy would only run twice.
  if (controller && !_listening) {
    _listening = true;
    Listen(controller->ON_TUTORIAL_CHANGED, &TutorialController::OnTutorialChange);
    Listen(controller->ON_PLAYER_GET_PARCEL, &TutorialController::OnPlayerGetParcel);
  }
  TutorialCanvasVisibility(controller && controller->IsTutorial());
  noteOffsetY = kNoteOffsetY;
  noteBOffsetY = kNoteBOffsetY;
}

void TutorialController::Start() {
  _camera = hx::Camera::main();
  _noteCard.rect = noteCard;
  _noteBCard.rect = noteBCard;
}

void TutorialController::OnTutorialChange(bool value) { TutorialCanvasVisibility(value); }

void TutorialController::OnPlayerGetParcel(const ParcelConfig* /*parcelConfig*/) {
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  if (!controller || !controller->IsTutorial() || _isGetParcel) return;
  _isGetParcel = true;
  if (TutorialHud* hud = Hud()) {
    SetShown(hud->note.Get(), false);
    SetShown(hud->noteB.Get(), true);
  }
}

void TutorialController::Update() {
  ApplicationContext* ctx = app();
  GameController* controller = ctx ? ctx->controller.Get() : nullptr;
  if (!controller || !controller->IsTutorial()) return;
  if (hx::Input::GetMouseButtonDown(0) && !_isTouched) {
    _isTouched = true;
    HideTutorialFinger();
  }
  TutorialHud* hud = Hud();
  if (!hud) return;
  PlaceNote(*hud);
  PlaceNoteB(*hud);
}

void TutorialController::PlaceNote(TutorialHud& hud) {
  hx::GameObject* note = hud.note.Get();
  SenderView* sender = senderView.Get();
  hx::Camera* camera = _camera.Get();
  if (!camera) camera = (_camera = hx::Camera::main()).Get();
  if (!note || !sender || !camera) return;
  const hx::Vec3 p = camera->WorldToScreenPoint(sender->transform().position() + hx::Vec3(0, noteOffsetY, 0));
  // Behind the camera the projection comes out mirrored through the screen's centre.
  const bool inFront = p.z > 0;
  SetShown(note, inFront && !_isGetParcel);
  if (!inFront) return;
  note->transform().SetPosition({p.x, p.y, 0});
  KeepOnScreen(_noteCard, {p.x, p.y}, CanvasScale(*note));
}

void TutorialController::PlaceNoteB(TutorialHud& hud) {
  hx::GameObject* noteB = hud.noteB.Get();
  ReceiverView* receiver = receiverView.Get();
  hx::GameObject* icon = receiver ? receiver->GetUIParcelIcon() : nullptr;  // made on its first frame
  if (!noteB || !icon) return;
  const RadarIconControl* control = receiver->RadarIcon();
  const hx::GameObject* shows = control ? control->GetGlobalVisNode() : nullptr;
  SetShown(noteB, _isGetParcel && (!shows || shows->activeInHierarchy()));
  const hx::Vec3 at = icon->transform().position();
  const float k = CanvasScale(*noteB);
  noteB->transform().SetPosition({at.x, at.y + noteBOffsetY * k, 0});
  KeepOnScreen(_noteBCard, {at.x, at.y + noteBOffsetY * k}, k);
}

void TutorialController::KeepOnScreen(Card& card, hx::Vec2 notePoint, float scale) {
  hx::RectTransform* rect = card.rect.Get();
  if (!rect) return;
  if (!card.known) {
    card.rest = rect->anchoredPosition();
    card.known = true;
  }
  const hx::RectTransform* bubble =
      rect->transform().parent() ? rect->transform().parent()->GetComponent<hx::RectTransform>() : nullptr;
  if (!bubble || !bubble->laidOut() || !rect->laidOut()) return;
  // The card's centre over the note's point at rest, in canvas units: the bubble stands on
  // its pivot, the card sits where the data put it inside the bubble.
  const hx::Vec2 centre = (hx::Vec2(0.5f) - bubble->pivot) * bubble->size() + card.rest;
  const hx::Vec2 half = rect->size() * 0.5f;
  const float margin = kEdgeMargin;
  const float W = static_cast<float>(hx::Screen::width()) / scale, H = static_cast<float>(hx::Screen::height()) / scale;
  const hx::Vec2 at = notePoint / scale + centre * kPulseRoom;
  const hx::Vec2 reach = half * kPulseRoom;
  hx::Vec2 shift(0);
  if (at.x - reach.x < margin) shift.x = margin - (at.x - reach.x);
  if (at.x + reach.x > W - margin) shift.x = (W - margin) - (at.x + reach.x);
  if (at.y + reach.y + kHop > H - margin) shift.y = (H - margin) - (at.y + reach.y + kHop);
  rect->SetAnchoredPosition(card.rest + shift);
}

void RegisterTutorialTypes() {
  hx::TypeRegistry::Register<TutorialController>();
  hx::TypeRegistry::Register<UITutorialNoteAnimation>();
}

}  // namespace hexpress
