// Particle systems without GL, over fixed steps: bursts and rates emit exactly what they
// owe, particles die at their lifetimes, the bounds hold every particle, gravity and the
// floor pull and stop them, a full pool drops instead of growing, a seed repeats a run,
// stop actions end the object, the colour and size over life are what is drawn, and the
// packing for the renderer gives one run per system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/ParticleSystem.h"

namespace hx {
namespace {

// Drives ParticleSystem components directly on a bare Engine, with no renderer or window. Make()
// places a system on a new object, the test sets its fields, Play() or EmitAt() starts particles,
// and Run() or Simulate() advances them by kStep, 50 steps to a second. Results are then read from
// the counters, the particle array and the bounds. Settings that Awake() has to see, such as
// maxParticles, are followed by another Awake() before anything is emitted. The stop action test
// goes through engine.Frame() instead, since it checks what becomes of the objects in the scene.
constexpr float kStep = 0.02f;

class Particles : public ::testing::Test {
 protected:
  // The objects all share the name "Effect", which the stop action test relies on when it counts
  // the survivors. The scene owns them, so a returned pointer is good until its object is
  // destroyed or the engine goes.
  ParticleSystem* Make(Vec3 at = Vec3(0)) {
    GameObject* o = engine.scene().CreateObject("Effect");
    o->transform().SetPosition(at);
    auto* p = o->AddComponent<ParticleSystem>();
    return p;
  }
  static void Run(ParticleSystem& p, float seconds) {
    // Rounds rather than truncates, because neither 0.02 nor most of the durations are exact in
    // float: a quotient a hair under 15 would otherwise lose a step.
    const int steps = int(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) p.Simulate(kStep);
  }
  static bool Inside(const ParticleSystem& p, Vec3 v) {
    // The slack of 1e-4 absorbs float rounding for points lying exactly on a face of the bounds.
    const Vec3 lo = p.boundsMin() - Vec3(1e-4f), hi = p.boundsMax() + Vec3(1e-4f);
    return v.x >= lo.x && v.y >= lo.y && v.z >= lo.z && v.x <= hi.x && v.y <= hi.y && v.z <= hi.z;
  }
  // A fresh engine for each test, so scene roots and ParticleSystem::All() hold nothing from
  // another test.
  Engine engine;
};

TEST_F(Particles, EmissionCountsOverAFixedStepRun) {
  struct Case {
    const char* what;
    int32_t burst;
    float rate, duration, seconds;
    bool looping;
    uint64_t emitted;
  };
  // Burst and rate add up within the duration: 10 + 20 * 0.5 = 20. The looping case bursts at 0,
  // 1, 2 and 3 seconds within its 3.1, so 4 * 5 = 20. With no duration the rate of 100 has no time
  // to add anything to the burst of 7.
  const Case cases[] = {
      {"a burst alone", 30, 0, 1, 2, false, 30},
      {"a rate over one second", 0, 50, 1, 2, false, 50},
      {"a burst and a rate", 10, 20, 0.5f, 1, false, 20},
      {"a looping burst each second", 5, 0, 1, 3.1f, true, 20},
      {"a burst with no duration still bursts", 7, 100, 0, 1, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* p = Make();
    p->maxParticles = 1000;
    p->burstCount = c.burst;
    p->rateOverTime = c.rate;
    p->duration = c.duration;
    p->looping = c.looping;
    // Longer than the longest run of 3.1 seconds, so nothing dies and the live count must equal
    // the emitted count.
    p->lifetime = {10, 10};
    p->Awake();  // the pool for the new size
    p->Play();
    Run(*p, c.seconds);
    EXPECT_EQ(p->emittedCount(), c.emitted);
    EXPECT_EQ(p->particleCount(), c.emitted);
    EXPECT_EQ(p->isPlaying(), c.looping);
  }
}

TEST_F(Particles, ParticlesDieAtTheirLifetimes) {
  ParticleSystem* p = Make();
  p->burstCount = 40;
  p->lifetime = {0.5f, 1.0f};
  p->Play();
  // 24 steps end just short of the shortest life. The next 15 reach 0.78 seconds, in the middle of
  // the range of lives, where some of the 40 are dead and some are not.
  Run(*p, 0.48f);
  EXPECT_EQ(p->particleCount(), 40u) << "none shorter than half a second";
  Run(*p, 0.3f);
  EXPECT_GT(p->particleCount(), 0u);
  EXPECT_LT(p->particleCount(), 40u);
  for (size_t i = 0; i < p->particleCount(); ++i) {
    EXPECT_LT(p->particles()[i].age, p->particles()[i].lifetime);
    EXPECT_GE(p->particles()[i].lifetime, 0.5f);
    EXPECT_LE(p->particles()[i].lifetime, 1.0f);
  }
  // 12 more steps make 51 in total, or 1.02 seconds: one step past the longest life, which leaves
  // room for rounding in the summed ages.
  Run(*p, 0.24f);
  EXPECT_EQ(p->particleCount(), 0u) << "all gone a step after the longest life";
  EXPECT_FALSE(p->isAlive());
}

TEST_F(Particles, BoundsHoldEveryParticleAndTheConeAimsThem) {
  ParticleSystem* p = Make({3, 2, 1});
  p->burstCount = 60;
  p->lifetime = {2, 2};
  p->speed = {4, 6};
  p->coneAngle = 20;
  p->gravity = 0;
  p->startSize = {0.5f, 0.5f};
  p->Play();
  for (int step = 0; step < 25; ++step) {
    p->Simulate(kStep);
    for (size_t i = 0; i < p->particleCount(); ++i) {
      const Particle& q = p->particles()[i];
      // 0.25 is half the start size, so the bounds must hold the particle's whole extent and not
      // just its centre.
      EXPECT_TRUE(Inside(*p, q.position + Vec3(0.25f))) << "step " << step;
      EXPECT_TRUE(Inside(*p, q.position - Vec3(0.25f))) << "step " << step;
      // Within 20 degrees of straight up: the rise is at least cos 20 of the way gone.
      const Vec3 d = q.position - Vec3(3, 2, 1);
      EXPECT_GE(d.y, glm::length(d) * std::cos(20.0f * math::kDeg2Rad) - 1e-4f);
    }
  }
  // Half a second at 4 to 6 units a second, straight-ish up.
  EXPECT_GT(p->boundsMax().y, 2 + 0.5f * 4 * 0.93f);
  EXPECT_LT(p->boundsMax().y, 2 + 0.5f * 6 + 0.26f);
}

TEST_F(Particles, GravityPullsAndTheFloorStops) {
  ParticleSystem* p = Make({0, 5, 0});
  p->burstCount = 1;
  p->speed = {0, 0};
  p->lifetime = {3, 3};
  p->Play();
  Run(*p, 1);
  // Semi-implicit Euler over 50 steps: a little past half g t^2.
  const float fell = 5 - p->particles()[0].position.y;
  // Fifty steps sum to 9.81 * 0.02 * 0.02 * (50 * 51 / 2), about 5.00, against 4.905 from the
  // formula. The tolerance of 0.15 covers that gap of about 0.1.
  EXPECT_NEAR(fell, 0.5f * 9.81f, 0.15f);
  ParticleSystem* f = Make({0, 5, 0});
  f->burstCount = 10;
  f->speed = {1, 3};
  f->coneAngle = 180;
  f->lifetime = {3, 3};
  f->collideFloor = true;
  f->floorHeight = 0.25f;
  f->Play();
  // Even a particle thrown straight up at 3 reaches the floor after about 1.34 seconds, which
  // leaves more than a second to come to rest. The lifetime of 3 keeps them alive for the loop to
  // check.
  Run(*f, 2.5f);
  for (size_t i = 0; i < f->particleCount(); ++i) {
    EXPECT_FLOAT_EQ(f->particles()[i].position.y, 0.25f);
    EXPECT_LT(glm::length(f->particles()[i].velocity), 0.05f) << "landed particles come to rest";
  }
}

TEST_F(Particles, AFullPoolDropsNewParticlesAndNeverGrows) {
  ParticleSystem* p = Make();
  p->maxParticles = 16;
  p->Awake();
  p->lifetime = {5, 5};
  p->EmitAt({1, 1, 1}, 10);
  // Six of these ten fit in the pool of 16 and four are dropped. The later Emit(100) finds no room
  // at all, which brings the dropped count to 104.
  p->EmitAt({1, 1, 1}, 10);
  EXPECT_EQ(p->particleCount(), 16u);
  EXPECT_EQ(p->emittedCount(), 16u);
  EXPECT_EQ(p->droppedCount(), 4u);
  const Particle* before = p->particles();
  p->Emit(100);
  EXPECT_EQ(p->particles(), before) << "the pool is never reallocated";
  EXPECT_EQ(p->droppedCount(), 104u);
}

TEST_F(Particles, RateOverDistanceLaysATrailAlongTheWayMoved) {
  ParticleSystem* p = Make();
  p->rateOverDistance = 10;
  p->duration = 100;
  p->lifetime = {5, 5};
  // With no speed and no gravity the particles stay where they were laid, so their positions show
  // where they were emitted.
  p->speed = {0, 0};
  p->gravity = 0;
  p->maxParticles = 200;
  p->Awake();
  p->Play();
  p->Simulate(kStep);
  EXPECT_EQ(p->particleCount(), 0u) << "standing still lays nothing";
  // Each move of 0.5 owes five particles, 0.1 apart. Were they heaped at the end of the step, the
  // lowest x would be 0.5 instead of 0.1.
  for (int i = 1; i <= 10; ++i) {
    p->transform().SetPosition({0.5f * float(i), 0, 0});
    p->Simulate(kStep);
  }
  EXPECT_EQ(p->particleCount(), 50u) << "ten per unit over five units";
  float lo = 1e9f, hi = -1e9f;
  for (size_t i = 0; i < p->particleCount(); ++i) {
    lo = std::min(lo, p->particles()[i].position.x);
    hi = std::max(hi, p->particles()[i].position.x);
  }
  EXPECT_NEAR(lo, 0.1f, 1e-4f) << "spread along the way, not heaped at each step's end";
  EXPECT_NEAR(hi, 5.0f, 1e-4f);
}

TEST_F(Particles, ASeedRepeatsARun) {
  auto positions = [&](int32_t seed) {
    ParticleSystem* p = Make();
    p->seed = seed;
    p->Awake();
    p->burstCount = 20;
    p->coneAngle = 90;
    p->lifetime = {1, 2};
    p->Play();
    Run(*p, 0.5f);
    std::vector<float> out;
    // All 20 outlive the half second, so the lists are equally long and differ only by position.
    // The comparison is exact, with no tolerance: the same seed must repeat the same arithmetic.
    for (size_t i = 0; i < p->particleCount(); ++i) out.push_back(p->particles()[i].position.x);
    return out;
  };
  EXPECT_EQ(positions(7), positions(7));
  EXPECT_NE(positions(7), positions(8));
}

TEST_F(Particles, StopActionsEndTheObjectOnceTheLastParticleDies) {
  ParticleSystem* keep = Make();
  ParticleSystem* off = Make();
  off->stopAction = ParticleStopAction::Disable;
  ParticleSystem* gone = Make();
  gone->stopAction = ParticleStopAction::Destroy;
  for (ParticleSystem* p : {keep, off, gone}) {
    p->burstCount = 3;
    p->lifetime = {0.2f, 0.2f};
    p->duration = 0.1f;
    p->Play();
  }
  // A tenth of a second in, the emission time is used up but the particles are only halfway
  // through their lives, so the stop action must still wait.
  engine.Frame(0.1f);
  EXPECT_TRUE(off->enabled());
  for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
  EXPECT_TRUE(keep->enabled());
  EXPECT_FALSE(off->enabled());
  // Just `keep` is listed: a disabled system leaves All() although its object stays in the scene.
  // `gone` must not be read from here on, as its object has been destroyed.
  EXPECT_EQ(ParticleSystem::All().size(), 1u);
  EXPECT_EQ(engine.scene().Find("Effect"), &keep->gameObject());
  int left = 0;
  for (GameObject* o : engine.scene().roots()) left += o->name() == "Effect" ? 1 : 0;
  EXPECT_EQ(left, 2) << "the destroyed one is gone";
}

TEST_F(Particles, ColourAndSizeOverLifeAreWhatIsDrawn) {
  ParticleSystem* p = Make();
  p->palette = {{1, 0, 0, 1}};
  p->startColor = {1, 1, 1, 1};
  p->endColor = {0, 0, 1, 1};
  p->fadeOut = 0.5f;
  p->startSize = {2, 2};
  p->sizeOverLife = {1, 0.5f};
  p->popIn = 0.1f;
  p->lifetime = {1, 1};
  p->EmitAt(Vec3(0), 1);
  // A copy, so that its age can be set freely without stepping the system. With a lifetime of 1
  // the age is also the fraction of life gone.
  Particle q = p->particles()[0];
  // At 0.75 the size is 2 * (1 - 0.5 * 0.75) = 1.25, and red has gone three quarters of the way to
  // 0. Alpha holds at 1 until the last half of life, then falls: 0.25 left of 0.5 gives 0.5.
  struct Case {
    float age, size, red, alpha;
  };
  // popIn eases in over the first tenth: at 0.05 it is at u (2 - u) = 0.75 of 1.95.
  const Case cases[] = {{0, 0, 1, 1},
                        {0.05f, 2 * 0.975f * 0.75f, 0.95f, 1},
                        {0.5f, 1.5f, 0.5f, 1},
                        {0.75f, 1.25f, 0.25f, 0.5f},
                        {1, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    q.age = c.age;
    EXPECT_NEAR(p->SizeOf(q), c.size, 1e-4f);
    const Color col = p->ColorOf(q);
    EXPECT_NEAR(col.r, c.red, 1e-4f);
    EXPECT_NEAR(col.g, 0, 1e-4f);
    EXPECT_NEAR(col.a, c.alpha, 1e-4f);
  }
}

TEST_F(Particles, PackingGivesOneRunPerSystemWithParticles) {
  ParticleSystem* a = Make();
  ParticleSystem* b = Make({5, 0, 0});
  Make();  // no particles: no run
  a->shape = ParticleShape::Confetti;
  b->blend = ParticleBlend::Additive;
  a->EmitAt(Vec3(0), 12);
  b->EmitAt(Vec3(5, 0, 0), 3);
  a->Simulate(kStep);
  b->Simulate(kStep);
  std::vector<ParticlePass::Instance> instances;
  std::vector<ParticlePass::Run> runs;
  ParticlePass::Pack(instances, runs);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].count + runs[1].count, 15u);
  EXPECT_EQ(instances.size(), 15u);
  // Runs are matched by their system pointer, so the test does not depend on the order in which
  // Pack lists them. Shape and blend arrive as plain ints, and the field that each system leaves
  // at its default comes out as 0.
  for (const ParticlePass::Run& r : runs) {
    const bool isA = r.system == a;
    EXPECT_EQ(r.count, isA ? 12u : 3u);
    EXPECT_EQ(r.shape, isA ? 1 : 0);
    EXPECT_EQ(r.blend, isA ? 0 : 1);
    for (uint32_t i = r.first; i < r.first + r.count; ++i)
      EXPECT_TRUE(Inside(*r.system, Vec3(instances[i].positionSize)));
  }
  const size_t capacity = instances.capacity();
  ParticlePass::Pack(instances, runs);
  EXPECT_EQ(instances.capacity(), capacity) << "packing again re-uses the arrays";
}

}  // namespace
}  // namespace hx
