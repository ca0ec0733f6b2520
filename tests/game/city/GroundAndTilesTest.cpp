// The ground's texture queue and the tile groups of the cities: the pool table (three
// textures, one, none) on a ground renderer, the no-repeat rule over many cycles, and the
// tile groups that follow the current city, on scenes built in code.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/city/GroundController.h"
#include "game/city/HexagonView.h"
#include "game/core/ApplicationContext.h"

namespace hexpress {
namespace {

using TexturePtr = std::shared_ptr<hx::Texture>;

std::vector<TexturePtr> MakeTextures(int n) {
  std::vector<TexturePtr> out;
  for (int i = 0; i < n; ++i) out.push_back(hx::Texture::FromPixels(1, 1, {uint8_t(i * 40), 200, 80, 255}));
  return out;
}

struct Ground {
  hx::Engine engine;
  GroundController* controller = nullptr;
  hx::MeshRenderer* renderer = nullptr;
  explicit Ground(std::vector<TexturePtr> pool) {
    hx::GameObject* go = engine.scene().CreateObject("Ground");
    renderer = go->AddComponent<hx::MeshRenderer>();
    controller = go->AddComponent<GroundController>();
    controller->SetPool(std::move(pool));
    engine.Frame(0.02f);  // the first frame: the queue is filled and the first texture goes on
  }
  hx::Texture* shown() { return renderer->mainTexture(); }
};

struct PoolCase {
  int textures;
  std::vector<int> distinctOfFirstFour;  // how many different textures the first 1..4 show
};

class GroundPoolTable : public ::testing::TestWithParam<PoolCase> {};

TEST_P(GroundPoolTable, ShowsTheQueueInShuffledCycles) {
  hx::Random::Seed(7);
  const std::vector<TexturePtr> pool = MakeTextures(GetParam().textures);
  Ground ground(pool);
  std::vector<hx::Texture*> shown{ground.shown()};
  for (int i = 0; i < 3; ++i) {
    ground.controller->ChangeTexture();
    shown.push_back(ground.shown());
  }
  for (size_t n = 1; n <= 4; ++n) {
    std::set<hx::Texture*> distinct(shown.begin(), shown.begin() + static_cast<long>(n));
    EXPECT_EQ(static_cast<int>(distinct.size()), GetParam().distinctOfFirstFour[n - 1]) << "after " << n;
  }
  if (GetParam().textures == 0) {
    EXPECT_EQ(ground.shown(), nullptr);  // no main texture at all
  } else if (GetParam().textures == 1) {
    EXPECT_EQ(shown[0], pool[0].get());
  } else {
    EXPECT_NE(shown[3], shown[2]);
  }
}

// Three textures: three different, then a new cycle whose first differs from the last shown.
// One texture: it, every time. None: nothing, ever.
INSTANTIATE_TEST_SUITE_P(Pools, GroundPoolTable,
                         ::testing::Values(PoolCase{3, {1, 2, 3, 3}}, PoolCase{1, {1, 1, 1, 1}},
                                           PoolCase{0, {1, 1, 1, 1}}));

TEST(GroundController, NeverRepeatsAndEveryCycleShowsTheWholePool) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    hx::Random::Seed(seed);
    const std::vector<TexturePtr> pool = MakeTextures(4);
    Ground ground(pool);
    std::vector<hx::Texture*> shown{ground.shown()};
    for (int i = 0; i < 40; ++i) {
      ground.controller->ChangeTexture();
      ASSERT_NE(ground.shown(), shown.back()) << "seed " << seed << " change " << i;
      shown.push_back(ground.shown());
    }
    // The first cycle is the pool, each texture once.
    EXPECT_EQ(std::set<hx::Texture*>(shown.begin(), shown.begin() + 4).size(), 4u) << "seed " << seed;
  }
}

