#pragma once
// The factory's conveyor of parts: `clipLength` copies of one part template ride the same looping
// clip one second apart at a third of its speed, so the belt always carries evenly spaced parts.
// Parts already placed as children are reused; missing ones are made at the generator.
#include "engine/core/component.h"

#include <string>

namespace eng {
class ClipPlayer;
}

class HiveFactoryPartsGenerator : public eng::Component {
 public:
  static constexpr float kPartSpeed = 1.0f / 3.0f;  // playback speed of every part's clip

  int clipLength = 10;     // parts, one per second of the clip
  std::string partPrefab;  // template of a part, with a ClipPlayer on its root

  void OnEnable() override;

  // The clip player of part i; null when there is no such part or it has none.
  eng::ClipPlayer* PartClip(int i) const;
};
