/*
 * Fades path segments through one shared timestamp. Activate on a single segment writes the static
 * lastActivation, and every segment's Update derives its own alpha from it. The sound is separate
 * and plays only on the segment that is asked.
 */
#include "game/level/puzzles/temple_path.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "game/core/game_manager.h"

TWK_COMPONENT(TemplePath) {
  t.field("opacityCurve", &TemplePath::opacityCurve);
  t.state("startColor", &TemplePath::startColor);
  t.method("Activate", &TemplePath::Activate);
  t.method("StartSound", &TemplePath::StartSound);
}

namespace {
[[maybe_unused]] const bool registered = [] {
  eng::RegisterStatic("TemplePath", "lastActivation", &TemplePath::lastActivation);
  return true;
}();
}  // namespace

void TemplePath::Awake() {
  // An activation left from an earlier scene does not show this one's path.
  const double sceneStart = eng::Time::time() - eng::Time::timeSinceLevelLoad();
  // With the clock at 100 s and the level loaded 20 s ago, an activation at 70 s lies before the
  // start at 80 s and is forgotten.
  if (lastActivation < sceneStart) lastActivation = -std::numeric_limits<double>::infinity();
}

void TemplePath::Start() {
  if (auto* r = GetComponent<eng::Renderer>()) {
    mat = r->material();
    startColor = mat->color();
    startColor.a = 0;
    // Hides the segment until Update first writes an alpha from the curve.
    mat->setColor(startColor);
  }
  source = GetComponent<eng::AudioSource>();
}

void TemplePath::Activate() { lastActivation = eng::Time::time(); }

void TemplePath::StartSound() {
  eng::AudioSource* s = source.get();
  if (!s) return;
  if (s->isPlaying()) s->Stop();
  s->volume = GameManager::sfxVolume;
  s->Play();
}

void TemplePath::Update() {
  const double now = eng::Time::time();
  // Before any activation the sum stays minus infinity, so the test fails and the segment is left
  // hidden.
  if (!mat || !(now < lastActivation + visibleTime)) return;
  eng::Color c = startColor;
  // Two seconds after the activation the curve is read at 0.4. Nothing is written once the time is
  // up, so the last alpha stays on the material; the curve has to end near 0 for the path to
  // vanish.
  c.a = opacityCurve.Evaluate(float((now - lastActivation) / visibleTime));
  mat->setColor(c);
}
