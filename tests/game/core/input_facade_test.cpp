// The input facade: latches, the listening gate, skip-frame, move smoothing, vehicle input, tilt,
// frame order against the game manager and one facade per process across scene loads.
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/control_mapper.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_loader.h"
#include "game/core/twk_input.h"
#include "game/ui/input_manager_linker.h"
#include "game/ui/joystick.h"
#include "game/player/vehicle_controller.h"
#include "support/fixture.h"

#include <cmath>
#include <functional>

using namespace eng;
using twk::test::RuntimeTest;

namespace {

// Runs a callback in its frame step, at the default order (where the game manager runs).
class FrameProbe : public Component {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

}  // namespace

TWK_COMPONENT(FrameProbe) {}

namespace {

class InputFacadeTest : public RuntimeTest {
 protected:
  // A runtime with modules, a game manager whose heads-up display is shown and a facade.
  void StartGame(bool withManager = true) {
    Start(true);
    if (withManager) {
      Object* gmObj = rt->CreateObject("GameManager");
      gm = gmObj->AddComponent<GameManager>();
      hud = rt->CreateObject("Player UI", gmObj);
      gm->playerUI = hud;
      GameManager::instance = gm;
    }
    facade = rt->CreateObject("TWKInput")->AddComponent<TWKInput>();
    Frames(1);
  }

  // Down and up again in the same frame.
  void Press(const std::string& name) {
    QueueButton(name, true);
    QueueButton(name, false);
  }

  GameManager* gm = nullptr;
  Object* hud = nullptr;
  TWKInput* facade = nullptr;
};

TEST_F(InputFacadeTest, PressesLatchAcrossFramesUntilConsumed) {
  StartGame();
  Press("Jump");
  Press("Attack");
  Frames(1);
  EXPECT_TRUE(TWKInput::jump());
  EXPECT_TRUE(TWKInput::attack());
  EXPECT_TRUE(TWKInput::attackReleased());
  Frames(3);
  EXPECT_TRUE(TWKInput::jump()) << "a press stays latched until a consumer clears it";
  EXPECT_FLOAT_EQ(TWKInput::lastJumpPress, static_cast<float>(Time::time()))
      << "the press time follows the latch while it is listened to";
  const float consumedAt = TWKInput::lastAttackPress;
  TWKInput::setJump(false);
  TWKInput::setAttack(false);
  Frames(1);
  EXPECT_FALSE(TWKInput::jump());
  EXPECT_FALSE(TWKInput::attack());
  EXPECT_TRUE(TWKInput::attackReleased());
  EXPECT_FLOAT_EQ(TWKInput::lastAttackPress, consumedAt);
}

TEST_F(InputFacadeTest, PressWhileNotListenedToIsDropped) {
  StartGame();
  GameManager::pause = true;
  Press("Jump");
  Frames(1);
  EXPECT_FALSE(TWKInput::jump()) << "read as false while paused";
  EXPECT_FLOAT_EQ(TWKInput::lastJumpPress, -1.0f);
  Frames(1);  // a poll while still paused clears the latch
  GameManager::pause = false;
  EXPECT_FALSE(TWKInput::jump()) << "the press made during the pause must not jump on resume";
}

TEST_F(InputFacadeTest, ListenToInputGates) {
  StartGame();
  CinematicManager* cm = rt->CreateObject("Cinematics")->AddComponent<CinematicManager>();
  CinematicManager::instance = cm;
  ASSERT_TRUE(TWKInput::ListenToInput()) << "an idle cinematic player does not block input";

  struct Case {
    const char* what;
    std::function<void(bool)> set;
  };
  const Case cases[] = {
      {"paused", [](bool on) { GameManager::pause = on; }},
      {"loading", [](bool on) { LevelLoader::isLoading = on; }},
      {"heads-up display hidden", [this](bool on) { hud->SetActive(!on); }},
      {"cinematic running", [cm](bool on) { cm->isRunning = on; }},
      {"frame skipped", [](bool on) { TWKInput::skipFrame = on; }},
      {"no game manager", [this](bool on) { GameManager::instance = on ? nullptr : gm; }},
  };
  for (const Case& c : cases) {
    c.set(true);
    EXPECT_FALSE(TWKInput::ListenToInput()) << c.what;
    TWKInput::_jump = true;
    EXPECT_FALSE(TWKInput::jump()) << c.what;
    c.set(false);
    EXPECT_TRUE(TWKInput::ListenToInput()) << c.what;
    EXPECT_TRUE(TWKInput::jump()) << c.what;
  }
}

TEST_F(InputFacadeTest, SkipFrameDropsTheHandOverPress) {
  StartGame();
  // A screen closed by this frame's press hands over to the play screen in the same frame.
  FrameProbe* probe = rt->CreateObject("Screen")->AddComponent<FrameProbe>();
  Frames(1);
  bool closeNow = true;
  probe->onUpdate = [&] {
    if (closeNow) TWKInput::SkipFrame();
    closeNow = false;
  };
  Press("Jump");
  QueueAxis("MoveX", 1);
  Frames(1);
  EXPECT_FALSE(TWKInput::jump());
  EXPECT_FALSE(TWKInput::_jump);
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f));
  EXPECT_TRUE(TWKInput::skipFrame);

