/*
 * Builds the item catalogue once and serves the wardrobe, the shop and the case draw from it. Init
 * creates the items, loads their resources, then fills rarityLists and cosmeticList with plain
 * pointers into items_, which owns them, so a Cosmetic pointer is good only until Reset. The
 * shop's offer is computed, not stored: the period seeds randomState, and SliceItems deals each
 * rarity's items with that generator. Case drops and random slot picks draw from other generators
 * and leave the shop's state alone. Before Init the queries answer null, false, -1 or an empty
 * list.
 */
#include "game/cosmetics/cosmetics_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "game/core/save_manager.h"
#include "game/cosmetics/name_collator.h"
#include "game/progression/date_time_manager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using eng::json;

namespace {

// The case draw takes its numbers here, so a scripted caseRandomRange decides the rarity, the item
// and the coin flip alike. The upper bound is excluded: (0, 2) gives 0 or 1.
int CaseRange(int min, int max) {
  return CosmeticsManager::caseRandomRange ? CosmeticsManager::caseRandomRange(min, max) : eng::Random::Range(min, max);
}

using T = Cosmetic::CosmeticType;
using R = Cosmetic::Rarity;
using H = SimpleCosmetic::HideBodyMode;

// The ids are written by hand and must stay unique and unchanged: saves hold them in
// equipedCosmetics and use them as positions in unlockCosmetics. The order of these lines matters
// too, because it becomes the order of rarityLists, which the shop's shuffle starts from. Adding
// an item to a rarity the shop sells, or moving one, therefore changes the offers computed for a
// given period.
void Build(std::vector<std::unique_ptr<Cosmetic>>& items) {
  auto S = [&](int id, const char* model, const char* material, T type, R rarity, H hide, int price) {
    items.push_back(std::make_unique<SimpleCosmetic>(id, model, material, type, rarity, hide, price));
  };
  auto P = [&](int id, const char* name, T type, R rarity, int price) {
    items.push_back(std::make_unique<PrefabCosmetic>(id, name, type, rarity, price));
  };
  S(1, "bandit_mask", "Fez", T::Hat, R::Common, H::None, 0);
  S(2, "cap", "Red Cap", T::Hat, R::Common, H::None, 0);
  S(3, "cap", "Blue Cap", T::Hat, R::Common, H::None, 0);
  S(4, "ice_cream_cap", "Ice Cream", T::Hat, R::Rare, H::None, 0);
  S(5, "punk_hair", "Punk Hair", T::Hat, R::Common, H::None, 0);
  S(6, "fez", "Fez", T::Hat, R::Common, H::None, 0);
  S(7, "crown", "Gold Coin", T::Hat, R::Epic, H::None, 0);
  S(8, "white_eyes", "White Glow", T::Hat, R::Common, H::HideEyes, 0);
  S(9, "big_eyes", "Big Eyes", T::Hat, R::Rare, H::HideEyes, 0);
  S(10, "big_ears", "Player", T::Hat, R::Common, H::None, 0);
  S(11, "long_hair", "Long Hair", T::Hat, R::Common, H::None, 0);
  S(12, "gas_mask", "Gas Mask", T::Hat, R::Common, H::None, 0);
  S(13, "swollen_bear", "Player", T::Hat, R::Common, H::HideBody, 0);
  S(14, "", "Polar Bear", T::Skin, R::Common, H::None, 0);
  S(15, "fat_body", "Player", T::Body, R::Common, H::HideBody, 0);
  S(16, "muscular_body", "Player", T::Body, R::Common, H::HideBody, 0);
  S(17, "bowtie", "Red Cap", T::Body, R::Common, H::None, 0);
  S(18, "", "Gold Bear", T::Skin, R::Epic, H::None, 0);
  S(19, "", "Gold Vureze", T::Vureze, R::Epic, H::None, 0);
  S(20, "", "Red Vureze", T::Vureze, R::Common, H::None, 0);
  S(21, "", "Green Vureze", T::Vureze, R::Common, H::None, 0);
  S(22, "", "Pink Bear", T::Skin, R::Rare, H::None, 0);
  S(23, "glasses", "Fez", T::Hat, R::Common, H::None, 0);
  S(24, "daraderuz_body", "Daraderuz", T::Body, R::Rare, H::HideBody, 0);
  S(25, "angel_ring", "Gold Coin", T::Hat, R::Rare, H::None, 0);
  S(26, "santa_hat", "Santa", T::Hat, R::Rare, H::None, 0);
  S(27, "beard", "Fez", T::Hat, R::Common, H::None, 0);
  S(28, "reversed_head", "Player", T::Hat, R::Rare, H::HideBody, 0);
  S(29, "", "Dark Vureze", T::Vureze, R::Rare, H::HideEyes, 0);
  S(30, "beard", "Santa", T::Hat, R::Common, H::None, 0);
  S(31, "long_hair", "Long Hair White", T::Hat, R::Common, H::None, 0);
  S(32, "santa_set", "Santa", T::Hat, R::Epic, H::None, 0);
  S(33, "shirt", "Business Bear", T::Body, R::Common, H::HideBody, 0);
  S(34, "shirt", "Red Shirt", T::Body, R::Common, H::HideBody, 0);
  S(35, "", "Retro Bear", T::Skin, R::Rare, H::None, 0);
  S(36, "", "Retro Vureze", T::Vureze, R::Rare, H::None, 0);
  S(37, "banana_hat", "Banana", T::Hat, R::Rare, H::None, 0);
  S(38, "shirt", "Santa Suit", T::Body, R::Rare, H::HideBody, 0);
  S(39, "", "Desert Bear", T::Skin, R::Common, H::None, 0);
  S(40, "", "Crocodile Bear", T::Skin, R::Common, H::None, 0);
  S(41, "fennec_bear", "Player", T::Hat, R::Rare, H::HideBody, 0);
  S(42, "", "Ghost Vureze", T::Vureze, R::Rare, H::HideEyes, 0);
  S(43, "", "Rainbow Bear", T::Skin, R::Epic, H::None, 0);
  S(44, "bear_mask", "Bear Mask", T::Hat, R::Rare, H::None, 0);
  S(45, "neutral_face", "Neutral Face", T::Hat, R::Common, H::None, 0);
  S(46, "empty", "Player", T::Hat, R::Rare, H::HideBody, 0);
  S(47, "shirt", "King Shirt", T::Body, R::Special, H::HideBody, 0);
  S(48, "", "Panda", T::Skin, R::Special, H::None, 0);
  S(49, "daraderuz_head", "Daraderuz", T::Hat, R::Special, H::HideBody, 0);
  S(50, "cosmetic_plane", "Rainbow Display", T::Body, R::Special, H::HideBody, 0);
  S(51, "cartoon_outline", "Black", T::Hat, R::Rare, H::None, 0);
  S(52, "bear_skeleton", "Bone", T::Body, R::Common, H::HideBody, 0);
  S(53, "shirt", "Halloween Shirt", T::Body, R::Rare, H::HideBody, 0);
  S(54, "axe_head", "Axe", T::Hat, R::Common, H::None, 0);
  S(55, "pumpkin", "Pumpkin", T::Hat, R::Rare, H::HideBody, 0);
  S(56, "pumpkin_lit", "Pumpkin", T::Hat, R::Epic, H::HideBody, 0);
  S(57, "skull", "Bone", T::Hat, R::Common, H::HideBody, 0);
  S(58, "big_crown", "Crown", T::Hat, R::Special, H::None, 0);
  S(59, "egg_head", "Egg Face", T::Hat, R::Rare, H::HideBody, 0);
  S(60, "egg_hat", "Egg", T::Hat, R::Common, H::None, 0);
  S(61, "egg_head", "Easter", T::Hat, R::Epic, H::HideBody, 0);
  S(62, "fried_egg", "Fried Egg", T::Hat, R::Rare, H::None, 0);
  S(63, "rabbit_head", "Player", T::Hat, R::Rare, H::HideBody, 0);
  S(64, "chocolate_body", "Chocolate", T::Body, R::Common, H::HideBody, 0);
  S(65, "pacifier", "Pacifier", T::Hat, R::Common, H::None, 0);
  S(66, "diaper", "Diaper", T::Body, R::Common, H::None, 0);
  S(67, "lab_coat", "Santa", T::Body, R::Common, H::None, 0);
  S(68, "", "Invisible Vureze", T::Vureze, R::Common, H::HideEyes, 0);
  S(69, "", "8bit Vureze", T::Vureze, R::Epic, H::HideEyes, 0);
  S(70, "", "8bit Bear", T::Skin, R::Epic, H::None, 0);
  S(71, "", "Dummy", T::Skin, R::Common, H::None, 0);
  S(72, "tower_of_hanoi", "Tower of Hanoi", T::Hat, R::Rare, H::None, 0);
  S(73, "", "Black Bear", T::Skin, R::Common, H::None, 0);
  S(74, "", "Dark Bear", T::Skin, R::Common, H::None, 0);
  S(75, "coat", "Brown coat", T::Body, R::Rare, H::None, 0);
  S(76, "coat", "Jean coat", T::Body, R::Rare, H::None, 0);
  S(77, "", "Penguin Vureze", T::Vureze, R::Rare, H::None, 0);
  S(78, "", "Bear Vureze", T::Vureze, R::Rare, H::None, 0);
  S(79, "", "Vureze Bear", T::Skin, R::Epic, H::None, 0);
  S(80, "", "Rainbow Vureze", T::Vureze, R::Epic, H::None, 0);
  // The last argument is the price; it is above 0 only on Verereziz items.
  S(81, "vr_headset", "VR Headset", T::Hat, R::Epic, H::None, 0);
  S(82, "", "Cosmic Bear", T::Skin, R::Verereziz, H::None, 5);
  P(83, "Football Hat", T::Hat, R::Verereziz, 10);
  P(84, "Bobble Head", T::Hat, R::Verereziz, 1);
  P(85, "Bobble Vureze", T::Vureze, R::Verereziz, 1);
  P(86, "Brittany Hat", T::Hat, R::Verereziz, 2);
  P(87, "Red Cape", T::Body, R::Verereziz, 1);
  P(88, "Bear Cape", T::Body, R::Verereziz, 4);
  P(89, "Cartoon Eyes", T::Hat, R::Rare, 0);
  S(90, "vampire_head", "Vampire", T::Hat, R::Epic, H::HideEyes, 0);
  P(91, "Dice", T::Hat, R::Verereziz, 4);
  S(92, "witch", "Witch", T::Hat, R::Epic, H::None, 0);
  S(93, "", "Cosmic Bear", T::Vureze, R::Verereziz, H::None, 4);
  P(94, "Music Glasses", T::Hat, R::Verereziz, 4);
  S(95, "scarf", "Scarf Red", T::Body, R::Common, H::None, 0);
  S(96, "scarf", "Scarf Blue", T::Body, R::Common, H::None, 0);
  P(97, "Yeti Mask", T::Hat, R::Hive, 0);
  P(98, "Turtle Shell", T::Body, R::Hive, 0);
  P(99, "Dust", T::Body, R::Hive, 0);
  P(100, "Tiny Bear", T::Body, R::Hive, 0);
  S(101, "", "Purple Bear", T::Skin, R::Hive, H::None, 0);
  P(102, "Speedrun Thread", T::Body, R::Hive, 0);
}

// Loads the simple items' materials and checks the templates; the meshes are built when an item
// is first shown (SimpleCosmetic::ModelMesh). Without a runtime (plain catalogue tests) the
// fields stay absent.
void LoadResources(std::vector<std::unique_ptr<Cosmetic>>& items) {
  if (!eng::Runtime::Exists()) return;
  eng::Runtime& rt = eng::Runtime::Get();
  // A missing holder is only logged: materials and templates still load, and LoadModelMesh returns
  // null for each model.
  if (const json* holder = rt.TemplateData(CosmeticsManager::kModelHolder); !holder || !holder->contains("children"))
    eng::log::Warn("cosmetics: no model holder \"{}\"", CosmeticsManager::kModelHolder);
  for (auto& item : items) {
    if (auto* s = dynamic_cast<SimpleCosmetic*>(item.get())) {
      if (!s->material.empty()) s->materialAsset = eng::Material::Load(s->material);
    } else if (auto* p = dynamic_cast<PrefabCosmetic*>(item.get())) {
      // A name without a template is blanked, so an empty string afterwards means there is nothing
      // to instantiate. The two names are checked apart, and one can survive without the other.
      if (!rt.TemplateData(p->prefab)) p->prefab.clear();
      if (!rt.TemplateData(p->preview)) p->preview.clear();
    }
  }
  CosmeticsManager::defaultSkin = eng::Material::Load("Materials/Player");
  CosmeticsManager::defaultVureze = eng::Material::Load("Materials/Vureze");
}

}  // namespace

