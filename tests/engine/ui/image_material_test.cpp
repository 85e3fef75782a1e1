// Images with a material: which picture and colour reach the draw lists, and the shared / own
// material rules.
#include "engine/render/draw2d.h"
#include "engine/render/draw_world.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Checks which picture, colour and blur an image takes from its material into the draw lists, and
// when images share one material or get a copy. SetUp makes a canvas, and the tests hang images
// under it. The drawing tests then read batches from UI::BuildDrawList, or call
// UI::SubmitToRenderer and read the quads back from Draw2D or DrawWorld, clearing that list first.
// The sharing tests compare material references instead, and the last one gets its images from a
// scene file.
class ImageMaterialTest : public twk::test::UITest {
 protected:
  // Every image is 100 wide, so a second one at x = 200 cannot overlap one at 0.
  UIImage* Image(const std::string& name, float x = 0) {
    return Rect(root, name, x, 0, 100, 50)->object().AddComponent<UIImage>();
  }
  void SetUp() override {
    UITest::SetUp();
    Start(true);
    root = MakeCanvas();
  }
  // The tests compare the returned reference itself, so the pixels are left unset and the name
  // serves as a label.
  static TextureRef Picture(const char* name) {
    auto t = std::make_shared<Texture>(4, 4);
    t->name = name;
    return t;
  }
  Object* root = nullptr;
};

TEST_F(ImageMaterialTest, PictureComesFromBackgroundThenSpriteThenMainTexture) {
  const TextureRef bg = Picture("bg"), main = Picture("main");
  // The two with flags count only when material is true. The expected texture is null for both
  // Sprite and None, because a sprite batch carries no texture reference.
  struct Case {
    const char* what;
    bool material, withBackground, withMain;
    const char* sprite;
    UIDrawBatch::TextureKind kind;
    TextureRef texture;
  };
  const Case cases[] = {
      {"no material: the sprite", false, false, false, "ui/a.png", UIDrawBatch::Sprite, nullptr},
      {"no material, no sprite: plain", false, false, false, "", UIDrawBatch::None, nullptr},
      {"background over the sprite", true, true, true, "ui/a.png", UIDrawBatch::Texture, bg},
      {"the sprite over the main texture", true, false, true, "ui/a.png", UIDrawBatch::Sprite, nullptr},
      {"main texture without a sprite", true, false, true, "", UIDrawBatch::Texture, main},
      {"background not yet set: the sprite", true, false, false, "ui/a.png", UIDrawBatch::Sprite, nullptr},
      {"material without pictures: plain", true, false, false, "", UIDrawBatch::None, nullptr},
  };
  for (const Case& c : cases) {
    UIImage* img = Image(c.what);
    img->sprite = c.sprite;
    if (c.material) {
      auto m = std::make_shared<Material>("Unlit");
      // Both branches set the property, so a material row without a background still has an empty
      // one. That row proves a null background falls through to the sprite instead of hiding it.
      if (c.withBackground) m->SetTexture("_BackgroundTex", bg);
      else m->SetTexture("_BackgroundTex", nullptr);  // the property, still empty
      if (c.withMain) m->setMainTexture(main);
      img->sharedMaterial = m;
    }
    const UIDrawList list = UI::BuildDrawList();
    ASSERT_EQ(list.batches.size(), 1u) << c.what;
    EXPECT_EQ(list.batches[0].kind, c.kind) << c.what;
    EXPECT_EQ(list.batches[0].texture, c.texture) << c.what;
    // Destroyed at once because no frame runs between rows. An image left behind would add its own
    // geometry to the next row's list.
    rt->DestroyImmediate(&img->object());
  }
}

TEST_F(ImageMaterialTest, BackgroundReachesThe2DListWithColourAndBlur) {
  const TextureRef bg = Picture("bg");
  auto m = std::make_shared<Material>("Unlit");
  m->setColor(Color(0.5f, 1, 1, 0.5f));
  m->SetFloat("_BlurSize", 3);
  m->SetTexture("_BackgroundTex", bg);
  UIImage* back = Image("Background");
  // Channel by channel the product is 1 x 0.5, 0 x 1, 1 x 1, 1 x 0.5. It differs from both inputs,
  // so using either colour alone would fail.
  back->color = Color(1, 0, 1, 1);
  back->sharedMaterial = m;
  UIImage* plain = Image("Plain", 200);  // drawn after it: a batch of its own, unblurred
  plain->color = Color::Green();

  Draw2D::Clear();
  UI::SubmitToRenderer();
  const auto& quads = Draw2D::Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].texture, bg);
  EXPECT_EQ(quads[0].blur, 3.0f);
  EXPECT_EQ(quads[0].color, Color(0.5f, 0, 1, 0.5f));  // image colour x material colour
  // The second quad proves that the first image's texture, blur and tint do not carry over to an
  // image without a material.
  EXPECT_EQ(quads[1].texture, nullptr);
  EXPECT_EQ(quads[1].blur, 0.0f);
  EXPECT_EQ(quads[1].color, Color::Green());

  // A picture set after the first frame (a background captured later) is drawn from then on.
  const TextureRef later = Picture("later");
  // Only the material changes and the image is not touched, so the picture has to be read from the
  // material again at each submit.
  m->SetTexture("_BackgroundTex", later);
  Draw2D::Clear();
  UI::SubmitToRenderer();
  EXPECT_EQ(Draw2D::Quads()[0].texture, later);
}

