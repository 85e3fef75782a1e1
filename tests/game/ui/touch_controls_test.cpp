// On-screen controls: the stick's dead zone, radius and screen scale, its release; touch buttons
// on the software controller; the camera drag area's double tap, clamp and resting finger;
// automatic scrolling of pad-selected rows.
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"
#include "engine/ui/widgets.h"
#include "game/ui/auto_scroll_rect.h"
#include "game/ui/camera_drag_input.h"
#include "game/ui/touch_button.h"
#include "ui_game_fixture.h"

#include <cmath>

using namespace eng;

namespace {

class TouchControlsTest : public twk::test::GameUITest {
 protected:
  // A stick area with its base (radius 100 canvas units) anchored at the canvas's bottom-left.
  Joystick* MakeStick() {
    RectTransform* area = Rect(canvasObj, "Stick", 0, 0, 600, 600);
    RectTransform* base = Rect(&area->object(), "Base", 0, 0, 200, 200);
    base->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    base->SetAnchoredPosition(Vec2(150, 150));
    Rect(&base->object(), "Knob", 0, 0, 80, 80);
    Joystick* j = area->object().AddComponent<Joystick>();
    Frames(1);
    return j;
  }
  // A button with an animator that has the bool "pressed".
  TouchButton* MakeButton(const std::string& action, int id) {
    assets.Write("anim/touch_button.json", R"({"parameters": [{"name": "pressed", "type": "bool"}],
      "states": [{"name": "idle", "length": 1}]})");
    RectTransform* r = Rect(canvasObj, action + " Button", 0, 0, 100, 100);
    r->object().SetActive(false);
    r->object().AddComponent<Animator>()->controller = "touch_button";
    TouchButton* b = r->object().AddComponent<TouchButton>();
    b->actionName = action;
    b->buttonId = id;
    r->object().SetActive(true);
    Frames(1);
    return b;
  }
};

TEST_F(TouchControlsTest, StickDeadZoneHalfRadiusAndBeyond) {
  StartUI();
  Joystick* stick = MakeStick();
  ASSERT_FLOAT_EQ(stick->anchoredStickSize, 100.0f);
  const struct {
    float dx, dy, length;
  } cases[] = {
      {5, 0, 0.0f},      // within a tenth of the radius: dead zone
      {0, -9.9f, 0.0f},  // still inside
      {50, 0, 0.5f},     // half the radius
      {30, 40, 0.5f},
      {100, 0, 1.0f},    // at the radius
      {0, 400, 1.0f},    // far beyond: normalised
  };
  for (const auto& c : cases) {
    PointerEventData down = Pointer(400, 300);
    stick->OnPointerDown(down);
    PointerEventData drag = Pointer(400 + c.dx, 300 + c.dy);
    stick->OnDrag(drag);
    EXPECT_NEAR(glm::length(TWKInput::rawMoveInput), c.length, 1e-5f) << c.dx << "," << c.dy;
    if (c.length > 0) {
      EXPECT_NEAR(TWKInput::rawMoveInput.x * c.length, c.dx / std::max(100.0f, std::hypot(c.dx, c.dy)) * c.length,
                  1e-5f);
    }
    stick->OnPointerUp(drag);
    EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f));
    EXPECT_FALSE(Joystick::movingStick);
  }
}

TEST_F(TouchControlsTest, StickScalesWithTheScreen) {
  StartUI();
  Joystick* stick = MakeStick();
  Screen::SetResolution(2560, 1440, false);
  Frames(1);
  EXPECT_FLOAT_EQ(stick->screenScaleFactor, 0.5f);
  PointerEventData down = Pointer(800, 600);
  stick->OnPointerDown(down);
  EXPECT_EQ(stick->joystickHolderTargetPos, Vec2(400, 300)) << "the base glides under the finger, in canvas units";
  PointerEventData drag = Pointer(900, 600);  // 100 pixels = 50 canvas units
  stick->OnDrag(drag);
  EXPECT_NEAR(TWKInput::rawMoveInput.x, 0.5f, 1e-5f);
}

