/*
 * Turns catalogue ids into what a bear model shows. SetupPlayer walks the four slots of a save and
 * hands each id to DisplayCosmetic, which resolves it through CosmeticsManager, checks its type
 * and passes the item, or null for an empty slot, to that slot's display method. Hat, body and
 * companion displays drop the previous template copy before showing the next item. The skin comes
 * after hat and body in slot order, so DisplaySkin repaints the items that were drawn with the
 * earlier playerMaterial.
 */
#include "game/cosmetics/bear_cosmetics.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/components.h"
#include "game/core/save_game.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/cosmetics/cosmetic_events.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/cosmetics/sync_skin.h"
#include "game/player/player_controller.h"

#include <algorithm>

namespace bone = paths::bear;
using H = SimpleCosmetic::HideBodyMode;
using T = Cosmetic::CosmeticType;

TWK_COMPONENT(BearCosmetics) {
  t.field("playerMaterial", &BearCosmetics::playerMaterial);
  t.field("autoSetup", &BearCosmetics::autoSetup);
  t.field("isPlayer", &BearCosmetics::isPlayer);
  t.state("worn", &BearCosmetics::worn);
}

namespace {

constexpr float kSetupInterval = 0.1f;  // s of game time between two SetupPlayer

const char* SlotName(T slot) {
  switch (slot) {
    case T::Hat: return "Hat";
    case T::Body: return "Body";
    case T::Skin: return "Skin";
    case T::Vureze: return "Vureze";
  }
  return "?";
}

void Show(eng::Object* o, bool on) {
  if (o) o->SetActive(on);
}

// Switches off the renderer and not the object: head and body carry the worn item as a child,
// which would vanish with an inactive parent.
void ShowRenderer(eng::Object* o, bool on) {
  if (!o) return;
  if (auto* r = o->GetComponent<eng::MeshRenderer>()) r->setEnabled(on);
}

void SetMaterial(eng::Object* o, const eng::MaterialRef& m) {
  // A null material leaves the renderer with the one it already has.
  if (!o || !m) return;
  if (auto* r = o->GetComponent<eng::MeshRenderer>()) r->setSharedMaterial(m);
}

// Shows a simple item's mesh on a part's "cosmetic" child.
void ShowItem(eng::Object* cosmetic, const SimpleCosmetic& s, const eng::MaterialRef& skin) {
  if (!cosmetic) return;
  cosmetic->SetActive(true);
  if (auto* f = cosmetic->GetComponent<eng::MeshFilter>()) f->sharedMesh = s.ModelMesh();
  SetMaterial(cosmetic, s.isPlayerMaterial ? skin : s.materialAsset);
}

}  // namespace

eng::Object* BearCosmetics::Part(const char* path) const {
  eng::Transform* t = transform().Find(path);
  return t ? &t->object() : nullptr;
}

void BearCosmetics::Awake() {
  // A model found as a direct child means the component sits one level too high. It removes itself
  // before vureze is set, and DisplayVureze does nothing without that handle.
  if (eng::Transform* model = transform().Find(bone::kModel); model && model->parent() == &transform()) {
    eng::log::Warn("This component on {} needs to be moved in the \"bear\" child object", object().name());
    eng::Destroy(this);
    return;
  }
  vureze = Part(bone::kVureze);
}

void BearCosmetics::Start() {
  if (autoSetup) SetupPlayer();
}

void BearCosmetics::OnEnable() {
  // When this call is skipped the setup interval is not started, so the one from Start can still
  // go through.
  if (autoSetup && CosmeticsManager::IsInit() && PlayerController::instance.get()) SetupPlayer();
}

void BearCosmetics::SetupPlayer() {
  const float now = static_cast<float>(eng::Time::time());
  // _lastSetupTime starts at -100, so the first call passes even at game time 0. After a setup at
  // 5.00 s, a call at 5.05 s is dropped and one at 5.20 s runs.
  if (now - _lastSetupTime < kSetupInterval) return;
  _lastSetupTime = now;
  SetupPlayer(SaveManager::GetCurrentSave());
}

// The index doubles as the CosmeticType, so the save's order must match the enum, Hat 0 to Vureze
// 3. A save with fewer than four entries empties the remaining slots, and this overload has no
// interval check.
void BearCosmetics::SetupPlayer(const SaveGame& slot) {
  for (std::size_t i = 0; i < 4; ++i)
    DisplayCosmetic(i < slot.equipedCosmetics.size() ? slot.equipedCosmetics[i] : 0, static_cast<T>(i));
}