TEST_F(ImageMaterialTest, WorldSpaceCanvasDrawsTheBackgroundToo) {
  // In this mode the quads go to DrawWorld, grouped by canvas, and not to Draw2D.
  canvas->renderMode = Canvas::WorldSpace;
  const TextureRef bg = Picture("bg");
  auto m = std::make_shared<Material>("Unlit");
  m->SetTexture("_BackgroundTex", bg);
  Image("Background")->sharedMaterial = m;
  DrawWorld::Clear();
  UI::SubmitToRenderer();
  ASSERT_EQ(DrawWorld::Canvases().size(), 1u);
  ASSERT_EQ(DrawWorld::Canvases()[0].quads.size(), 1u);
  EXPECT_EQ(DrawWorld::Canvases()[0].quads[0].texture, bg);
}

TEST_F(ImageMaterialTest, SharedMaterialChangesEveryImageOwnCopyOnlyItsImage) {
  auto shared = std::make_shared<Material>("Unlit");
  UIImage* a = Image("A");
  UIImage* b = Image("B", 200);
  a->sharedMaterial = b->sharedMaterial = shared;
  shared->setColor(Color::Red());
  EXPECT_EQ(a->sharedMaterial->color(), Color::Red());
  EXPECT_EQ(b->sharedMaterial->color(), Color::Red());

  // The first material() call copies the shared material and puts the copy in the image's
  // sharedMaterial. From here on a and b point at different objects.
  MaterialRef own = a->material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Material (Instance)");
  EXPECT_EQ(a->material(), own) << "later calls return the same copy";
  own->setColor(Color::Blue());
  // b still holds the shared object, so turning a's copy blue must leave it red.
  EXPECT_EQ(b->sharedMaterial->color(), Color::Red());
  EXPECT_EQ(a->sharedMaterial, own);  // the image now draws its copy

  a->sharedMaterial = shared;  // back on a shared one: the next material() copies again
  EXPECT_NE(a->material(), shared);
  // Still red after two copies were taken and one of them was recoloured.
  EXPECT_EQ(shared->color(), Color::Red());

  auto given = std::make_shared<Material>("Unlit");
  b->setMaterial(given);
  EXPECT_EQ(b->material(), given) << "a material handed over with setMaterial is already its own";

  EXPECT_EQ(Image("None")->material(), nullptr) << "no material: none is made up";
}

TEST_F(ImageMaterialTest, SceneMaterialsByNameAreSharedInlineOnesAreNot) {
  assets.Write("materials/frost.json", R"({"shader": "Unlit", "color": "#8080ff", "properties": {"_BlurSize": 2}})");
  // A and B name the same material file, C carries its own inline, and D has none.
  assets.Write("scenes/s.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image", "material": "frost"}]},
      {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image", "material": "frost"}]},
      {"name": "C", "components": [{"type": "RectTransform"}, {"type": "Image", "material": {"color": "#ff0000"}}]},
      {"name": "D", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
  rt->LoadSceneNow("s");
  auto* a = rt->Find("A")->GetComponent<UIImage>();
  auto* b = rt->Find("B")->GetComponent<UIImage>();
  auto* c = rt->Find("C")->GetComponent<UIImage>();
  ASSERT_TRUE(a->sharedMaterial);
  // Equal references, not just equal values: a change to the named material would show on both
  // images.
  EXPECT_EQ(a->sharedMaterial, b->sharedMaterial);
  EXPECT_EQ(a->sharedMaterial->GetFloat("_BlurSize"), 2.0f);
  EXPECT_EQ(c->sharedMaterial->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(rt->Find("D")->GetComponent<UIImage>()->sharedMaterial, nullptr);
  // A copy of a live object keeps sharing the named material.
  Object* copy = rt->Instantiate(*rt->Find("A"));
  EXPECT_EQ(copy->GetComponent<UIImage>()->sharedMaterial, a->sharedMaterial);
}

}  // namespace