TEST(GroundController, ARefillKeepsTheTextureOnTheGroundForLaterInTheCycle) {
  hx::Random::Seed(3);
  Ground ground(MakeTextures(2));
  // Every refill queues the pool afresh; the one showing is passed over but stays queued.
  for (int i = 0; i < 10; ++i) {
    ground.controller->ChangeTexture();
    EXPECT_FALSE(ground.controller->Queue().empty());
    EXPECT_LE(ground.controller->Queue().size(), 2u);
  }
}

TEST(GroundController, WithoutARendererSaysSoAndKeepsTheQueue) {
  hx::Engine engine;
  hx::LogCapture log;
  auto* controller = engine.scene().CreateObject("Bare")->AddComponent<GroundController>();
  controller->SetPool(MakeTextures(3));
  engine.Frame(0.02f);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(controller->Current(), nullptr);
  EXPECT_EQ(controller->Queue().size(), 2u);
}

// A composition root with a game model, and tile groups under one HexagonView.
struct Tiles {
  hx::Engine engine;
  GameModel* model = nullptr;
  HexagonView* view = nullptr;
  std::vector<std::unique_ptr<CityConfig>> configs;
  std::vector<hx::GameObject*> groups;

  explicit Tiles(const std::vector<const char*>& groupCities) {
    hx::GameObject* root = engine.scene().CreateObject("ApplicationContext");
    model = root->AddComponent<GameModel>();
    root->AddComponent<ApplicationContext>()->model = model;
    for (const char* id : {"A", "B", "C"}) {
      configs.push_back(std::make_unique<CityConfig>());
      configs.back()->ID = id;
    }
    hx::GameObject* parent = engine.scene().CreateObject("Hexagons");
    for (const char* city : groupCities) {
      hx::GameObject* group = engine.scene().CreateObject(std::string("Tiles ") + (city ? city : "none"));
      group->transform().SetParent(&parent->transform());
      if (city) group->AddComponent<CityView>()->model.SetConfig(Config(city));
      // A grandchild with a view of its own is not a group.
      hx::GameObject* inner = engine.scene().CreateObject("Inner");
      inner->transform().SetParent(&group->transform());
      inner->AddComponent<CityView>()->model.SetConfig(Config("A"));
      groups.push_back(group);
    }
    view = parent->AddComponent<HexagonView>();
  }
  const CityConfig* Config(const char* id) const {
    for (const auto& c : configs)
      if (c->ID == id) return c.get();
    return nullptr;
  }
  std::vector<bool> Active() const {
    std::vector<bool> out;
    for (hx::GameObject* g : groups) out.push_back(g->activeSelf());
    return out;
  }
};

TEST(HexagonView, ShowsOnlyTheCurrentCitysGroupsAndFollowsItsChange) {
  Tiles tiles({"A", "B", "C", "B"});
  tiles.model->currentCityModel.SetConfig(tiles.Config("B"));
  tiles.engine.Frame(0.02f);
  EXPECT_EQ(tiles.view->_cityHexagones.size(), 4u);
  EXPECT_EQ(tiles.Active(), (std::vector<bool>{false, true, false, true}));
  tiles.model->currentCityModel.SetConfig(tiles.Config("C"));
  EXPECT_EQ(tiles.Active(), (std::vector<bool>{false, false, true, false}));
}

TEST(HexagonView, AGroupWithoutACityViewIsSkippedWithOneErrorLine) {
  hx::LogCapture log;
  Tiles tiles({"A", nullptr, "B"});
  tiles.model->currentCityModel.SetConfig(tiles.Config("A"));
  tiles.engine.Frame(0.02f);
  EXPECT_EQ(tiles.view->_cityHexagones.size(), 2u);
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(tiles.Active(), (std::vector<bool>{true, true, false}));  // the bare group is left alone
}

TEST(HexagonView, WithNoGroupsAChangeOfCityChangesNothing) {
  Tiles tiles({});
  tiles.model->currentCityModel.SetConfig(tiles.Config("A"));
  tiles.engine.Frame(0.02f);
  tiles.model->currentCityModel.SetConfig(tiles.Config("B"));
  EXPECT_TRUE(tiles.view->_cityHexagones.empty());
}

}  // namespace
}  // namespace hexpress
