#pragma once
// Gears rolling down a slope in random lanes: each child gear plays its roll clip in one of five
// lanes 2 units apart, and the gears are restarted in turn `gap` seconds apart, so with `gearCount`
// gears each one rolls again every 4 s. The roll starts whenever the component is enabled.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace eng {
class ClipPlayer;
}

class HiveSlopeGears : public eng::Component {
 public:
  static constexpr float kCycle = 4;      // seconds between two starts of one gear
  static constexpr int kLaneSpacing = 2;  // units between lanes, five lanes about the centre

  int gearCount = 6;  // gears in the cycle; the children beyond it stay still

  void OnEnable() override;

  // Seconds between the starts of two consecutive gears; 0 without gears.
  float Gap() const { return gearCount > 0 ? kCycle / float(gearCount) : 0.0f; }
  // The gears that roll: gearCount, at most the children present.
  int RollingGears() const;

 private:
  eng::Routine Roll();
  eng::ClipPlayer* GearClip(int i) const;
  void PlaceInRandomLane(int i);
};
