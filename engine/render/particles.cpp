/*
 * Simulates particles on the CPU and builds a camera-facing quad for each. Advance is the step: it
 * ages and moves the living particles, works out how many new ones are due, and has Spawn create
 * them. Emit calls Spawn directly and works whether or not the system is playing. Spawn does not
 * refresh the cached bounds, so its callers finish with UpdateBounds. Positions and velocities are
 * in world or object space according to simulationSpace, and each reader of them has to make that
 * distinction.
 */
#include "engine/render/particles.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/math/json.h"
#include "engine/math/json_checks.h"
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace eng {

namespace {

// Shortest cycle allowed. Together with kMaxStep it keeps one step to about 6.7 cycles of the
// emission loop.
constexpr float kMinDuration = 0.05f;
// A long stall must not owe a flood of particles (the game clock caps its frame time alike).
constexpr float kMaxStep = 1.0f / 3.0f;

// Passing an earlier result as h continues the hash over a second block, which is how Seed joins
// name and position.
std::uint32_t Fnv(const void* data, std::size_t n, std::uint32_t h = 2166136261u) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

// A soft round dot: the default particle picture.
TextureRef DotTexture() {
  static const TextureRef tex = [] {
    const int n = 32;
    auto t = std::make_shared<Texture>(n, n);
    t->name = "Default-Particle";
    t->repeat = false;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // The half-pixel shift samples pixel centres, so the dot is symmetric.
        const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        const float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
        // A smooth falloff: halfway out a is 0.5 and so is the alpha, at three quarters a is 0.25
        // and the alpha about 0.16, and the corners are clamped to 0.
        t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
      }
    return t;
  }();
  return tex;
}

}  // namespace

// A range with equal ends is written as a plain number; from_json accepts both forms.
void to_json(nlohmann::json& j, const ParticleRange& r) {
  if (r.min == r.max) j = r.min;
  else j = nlohmann::json::array({r.min, r.max});
}

void from_json(const nlohmann::json& j, ParticleRange& r) {
  if (j.is_number()) {
    r = ParticleRange(json_check::FiniteNumber(j, "a particle value"));
  } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    r = ParticleRange(json_check::FiniteNumber(j[0], "a particle minimum"), json_check::FiniteNumber(j[1], "a particle maximum"));
  } else {
    throw std::runtime_error("expected a number or [min, max]");
  }
}

void ParticleBurst::Describe(RecordBuilder<ParticleBurst>& b) {
  b.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

MaterialRef ParticleSystem::defaultMaterial() const {
  static const MaterialRef m = [] {
    auto mat = std::make_shared<Material>("Particles");
    mat->name = "Default-Particle";
    mat->blend = BlendMode::Transparent;
    mat->renderQueue = 3000;
    mat->setMainTexture(DotTexture());
    return mat;
  }();
  return m;
}

void ParticleSystem::Awake() {
  Renderer::Awake();
  UpdateBounds();
  if (playOnAwake) Play();
}

// Runs at the first spawn, not in Awake, so a seed, name or position set before then still counts.
// It runs once: playing again continues the random sequence instead of repeating it.
void ParticleSystem::Seed() {
  if (seeded_) return;
  seeded_ = true;
  std::uint32_t s = randomSeed;
  if (s == 0) {
    // Copies of one effect made at different places get different patterns, the same each run.
    const std::string& n = name();
    const Vec3 p = transform().position();
    s = Fnv(n.data(), n.size());
    s = Fnv(&p, sizeof p, s);
  }
  rng_.Seed(s);
}

// Does nothing while already playing. Living particles are kept, and nothing appears until the
// next Advance, which is also when a burst at time 0 fires.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0.0f;
  owed_ = 0.0f;
  // Distance counts from where the next step finds the emitter: moving an emitter and then
  // playing it must not emit along the jump.
  haveLastPos_ = false;
}

// Without clear, emission ends but the living particles go on moving and ageing in Advance until
// their time is up.
void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
  UpdateBounds();
}

void ParticleSystem::Emit(int count) {
  Spawn(count, transform().position(), false);
  UpdateBounds();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.position : TransformPoint(transform().localToWorld(), p.position);
}