TEST_F(TouchControlsTest, StickOwnsMoveInputAndReleasesToZero) {
  StartUI();
  Joystick* stick = MakeStick();
  RectTransform* base = stick->joystickHolderTransform.get();
  RectTransform* knob = stick->stickRect.get();
  ASSERT_TRUE(base && knob);

  PointerEventData down = Pointer(400, 300);
  stick->OnPointerDown(down);
  PointerEventData drag = Pointer(400, 500);
  stick->OnDrag(drag);
  Frames(60);
  EXPECT_NEAR(TWKInput::moveInput().y, 1.0f, 0.02f);
  EXPECT_NEAR(knob->anchoredPosition.y, 100.0f, 1e-4f) << "the knob sits at the rim";
  EXPECT_NEAR(base->anchoredPosition.x, 400.0f, 1e-2f) << "the base came under the finger";

  // A second finger on the stick neither takes it nor lets it go.
  PointerEventData other = Pointer(10, 10, 2);
  stick->OnPointerDown(other);
  stick->OnDrag(other);
  stick->OnPointerUp(other);
  EXPECT_TRUE(Joystick::movingStick);
  EXPECT_NEAR(TWKInput::rawMoveInput.y, 1.0f, 1e-5f);

  stick->OnPointerUp(drag);
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f)) << "raw zero at once";
  int frames = 0;
  while (TWKInput::moveInput() != Vec2(0.0f) && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_LE(frames, 17) << "smoothed to rest within a few frames (8 per second)";
  Frames(30);
  EXPECT_NEAR(base->anchoredPosition.x, 150.0f, 1e-2f) << "the base glides back";
  EXPECT_EQ(knob->anchoredPosition, Vec2(0.0f));

  // Hiding the stick under a held finger lets it go.
  stick->OnPointerDown(down);
  stick->OnDrag(drag);
  stick->object().SetActive(false);
  EXPECT_FALSE(Joystick::movingStick);
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f));
  EXPECT_EQ(base->anchoredPosition, Vec2(150, 150));
}

TEST_F(TouchControlsTest, StickIgnoresDragsWhileLoading) {
  StartUI();
  Joystick* stick = MakeStick();
  PointerEventData down = Pointer(400, 300);
  stick->OnPointerDown(down);
  LevelLoader::isLoading = true;
  PointerEventData drag = Pointer(400, 500);
  stick->OnDrag(drag);
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f));
  LevelLoader::isLoading = false;
}

TEST_F(TouchControlsTest, TouchButtonPressesTheSoftwareController) {
  StartUI();
  TouchButton* b = MakeButton("Jump", 0);  // "Touch/0" is bound to "Jump" by default
  InputPlayer* p = Input::GetPlayer(0);

  PointerEventData e = Pointer(640, 360);
  b->OnPointerDown(e);
  Frames(1);
  EXPECT_TRUE(p->GetButtonDown("Jump"));
  EXPECT_TRUE(TWKInput::jump());
  Frames(1);
  EXPECT_TRUE(b->anim->GetBool("pressed"));
  b->OnPointerUp(e);
  Frames(1);
  EXPECT_TRUE(p->GetButtonUp("Jump"));
  Frames(1);
  EXPECT_FALSE(b->anim->GetBool("pressed"));

  // Disabled under the finger: released.
  b->OnPointerDown(e);
  Frames(1);
  b->setEnabled(false);
  Frames(1);
  EXPECT_FALSE(p->GetButton("Jump"));
}

TEST_F(TouchControlsTest, TouchButtonLightsUpForAPadPress) {
  StartUI();
  TouchButton* b = MakeButton("Attack", 1);
  QueueButton("Attack", true);
  Frames(1);
  EXPECT_TRUE(b->anim->GetBool("pressed"));
}