void BearCosmetics::DisplayCosmetic(std::int32_t id, T slot) {
  if (!CosmeticsManager::IsInit()) return;
  const auto index = static_cast<std::size_t>(slot);
  if (index >= worn.size()) return;
  const Cosmetic* c = CosmeticsManager::GetFromUnlockId(id);
  // A null item passes this check and empties the slot. An item of another type is refused before
  // anything changes, so the slot keeps what it wore.
  if (c && c->type != slot) {
    eng::log::Warn("Cosmetic type error ({} on slot {})", c->GetName(), SlotName(slot));
    return;
  }
  // Set before the rainbow item is dropped below, which is why the slot can read 50 while
  // DisplayBody receives null.
  worn[index] = c ? id : 0;
  if (slot == T::Body) {
    // The rainbow display is the trails alone, worn as no body item.
    constexpr int kRainbowDisplay = 50;
    // Runs for each body change, since going from 50 to another item has to turn the trails off
    // again.
    SetTrails(id == kRainbowDisplay);
    if (id == kRainbowDisplay) c = nullptr;
  }
  switch (slot) {
    case T::Hat: DisplayHat(c); break;
    case T::Body: DisplayBody(c); break;
    case T::Skin: DisplaySkin(c); break;
    case T::Vureze: DisplayVureze(c); break;
  }
  // Done after any slot because DisplaySkin swaps playerMaterial for a fresh clone: a controller
  // still holding the old one would tint a material that is no longer worn.
  if (isPlayer && playerMaterial) {
    if (auto* player = GetComponentInParent<PlayerController>()) player->playerMaterial = playerMaterial;
    playerMaterial->setColor(eng::Color::White());
  }
}

void BearCosmetics::SetTrails(bool on) const {
  if (!isPlayer) return;
  // The trails are the first child of the bear's children 3 and 4, so the child order of the model
  // matters here. A missing child is skipped.
  for (int i : {3, 4})
    if (i < object().childCount() && object().child(i)->childCount() > 0) object().child(i)->child(0)->SetActive(on);
}

void BearCosmetics::DisplayHat(const Cosmetic* c) {
  // Stored before the part lookup, as DisplaySkin reads it to decide whether the hat takes a new
  // skin.
  myHead = c;
  eng::Object* head = Part(bone::kHead);
  if (!head) return;
  UnloadPrefabItem(*head);
  eng::Object* cosmetic = head->transform().Find(bone::kCosmetic) ? &head->transform().Find(bone::kCosmetic)->object() : nullptr;
  eng::Object* eyes = Part(bone::kHeadEyes);
  if (const auto* s = dynamic_cast<const SimpleCosmetic*>(c)) {
    ShowItem(cosmetic, *s, playerMaterial);
    ShowRenderer(head, s->hideMode != H::HideBody);
    // HideBody and HideEyes both hide the eyes, while the head itself goes only with HideBody.
    Show(eyes, s->hideMode == H::None);
    return;
  }
  // Both a template hat and an empty slot start from the bare head, undoing whatever a simple hat
  // had hidden.
  Show(cosmetic, false);
  ShowRenderer(head, true);
  Show(eyes, true);
  if (const auto* p = dynamic_cast<const PrefabCosmetic*>(c))
    if (eng::Object* copy = LoadPrefabItem(*p, *head))
      // The new copy's own part: the old one may linger under "head" until the frame ends.
      if (auto* sync = copy->GetComponentInChildren<SyncSkin>(true)) sync->UpdateSkin(playerMaterial);
}

void BearCosmetics::DisplayBody(const Cosmetic* c) {
  myBody = c;
  eng::Object* body = Part(bone::kBody);
  if (!body) return;
  UnloadPrefabItem(*body);
  eng::Transform* ct = body->transform().Find(bone::kCosmetic);
  eng::Object* cosmetic = ct ? &ct->object() : nullptr;
  if (const auto* s = dynamic_cast<const SimpleCosmetic*>(c)) {
    ShowItem(cosmetic, *s, playerMaterial);
    // None and HideEyes both leave the body drawn; only HideBody matters on this slot.
    ShowRenderer(body, s->hideMode != H::HideBody);
    return;
  }
  Show(cosmetic, false);
  ShowRenderer(body, true);
  if (const auto* p = dynamic_cast<const PrefabCosmetic*>(c)) LoadPrefabItem(*p, *body);
}

