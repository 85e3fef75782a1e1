/*
 * Turns a toggle into an effect elsewhere in the scene. Trigger flips isActive, updates the
 * lever's own animator and invokes the method named in action. The actions read isActive to decide
 * what to do, so the flip has to come first. They look up their targets by name when they run and
 * skip those that are missing. Animators, clips and particles are simply switched, while puzzle
 * pieces and gates are moved over several frames by MovePiece and GateAnim, which run as routines
 * of this lever.
 */
#include "game/level/levers/lever.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/render/particles.h"
#include "game/camera/camera_manager.h"
#include "game/cinematics/cinematic_manager.h"
#include "game/progression/mission_controller.h"

#include <algorithm>

// The action string is matched against the method names registered here, so a new action needs its
// own line, spelled as the scenes spell it.
TWK_COMPONENT(Lever) {
  t.field("defaultState", &Lever::defaultState);
  t.field("action", &Lever::action);
  t.state("isActive", &Lever::isActive);
  t.state("lastTrigger", &Lever::lastTrigger);
  t.method("Trigger", &Lever::Trigger);
  t.method("ToogleStairsCinematic", &Lever::ToogleStairsCinematic);
  t.method("PuzzleLever1", &Lever::PuzzleLever1);
  t.method("PuzzleLever2", &Lever::PuzzleLever2);
  t.method("PuzzleLever3", &Lever::PuzzleLever3);
  t.method("ToogleSnowLift", &Lever::ToogleSnowLift);
  t.method("ToggleRuinsCircle", &Lever::ToggleRuinsCircle);
  t.method("ToggleRuinsStairs", &Lever::ToggleRuinsStairs);
  t.method("ToggleFridgeDoor", &Lever::ToggleFridgeDoor);
  t.method("ToggleBasementDoor", &Lever::ToggleBasementDoor);
  t.method("ToggleSewerGate", &Lever::ToggleSewerGate);
  t.method("ToggleElectricity", &Lever::ToggleElectricity);
  t.method("ToggleRotating", &Lever::ToggleRotating);
}