TEST_F(TouchControlsTest, CameraDoubleTap) {
  StartUI();
  RectTransform* r = Rect(canvasObj, "Camera Drag", 0, 0, 1280, 720);
  CameraDragInput* area = r->object().AddComponent<CameraDragInput>();
  Frames(30);
  const struct {
    float gap;     // seconds between the taps
    float dx;      // pixels apart
    bool doubleTap;
  } cases[] = {
      {0.05f, 0, false}, {0.3f, 5, true}, {0.3f, 200, false}, {0.5f, 0, false}, {0.1f, 0, false}, {0.2f, 60, true},
  };
  for (const auto& c : cases) {
    Frames(60);  // well apart from the last case
    PointerEventData first = Pointer(300, 300);
    area->OnPointerDown(first);
    area->OnPointerUp(first);
    EXPECT_FALSE(TWKInput::centerCamera);
    Frames(4, c.gap / 4);  // frames of at most a third of a second count whole
    PointerEventData second = Pointer(300 + c.dx, 300);
    area->OnPointerDown(second);
    EXPECT_EQ(TWKInput::centerCamera, c.doubleTap) << c.gap << " s, " << c.dx << " px";
    EXPECT_TRUE(TWKInput::holdTouchCameraDrag);
    area->OnPointerUp(second);
    EXPECT_FALSE(TWKInput::centerCamera) << "a finger up clears the request";
    EXPECT_FALSE(TWKInput::holdTouchCameraDrag);
  }
}

TEST_F(TouchControlsTest, CameraDragIsScaledClampedAndRests) {
  StartUI();
  RectTransform* r = Rect(canvasObj, "Camera Drag", 0, 0, 1280, 720);
  CameraDragInput* area = r->object().AddComponent<CameraDragInput>();
  Frames(1);
  PointerEventData e = Pointer(100, 100);
  area->OnPointerDown(e);
  e.delta = Vec2(320, 720);  // a quarter of the width, a whole height
  e.position = Vec2(420, 820);
  area->OnDrag(e);
  EXPECT_FLOAT_EQ(TWKInput::touchCameraDrag.x, 90.0f);
  EXPECT_FLOAT_EQ(TWKInput::touchCameraDrag.y, 10.0f) << "clamped, not 140";
  e.delta = Vec2(0, -36);
  area->OnDrag(e);
  EXPECT_FLOAT_EQ(TWKInput::touchCameraDrag.y, -7.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(TWKInput::touchCameraDrag.y, -7.0f) << "no longer than a frame without a drag yet";
  Frames(1);
  EXPECT_EQ(TWKInput::touchCameraDrag, Vec2(0.0f)) << "the finger rests";
  EXPECT_TRUE(TWKInput::holdTouchCameraDrag);

  LevelLoader::isLoading = true;
  e.delta = Vec2(100, 0);
  area->OnDrag(e);
  EXPECT_EQ(TWKInput::touchCameraDrag, Vec2(0.0f)) << "ignored while loading";
  LevelLoader::isLoading = false;

  area->setEnabled(false);
  EXPECT_FALSE(TWKInput::holdTouchCameraDrag);
}

TEST_F(TouchControlsTest, AutoScrollKeepsTheSelectedRowInView) {
  StartUI();
  // A 400-high view over 10 rows of 100; the content's top at the view's top.
  RectTransform* view = Rect(canvasObj, "Scroll", 0, 0, 300, 400);
  view->SetPivot(Vec2(0.5f, 1));  // the content's parent is measured from its top
  ScrollRect* scroll = view->object().AddComponent<ScrollRect>();
  scroll->movementType = ScrollRect::Unrestricted;
  scroll->inertia = false;
  RectTransform* content = Rect(&view->object(), "Content", 0, 0, 300, 1000);
  content->SetAnchors(Vec2(0, 1), Vec2(1, 1));
  content->SetPivot(Vec2(0.5f, 1));
  content->SetSizeDelta(Vec2(0, 1000));
  content->SetAnchoredPosition(Vec2(0.0f));
  scroll->content = content;
  std::vector<Object*> rows;
  for (int i = 0; i < 10; ++i) {
    RectTransform* row = Rect(&content->object(), "Row " + std::to_string(i), 0, 0, 300, 100);
    row->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
    row->SetAnchoredPosition(Vec2(0, -50.0f - 100.0f * static_cast<float>(i)));
    rows.push_back(&row->object());
  }
  Object* outside = &Rect(canvasObj, "Elsewhere", 0, 300, 100, 40)->object();
  AutoScrollRect* autoScroll = view->object().AddComponent<AutoScrollRect>();
  Frames(1);

  // Row 1 is 150 below the top: inside 0.2 h (80) .. 0.6 h (240), no scroll.
  events->SetSelectedGameObject(rows[1]);
  Frames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);

  // Row 3 is 350 below the top: beyond 240, scroll by 110, over 0.2 s of real time.
  events->SetSelectedGameObject(rows[3]);
  Frames(1);
  Frames(3);
  EXPECT_GT(content->anchoredPosition.y, 0.0f);
  EXPECT_LT(content->anchoredPosition.y, 110.0f);
  Frames(20);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 110.0f);

  // Back to row 0: 50 - 110 = -60 below the top, under 80: scroll to max(0, 110 - 60 - 80).
  events->SetSelectedGameObject(rows[0]);
  Frames(30);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);

  // A selection outside the list changes nothing and is not remembered.
  events->SetSelectedGameObject(outside);
  Frames(5);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
  EXPECT_EQ(autoScroll->lastSelected.get(), rows[0]);
}

}  // namespace