void BearCosmetics::DisplaySkin(const Cosmetic* c) {
  mySkin = c;
  const auto* s = dynamic_cast<const SimpleCosmetic*>(c);
  // An empty slot, a template item or a skin without a loaded material falls back to the default
  // skin. If that is null too, the bear keeps its present material.
  eng::MaterialRef skin = s && s->materialAsset ? s->materialAsset : CosmeticsManager::defaultSkin;
  if (!skin) return;
  // The player's damage tint writes to its skin: its own copy keeps other bears of that skin
  // from flashing with it.
  if (isPlayer) skin = skin->Clone();
  playerMaterial = skin;
  // Reaches direct children only. Worn items and eyes sit deeper and are painted one by one below,
  // and the companion under "body" keeps its own look.
  for (int i = 0; i < object().childCount(); ++i) SetMaterial(object().child(i), skin);
  auto usesSkin = [](const Cosmetic* item) {
    const auto* simple = dynamic_cast<const SimpleCosmetic*>(item);
    return simple && simple->isPlayerMaterial;
  };
  // Such items were painted with the skin worn when they were put on and would otherwise keep it.
  if (usesSkin(myHead)) SetMaterial(Part(paths::kHeadCosmetic), skin);
  if (usesSkin(myBody)) SetMaterial(Part(paths::kBodyCosmetic), skin);
  if (eng::Object* eyes = Part(bone::kHeadEyes))
    for (auto* r : eyes->GetComponentsInChildren<eng::MeshRenderer>(true)) r->setSharedMaterial(skin);
  SyncSkinMaterial(skin);
}

void BearCosmetics::DisplayVureze(const Cosmetic* c) {
  eng::Object* companion = vureze.get();
  if (!companion) return;
  myVureze = c;
  eng::Transform* headT = companion->transform().Find(bone::kVurezeHead);
  eng::Object* head = headT ? &headT->object() : nullptr;
  if (head) UnloadPrefabItem(*head);
  const auto* s = dynamic_cast<const SimpleCosmetic*>(c);
  const auto* p = dynamic_cast<const PrefabCosmetic*>(c);
  // Only a simple item can bring a material, so the companion wears its default look under a
  // template item.
  eng::MaterialRef look = s && s->materialAsset ? s->materialAsset : CosmeticsManager::defaultVureze;
  eng::Transform* eyesT = head ? head->transform().Find(bone::kEyes) : nullptr;
  eng::Object* eyes = eyesT ? &eyesT->object() : nullptr;
  if (s) Show(eyes, s->hideMode == H::None);
  else if (p) {
    if (head) LoadPrefabItem(*p, *head);
    Show(eyes, false);
  } else {
    Show(eyes, true);
  }
  if (!look) return;
  // Paints at most seven children: with 5 the loop stops at 5, with 9 the last two keep their
  // material.
  for (int i = 0; i < std::min(7, companion->childCount()); ++i) SetMaterial(companion->child(i), look);
  if (eyes)
    if (auto* r = eyes->GetComponentInChildren<eng::MeshRenderer>(true)) r->setSharedMaterial(look);
}

eng::Object* BearCosmetics::LoadPrefabItem(const PrefabCosmetic& item, eng::Object& part) {
  if (item.prefab.empty()) return nullptr;
  eng::Object* copy =
      eng::World().Instantiate(item.prefab, part.transform().position(), part.transform().rotation(), &part);
  if (!copy) return nullptr;
  // UnloadPrefabItem finds the copy by this name, so it is set before the item's scripts run.
  copy->setName(bone::kPrefab);
  for (auto* events : copy->GetComponentsInChildren<ICosmeticEvents>()) events->OnCosmeticEquip(*this);
  return copy;
}

void BearCosmetics::UnloadPrefabItem(eng::Object& part) {
  eng::Transform* t = part.transform().Find(bone::kPrefab);
  if (!t || t->parent() != &part.transform()) return;
  eng::Object& copy = t->object();
  // Scripts are told while the copy is still attached and active, so they can undo their effect on
  // the bear first.
  for (auto* events : copy.GetComponentsInChildren<ICosmeticEvents>()) events->OnCosmeticRemoved(*this);
  // A destroyed copy lingers until the frame ends: out of the part and inactive, it is neither
  // found again by name nor run.
  copy.SetParent(nullptr, true);
  copy.SetActive(false);
  eng::Destroy(&copy);
}

void BearCosmetics::SyncSkinMaterial(const eng::MaterialRef& mat) const {
  eng::Object* head = Part(bone::kHead);
  if (!head) return;
  if (auto* sync = head->GetComponentInChildren<SyncSkin>(true)) sync->UpdateSkin(mat);
}