// The shop's generator state; the catalogue itself is fixed data, built once per process.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("CosmeticsManager", "randomState", &CosmeticsManager::randomState);
  eng::RegisterStaticReset("CosmeticsManager", "caseRandomRange", &CosmeticsManager::caseRandomRange);
  return true;
}();

void CosmeticsManager::Init() {
  // IsInit looks at cosmeticList, which is filled near the end, so the steps in between must not
  // rely on functions that ask for it.
  if (IsInit()) return;
  items_.clear();
  items_.reserve(110);
  Build(items_);
  LoadResources(items_);

  // One pass over the items per rarity keeps each list in id order. An item whose rarity value is
  // beyond the array lands in no list here but still enters cosmeticList.
  for (std::size_t r = 0; r < rarityLists.size(); ++r) {
    rarityLists[r].clear();
    for (const auto& c : items_)
      if (static_cast<std::size_t>(c->rarity) == r) rarityLists[r].push_back(c.get());
  }

  // Each translated name is fetched once and kept beside its item, so the sort does not look it up
  // again at every comparison.
  struct Entry {
    const Cosmetic* item;
    std::string name;
  };
  // The names and their order follow the language at this moment. A later Init returns early and
  // keeps that order; sorting again takes a Reset first.
  const NameCollator collator(LanguageManager::GetCurrentLanguage());
  std::vector<Entry> sorted;
  sorted.reserve(items_.size());
  for (const auto& c : items_) sorted.push_back({c.get(), c->GetName()});
  // Type and rarity compare by their enum values, so reordering either enum reorders the wardrobe.
  // The collator only decides between items equal in both.
  std::stable_sort(sorted.begin(), sorted.end(), [&collator](const Entry& a, const Entry& b) {
    if (a.item->type != b.item->type) return a.item->type < b.item->type;
    if (a.item->rarity != b.item->rarity) return a.item->rarity < b.item->rarity;
    return collator.Less(a.name, b.name);
  });
  cosmeticList.clear();
  for (const auto& e : sorted) cosmeticList.push_back(e.item);

  // The shop deals each rarity into groups of its slots: a rarity with fewer items than its
  // slots could never fill a group.
  for (std::size_t r = 0; r < shopSlotsPerRarity.size(); ++r)
    if (rarityLists[r].size() < static_cast<std::size_t>(shopSlotsPerRarity[r]))
      throw std::logic_error("cosmetics: rarity " + std::to_string(r) + " has fewer items than its shop slots");
}

