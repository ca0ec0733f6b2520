// UnitAnimation: rest poses, the flags and their resets, and the per-frame motion. The
// frame writes the walking or the standing motion first, then the shop swing, then the
// wave, so the wave wins over the arm swing.
#include "game/equipment/UnitAnimation.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/equipment/ViewCheck.h"
#include "game/units/EnemyView.h"

namespace hexpress {

namespace {
// A float's bits (the browser's library has no std::bit_cast yet).
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
// Arms held forward: the rest angles turned back a quarter about x.
constexpr hx::Vec3 kHoldForward{-90, 0, 0};
// A skin is out of view once a ball this wide about its middle is: a unit and the shadow it
// casts, with room for a frame of the camera's motion.
constexpr float kViewMargin = 4;
constexpr hx::Vec3 kMiddle{0, 1, 0};
}  // namespace

// Each address is watched, and so are the settings (a setter tells its watchers), so the
// next use after any of them went or changed reads them all again.
void UnitAnimation::ReadNodes() {
  _nodesFresh = true;
  _nodesOf = unitSkinSettings.handle;
  UnitSkinSettings* settings = unitSkinSettings.Get();
  _nodeWatches[0].Set(settings, _nodesFresh);
  std::array<hx::Transform*, 5> nodes{};
  if (settings)
    nodes = {settings->GetBodyAnimationNode(), settings->GetRightHandNode(), settings->GetLeftHandNode(),
             settings->GetParcelNode(), settings->GetBodyNode()};
  _bodyAnimationNode = nodes[0];
  _rightHandNode = nodes[1];
  _leftHandNode = nodes[2];
  _parcelNode = nodes[3];
  _bodyNode = nodes[4];
  for (size_t i = 0; i < nodes.size(); ++i) _nodeWatches[i + 1].Set(nodes[i], _nodesFresh);
}

void UnitAnimation::OnEnable() {
  SetUpdateStep(&UnitAnimation::FrameStep, &UnitAnimation::Ahead);
  _dividerSpeedGlobal = 0.75f;
  _dividerGlobal = 0.5f;
  unitSkinSettings = GetComponent<UnitSkinSettings>();
  if (!unitSkinSettings) {
    hx::LogError("UnitAnimation. " + gameObject().name() + " has no UnitSkinSettings.");
    return;
  }
  if (hx::Transform* body = Node(&UnitAnimation::_bodyAnimationNode)) {
    _startBodyPosition = body->localPosition();
    _startBodyRotation = body->localEulerAngles();
    // As the walk's sum of the rest and its roll would give them (a rest of -0 adds to +0).
    _bodyRestX = hx::math::HalfTurnOf(_startBodyRotation.x + 0.0f);
    _bodyRestY = hx::math::HalfTurnOf(_startBodyRotation.y + 0.0f);
    _bodyRestRoll = _startBodyRotation.z;
  } else {
    hx::LogError("UnitAnimation. " + gameObject().name() + " has no body animation node.");
  }
  if (hx::Transform* parcel = Node(&UnitAnimation::_parcelNode)) _startParcelPosition = parcel->localPosition();
}

// A skin switched off mid-stride goes back to rest, so the next enable reads the true
// rest pose and not a moment of the hop.
void UnitAnimation::OnDisable() {
  ResetBodyAnimationNode();
  ResetParcelNode();
  ReleaseGear();
}

void UnitAnimation::OnGearListed() {
  _gearKnown = false;
  ReleaseGear();
}

UnitAnimation::~UnitAnimation() {
  for (VehicleAnimation* g : _drivenGear) g->ForgetDriver();
}

// Everything listed is handed back and taken over again (exactly: the clocks meet), so a
// piece unlisted by hand is let go too. Gear that has not had its first frame yet (or is
// switched off) is tried again next frame.
void UnitAnimation::TakeOverGear() {
  ReleaseGear();
  _gearTaken = true;
  _listedGear = static_cast<uint32_t>(vehicleNodes.size());
  for (const hx::Ref<VehicleAnimation>& gear : vehicleNodes) {
    VehicleAnimation* g = gear.Get();
    if (!g || g->Driven()) continue;
    if (g->CanBeDriven()) {
      g->TakeOver(*this, index);
      _drivenGear.push_back(g);
      ListPoseGear();
    } else {
      _gearTaken = false;
    }
  }
}

void UnitAnimation::ListPoseGear() {
  const size_t n = _drivenGear.size();
  _gearPosed = n <= _poseGear.size() ? static_cast<uint8_t>(n) : kGearSpilled;
  for (size_t i = 0; i < _poseGear.size(); ++i) {
    _poseGear[i] = i < n ? _drivenGear[i] : nullptr;
    _poseGearNodes[i] = i < n ? &_drivenGear[i]->transform() : nullptr;
  }
}

void UnitAnimation::ReleaseGear() {
  for (VehicleAnimation* g : _drivenGear) g->Release(index, _clockFrame, !_seen);
  _drivenGear.clear();
  ListPoseGear();
  _gearTaken = false;
}

// A piece switched off or deleted: taken over again once it can be.
void UnitAnimation::DropGear(VehicleAnimation& gear) {
  std::erase(_drivenGear, &gear);
  ListPoseGear();
  _gearTaken = false;
}

void UnitAnimation::SetIsWalking(bool value) {
  if (value == _isWalking) return;
  _isWalking = value;
  if (value) return;
  ResetBodyAnimationNode();
  ResetParcelNode();
  // The arm swing stops with the walk; left alone the arms would stay where the stride
  // left them. Held (parcel) and waving hands are posed by their own rules.
  if (animateHands && !_hasParcel) ResetHand();
}

void UnitAnimation::SetHasParcel(bool value) { _hasParcel = value; }

void UnitAnimation::SetIsWaving(bool value) {
  if (value == _isWaving) return;
  _isWaving = value;
  if (!value) ResetHand();
}

void UnitAnimation::SetIsInShop(bool value) { _isInShop = value; }

void UnitAnimation::OnUnitGetParcel() {
  if (!animateHands) return;
  if (hx::Transform* right = Node(&UnitAnimation::_rightHandNode))
    right->SetLocalEulerAngles(_startRHandRotation + kHoldForward);
  if (hx::Transform* left = Node(&UnitAnimation::_leftHandNode))
    left->SetLocalEulerAngles(_startLHandRotation + kHoldForward);
}

void UnitAnimation::OnUnitLostParcel() {
  if (!animateHands) return;
  if (hx::Transform* right = Node(&UnitAnimation::_rightHandNode)) right->SetLocalEulerAngles(_startRHandRotation);
  if (hx::Transform* left = Node(&UnitAnimation::_leftHandNode)) left->SetLocalEulerAngles(_startLHandRotation);
}

void UnitAnimation::ResetBodyAnimationNode() {
  if (hx::Transform* body = Node(&UnitAnimation::_bodyAnimationNode)) {
    body->SetLocalPosition(_startBodyPosition);
    body->SetLocalEulerAngles(_startBodyRotation);
  }
}

void UnitAnimation::ResetParcelNode() {
  if (hx::Transform* parcel = Node(&UnitAnimation::_parcelNode)) {
    parcel->SetLocalPosition(_startParcelPosition);
    parcel->SetLocalEulerAngles(hx::Vec3(0));
  }
}

void UnitAnimation::ResetHand() {
  if (hx::Transform* right = Node(&UnitAnimation::_rightHandNode)) right->SetLocalEulerAngles(hx::Vec3(0));
  if (hx::Transform* left = Node(&UnitAnimation::_leftHandNode)) left->SetLocalEulerAngles(hx::Vec3(0));
}

void UnitAnimation::RotateInShop() {
  if (hx::Transform* body = Node(&UnitAnimation::_bodyNode))
    body->SetLocalEulerAngles({0, _shopAmplRotY * std::cos(_shopSpeedRotY * index), 0});
}

void UnitAnimation::WaveHand() {
  const float angle = _handAmplRotZ * std::cos(_handSpeedRotZ * index) + _handStartRotationY;
  if (hx::Transform* right = Node(&UnitAnimation::_rightHandNode)) right->SetLocalEulerAngles({0, 0, angle});
  if (hx::Transform* left = Node(&UnitAnimation::_leftHandNode)) left->SetLocalEulerAngles({0, 0, -angle});
}

void UnitAnimation::Start() {
  if (GetComponentInParent<EnemyView>()) restOffScreen = true;
}

bool UnitAnimation::Seen() {
  const bool seen = !restOffScreen || InView(transform().position() + kMiddle, kViewMargin);
  if (seen != _seen) {
    _seen = seen;
    for (const hx::Ref<VehicleAnimation>& gear : vehicleNodes)
      if (VehicleAnimation* g = gear.Get(); g && !g->Driven()) g->SetOutOfView(!seen);
  }
  return seen;
}

void UnitAnimation::FrameStep(hx::Component& self) { static_cast<UnitAnimation&>(self).Update(); }

// The first stage may take the addresses of the fields but not read them; the second reads
// them (they have come by then) to ask for the skin's own transform, which Seen reads, and
// for the nodes, where the last frame saw the skin.
void UnitAnimation::Ahead(const hx::Component& self, hx::Component::AheadStage stage) {
  const auto& a = static_cast<const UnitAnimation&>(self);
  if (stage == hx::Component::kAskOwnLines) {
    __builtin_prefetch(&a);
    __builtin_prefetch(&a.index);
    __builtin_prefetch(&a._clockFrame);
    __builtin_prefetch(&a._bodyRestX);
    __builtin_prefetch(&a._bodyAnimationNode);
    __builtin_prefetch(&a._poseGearNodes.back());
    return;
  }
  a.transform().Prefetch(true);
  if (!a._seen || !a._nodesFresh) return;
  for (const hx::Transform* node : {a._bodyAnimationNode, a._rightHandNode, a._leftHandNode, a._parcelNode})
    if (node) node->Prefetch(false);
  if (a._gearPosed == kGearSpilled || !a._isWalking) return;
  for (uint8_t i = 0; i < a._gearPosed; ++i) {
    a._poseGear[i]->Prefetch();
    a._poseGearNodes[i]->Prefetch(false);
  }
}

void UnitAnimation::Update() {
  index += hx::Time::DeltaTime();
  _clockFrame = hx::Time::FrameCount();
  // A list grown or shrunk without OnGearListed (scene data, a test) is taken over too.
  if (!_gearTaken || _listedGear != vehicleNodes.size()) TakeOverGear();
  const float t = _speed * index;
  const bool seen = Seen();
  if (_isWalking) Walk(t, seen);
  else Stand(seen);
  if (!seen) return;
  if (_isInShop) RotateInShop();
  if (_isWaving) WaveHand();
}

// The gear is told only when the walk starts or stops (or the list changed): the crowd's
// gear is not looked up every frame to learn that nothing changed.
void UnitAnimation::RollGear(bool rolling) {
  if (_gearKnown && _gearRolling == rolling) return;
  for (const hx::Ref<VehicleAnimation>& gear : vehicleNodes)
    if (VehicleAnimation* g = gear.Get()) g->SetPlayVehicleAnimation(rolling);
  _gearRolling = rolling;
  _gearKnown = true;
}

// The turns are built from half-angle sines and cosines with the same bits as the Euler
// angles would give: the body turns about z from its rest, the parcel by the negated angle
// (one sine and cosine for both when the rest has no roll), the hands by one angle and its
// negation. The body's scale is written only when the standing pulse left it off 1.
void UnitAnimation::Walk(float t, bool seen) {
  RollGear(true);
  _koefGlobal = 1;
  _koefSpeedGlobal = 1;
  if (!seen) return;
  if (_gearPosed == kGearSpilled) {
    for (VehicleAnimation* g : _drivenGear) g->Pose(index);
  } else {
    for (uint8_t i = 0; i < _gearPosed; ++i) _poseGear[i]->Pose(index);
  }
  if (!NodesFresh()) ReadNodes();
  const float c = std::cos(t), s = std::sin(t);
  const float roll = _amplRotZ * c;
  const hx::math::HalfTurn bodyRoll = hx::math::HalfTurnOf(_bodyRestRoll + roll);
  if (hx::Transform* body = _bodyAnimationNode) {
    body->SetLocalPosition(_startBodyPosition + hx::Vec3(amplPosX * c, std::abs(amplPosY * s), 0));
    body->SetLocalRotation(hx::math::FromHalfTurns(_bodyRestX, _bodyRestY, bodyRoll));
    if (body->localScale() != hx::Vec3(1)) body->SetLocalScale(hx::Vec3(1));
  }
  if (animateHands && !_hasParcel) {
    const hx::math::HalfTurn swing = hx::math::HalfTurnOf(_amplRotXHand * c);
    if (hx::Transform* right = _rightHandNode)
      right->SetLocalRotation(hx::math::FromHalfTurns({-swing.s, swing.c}, {}, {}));
    if (hx::Transform* left = _leftHandNode) left->SetLocalRotation(hx::math::FromHalfTurns(swing, {}, {}));
  }
  if (hx::Transform* parcel = _parcelNode) {
    parcel->SetLocalPosition(_startParcelPosition + hx::Vec3(0.5f * amplPosX * c, 0.5f * std::abs(amplPosY * c), 0));
    // The angle the body's turn came from, negated, is the parcel's exactly when the rest
    // adds nothing to it (0 + roll is roll, bar a negative zero).
    const float parcelRoll = -_amplRotZ * c;
    const bool shared = Bits(_bodyRestRoll + roll) == (Bits(parcelRoll) ^ 0x80000000u);
    const hx::math::HalfTurn turn =
        shared ? hx::math::HalfTurn{-bodyRoll.s, bodyRoll.c} : hx::math::HalfTurnOf(parcelRoll);
    parcel->SetLocalRotation(hx::math::FromHalfTurns({}, {}, turn));
  }
}

void UnitAnimation::Stand(bool seen) {
  RollGear(false);
  _koefGlobal = _dividerGlobal;
  _koefSpeedGlobal = _dividerSpeedGlobal;
  if (_isInShop || !seen) return;
  if (!NodesFresh()) ReadNodes();
  if (hx::Transform* body = _bodyAnimationNode)
    body->SetLocalScale(hx::Vec3(1 + std::abs(_amplScale * std::cos(scaleSpeed * index))));
  if (hx::Transform* parcel = _parcelNode)
    parcel->SetLocalScale(hx::Vec3(1 + std::abs(_amplScale * std::sin(scaleSpeedParcel * index))));
}

}  // namespace hexpress
