#pragma once
// Base of the pickups that fly somewhere when taken (coins to the counter, keys into the bear).
// Taking one switches its sphere collider off at once, so it is taken only once; the flight lasts
// a third of a second and shrinks it to a tenth, following a target that may move.
#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <string>

class Collectible : public eng::Component {
 public:
  std::string collectFX;  // effect template made at the player when taken
  eng::AudioClipPtr collectSound;

  virtual void CreateSound();
  virtual void OnCollected() = 0;
  // Asked again on every step of the flight.
  virtual eng::Vec3 GetCollectAnimationTargetPosition() = 0;

  void Collect();
  eng::Routine CollectAnimation();
};

// What every pickup type registers of its base: a type's registration holds its own entries
// only, and scenes set the sound and effect of a coin or key, and the bear's touch calls
// "Collect" by name.
template <class T>
void DescribeCollectible(eng::TypeBuilder<T>& t) {
  t.field("collectFX", &Collectible::collectFX);
  t.field("collectSound", &Collectible::collectSound);
  t.method("Collect", &Collectible::Collect);
}
