// Menu navigation: selecting at once and after a delay, the previous selection, the cursor and
// its frame skip, re-selection after a lost selection, explicit links, the repeated-press guard;
// translated labels.
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/language_manager.h"
#include "game/ui/blur_ui.h"
#include "game/ui/translate_ui.h"
#include "game/ui/ui_nav_manager.h"
#include "ui_game_fixture.h"

using namespace eng;

namespace {

// Three buttons, a cursor and the navigation manager on one canvas. Selection lives in the event
// system, while the manager keeps its own record of it and updates that in the frame step, so many
// checks need a frame first.
class NavigationTest : public twk::test::GameUITest {
 protected:
  void StartNav() {
    StartUI();
    // The cursor must be handed to the manager before the first frame, which is when the tests
    // expect it to be hidden.
    cursor = &Rect(canvasObj, "Cursor", 0, 0, 48, 48)->object();
    nav = gm->object().AddComponent<UINavManager>();
    nav->cursor = cursor;
    a = MakeButton("A", -200, 0);
    b = MakeButton("B", 200, 0);
    c = MakeButton("C", 0, -200);
    Frames(1);
    // Hiding the cursor sets this flag, so it is cleared to let a test see its own changes.
    TWKInput::skipFrame = false;
  }
  Button* MakeButton(const std::string& name, float x, float y) {
    RectTransform* r = Rect(canvasObj, name, x, y, 100, 40);
    return r->object().AddComponent<Button>();
  }
  Object* Selected() const { return events->currentSelectedGameObject(); }

