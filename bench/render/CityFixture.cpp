// The benchmark city. Deterministic (a fixed hash, not the shared random source), so every
// run draws the same picture and the figures compare.
#include "bench/render/CityFixture.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace hx {

namespace {

// Mixes two coordinates and a salt into a value from 0 to 1, both ends included, since the low 24
// bits are divided by their own maximum. Unsigned arithmetic makes the overflow wrap in a defined
// way. The salt gives one cell many unrelated values: each property below uses its own, and
// reusing one would tie two properties together.
float Hash(int a, int b, int salt) {
  uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u ^ uint32_t(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffff) / float(0xffffff);
}

std::shared_ptr<Texture> ParcelTexture() {
  // Brown cardboard with a tape stripe.
  const int n = 32;
  std::vector<uint8_t> px(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // With n = 32 the stripe covers columns 14 to 18, five texels wide.
      const bool tape = std::abs(x - n / 2) < 3;
      uint8_t* p = &px[size_t(y * n + x) * 4];
      p[0] = tape ? 240 : 205;
      p[1] = tape ? 225 : 150;
      p[2] = tape ? 170 : 95;
      p[3] = 255;
    }
  return Texture::FromPixels(n, n, std::move(px));
}

// Walks to and fro along x, like the people of the city.
class Walker : public Component {
  HX_TYPE(Walker, Component)

 public:
  Vec3 origin{0};
  float phase = 0;
  void Update() override {
    // The position is computed afresh from the time rather than added up, so rounding never drifts
    // a walker away. It stays within 1.4 of its origin, and the phase keeps walkers from moving in
    // step.
    const float t = Time::TimeSinceStart() * 0.8f + phase;
    transform().SetPosition(origin + Vec3(1.4f * std::sin(t), 0, 0));
  }
};

// Glides along the street and back, as the game's camera follows the courier.
class Glide : public Component {
  HX_TYPE(Glide, Component)

 public:
  Vec3 origin{0};
  // Swings 8 units either way in about 25 seconds. Only the position changes, so the viewing angle
  // set at creation stays.
  void Update() override { transform().SetPosition(origin + Vec3(0, 0, 8 * std::sin(Time::TimeSinceStart() * 0.25f))); }
};

// The mesh name doubles as the object name, and yaw is in degrees. The renderer is returned so
// that callers can change its shadow or texture or reach its object. Nothing is counted here: each
// caller adds to the total itself.
MeshRenderer* Add(Scene& scene, const char* mesh, Vec3 pos, Vec3 scale, Color color, float yaw = 0) {
  GameObject* o = scene.CreateObject(mesh);
  o->transform().SetLocalPosition(pos);
  o->transform().SetLocalScale(scale);
  o->transform().SetLocalRotation(math::FromEuler({0, yaw, 0}));
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->color = color;
  return r;
}

}  // namespace

