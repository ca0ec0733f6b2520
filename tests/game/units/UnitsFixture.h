// A small delivery scene built in code: the composition root with the game controller, the
// balance rules and the real pickup effect, a HUD with a radar-icon template, a courier
// with its stick, walk and trigger volume, and whatever senders, receivers, policemen,
// traps and spawn points a test asks for. Skins carry recording stand-ins for the body
// animation and the radar icon, which write each call into the log, so tests can read what
// the units asked of them in order. Physics, tweens and input run as in the game; the store
// is a real one in a temporary folder.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Record.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/ApplicationContext.h"
#include "game/economy/EffectController.h"
#include "game/units/EnemyView.h"
#include "game/units/Joystick.h"
#include "game/units/ParcelController.h"
#include "game/units/PlayerMovement.h"
#include "game/units/PlayerView.h"
#include "game/units/PolicemanView.h"
#include "game/units/ReceiverView.h"
#include "game/units/SenderView.h"
#include "game/units/UnitPartners.h"
#include "tests/support/EngineRig.h"

namespace hexpress::test {

// Writes every call into the log as "anim <skin object's parent> <call>".
class RecordingAnimation : public hx::Component, public UnitAnimationControl {
  HX_TYPE(RecordingAnimation, hx::Component)

 public:
  bool walking = false, waving = false, hasParcel = false, inShop = false;
  void OnUnitGetParcel() override { Say("get parcel"); }
  void OnUnitLostParcel() override { Say("lost parcel"); }
  void SetIsWalking(bool v) override { Flag(walking, v, "walking"); }
  void SetIsWaving(bool v) override { Flag(waving, v, "waving"); }
  void SetHasParcel(bool v) override { Flag(hasParcel, v, "has parcel"); }
  void SetIsInShop(bool v) override { Flag(inShop, v, "in shop"); }

 private:
  void Flag(bool& flag, bool v, const char* what) {
    if (flag == v) return;  // like the real one: a write that changes nothing does nothing
    flag = v;
    Say(std::string(what) + (v ? " on" : " off"));
  }
  void Say(const std::string& what) const;
};

class RecordingRadarIcon : public hx::Component, public RadarIconControl {
  HX_TYPE(RecordingRadarIcon, hx::Component)

 public:
  hx::Ref<hx::Transform> target;
  std::string text;
  hx::Ref<hx::GameObject> vis;
  void SetTarget(hx::Transform* t) override { target = t; }
  void SetIconText(const std::string& richText) override { text = richText; }
  hx::GameObject* GetGlobalVisNode() const override { return vis.Get(); }
  static void Describe(auto& t) { t.Field("vis", &RecordingRadarIcon::vis); }  // copied with the template
};

class RecordingPop : public hx::Component, public ScaleOutAnimation {
  HX_TYPE(RecordingPop, hx::Component)

 public:
  int pops = 0;
  void DoScaleOutAnimation() override { ++pops; }
};

// The records and templates of the test city, owned here as the content loader owns the
// real ones.
struct TestContent {
  TestContent();
  ~TestContent();
  hx::Template courierSkin{"test/courier_skin"}, otherCourierSkin{"test/other_courier_skin"};
  hx::Template unitSkin{"test/unit_skin"}, enemySkin{"test/enemy_skin"};
  hx::Template boxSkin{"test/box"}, envelopeSkin{"test/envelope"};
  hx::Template coinSkin{"test/coin"}, gemSkin{"test/gem"}, radarIcon{"test/radar_icon"};
  UnitConfig courier, otherCourier, sender, receiver, policeman, enemyA, enemyB;
  ParcelConfig box, envelope, stray;  // stray: a kind missing from the game's list
  CurrencyConfig cash, gems, parcels;
};

struct UnitSpec {
  std::string name;
  hx::Vec3 position{0};
  const ParcelConfig* kind = nullptr;
  bool spawnParcelOnStart = true;  // senders
  hx::Vec3 home{0};                // policemen
};

struct SceneOptions {
  std::vector<UnitSpec> senders, receivers, policemen;
  std::vector<hx::Vec3> spawnPoints{{20, 0, 20}, {-20, 0, 20}};
  std::vector<hx::Vec3> traps;
  bool spawnEnemies = true;
  bool showTutorial = false;
  bool unitFactory = true;  // the units' GameUnitFactory beside the game view
  hx::Vec3 courierAt{0, 0, 0};
  hx::Vec3 controllerAt{0, 0, 0};
};

struct TestScene {
  ApplicationContext* ctx = nullptr;
  GameController* controller = nullptr;
  GameModel* model = nullptr;
  GameView* view = nullptr;
  EffectController* effect = nullptr;
  PlayerView* courier = nullptr;
  PlayerMovement* movement = nullptr;
  Joystick* stick = nullptr;
  std::vector<SenderView*> senders;
  std::vector<ReceiverView*> receivers;
  std::vector<PolicemanView*> policemen;
  std::vector<hx::Transform*> spawnPoints;
  std::vector<hx::GameObject*> traps;
};

class UnitsFixture {
 public:
  explicit UnitsFixture(SceneOptions options = {});
  ~UnitsFixture();
  UnitsFixture(const UnitsFixture&) = delete;
  UnitsFixture& operator=(const UnitsFixture&) = delete;

  void Load();
  void Frame(float dt = 1.0f / 60);
  void Frames(int n, float dt = 1.0f / 60);
  // Frames until `done` holds or `limit` frames ran; whether it held.
  template <class F>
  bool RunUntil(F done, int limit, float dt = 1.0f / 60) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame(dt);
    }
    return done();
  }
  // A parcel flight object at the scene's top (thrown, not yet landed).
  std::vector<ParcelController*> Flights() const;
  // Root objects tagged "Currency".
  std::vector<hx::GameObject*> Pieces() const;
  std::vector<EnemyView*> Enemies() const;
  // The recording body animation of a unit's current skin.
  RecordingAnimation* AnimationOf(UnitView& unit) const;
  RecordingRadarIcon* IconOf(UnitView& unit) const;

  hx::Engine& engine() { return rig_.engine(); }
  hx::ScriptedInput& script() { return rig_.script(); }
  TestScene& s() { return scene_; }
  TestContent content;
  SceneOptions options;

 private:
  bool Build(hx::Scene& scene);

  hx::test::EngineRig rig_{"hexpress-units-test-", {.physics = true, .tweens = true}};
  TestScene scene_;
};

// Log lines (infos and errors in order) that start with `prefix`.
std::vector<std::string> Lines(const hx::LogCapture& log, const std::string& prefix);

}  // namespace hexpress::test
