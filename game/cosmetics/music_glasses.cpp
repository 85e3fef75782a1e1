/*
 * Start claims the shared instance, sets up the sound and moves the second pair to the companion;
 * Update follows the volume setting, and OnDestroy undoes the claim and the move.
 */
#include "game/cosmetics/music_glasses.h"

#include "engine/audio/audio.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "game/core/music_manager.h"

TWK_COMPONENT(MusicGlasses) {
  t.field("vurezeGlasses", &MusicGlasses::vurezeGlasses);
  t.state("shouldMakeMusic", &MusicGlasses::shouldMakeMusic);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("MusicGlasses", "instance", &MusicGlasses::instance);
  return true;
}();

void MusicGlasses::Start() {
  if (!instance.get()) instance = this;
  // Decided once: a silent pair stays silent even after the playing one is gone.
  shouldMakeMusic = instance.get() == this;
  music = GetComponent<eng::AudioSource>();
  if (eng::AudioSource* a = music.get()) {
    a->volume = shouldMakeMusic ? MusicManager::GetVolumeSetting() : 0.0f;
    if (shouldMakeMusic) a->Play();
  }
  eng::Object* pair = vurezeGlasses.get();
  if (!pair) return;
  eng::Transform* grand = transform().parent() ? transform().parent()->parent() : nullptr;
  eng::Transform* head = grand ? grand->Find("body/Vureze/head") : nullptr;
  if (!head) {
    // Without a companion's head beside the wearer, the second pair is hidden instead of left on
    // the item.
    pair->SetActive(false);
    return;
  }
  pair->SetParent(&head->object(), false);
  pair->transform().setLocalPosition(eng::Vec3(0, -0.019f, -0.006f));
  pair->transform().setLocalRotation(eng::Euler(0, 180, 0));
}

void MusicGlasses::Update() {
  if (eng::AudioSource* a = music.get()) a->volume = shouldMakeMusic ? MusicManager::GetVolumeSetting() : 0.0f;
}

void MusicGlasses::OnDestroy() {
  // The moved pair now hangs under the companion's head and would outlive this item there.
  if (eng::Object* pair = vurezeGlasses.get()) eng::Destroy(pair);
  // Only the playing pair gives the tune up: a second pair's end leaves the first one playing.
  if (instance.get() == this) instance.reset();
}