const Cosmetic* CosmeticsManager::GetFromUnlockId(int unlockId) {
  // A search, not an index: the list is in wardrobe order, so an item's position says nothing
  // about its id.
  for (const Cosmetic* c : cosmeticList)
    if (c->unlockId == unlockId) return c;
  return nullptr;
}

bool CosmeticsManager::DoSlotUsePlayerMaterial(int slot) {
  if (slot < 0) return false;
  const auto& worn = SaveManager::GetCurrentSave().equipedCosmetics;
  if (static_cast<std::size_t>(slot) >= worn.size()) return false;
  const int id = worn[static_cast<std::size_t>(slot)];
  if (id == 0) return false;
  // The cast gives null both for an id the catalogue lacks and for a prefab item, and either one
  // ends as false.
  const auto* item = dynamic_cast<const SimpleCosmetic*>(GetFromUnlockId(id));
  return item && item->isPlayerMaterial;
}

int CosmeticsManager::GetRandomIndexFromSlot(int slot) {
  // A negative slot matches no item and would draw for ever.
  if (slot < 0 || slot > 3 || !IsInit()) return -1;
  // The slot number is taken directly as a CosmeticType value, so the two numberings have to
  // agree.
  const auto type = static_cast<Cosmetic::CosmeticType>(slot);
  // Draws over all types and throws away the misses, which favours no id of the wanted type. The
  // loop ends only because ids of that type exist in the range.
  for (;;) {
    const int id = eng::Random::Range(1, Count() - 1);
    const Cosmetic* c = GetFromUnlockId(id);
    if (c && c->type == type) return id;
  }
}

