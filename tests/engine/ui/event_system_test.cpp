// Selection, pad navigation, submit, pointer clicks and drags, toggle groups, sliders, scrolling.
#include "support/ui_fixture.h"

#include <fmt/format.h>

using namespace eng;
using twk::test::UITest;

namespace {

// The grid is centred on a 1280 x 720 canvas, so pointer position 640, 360 falls on the middle
// button b[1][1]. Row 0 is at the top, which makes a push with positive y lead to a smaller row
// number.
class NavTest : public UITest {
 protected:
  // A 3 x 3 grid of buttons 200 apart, named by row and column: "B00" top-left.
  void Grid() {
    Start(true);
    Object* root = MakeCanvas();
    MakeEventSystem();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        b[r][c] = Widget<Button>(root, "B" + std::to_string(r) + std::to_string(c), (c - 1) * 200.0f, (1 - r) * 200.0f);
    Frames(1);
  }
  // One push and its release. The second frame with the axes back at 0 matters: without it the
  // next Move would count as the same push still held and would wait for the repeat delay.
  void Move(float x, float y) {
    QueueAxis("MoveX", x);
    QueueAxis("MoveY", y);
    Frames(1);
    QueueAxis("MoveX", 0);
    QueueAxis("MoveY", 0);
    Frames(1);
  }
  Button* b[3][3] = {};
};

TEST_F(NavTest, AutomaticNavigationTable) {
  Grid();
  struct Case { int fr, fc; float x, y; int tr, tc; };
  // Each case reads: from row and column, push x and y, to row and column. Nothing wraps round at
  // the edges. In the last case 0.7 sideways beats 0.65 upwards, so the move goes right.
  const Case cases[] = {
      {1, 1, 0, 1, 0, 1},  {1, 1, 0, -1, 2, 1}, {1, 1, -1, 0, 1, 0}, {1, 1, 1, 0, 1, 2},
      {0, 0, 0, 1, 0, 0},  // nothing above: stays
      {0, 0, -1, 0, 0, 0}, {2, 2, 1, 0, 2, 2}, {0, 2, 0, -1, 1, 2},
      {1, 1, 0.7f, 0.65f, 1, 2},  // the larger axis decides
  };
  for (auto c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fr << c.fc << " -> " << c.x << "," << c.y);
    // Starts each case from its own button, so a failure does not carry over into the next.
    b[c.fr][c.fc]->Select();
    Move(c.x, c.y);
    EXPECT_EQ(Selected(), &b[c.tr][c.tc]->object());
  }
}

TEST_F(NavTest, ExplicitModesAndSkippedTargets) {
  Grid();
  // Explicit: right from the centre leads to the top-left; other directions go nowhere.
  b[1][1]->navigation.mode = Navigation::Explicit;
  // The target need not lie in the direction pushed: a push to the right here leads up and to the
  // left.
  b[1][1]->navigation.selectOnRight = b[0][0];
  b[1][1]->Select();
  Move(1, 0);
  EXPECT_EQ(Selected(), &b[0][0]->object());
  b[1][1]->Select();
  Move(0, 1);
  EXPECT_EQ(Selected(), &b[1][1]->object());
  // Vertical only: no sideways moves.
  b[1][1]->navigation.mode = Navigation::Vertical;
  Move(1, 0);
  EXPECT_EQ(Selected(), &b[1][1]->object());
  // Up and down still find their target by position in this mode, so the button below is reached
  // without being named.
  Move(0, -1);
  EXPECT_EQ(Selected(), &b[2][1]->object());
  // Not interactable or inactive targets are passed over.
  b[1][2]->SetInteractable(false);
  b[1][0]->object().SetActive(false);
  b[1][1]->navigation.mode = Navigation::Automatic;
  b[1][1]->Select();
  Move(1, 0);
  // Leaves open which button is chosen instead; it must just not be the locked one, and the
  // selection must still be on a button.
  EXPECT_NE(Selected(), &b[1][2]->object());
  EXPECT_EQ(Selected()->name().substr(0, 1), "B");
  b[1][1]->Select();
  Move(-1, 0);
  EXPECT_NE(Selected(), &b[1][0]->object());
}

