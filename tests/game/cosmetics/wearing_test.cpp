// Dressing a bear: the four slots against its renderers and materials, template copies and their
// callbacks, the save's items and the interface tiles.
#include "cosmetics_fixture.h"
#include "game/cosmetics/cosmetic_displayer.h"
#include "game/cosmetics/cut_music.h"
#include "engine/ui/graphic.h"

#include <functional>
#include <utility>
#include <vector>

using twk::test::CosmeticsTest;
using twk::test::LogCapture;
using T = Cosmetic::CosmeticType;

namespace {

// One row of the dressing table: the steps are passed in order to DisplayCosmetic, then check
// looks at the result. player picks the player's bear instead of the hub's, which the trail cases
// need.
struct DressCase {
  const char* name;
  bool player;
  std::vector<std::pair<int, T>> steps;
  std::function<void(const BearCosmetics&)> check;
};

// Finds the trails by position, as the first child of the bear's children 3 and 4, so reordering
// those children breaks it. True only when both are on.
bool TrailsOn(const BearCosmetics& b) {
  return b.object().child(3)->child(0)->activeSelf() && b.object().child(4)->child(0)->activeSelf();
}

}  // namespace

TEST_F(CosmeticsTest, DressActionsShowAndHideTheRightPartsAndMaterials) {
  const auto gold = Mat(18);
  const std::vector<DressCase> cases = {
      {"hat 0 shows head and eyes", false, {{8, T::Hat}, {0, T::Hat}},
       [](const BearCosmetics& b) {
         // Hat 8 went on first and hid the eyes, so the empty choice has to undo what the previous
         // hat did.
         EXPECT_TRUE(RendererOn(b, "head"));
         EXPECT_TRUE(Active(b, "head/eyes"));
         EXPECT_FALSE(Active(b, "head/cosmetic"));
         EXPECT_EQ(b.myHead, nullptr);
       }},
      {"hat 8 hides the eyes only", false, {{8, T::Hat}},
       [](const BearCosmetics& b) {
         // Hiding the eyes switches off their object, while the head keeps its renderer on.
         EXPECT_TRUE(RendererOn(b, "head"));
         EXPECT_FALSE(Active(b, "head/eyes"));
         EXPECT_TRUE(Active(b, "head/cosmetic"));
         EXPECT_EQ(MeshOf(b, "head/cosmetic"), "white_eyes");
         EXPECT_EQ(MaterialOf(b, "head/cosmetic"), Mat(8));
       }},
      {"hat 13 hides head and eyes", false, {{13, T::Hat}},
       [](const BearCosmetics& b) {
         // The head is hidden through its renderer and not by switching off its object: the hat
         // hangs below the head and would vanish with it.
         EXPECT_FALSE(RendererOn(b, "head"));
         EXPECT_FALSE(Active(b, "head/eyes"));
         EXPECT_EQ(MeshOf(b, "head/cosmetic"), "swollen_bear");
       }},
      {"body 50 on the player turns the trails on", true, {{50, T::Body}},
       [](const BearCosmetics& b) {
         // Body 50 shows no mesh of its own. It leaves myBody null and the bear's body visible,
         // and the trails are its whole effect.
         EXPECT_TRUE(TrailsOn(b));
         EXPECT_EQ(b.myBody, nullptr);
         EXPECT_FALSE(Active(b, "body/cosmetic"));
         EXPECT_TRUE(RendererOn(b, "body"));
       }},
      {"body 16 after 50 turns them off", true, {{50, T::Body}, {16, T::Body}},
       [](const BearCosmetics& b) {
         // A body with a mesh must switch the trails off again as well as hide the bear's own
         // body.
         EXPECT_FALSE(TrailsOn(b));
         EXPECT_EQ(MeshOf(b, "body/cosmetic"), "muscular_body");
         EXPECT_FALSE(RendererOn(b, "body"));
       }},
      {"a skin in the hat slot changes nothing", false, {{2, T::Hat}, {14, T::Hat}},
       [](const BearCosmetics& b) {
         // An item of the wrong type is refused as a whole, so the hat already worn stays in both
         // myHead and the mesh.
         ASSERT_NE(b.myHead, nullptr);
         EXPECT_EQ(b.myHead->unlockId, 2);
         EXPECT_EQ(MeshOf(b, "head/cosmetic"), "cap");
       }},
      {"skin 18 then hat 10 gives gold ears", false, {{18, T::Skin}, {10, T::Hat}},
       [gold](const BearCosmetics& b) {
         // Hat 10 takes the material of the skin. This row and the next apply the two in opposite
         // orders, so putting on a hat must pick up the current skin, and changing the skin must
         // repaint the hat already worn.
         EXPECT_EQ(MaterialOf(b, "head/cosmetic"), gold);
         EXPECT_EQ(MaterialOf(b, "head"), gold);
       }},
      {"hat 10 then skin 18 gives gold ears", false, {{10, T::Hat}, {18, T::Skin}},
       [gold](const BearCosmetics& b) {
         EXPECT_EQ(MaterialOf(b, "head/cosmetic"), gold);
         EXPECT_EQ(MaterialOf(b, "body"), gold);
         EXPECT_EQ(MaterialOf(b, "head/eyes/eye L"), gold);
       }},
      {"an id outside the catalogue empties the slot", false, {{7, T::Hat}, {103, T::Hat}},
       [](const BearCosmetics& b) {
         // An unknown id counts as the empty choice and removes hat 7, unlike an item of the wrong
         // type, which leaves the slot as it was.
         EXPECT_EQ(b.myHead, nullptr);
         EXPECT_FALSE(Active(b, "head/cosmetic"));
       }},
      {"a template hat is copied once and the hat bone hidden", false, {{2, T::Hat}, {91, T::Hat}},
       [](const BearCosmetics& b) {
         // A template hat is an object of its own below the head, so the bone that carried the
         // mesh of hat 2 has to be switched off or both hats would show.
         EXPECT_EQ(Copies(b, "head"), 1);
         EXPECT_FALSE(Active(b, "head/cosmetic"));
         EXPECT_TRUE(Active(b, "head/eyes"));
       }},
  };
  for (const DressCase& c : cases) {
    SCOPED_TRACE(c.name);
    BearCosmetics* bear = nullptr;
    if (c.player) bear = Player().GetCosmeticsScript();
    else bear = &HubBear();
    ASSERT_NE(bear, nullptr);
    for (auto [id, slot] : c.steps) bear->DisplayCosmetic(id, slot);
    c.check(*bear);
  }
}

