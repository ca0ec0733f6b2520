// Trigger contacts at scale, through the whole engine: components move their transforms,
// the PhysicsWorld steps, and a component on each box counts its trigger callbacks.
//
//   hexpress-bench-triggers --n N --mode moving|playeronly|static [--steps 600]
//
// The scene, so that another engine can run the very same one:
// - The shared random source is seeded with 12345. For each of the N boxes, in order, it
//   draws x, z (uniform in [-100, 100]), a speed (uniform in [1, 4]) and a target x, z
//   (uniform in [-100, 100]). Each box is a 1x1x1 trigger at (x, 0, z) on a kinematic body.
// - The player is a 1x1x1 solid box on a kinematic body, tagged "Player", on the circle of
//   radius 60 about the origin: at step k (1-based) it stands at angle 0.5 * k / 60 rad,
//   (60 cos a, 0, 60 sin a); at set-up at angle 0.
// - Every physics step (1/60 s), boxes in order: draw f uniform in [0.5, 1.5] and move
//   towards the target by speed * dt * f; a box that would reach it lands on it and draws a
//   new target (x, then z). The player moves before the physics step as well.
// - moving: boxes meet each other and the player. playeronly: boxes meet only the player
//   (their layer ignores itself). static: boxes never move (and draw nothing per step);
//   they still meet each other and the player.
// - 600 steps after set-up, one frame each. Counted: OnTriggerEnter/OnTriggerExit calls
//   received by the boxes, split by whether the other collider is the player's; a pair of
//   boxes is counted once by each box.
//
// Prints the heap allocations per step on one line, then the RESULT line.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using hx::Vec3;

constexpr float kHalfWidth = 100;
constexpr int kBoxLayer = 1;

struct Counts {
  long boxEnter = 0, boxLeave = 0, playerEnter = 0, playerLeave = 0;
} g_counts;

Vec3 RandomPoint() {
  float x = hx::Random::Range(-kHalfWidth, kHalfWidth);
  float z = hx::Random::Range(-kHalfWidth, kHalfWidth);
  return Vec3(x, 0, z);
}

// One per box: moves it (unless told to stand still) and counts its trigger callbacks.
class Wanderer : public hx::Component {
  HX_TYPE(Wanderer, hx::Component)

 public:
  bool moving = true;
  float speed = 1;
  Vec3 target{0};
  void FixedUpdate() override {
    if (!moving) return;
    const float step = speed * hx::Time::DeltaTime() * hx::Random::Range(0.5f, 1.5f);
    hx::Transform& t = transform();
    const Vec3 p = t.position();
    const Vec3 to = target - p;
    const float d = glm::length(to);
    if (d <= step) {
      t.SetPosition(target);
      target = RandomPoint();
    } else {
      t.SetPosition(p + to * (step / d));
    }
  }
  void OnTriggerEnter(hx::Collider& other) override {
    ++(other.CompareTag("Player") ? g_counts.playerEnter : g_counts.boxEnter);
  }
  void OnTriggerExit(hx::Collider& other) override {
    ++(other.CompareTag("Player") ? g_counts.playerLeave : g_counts.boxLeave);
  }
};

class Orbiter : public hx::Component {
  HX_TYPE(Orbiter, hx::Component)

 public:
  int steps = 0;
  void FixedUpdate() override {
    const double a = 0.5 * ++steps / 60.0;
    transform().SetPosition(Vec3(static_cast<float>(60 * std::cos(a)), 0, static_cast<float>(60 * std::sin(a))));
  }
};

int Usage() {
  std::fprintf(stderr, "usage: hexpress-bench-triggers --n N --mode moving|playeronly|static [--steps 600]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int n = 1000, steps = 600;
  std::string mode = "moving";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--n")) n = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--mode")) mode = argv[i + 1];
    else if (!std::strcmp(argv[i], "--steps")) steps = std::atoi(argv[i + 1]);
    else return Usage();
  }
  if (n < 0 || steps <= 0 || (mode != "moving" && mode != "playeronly" && mode != "static")) return Usage();
  const bool moving = mode != "static";
  const float dt = 1.0f / 60;

  hx::Random::Seed(12345);
  hx::Time::SetTimeScale(1);
  hx::Time::SetFixedDeltaTime(dt);
  hx::Engine engine;
  hx::PhysicsWorld world(engine);
  if (mode == "playeronly") world.IgnoreLayerCollision(kBoxLayer, kBoxLayer);
  hx::Scene& scene = engine.scene();
  const size_t batch = scene.BeginBatch();
  for (int i = 0; i < n; ++i) {
    const Vec3 at = RandomPoint();
    const float speed = hx::Random::Range(1.0f, 4.0f);
    const Vec3 target = RandomPoint();
    hx::GameObject* box = scene.CreateObject("box");
    box->transform().SetPosition(at);
    auto* collider = box->AddComponent<hx::BoxCollider>();
    collider->SetIsTrigger(true);
    collider->SetLayer(kBoxLayer);
    box->AddComponent<hx::Rigidbody>()->SetIsKinematic(true);
    auto* w = box->AddComponent<Wanderer>();
    w->moving = moving;
    w->speed = speed;
    w->target = target;
  }
  hx::GameObject* player = scene.CreateObject("player");
  player->SetTag("Player");
  player->transform().SetPosition(Vec3(60, 0, 0));
  player->AddComponent<hx::BoxCollider>();
  player->AddComponent<hx::Rigidbody>()->SetIsKinematic(true);
  player->AddComponent<Orbiter>();
  scene.EndBatch(batch);
  // Start callbacks run on the first frame; the first step is that frame's.

  std::vector<double> ms(static_cast<size_t>(steps));
  const uint64_t allocs0 = hx::AllocCounter::Count();
  uint64_t allocsLaterHalf = 0;
  for (int i = 0; i < steps; ++i) {
    if (i == steps / 2) allocsLaterHalf = hx::AllocCounter::Count();
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(dt);
    ms[static_cast<size_t>(i)] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  const uint64_t allocs1 = hx::AllocCounter::Count();

  double total = 0;
  for (double m : ms) total += m;
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const size_t p99 = std::min(sorted.size() - 1, static_cast<size_t>(std::ceil(0.99 * sorted.size())) - 1);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);

  std::printf("allocs_per_step=%.2f allocs_per_step_second_half=%.2f\n", double(allocs1 - allocs0) / steps,
              double(allocs1 - allocsLaterHalf) / (steps - steps / 2));
  std::printf(
      "RESULT n=%d mode=%s ms_per_step=%.4f p99_ms=%.4f box_enter=%ld box_leave=%ld player_enter=%ld "
      "player_leave=%ld peak_rss_mb=%.1f\n",
      n, mode.c_str(), total / steps, sorted[p99], g_counts.boxEnter, g_counts.boxLeave, g_counts.playerEnter,
      g_counts.playerLeave, usage.ru_maxrss / 1024.0);
  return 0;
}