  Press("Jump");  // the next poll does nothing but clear the flag
  Frames(1);
  EXPECT_FALSE(TWKInput::skipFrame);
  EXPECT_FALSE(TWKInput::jump());
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f));

  Press("Jump");
  Frames(1);
  EXPECT_TRUE(TWKInput::jump());
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(1.0f, 0.0f));
}

TEST_F(InputFacadeTest, PauseIsSeenByTheGameManagerStepAndClearedAfterTheFrame) {
  StartGame();
  // Made after the facade, but a type at the default order must still see the press.
  bool seen = false;
  FrameProbe* probe = rt->CreateObject("Manager")->AddComponent<FrameProbe>();
  probe->onUpdate = [&] { seen = seen || TWKInput::pause; };
  Frames(1);
  Press("Pause");
  Frames(1);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(TWKInput::pause) << "cleared after the frame";

  // The facade runs first even when the reader was created first.
  RuntimeTest::TearDown();
  RuntimeTest::SetUp();
  Start(true);
  seen = false;
  probe = rt->CreateObject("Manager")->AddComponent<FrameProbe>();
  probe->onUpdate = [&] { seen = seen || TWKInput::pause; };
  rt->CreateObject("TWKInput")->AddComponent<TWKInput>();
  Press("Pause");
  Frames(1);
  EXPECT_TRUE(seen);
}

TEST_F(InputFacadeTest, MoveSmoothing) {
  StartGame();
  const float dt = 1.0f / 60.0f;
  QueueAxis("MoveX", 1);
  Frames(1, dt);
  EXPECT_NEAR(TWKInput::moveInput().x, 4.0f * dt, 1e-5f) << "towards a push at 4 per second";
  Frames(59, dt);
  const float pushed = 1.0f - std::pow(1.0f - 4.0f * dt, 60.0f);  // 0.984
  EXPECT_NEAR(TWKInput::moveInput().x, pushed, 1e-4f);

  // Release: raw zero at once, smoothed zero once it drops under 0.1 (factor 8 per second).
  QueueAxis("MoveX", 0);
  Frames(1, dt);
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f));
  const float start = TWKInput::moveInput().x;
  EXPECT_NEAR(start, pushed * (1.0f - 8.0f * dt), 1e-4f);
  int frames = 1;
  while (TWKInput::moveInput().x > 0.0f && frames < 100) {
    Frames(1, dt);
    ++frames;
  }
  EXPECT_EQ(frames, 16) << "0.984 x (13/15)^n falls under 0.1 in the 16th frame";

  // A diagonal push never reads longer than 1.
  QueueAxis("MoveX", 1);
  QueueAxis("MoveY", 1);
  Frames(240, dt);
  EXPECT_NEAR(glm::length(TWKInput::moveInput()), 1.0f, 1e-5f);
  EXPECT_NEAR(TWKInput::moveInput().x, TWKInput::moveInput().y, 1e-6f);

  // While a scene loads the smoothed vector is zero, whatever is pushed.
  LevelLoader::isLoading = true;
  Frames(1, dt);
  EXPECT_EQ(TWKInput::_moveInput, Vec2(0.0f));
  LevelLoader::isLoading = false;

  // A large frame time jumps straight to the raw value.
  QueueAxis("MoveY", 0);
  Frames(1, 0.3f);
  EXPECT_NEAR(TWKInput::moveInput().x, 1.0f, 1e-5f);
  EXPECT_NEAR(TWKInput::moveInput().y, 0.0f, 1e-5f);
}

TEST_F(InputFacadeTest, SmoothingRestartsFromZeroWhileNotListened) {
  StartGame();
  QueueAxis("MoveX", 1);
  Frames(30);
  GameManager::pause = true;
  Frames(1);
  EXPECT_EQ(TWKInput::moveInput(), Vec2(0.0f));
  EXPECT_NEAR(TWKInput::_moveInput.x, 4.0f / 60.0f, 1e-5f) << "smoothing starts again from rest";
}

