#include "game/cosmetics/cosmetics_manager.h"

#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "game/core/save_manager.h"

#include <algorithm>
#include <cctype>

namespace {

using T = Cosmetic::CosmeticType;
using R = Cosmetic::Rarity;
using H = SimpleCosmetic::HideBodyMode;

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

// Names compare letter case aside first, then byte by byte, so the order is the same on every
// machine.
bool NameLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

// The shop's generator state; the catalogue itself is fixed data, built once per process.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("CosmeticsManager", "randomState", &CosmeticsManager::randomState);
  return true;
}();

void CosmeticsManager::Init() {
  if (IsInit()) return;
  items_.clear();
  items_.reserve(110);
  Build(items_);

  for (std::size_t r = 0; r < rarityLists.size(); ++r) {
    rarityLists[r].clear();
    for (const auto& c : items_)
      if (static_cast<std::size_t>(c->rarity) == r) rarityLists[r].push_back(c.get());
  }

  struct Entry {
    const Cosmetic* item;
    std::string name;
  };
  std::vector<Entry> sorted;
  sorted.reserve(items_.size());
  for (const auto& c : items_) sorted.push_back({c.get(), c->GetName()});
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
    if (a.item->type != b.item->type) return a.item->type < b.item->type;
    if (a.item->rarity != b.item->rarity) return a.item->rarity < b.item->rarity;
    return NameLess(a.name, b.name);
  });
  cosmeticList.clear();
  for (const auto& e : sorted) cosmeticList.push_back(e.item);
}

const Cosmetic* CosmeticsManager::GetFromUnlockId(int unlockId) {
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
  const auto* item = dynamic_cast<const SimpleCosmetic*>(GetFromUnlockId(id));
  return item && item->isPlayerMaterial;
}

int CosmeticsManager::GetRandomIndexFromSlot(int slot) {
  // A negative slot matches no item and would draw for ever.
  if (slot < 0 || slot > 3 || !IsInit()) return -1;
  const auto type = static_cast<Cosmetic::CosmeticType>(slot);
  for (;;) {
    const int id = eng::Random::Range(1, Count() - 1);
    const Cosmetic* c = GetFromUnlockId(id);
    if (c && c->type == type) return id;
  }
}

void CosmeticsManager::Reset() {
  cosmeticList.clear();
  for (auto& l : rarityLists) l.clear();
  items_.clear();
}
