/*
 * Takes its heading at start, then moves and spins itself each frame until the timed destroy.
 */
#include "game/level/snowball.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/game_manager.h"

TWK_COMPONENT(Snowball) {
  t.field("yVelocity", &Snowball::yVelocity);
  t.field("speed", &Snowball::speed);
  t.field("throwSound", &Snowball::throwSound);
  t.state("dir", &Snowball::dir);
}

void Snowball::Start() {
  // Kept because Update spins the object, which would turn its forward too.
  dir = transform().forward();
  if (GameManager* gm = GameManager::instance.get(); gm && throwSound)
    gm->CreateSound(throwSound, transform().position(), 160, 180, 1, 40);
  eng::Destroy(&object(), 3);
}

void Snowball::Update() {
  const float dt = eng::Time::deltaTime();
  // From 2, losing 5 a second, the ball climbs for 0.4 s before it falls.
  yVelocity -= 5 * dt;
  transform().Translate(eng::Vec3(dir.x * speed, yVelocity, dir.z * speed) * dt, true);
  transform().Rotate(eng::Vec3(100 * dt), false);
}