int BuildCity(Scene& scene) {
  // Everything is created between this call and EndBatch at the end; an early return added in
  // between would leave the batch open.
  const size_t batch = scene.BeginBatch();
  int count = 0;
  const Color grass = math::FromHex(0x8fd16a), road = math::FromHex(0xc9c3b8), plaza = math::FromHex(0xf2d98c);
  const Color walls[3] = {math::FromHex(0xf7efe2), math::FromHex(0xffb7a1), math::FromHex(0x9fd3f0)};
  const Color roofs[2] = {math::FromHex(0xe8685a), math::FromHex(0x5b8fd9)};
  const Color trunk = math::FromHex(0x9a6a44), leaves = math::FromHex(0x4fb35a), chimney = math::FromHex(0x8a8f99);
  auto parcel = ParcelTexture();

  // Hexagon ground: flat sides facing +-z, 3.2 m across corners.
  const float across = 3.2f, r = across * 0.5f;
  // Columns interlock: with r = 1.6 they are 2.4 apart, less than the 3.2 width of a hexagon, and
  // rows are about 2.77 apart. Odd columns shift by half a row to fill the notches.
  const float dx = 1.5f * r, dz = std::sqrt(3.0f) * r;
  const int cols = 24, rows = 24;
  for (int c = 0; c < cols; ++c)
    for (int k = 0; k < rows; ++k) {
      const float x = (float(c) - cols / 2) * dx;
      const float z = (float(k) - rows / 2) * dz + ((c & 1) ? dz * 0.5f : 0.0f);
      const bool isRoad = (c % 4 == 1) || (k % 5 == 2);
      // Roads win over plazas; about 8% of the remaining cells become plazas, which get trees and
      // never a house.
      const bool isPlaza = !isRoad && Hash(c, k, 1) < 0.08f;
      // Flat ground shades nothing that the camera sees: it only receives.
      Add(scene, "HexPrism", {x, -0.25f, z}, {across * 0.98f, 0.5f, across * 0.98f},
          isRoad ? road : (isPlaza ? plaza : grass))
          ->castShadows = false;
      ++count;
      if (isRoad) {
        if (Hash(c, k, 2) < 0.25f) {  // a parcel waiting on the road
          auto* p = Add(scene, "Box", {x + 0.4f, 0.2f, z - 0.3f}, {0.4f, 0.4f, 0.4f}, {1, 1, 1, 1}, Hash(c, k, 3) * 90);
          p->SetTexture(parcel);
          ++count;
        }
        // A road cell ends here, so no house or tree can block the street.
        continue;
      }
      const float h = Hash(c, k, 4);
      if (!isPlaza && h < 0.55f) {  // a house: walls, a gable roof, a door, a chimney
        const float height = 1.2f + 1.8f * Hash(c, k, 5);
        const float w = 1.5f + 0.4f * Hash(c, k, 6), d = 1.3f + 0.5f * Hash(c, k, 9);
        // Both angles line the house up with the hexagon's sides.
        const float yaw = Hash(c, k, 7) < 0.5f ? 0.0f : 60.0f;
        const Quat q = math::FromEuler({0, yaw, 0});
        // Turns an offset from the house centre by the same yaw as the parts themselves, so that
        // roof, door and chimney stay attached when the house is turned.
        auto at = [&](Vec3 local) { return Vec3(x, 0, z) + math::Rotate(q, local); };
        // The factor 2.99 rather than 3 keeps the index at 2 or less even when the hash is exactly
        // 1; the roofs do the same with 1.99.
        Add(scene, "Box", at({0, height * 0.5f, 0}), {w, height, d}, walls[int(Hash(c, k, 8) * 2.99f)], yaw);
        // The centre is half the roof's 0.8 height above the walls: walls 2.0 high carry a roof
        // from 2.0 to 2.8, overhanging 0.15 on each side.
        Add(scene, "Wedge", at({0, height + 0.4f, 0}), {w + 0.3f, 0.8f, d + 0.3f}, roofs[int(Hash(c, k, 12) * 1.99f)],
            yaw);
        // Pushed out a little so that the door's face stands 0.05 in front of the wall and does
        // not flicker against it.
        Add(scene, "Box", at({0, 0.4f, -d * 0.5f - 0.02f}), {0.4f, 0.8f, 0.06f}, trunk, yaw);
        Add(scene, "Box", at({w * 0.25f, height + 0.7f, d * 0.2f}), {0.22f, 0.6f, 0.22f}, chimney, yaw);
        count += 4;
      } else {  // trees
        for (int t = 0; t < 2; ++t) {
          // Adding t to the salts gives the two trees of a cell different places, up to 0.8 from
          // the centre on each axis.
          const float ox = (Hash(c, k, 10 + t) - 0.5f) * 1.6f, oz = (Hash(c, k, 20 + t) - 0.5f) * 1.6f;
          const float sc = 0.7f + 0.5f * Hash(c, k, 30 + t);
          Add(scene, "Cylinder", {x + ox, 0.35f * sc, z + oz}, {0.18f * sc, 0.7f * sc, 0.18f * sc}, trunk);
          Add(scene, t ? "Sphere" : "Cone", {x + ox, 1.05f * sc, z + oz}, {0.9f * sc, 1.0f * sc, 0.9f * sc}, leaves);
          count += 2;
        }
      }
    }
  // People walking the streets.
  for (int i = 0; i < 40; ++i) {
    const Vec3 at((Hash(i, 0, 40) - 0.5f) * 30, 0.5f, (Hash(i, 0, 41) - 0.5f) * 30);
    MeshRenderer* person = Add(scene, "Capsule", at, {0.45f, 0.5f, 0.45f}, math::HsvToRgb(Hash(i, 0, 42), 0.6f, 0.9f));
    auto* w = person->gameObject().AddComponent<Walker>();
    // Needed because Walker overwrites the position on every update; with the default origin
    // everyone would gather at the middle of the city.
    w->origin = at;
    w->phase = Hash(i, 0, 43) * 6.28f;
    ++count;
  }

  GameObject* sun = scene.CreateObject("Sun");
  sun->transform().SetLocalRotation(math::FromEuler({50, -35, 0}));
  sun->AddComponent<Light>();

  GameObject* cam = scene.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetLocalPosition({0.9f, 17, -13});
  cam->transform().LookAt(Vec3(0.9f, 0, 2.5f));
  // Read after the camera has been placed, since the glide swings around this point.
  cam->AddComponent<Glide>()->origin = cam->transform().position();
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 50;
  camera->farClipPlane = 200;
  scene.EndBatch(batch);
  return count;
}

}  // namespace hx
