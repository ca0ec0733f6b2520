// UnitAnimation: the procedural body motion of a unit skin. Units have no authored walk
// cycles; this component sits on the root of every unit skin, beside its UnitSkinSettings,
// and moves the skin's nodes with sines and cosines of its own running clock. The unit
// views choose the motion through a few flags: walking hops, sways and rolls the body and
// swings the arms; standing pulses the body (and a carried parcel) in size; a unit in the
// shop turns from side to side; a waving unit waves both hands; a carried parcel holds the
// arms forward. Rolling gear listed in `vehicleNodes` rolls while the unit walks and is put
// back to rest when it stops; this animation drives it (see VehicleAnimation), so the gear
// takes no frame of its own.
//
// All writes are local: positions, Euler angles in degrees and scales. The speeds are in
// radians per second, the clock (`index`) in seconds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Watch.h"
#include "engine/math/Math.h"
#include "game/equipment/VehicleAnimation.h"
#include "game/units/UnitPartners.h"
#include "game/units/UnitSkinSettings.h"

namespace hexpress {

class UnitAnimation : public hx::Component, public UnitAnimationControl, public GearDriver {
  HX_TYPE(UnitAnimation, hx::Component)

 public:
  // What every frame reads comes first, packed into as few cache lines as it fits (the
  // crowd's animations are read once a frame each, so every line is a miss); the cold
  // settings and the node watches follow the private part.
  float index = 0;                             // the clock: seconds since creation
  hx::Ref<UnitSkinSettings> unitSkinSettings;  // the node table of the same skin, taken on enable
  float amplPosX = 0.1f;                       // sideways sway of the walking body
  float amplPosY = 0.5f;                       // height of the walking hop

 private:
  float _speed = 10;
  float _amplRotZ = 8;
  float _amplRotXHand = 90;
  uint32_t _listedGear = 0;  // vehicleNodes' length at the last take-over

 public:
  bool animateHands = false;  // this skin swings and poses its hands
  // Out of the main camera's view no pose is written (see Seen); set at Start for an
  // enemy's skin.
  bool restOffScreen = false;

 private:
  bool _hasParcel = false;
  bool _isWalking = false;
  bool _isWaving = false;
  bool _isInShop = false;
  bool _seen = true;
  bool _gearRolling = false;
  bool _gearKnown = false;   // every listed piece was last told _gearRolling
  bool _gearTaken = false;   // every listed piece is driven from here
  bool _nodesFresh = false;  // the node addresses below are the settings' (see ReadNodes)
  uint8_t _gearPosed = 0;    // how many of _poseGear to pose, or kGearSpilled
  float _koefGlobal = 0;
  float _koefSpeedGlobal = 0;
  uint64_t _clockFrame = 0;
  hx::Vec3 _startBodyPosition{0};
  float _bodyRestRoll = 0;  // _startBodyRotation.z
  hx::Vec3 _startParcelPosition{0};
  hx::math::HalfTurn _bodyRestX, _bodyRestY;  // of _startBodyRotation: the walk turns about z only
  float _dividerGlobal = 0.5f;
  // The settings' nodes, as last read, while _nodesFresh holds and unitSkinSettings still
  // names the settings they were read from.
  hx::Handle _nodesOf;
  hx::Transform* _bodyAnimationNode = nullptr;
  hx::Transform* _rightHandNode = nullptr;
  hx::Transform* _leftHandNode = nullptr;
  hx::Transform* _parcelNode = nullptr;
  // The driven gear's first pieces, beside the rest of the frame's fields, so a walking
  // skin reads no list of its own (_drivenGear, cold, holds them all).
  static constexpr uint8_t kGearSpilled = 255;
  std::array<VehicleAnimation*, 2> _poseGear{};
  std::array<hx::Transform*, 2> _poseGearNodes{};  // their transforms, for the look-ahead

 public:
  std::vector<hx::Ref<VehicleAnimation>> vehicleNodes;  // the rolling gear of this skin
  float scaleSpeed = 5;                                 // body pulse, radians per second
  float scaleSpeedParcel = 7;                           // parcel pulse, radians per second

 private:
  float _amplScale = 0.2f;
  float _dividerSpeedGlobal = 0.75f;

