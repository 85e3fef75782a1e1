/*
 * Runs a `ParkourGenerator` one part at a time and turns each part it returns into scene objects.
 * The cursor, difficulty and type live in this component between parts: they are copied into a
 * fresh generator and copied back afterwards. `Reset` clears the earlier course and lays the first
 * two parts. Child 0 of the coin holder and of the pad holder is the original that copies are made
 * from, so it has to survive every clearing.
 */
#include "game/arcade/infinite_parkour.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "game/core/coins_manager.h"
#include "game/core/scene_names.h"

TWK_COMPONENT(InfiniteParkour) {
  t.field("platform", &InfiniteParkour::platform);
  t.field("waterBlock", &InfiniteParkour::waterBlock);
  t.field("verticalWall", &InfiniteParkour::verticalWall);
  t.field("iceBlock", &InfiniteParkour::iceBlock);
  t.field("rythmA", &InfiniteParkour::rythmA);
  t.field("rythmB", &InfiniteParkour::rythmB);
  t.state("currentType", &InfiniteParkour::currentType);
  t.state("pos", &InfiniteParkour::pos);
  t.state("difficulty", &InfiniteParkour::difficulty);
  t.method("GenerateNextPart", &InfiniteParkour::GenerateNextPart);
  t.method("Reset", &InfiniteParkour::Reset);
}

void InfiniteParkour::Start() {
  coinsHolder = eng::World().FindPath(paths::kCoins);
  jumpPadsHolder = eng::World().FindPath(paths::kJumpPads);
  if (eng::Object* blocks = eng::World().FindPath(paths::kArcadeBlocks)) blocks->SetActive(false);
  // Last, because it clears and refills the holders found above; without them a part gets its
  // pieces but no coins or pad.
  Reset();
}

void InfiniteParkour::Reset() {
  // Backwards, so that removing a child cannot shift the ones still to be visited.
  for (int i = object().childCount() - 1; i >= 0; --i) eng::Destroy(object().child(i));
  // The loop stops at 1 to spare the pad that `Place` copies.
  if (eng::Object* pads = jumpPadsHolder.get())
    for (int i = pads->childCount() - 1; i >= 1; --i) eng::Destroy(pads->child(i));
  if (eng::Object* coins = coinsHolder.get())
    if (auto* manager = coins->GetComponent<CoinsManager>()) manager->RemoveAllCoins(1);
  pos = transform().position();
  difficulty = 0;
  currentType = ParkourType::Normal;
  // The first part is Normal and takes the difficulty from 0 to 15; the second starts at 15 and so
  // draws another type. With two laid, the next part already stands when the bear reaches the
  // first pad.
  GenerateNextPart();
  GenerateNextPart();
}

void InfiniteParkour::GenerateNextPart() {
  ParkourGenerator gen;
  gen.pos = pos;
  gen.difficulty = difficulty;
  gen.currentType = currentType;
  const ParkourPart part = gen.GeneratePart(eng::Random::Generator());
  // Without this write-back every part would start at the same spot with the same difficulty.
  pos = gen.pos;
  difficulty = gen.difficulty;
  currentType = gen.currentType;
  Place(part);
}

eng::Object* InfiniteParkour::Template(ParkourPiece piece) const {
  switch (piece) {
    case ParkourPiece::Platform: return platform.get();
    case ParkourPiece::WaterBlock: return waterBlock.get();
    case ParkourPiece::VerticalWall: return verticalWall.get();
    case ParkourPiece::IceBlock: return iceBlock.get();
    case ParkourPiece::RythmA: return rythmA.get();
    case ParkourPiece::RythmB: return rythmB.get();
  }
  return nullptr;
}

void InfiniteParkour::Place(const ParkourPart& part) {
  for (const ParkourPlacement& p : part.pieces) {
    const eng::Object* original = Template(p.piece);
    if (!original) {
      eng::log::Warn("InfiniteParkour: no template for piece {}", static_cast<int>(p.piece));
      continue;
    }
    eng::Object* copy = eng::World().Instantiate(*original, p.position, eng::Euler(p.euler), &object());
    // Only the vertical wall is flagged as scaled; the other copies keep the scale they were made
    // with.
    if (copy && p.scaled) copy->transform().setLocalScale(p.scale);
  }
  eng::Object* coins = coinsHolder.get();
  // An empty holder has nothing to copy, so the part's coins are skipped without a warning.
  if (coins && coins->childCount() > 0) {
    const eng::Object& coin = *coins->child(0);
    for (const eng::Vec3& at : part.coins) eng::World().Instantiate(coin, at, coin.transform().rotation(), coins);
  }
  eng::Object* pads = jumpPadsHolder.get();
  if (pads && pads->childCount() > 0) {
    const eng::Object& pad = *pads->child(0);
    eng::World().Instantiate(pad, part.jumpPad, pad.transform().rotation(), pads);
  }
  // Once for the whole part, after its coins are in the holder, rather than once per coin.
  if (coins)
    if (auto* manager = coins->GetComponent<CoinsManager>()) manager->UpdateCoinsAnimation();
}
