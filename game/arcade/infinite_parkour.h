#pragma once
// The endless parkour: a course laid out part by part ahead of the bear, each part 15 steps of
// one kind, harder and better paid than the one before. Each part ends in a jump pad whose part
// trigger asks for the next part when the bear gets there. The layout is `ParkourGenerator`'s; this
// places copies of the hall's piece templates, coins and pads for it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/arcade/parkour_generator.h"

namespace eng {
class Object;
}

class InfiniteParkour : public eng::Component {
 public:
  using ParkourType = ::ParkourType;
  static inline const std::array<float, 4>& coinAmounts = ParkourGenerator::coinAmounts;

  eng::Handle<eng::Object> platform, waterBlock, verticalWall, iceBlock, rythmA, rythmB;
  ParkourType currentType = ParkourType::Normal;
  eng::Handle<eng::Object> coinsHolder, jumpPadsHolder;
  eng::Vec3 pos{0.0f};
  int difficulty = 0;

  void GenerateNextPart();
  void Reset();

  void Start() override;

 private:
  eng::Object* Template(ParkourPiece piece) const;
  void Place(const ParkourPart& part);
};