void ParticleSystem::Spawn(int count, const Vec3& fromWorld, bool spread) {
  // Trims the request to the free room: with 95 alive and a limit of 100, a request for 20 gives
  // 5. A limit lowered below the living count makes this negative, and nothing is removed.
  count = std::min(count, std::max(0, maxParticles) - particleCount());
  if (count <= 0) return;
  Seed();
  const Mat4 l2w = transform().localToWorld();
  const Quat rot = transform().rotation();
  const Vec3 here = transform().position();
  // Stops at 89 degrees because the tangent grows without bound towards 90.
  const float tanAngle = std::tan(glm::radians(Clamp(angle, 0.0f, 89.0f)));
  for (int i = 0; i < count; ++i) {
    Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    switch (shape) {
      case ParticleShape::Sphere:
        dir = rng_.OnUnitSphere();
        pos = dir * (radius * rng_.Value());
        break;
      case ParticleShape::Cone: {
        // The same point in the disc sets both place and tilt: the centre goes straight ahead, and
        // a point at the rim leans by the full angle. At 45 degrees, u = (1, 0) gives the
        // direction (1, 0, 1) before normalising.
        const Vec2 u = rng_.InsideUnitCircle();
        pos = Vec3(u * radius, 0.0f);
        dir = SafeNormalize(Vec3(u * tanAngle, 1.0f));
        break;
      }
      case ParticleShape::Box:
        pos = Vec3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) * boxSize;
        break;
    }
    Particle p;
    // The floor keeps age / lifetime in BuildGeometry from dividing by 0. Changing the order of
    // these draws changes the pattern a given seed produces.
    p.lifetime = std::max(1e-3f, startLifetime.Draw(rng_));
    const float speed = startSpeed.Draw(rng_);
    p.size = std::max(0.0f, startSize.Draw(rng_));
    p.color = startColor;
    if (simulationSpace == ParticleSpace::World) {
      // Spread along the path moved this step, so a fast emitter leaves an even trail.
      const Vec3 origin = spread ? LerpUnclamped(fromWorld, here, (i + 1.0f) / count) - here : Vec3(0.0f);
      // The matrix already places pos at the emitter's present position, so origin is just an
      // offset back along the path. Moving from x = 0 to 4 with 4 particles gives offsets -3, -2,
      // -1 and 0, hence x = 1, 2, 3 and 4.
      p.position = TransformPoint(l2w, pos) + origin;
      p.velocity = rot * dir * speed;
    } else {
      p.position = pos;
      p.velocity = dir * speed;
    }
    particles_.push_back(p);
  }
}