TEST_F(NavTest, HeldMoveRepeatsAfterDelayThenAtRate) {
  Start(true);
  Object* root = MakeCanvas();
  MakeEventSystem();
  std::vector<Button*> row;
  for (int i = 0; i < 12; ++i) row.push_back(Widget<Button>(root, "R" + std::to_string(i), -600.0f + i * 110, 0));
  Frames(1);
  row[0]->Select();
  QueueAxis("MoveX", 1);
  // Position of the selection in the row, or -1 when it is on none of these buttons.
  auto index = [&] {
    for (int i = 0; i < 12; ++i)
      if (Selected() == &row[static_cast<std::size_t>(i)]->object()) return i;
    return -1;
  };
  // Steps of 0.05 s make the times countable. The push moves at once; 9 more frames are 0.45 s and
  // change nothing, the tenth reaches 0.5 s and moves, and after that two frames, 0.1 s, make one
  // move.
  Frames(1, 0.05f);
  EXPECT_EQ(index(), 1);  // at once
  Frames(9, 0.05f);       // 0.45 s later: still waiting out the delay
  EXPECT_EQ(index(), 1);
  Frames(1, 0.05f);  // 0.5 s
  EXPECT_EQ(index(), 2);
  Frames(2, 0.05f);  // then ten a second
  EXPECT_EQ(index(), 3);
  // One frame at rest ends the hold. The next push is then a new one and moves without the 0.5 s
  // wait.
  QueueAxis("MoveX", 0);
  Frames(1, 0.05f);
  QueueAxis("MoveX", 1);
  Frames(1, 0.05f);  // a new press moves at once
  EXPECT_EQ(index(), 4);
}

TEST_F(NavTest, SubmitClicksTheSelectionAndNotices) {
  Grid();
  int clicks = 0;
  b[0][0]->onClick.AddListener([&] { ++clicks; });
  Press("UISubmit");
  Frames(1);
  EXPECT_EQ(clicks, 0);  // nothing selected
  b[0][0]->Select();
  // The tint changes within Select itself; no frame runs in between.
  EXPECT_EQ(b[0][0]->GetComponent<Graphic>()->tint, b[0][0]->selectedColor);
  Press("UISubmit");
  Frames(1);
  EXPECT_EQ(clicks, 1);
  b[0][0]->SetInteractable(false);
  EXPECT_EQ(Selected(), nullptr);  // a disabled widget gives up the selection
  // Calling Press directly does not get round the lock either.
  b[0][0]->Press();
  EXPECT_EQ(clicks, 1);
  b[0][0]->SetInteractable(true);
  b[0][0]->onClick.RemoveAllListeners();
  // Interactable again, so the count stays at 1 because the listener is gone and not because the
  // press is refused.
  b[0][0]->Press();
  EXPECT_EQ(clicks, 1);
}

