// What each city shows of its own, on the real scene: its grass tiles dressed in a texture
// of its own ground pool (and the cheat panel's change-ground reaching the city in play),
// and its ambient life (skaters, fish, buoys, flyers) running only while it is the current
// city.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Api.h"
#include "engine/core/GameObject.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/ambient/BuoyAnimation.h"
#include "game/ambient/FishAnimation.h"
#include "game/ambient/SkaterController.h"
#include "game/city/GroundController.h"
#include "game/city/GroundSurface.h"
#include "game/core/ApplicationContext.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

ApplicationContext* Ctx() { return hx::FindObjectOfType<ApplicationContext>(); }

const std::vector<std::string> kPlayable{"harbour", "hills", "orchard"};

// A child of an active object, found shown or hidden.
hx::GameObject* ChildOf(const char* parent, const std::string& name) {
  hx::GameObject* root = hx::Find(parent);
  if (!root) return nullptr;
  for (hx::Transform* child : root->transform().children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}

std::vector<GroundSurface*> Grass(const std::string& city) {
  std::vector<GroundSurface*> out;
  hx::GameObject* group = ChildOf("Hexagons", "Tiles " + city);
  if (group) group->GetComponentsInChildren<GroundSurface>(out, true);
  return out;
}

std::set<hx::Texture*> Pool(const std::string& city) {
  std::set<hx::Texture*> out;
  hx::GameObject* group = ChildOf("Hexagons", "Tiles " + city);
  GroundController* ground = group ? group->GetComponent<GroundController>() : nullptr;
  if (ground)
    for (const std::string& path : ground->textures) out.insert(hx::Assets::LoadTexture(path).get());
  return out;
}

// The one texture every grass tile of `city` shows now; nullptr when they differ or any
// tile has none.
hx::Texture* GrassTexture(const std::string& city) {
  hx::Texture* shown = nullptr;
  for (GroundSurface* surface : Grass(city)) {
    hx::MeshRenderer* tile = surface->GetComponent<hx::MeshRenderer>();
    hx::Texture* t = tile ? tile->mainTexture() : nullptr;
    if (!t || (shown && t != shown)) return nullptr;
    if (tile->GetColor() != hx::Color{}) return nullptr;  // the texture carries the colour
    shown = t;
  }
  return shown;
}

const CityModel& City(const std::string& id) {
  for (const CityModel& city : Ctx()->model->cityModels)
    if (city.GetID() == id) return city;
  ADD_FAILURE() << "no city " << id;
  return Ctx()->model->cityModels.front();
}

class CityLife : public ::testing::Test {
 protected:
  void SetUp() override {
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->PastTutorial());
    hx::ActiveScene().BuildAllHeldParts();  // the cities not on show, which follow the first frames
  }
  void FlyTo(const std::string& city) {
    Ctx()->controller->ChangeCurrentCity(City(city));
    ASSERT_TRUE(run->Frames(2));
    ASSERT_EQ(Ctx()->model->currentCityModel.GetID(), city);
  }
  std::unique_ptr<GameRun> run;
};

TEST_F(CityLife, EachCitysGrassShowsATextureOfItsOwnPoolAndTheCheatChangesTheCityInPlay) {
  std::map<std::string, std::set<hx::Texture*>> pools;
  for (const std::string& city : kPlayable) {
    pools[city] = Pool(city);
    EXPECT_GE(pools[city].size(), 3u) << city;
    EXPECT_EQ(pools[city].count(nullptr), 0u) << city << ": every pool image is read";
    EXPECT_GE(Grass(city).size(), 40u) << city << ": the grass tiles are marked";
  }
  for (const std::string& a : kPlayable)
    for (const std::string& b : kPlayable) {
      if (a >= b) continue;
      for (hx::Texture* t : pools[a]) EXPECT_EQ(pools[b].count(t), 0u) << a << " and " << b << " share a texture";
    }

  for (const std::string& city : kPlayable) {
    SCOPED_TRACE(city);
    FlyTo(city);
    hx::Texture* shown = GrassTexture(city);
    ASSERT_NE(shown, nullptr) << "every grass tile shows the same pool texture";
    EXPECT_EQ(pools[city].count(shown), 1u);

    // The change-ground button changes this city's grass, to another of its own textures,
    // and leaves the other cities' as they were.
    std::map<std::string, hx::Texture*> others;
    for (const std::string& other : kPlayable)
      if (other != city) others[other] = GrassTexture(other);
    GroundTextureSwitch* button = Ctx()->controller->Ground();
    ASSERT_NE(button, nullptr);
    std::set<hx::Texture*> seen{shown};
    for (int i = 0; i < 3; ++i) {
      button->ChangeTexture();
      hx::Texture* next = GrassTexture(city);
      ASSERT_NE(next, nullptr);
      EXPECT_NE(next, shown) << "never the same twice in a row";
      EXPECT_EQ(pools[city].count(next), 1u);
      seen.insert(next);
      shown = next;
    }
    EXPECT_EQ(seen, pools[city]) << "a few changes show the whole pool";
    for (const auto& [other, texture] : others) EXPECT_EQ(GrassTexture(other), texture) << other;
  }
}

// Ambient life per city: the parts under `City <id> └ Ambient`.
struct Life {
  std::vector<SkaterController*> skaters;
  std::vector<FishAnimation*> fish;
  std::vector<BuoyAnimation*> buoys;
};
Life LifeOf(const std::string& city) {
  Life life;
  hx::GameObject* root = ChildOf("Cities", "City " + city);
  hx::GameObject* ambient = nullptr;
  if (root)
    for (hx::Transform* child : root->transform().children())
      if (child->gameObject().name() == "Ambient") ambient = &child->gameObject();
  if (!ambient) return life;
  ambient->GetComponentsInChildren(life.skaters, true);
  ambient->GetComponentsInChildren(life.fish, true);
  ambient->GetComponentsInChildren(life.buoys, true);
  return life;
}

TEST_F(CityLife, AmbientLifeRunsOnlyInTheCurrentCity) {
  for (const std::string& city : kPlayable) {
    const Life life = LifeOf(city);
    EXPECT_GE(life.skaters.size(), 1u) << city;
    EXPECT_GE(life.fish.size(), 3u) << city;
    EXPECT_GE(life.buoys.size(), 1u) << city;
  }
  for (const std::string& city : kPlayable) {
    SCOPED_TRACE(city);
    FlyTo(city);
    for (const std::string& other : kPlayable) {
      const Life life = LifeOf(other);
      for (SkaterController* s : life.skaters)
        EXPECT_EQ(s->gameObject().activeInHierarchy(), other == city) << other << " " << s->gameObject().name();
      for (FishAnimation* f : life.fish) EXPECT_EQ(f->gameObject().activeInHierarchy(), other == city) << other;
      for (BuoyAnimation* b : life.buoys) EXPECT_EQ(b->gameObject().activeInHierarchy(), other == city) << other;
    }
    // The current city's skaters ride their routes.
    std::vector<hx::Vec3> before;
    for (SkaterController* s : LifeOf(city).skaters) before.push_back(s->transform().position());
    ASSERT_TRUE(run->Frames(90));
    const Life life = LifeOf(city);
    for (size_t i = 0; i < life.skaters.size(); ++i)
      EXPECT_GT(glm::length(life.skaters[i]->transform().position() - before[i]), 1.0f)
          << life.skaters[i]->gameObject().name() << " rides";
  }
}

}  // namespace
}  // namespace hexpress::test
