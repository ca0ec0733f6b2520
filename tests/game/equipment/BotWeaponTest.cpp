// The courier's weapon in the real game: the automatic player on the first city, headless,
// with a fixed seed. The courier carries the scene's weapon from the start, and enemies that
// chase it die by its bullets (away from the traps), as the log shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/app/App.h"
#include "engine/core/Api.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/RegisterGameTypes.h"
#include "game/bot/Bot.h"
#include "game/core/ApplicationContext.h"
#include "game/equipment/BulletFlight.h"
#include "game/equipment/CourierEquipment.h"
#include "game/units/EnemyView.h"

namespace hexpress::test {
namespace {

TEST(BotWeapon, EnemiesChasingTheCourierDieByItsBullets) {
  const auto dir = std::filesystem::temp_directory_path() / ("hexpress-bot-weapon-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Goes after the app (declared before it), which closes the store in its folder first.
  struct RemoveAtEnd {
    std::filesystem::path path;
    ~RemoveAtEnd() { std::filesystem::remove_all(path); }
  } removeAtEnd{dir};
  hx::App app;
  hx::AppOptions& o = app.options();
  o.headless = true;
  o.frames = 1000000;
  o.seed = 1;
  o.seedSet = true;
  o.dataDir = dir.string();
  o.contentDir = std::string(HX_SOURCE_DIR) + "/content";
  Bot bot;
  bot.verbose = false;
  app.OnSetUp([] { RegisterGameTypes(); });
  app.OnFrame([&] {
    if (hx::InputSystem* input = hx::InputSystem::Get(); input && input->source() != &bot.input())
      input->SetSource(&bot.input());
    bot.Step();
  });
  ASSERT_TRUE(app.SetUp());
  hx::LogCapture log(false);

  auto* equipment = hx::FindObjectOfType<CourierEquipment>();
  ASSERT_NE(equipment, nullptr);
  // The traps of the scene (bullets are tagged "Trap" too, but fly).
  std::vector<hx::Vec3> traps;
  std::vector<hx::BoxCollider*> boxes;
  hx::FindObjectsOfType(boxes);
  for (hx::BoxCollider* box : boxes)
    if (box->CompareTag("Trap") && !box->GetComponent<BulletFlight>()) traps.push_back(box->transform().position());
  ASSERT_FALSE(traps.empty());

  std::set<const EnemyView*> seenDead;
  int byBullet = 0, byTrap = 0;
  std::vector<EnemyView*> enemies;
  for (int frame = 0; frame < 60 * 120 && byBullet < 3 && app.Tick(); ++frame) {
    enemies.clear();
    hx::FindObjectsOfType(enemies);
    for (EnemyView* enemy : enemies) {
      if (!enemy->model.GetIsDead() || !seenDead.insert(enemy).second) continue;
      float nearest = 1e9f;
      for (hx::Vec3 t : traps) nearest = std::min(nearest, glm::distance(t, enemy->transform().position()));
      ++(nearest > 1.5f ? byBullet : byTrap);
    }
  }
  RecordProperty("killed_by_bullets", byBullet);
  RecordProperty("killed_by_traps", byTrap);
  EXPECT_GE(byBullet, 3);
  EXPECT_GE(log.Count("WeaponView. UpdateView: blaster"), 1u);
  int deathLines = 0;
  for (const auto& line : log.Lines())
    if (line.text.starts_with("UnitModel. enemy_") && line.text.ends_with(" is Dead.")) ++deathLines;
  EXPECT_GE(deathLines, byBullet);
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});
  ASSERT_NE(equipment->GetWeaponView(), nullptr);
  EXPECT_GT(equipment->GetWeaponView()->GetFireTimer(), 0);
}

}  // namespace
}  // namespace hexpress::test