TEST_F(InputFacadeTest, TouchStickOwnsTheMoveVector) {
  StartGame();
  QueueAxis("MoveX", -1);
  Joystick::movingStick = true;
  TWKInput::rawMoveInput = Vec2(0.0f, 0.5f);
  TWKInput::_vehicleDir.x = 0.25f;
  Frames(1);
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f, 0.5f));
  EXPECT_FLOAT_EQ(TWKInput::_vehicleDir.x, 0.25f) << "the stick does not steer through the axes";
  Joystick::movingStick = false;
  Frames(1);
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(-1.0f, 0.0f));
  EXPECT_FLOAT_EQ(TWKInput::vehicleDir().x, -1.0f);
}

TEST_F(InputFacadeTest, GasAndBrake) {
  StartGame();
  Press("VehicleGas");  // pressed and released within one frame
  Frames(1);
  EXPECT_FALSE(TWKInput::vehicleGas);
  EXPECT_FLOAT_EQ(TWKInput::vehicleDir().y, 0.0f);

  QueueButton("VehicleGas", true);
  Frames(1);
  EXPECT_TRUE(TWKInput::vehicleGas);
  EXPECT_FLOAT_EQ(TWKInput::vehicleDir().y, 1.0f);
  Frames(5);
  EXPECT_FLOAT_EQ(TWKInput::vehicleDir().y, 1.0f) << "held between press and release";
  QueueButton("VehicleBrake", true);
  Frames(1);
  EXPECT_FLOAT_EQ(TWKInput::vehicleDir().y, 0.0f);
  QueueButton("VehicleGas", false);
  Frames(1);
  EXPECT_FLOAT_EQ(TWKInput::vehicleDir().y, -1.0f);
  GameManager::pause = true;
  EXPECT_EQ(TWKInput::vehicleDir(), Vec2(0.0f));
}

TEST_F(InputFacadeTest, TiltSteering) {
  StartGame();
  VehicleController::gyroControls = true;
  QueueAxis("MoveX", 1);  // ignored for steering while tilt steers
  const struct {
    float tilt, steer;
  } cases[] = {{0.0f, 0.0f}, {0.1f, 0.0f}, {-0.15f, 0.0f}, {0.2f, 1.0f}, {-0.3f, -1.0f}, {0.9f, 1.0f}};
  for (const auto& c : cases) {
    QueueTilt(c.tilt);
    Frames(1);
    EXPECT_FLOAT_EQ(TWKInput::vehicleDir().x, c.steer) << "tilt " << c.tilt;
  }
}

TEST_F(InputFacadeTest, CenterCameraLatchesUntilCleared) {
  StartGame();
  GameManager::pause = true;  // the camera reads it directly, whatever the gate says
  Press("CenterCamera");
  Frames(3);
  EXPECT_TRUE(TWKInput::centerCamera);
  TWKInput::centerCamera = false;
  Frames(1);
  EXPECT_FALSE(TWKInput::centerCamera);
}

TEST_F(InputFacadeTest, AnyButtonAndCancelWithAndWithoutAPlayer) {
  StartGame();
  Press("UISubmit");
  Frames(1);
  EXPECT_TRUE(TWKInput::AnyButton());
  EXPECT_TRUE(TWKInput::AnyInput());
  EXPECT_FALSE(TWKInput::PressCancel());
  Press("Pause");
  Frames(1);
  EXPECT_FALSE(TWKInput::AnyButton()) << "pause is not one of the buttons";
  EXPECT_TRUE(TWKInput::PressCancel());
  QueueAxis("MoveY", -0.5f);
  Frames(1);
  EXPECT_FALSE(TWKInput::AnyButton());
  EXPECT_TRUE(TWKInput::AnyInput());

  // No input system: nothing throws, nothing reads as pressed.
  RuntimeTest::TearDown();
  RuntimeTest::SetUp();
  Start(false);
  rt->CreateObject("TWKInput")->AddComponent<TWKInput>();
  Frames(2);
  EXPECT_FALSE(TWKInput::AnyButton());
  EXPECT_FALSE(TWKInput::AnyInput());
  EXPECT_FALSE(TWKInput::PressCancel());
  EXPECT_EQ(TWKInput::rawMoveInput, Vec2(0.0f));
}

