// Gear driven by its unit's body animation: a listed skate beside an unlisted twin that runs
// on its own clock, both rolling, through what can happen to the driver and the gear (the
// driver switched off and on, destroyed, the gear unlisted, switched off, the whole skin
// switched off). The driven skate's clock and pose must stay in step with the twin's at
// every frame, and its own Update is paused exactly while it is driven.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/game/equipment/SkinFixture.h"

namespace hexpress::test {
namespace {

constexpr hx::Vec3 kSkateRest{0.15f, 0.02f, 0.04f};

struct Pair {
  SkinFixture& f;
  RollerSkatesAnimation* listed;
  RollerSkatesAnimation* twin;
};

struct DrivingCase {
  const char* what;
  std::function<void(Pair&, int frame)> act;  // after each frame (1-based)
  bool drivenAtEnd;
};

void BothEnabled(Pair& p, bool on) {
  p.listed->SetEnabled(on);
  p.twin->SetEnabled(on);
}

const DrivingCase kCases[] = {
    {"driven throughout", nullptr, true},
    {"the driver switched off, then on again",
     [](Pair& p, int k) {
       if (k == 5) p.f.anim->SetEnabled(false);
       if (k == 10) p.f.anim->SetEnabled(true);
     },
     true},
    {"the driver switched off for good",
     [](Pair& p, int k) {
       if (k == 5) p.f.anim->SetEnabled(false);
     },
     false},
    {"the driver destroyed",
     [](Pair& p, int k) {
       if (k == 5) p.f.engine.scene().Destroy(p.f.anim);
     },
     false},
    {"the gear unlisted",
     [](Pair& p, int k) {
       if (k != 5) return;
       auto& list = p.f.anim->vehicleNodes;
       list.erase(std::remove(list.begin(), list.end(), hx::Ref<VehicleAnimation>(p.listed)), list.end());
       p.f.anim->OnGearListed();
     },
     false},
    {"the gear switched off, then on again",
     [](Pair& p, int k) {
       if (k == 5) BothEnabled(p, false);
       if (k == 10) BothEnabled(p, true);
     },
     true},
    {"the whole skin switched off, then on again",
     [](Pair& p, int k) {
       if (k == 5) p.f.root->SetActive(false);
       if (k == 10) p.f.root->SetActive(true);
     },
     true},
};

TEST(GearDriving, ADrivenGearStaysInStepWithOneOnItsOwnClock) {
  for (const DrivingCase& c : kCases) {
    SCOPED_TRACE(c.what);
    SkinFixture f;
    f.Frame(0.3f);  // the driver's clock is ahead of the gear's, which starts later
    Pair p{f, f.AddGear<RollerSkatesAnimation>(kSkateRest), f.AddGear<RollerSkatesAnimation>(kSkateRest, false)};
    f.anim->SetIsWalking(true);
    p.twin->SetPlayVehicleAnimation(true);
    for (int k = 1; k <= 20; ++k) {
      f.Frame(0.01f + 0.005f * static_cast<float>(k % 3));
      ASSERT_NEAR(p.listed->GetIndex(), p.twin->GetIndex(), 1e-5f) << "frame " << k;
      ASSERT_TRUE(Near(p.listed->transform().localPosition(), p.twin->transform().localPosition())) << "frame " << k;
      ASSERT_EQ(p.listed->updatePaused(), p.listed->Driven()) << "frame " << k;
      if (c.act) c.act(p, k);
    }
    EXPECT_EQ(p.listed->Driven(), c.drivenAtEnd);
    EXPECT_FALSE(p.twin->Driven());
  }
}

}  // namespace
}  // namespace hexpress::test
