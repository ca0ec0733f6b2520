// The solid world on the real scene, walked as a player walks it (a finger on the stick,
// through input scripts): straight at a house the courier stops at its wall, at a slant it
// slides along it, and a long drag toward the sea leaves it on land. In every playable city
// each unit stands where the courier can reach it from where it starts or lands, and none
// stands inside a solid; and wherever the courier goes, the camera's view stays over the
// city (the sea or the country round it may fill the rest, never the empty background).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/city/AirportView.h"
#include "game/city/BuildingView.h"
#include "game/city/CityBounds.h"
#include "game/city/WalkGrid.h"
#include "game/core/ApplicationContext.h"
#include "game/core/Layers.h"
#include "game/units/PlayerMovement.h"
#include "game/units/PlayerView.h"
#include "game/units/PolicemanView.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"
#include "game/units/Tags.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

constexpr uint32_t kSolidMask = 1u << layers::kSolid;

PlayerView* Courier() { return hx::FindObjectOfType<PlayerView>(); }
PlayerMovement* Walk() { return Courier()->GetComponent<PlayerMovement>(); }
ApplicationContext* Ctx() { return hx::FindObjectOfType<ApplicationContext>(); }
hx::Vec3 At() { return Courier()->transform().position(); }

template <class T>
std::vector<T*> All() {
  std::vector<T*> out;
  hx::FindObjectsOfType<T>(out);
  return out;
}

// The world rectangle (x, z) a box collider covers, turned as its object is.
struct Rect {
  hx::Vec2 lo, hi;
};
Rect Covers(const hx::BoxCollider& box) {
  const hx::Transform& t = box.transform();
  Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (int corner = 0; corner < 8; ++corner) {
    const hx::Vec3 sign{(corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f};
    const hx::Vec3 p = t.TransformPoint(box.center() + box.size() * sign);
    r.lo = {std::min(r.lo.x, p.x), std::min(r.lo.y, p.z)};
    r.hi = {std::max(r.hi.x, p.x), std::max(r.hi.y, p.z)};
  }
  return r;
}

WalkGrid GridOfShownCity(float cell) {
  WalkGrid grid;
  auto* bounds = Courier()->GetComponent<CityBounds>();
  grid.Build(*hx::PhysicsWorld::Get(), bounds->min, bounds->max, cell,
             {Walk()->bodyRadius, Walk()->bodyHeight, kSolidMask});
  return grid;
}

class SolidWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->PastTutorial());
  }
  void Place(hx::Vec3 p) {
    Courier()->transform().SetPosition(p);
    ASSERT_TRUE(run->Frames(2));
  }
  // Holds the stick pushed along world (x, z) for `frames` frames (the stick's up walks +z;
  // the push is made square on the screen), calling `each` after every few frames.
  void Push(hx::Vec2 along, int frames, const std::function<void()>& each = nullptr) {
    const hx::Vec2 d = hx::math::Normalize(along) * 0.1f;
    char script[160];
    std::snprintf(script, sizeof script, "down 0 0.5 0.75\nwait 1\nmove 0 0.5 0.749\nwait 1\nmove 0 %.4f %.4f\n",
                  0.5 + d.x, 0.749 - d.y * hx::Screen::aspect());
    ASSERT_TRUE(run->RunScript(script));
    for (int f = 0; f < frames; f += 2) {
      ASSERT_TRUE(run->Frames(2));
      if (each) each();
    }
    ASSERT_TRUE(run->RunScript("up 0\n"));
  }
  // A house wall of the shown city with open ground in front of its south face, enough
  // room on each side to walk up to it straight or at a slant, and no trigger there (a
  // shop's popup would take the stick).
  const hx::BoxCollider* OpenHouseWall(const WalkGrid& grid) {
    const std::vector<hx::BoxCollider*> boxes = All<hx::BoxCollider>();
    const hx::Vec3 reach = Courier()->GetComponent<hx::BoxCollider>()->size() * 0.5f;
    for (hx::BoxCollider* box : boxes) {
      if (box->layer() != layers::kSolid || box->gameObject().name() != "Walls" ||
          !box->gameObject().activeInHierarchy())
        continue;
      const Rect r = Covers(*box);
      const float front = r.lo.y - Walk()->bodyRadius - 0.05f;
      bool open = true;
      for (float x = r.lo.x - 1.6f; x <= r.hi.x + 1.2f && open; x += 0.1f)
        for (float z = front - 2.2f; z <= front && open; z += 0.1f) open = grid.Open({x, 0, z});
      const Rect area{{r.lo.x - 1.6f - reach.x, front - 2.2f - reach.z}, {r.hi.x + 1.2f + reach.x, r.hi.y + reach.z}};
      for (hx::BoxCollider* t : boxes) {
        if (!open) break;
        if (!t->isTrigger() || !t->gameObject().activeInHierarchy() || &t->gameObject() == &Courier()->gameObject())
          continue;
        const Rect c = Covers(*t);
        open = c.hi.x < area.lo.x || c.lo.x > area.hi.x || c.hi.y < area.lo.y || c.lo.y > area.hi.y;
      }
      if (open) return box;
    }
    return nullptr;
  }
  std::unique_ptr<GameRun> run;
};