  UINavManager* nav = nullptr;
  Object* cursor = nullptr;
  Button* a = nullptr;
  Button* b = nullptr;
  Button* c = nullptr;
};

TEST_F(NavigationTest, SelectsRemembersAndGoesBack) {
  StartNav();
  EXPECT_FALSE(cursor->activeSelf()) << "hidden at start";
  nav->SetSelectedObject(&a->object(), true);
  EXPECT_EQ(Selected(), &a->object());
  EXPECT_TRUE(a->isSelected());
  EXPECT_TRUE(nav->cursorVisible);
  EXPECT_TRUE(cursor->activeSelf());
  EXPECT_TRUE(TWKInput::skipFrame) << "showing the cursor drops the press that opened the menu";
  // The event system changes at once, but the manager's selectedObject follows in this frame.
  Frames(1);
  EXPECT_EQ(nav->selectedObject.get(), &a->object()) << "measured in the frame step";

  nav->SetSelectedObject(&b->object(), true);
  Frames(1);
  EXPECT_EQ(nav->previousSelectedObject.get(), &a->object());
  // With false the selection moves to C, yet A stays the remembered one instead of B.
  nav->SetSelectedObject(&c->object(), false);
  Frames(1);
  EXPECT_EQ(nav->previousSelectedObject.get(), &a->object()) << "not remembered";

  nav->GoBackToPreviousSelection();
  Frames(1);
  EXPECT_EQ(Selected(), &a->object());
  // Going back swaps the two, so C, which was left, becomes the previous selection.
  EXPECT_EQ(nav->previousSelectedObject.get(), &c->object());

  // An inactive widget is ignored: nothing changes.
  b->object().SetActive(false);
  nav->SetSelectedObject(&b->object(), true);
  EXPECT_EQ(Selected(), &a->object());
  EXPECT_EQ(nav->previousSelectedObject.get(), &c->object());

  // Cleared first, because showing the cursor had set it and the check below would otherwise prove
  // nothing.
  TWKInput::skipFrame = false;
  nav->UnSelect();
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_FALSE(cursor->activeSelf());
  EXPECT_TRUE(TWKInput::skipFrame) << "hiding the cursor drops a frame too";
}

TEST_F(NavigationTest, ShowingAVisibleCursorSkipsNoFrame) {
  StartNav();
  nav->SetSelectedObject(&a->object(), true);
  // These frames let the flag from the first showing run out before the second selection is
  // tested.
  Frames(2);
  ASSERT_FALSE(TWKInput::skipFrame);
  nav->SetSelectedObject(&b->object(), true);
  EXPECT_FALSE(TWKInput::skipFrame);
  nav->ShowCursor(true);
  EXPECT_FALSE(TWKInput::skipFrame);
}

TEST_F(NavigationTest, DelayedSelectionWaitsForGameTime) {
  StartNav();
  Time::setTimeScale(0);  // paused
  // The type of the second argument picks the overload: a bool selects at once, a float is a delay
  // in seconds.
  nav->SetSelectedObject(&b->object(), 0.5f);
  Frames(120);
  EXPECT_EQ(Selected(), nullptr) << "no game time passes while paused";
  Time::setTimeScale(1);
  // The half second must end after these 20 frames and within the 12 that follow; the 120 paused
  // frames count for nothing.
  Frames(20);
  EXPECT_EQ(Selected(), nullptr);
  Frames(12);
  EXPECT_EQ(Selected(), &b->object());
  EXPECT_TRUE(nav->cursorVisible);

  // The routine ends with the manager's object.
  nav->SetSelectedObject(&a->object(), 0.1f);
  // Switched off before the 0.1 s have passed, so the pending selection of A is dropped and B
  // stays.
  gm->object().SetActive(false);
  Frames(30);
  EXPECT_EQ(Selected(), &b->object());
}

TEST_F(NavigationTest, LostSelectionComesBackOnlyWithTheCursorShown) {
  StartNav();
  nav->SetSelectedObject(&a->object(), true);
  // Needed before the selection is cleared: the manager can bring back only what it has recorded
  // in a frame.
  Frames(1);
  events->SetSelectedGameObject(nullptr);  // a touch outside any widget
  Frames(1);
  EXPECT_EQ(Selected(), &a->object()) << "re-selected with the cursor visible";

  nav->ShowCursor(false);
  events->SetSelectedGameObject(nullptr);
  Frames(2);
  EXPECT_EQ(Selected(), nullptr) << "with the cursor hidden nothing comes back";

  // A remembered widget that went inactive is not re-selected; the cursor hides.
  nav->SetSelectedObject(&b->object(), true);
  Frames(1);
  // The widget goes inactive before the selection is lost, so the manager has a remembered object
  // that it may not select.
  b->object().SetActive(false);
  events->SetSelectedGameObject(nullptr);
  Frames(1);
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_FALSE(nav->cursorVisible);
}

TEST_F(NavigationTest, CursorGlidesToTheBottomRightCornerOnUnscaledTime) {
  StartNav();
  nav->SetSelectedObject(&b->object(), true);
  Frames(1);
  // B: 100 x 40 centred 200 right of the screen's centre (640, 360).
  EXPECT_EQ(nav->targetPos, Vec2(890, 340));
  Time::setTimeScale(0);
  // A single frame must leave the cursor between its start and the target, which shows a glide and
  // not a jump.
  Frames(1);
  const Vec3 p = cursor->transform().position();
  EXPECT_GT(p.x, 0.0f) << "moves while paused";
  EXPECT_LT(p.x, 890.0f);
  Frames(60);
  EXPECT_NEAR(cursor->transform().position().x, 890.0f, 1e-2f);
  EXPECT_NEAR(cursor->transform().position().y, 340.0f, 1e-2f);
  Time::setTimeScale(1);

  // On a larger screen the canvas is scaled: the cursor still ends on the corner in pixels.
  Screen::SetResolution(2560, 1440, false);
  Frames(2);
  Frames(60);
  EXPECT_NEAR(cursor->transform().position().x, 1780.0f, 1e-1f);
  EXPECT_NEAR(cursor->transform().position().y, 680.0f, 1e-1f);
  Screen::SetResolution(1280, 720, false);
  Frames(60);

  // The widget moves: the target follows.
  b->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0, 100));
  Frames(1);
  EXPECT_EQ(nav->targetPos, Vec2(690, 440));
  EXPECT_EQ(nav->GetSelectionPosition(), Vec2(640, 460));
}

TEST_F(NavigationTest, SelectionPositionFallsBackToThePointer) {
  StartNav();
  // No widget is selected in this test, so the queued pointer position is the one that counts.
  QueuePointer("drag", 123, 45);
  Frames(1);
  EXPECT_EQ(nav->GetSelectionPosition(), Vec2(123, 45));
}

