/*
 * Fills the belt up to clipLength children whenever the component is enabled, then starts each
 * part's clip at its own time.
 */
#include "game/hive/hive_factory_parts_generator.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

TWK_COMPONENT(HiveFactoryPartsGenerator) {
  t.field("clipLength", &HiveFactoryPartsGenerator::clipLength).field("partPrefab", &HiveFactoryPartsGenerator::partPrefab);
}

void HiveFactoryPartsGenerator::OnEnable() {
  for (int i = 0; i < clipLength; ++i) {
    // Counting children makes enabling repeatable: with 3 parts placed and clipLength 10, parts 3
    // to 9 are made, and the next enable makes none.
    if (object().childCount() <= i) {
      if (partPrefab.empty() ||
          !eng::World().Instantiate(partPrefab, transform().position(), transform().rotation(), &object())) {
        eng::log::Warn("{}: no part template '{}': the conveyor carries {} parts", object().path(), partPrefab, i);
        // Later indices would lack a child too, so the loop ends; the parts before i are already
        // running.
        return;
      }
    }
    eng::ClipPlayer* clip = PartClip(i);
    if (!clip) {
      eng::log::Warn("{}: part {} has no clip player", object().path(), i);
      continue;
    }
    // Play first: it loads and selects the clip (and would rewind a stopped one), then the time
    // spreads the parts along the loop.
    clip->Play();
    // Part 3 starts 3 clip seconds in; at a third of the speed, neighbours pass a point 3 real
    // seconds apart.
    clip->setTime(float(i));
    clip->setSpeed(kPartSpeed);
  }
}

eng::ClipPlayer* HiveFactoryPartsGenerator::PartClip(int i) const {
  if (i < 0 || i >= object().childCount()) return nullptr;
  return object().child(i)->GetComponent<eng::ClipPlayer>();
}