TEST_F(NavTest, PointerClickSelectsAndClicksOutsideClearsSelection) {
  Grid();
  int clicks = 0;
  b[1][1]->onClick.AddListener([&] { ++clicks; });
  QueuePointer("down", 640, 360);
  Frames(1);
  EXPECT_EQ(Selected(), &b[1][1]->object());
  // Released a few pixels away but still on the same button, which counts as a click.
  QueuePointer("up", 645, 362);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // Pressed on the button, released elsewhere: no click.
  QueuePointer("down", 640, 360);
  Frames(1);
  QueuePointer("drag", 100, 100);
  // Press and release must end on the same object for a click; here the drag has left the button.
  QueuePointer("up", 100, 100);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // A press on nothing drops the selection.
  QueuePointer("down", 5, 5);
  QueuePointer("up", 5, 5);
  Frames(1);
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(NavTest, CanvasGroupsLockAndLetThePointerThrough) {
  Grid();
  int clicks = 0;
  b[1][1]->onClick.AddListener([&] { ++clicks; });
  auto* g = b[1][1]->object().AddComponent<CanvasGroup>();
  // The group sits on the button's own object and locks it, although the button's own interactable
  // flag is untouched.
  g->interactable = false;
  QueuePointer("down", 640, 360);
  QueuePointer("up", 640, 360);
  Frames(1);
  EXPECT_EQ(clicks, 0);
  // An overlay above the button that lets the pointer through.
  g->interactable = true;
  Object* over = rt->CreateObject("Overlay", &canvas->object());
  // As large as the canvas, so it covers the button; it is created later and so lies on top.
  over->AddComponent<RectTransform>()->SetSizeDelta({1280, 720});
  over->AddComponent<UIImage>();
  QueuePointer("down", 640, 360);
  QueuePointer("up", 640, 360);
  Frames(1);
  EXPECT_EQ(clicks, 0);  // blocked by the overlay
  // The image stays where it is but no longer catches the pointer, so the same click now reaches
  // the button underneath.
  over->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  QueuePointer("down", 640, 360);
  QueuePointer("up", 640, 360);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

// Logs positions for the press and deltas for the drags, so one list shows the order of the calls
// and the movement each one reports.
class DragProbe : public Component, public IPointerDownHandler, public IBeginDragHandler, public IDragHandler,
                  public IEndDragHandler, public IPointerUpHandler {
 public:
  std::vector<std::string> log;
  void OnPointerDown(PointerEventData& e) override { log.push_back(fmt::format("down {} {}", e.position.x, e.position.y)); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& e) override { log.push_back(fmt::format("drag {} {}", e.delta.x, e.delta.y)); }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
};
TWK_COMPONENT(DragProbe) {}

TEST_F(UITest, ScriptedPointerDragReachesDragHandlers) {
  Start(true);
  Object* root = MakeCanvas();
  MakeEventSystem();
  // Centred at 640 - 440 = 200 and 360 - 160 = 200, right where the pointer goes down. It is 300
  // wide, so 800 is far outside it.
  RectTransform* pad = Rect(root, "Stick", -440, -160, 300, 300);
  pad->object().AddComponent<UIImage>();
  auto* probe = pad->object().AddComponent<DragProbe>();
  Frames(1);
  QueuePointer("down", 200, 200);
  Frames(1);
  QueuePointer("drag", 203, 200);  // below the drag threshold
  Frames(1);
  QueuePointer("drag", 230, 240);
  Frames(1);
  QueuePointer("drag", 800, 240);  // off the object: still its drag
  Frames(1);
  QueuePointer("up", 800, 240);
  Frames(1);
  // The 3 pixel move leaves no entry. The first delta runs from that move's position, 230 - 203 =
  // 27, and not from the press, which would give 30. After leaving the pad the drag still reports
  // 800 - 230 = 570, and the release comes before the end of the drag.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"down 200 200", "begin", "drag 27 40", "drag 570 0", "up", "end"}));
}

TEST_F(UITest, ToggleGroupTellsTheOneSwitchedOffFirst) {
  Start(true);
  Object* root = MakeCanvas();
  MakeEventSystem();
  auto* group = root->AddComponent<ToggleGroup>();
  std::vector<std::string> log;
  Toggle* t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = Widget<Toggle>(root, "T" + std::to_string(i), i * 150.0f, 0);
    t[i]->SetGroup(group);
    // Captured by value below, since n is gone at the end of each pass while the listener lives
    // on.
    std::string n = "T" + std::to_string(i);
    t[i]->onValueChanged.AddListener([&log, n](bool on) { log.push_back(n + (on ? " on" : " off")); });
  }
  Frames(1);
  t[0]->SetIsOn(true);
  t[2]->SetIsOn(true);
  EXPECT_EQ(log, (std::vector<std::string>{"T0 on", "T0 off", "T2 on"}));
  log.clear();
  t[2]->SetIsOn(true);   // no change, no notice
  // Refused while allowSwitchOff is false: the toggle stays on, and no notice is sent for the
  // attempt.
  t[2]->SetIsOn(false);  // the last one on stays on
  EXPECT_TRUE(t[2]->isOn);
  EXPECT_TRUE(log.empty());
  group->allowSwitchOff = true;
  t[2]->SetIsOn(false);
  EXPECT_EQ(log, (std::vector<std::string>{"T2 off"}));
  EXPECT_FALSE(group->AnyTogglesOn());
  log.clear();
  // Set silently, but the group still knows it is on: the click on T0 below switches T1 off first,
  // with a notice.
  t[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(log.empty());
  // Clicking toggles through the pointer.
  QueuePointer("down", 640, 360);
  QueuePointer("up", 640, 360);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"T1 off", "T0 on"}));
}