TEST_F(NavigationTest, RepeatedPressGuard) {
  StartNav();
  // Lets some time pass first, since the guard is static and may hold an accepted press from
  // earlier.
  Frames(10);
  EXPECT_FALSE(UINavManager::PreventMultipleButtonPress());
  Frames(1, 0.03f);
  EXPECT_TRUE(UINavManager::PreventMultipleButtonPress()) << "0.03 s after the last accepted press";
  // The refused press did not restart the wait. Counted from the accepted one, 0.03 + 0.03 = 0.06
  // s is enough, though only 0.03 s have passed since the refusal.
  Frames(1, 0.03f);
  EXPECT_FALSE(UINavManager::PreventMultipleButtonPress()) << "0.06 s after the last accepted one";
  Frames(1, 0.06f);
  EXPECT_FALSE(UINavManager::PreventMultipleButtonPress());
  // The call just above was accepted and restarted the wait, so asking is itself a change of
  // state: call the guard once per press.
  EXPECT_TRUE(UINavManager::PreventMultipleButtonPress()) << "the same instant";
}

TEST_F(NavigationTest, ExplicitLinksReplaceOneDirection) {
  StartNav();
  a->navigation.mode = Navigation::Explicit;
  // Set beforehand so the test can show that the helpers for other directions leave this link
  // alone.
  a->navigation.selectOnLeft = c;
  UINavManager::SetUpNavigation(a, b);
  UINavManager::SetRightNavigation(a, c);
  UINavManager::SetDownNavigation(a, b);
  // A null target clears the link set one line earlier.
  UINavManager::SetDownNavigation(a, nullptr);
  EXPECT_EQ(a->navigation.mode, Navigation::Explicit);
  EXPECT_EQ(a->navigation.selectOnUp.get(), b);
  EXPECT_EQ(a->navigation.selectOnRight.get(), c);
  EXPECT_EQ(a->navigation.selectOnLeft.get(), c) << "untouched";
  EXPECT_EQ(a->navigation.selectOnDown.get(), nullptr);
  EXPECT_EQ(a->FindSelectableOnUp(), b);
  UINavManager::SetLeftNavigation(nullptr, a);  // no widget: nothing to do
}

TEST_F(NavigationTest, TranslatedLabels) {
  StartNav();
  LanguageManager::Init();
  LanguageManager::lang["ui_play"] = "Play";
  LanguageManager::lang["ui_level"] = "Level {0}";
  Object* o = &Rect(canvasObj, "Label", 0, 0, 200, 50)->object();
  // Kept inactive while the key is filled in, so that enabling is what writes the text.
  o->SetActive(false);
  Text* label = o->AddComponent<Text>();
  TranslateUI* plain = o->AddComponent<TranslateUI>();
  plain->key = "ui_play";
  o->SetActive(true);
  EXPECT_EQ(label->text, "Play") << "written when enabled";
  LanguageManager::lang["ui_play"] = "Jouer";
  // Changing the table does not touch the label; the text is looked up again on this call.
  plain->UpdateText();
  EXPECT_EQ(label->text, "Jouer");

  const struct {
    const char* key;
    const char* constText;
    const char* shown;
  } cases[] = {
      {"ui_level", "3", "Level 3"},
      {"ui_play", "3", "Jouer"},          // no {0}: unchanged
      {"missing_key", "x", "missing_key"},  // the key itself
  };
  Object* o2 = &Rect(canvasObj, "Label 2", 0, 0, 200, 50)->object();
  Text* label2 = o2->AddComponent<Text>();
  TranslateUIExtra* extra = o2->AddComponent<TranslateUIExtra>();
  for (const auto& cs : cases) {
    extra->key = cs.key;
    extra->constText = cs.constText;
    // Called through the base type to check that the derived class's version runs.
    TranslateUI* asBase = extra;
    asBase->UpdateText();
    EXPECT_EQ(label2->text, cs.shown) << cs.key;
  }
  // The table is static, so the test words must not reach the next test.
  LanguageManager::Reset();
}

}  // namespace

