#pragma once
// Dresses one bear model in up to four catalogue items: a hat on "head", a body item on "body",
// a skin (the material of the whole bear) and a look for the companion at "body/Vureze".
// Template items are copied onto the part as its child "prefab" and their scripts are told when
// they are put on and taken off. Other code dresses a bear only through DisplayCosmetic and
// SetupPlayer.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "game/cosmetics/cosmetic.h"

#include <array>
#include <cstdint>

class SaveGame;
class PrefabCosmetic;

class BearCosmetics : public eng::Component {
 public:
  eng::MaterialRef playerMaterial;  // scene; the skin worn now
  bool autoSetup = false;           // scene: wear the save's items on start and on enable
  bool isPlayer = false;            // scene: the player's bear (rainbow trails, damage tint)
  eng::Handle<eng::Object> vureze;  // the companion at "body/Vureze", found on waking

  const Cosmetic* myHead = nullptr;
  const Cosmetic* myBody = nullptr;
  const Cosmetic* mySkin = nullptr;
  const Cosmetic* myVureze = nullptr;
  float _lastSetupTime = -100.0f;  // game seconds of the last SetupPlayer
  // The id worn per slot (0 = none; 50 while the rainbow display is on), for dumps.
  std::array<std::int32_t, 4> worn{};

  void Awake() override;
  void Start() override;
  void OnEnable() override;

  // Wears one item in one slot; 0 or an id outside the catalogue empties the slot.
  void DisplayCosmetic(std::int32_t id, Cosmetic::CosmeticType slot);
  void DisplayCosmetic(const Cosmetic& c) { DisplayCosmetic(c.unlockId, c.type); }
  // Wears the current save's four items; a second call within 0.1 s of game time does nothing.
  void SetupPlayer();
  // Wears one slot's four items (the title's bears, one per save slot).
  void SetupPlayer(const SaveGame& slot);
  eng::Object* GetVurezeTransform() const { return vureze.get(); }
  // Hands a material to the first SyncSkin under "head".
  void SyncSkinMaterial(const eng::MaterialRef& mat) const;

 private:
  void DisplayHat(const Cosmetic* c);
  void DisplayBody(const Cosmetic* c);
  void DisplaySkin(const Cosmetic* c);
  void DisplayVureze(const Cosmetic* c);
  void SetTrails(bool on) const;
  eng::Object* LoadPrefabItem(const PrefabCosmetic& item, eng::Object& part);
  void UnloadPrefabItem(eng::Object& part);
  eng::Object* Part(const char* path) const;
};