// Living particles move before new ones are spawned, so a new particle starts at age 0 where it
// was placed. The last position is recorded even while stopped, and a step of 0 still counts
// distance travelled.
void ParticleSystem::Advance(float dt) {
  const float step = std::clamp(useUnscaledTime ? Time::unscaledDeltaTime() : dt, 0.0f, kMaxStep);
  const Vec3 here = transform().position();
  const Vec3 from = haveLastPos_ ? lastPos_ : here;
  lastPos_ = here;
  haveLastPos_ = true;

  if (step > 0.0f && !particles_.empty()) {
    Vec3 g = Physics::gravity() * gravityModifier;
    // Local velocities are in object space, so world gravity has to be turned into that space
    // before it is added.
    if (simulationSpace == ParticleSpace::Local) g = InverseTransformVector(transform().localToWorld(), g);
    for (Particle& p : particles_) {
      p.age += step;
      // Velocity changes before position, so gravity already acts in the particle's first step.
      p.velocity += g * step;
      p.position += p.velocity * step;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  }

  if (playing_) {
    const float dur = std::max(kMinDuration, duration);
    float left = step;
    int count = 0;
    owed_ += std::max(0.0f, rateOverDistance) * glm::length(here - from);
    // One pass a cycle crossed; the bound only matters for a tiny duration and a long step.
    for (int guard = 0; left > 0.0f && playing_ && guard < 64; ++guard) {
      // Each pass covers the stretch from a up to but not including b, so a burst on a boundary
      // fires once. With a cycle of 1, a time of 0.9 and a step of 0.3, the first pass covers 0.9
      // to 1 and the second 0 to 0.2, where a burst at 0 fires again.
      const float a = cycleTime_;
      const float b = std::min(dur, a + left);
      left -= b - a;
      owed_ += std::max(0.0f, rateOverTime) * (b - a);
      for (const ParticleBurst& burst : bursts)
        if (burst.time >= a && burst.time < b) count += std::max(0, burst.count);
      cycleTime_ = b;
      if (b >= dur) {
        if (looping) cycleTime_ = 0.0f;
        else playing_ = false;
      }
    }
    // Whole particles are emitted; the fraction carries to the next step. The slack absorbs the
    // rounding of many small steps (10 a second for one second is 10, not 9).
    const float whole = std::floor(owed_ + 1e-3f);
    // The slack can round up past what is owed: 2.9995 emits 3 and would leave -0.0005, so the
    // rest is held at 0. What Spawn then refuses for lack of room is not owed again.
    owed_ = std::max(0.0f, owed_ - whole);
    // Capped before the cast, since converting a float beyond the range of int is undefined.
    count += static_cast<int>(std::min(whole, 1e6f));
    Spawn(count, from, true);
  }
  UpdateBounds();
}

// Must run after particles_ changes, because bounds_ is stored and not derived on demand. An empty
// system gets a box of no size at the emitter.
void ParticleSystem::UpdateBounds() {
  if (particles_.empty()) {
    bounds_ = Bounds(transform().position(), Vec3(0.0f));
    return;
  }
  float maxSize = 0.0f;
  Bounds b(WorldPosition(particles_.front()), Vec3(0.0f));
  const bool local = simulationSpace == ParticleSpace::Local;
  const Mat4 l2w = transform().localToWorld();
  for (const Particle& p : particles_) {
    b.Encapsulate(local ? TransformPoint(l2w, p.position) : p.position);
    maxSize = std::max(maxSize, p.size);
  }
  // Starts at 1 so that a curve whose keys all lie below 1 does not shrink the margin; one with a
  // key at 3 triples it.
  float growth = 1.0f;
  for (const Keyframe& k : sizeOverLifetime.Keys()) growth = std::max(growth, k.value);
  b.Expand(maxSize * growth);
  bounds_ = b;
}

bool ParticleSystem::BuildGeometry(const Vec3& camPos, const Quat& camRot, Mesh& out) const {
  (void)camPos;
  if (particles_.empty()) return false;
  // All quads share the camera's axes and lie parallel to its view plane, which is why the
  // camera's position is not needed.
  const Vec3 right = camRot * Vec3(1, 0, 0), up = camRot * Vec3(0, 1, 0), back = camRot * Vec3(0, 0, -1);
  const bool local = simulationSpace == ParticleSpace::Local;
  const Mat4 l2w = transform().localToWorld();
  const bool sizeCurve = sizeOverLifetime.KeyCount() > 0;
  const std::size_t n = particles_.size();
  out.vertices.reserve(out.vertices.size() + n * 4);
  out.normals.reserve(out.normals.size() + n * 4);
  out.uv.reserve(out.uv.size() + n * 4);
  out.colors.reserve(out.colors.size() + n * 4);
  out.triangles.reserve(out.triangles.size() + n * 6);
  for (const Particle& p : particles_) {
    // Life as a fraction from 0 to 1: a particle aged 0.5 with a lifetime of 2 reads the curves at
    // 0.25.
    const float f = Clamp01(p.age / p.lifetime);
    const float h = 0.5f * p.size * (sizeCurve ? sizeOverLifetime.Evaluate(f) : 1.0f);
    const Color c = p.color * colorOverLifetime.Evaluate(f);
    const Vec3 centre = local ? TransformPoint(l2w, p.position) : p.position;
    // Taken from the mesh's present size, so quads can be appended to geometry already there.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // Bottom-left, top-left, top-right, bottom-right: clockwise as seen by the camera.
    out.vertices.push_back(centre + (-right - up) * h);
    out.vertices.push_back(centre + (-right + up) * h);
    out.vertices.push_back(centre + (right + up) * h);
    out.vertices.push_back(centre + (right - up) * h);
    out.uv.insert(out.uv.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
    for (int k = 0; k < 4; ++k) {
      out.normals.push_back(back);
      out.colors.push_back(c);
    }
    out.triangles.insert(out.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return true;
}

TWK_COMPONENT(ParticleSystem) {
  // Callable by name from animation events and scene bindings.
  t.method("Play", &ParticleSystem::Play)
      .method("Stop", &ParticleSystem::Stop)
      .method("Clear", &ParticleSystem::Clear)
      .method("Emit", &ParticleSystem::Emit);
  // The strings are the names used in data and need not match the members: sharedMaterials goes by
  // "materials".
  t.field("materials", &ParticleSystem::sharedMaterials)
      .field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("randomSeed", &ParticleSystem::randomSeed)
      .field("rateOverTime", &ParticleSystem::rateOverTime)
      .field("rateOverDistance", &ParticleSystem::rateOverDistance)
      .field("bursts", &ParticleSystem::bursts)
      .field("shape", &ParticleSystem::shape)
      .field("radius", &ParticleSystem::radius)
      .field("angle", &ParticleSystem::angle)
      .field("boxSize", &ParticleSystem::boxSize)
      .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
}

}  // namespace eng