TEST_F(InputFacadeTest, CreationClearsStateAndTakesOver) {
  StartGame();
  Press("Jump");
  QueueButton("VehicleGas", true);
  Frames(1);
  ASSERT_TRUE(TWKInput::jump());
  TWKInput* second = rt->CreateObject("TWKInput")->AddComponent<TWKInput>();
  EXPECT_EQ(TWKInput::instance.get(), second);
  EXPECT_FALSE(TWKInput::_jump);
  EXPECT_FALSE(TWKInput::vehicleGas);
  EXPECT_FALSE(TWKInput::skipFrame) << "creation clears without skipping";
  Frames(1);
  EXPECT_EQ(rt->FindObjectsOfType<TWKInput>().size(), 1u);
}

// A facade may share its object with other parts of a scene's set-up: a newer facade takes only
// the older facade away, and the object with it only when nothing else is left on it.
TEST_F(InputFacadeTest, ANewerFacadeRemovesOnlyTheOlderFacade) {
  StartGame();
  Handle<Object> bare(&facade->object());
  Object* shared = rt->CreateObject("Shared Input");
  Handle<TWKInput> older(shared->AddComponent<TWKInput>());
  auto* mapper = shared->AddComponent<ControlMapper>();
  shared->AddComponent<InputManagerLinker>();
  Object* child = rt->CreateObject("Child", shared);
  Frames(1);
  EXPECT_EQ(mapper->inputSystem(), TWKInput::GetInputManager()) << "the linker hands the facade's input over";

  EXPECT_FALSE(bare) << "the first facade's object held nothing else";
  rt->CreateObject("Newest")->AddComponent<TWKInput>();
  Frames(1);
  EXPECT_FALSE(older);
  ASSERT_TRUE(shared->GetComponent<ControlMapper>() == mapper) << "the remapping screen stays";
  EXPECT_EQ(shared->GetComponent<TWKInput>(), nullptr);
  EXPECT_EQ(shared->childCount(), 1);
  EXPECT_EQ(child->parent(), shared);
  EXPECT_EQ(rt->FindObjectsOfType<TWKInput>().size(), 1u);
}

// Every scene carries a facade and every facade outlives its scene: after several loads exactly
// one may poll, or a skip-frame is used up by the first and the second reads the press anyway.
TEST_F(InputFacadeTest, OneFacadePollsAfterSceneLoads) {
  assets.Write("project.json", R"({"scenes": ["a", "b"]})");
  const char* scene = R"({"objects": [{"name": "TWKInput", "components": [{"type": "TWKInput"}]}]})";
  assets.Write("scenes/a.json", scene);
  assets.Write("scenes/b.json", scene);
  Start(true);
  rt->LoadSceneNow("a");
  Frames(1);
  for (const char* next : {"b", "a", "b"}) {
    ASSERT_TRUE(rt->LoadScene(next));
    Frames(2);
  }
  EXPECT_EQ(rt->FindObjectsOfType<TWKInput>().size(), 1u);
  ASSERT_TRUE(TWKInput::instance);
  EXPECT_TRUE(TWKInput::instance->object().persistent());

  Object* gmObj = rt->CreateObject("GameManager");
  gm = gmObj->AddComponent<GameManager>();
  gm->playerUI = rt->CreateObject("Player UI", gmObj);
  GameManager::instance = gm;
  Frames(1);
  TWKInput::SkipFrame();
  Press("Jump");
  Frames(1);
  EXPECT_FALSE(TWKInput::skipFrame) << "exactly one poll used the skip";
  EXPECT_FALSE(TWKInput::jump()) << "no second poll read the press";
  QueueAxis("MoveX", 1);
  Frames(1);
  EXPECT_NEAR(TWKInput::moveInput().x, 4.0f / 60.0f, 1e-5f) << "smoothed once per frame";
}

TEST_F(InputFacadeTest, KeypadProbes) {
  StartGame();
  QueueKey("KeypadMinus", true);
  QueueKey("Keypad7", true);
  QueueKey("C", true);
  Frames(1);
  EXPECT_TRUE(TWKInput::CheckKeypad(11));
  EXPECT_TRUE(TWKInput::CheckKeypad(7));
  EXPECT_TRUE(TWKInput::CheckKeypadDown(7));
  EXPECT_FALSE(TWKInput::CheckKeypad(10));
  EXPECT_FALSE(TWKInput::CheckKeypad(15));
  EXPECT_FALSE(TWKInput::CheckKeypadDown(11)) << "only digits";
  EXPECT_TRUE(TWKInput::CheckCheatKeyDown());
  Frames(1);
  EXPECT_TRUE(TWKInput::CheckCheatKey());
  EXPECT_FALSE(TWKInput::CheckCheatKeyDown());
  EXPECT_FALSE(TWKInput::CheckKeypadDown(7));
}

}  // namespace