std::uint32_t CosmeticsManager::XorShift32() {
  // Zero is a fixed point of the shifts and xors: from it the generator would return 0 for ever,
  // so salt takes its place. A state other than zero never turns into zero.
  std::uint32_t x = randomState == 0 ? salt : randomState;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  randomState = x;
  return x;
}

// Works in passes over a freshly shuffled copy of the list. A pass deals perPass full groups, or
// fewer when ppc is nearly reached, and hands the items that do not divide evenly to the next
// pass. With 39 items, 4 slots and ppc 14, perPass is 9 and rest is 3: the first pass makes 9
// groups and the second 5.
std::vector<std::vector<const Cosmetic*>> CosmeticsManager::SliceItems(const std::vector<const Cosmetic*>& list,
                                                                       int slots, std::uint32_t ppc) {
  std::vector<std::vector<const Cosmetic*>> groups;
  // These cases must not reach the loop: zero slots would divide by zero, and a list shorter than
  // its slots gives perPass 0, so c would never grow and the loop never end.
  if (ppc == 0 || slots <= 0 || list.size() < static_cast<std::size_t>(slots)) {
    Shuffle(groups);
    return groups;
  }
  std::vector<const Cosmetic*> items = list;
  std::vector<const Cosmetic*> carry;
  const auto in = [](const std::vector<const Cosmetic*>& v, const Cosmetic* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  const auto slotCount = static_cast<std::size_t>(slots);
  const std::size_t perPass = items.size() / slotCount;
  const std::size_t rest = items.size() % slotCount;
  std::size_t c = 0;
  do {
    Shuffle(items);
    // Set aside for the next pass, at most rest items. Taking stops at an item still in carry,
    // which is owed a place in this pass, and is tried again before the next group.
    std::vector<const Cosmetic*> extra;
    std::size_t index = 0;
    // One less than the groups of this pass, because the last one is built separately below. In
    // the 39-item example this is min(14, 9) - 1 = 8, then min(5, 9) - 1 = 4.
    const int n = static_cast<int>(std::min(static_cast<float>(ppc - c), static_cast<float>(perPass)) - 1.0f);
    for (int g = 0; g < n; ++g) {
      while (extra.size() < rest && index < items.size() && !in(carry, items[index])) extra.push_back(items[index++]);
      std::vector<const Cosmetic*> group;
      for (std::size_t k = 0; k < slotCount && index < items.size(); ++k, ++index) {
        group.push_back(items[index]);
        // A carried item dealt in an ordinary group has had its turn, so it must not be put in the
        // last group as well.
        carry.erase(std::remove(carry.begin(), carry.end(), items[index]), carry.end());
      }
      groups.push_back(std::move(group));
    }
    // The last group starts with the carried items not dealt yet, then fills up from the rest of
    // the shuffle. Carried items met there are skipped, or the group would show one twice. carry
    // holds at most rest items, fewer than the slots, so it always fits.
    std::vector<const Cosmetic*> last = carry;
    while (last.size() < slotCount && index < items.size()) {
      if (!in(carry, items[index])) last.push_back(items[index]);
      ++index;
    }
    carry.clear();
    groups.push_back(std::move(last));
    // What this pass set aside is owed a place in the next one.
    carry = extra;
    c += perPass;
  } while (c < ppc);
  // Mixes the passes, so a group's position does not tell which pass dealt it.
  Shuffle(groups);
  return groups;
}

std::vector<const Cosmetic*> CosmeticsManager::GenerateShopList() { return GenerateShopList(DateTimeManager::GetShopPeriod()); }

std::vector<const Cosmetic*> CosmeticsManager::GenerateShopList(std::uint32_t period) {
  std::vector<const Cosmetic*> offer;
  if (!IsInit()) return offer;
  float most = 0;
  // The rarity that needs the most groups to show all its items sets the cycle length. Here 39/4,
  // 28/2, 14/1 and 10/1 give 14 periods; rarities with fewer groups' worth of items repeat some
  // within the cycle.
  for (std::size_t r = 0; r < shopSlotsPerRarity.size(); ++r)
    most = std::max(most, static_cast<float>(rarityLists[r].size()) / static_cast<float>(shopSlotsPerRarity[r]));
  const auto ppc = static_cast<std::uint32_t>(std::ceil(most));
  if (ppc == 0) return offer;
  // The period splits into a cycle and a position in it: with ppc 14, period 100 is cycle 7, group
  // 2.
  const std::uint32_t cycle = period / ppc;
  const std::uint32_t group = period - ppc * cycle;
  // Seeded by the cycle alone, so its periods all deal the same groups and differ only in the one
  // they pick. The product wraps at 32 bits, which is well defined for unsigned numbers.
  randomState = cycle * 2654435761u + 2757244935u;
  for (std::size_t r = 0; r < shopSlotsPerRarity.size(); ++r) {
    // All groups are dealt although one is used: the generator runs on from rarity to rarity, so
    // skipping draws or changing the loop order would change the offer.
    const auto groups = SliceItems(rarityLists[r], shopSlotsPerRarity[r], ppc);
    if (group < groups.size())
      for (const Cosmetic* c : groups[group])
        if (offer.size() < static_cast<std::size_t>(ShopSize)) offer.push_back(c);
  }
  return offer;
}

const Cosmetic* CosmeticsManager::GetRandomFromRarity(int rarity) {
  if (rarity < 0 || static_cast<std::size_t>(rarity) >= rarityLists.size()) return nullptr;
  const auto& list = rarityLists[static_cast<std::size_t>(rarity)];
  if (list.empty()) return nullptr;
  // The size is the excluded bound, so the draw is already an index. The clamp holds a scripted
  // generator inside the list too.
  const int i = CaseRange(0, static_cast<int>(list.size()));
  return list[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(list.size()) - 1))];
}

