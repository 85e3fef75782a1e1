#pragma once
// A giant caterpillar crawling a looped path of points with forks (every even point has two
// successors). The head steers; each body segment follows the head's trail through a ring buffer
// of past head positions, wiggles, hops in a wave that runs down its body every 3 s and rises
// toward the bear close by. Segments (tagged "Damage") hurt the bear; a stomp on a segment or
// standing on one costs one of its 3 hit points, throws the bear off and makes it race for a
// second. The third hit bursts it segment by segment; a pillar rises and a shot plays.
//
// Layout: child 0 the head, children 1 and 2 the first body segments (the rest are copies of
// child 2 made on the first frame); each segment's child 0 is its model. It moves its transforms
// directly, without a motor or bodies.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "game/cinematics/cinematic.h"

#include <string>
#include <vector>

namespace eng {
class Animator;
}
class CaterpillarPart;

class CaterpillarAI : public eng::Component {
 public:
  std::vector<eng::Vec3> _positionHistory;
  int _historyIndex = 0;              // slot the next head position is written to
  int _historySize = 32;              // 3 x caterpillarSize + 2
  eng::Handle<eng::Object> _head;
  int caterpillarSize = 10;           // body segments
  float moveSpeed = 10;               // units/s
  float damagedMoveSpeed = 20;        // units/s in the second after a hit
  float jumpHeight = 3;               // units: the hop wave and the rise near the bear
  float _jumpTime = 0;                // game time the current hop wave started
  std::vector<eng::Handle<CaterpillarPart>> _parts;
  std::vector<eng::Vec3> pathPoints;  // world points
  int nextPoint = 0;
  bool canBeDamaged = true;
  static constexpr float DAMAGE_COOLDOWN = 1.0f;  // seconds
  int health = 3;
  Cinematic deathCinematic;
  std::string smokeParticles;         // template made where a segment bursts
  eng::Handle<eng::Animator> deathActivatedPillar;  // bool "active"
  eng::Color firstDamageColor{1, 0.6f, 0.2f, 1};
  eng::Color secondDamageColor{1, 0.2f, 0.2f, 1};
  eng::MaterialRef bodyMaterial, hairMaterial;  // given to every segment, so tinted as a whole

  static constexpr float kHistoryStep = 0.6f;   // squared distance the head moves per entry
  static constexpr float kWavePeriod = 3;       // seconds between hop waves
  static constexpr float kRiseRange = 200;      // squared distance to the bear of a rising segment
  static constexpr float kSegmentGap = 2;       // units, the most between neighbours

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  // Shows the hidden caterpillar (bound to the scene's zone event).
  void Appear();
  // One hit; ignored during the second after a hit and while dying.
  void Damage();
  void SetMoveSpeed(float speed);
  // The history entry k steps back (1: the newest).
  eng::Vec3 History(int k) const;
  eng::Routine HitRoutine();
  eng::Routine DeathRoutine();

 private:
  void TagSegments(const std::string& tag);
  // Every segment's model draws with the body material and its tufts with the hair material.
  void ShareMaterials();
  // Tints both materials; white restores their authored colours.
  void Tint(const eng::Color& c);
  void PlaceSegment(int i);
  float HopAt(float t) const;
  eng::Color bodyColor_{1, 1, 1, 1}, hairColor_{1, 1, 1, 1};
  bool started_ = false;
};
