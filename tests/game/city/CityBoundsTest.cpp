// The courier stays over the city: positions outside the rectangle come back to its edge at
// the next physics step, positions inside are left exactly as they are.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/city/CityBounds.h"

namespace hexpress {
namespace {

struct BoundsCase {
  hx::Vec3 from;
  hx::Vec3 expected;
};

class CityBoundsTable : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(CityBoundsTable, ClampsAtTheNextPhysicsStep) {
  hx::Engine engine;
  hx::GameObject* courier = engine.scene().CreateObject("courier");
  auto* bounds = courier->AddComponent<CityBounds>();
  bounds->min = {-5, -8};
  bounds->max = {5, 8};
  engine.Frame(0.02f);  // starts
  courier->transform().SetPosition(GetParam().from);
  engine.Frame(0.02f);
  hx::Vec3 p = courier->transform().position();
  EXPECT_FLOAT_EQ(p.x, GetParam().expected.x);
  EXPECT_FLOAT_EQ(p.y, GetParam().expected.y);
  EXPECT_FLOAT_EQ(p.z, GetParam().expected.z);
}

INSTANTIATE_TEST_SUITE_P(Positions, CityBoundsTable,
                         ::testing::Values(BoundsCase{{1, 0.5f, 2}, {1, 0.5f, 2}},  // inside: untouched
                                           BoundsCase{{9, 0, 0}, {5, 0, 0}},        // east
                                           BoundsCase{{-7, 0, 3}, {-5, 0, 3}},      // west
                                           BoundsCase{{0, 2, 20}, {0, 2, 8}},       // north, height kept
                                           BoundsCase{{-30, 0, -30}, {-5, 0, -8}},  // corner
                                           BoundsCase{{5, 0, -8}, {5, 0, -8}}));    // on the edge

TEST(CityBounds, SwappedCornersStillBound) {
  hx::Engine engine;
  hx::GameObject* courier = engine.scene().CreateObject("courier");
  auto* bounds = courier->AddComponent<CityBounds>();
  bounds->min = {5, 8};
  bounds->max = {-5, -8};
  courier->transform().SetPosition({100, 0, -100});
  bounds->Clamp();
  EXPECT_EQ(courier->transform().position(), hx::Vec3(5, 0, -8));
}

}  // namespace
}  // namespace hexpress