namespace {

// The scene objects the actions drive, found by name.
constexpr const char* kStoneBlocks = "Stone Blocks";
constexpr const char* kPuzzlePlane = "Puzzle Plane";
constexpr const char* kSnowLift = "level_2_lift";
constexpr const char* kRuinsCircle = "Ruins Circle";
constexpr const char* kBigStairs = "Big Stairs";
constexpr const char* kFridge = "Fridge";
constexpr const char* kBasementDoor = "Basement Door";
constexpr const char* kSecondBarrier = "Barrier (1)";
constexpr const char* kBarrier = "Barrier";
constexpr const char* kMissions = "Missions";
constexpr const char* kRotatingCube = "Rotating Cube";

eng::Object* Named(std::string_view name) { return eng::World().Find(name); }

// Gives null for a missing object as well as for a missing component, so callers need a single
// test.
template <class T>
T* ComponentOf(std::string_view name) {
  eng::Object* o = Named(name);
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void Lever::Start() {
  anim = GetComponent<eng::Animator>();
  if (!action.empty() && !type()->methods.count(action))
    eng::log::Warn("lever \"{}\": unknown action \"{}\"", object().path(), action);
  // Going through Trigger sets the animator and runs the action too, which is why anim is fetched
  // first. The initial lastTrigger of minus infinity lets this call pass, but it also starts the
  // debounce, so a touch in the following half second is ignored.
  if (defaultState) Trigger();
  // A puzzle lever lays its pieces out at the start, whether on or off.
  if (action.starts_with("Puz")) Invoke(action, 0);
}

void Lever::Trigger() {
  const double now = eng::Time::time();
  // After a toggle at 10.0 s, a call at 10.3 s returns here and one at 10.6 s counts. A rejected
  // call leaves lastTrigger alone, so constant touching does not prolong the wait.
  if (now - lastTrigger < kDebounce) return;
  lastTrigger = now;
  isActive = !isActive;
  if (eng::Animator* a = anim.get()) a->SetBool("enabled", isActive);
  if (!action.empty()) Invoke(action, 0);
}

// ---- actions -------------------------------------------------------------------------------------

void Lever::Shot(const eng::Vec3& position, const eng::Vec3& rotation, float duration) const {
  CinematicManager* cm = CinematicManager::instance.get();
  if (!cm) return;
  cm->StartCinematic(Cinematic("", position, rotation, CameraMode::Wait, duration, "", 100, 0));
}

void Lever::SetEnabled(std::string_view objectName) const {
  if (auto* a = ComponentOf<eng::Animator>(objectName)) a->SetBool("enabled", isActive);
}

void Lever::MovePieces(int first, int second, bool sameWay) {
  // With the lever on, the first piece goes to 0.5 and the second to 0.5 or -0.48, depending on
  // sameWay. With it off, the two heights trade places.
  const float raised = isActive ? kPieceUp : kPieceDown;
  const float lowered = isActive ? kPieceDown : kPieceUp;
  StartRoutine(MovePiece(first, raised));
  StartRoutine(MovePiece(second, sameWay ? raised : lowered));
}

void Lever::ToogleStairsCinematic() {
  Shot(eng::Vec3(-11, 16, 18), eng::Vec3(43, 48, 2), 2);
  SetEnabled(kStoneBlocks);
}

// The three puzzle levers share out children 0 to 5 of the plane in separate pairs, so no two of
// them drive the same piece.
void Lever::PuzzleLever1() { MovePieces(1, 4, false); }
void Lever::PuzzleLever2() { MovePieces(0, 3, false); }
void Lever::PuzzleLever3() { MovePieces(2, 5, true); }

void Lever::ToogleSnowLift() {
  // This animator takes a float, 1 or 0, and not the "enabled" bool, so SetEnabled does not fit
  // here.
  if (auto* a = ComponentOf<eng::Animator>(kSnowLift)) a->SetFloat("speed", isActive ? 1.0f : 0.0f);
}

void Lever::ToggleRuinsCircle() {
  Shot(eng::Vec3(-145, 28, -30), eng::Vec3(38, -139, 8), 3);
  // The object itself is needed for its first child's particles, hence no SetEnabled. The
  // particles play when the lever goes off as well as on.
  if (eng::Object* circle = Named(kRuinsCircle)) {
    if (auto* a = circle->GetComponent<eng::Animator>()) a->SetBool("enabled", isActive);
    if (circle->childCount() > 0)
      if (auto* ps = circle->child(0)->GetComponent<eng::ParticleSystem>()) ps->Play();
  }
  if (CameraManager* cam = CameraManager::Instance()) cam->ShakeScreen(1, 3);
}

void Lever::ToggleRuinsStairs() {
  Shot(eng::Vec3(130, 35, 16), eng::Vec3(28, 46, 8), 2);
  SetEnabled(kBigStairs);
  if (CameraManager* cam = CameraManager::Instance()) cam->ShakeScreen(1, 2);
}

void Lever::ToggleFridgeDoor() { SetEnabled(kFridge); }

void Lever::ToggleBasementDoor() {
  Shot(eng::Vec3(145, 42, 16), eng::Vec3(25, -3, 1), 1.5f);
  SetEnabled(kBasementDoor);
}

void Lever::ToggleSewerGate() {
  // A gate thrown back mid-way leaves its old motion before the new one starts.
  StopAllRoutines();
  // A missing barrier arrives as an empty handle and its routine ends at once, so a scene with
  // just one of them works.
  StartRoutine(GateAnim(Named(kBarrier)));
  StartRoutine(GateAnim(Named(kSecondBarrier)));
}

void Lever::ToggleElectricity() {
  // Only switching off can win the mission. A lever with defaultState set is switched on by Start,
  // so the next accepted toggle is the one that counts.
  if (isActive) return;
  // Only a scene with a running mission holds a controller on kMissions; elsewhere nothing.
  if (auto* mission = ComponentOf<MissionController>(kMissions)) mission->WinMission();
}

void Lever::ToggleRotating() {
  auto* clip = ComponentOf<eng::ClipPlayer>(kRotatingCube);
  if (!clip) return;
  if (isActive) clip->Play();
  else clip->Stop();
}

// ---- routines ------------------------------------------------------------------------------------

eng::Routine Lever::MovePiece(int childIndex, float height) {
  eng::Object* plane = Named(kPuzzlePlane);
  if (!plane || childIndex < 0 || childIndex >= plane->childCount()) co_return;
  // A handle and not a raw pointer, because the piece may be destroyed while the routine waits; it
  // is tested again after each wait.
  eng::Handle<eng::Object> piece(plane->child(childIndex));
  for (float t = 0; t < kPieceTime; t += eng::Time::deltaTime()) {
    eng::Vec3 p = piece->transform().localPosition();
    // Each frame covers a share of what is left: at 0.02 s that is 0.16, so a piece 0.98 away
    // moves about 0.16 units. The clamp keeps frames longer than 0.125 s from overshooting.
    p.y += (height - p.y) * std::clamp(kPieceRate * eng::Time::deltaTime(), 0.0f, 1.0f);
    piece->transform().setLocalPosition(p);
    co_await eng::NextFrame();
    if (!piece) co_return;
  }
  // The easing only comes close to the height within kPieceTime, so the small rest is closed here.
  eng::Vec3 p = piece->transform().localPosition();
  p.y = height;
  piece->transform().setLocalPosition(p);
}

eng::Routine Lever::GateAnim(eng::Handle<eng::Object> gate) {
  if (!gate) co_return;
  // Copied once, so a toggle during the run does not turn this routine around; ToggleSewerGate
  // stops it and starts a new one.
  const bool open = isActive;
  const float target = open ? kGateOpen : kGateClosed;
  // Tests in the direction of travel, so a gate already at or past its target skips the loop and
  // is set straight to the exact height.
  const auto before = [&] {
    const float y = gate->transform().localPosition().y;
    return open ? y < target : y > target;
  };
  while (before()) {
    eng::Vec3 p = gate->transform().localPosition();
    // Moves at a constant speed: the whole way from -7 to -0.5 is 6.5 units and takes about 1.6 s.
    // A gate reversed halfway needs only the time for the part it has covered.
    p.y += (open ? 1.0f : -1.0f) * kGateSpeed * eng::Time::deltaTime();
    gate->transform().setLocalPosition(p);
    co_await eng::NextFrame();
    if (!gate) co_return;
  }
  // The last step can pass the target by up to one frame's travel, 0.08 units at 0.02 s, and this
  // puts the gate back on it.
  eng::Vec3 p = gate->transform().localPosition();
  p.y = target;
  gate->transform().setLocalPosition(p);
}
