/*
 * Hands the player over to climbing on contact and takes it back on leaving. `playerIn` makes
 * EnterClimb run once per grab, although the trigger reports the player repeatedly. ExitClimb
 * clears the flag and disables the collider for a while; EnableCollider ends that pause.
 */
#include "game/level/pads/climbable.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "game/core/scene_names.h"
#include "game/level/level_player.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(Climbable) {
  t.state("playerIn", &Climbable::playerIn);
  t.state("coll", &Climbable::coll);
  t.method("ExitClimb", &Climbable::ExitClimb);
  t.method("EnableCollider", &Climbable::EnableCollider);
}

void Climbable::Start() { coll = GetComponent<eng::Collider>(); }

void Climbable::OnTriggerStay(eng::Collider& other) {
  if (playerIn) return;
  PlayerController* p = PlayerOfCollider(other);
  // A player rising at 1 unit/s or faster, knocked or stomping does not grab on; as this is
  // checked on every stay, the grab can still happen later in the same contact.
  if (!p || p->yVelocity >= 1 || p->isKnocked || p->isStomping) return;
  playerIn = true;
  p->EnterClimb(this);
}

void Climbable::OnTriggerExit(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  playerIn = false;
  if (PlayerController* p = PlayerOfCollider(other)) {
    // Leaving above the trigger's top edge counts as climbing over it, not as falling off the
    // side.
    const bool onTop = GetTopHeight() < other.transform().position().y;
    p->ExitClimb(onTop, onTop);
  }
}

void Climbable::ExitClimb() {
  playerIn = false;
  if (eng::Collider* c = coll.get()) c->setEnabled(false);
  Invoke("EnableCollider", 0.5f);
}

void Climbable::EnableCollider() {
  if (eng::Collider* c = coll.get()) c->setEnabled(true);
}

float Climbable::GetTopHeight() const {
  const eng::Collider* c = coll.get();
  return c ? c->bounds().Max().y : transform().position().y;
}
