#pragma once
// A lever the bear throws by touching it: an on/off toggle whose effect is one of a fixed set of
// actions, chosen in the scene by name and run by name after every toggle. The actions find the
// objects they drive by name, so a lever can sit far from its door, lift or gate. Nothing of a
// lever is saved: a scene always starts from its authored states.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <limits>
#include <string>
#include <string_view>

namespace eng {
class Animator;
}

class Lever : public eng::Component {
 public:
  static constexpr float kDebounce = 0.5f;       // s: toggles closer than this are ignored
  static constexpr float kPieceTime = 0.5f;      // s a puzzle piece takes to its height
  static constexpr float kPieceRate = 8.0f;      // share of the way a piece covers per second
  static constexpr float kPieceUp = 0.5f;        // local height of a raised puzzle piece
  static constexpr float kPieceDown = -0.48f;    // local height of a lowered puzzle piece
  static constexpr float kGateSpeed = 4.0f;      // units/s of a sewer gate
  static constexpr float kGateOpen = -0.5f;      // local height of a gate with the lever on
  static constexpr float kGateClosed = -7.0f;    // local height of a gate with the lever off

  eng::Handle<eng::Animator> anim;  // the lever's own pose, bool "enabled"; taken on the first frame
  bool defaultState = false;        // the lever starts switched on
  bool isActive = false;
  std::string action;  // name of the action method run after every toggle
  // Game time of the last accepted toggle; none yet, so the first touch of a scene always counts.
  double lastTrigger = -std::numeric_limits<double>::infinity();

  // Flips the lever unless it was flipped less than kDebounce ago.
  void Trigger();

  // ---- actions, run by name (spelled as the scenes name them) ----
  void ToogleStairsCinematic();
  void PuzzleLever1();
  void PuzzleLever2();
  void PuzzleLever3();
  void ToogleSnowLift();
  void ToggleRuinsCircle();
  void ToggleRuinsStairs();
  void ToggleFridgeDoor();
  void ToggleBasementDoor();
  void ToggleSewerGate();
  void ToggleElectricity();
  void ToggleRotating();

  // Eases child `childIndex` of "Puzzle Plane" to local height `height` in kPieceTime.
  eng::Routine MovePiece(int childIndex, float height);
  // Runs a gate toward its open or closed height, by the lever's state when it starts.
  eng::Routine GateAnim(eng::Handle<eng::Object> gate);

  void Start() override;

 private:
  void Shot(const eng::Vec3& position, const eng::Vec3& rotation, float duration) const;
  // The animator of the named object gets "enabled" = isActive; nothing when either is missing.
  void SetEnabled(std::string_view objectName) const;
  // The first piece rises with the lever on; the second the same way or the other way.
  void MovePieces(int first, int second, bool sameWay);
};
