// What the units ask of components that other folders build: the procedural body animation
// on every unit skin, the off-screen radar icon, and the pop-in animation on the courier.
// A unit holds those as plain component references and calls them through these
// interfaces, so the units neither wait for nor link against them; an empty reference, or a
// component without the interface, turns the call into nothing.
//
// For the engineers who build them: UnitAnimation derives from UnitAnimationControl,
// UIRadarIconSettings from RadarIconControl, and DoAnimations from ScaleOutAnimation, each
// besides hx::Component.
#pragma once

#include <string>

namespace hx {
class Component;
class GameObject;
class Transform;
}  // namespace hx

namespace hexpress {

class UnitAnimationControl {
 public:
  virtual ~UnitAnimationControl() = default;
  virtual void OnUnitGetParcel() = 0;   // a parcel body was put in the hands
  virtual void OnUnitLostParcel() = 0;  // the hands are empty again
  // The animation's state flags; a write that changes nothing does nothing.
  virtual void SetIsWalking(bool value) = 0;
  virtual void SetIsWaving(bool value) = 0;
  virtual void SetHasParcel(bool value) = 0;
  virtual void SetIsInShop(bool value) = 0;
};

class RadarIconControl {
 public:
  virtual ~RadarIconControl() = default;
  virtual void SetTarget(hx::Transform* target) = 0;
  virtual void SetIconText(const std::string& richText) = 0;
  // Everything the icon shows; its owner shows or hides it.
  virtual hx::GameObject* GetGlobalVisNode() const = 0;
};

class ScaleOutAnimation {
 public:
  virtual ~ScaleOutAnimation() = default;
  // The spring back from squashed to resting scale.
  virtual void DoScaleOutAnimation() = 0;
};

// The interface `I` of a component, or nullptr when there is none or it lacks `I`.
template <class I>
I* Partner(hx::Component* component) {
  return dynamic_cast<I*>(component);
}

}  // namespace hexpress