TEST_F(SolidWorld, StraightAtAHouseTheCourierStopsAtItsWallAndAtASlantSlidesAlongIt) {
  const WalkGrid grid = GridOfShownCity(0.1f);
  const hx::BoxCollider* wall = OpenHouseWall(grid);
  ASSERT_NE(wall, nullptr) << "no house with open ground south of it";
  const Rect r = Covers(*wall);
  const float centreX = (r.lo.x + r.hi.x) / 2;
  const float stopZ = r.lo.y - Walk()->bodyRadius;

  // Straight north at the middle of the south wall: stopped just short of it, not turned aside.
  Place({centreX, 0, stopZ - 2});
  Push({0, 1}, 150);
  EXPECT_NEAR(At().z, stopZ, 0.03f);
  EXPECT_NEAR(At().x, centreX, 0.01f);

  // North-east from the wall's west end: once at the wall the courier keeps walking east
  // along it, held at the wall, until it rounds the corner.
  Place({r.lo.x - 0.3f, 0, stopZ - 1});
  float slidX = -1e9f;  // the farthest east it came while pressed to the wall
  Push({1, 1}, 120, [&] {
    const hx::Vec3 p = At();
    if (p.x <= r.hi.x) {
      EXPECT_LE(p.z, stopZ + 0.01f) << "into the wall at x " << p.x;
    }
    if (std::abs(p.z - stopZ) < 0.03f) slidX = std::max(slidX, p.x);
  });
  EXPECT_GT(slidX, centreX) << "it stopped at the wall instead of sliding along it";
}

TEST_F(SolidWorld, ALongDragTowardTheSeaLeavesTheCourierOnLand) {
  // Every deep-water tile of the harbour town, by the solid boxes of its hexagon.
  std::vector<hx::Vec3> water;
  for (hx::BoxCollider* box : All<hx::BoxCollider>())
    if (box->layer() == layers::kSolid && box->gameObject().name() == "Water0" && box->gameObject().activeInHierarchy())
      water.push_back(box->transform().position());
  ASSERT_GT(water.size(), 5u);
  const hx::Vec3 start = At();
  hx::Vec3 farthest = water.front();
  for (const hx::Vec3& w : water)
    if (hx::math::Distance(w, start) > hx::math::Distance(farthest, start)) farthest = w;
  // At the sea that lies nearest, then at the one farthest away: ten seconds each.
  hx::Vec3 nearest = water.front();
  for (const hx::Vec3& w : water)
    if (hx::math::Distance(w, start) < hx::math::Distance(nearest, start)) nearest = w;
  for (const hx::Vec3& sea : {nearest, farthest}) {
    const hx::Vec3 d = sea - At();
    Push({d.x, d.z}, 600);
    const hx::Vec3 p = At();
    const hx::Vec3 body = p + hx::Vec3(0, Walk()->bodyHeight, 0);
    EXPECT_FALSE(hx::PhysicsWorld::Get()->CheckSphere(body, 0.05f, kSolidMask))
        << "in a solid at " << p.x << ", " << p.z;
    // A hexagon of radius 1.4 holds every point within its inner radius of its centre.
    for (const hx::Vec3& w : water)
      EXPECT_GT(hx::math::Distance(hx::Vec2(p.x, p.z), hx::Vec2(w.x, w.z)), 1.2124f) << "standing in the sea";
    EXPECT_GT(hx::math::Distance(p, start), 3.0f) << "it never walked";
  }
}

// Whether the courier, standing somewhere reached, touches the trigger with its own.
bool TriggerReached(const WalkGrid& grid, const std::vector<uint8_t>& reach, const hx::BoxCollider& trigger) {
  const Rect r = Covers(trigger);
  const hx::Vec3 half = Courier()->GetComponent<hx::BoxCollider>()->size() * 0.5f;
  const float margin = 0.05f;
  return grid.ReachesRect(reach, r.lo - hx::Vec2(half.x - margin, half.z - margin),
                          r.hi + hx::Vec2(half.x - margin, half.z - margin));
}

