// ParticleSystem: short-lived camera-facing sprites for bursts (confetti, dust, sparkles) and
// short trails. Everything a system does is set in data: how many particles a play bursts
// out, how many it emits per second or per unit its object moves, their lifetime, speed and
// direction (a cone about the object's up axis), gravity, drag, an optional floor they
// settle on, their size and colour over life (a palette picked per particle, tinted from
// a start to an end colour and faded out at the end), spin and shape.
//
// The particles live in a pool sized once from maxParticles when the system wakes; a full
// pool drops new particles (counted) rather than growing, so a running system never
// allocates. Particles are simulated in world space (a trail stays where it was laid) on the
// system's own random generator, so effects never move the game's shared random sequence.
// The renderer draws each system's particles in one instanced call, after the scene's
// transparent objects; headless runs simulate the same way and draw nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"

namespace hx {

enum class ParticleShape : int32_t { Disc, Confetti, Star, Ring };
enum class ParticleBlend : int32_t { Alpha, Additive };
// What happens once a play has ended and its last particle has died.
enum class ParticleStopAction : int32_t { None, Disable, Destroy };

inline const EnumInfo& DescribeEnum(ParticleShape*) {
  static const EnumInfo e{"ParticleShape", {{"Disc", 0}, {"Confetti", 1}, {"Star", 2}, {"Ring", 3}}};
  return e;
}
inline const EnumInfo& DescribeEnum(ParticleBlend*) {
  static const EnumInfo e{"ParticleBlend", {{"Alpha", 0}, {"Additive", 1}}};
  return e;
}
inline const EnumInfo& DescribeEnum(ParticleStopAction*) {
  static const EnumInfo e{"ParticleStopAction", {{"None", 0}, {"Disable", 1}, {"Destroy", 2}}};
  return e;
}

struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 1;       // world units across, before the size over life
  float angle = 0;      // radians about the view axis
  float spinSpeed = 0;  // radians per second
  float flip = 0;       // confetti: the turn of the paper about its own axis, radians
  float flipSpeed = 0;
  Color color;  // the palette pick
};

class ParticleSystem : public Component {
  HX_TYPE(ParticleSystem, Component)

 public:
  int32_t maxParticles = 64;     // the pool; read when the system wakes
  bool playOnAwake = false;      // play as soon as the system is enabled
  bool looping = false;          // a play starts over when its duration ends (with its burst)
  float duration = 1;            // seconds a play emits over time
  int32_t burstCount = 0;        // particles at the start of each play
  float rateOverTime = 0;        // particles per second while playing
  float rateOverDistance = 0;    // particles per world unit the object moves while playing
  Vec2 lifetime{1, 1};           // seconds, uniform between the two
  Vec2 speed{1, 2};              // world units per second at birth
  float coneAngle = 30;          // degrees off the object's up axis; 180 sends them all round
  float radius = 0;              // particles are born within this distance of the emission point
  Vec3 radiusScale{1, 1, 1};     // stretches that ball along world x, y, z (0 on y: a flat disc)
  float gravity = 1;             // times 9.81 units per second squared, downward
  float drag = 0;                // fraction of the speed lost per second (exponential)
  bool collideFloor = false;     // particles stop falling at floorHeight and slide to rest
  float floorHeight = 0;         // world y
  Vec2 startSize{0.2f, 0.2f};    // world units, uniform between the two
  Vec2 sizeOverLife{1, 1};       // multipliers at birth and at death, linear between
  float popIn = 0;               // fraction of the life spent growing from nothing
  Color startColor{1, 1, 1, 1};  // tints the palette colour at birth...
  Color endColor{1, 1, 1, 1};    // ...and at death, linear between
  float fadeOut = 0.3f;          // fraction of the life at its end over which alpha fades
  std::vector<Color> palette;    // one picked per particle; empty: white
  Vec2 spin{0, 0};               // degrees per second, uniform between the two
  ParticleShape shape = ParticleShape::Disc;
  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleStopAction stopAction = ParticleStopAction::None;
  int32_t seed = 0;  // of the system's own random generator; 0 picks one per system

  static void Describe(auto& t) {
    Component::Describe(t);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("burstCount", &ParticleSystem::burstCount);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("rateOverDistance", &ParticleSystem::rateOverDistance);
    t.Field("lifetime", &ParticleSystem::lifetime);
    t.Field("speed", &ParticleSystem::speed);
    t.Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("radius", &ParticleSystem::radius);
    t.Field("radiusScale", &ParticleSystem::radiusScale);
    t.Field("gravity", &ParticleSystem::gravity);
    t.Field("drag", &ParticleSystem::drag);
    t.Field("collideFloor", &ParticleSystem::collideFloor);
    t.Field("floorHeight", &ParticleSystem::floorHeight);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("sizeOverLife", &ParticleSystem::sizeOverLife);
    t.Field("popIn", &ParticleSystem::popIn);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("fadeOut", &ParticleSystem::fadeOut);
    t.Field("palette", &ParticleSystem::palette);
    t.Field("spin", &ParticleSystem::spin);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("blend", &ParticleSystem::blend);
    t.Field("stopAction", &ParticleSystem::stopAction);
    t.Field("seed", &ParticleSystem::seed);
  }

  // Starts a play: the burst now, then emission over time and distance for `duration`.
  void Play();
  // Ends emission; live particles run out their lives unless `clear`.
  void Stop(bool clear = false);
  // Kills every live particle.
  void Clear();
  // `count` particles from the object's position, aimed by its rotation.
  void Emit(int32_t count);
  // `count` particles from `position`, aimed by the object's rotation: one system serves
  // bursts anywhere in the world without being moved (or copied).
  void EmitAt(Vec3 position, int32_t count);
  // Advances every particle and the emission by `dt` seconds. Update calls it with the
  // frame time; tests call it with fixed steps.
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  // Playing or with particles left.
  bool isAlive() const { return playing_ || count_ > 0; }
  size_t particleCount() const { return count_; }
  const Particle* particles() const { return pool_.data(); }
  // Particles born since the system woke, and those lost to a full pool.
  uint64_t emittedCount() const { return emitted_; }
  uint64_t droppedCount() const { return dropped_; }
  // World box around the live particles' centres, widened by their largest size; empty
  // (min above max) without particles. As of the last Simulate or emission.
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }
  // Size and colour of a particle at its current age, as drawn.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  // Enabled systems on active objects; the index changes as others come and go.
  static const std::vector<ParticleSystem*>& All();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void EnsurePool();
  void Spawn(Vec3 origin, const Quat& rotation);
  float Random01();
  float Range(Vec2 r) { return r.x + (r.y - r.x) * Random01(); }
  void GrowBounds(const Particle& p);
  void ResetBounds();

  std::vector<Particle> pool_;  // capacity fixed at wake-up; the first count_ are live
  size_t count_ = 0;
  bool playing_ = false;
  float playTime_ = 0;
  float overTimeDebt_ = 0;      // fractional particles owed to the rate over time
  float overDistanceDebt_ = 0;  // the same for the rate over distance
  Vec3 lastPosition_{0};
  uint32_t random_ = 1;
  uint64_t emitted_ = 0, dropped_ = 0;
  Vec3 boundsMin_{1}, boundsMax_{-1};
  EnabledList<ParticleSystem>::Slot enabled_;
};

}  // namespace hx
