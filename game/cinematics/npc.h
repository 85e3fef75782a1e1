#pragma once
// A talking character: it turns toward the bear when it comes near, shuffles its feet while
// turning, follows it with its head and shows a prompt bubble once the bear is close enough to
// talk; the attack press then opens its one-line dialogue shot framed on both of them. Of several
// characters in talk range only the one that came in range last answers.
//
// States: far, near but turned away, near and facing, in talk range (in `canTalkList`).
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Object;
class Transform;
}  // namespace eng

class NPC : public eng::Component {
 public:
  static constexpr float kFacingLimit = 110.0f;        // degrees off its forward, when it turns
  static constexpr float kFacingLimitStill = 70.0f;    // the same for a character that does not turn
  static constexpr float kTalkAngle = 40.0f;           // degrees
  static constexpr float kTurnRate = 4.0f;             // fraction of the turn a second
  static constexpr float kCrowdDistance = 1000.0f;     // squared: beyond it, talking needs no turn

  bool nearPlayer = false;
  bool lastNearPlayer = false;
  std::string text = "[Default Text]";  // translation key of its line
  std::string characterName = "NPC";    // translation key of its name
  std::uint8_t pitch = 100;             // voice-blip pitch centre, percent
  eng::Vec3 cameraPos{2.0f, 2.5f, 2.0f};  // camera offset in its own frame
  float lookDist = 25;  // look range, compared with the squared distance
  float talkDist = 5;   // talk range, compared with the squared distance
  bool lookAtPlayer = true;
  bool rotateTowardPlayer = true;
  bool lastAngleValid = false;
  eng::Handle<eng::Object> actionHelper;  // the prompt bubble
  eng::Handle<eng::Object> head, footRight, footLeft;  // each may be absent
  // Local positions on the first frame; the head's also places a character without a head.
  eng::Vec3 headStartPos{0.0f}, footRightStartPos{0.0f}, footLeftStartPos{0.0f};
  eng::Event callback;  // runs when its dialogue ends

  // The characters in talk range, in the order they came in range. Handles: a character removed
  // with its scene reads as none and is dropped.
  static inline std::vector<eng::Handle<NPC>> canTalkList;

  bool CanTalk() const;
  void ResetNPC();
  void AddToTalkList();
  void RemoveFromTalkList();
  bool IsInTalkList() const;
  // Near and facing the player as of the last frame.
  bool IsFacingPlayer() const { return lastNearPlayer && lastAngleValid; }
  eng::Vec3 GetHeadPos() const;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 protected:
  // Whether this frame's talk press opened the dialogue.
  bool TryTalk();

 private:
  void TurnTowardPlayer(const eng::Vec3& toPlayer, float angle);
  void ShowPrompt(bool show) const;
  static void PurgeTalkList();
};

// Turns an object to face the main camera.
void FaceMainCamera(eng::Object* o);

// The fields a scene sets on every talking character, shared by the reflection of NPC and of its
// kinds so that a field added here reaches them all.
template <class Builder>
void DescribeNpcFields(Builder& t) {
  t.field("text", &NPC::text);
  t.field("characterName", &NPC::characterName);
  t.field("pitch", &NPC::pitch);
  t.field("cameraPos", &NPC::cameraPos);
  t.field("lookDist", &NPC::lookDist);
  t.field("talkDist", &NPC::talkDist);
  t.field("lookAtPlayer", &NPC::lookAtPlayer);
  t.field("rotateTowardPlayer", &NPC::rotateTowardPlayer);
  t.field("actionHelper", &NPC::actionHelper);
  t.field("head", &NPC::head);
  t.field("footRight", &NPC::footRight);
  t.field("footLeft", &NPC::footLeft);
  t.field("headStartPos", &NPC::headStartPos);
  t.field("callback", &NPC::callback);
}
