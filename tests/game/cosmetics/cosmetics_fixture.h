/*
 * Gives cosmetics tests a running game on the shipped assets, with the catalogue, a game manager,
 * input and a save in place, and helpers to read a bear's parts. SetUp goes from static state to
 * the runtime and then to the objects and tables that bears rely on. HubBear and Player create the
 * wearers, and the static readers look parts up by path through At. A path that leads nowhere
 * reads as null, false, empty or zero, so a test expecting such a value cannot tell a hidden part
 * from an absent one.
 */
#pragma once
// The shipped project's templates and resources with the catalogue built, a game manager and the
// input facade, so that bears, the player and cosmetic templates can be made and stepped.
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"
#include "engine/render/components.h"
#include "game/core/fast_math.h"
#include "game/core/game_manager.h"
#include "game/core/language_manager.h"
#include "game/core/save_manager.h"
#include "game/core/twk_input.h"
#include "game/cosmetics/bear_cosmetics.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/player/player_controller.h"
#include "support/fixture.h"

#include <string>

namespace twk::test {

class CosmeticsTest : public RuntimeTest {
 protected:
  using T = Cosmetic::CosmeticType;

  void SetUp() override {
    RuntimeTest::SetUp();
    // Points at the shipped assets before the runtime starts and before the catalogue is built.
    eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
    LanguageManager::Reset();
    CosmeticsManager::Reset();
    GameManager::currentLevel = "level_1";
    Start(true);
    eng::Object* gmObj = rt->CreateObject("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->playerUI = rt->CreateObject("Player UI", gmObj);
    GameManager::instance = gm;
    rt->CreateObject("TWKInput")->AddComponent<TWKInput>();
    FastMath::Init();
    CosmeticsManager::Init();
    SaveManager::InitSave();
  }
  void TearDown() override {
    // The runtime and its bears go first, while the catalogue and the language tables still exist
    // for their teardown.
    rt.reset();
    CosmeticsManager::Reset();
    LanguageManager::Reset();
    RuntimeTest::TearDown();
  }

  // A hub bear (no player) and its BearCosmetics.
  BearCosmetics& HubBear(const eng::Vec3& pos = eng::Vec3(0.0f)) {
    eng::Object* o = rt->Instantiate("Hub Bear", pos, eng::Quat(1, 0, 0, 0));
    // The result is dereferenced at once, so the template must carry a BearCosmetics on itself or
    // below.
    return *o->GetComponentInChildren<BearCosmetics>(true);
  }
  // The player template, on its feet at pos.
  PlayerController& Player(const eng::Vec3& pos = eng::Vec3(0, 0.9f, 0)) {
    eng::Object* o = rt->Instantiate("Player", pos, eng::Quat(1, 0, 0, 0));
    return *o->GetComponent<PlayerController>();
  }
  static eng::Object* At(const BearCosmetics& b, const std::string& path) {
    // The path starts at the object holding BearCosmetics, with names joined by slashes, as in
    // "body/Vureze/head".
    eng::Transform* t = b.transform().Find(path);
    return t ? &t->object() : nullptr;
  }
  static bool RendererOn(const BearCosmetics& b, const std::string& path) {
    eng::Object* o = At(b, path);
    auto* r = o ? o->GetComponent<eng::MeshRenderer>() : nullptr;
    return r && r->enabled();
  }
  static bool Active(const BearCosmetics& b, const std::string& path) {
    eng::Object* o = At(b, path);
    // Looks at the object's own switch, so a part under an inactive parent can still read as
    // active.
    return o && o->activeSelf();
  }
  static eng::MaterialRef MaterialOf(const BearCosmetics& b, const std::string& path) {
    eng::Object* o = At(b, path);
    auto* r = o ? o->GetComponent<eng::MeshRenderer>() : nullptr;
    return r ? r->sharedMaterial() : nullptr;
  }
  static std::string MeshOf(const BearCosmetics& b, const std::string& path) {
    eng::Object* o = At(b, path);
    auto* f = o ? o->GetComponent<eng::MeshFilter>() : nullptr;
    return f && f->sharedMesh ? f->sharedMesh->name : "";
  }
  static eng::MaterialRef Mat(int id) {
    // An unknown id and an item of another class both end as null through the cast.
    auto* s = dynamic_cast<const SimpleCosmetic*>(CosmeticsManager::GetFromUnlockId(id));
    return s ? s->materialAsset : nullptr;
  }
  // Copies named "prefab" right under a part.
  static int Copies(const BearCosmetics& b, const std::string& part) {
    eng::Object* o = At(b, part);
    int n = 0;
    // The test of o inside the loop condition covers an absent part, giving 0. Direct children
    // alone are counted, so a "prefab" nested deeper adds nothing.
    for (int i = 0; o && i < o->childCount(); ++i) n += o->child(i)->name() == "prefab" ? 1 : 0;
    return n;
  }
};

}  // namespace twk::test
