// Which pairs of Bullet objects may touch at all, as broadphase group and mask bits. The
// low byte says what kind of object each is (solid or trigger; dynamic, kinematic or
// static) and which kinds it meets; the next 16 bits are its layer and the layers it meets.
// A pair is kept only when both the kinds and the layers agree both ways, so kinematic and
// static triggers meet what they should, which Bullet's default groups would not allow.
#pragma once

#include <cstdint>

namespace hx::physics {

enum class ProxyKind : uint8_t {
  DynamicSolid,
  KinematicSolid,
  StaticSolid,
  DynamicTrigger,  // a trigger collider under a dynamic body
  KinematicTrigger,
  StaticTrigger,
};

enum class BodyMode : uint8_t { None, Kinematic, Dynamic };

inline constexpr int kKindMask = 0xFF;
inline constexpr int kLayerShift = 8;
inline constexpr int kLayerBits = 0xFFFF << kLayerShift;

constexpr int KindBit(ProxyKind k) { return 1 << static_cast<int>(k); }
inline constexpr int kTriggerKinds =
    KindBit(ProxyKind::DynamicTrigger) | KindBit(ProxyKind::KinematicTrigger) | KindBit(ProxyKind::StaticTrigger);
inline constexpr int kSolidKinds =
    KindBit(ProxyKind::DynamicSolid) | KindBit(ProxyKind::KinematicSolid) | KindBit(ProxyKind::StaticSolid);
// Kinds that belong to a Rigidbody, where a pair may be one body meeting itself.
inline constexpr int kBodyKinds = KindBit(ProxyKind::DynamicSolid) | KindBit(ProxyKind::KinematicSolid) |
                                  KindBit(ProxyKind::DynamicTrigger) | KindBit(ProxyKind::KinematicTrigger);

// Width of the square cells a crowd (triggers whose group and mask rule out their own kind)
// is kept in by the broadphase.
inline constexpr float kCrowdCell = 2;

ProxyKind KindOf(bool trigger, BodyMode body);
constexpr bool IsTrigger(ProxyKind k) { return (KindBit(k) & kTriggerKinds) != 0; }

// The kinds an object of kind `k` meets.
int KindsMetBy(ProxyKind k);

// The layers each layer meets, all by default.
class LayerMatrix {
 public:
  LayerMatrix();
  void Set(int a, int b, bool meet);
  bool Meets(int a, int b) const;
  uint32_t MetBy(int layer) const;

 private:
  uint32_t met_[16];
};

int ClampLayer(int layer);
int FilterGroup(ProxyKind k, int layer);
int FilterMask(ProxyKind k, int layer, const LayerMatrix& layers);
// The broadphase test on two (group, mask) pairs, without the same-body rule.
constexpr bool GroupsMeet(int g0, int m0, int g1, int m1) {
  return (g0 & m1 & kKindMask) && (g1 & m0 & kKindMask) && (g0 & m1 & kLayerBits) && (g1 & m0 & kLayerBits);
}

}  // namespace hx::physics