TEST_F(UITest, SliderClampsStepsAndFollowsThePointer) {
  Start(true);
  Object* root = MakeCanvas();
  MakeEventSystem();
  Slider* s = Widget<Slider>(root, "Slider", 0, 0, 400, 40);
  RectTransform* area = Rect(&s->object(), "Fill Area", 0, 0, 400, 40);
  RectTransform* fill = Rect(&area->object(), "Fill", 0, 0, 0, 0);
  // With no size of its own the fill takes its width from its share of the area, the full 400 at
  // the maximum.
  fill->SetSizeDelta({0, 0});
  s->fillRect = fill;
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = true;
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Frames(1);
  s->SetValue(3.4f);
  EXPECT_EQ(s->value, 3);
  s->SetValue(99);
  EXPECT_EQ(s->value, 10);
  s->SetValue(10);  // unchanged: no notice
  // Notices carry the value after rounding and clamping, 3 for 3.4 and 10 for 99.
  EXPECT_EQ(seen, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(fill->worldRect().width, 400);
  s->Select();
  // With whole numbers one push moves the value by 1, from 10 to 9.
  QueueAxis("MoveX", -1);
  Frames(1);
  QueueAxis("MoveX", 0);
  Frames(1);
  EXPECT_EQ(s->value, 9);
  QueuePointer("down", 640 - 100, 360);  // a quarter along
  Frames(1);
  EXPECT_NEAR(s->value, 3, 1e-4f);  // 2.5 rounds to even
  // The slider spans x from 440 to 840, so this is its right end and gives the maximum.
  QueuePointer("drag", 640 + 200, 360);
  Frames(1);
  EXPECT_EQ(s->value, 10);
  EXPECT_FLOAT_EQ(fill->worldRect().width, 400);
}

class ScrollTest : public UITest {
 protected:
  // A 300-tall viewport over 1000-tall content, pinned at the top.
  void Make(int movement) {
    Start(true);
    Object* root = MakeCanvas();
    MakeEventSystem();
    view = Rect(root, "View", 0, 0, 200, 300);
    view->object().AddComponent<UIImage>();
    view->object().AddComponent<RectMask2D>();
    sr = view->object().AddComponent<ScrollRect>();
    content = Rect(&view->object(), "Content", 0, 0, 200, 1000);
    // Anchors and pivot on the top edge make anchoredPosition.y the distance scrolled: 0 shows the
    // top, and 1000 - 300 = 700 shows the bottom. Tests read positions on that scale.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    // The anchors already stretch the content across the view, so the width to add is 0; the
    // height is given in full.
    content->SetSizeDelta({0, 1000});
    content->SetAnchoredPosition({0, 0});
    sr->content = content;
    sr->horizontal = false;
    sr->movementType = movement;
    Frames(1);
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* sr = nullptr;
};

TEST_F(ScrollTest, ClampedContentStaysInsideTheView) {
  Make(ScrollRect::Clamped);
  EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);  // at the top
  sr->SetContentAnchoredPosition({0, 5000});
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 700);  // the bottom reached
  EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0);
  sr->SetContentAnchoredPosition({0, -50});
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
  // The normalized position runs the other way from the offset, 1 at the top and 0 at the bottom.
  // Halfway is 350 of 700.
  sr->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 350);
  // A drag past the end stops at the end; the fling's inertia is stopped on request.
  QueuePointer("down", 640, 360);
  Frames(1);
  QueuePointer("drag", 640, 400);
  Frames(1);
  // 1000 further than the last position, far more than the way left, so it must stop at 700.
  QueuePointer("drag", 640, 1400);
  Frames(1);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 700);
  QueuePointer("up", 640, 1400);
  Frames(1);
  sr->SetVerticalNormalizedPosition(0.5f);
  sr->velocity = {0, 500};
  // Called after the velocity is set. Five frames at 500 a second would otherwise carry the
  // content away from 350.
  sr->StopMovement();
  Frames(5);
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 350);
  // The wheel: away from the user shows what is above.
  QueuePointer("drag", 640, 360);  // the mouse back over the view
  QueueAxis("Mouse/Wheel", 1);
  Frames(1);
  // One notch moves the content by 20, back towards the top.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 330);
}

TEST_F(ScrollTest, InertiaCarriesOnAndElasticSpringsBack) {
  Make(ScrollRect::Elastic);
  // Starting in the middle leaves 350 of travel to either end.
  sr->SetVerticalNormalizedPosition(0.5f);
  sr->velocity = {0, 600};
  Frames(1);
  float y1 = content->anchoredPosition.y;
  EXPECT_GT(y1, 350);
  // Five seconds are enough to come to rest, and the speed must then be 0, not just small.
  Frames(300);
  EXPECT_FLOAT_EQ(sr->velocity.y, 0);  // decelerated to rest
  // Elastic accepts a place outside the range, where Clamped above turned -50 into 0. The frames
  // that follow have to bring it back.
  sr->SetContentAnchoredPosition({0, -100});  // pulled past the top
  Frames(60);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

}  // namespace