 public:
  static void Describe(auto& t) {
    t.Field("animateHands", &UnitAnimation::animateHands);
    t.Field("_isWalking", &UnitAnimation::_isWalking);
    t.Field("_amplScale", &UnitAnimation::_amplScale);
    t.Field("amplPosX", &UnitAnimation::amplPosX);
    t.Field("amplPosY", &UnitAnimation::amplPosY);
    t.Field("_speed", &UnitAnimation::_speed);
    t.Field("_amplRotZ", &UnitAnimation::_amplRotZ);
    t.Field("_amplRotXHand", &UnitAnimation::_amplRotXHand);
    t.Field("vehicleNodes", &UnitAnimation::vehicleNodes);
  }

  // The state flags. A write that does not change a flag does nothing.
  bool IsWalking() const { return _isWalking; }
  void SetIsWalking(bool value) override;
  bool HasParcel() const { return _hasParcel; }
  void SetHasParcel(bool value) override;
  bool IsWaving() const { return _isWaving; }
  void SetIsWaving(bool value) override;
  bool IsInShop() const { return _isInShop; }
  void SetIsInShop(bool value) override;
  bool IsAttacking() const { return _isAttacking; }
  void SetIsAttacking(bool value) { _isAttacking = value; }

  // Arms held forward while a parcel is in the hands, and back at rest when it is gone.
  void OnUnitGetParcel() override;
  void OnUnitLostParcel() override;
  void ResetBodyAnimationNode();
  void ResetParcelNode();
  void ResetHand();
  void RotateInShop();
  void WaveHand();

  // What the motion reads and keeps, for the views and for inspection.
  float GetKoefGlobal() const { return _koefGlobal; }
  float GetKoefSpeedGlobal() const { return _koefSpeedGlobal; }
  float GetDividerGlobal() const { return _dividerGlobal; }
  float GetDividerSpeedGlobal() const { return _dividerSpeedGlobal; }
  hx::Vec3 GetStartBodyPosition() const { return _startBodyPosition; }
  hx::Vec3 GetStartBodyRotation() const { return _startBodyRotation; }
  hx::Vec3 GetStartParcelPosition() const { return _startParcelPosition; }

  // The gear list changed (a vehicle skin came or went): the next frame tells every piece
  // whether to roll.
  void OnGearListed();

  float GearClock() const override { return index; }
  uint64_t GearClockFrame() const override { return _clockFrame; }
  void DropGear(VehicleAnimation& gear) override;

  ~UnitAnimation() override;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  // Each frame's pose is a function of the clock and the flags alone, so a skin nobody can
  // see skips writing it and is posed afresh the frame it comes into view: an enemy's skin
  // (a crowd of them, and nothing reads their nodes) rests while off screen.
  bool Seen();
  // The frame's call (SetUpdateStep), with a look-ahead that asks for the fields the frame
  // reads and then for the nodes a seen skin will pose.
  static void FrameStep(hx::Component& self);
  static void Ahead(const hx::Component& self, hx::Component::AheadStage stage);
  void Walk(float t, bool seen);
  void Stand(bool seen);
  void RollGear(bool rolling);
  void TakeOverGear();
  void ReleaseGear();
  // The node addresses, read afresh through the settings after anything they came from
  // went or changed.
  void ReadNodes();
  // Copies the first of _drivenGear to _poseGear after the list changed.
  void ListPoseGear();
  bool NodesFresh() const { return _nodesFresh && _nodesOf == unitSkinSettings.handle; }
  hx::Transform* Node(hx::Transform* UnitAnimation::*node) {
    if (!NodesFresh()) ReadNodes();
    return this->*node;
  }

  // Cold: read when a flag changes or a node goes.
  bool _isAttacking = false;
  hx::Vec3 _startBodyRotation{0};
  hx::Transform* _bodyNode = nullptr;          // the settings' too, read in the shop only
  std::vector<VehicleAnimation*> _drivenGear;  // each points back here (see GearDriver)
  hx::Vec3 _startRHandRotation{0};
  hx::Vec3 _startLHandRotation{0};
  float _shopAmplRotY = 60;
  float _shopSpeedRotY = 1;
  float _handStartRotationY = 135;
  float _handAmplRotZ = 45;
  float _handSpeedRotZ = 12;
  std::array<hx::Watch, 6> _nodeWatches;  // the settings and the five nodes
};

}  // namespace hexpress