TEST_F(SolidWorld, EveryUnitOfEveryCityStandsWhereTheCourierReachesIt) {
  const std::vector<CityModel> cities = Ctx()->model->cityModels;
  int checkedCities = 0;
  for (const CityModel& city : cities) {
    if (!city.Config() || city.Config()->isComingSoon) continue;
    SCOPED_TRACE(city.GetID());
    const hx::Vec3 sceneStart = At();
    if (Ctx()->model->currentCityModel.GetID() != city.GetID()) {
      Ctx()->controller->ChangeCurrentCity(city);
      ASSERT_TRUE(run->Frames(3));
    }
    hx::GameObject* root = hx::Find("City " + city.GetID());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->activeInHierarchy());
    const WalkGrid grid = GridOfShownCity(0.2f);
    const hx::Vec3 landing = city.GetAirportPlayerPosition();
    // The harbour town is where a new game starts; every city is where a flight lands.
    const hx::Vec3 start = checkedCities == 0 ? sceneStart : landing;
    ASSERT_TRUE(grid.Open(start)) << "the courier starts inside a solid";
    const std::vector<uint8_t> reach = grid.ReachableFrom(start);
    EXPECT_TRUE(grid.Reached(reach, landing)) << "the airport's landing spot";

    int units = 0;
    const auto standsFree = [&](hx::GameObject& unit) {
      ++units;
      const hx::Vec3 p = unit.transform().position();
      EXPECT_FALSE(hx::PhysicsWorld::Get()->CheckSphere(p + hx::Vec3(0, 0.5f, 0), 0.3f, kSolidMask))
          << unit.name() << " stands inside a solid";
    };
    const auto triggerReached = [&](hx::GameObject& unit) {
      auto* trigger = unit.GetComponent<hx::BoxCollider>();
      ASSERT_NE(trigger, nullptr) << unit.name();
      EXPECT_TRUE(TriggerReached(grid, reach, *trigger)) << unit.name() << " cannot be reached";
    };
    std::vector<hx::Transform*> children;
    for (SenderView* s : All<SenderView>())
      if (s->gameObject().activeInHierarchy()) standsFree(s->gameObject()), triggerReached(s->gameObject());
    for (ReceiverView* r : All<ReceiverView>())
      if (r->gameObject().activeInHierarchy()) standsFree(r->gameObject()), triggerReached(r->gameObject());
    for (PolicemanView* p : All<PolicemanView>())
      if (p->gameObject().activeInHierarchy()) standsFree(p->gameObject()), triggerReached(p->gameObject());
    // Shops for sale open their popup through a trigger; living houses have none.
    for (BuildingView* b : All<BuildingView>())
      if (b->gameObject().activeInHierarchy() && b->gameObject().GetComponent<hx::BoxCollider>())
        ++units, triggerReached(b->gameObject());
    for (AirportView* a : All<AirportView>())
      if (a->gameObject().activeInHierarchy()) ++units, triggerReached(a->gameObject());
    for (hx::BoxCollider* box : All<hx::BoxCollider>())
      if (box->gameObject().activeInHierarchy() && box->gameObject().CompareTag(tags::kTrap))
        standsFree(box->gameObject()), triggerReached(box->gameObject());
    // Enemies walk from the spawn points to the courier; policemen go home.
    for (const char* group : {"EnemySpawns", "Policemen"})
      for (hx::Transform* point : root->transform().Find(group)->children())
        if (point->gameObject().GetComponent<PolicemanView>() == nullptr) {
          standsFree(point->gameObject());
          EXPECT_TRUE(grid.Reached(reach, point->position())) << point->gameObject().name() << " cannot be reached";
        }
    // Three senders, five receivers, two policemen and their homes, two traps, four spawn
    // points, six shops and the airport.
    EXPECT_GE(units, 25);
    ++checkedCities;
  }
  EXPECT_EQ(checkedCities, 3);
}