namespace {

TEST_F(NavigationTest, BlurredBackgroundKeepsATenthOfTheScreen) {
  StartNav();
  Object* o = &Rect(canvasObj, "Blur", 0, 0, 1280, 720)->object();
  // The image and material must be in place before enabling, because that is when the screen is
  // read.
  o->SetActive(false);
  auto* image = o->AddComponent<UIImage>();
  auto shared = std::make_shared<Material>("Unlit");
  shared->SetFloat("_BlurSize", 2);
  image->sharedMaterial = shared;
  BlurUI* blur = o->AddComponent<BlurUI>();
  o->SetActive(true);
  ASSERT_TRUE(blur->backgroundTexture());
  // A tenth of 1280 x 720 is 128 x 72.
  EXPECT_EQ(blur->backgroundTexture()->width, 128);
  EXPECT_EQ(blur->backgroundTexture()->height, 72);
  ASSERT_NE(image->sharedMaterial, shared) << "the picture goes on the image's own copy";
  EXPECT_EQ(image->sharedMaterial->GetTexture("_BackgroundTex"), blur->backgroundTexture());
  EXPECT_EQ(shared->GetTexture("_BackgroundTex"), nullptr);
  // The menu background draws the picture.
  UIDrawBatch* drawn = nullptr;
  UIDrawList list = UI::BuildDrawList();
  // No early exit: the last textured batch in the list is the one examined.
  for (UIDrawBatch& b : list.batches)
    if (b.kind == UIDrawBatch::Texture) drawn = &b;
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->texture, blur->backgroundTexture());
  // The value was set on the shared material, so the image's own copy must have taken it over.
  EXPECT_EQ(drawn->blur, 2.0f);

  const TextureRef first = blur->backgroundTexture();
  const MaterialRef own = image->sharedMaterial;
  Frames(3);
  EXPECT_EQ(blur->backgroundTexture(), first) << "read once per enabling, not every frame";
  o->SetActive(false);
  // Switching off and on again is the one event here that calls for a new picture.
  o->SetActive(true);
  EXPECT_NE(blur->backgroundTexture(), first);
  EXPECT_EQ(image->sharedMaterial, own) << "the same own copy, not a new one each time";
  EXPECT_EQ(own->GetTexture("_BackgroundTex"), blur->backgroundTexture());
}

TEST_F(NavigationTest, BlurredBackgroundOfAScreenUnderTenPixelsKeepsOnePixel) {
  StartNav();
  eng::Screen::SetResolution(8, 6, false);
  Object* o = &Rect(canvasObj, "Blur", 0, 0, 8, 6)->object();
  o->SetActive(false);
  o->AddComponent<UIImage>();
  BlurUI* blur = o->AddComponent<BlurUI>();
  o->SetActive(true);
  ASSERT_TRUE(blur->backgroundTexture());
  // 8 / 10 and 6 / 10 both round down to 0, so each side is raised to one pixel.
  EXPECT_EQ(blur->backgroundTexture()->width, 1);
  EXPECT_EQ(blur->backgroundTexture()->height, 1);
}

TEST_F(NavigationTest, BlurredBackgroundWithoutAMaterialOrAnImage) {
  StartNav();
  Object* o = &Rect(canvasObj, "Blur", 0, 0, 1280, 720)->object();
  o->SetActive(false);
  auto* image = o->AddComponent<UIImage>();
  BlurUI* blur = o->AddComponent<BlurUI>();
  o->SetActive(true);
  ASSERT_TRUE(image->sharedMaterial) << "an image without a material gets one of its own";
  EXPECT_EQ(image->sharedMaterial->GetTexture("_BackgroundTex"), blur->backgroundTexture());

  Object* bare = rt->CreateObject("Bare", canvasObj);
  bare->SetActive(false);
  BlurUI* lone = bare->AddComponent<BlurUI>();
  // Starts before the object is enabled, as the message is written during enabling.
  twk::test::LogCapture log;
  bare->SetActive(true);
  // Without an image there is nothing to show the picture on, but it is still made.
  EXPECT_TRUE(lone->backgroundTexture());
  EXPECT_TRUE(log.Contains("has no Image"));
}

}  // namespace
