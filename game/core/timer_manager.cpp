/*
 * Runs two clocks as end-of-frame routines, one for the level and one for the whole run, and
 * writes both to their labels. Update watches for the first move and calls StartTimer, which
 * starts the level routine and, while the run time is still zero, the run routine as well. The run
 * time and the checkpoint time are static, so they outlast the component, and Start of the next
 * scene's component picks them up. Flags end the routines: each one tests its flag after waking
 * and before adding time.
 */
#include "game/core/timer_manager.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/player/player_controller.h"
#include "game/progression/credits_manager.h"
#include "game/progression/mission_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TWK_COMPONENT(TimerManager) {
  t.field("timerDisplay", &TimerManager::timerDisplay);
  t.field("speedrunTimerDisplay", &TimerManager::speedrunTimerDisplay);
  t.field("countDown", &TimerManager::countDown);
  t.field("autoStart", &TimerManager::autoStart);
  t.state("timerStarted", &TimerManager::timerStarted);
  t.state("timer", &TimerManager::timer);
  t.method("StartTimer", &TimerManager::StartTimer);
  t.method("StopTimer", &TimerManager::StopTimer);
  t.method("ShowTimer", &TimerManager::ShowTimer);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("TimerManager", "speedrunTimer", &TimerManager::speedrunTimer);
  eng::RegisterStatic("TimerManager", "speedrunFinished", &TimerManager::speedrunFinished);
  eng::RegisterStatic("TimerManager", "respawnCheckpointTime", &TimerManager::respawnCheckpointTime);
  eng::RegisterStaticReset("TimerManager", "instance", &TimerManager::instance);
  eng::RegisterStaticReset("CreditsManager", "displaySpeedrunTime", &CreditsManager::displaySpeedrunTime);
  return true;
}();

namespace {

std::string TwoDigits(std::int64_t n) { return n <= 9 ? "0" + std::to_string(n) : std::to_string(n); }

// The level-timer label's parent is the timer panel, the run-timer label's the run panel.
void SetPanelActive(eng::Text* label, bool active) {
  // A missing label is ignored; a label without a parent is switched itself.
  if (!label) return;
  eng::Object* panel = label->object().parent();
  (panel ? panel : &label->object())->SetActive(active);
}

}  // namespace

std::string TimerManager::SecondToTime(float seconds, bool showMs) {
  // Not NaN, not negative; bounded so that the whole seconds fit an integer.
  const float a = seconds > 0 ? std::min(seconds, 1e12f) : 0.0f;
  const float whole = std::floor(a);
  const auto w = static_cast<std::int64_t>(whole);
  const auto hundredths = static_cast<std::int64_t>(std::floor((a - whole) * 100.0f));
  std::string out = TwoDigits(w / 60) + ":" + TwoDigits(w % 60);
  if (showMs) out += "." + TwoDigits(hundredths);
  return out;
}

void TimerManager::Start() {
  const bool speedrun = SaveManager::speedrunSave;
  if (eng::Text* label = speedrunTimerDisplay.get()) {
    label->SetText(SecondToTime(speedrunTimer, true));
    SetPanelActive(label, speedrun && !speedrunFinished);
  }
  // A run time other than zero means that counting began earlier, so it resumes at once here; at
  // zero it waits for StartTimer.
  if (speedrun && speedrunTimer != 0 && !speedrunFinished) StartSpeedrunRoutine();

  // Zero stands for no carried time. The value is used once and cleared, or a later scene would
  // start from it too.
  if (respawnCheckpointTime != 0) {
    timer = respawnCheckpointTime;
    UpdateTimerDisplay();
    respawnCheckpointTime = 0;
  }
}

void TimerManager::Update() {
  // Routines end with their object's deactivation; a running clock comes back with it.
  if (speedrunCounting_ && !speedrunFinished && !speedrunRoutine_.running()) StartSpeedrunRoutine();
  if (timerStarted) {
    if (!timerRoutine_.running()) timerRoutine_ = StartRoutine(TimerRoutine());
    return;
  }
  const CinematicManager* cm = CinematicManager::instance.get();
  // A scene without a cinematic manager counts as having no cinematic running.
  if (autoStart && !(cm && cm->isRunning) && PlayerController::isMoving && eng::Time::timeSinceLevelLoad() > 0.5 &&
      !LevelLoader::isLoading)
    StartTimer();
}

void TimerManager::StartTimer() {
  // Exactly zero marks a run that has not been counted yet. With any other value the run routine
  // is left alone, so restarting the level clock does not disturb it.
  const bool firstTimedMove = speedrunTimer == 0;
  timerStarted = true;
  // One clock only: a stop and a start in the same frame leave the old routine still waiting.
  StopRoutine(timerRoutine_);
  timerRoutine_ = StartRoutine(TimerRoutine());
  if (firstTimedMove && !speedrunFinished) StartSpeedrunRoutine();
}

void TimerManager::StartSpeedrunRoutine() {
  // Set for Update, which brings the routine back only in a component that has started it before.
  speedrunCounting_ = true;
  StopRoutine(speedrunRoutine_);
  speedrunRoutine_ = StartRoutine(SpeedrunRoutine());
}

eng::Routine TimerManager::TimerRoutine() {
  GameManager::levelRestarted = false;
  // Each frame is counted once, at its end: the frame of the start included.
  while (true) {
    co_await eng::EndOfFrame();
    // Tested after the wait, so the frame in which StopTimer is called adds nothing if the call
    // comes before the frame's end.
    if (!timerStarted) co_return;
    // Counting down does not stop at zero: 0.01 less a frame of 0.02 leaves -0.01, which the label
    // shows as "00:00.00".
    timer += countDown ? -eng::Time::deltaTime() : eng::Time::deltaTime();
    UpdateTimerDisplay();
  }
}

eng::Routine TimerManager::SpeedrunRoutine() {
  while (true) {
    co_await eng::EndOfFrame();
    if (speedrunFinished) co_return;
    // Loading frames are left out of the run time, but the routine goes on and waits for the next
    // frame.
    if (LevelLoader::isLoading) continue;
    speedrunTimer += eng::Time::deltaTime();
    if (eng::Text* label = speedrunTimerDisplay.get()) label->SetText(SecondToTime(speedrunTimer, true));
  }
}

void TimerManager::SetTimer(float t) {
  timer = t;
  UpdateTimerDisplay();
}

void TimerManager::UpdateTimerDisplay() {
  if (eng::Text* label = timerDisplay.get()) label->SetText(SecondToTime(timer, true));
}

void TimerManager::EndSpeedrunTimer() {
  if (!SaveManager::speedrunSave || GameManager::currentLevel != scenes::kHive) return;
  // Ends the run routine at its next step and keeps Update and later scenes from starting it
  // again; speedrunTimer keeps the final time.
  speedrunFinished = true;
  SetPanelActive(speedrunTimerDisplay.get(), false);
  CreditsManager::displaySpeedrunTime = true;
}

void TimerManager::ShowTimer(bool show) {
  const GameManager* gm = GameManager::instance.get();
  const bool inLevel = gm && gm->IsInLevel();
  // A false argument does not hide the panel while the mission needs the timer, and outside a
  // level nothing shows it.
  SetPanelActive(timerDisplay.get(), (show || MissionManager::MissionRequiresTimer()) && inLevel);
}
