// DeliveryRewards: the effects made once, and the bursts and texts per event.
#include "game/ui/DeliveryRewards.h"

#include <algorithm>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/city/BuildingView.h"
#include "game/city/DoAnimations.h"
#include "game/core/ApplicationContext.h"
#include "game/core/CurrencyModel.h"
#include "game/core/ParcelModel.h"
#include "game/economy/TextFormats.h"

namespace hexpress {

namespace {
// Answers game events with particle bursts, floating pay texts and a squash of the courier. Start
// makes one instance of each effect and a small pool of texts, then subscribes to the controller,
// the courier's animation and the buildings. The handlers reuse those instances and skip whichever
// are missing, so a scene may leave out any template. A delivery runs from OnParcelDelivered to
// CelebrateDelivery, which fires the bursts and then takes a text from NextText and its wording
// from PayText.
constexpr float kRingHeight = 1.2f;     // the ring goes off round the receiver's middle
constexpr float kSparkleHeight = 1.0f;  // and the sparkle round the courier's
}  // namespace

// The instance becomes a child of this object. No template means no effect and is not an error; a
// template without a particle system at its root is logged. Both return null, which the Celebrate
// methods test for.
hx::ParticleSystem* DeliveryRewards::MakeEffect(const hx::Template* effect) {
  if (!effect) return nullptr;
  hx::GameObject* made = hx::Instantiate(effect, &transform());
  auto* system = made ? made->GetComponent<hx::ParticleSystem>() : nullptr;
  if (!system) hx::LogError("DeliveryRewards. " + name() + ": an effect template has no ParticleSystem at its root.");
  return system;
}

void DeliveryRewards::Start() {
  _confetti = MakeEffect(confettiTemplate);
  _ring = MakeEffect(ringTemplate);
  _sparkle = MakeEffect(sparkleTemplate);
  _dust = MakeEffect(dustTemplate);
  hx::GameObject* canvas = textCanvas.Get();
  if (floatingTextTemplate && canvas) {
    // The pool size is held to 0 to 16: a setting of 40 makes 16 texts, and -3 makes none.
    for (int32_t i = 0; i < std::clamp(floatingTexts, 0, 16); ++i) {
      hx::GameObject* made = hx::Instantiate(floatingTextTemplate, &canvas->transform());
      auto* text = made ? made->GetComponent<FloatingText>() : nullptr;
      if (!text) {
        hx::LogError("DeliveryRewards. " + name() + ": the floating text template has no FloatingText.");
        // Further copies of the same template would fail the same way, so one error is enough.
        break;
      }
      // Pooled texts wait inactive until a delivery needs one.
      made->SetActive(false);
      _texts.emplace_back(text);
    }
  }
  ApplicationContext* ctx = app();
  if (GameController* controller = ctx ? ctx->controller.Get() : nullptr) {
    Listen(controller->ON_PARCEL_DELIVERED, &DeliveryRewards::OnParcelDelivered);
    Listen(controller->ON_CURRENCY_DESTROYED, &DeliveryRewards::OnCurrencyDestroyed);
    Listen(controller->ON_PLAYER_GET_PARCEL, &DeliveryRewards::OnPlayerGetParcel);
  }
  GameView* view = ctx ? ctx->view.Get() : nullptr;
  if (DoAnimations* squash = view && view->player ? view->player->GetComponent<DoAnimations>() : nullptr) {
    _courierSquash = squash;
    // This event can also follow a scale-in started elsewhere. The flag limits the spring back to
    // squashes begun by OnPlayerGetParcel, and it is cleared first so that each squash is answered
    // once.
    Listen(squash->ON_SCALE_IN_ANIMATION_FINISHED, [this] {
      if (!_squashing) return;
      _squashing = false;
      if (DoAnimations* s = _courierSquash.Get()) s->DoScaleOutAnimation();
    });
  }
  // Every city's, and those of a city built after the load once it is.
  hx::Scene& scene = gameObject().scene();
  for (hx::GameObject* root : scene.roots()) ListenToBuildings(*root);
  Listen(scene.heldPartBuilt, [this](hx::GameObject& root) { ListenToBuildings(root); });
}

// Subscribes without checking for earlier listeners, so each part of the scene must pass through
// here only once; a second pass would double the bursts.
void DeliveryRewards::ListenToBuildings(const hx::GameObject& under) {
  std::vector<BuildingView*> buildings;
  under.GetComponentsInChildren(buildings, true);
  for (BuildingView* building : buildings) {
    // The listener holds a Ref rather than the raw pointer, so a building that is gone by then is
    // skipped. Its position is read when it unlocks, not now.
    hx::Ref<BuildingView> ref(building);
    Listen(building->model.ON_BECKOME_UNLOCKED, [this, ref] {
      if (BuildingView* b = ref.Get()) CelebrateBuilding(b->transform().position());
    });
  }
}

void DeliveryRewards::OnPlayerGetParcel(const ParcelConfig* /*parcelConfig*/) {
  DoAnimations* squash = _courierSquash.Get();
  if (!squashOnPickup || !squash) return;
  // Takes over from the unit's pulse: one squash and spring back, not two scales fighting.
  _squashing = true;
  // The flag is already up, so a finish raised during this call would still be followed by the
  // spring back.
  squash->DoScaleInAnimation();
}

std::string DeliveryRewards::PayText(int32_t coins) const {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  // Appended, not "+" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal first.
  std::string text(1, '+');
  // A negative amount reads as "+0". 25 coins read as "+25", followed by the cash icon's tag when
  // the cash has a config.
  text += std::to_string(std::max(coins, 0));
  if (model && model->balanceModel.cashModel.Config())
    text += InlineSpriteTag(model->balanceModel.cashModel.GetSpriteID());
  return text;
}

FloatingText* DeliveryRewards::NextText() {
  if (_texts.empty()) return nullptr;
  // The oldest one goes first when all are showing: a new delivery always shows its pay.
  for (size_t i = 0; i < _texts.size(); ++i) {
    // The search starts at _nextText and wraps round. With three texts, _nextText at 1 and text 1
    // still playing, a free text 2 is taken and _nextText becomes 0.
    FloatingText* t = _texts[(_nextText + i) % _texts.size()].Get();
    if (t && !t->playing()) {
      _nextText = (_nextText + i + 1) % _texts.size();
      return t;
    }
  }
  // This may be null if the pooled text no longer exists, so the caller checks it.
  FloatingText* t = _texts[_nextText].Get();
  _nextText = (_nextText + 1) % _texts.size();
  return t;
}

void DeliveryRewards::OnParcelDelivered(ParcelModel* parcel, hx::Vec3 position) {
  // A missing parcel counts as 0 coins: the bursts still go off, but no pay text appears.
  CelebrateDelivery(parcel ? parcel->GetCost() : 0, position);
}

void DeliveryRewards::CelebrateDelivery(int32_t coins, hx::Vec3 position) {
  if (hx::ParticleSystem* c = _confetti.Get()) c->EmitAt(position + hx::Vec3(0, burstHeight, 0), confettiCount);
  if (hx::ParticleSystem* r = _ring.Get()) r->EmitAt(position + hx::Vec3(0, kRingHeight, 0), 1);
  if (coins <= 0) return;
  if (FloatingText* text = NextText()) {
    _text = PayText(coins);
    text->Show(_text, position + hx::Vec3(0, textHeight, 0));
  }
}

void DeliveryRewards::OnCurrencyDestroyed(CurrencyModel* currencyModel) {
  ApplicationContext* ctx = app();
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  // Currencies are matched by their config rather than by model instance, and only the gem's goes
  // on to the sparkle.
  if (!currencyModel || !model || currencyModel->Config() != model->balanceModel.gemModel.Config()) return;
  // The context needs no check here, since a null one would have left the model null and returned
  // above.
  GameView* view = ctx->view.Get();
  if (view && view->player) CelebrateGem(view->player->transform().position());
}

void DeliveryRewards::CelebrateGem(hx::Vec3 position) {
  if (hx::ParticleSystem* sparkle = _sparkle.Get())
    sparkle->EmitAt(position + hx::Vec3(0, kSparkleHeight, 0), sparkleCount);
}

void DeliveryRewards::CelebrateBuilding(hx::Vec3 position) {
  if (hx::ParticleSystem* d = _dust.Get()) d->EmitAt(position + hx::Vec3(0, 0.3f, 0), dustCount);
  // The confetti starts 0.8 higher than for a delivery, above the dust at the building's foot.
  if (hx::ParticleSystem* c = _confetti.Get()) c->EmitAt(position + hx::Vec3(0, burstHeight + 0.8f, 0), confettiCount);
}

// Both types must be registered before scene data or templates that use them are loaded.
void RegisterRewardTypes() {
  hx::TypeRegistry::Register<FloatingText>();
  hx::TypeRegistry::Register<DeliveryRewards>();
}

}  // namespace hexpress