namespace {

// The shipped controls, driven through the interface's pointer events as a finger would.
class ShippedTouchControlsTest : public twk::test::GameUITest {
 protected:
  void SetUp() override {
    GameUITest::SetUp();
    eng::Assets::SetRoot(TWK_DEFAULT_ASSETS_DIR);
  }
};

TEST_F(ShippedTouchControlsTest, StickAndButtonsThroughPointerEvents) {
  StartUI();
  Object* player = rt->FindPath("GameManager/Player UI");
  ASSERT_TRUE(player);
  player->SetParent(canvasObj, false);
  player->AddComponent<RectTransform>()->SetAnchors(Vec2(0.0f), Vec2(1.0f));
  player->GetComponent<RectTransform>()->SetSizeDelta(Vec2(0.0f));
  // The drag area lies behind the controls (an earlier sibling), or it takes their touches.
  ASSERT_TRUE(rt->Instantiate("Camera Drag", player));
  ASSERT_TRUE(rt->Instantiate("Touch Controls", player));
  Frames(2);
  Joystick* stick = rt->FindObjectOfType<Joystick>();
  ASSERT_TRUE(stick);
  EXPECT_FLOAT_EQ(stick->anchoredStickSize, 120.0f);

  QueuePointer("down", 300, 300);
  Frames(1);
  EXPECT_TRUE(Joystick::movingStick);
  QueuePointer("drag", 300, 540);  // twice the radius up
  Frames(1);
  EXPECT_NEAR(TWKInput::rawMoveInput.y, 1.0f, 1e-5f);
  QueuePointer("up", 300, 540);
  Frames(1);
  EXPECT_FALSE(Joystick::movingStick);
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f));

  // The jump button, 160 in from the bottom-right corner.
  QueuePointer("down", 1280 - 160, 160);
  Frames(2);
  EXPECT_TRUE(TWKInput::jump());
  QueuePointer("up", 1280 - 160, 160);
  Frames(2);  // the controller's buttons reach the actions in the next frame
  EXPECT_FALSE(Input::GetPlayer(0)->GetButton("Jump"));

  // A double tap on the right half recentres the camera.
  TWKInput::setJump(false);
  QueuePointer("down", 900, 500);
  Frames(1);
  QueuePointer("up", 900, 500);
  Frames(12);
  QueuePointer("down", 902, 500);
  Frames(1);
  EXPECT_TRUE(TWKInput::centerCamera);
  EXPECT_FALSE(TWKInput::jump());
}

TEST_F(ShippedTouchControlsTest, CursorTemplateStartsHidden) {
  StartUI();
  Object* cursor = rt->Instantiate("Nav Cursor", canvasObj);
  ASSERT_TRUE(cursor);
  EXPECT_FALSE(cursor->activeSelf());
  EXPECT_EQ(cursor->name(), "Cursor");
}

}  // namespace
