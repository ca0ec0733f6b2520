// Ray casts against the world: the first collider along the ray, with triggers counted or
// not, layer masks, range, scaled and rotated boxes and bodies made of child colliders;
// and the physics types as scene data and template copies see them.
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace hx::test {
namespace {

// One cast from the origin against a row of unit boxes. When `hit` is null the ray has to miss,
// and `distance` and `normal` are not read.
struct RayCase {
  const char* name;
  // Runs after the row is built and before the step, so it can look up "near" by name and change
  // it. An empty function is skipped.
  std::function<void(Scene&)> extra;  // beside the row of boxes at x = 5, 10, 15
  Vec3 direction;
  float maxDistance;
  bool includeTriggers;
  uint32_t layers;
  const char* hit;  // null: nothing
  float distance;
  Vec3 normal;
};

// Each case gets its own engine and world from the fixture, so what one `extra` changes does not
// reach the next case.
class RayTable : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// Boxes are made from the farthest to the nearest, so a cast that returned the first collider
// created would give "far" and fail.
TEST_P(RayTable, HitsTheFirstColliderThatCounts) {
  const RayCase& c = GetParam();
  Box("far", Vec3(15, 0, 0));
  Box("middle", Vec3(10, 0, 0));
  // Only this box leaves the default layer, so a mask without bit 2 drops it alone and the ray
  // goes on to "middle" at 10 - 0.5 = 9.5.
  Box("near", Vec3(5, 0, 0))->GetComponent<BoxCollider>()->SetLayer(2);
  if (c.extra) c.extra(scene());
  Run(1);
  auto hit = world.Raycast(Vec3(0), c.direction, c.maxDistance, c.includeTriggers, c.layers);
  if (!c.hit) {
    // The message is built only when the expectation fails, which is when `hit` holds a value, so
    // an empty result is not dereferenced.
    EXPECT_FALSE(hit.has_value()) << c.name << ": hit " << hit->collider->gameObject().name();
    return;
  }
  ASSERT_TRUE(hit.has_value()) << c.name;
  EXPECT_EQ(hit->collider->gameObject().name(), c.hit) << c.name;
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.name;
  // The ray starts at zero, so the point is the unit direction times the distance: (7, 0, 0)
  // becomes (1, 0, 0), and the hit lies at x = 4.5.
  EXPECT_TRUE(Near(hit->point, math::SafeNormalize(c.direction) * c.distance, 1e-3f)) << c.name;
  EXPECT_TRUE(Near(hit->normal, c.normal, 1e-3f)) << c.name;
}

const Vec3 kX(1, 0, 0);
const Vec3 kBack(-1, 0, 0);
constexpr float kFar = 100;
constexpr uint32_t kAll = PhysicsWorld::kAllLayers;

// Stands in front of the row: its near face is at 3 - 0.5 = 2.5, ahead of "near" at 4.5.
void AddTrigger(Scene& s) {
  GameObject* t = s.CreateObject("trigger");
  t->transform().SetPosition(Vec3(3, 0, 0));
  t->AddComponent<BoxCollider>()->SetIsTrigger(true);
}

// Distances run to the face, not the centre: 5 - 0.5 = 4.5, so a range of 4.4 misses and 4.6 hits.
// An offset centre of -1 puts the box at x = 4 and its face at 3.5.
INSTANTIATE_TEST_SUITE_P(
    Rays, RayTable,
    ::testing::Values(
        RayCase{"first of a row", nullptr, kX, kFar, true, kAll, "near", 4.5f, kBack},
        RayCase{"direction of any length", nullptr, Vec3(7, 0, 0), kFar, true, kAll, "near", 4.5f, kBack},
        RayCase{"nothing that way", nullptr, Vec3(0, 0, 1), kFar, true, kAll, nullptr, 0, {}},
        RayCase{"too short", nullptr, kX, 4.4f, true, kAll, nullptr, 0, {}},
        RayCase{"just long enough", nullptr, kX, 4.6f, true, kAll, "near", 4.5f, kBack},
        RayCase{"layer masked out", nullptr, kX, kFar, true, kAll & ~(1u << 2), "middle", 9.5f, kBack},
        RayCase{"trigger counts by default", AddTrigger, kX, kFar, true, kAll, "trigger", 2.5f, kBack},
        RayCase{"trigger skipped when asked", AddTrigger, kX, kFar, false, kAll, "near", 4.5f, kBack},
        RayCase{"scaled box",
                [](Scene& s) {
                  GameObject* b = s.Find("near");
                  // Half the width becomes 1.5, which brings the face to 5 - 1.5 = 3.5.
                  b->transform().SetLocalScale(Vec3(3, 1, 1));
                },
                kX, kFar, true, kAll, "near", 3.5f, kBack},
        RayCase{"box with an offset centre",
                [](Scene& s) { s.Find("near")->GetComponent<BoxCollider>()->SetCenter(Vec3(-1, 0, 0)); },
                kX, kFar, true, kAll, "near", 3.5f, kBack},
        // Turned 30 degrees, the face that was at -x meets the ray at 0.5 / cos 30 from the centre.
        RayCase{"rotated box", [](Scene& s) { s.Find("near")->transform().SetEulerAngles(Vec3(0, 30, 0)); },
                kX, kFar, true, kAll, "near", 5 - 0.57735f, math::Rotate(math::FromEuler(Vec3(0, 30, 0)), kBack)},
        RayCase{"child collider of a body",
                [](Scene& s) {
                  GameObject* cart = s.CreateObject("cart");
                  cart->transform().SetPosition(Vec3(2, 0, 0));
                  cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
                  GameObject* a = s.CreateObject("front", &cart->transform());
                  // Spans z from 1.5 to 2.5, so the ray along z = 0 passes it by and only "back"
                  // can be hit, with its face at 2 - 0.5 = 1.5. The hit names the child that holds
                  // the collider, not the cart.
                  a->transform().SetLocalPosition(Vec3(0, 0, 2));
                  a->AddComponent<BoxCollider>();
                  GameObject* b = s.CreateObject("back", &cart->transform());
                  b->transform().SetLocalPosition(Vec3(0, 0, 0));
                  b->AddComponent<BoxCollider>();
                },
                kX, kFar, true, kAll, "back", 1.5f, kBack}),
    CaseName());

// There is no Run before the cast: the query itself has to take in the new box, whose face is at 6
// - 0.5 = 5.5.
TEST_F(PhysicsTest, RaycastSeesCollidersAddedSinceTheLastStep) {
  Box("late", Vec3(0, 0, 6));
  auto hit = world.Raycast(Vec3(0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name(), "late");
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
}

TEST_F(PhysicsTest, PhysicsTypesLoadByNameAndCopyWithTheirFields) {
  RegisterPhysicsTypes();
  for (const char* type : {"BoxCollider", "Rigidbody"}) {
    const TypeInfo* info = TypeRegistry::Find(type);
    ASSERT_NE(info, nullptr) << type;
    EXPECT_TRUE(info->createComponent) << type;
  }
  const TypeInfo* collider = TypeRegistry::Find("Collider");
  ASSERT_NE(collider, nullptr);
  EXPECT_FALSE(collider->createComponent) << "the base collider is abstract";
  const TypeInfo* box = TypeRegistry::Find("BoxCollider");
  for (const char* field : {"center", "size", "isTrigger", "friction", "bounciness", "layer"})
    EXPECT_NE(box->FindField(field), nullptr) << field;
  const TypeInfo* body = TypeRegistry::Find("Rigidbody");
  for (const char* field : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"})
    EXPECT_NE(body->FindField(field), nullptr) << field;

  GameObject* original = Box("crate", Vec3(0, 0, 30), Vec3(4, 1, 1));
  original->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Rigidbody* rb = Body(original, true);
  rb->SetMass(7);
  GameObject* copy = Instantiate(*original, Vec3(0, 0, 8), math::Identity());
  EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vec3(4, 1, 1));
  EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger());
  EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass(), 7);
  EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic());
  // x = 1.8 lies within the copied half width of 2 but outside that of a unit box, so a copy that
  // lost its size would be missed. The original, farther along the same ray at z = 30, would then
  // be hit, and comparing handles tells the two apart. Both are triggers, so the cast also relies
  // on triggers counting by default.
  auto hit = world.Raycast(Vec3(1.8f, 0, 0), Vec3(0, 0, 1));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().GetHandle(), copy->GetHandle()) << "the copy's 4-wide box is in the world";
}

}  // namespace
}  // namespace hx::test
