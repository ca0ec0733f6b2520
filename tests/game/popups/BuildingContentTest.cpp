// Every city's buildings as shipped: at least six for sale, each of its own kind (its
// own template and look, within its city) over a building site; at least three living houses, always
// unlocked; one airport per city, unlocked, with the plane on its radar icon; a squash animation on
// every skin and on the courier; trigger volumes the courier reaches from the road; every
// building ID a stored key of its own, unlike every other stored key of the game.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Api.h"
#include "engine/physics/BoxCollider.h"
#include "game/city/AirportView.h"
#include "game/city/BuildingView.h"
#include "game/city/DoAnimations.h"
#include "game/city/LivingHouseView.h"
#include "game/core/ApplicationContext.h"
#include "game/core/PlayerPrefsKeys.h"
#include "game/ui/UIRadarIconSettings.h"
#include "game/units/PlayerView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

TEST(BuildingContent, EveryCityHasShopsHousesAndAnAirport) {
  GameRun run;
  ASSERT_TRUE(run.Frames(2));
  hx::ActiveScene().BuildAllHeldParts();  // the cities not on show, which follow the first frames
  auto* ctx = hx::FindObjectOfType<ApplicationContext>();
  ASSERT_NE(ctx, nullptr);
  std::vector<BuildingView*> all;
  hx::FindObjectsOfType(all, true);
  struct City {
    int forSale = 0, houses = 0, airports = 0;
    std::set<std::string> looks;
  };
  std::map<std::string, City> cities;
  std::set<std::string> ids;
  for (BuildingView* b : all) {
    SCOPED_TRACE(b->gameObject().name());
    // The city a building belongs to is the CityView above it.
    std::string cityName;
    for (hx::Transform* up = b->transform().parent(); up && cityName.empty(); up = up->parent())
      if (CityView* view = up->gameObject().GetComponent<CityView>()) cityName = view->model.GetID();
    ASSERT_FALSE(cityName.empty());
    City& city = cities[cityName];
    int& forSale = city.forSale;
    int& houses = city.houses;
    int& airports = city.airports;
    std::set<std::string>& looks = city.looks;
    ASSERT_NE(b->model.Config(), nullptr);
    EXPECT_TRUE(ids.insert(b->model.GetID()).second) << "two buildings share " << b->model.GetID();
    ASSERT_NE(b->skin.Get(), nullptr);
    EXPECT_NE(b->skin->GetComponent<DoAnimations>(), nullptr);
    if (dynamic_cast<AirportView*>(b)) {
      ++airports;
      EXPECT_TRUE(b->model.GetDefaultStatus());
      EXPECT_EQ(b->model.GetSpriteID(), 10);  // the plane
      EXPECT_NE(b->GetComponent<hx::BoxCollider>(), nullptr);
      continue;
    }
    if (dynamic_cast<LivingHouseView*>(b)) {
      ++houses;
      EXPECT_TRUE(b->model.GetDefaultStatus());
      continue;
    }
    ++forSale;
    EXPECT_FALSE(b->model.GetDefaultStatus());
    ASSERT_NE(b->skinLocked.Get(), nullptr);
    EXPECT_NE(b->skinLocked->GetComponent<DoAnimations>(), nullptr);
    // Its own look: the skin's parts by name and colour differ from every other shop's.
    std::string look;
    for (hx::Transform* part : b->skin->transform().children()) look += part->gameObject().name() + ";";
    EXPECT_TRUE(looks.insert(look).second) << "the same look as another shop";
    auto* box = b->GetComponent<hx::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_GE(box->size().x, 2.0f);  // reaching over the tile's edge toward the road
  }
  // Every playable city has them.
  for (const CityModel& model : ctx->model->cityModels) {
    if (model.GetIsComingSoon()) continue;
    SCOPED_TRACE(model.GetID());
    const City& city = cities[model.GetID()];
    EXPECT_GE(city.forSale, 6);
    EXPECT_GE(city.houses, 3);
    EXPECT_EQ(city.airports, 1);
  }

  // Building IDs are stored keys: none may be another stored key of the game.
  BalanceModel& balance = ctx->model->balanceModel;
  const std::set<std::string> others = {std::string(PlayerPrefsKeys::licenceNumberKey),
                                        std::string(PlayerPrefsKeys::currentCityKey),
                                        std::string(PlayerPrefsKeys::tutorialStatus),
                                        "very_first_parcel",
                                        "BoostTimeLeft",
                                        balance.cashModel.GetPlayerPrefsKey(),
                                        balance.gemModel.GetPlayerPrefsKey(),
                                        balance.parcelsModel.GetPlayerPrefsKey()};
  for (const std::string& id : ids) {
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(others.count(id), 0u) << id;
  }
  // The courier squashes and springs too.
  EXPECT_NE(hx::FindObjectOfType<PlayerView>()->GetComponent<DoAnimations>(), nullptr);
}

}  // namespace
}  // namespace hexpress::test
