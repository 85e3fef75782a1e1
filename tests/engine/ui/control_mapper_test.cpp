// The remapping screen: open, rebind through the menu, close keeping the change.
#include "engine/platform/prefs.h"
#include "engine/ui/control_mapper.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

using namespace eng;
using twk::test::UITest;

namespace {

TEST_F(UITest, RemappingScreenRebindsAndKeepsChangesOnClose) {
  Start(true);
  Object* root = MakeCanvas();
  MakeEventSystem();
  Object* o = rt->CreateObject("Controls", root);
  o->AddComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
  auto* cm = o->AddComponent<ControlMapper>();
  int closes = 0;
  cm->onClose.AddListener([&closes] { ++closes; });
  Frames(1);
  EXPECT_FALSE(cm->isOpen());
  cm->Open();
  EXPECT_TRUE(cm->isOpen());
  ASSERT_FALSE(cm->rows().empty());
  EXPECT_EQ(cm->rows()[0].label->text, "MoveX 1 -: A");
  EXPECT_EQ(Selected(), &cm->rows()[0].button->object());
  // Down to the second row ("MoveX 1 +: D"), submit, then press G.
  QueueAxis("MoveY", -1);
  Frames(1);
  QueueAxis("MoveY", 0);
  Press("UISubmit");
  QueueKey("Enter", true);  // the same press must not become the binding
  Frames(1);
  EXPECT_TRUE(cm->listening());
  QueueKey("Enter", false);
  Frames(1);
  EXPECT_TRUE(cm->listening());
  QueueKey("G", true);
  Frames(1);
  EXPECT_FALSE(cm->listening());
  EXPECT_EQ(cm->rows()[1].label->text, "MoveX 1 +: G");
  EXPECT_EQ(closes, 0) << "rebinding a row leaves the screen open";
  Press("UICancel");
  Frames(1);
  EXPECT_FALSE(cm->isOpen());
  EXPECT_EQ(closes, 1) << "the owner hears of a close by cancel";
  cm->Close();
  EXPECT_EQ(closes, 1) << "closing a closed screen tells nobody";
  auto stored = nlohmann::json::parse(Prefs::GetString(kBindingsPrefKey));
  EXPECT_EQ(stored["MoveX"][0]["positive"], "G");
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetPlayer(0)->GetAxisRaw("MoveX"), 1);  // G is still held
}

}  // namespace
