// EffectController: the aiming object, the launch routine and one piece.
#include "game/economy/EffectController.h"

#include <algorithm>

#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ApplicationContext.h"
#include "game/core/BalanceModel.h"
#include "game/core/GameController.h"

namespace hexpress {

void EffectController::Start() {
  Helper();
  // A currency that cannot make a piece is said at load, once, rather than at a delivery.
  if (BalanceModel* balance = Balance())
    for (const CurrencyModel* m : {&balance->cashModel, &balance->gemModel})
      if (const CurrencyConfig* config = m->Config(); config && !config->skin && FirstTold(config, Fault::NoTemplate))
        TellNoTemplate(config);
}

BalanceModel* EffectController::Balance() const {
  auto* controller = GetComponent<GameController>();
  ApplicationContext* ctx = controller ? controller->app() : nullptr;
  GameModel* model = ctx ? ctx->model.Get() : nullptr;
  return model ? &model->balanceModel : nullptr;
}

void EffectController::TellNoTemplate(const CurrencyConfig* config) {
  hx::LogError("EffectController. Currency " + (config ? config->ID : std::string("(none)")) +
               " has no piece template; its pieces are credited at once.");
}

void EffectController::CreditAtOnce(const CurrencyConfig* config) {
  BalanceModel* balance = Balance();
  CurrencyModel* model = balance ? balance->FindCurrencyModel(config) : nullptr;
  if (auto* controller = GetComponent<GameController>(); controller && model)
    controller->OnCurrencyDestroyedFireEvent(model);
}

// Made on the first frame; a run started before that (or after something destroyed the
// object) makes it then, so pieces always have somewhere to leave from.
hx::Transform& EffectController::Helper() {
  if (!helper) {
    helper = gameObject().scene().CreateObject("helper_" + name(), &transform());
    helper->transform().SetLocalPosition({0, 0, 0});
    helper->transform().SetLocalRotation(hx::math::Identity());
  }
  return helper->transform();
}

void EffectController::FireEffect(const CurrencyConfig* _config, int32_t _pieces, hx::Vec3 _effectPosition,
                                  hx::Ref<hx::Transform> _objectToLookAt) {
  StartRoutine(CoroutineInstantiateEffect(_config, _pieces, _effectPosition, _objectToLookAt));
}

hx::Routine EffectController::CoroutineInstantiateEffect(const CurrencyConfig* _config, int32_t _pieces,
                                                         hx::Vec3 _effectPosition,
                                                         hx::Ref<hx::Transform> _objectToLookAt) {
  // Aim: a heading toward the courier, level with the ground.
  hx::Transform& aim = Helper();
  aim.SetPosition(_effectPosition);
  if (hx::Transform* target = _objectToLookAt.Get()) aim.LookAt(target->position(), hx::math::kUp);
  aim.SetEulerAngles({0, aim.eulerAngles().y, 0});
  int32_t spawned = 0;
  if (_pieces <= 0) co_return;
  const uint32_t run = ++_lastRun;
  _runs.push_back({run, _config, _pieces});
  co_await hx::WaitForSeconds(0);
  for (;;) {
    if (!TakeLaunch(run)) co_return;
    SpawnPiece(_config);
    ++spawned;
    if (spawned >= _pieces) co_return;
    co_await hx::WaitForSeconds(kPieceInterval);
  }
}

bool EffectController::TakeLaunch(uint32_t run) {
  auto it = std::find_if(_runs.begin(), _runs.end(), [run](const Run& r) { return r.id == run; });
  if (it == _runs.end()) return false;
  if (--it->left <= 0) _runs.erase(it);
  return true;
}

void EffectController::TakeUnlaunchedPieces(Unlaunched& out) {
  for (const Run& r : _runs) out.emplace_back(r.config, r.left);
  _runs.clear();
}

hx::GameObject* EffectController::SpawnPiece(const CurrencyConfig* _config) {
  hx::Transform& aim = Helper();
  hx::GameObject* piece = hx::Instantiate(_config ? _config->skin : nullptr, aim.position(), hx::math::Identity());
  if (!piece) {
    // Nothing to fly: the piece's pay is not lost for it.
    if (FirstTold(_config, Fault::NoTemplate)) TellNoTemplate(_config);
    CreditAtOnce(_config);
    return nullptr;
  }
  piece->transform().SetEulerAngles(
      {hx::Random::Range(0.0f, 360.0f), hx::Random::Range(0.0f, 360.0f), hx::Random::Range(0.0f, 360.0f)});
  if (auto* body = piece->GetComponent<hx::Rigidbody>()) {
    body->SetDrag(0);
    body->SetUseGravity(true);
    const float a = hx::Random::Range(-0.2f, 0.2f);
    const float b = hx::Random::Range(0.6f, 1.0f);
    const float c = hx::Random::Range(0.5f, 1.0f);
    const hx::Vec3 force = kImpulse * (a * aim.right() + b * aim.up() + c * aim.forward());
    // Pushed at this object's position rather than the piece's centre, so it also spins.
    body->AddForceAtPosition(force, transform().position(), hx::ForceMode::Impulse);
  } else if (FirstTold(_config, Fault::NoBody)) {
    hx::LogError("EffectController. Currency " + _config->ID + " piece has no Rigidbody.");
  }
  hx::Destroy(piece, kPieceLifetime);
  std::erase_if(_launched, [](const hx::Ref<hx::GameObject>& p) { return !p; });
  _launched.emplace_back(piece);
  return piece;
}

// A run launches a piece every fifth of a second: a broken currency is told once.
bool EffectController::FirstTold(const CurrencyConfig* config, Fault fault) {
  for (const auto& [c, f] : _told)
    if (c == config && f == fault) return false;
  _told.emplace_back(config, fault);
  return true;
}

}  // namespace hexpress
