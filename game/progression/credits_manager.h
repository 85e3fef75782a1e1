#pragma once
// The playable credits: every credits line is a solid platform that scrolls upwards while the bear
// stays playable, and a wrap of the bear's position keeps it inside a fixed window. Reached from
// the title screen (skippable, back to the title) or after the final boss (no skip, on to the hub
// and its ending). The manager's child 0 is the scrolling holder; its child 0 holds the lines.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

#include <string>
#include <vector>

namespace eng {
class Text;
class Button;
}  // namespace eng

class CreditsManager : public eng::Component {
 public:
  // The player's window: wrapped by these many units when it leaves it.
  static constexpr float kWindowHeight = 14;  // y from 0 to 14
  static constexpr float kWindowHalfWidth = 10;  // x from -10 to 10
  static constexpr float kScrollSpeed = 1.6f;    // units/s
  static constexpr float kScrollStart = -5;      // scroll distance at the first frame
  static constexpr float kEndWait = 4;           // seconds after the last line passed
  static constexpr float kHeadingFactor = 1.35f; // a heading's advance, in line heights
  static constexpr float kGapLines = 4;          // a gap's advance, in line heights
  static constexpr float kHeadingFontSize = 8;
  static constexpr float kLineFontSize = 6;
  static constexpr float kColliderDepth = 2;     // units along z
  static constexpr const char* kSpeedrunLabel = "SPEEDRUN TIME\n";
  static constexpr const char* kFolder = "Credits";
  static constexpr const char* kFallback = "Credits/credits_english";

  static inline eng::Handle<CreditsManager> instance;
  eng::Handle<eng::Text> speedrunTimer;
  eng::Handle<eng::Button> skipButton;
  std::string creditsLinePrefab = "Credits Line";  // template: a rich text label with a box collider
  float textStartPosition = 2;  // units below the text holder of the first line
  float lineHeight = 0.5f;      // units
  eng::Handle<eng::Object> textHolder;
  float stopHeight = 0;  // scroll distance at which the credits end
  eng::Handle<eng::Object> bottomCollider;
  bool isScrolling = false;
  // The credits show the whole-run time (set when a speedrun ends in the hive).
  static inline bool displaySpeedrunTime = false;

  // One credits line as read from the text: a heading, a line or a gap.
  enum class LineKind { Gap, Line, Heading };
  // The kind of a raw line (a trailing carriage return is not part of it) and its shown text.
  static LineKind Classify(std::string& line);
  // The credits text of the current language, else the English one; empty when neither exists.
  static std::string ReadCreditsText();
  // "Credits/credits_" + the language's capitalised member name, matched whatever the case.
  static std::string ResourceNameFor(const std::string& languageFileName);

  void StartCredits();
  void LoadCreditsText();
  void EndCredits();

  void Awake() override { instance = this; }
  void Start() override { StartCredits(); }
  void LateUpdate() override;

 private:
  eng::Routine ScrollRoutine();
  void HideHudPart(const char* path) const;
  // Lays one line out under the text holder and returns its box height.
  float PlaceLine(const std::string& text, bool heading, float y);

  bool ended_ = false;
};
