// The table of which kinds of object meet. Solids push each other when one is dynamic;
// a trigger reports contacts when at least one of the pair has a Rigidbody.
#include "engine/physics/CollisionFilter.h"

namespace hx::physics {

ProxyKind KindOf(bool trigger, BodyMode body) {
  switch (body) {
    case BodyMode::Dynamic:
      return trigger ? ProxyKind::DynamicTrigger : ProxyKind::DynamicSolid;
    case BodyMode::Kinematic:
      return trigger ? ProxyKind::KinematicTrigger : ProxyKind::KinematicSolid;
    case BodyMode::None:
      break;
  }
  return trigger ? ProxyKind::StaticTrigger : ProxyKind::StaticSolid;
}

// The table is symmetric: if one kind lists another, the other lists it back. GroupsMeet tests
// both directions, so an entry changed on one side only would drop the pair.
int KindsMetBy(ProxyKind k) {
  constexpr int all = kSolidKinds | kTriggerKinds;
  // Neither static kind has a Rigidbody, so a static trigger leaves both out.
  constexpr int withBody = all & ~KindBit(ProxyKind::StaticTrigger) & ~KindBit(ProxyKind::StaticSolid);
  switch (k) {
    case ProxyKind::DynamicSolid:
      return all;
    case ProxyKind::KinematicSolid:
      return KindBit(ProxyKind::DynamicSolid) | kTriggerKinds;
    case ProxyKind::StaticSolid:
      return KindBit(ProxyKind::DynamicSolid) | KindBit(ProxyKind::DynamicTrigger) |
             KindBit(ProxyKind::KinematicTrigger);
    case ProxyKind::DynamicTrigger:
    case ProxyKind::KinematicTrigger:
      return all;
    case ProxyKind::StaticTrigger:
      return withBody;
  }
  return 0;
}

LayerMatrix::LayerMatrix() {
  // Only the low 16 bits are set, one per layer, so the shift in FilterMask keeps them inside
  // kLayerBits.
  for (uint32_t& m : met_) m = 0xFFFF;
}

void LayerMatrix::Set(int a, int b, bool meet) {
  a = ClampLayer(a);
  b = ClampLayer(b);
  // Both rows change together: Set(2, 5, false) clears bit 5 of row 2 and bit 2 of row 5.
  if (meet) {
    met_[a] |= 1u << b;
    met_[b] |= 1u << a;
  } else {
    met_[a] &= ~(1u << b);
    met_[b] &= ~(1u << a);
  }
}

bool LayerMatrix::Meets(int a, int b) const { return (met_[ClampLayer(a)] >> ClampLayer(b)) & 1u; }
uint32_t LayerMatrix::MetBy(int layer) const { return met_[ClampLayer(layer)]; }

int ClampLayer(int layer) { return layer < 0 ? 0 : (layer > 15 ? 15 : layer); }

// A DynamicTrigger on layer 3 gives 8 | 2048 = 2056.
int FilterGroup(ProxyKind k, int layer) {
  return KindBit(k) | static_cast<int>(1u << (kLayerShift + ClampLayer(layer)));
}

// A layer that meets none leaves the layer bits zero, and CrowdBroadphase then keeps the object in
// its inert tree, unpaired but still reached by ray and box tests.
int FilterMask(ProxyKind k, int layer, const LayerMatrix& layers) {
  return KindsMetBy(k) | static_cast<int>(layers.MetBy(layer) << kLayerShift);
}

}  // namespace hx::physics