// The share of a 9 x 16 grid of rays through the main camera's screen that meets nothing
// the camera draws (by the world boxes of the meshes on its layers).
float EmptyShare() {
  hx::Camera* camera = hx::Camera::main();
  if (!camera) return 1;
  struct Box {
    hx::Vec3 lo, hi;
  };
  std::vector<Box> boxes;
  const uint32_t seen = camera->cullingBits();
  for (hx::MeshRenderer* r : hx::MeshRenderer::All()) {
    if (!r->isActiveAndEnabled() || !(seen & hx::Layers::Bit(r->gameObject().layer()))) continue;
    const hx::Mesh& mesh = r->sharedMesh();
    Box b{hx::Vec3(1e9f), hx::Vec3(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
      const hx::Vec3 local{(corner & 1) ? mesh.boundsMax().x : mesh.boundsMin().x,
                           (corner & 2) ? mesh.boundsMax().y : mesh.boundsMin().y,
                           (corner & 4) ? mesh.boundsMax().z : mesh.boundsMin().z};
      const hx::Vec3 p = r->transform().TransformPoint(local);
      b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
      b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    boxes.push_back(b);
  }
  const auto meets = [&](const hx::Ray& ray) {
    for (const Box& b : boxes) {
      float near = 0, far = 1e9f;
      bool in = true;
      for (int a = 0; a < 3 && in; ++a) {
        const float o = ray.origin[a], d = ray.direction[a];
        if (std::abs(d) < 1e-9f) {
          in = o >= b.lo[a] - 1e-4f && o <= b.hi[a] + 1e-4f;
          continue;
        }
        float t0 = (b.lo[a] - 1e-4f - o) / d, t1 = (b.hi[a] + 1e-4f - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        in = near <= far;
      }
      if (in) return true;
    }
    return false;
  };
  int empty = 0;
  constexpr int kColumns = 9, kRows = 16;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      const hx::Vec2 pixel{(static_cast<float>(c) + 0.5f) / kColumns * static_cast<float>(hx::Screen::width()),
                           (static_cast<float>(r) + 0.5f) / kRows * static_cast<float>(hx::Screen::height())};
      if (!meets(camera->ScreenPointToRay(pixel))) ++empty;
    }
  return static_cast<float>(empty) / (kColumns * kRows);
}

TEST_F(SolidWorld, WhereverTheCourierGoesTheCameraLooksAtTheCity) {
  // The measure itself: with the harbour's sea hidden, the view from its north edge is
  // mostly empty.
  {
    const WalkGrid grid = GridOfShownCity(0.3f);
    const std::vector<uint8_t> reach = grid.ReachableFrom(At());
    hx::Vec3 north = At();
    for (float z = grid.max().y; z > grid.min().y; z -= 0.1f)
      if (grid.Reached(reach, {north.x, 0, z})) {
        north.z = z;
        break;
      }
    Place(north);
    ASSERT_TRUE(run->Frames(150));
    hx::GameObject* sea = &hx::Find("City harbour")->transform().Find("Sea")->gameObject();
    sea->SetActive(false);
    EXPECT_GT(EmptyShare(), 0.2f) << "the measure sees no empty background without the sea";
    sea->SetActive(true);
  }
  int cities = 0;
  for (const CityModel& city : std::vector<CityModel>(Ctx()->model->cityModels)) {
    if (!city.Config() || city.Config()->isComingSoon) continue;
    SCOPED_TRACE(city.GetID());
    if (Ctx()->model->currentCityModel.GetID() != city.GetID()) {
      Ctx()->controller->ChangeCurrentCity(city);
      ASSERT_TRUE(run->Frames(3));
    }
    const WalkGrid grid = GridOfShownCity(0.3f);
    const std::vector<uint8_t> reach = grid.ReachableFrom(At());
    // The farthest reachable points in eight directions: the edges and the corners.
    for (const hx::Vec2 way : {hx::Vec2(1, 0), hx::Vec2(-1, 0), hx::Vec2(0, 1), hx::Vec2(0, -1), hx::Vec2(1, 1),
                               hx::Vec2(1, -1), hx::Vec2(-1, 1), hx::Vec2(-1, -1)}) {
      hx::Vec3 best = At();
      float score = -1e9f;
      for (float x = grid.min().x; x < grid.max().x; x += grid.cell())
        for (float z = grid.min().y; z < grid.max().y; z += grid.cell()) {
          const hx::Vec3 p{x + grid.cell() / 2, 0, z + grid.cell() / 2};
          if (grid.Reached(reach, p) && way.x * p.x + way.y * p.z > score) score = way.x * p.x + way.y * p.z, best = p;
        }
      Place(best);
      ASSERT_TRUE(run->Frames(150));  // the camera catches up
      EXPECT_LE(EmptyShare(), 0.2f) << "courier at " << best.x << ", " << best.z;
    }
    ++cities;
  }
  EXPECT_EQ(cities, 3);
}

}  // namespace
}  // namespace hexpress::test
