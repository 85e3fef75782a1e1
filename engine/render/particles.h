#pragma once
// Particle systems: camera-facing billboards emitted over time, over distance moved and in
// bursts, simulated on the CPU in the render step (headless too, so tests read counts and
// positions). Randomness comes from the system's own generator, so a scene repeats exactly.
#include "engine/math/curve.h"
#include "engine/math/random.h"
#include "engine/render/components.h"

#include <cstdint>
#include <vector>

namespace eng {

// A value drawn uniformly between two constants for each particle (equal ends: a constant).
// Data: a number or [min, max].
struct ParticleRange {
  float min = 0.0f, max = 0.0f;
  ParticleRange() = default;
  ParticleRange(float v) : min(v), max(v) {}  // NOLINT: a plain number is a constant
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}
  float Draw(Rng& rng) const { return min == max ? min : rng.Range(min, max); }
  friend bool operator==(const ParticleRange&, const ParticleRange&) = default;
};
void to_json(nlohmann::json& j, const ParticleRange& r);
void from_json(const nlohmann::json& j, ParticleRange& r);

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle, 0 up to the duration
  int count = 10;
  static void Describe(RecordBuilder<ParticleBurst>& b);
};

// Where new particles start and which way they fly, in the emitter's own axes.
enum class ParticleShape {
  Sphere,  // anywhere inside `radius`, flying outwards
  Cone,    // from a disc of `radius` facing +z, flying within `angle` degrees of +z
  Box,     // anywhere inside `boxSize` (centred), flying along +z
};

enum class ParticleSpace {
  Local,  // particles move with the emitter's transform (position, rotation and scale)
  World,  // particles stay where they were emitted when the emitter moves
};

struct Particle {
  Vec3 position{0.0f};  // in the simulation space
  Vec3 velocity{0.0f};  // units per second, same space
  float age = 0.0f;     // seconds
  float lifetime = 1.0f;
  float size = 1.0f;    // start size, metres across
  Color color = Color::White();  // start colour
};

class ParticleSystem : public Renderer {
 public:
  // Main.
  float duration = 5.0f;  // seconds of one cycle (at least 0.05)
  bool looping = true;    // false: emission ends after one cycle; live particles run out
  bool playOnAwake = true;
  ParticleRange startLifetime = 5.0f;  // seconds
  ParticleRange startSpeed = 5.0f;     // units per second
  ParticleRange startSize = 1.0f;      // metres
  Color startColor = Color::White();
  float gravityModifier = 0.0f;        // times Physics::gravity()
  ParticleSpace simulationSpace = ParticleSpace::Local;
  bool useUnscaledTime = false;        // run on unscaled time: alive while the time scale is 0
  int maxParticles = 1000;
  std::uint32_t randomSeed = 0;        // 0: from the object's name and where it first emits

  // Emission.
  float rateOverTime = 10.0f;     // particles per second while playing
  float rateOverDistance = 0.0f;  // particles per unit the emitter moves while playing
  std::vector<ParticleBurst> bursts;

  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float radius = 1.0f;
  float angle = 25.0f;  // cone half-angle, degrees
  Vec3 boxSize{1.0f};

  // Over lifetime, by age / lifetime. The gradient multiplies the start colour (no keys: white);
  // the curve multiplies the start size (no keys: 1).
  Gradient colorOverLifetime;
  Curve sizeOverLifetime;

  // Starts emitting from the beginning of a cycle; nothing when already playing.
  void Play();
  // Ends emission; live particles run out their lifetimes unless clear is set.
  void Stop(bool clear = false);
  // Removes every live particle; emission carries on.
  void Clear();
  // Emits count particles at once, playing or not (up to maxParticles).
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // A particle's position in world space.
  Vec3 WorldPosition(const Particle& p) const;

  Bounds bounds() const override { return bounds_; }
  // Billboards facing the camera, one quad (4 vertices, 2 triangles) a particle, in world space.
  bool BuildGeometry(const Vec3& camPos, const Quat& camRot, Mesh& out) const override;

  void Awake() override;

 protected:
  void Advance(float dt) override;
  bool advances() const override { return true; }
  MaterialRef defaultMaterial() const override;

 private:
  void Seed();
  void Spawn(int count, const Vec3& fromWorld, bool spread);
  void UpdateBounds();

  std::vector<Particle> particles_;
  Rng rng_;
  bool seeded_ = false;
  bool playing_ = false;
  bool haveLastPos_ = false;
  Vec3 lastPos_{0.0f};     // emitter's world position at the last step
  float cycleTime_ = 0.0f;
  float owed_ = 0.0f;      // fraction of a particle owed by the rates
  Bounds bounds_;
};

}  // namespace eng