const Cosmetic* CosmeticsManager::GetRandomDrop() {
  if (!IsInit()) return nullptr;
  const auto& owned = SaveManager::GetCurrentSave().unlockCosmetics;
  // A rejected pick starts over from the rarity, not just the item. Owning everything cannot block
  // the draw, since an owned item is still accepted when the flip gives 0.
  for (;;) {
    const int a = CaseRange(0, 101);
    // a runs from 0 to 100: 70 is still Common, 71 to 95 Rare, 96 to 100 Epic. No other rarity
    // comes out of a case.
    const int rarity = a <= 70 ? 0 : a <= 95 ? 1 : 2;
    const Cosmetic* item = GetRandomFromRarity(rarity);
    if (!item) return nullptr;
    const auto id = static_cast<std::size_t>(item->unlockId);
    // A save whose list is too short for the id counts the item as not owned. The flip is drawn
    // only for owned items, which a scripted sequence has to allow for.
    const bool isOwned = id < owned.size() && owned[id];
    if (!isOwned || CaseRange(0, 2) == 0) return item;
  }
}

eng::MeshRef CosmeticsManager::LoadModelMesh(const std::string& model) {
  if (!eng::Runtime::Exists()) return nullptr;
  const json* holder = eng::Runtime::Get().TemplateData(kModelHolder);
  if (!holder || !holder->contains("children") || !holder->at("children").is_array()) return nullptr;
  // Malformed children are passed over, and so is a matching child without a mesh filter; the
  // search then goes on.
  for (const json& child : holder->at("children")) {
    if (!child.is_object() || !child.contains("name") || child.at("name") != model || !child.contains("components") ||
        !child.at("components").is_array())
      continue;
    for (const json& c : child.at("components")) {
      if (!c.is_object() || c.value("type", "") != "MeshFilter" || !c.contains("mesh")) continue;
      const json& m = c.at("mesh");
      std::string why;
      // A string names a built-in primitive; anything else is read as a mesh description. The
      // first mesh entry found is final: if it fails, null is returned without trying another.
      eng::MeshRef mesh = m.is_string() ? eng::PrimitiveByName(m.get<std::string>()) : eng::MeshFromParts(m, &why);
      if (!mesh) eng::log::Warn("cosmetics: model \"{}\" has no usable mesh {}", model, why);
      return mesh;
    }
  }
  return nullptr;
}

// The lists of plain pointers are emptied before items_ destroys what they point to. An empty
// cosmeticList makes IsInit false, so Init can build again.
void CosmeticsManager::Reset() {
  defaultSkin.reset();
  defaultVureze.reset();
  cosmeticList.clear();
  for (auto& l : rarityLists) l.clear();
  items_.clear();
}