TEST_F(CosmeticsTest, AnItemInTheWrongSlotLogsTheTypeError) {
  BearCosmetics& b = HubBear();
  LogCapture log;
  b.DisplayCosmetic(14, T::Hat);
  EXPECT_TRUE(log.Contains("Cosmetic type error (Polar Bear on slot Hat)"));
  EXPECT_EQ(b.myHead, nullptr);
}

TEST_F(CosmeticsTest, SwappingTemplatesRemovesTheOldCopyBeforeTheNewOneAndSkinsTheNewOne) {
  BearCosmetics& b = HubBear();
  // The skin goes on before any template, so each new copy has to take it while being equipped; no
  // later skin change will paint it.
  b.DisplayCosmetic(18, T::Skin);
  b.DisplayCosmetic(84, T::Hat);  // the bobble head hides the bear's own head
  EXPECT_FALSE(RendererOn(b, "head"));
  b.DisplayCosmetic(84, T::Hat);  // the same template again, within the frame
  // No frame has passed since the swap, so the old copy must stop counting at once.
  EXPECT_EQ(Copies(b, "head"), 1);
  // Taking off the bobble head shows the bear's head again and putting it on hides it. With the
  // two steps the other way round, the head would end up visible inside the new copy.
  EXPECT_FALSE(RendererOn(b, "head")) << "removal ran before the new copy's equip";
  eng::Object* big = At(b, "head/prefab/Bobble/Big Head");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetComponent<eng::MeshRenderer>()->sharedMaterial(), Mat(18)) << "the new copy takes the skin";
  b.DisplayCosmetic(91, T::Hat);
  EXPECT_EQ(Copies(b, "head"), 1);
  // Hat 91 leaves the head visible, so removing the bobble head is what has to turn the renderer
  // back on.
  EXPECT_TRUE(RendererOn(b, "head"));
  // A frame later the count is still one, so nothing left over from the swap removes the new copy.
  Frames(1);
  EXPECT_EQ(Copies(b, "head"), 1);
  b.DisplayCosmetic(0, T::Hat);
  Frames(1);
  EXPECT_EQ(Copies(b, "head"), 0);
}

