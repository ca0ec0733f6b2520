// The bot rents a courier as a player does: with the gems for a rent and nothing in its hands
// it taps the HUD's shop button, swipes the carousel to the fastest courier, taps the rent
// button, and then plays on with its stick finger free: the faster courier walks and
// delivers.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Api.h"
#include "game/boosts/BoostsController.h"
#include "game/core/ApplicationContext.h"
#include "game/ui/EquipmentShopPopupWindow.h"
#include "game/units/Joystick.h"
#include "game/units/PlayerView.h"
#include "tests/support/GameRun.h"

namespace hexpress::test {
namespace {

TEST(BotRent, RentsTheFastestCourierThroughTheShopAndPlaysOn) {
  GameRun run({.seed = 2, .bot = true});
  ASSERT_TRUE(run.Frames(3));
  auto& ctx = *hx::FindObjectOfType<ApplicationContext>();
  ctx.model->balanceModel.gemModel.SetAmount(3);
  const UnitConfig* fastest = nullptr;
  for (const UnitConfig* c : ctx.globalConfigs->playerConfigs)
    if (c && (!fastest || c->speed > fastest->speed)) fastest = c;
  ASSERT_NE(fastest, nullptr);

  bool shopSeen = false;
  run.RunUntil(
      [&] {
        shopSeen = shopSeen || hx::FindObjectOfType<EquipmentShopPopupWindow>() != nullptr;
        return run.bot().rents() >= 1;
      },
      60 * 60);
  ASSERT_EQ(run.bot().rents(), 1);
  EXPECT_TRUE(shopSeen) << "through the shop, not around it";
  EXPECT_EQ(ctx.model->balanceModel.gemModel.Amount(), 0u);
  EXPECT_TRUE(hx::FindObjectOfType<BoostsController>()->isBoostNow);
  const auto& pressed = run.bot().hand().pressed();
  EXPECT_NE(std::find(pressed.begin(), pressed.end(), "ShopButton"), pressed.end());
  EXPECT_NE(std::find(pressed.begin(), pressed.end(), "RentButton"), pressed.end());

  // The shop goes, the rented courier takes over, and the stick is free to steer it.
  PlayerView& player = *ctx.view->playerView;
  run.RunUntil([&] { return player.model.Config() == fastest; }, 5 * 60);
  EXPECT_EQ(player.model.Config(), fastest);
  EXPECT_EQ(hx::FindObjectOfType<EquipmentShopPopupWindow>(), nullptr);
  const int delivered = run.bot().deliveries();
  const hx::Vec3 from = player.transform().position();
  bool steered = false;
  Joystick& stick = *hx::FindObjectOfType<Joystick>();
  run.RunUntil(
      [&] {
        steered = steered || stick.IsTouched;
        return run.bot().deliveries() > delivered;
      },
      60 * 60);
  EXPECT_TRUE(steered);
  EXPECT_GT(hx::math::Distance(player.transform().position(), from), 1.0f);
  EXPECT_GT(run.bot().deliveries(), delivered) << "it plays on";
  EXPECT_EQ(run.bot().rents(), 1) << "one rent for the gems it had";
}

}  // namespace
}  // namespace hexpress::test