TEST_F(CosmeticsTest, SetupPlayerWearsTheSavedItemsOncePerTenthOfASecond) {
  SaveGame& save = SaveManager::GetCurrentSave();
  // The list is ordered by slot: hat, body, skin, companion.
  save.equipedCosmetics = {7, 16, 18, 20};
  BearCosmetics& b = HubBear();
  b.SetupPlayer();
  EXPECT_EQ(b.worn, (std::array<std::int32_t, 4>{7, 16, 18, 20}));
  EXPECT_EQ(MaterialOf(b, "body/Vureze/head"), Mat(20));
  save.equipedCosmetics = {0, 0, 0, 0};
  b.SetupPlayer();  // the same frame: ignored
  EXPECT_EQ(b.worn[0], 7);
  // Ten frames carry the clock past the tenth of a second in which a repeated SetupPlayer is
  // ignored; only then does the emptied save reach the bear.
  Frames(10);
  b.SetupPlayer();
  EXPECT_EQ(b.worn, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(CosmeticsTest, DamagedSaveListsDressNothingInsteadOfReadingOutOfRange) {
  SaveGame& save = SaveManager::GetCurrentSave();
  // The one entry lies outside the catalogue and the other three slots have no entry at all; both
  // kinds must end as 0.
  save.equipedCosmetics = {500};  // short and out of the catalogue
  BearCosmetics& b = HubBear();
  b.SetupPlayer();
  EXPECT_EQ(b.worn, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
}

TEST_F(CosmeticsTest, TheComponentMovesToTheBearChildWhenPutOnItsParent) {
  eng::Object* root = rt->CreateObject("Misplaced");
  rt->CreateObject("bear", root);
  LogCapture log;
  root->AddComponent<BearCosmetics>();
  // The message is logged during AddComponent, while the removal from the parent is checked only
  // after a frame.
  EXPECT_TRUE(log.Contains("This component on Misplaced needs to be moved in the \"bear\" child object"));
  Frames(1);
  EXPECT_EQ(root->GetComponent<BearCosmetics>(), nullptr);
}

TEST_F(CosmeticsTest, ThePlayerWearsTheSavedItemsOnItsFirstFrameAndHandsOverItsSkin) {
  // The save is filled before the player is fetched, because the player dresses from it on its
  // first frame.
  SaveManager::GetCurrentSave().equipedCosmetics = {2, 17, 22, 0};
  PlayerController& p = Player();
  Frames(1);
  BearCosmetics* b = p.GetCosmeticsScript();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MeshOf(*b, "head/cosmetic"), "cap");
  EXPECT_EQ(MeshOf(*b, "body/cosmetic"), "bowtie");
  // Both fields must hold the same material object, so a colour set through the player shows on
  // the dressed bear.
  EXPECT_EQ(p.playerMaterial, b->playerMaterial);
  EXPECT_EQ(p.playerMaterial->mainTexture(), Mat(22)->mainTexture()) << "the pink skin";
  EXPECT_NE(p.playerMaterial, Mat(22)) << "its own copy: the damage tint stays on the player";
  EXPECT_EQ(p.playerMaterial->color(), eng::Color::White());
}

// ---- tiles ------------------------------------------------------------------------------------

class TileTest : public CosmeticsTest {
 protected:
  CosmeticDisplayer& Tile() {
    eng::Object* o = rt->Instantiate("Cosmetic Tile");
    return *o->GetComponent<CosmeticDisplayer>();
  }
};

TEST_F(TileTest, ShowsEachKindOfItemOnItsSmallModel) {
  // One tile is reused for every item below, so each call must also undo what the item before it
  // changed, such as hidden eyes, a disabled renderer or a template preview.
  CosmeticDisplayer& t = Tile();
  t.SetItemDisplay(CosmeticsManager::GetFromUnlockId(7), true);
  EXPECT_EQ(t.ModelRoot()->transform().localPosition(), eng::Vec3(0, -40, -50));
  EXPECT_EQ(t.ItemObject()->GetComponent<eng::MeshFilter>()->sharedMesh->name, "crown");
  EXPECT_TRUE(t.eyes->activeSelf());
  EXPECT_EQ(t.GetComponent<eng::UIImage>()->color, Cosmetic::rarityColors[2]);

  t.SetItemDisplay(CosmeticsManager::GetFromUnlockId(16), true);  // body, HideBody
  EXPECT_EQ(t.ModelRoot()->transform().localPosition(), eng::Vec3(0, 0, -50));
  // A body that hides the bear's own disables the model's renderer and switches the eyes off too,
  // or they would float in front of the item.
  EXPECT_FALSE(t.ModelRoot()->GetComponent<eng::MeshRenderer>()->enabled());
  EXPECT_FALSE(t.eyes->activeSelf());

  t.SetItemDisplay(CosmeticsManager::GetFromUnlockId(22), false);  // skin
  // A skin has no mesh to show, so the item object goes off and the model itself wears the
  // material.
  EXPECT_FALSE(t.ItemObject()->activeSelf());
  EXPECT_EQ(t.ModelRoot()->GetComponent<eng::MeshRenderer>()->sharedMaterial(), Mat(22));

  t.SetItemDisplay(CosmeticsManager::GetFromUnlockId(29), true);  // companion, HideEyes
  EXPECT_EQ(t.ModelRoot()->transform().localPosition(), eng::Vec3(0, -10, -50));
  EXPECT_FALSE(t.vurezeEyes->activeSelf());

  t.SetItemDisplay(CosmeticsManager::GetFromUnlockId(88), true);  // template: its preview
  EXPECT_FALSE(t.ItemObject()->activeSelf());
  eng::Transform* prefab = t.ModelRoot()->transform().Find("prefab");
  ASSERT_NE(prefab, nullptr);
  EXPECT_NE(prefab->object().GetComponentInChildren<eng::MeshRenderer>(), nullptr);
  t.SetItemDisplay(CosmeticsManager::GetFromUnlockId(84), true);
  int previews = 0;
  // Counting the children finds a preview left over from item 88, which a lookup by name could
  // miss by stopping at the first match.
  for (int i = 0; i < t.ModelRoot()->childCount(); ++i) previews += t.ModelRoot()->child(i)->name() == "prefab";
  EXPECT_EQ(previews, 1);
}

TEST_F(TileTest, NoItemWarnsAndKeepsTheLookAndTheDefaultIsTheSlotsEmptyChoice) {
  CosmeticDisplayer& t = Tile();
  t.SetItemDisplay(CosmeticsManager::GetFromUnlockId(7), true);
  LogCapture log;
  t.SetItemDisplay(nullptr, true);
  EXPECT_TRUE(log.Contains("Trying to display a null cosmetic!"));
  // The crown set before the null call is still shown, so a null item leaves the tile unchanged.
  EXPECT_TRUE(t.ItemObject()->activeSelf());
  // Locked on purpose first, because the empty choice has to clear the lock as well as the item.
  t.SetLocked(true);
  t.SetDisplayAsDefault(T::Vureze);
  EXPECT_FALSE(t.ItemObject()->activeSelf());
  EXPECT_FALSE(t.LockOverlay()->activeSelf());
  EXPECT_TRUE(t.vurezeEyes->activeSelf());
  // The companion's empty choice swaps the mesh along with the material, since the model otherwise
  // stands for the bear.
  EXPECT_EQ(t.ModelRoot()->GetComponent<eng::MeshRenderer>()->sharedMaterial(), CosmeticsManager::defaultVureze);
  EXPECT_EQ(t.ModelRoot()->GetComponent<eng::MeshFilter>()->sharedMesh, t.vurezeMesh);
}

TEST_F(CosmeticsTest, AHatPutOnAfterAnEarlySetupSurvivesTheBearsOwnFirstFrameSetup) {
  SaveManager::GetCurrentSave().equipedCosmetics = {2, 0, 0, 0};
  BearCosmetics& looks = *Player().GetCosmeticsScript();
  // This early call starts the tenth of a second in which SetupPlayer is ignored. The call from
  // Start on the next frame falls inside it, so the saved hat 2 does not replace hat 81.
  looks.SetupPlayer();  // as the mission does before its headset
  looks.DisplayCosmetic(81, T::Hat);
  Frames(1);  // the bear's own Start runs SetupPlayer again
  EXPECT_EQ(looks.worn[0], 81);
  EXPECT_EQ(MeshOf(looks, "head/cosmetic"), "vr_headset");
}

TEST_F(CosmeticsTest, ModelMeshesAreTheHoldersMeshesSharedByItemsOfOneModel) {
  // Gives null for an id whose item is not a SimpleCosmetic, so it is used only with ids known to
  // be one.
  auto simple = [](int id) { return dynamic_cast<const SimpleCosmetic*>(CosmeticsManager::GetFromUnlockId(id)); };
  int withMesh = 0;
  for (const Cosmetic* c : CosmeticsManager::cosmeticList) {
    const auto* s = dynamic_cast<const SimpleCosmetic*>(c);
    if (!s || s->model.empty()) continue;
    const eng::MeshRef& m = s->ModelMesh();
    ASSERT_NE(m, nullptr) << s->model;
    EXPECT_EQ(m->name, s->model);
    EXPECT_FALSE(m->vertices.empty()) << s->model;
    // Asking twice must give the same mesh object, not an equal copy.
    EXPECT_EQ(s->ModelMesh(), m) << s->model;
    ++withMesh;
  }
  // Guards the loop above, which would pass without checking anything if it skipped every item.
  EXPECT_GT(withMesh, 50);
  EXPECT_EQ(simple(75)->ModelMesh(), simple(76)->ModelMesh());  // both "coat"
  EXPECT_EQ(simple(68)->ModelMesh(), nullptr);                  // no model
  // This item is not in the catalogue and names a model that does not exist; the lookup must give
  // null instead of failing.
  const SimpleCosmetic stray(200, "no_such_model", "", T::Hat, Cosmetic::Rarity::Common, SimpleCosmetic::HideBodyMode::None, 0);
  EXPECT_EQ(stray.ModelMesh(), nullptr);
}
