/*
 * Builds the credits as a column of platforms, scrolls it and then loads the next scene. The text
 * is split into lines, each is classified and placed at a running depth, and the final depth sets
 * the scroll distance at which the routine stops. Meanwhile LateUpdate wraps the player around the
 * window and keeps pausing off. The scroll's end and an early call both go through EndCredits,
 * which acts once.
 */
#include "game/progression/credits_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/platform/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/language_manager.h"
#include "game/core/level_loader.h"
#include "game/core/scene_names.h"
#include "game/core/timer_manager.h"
#include "game/player/player_controller.h"
#include "game/progression/hub_manager.h"
#include "game/ui/pause_menu_manager.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>

TWK_COMPONENT(CreditsManager) {
  t.field("speedrunTimer", &CreditsManager::speedrunTimer);
  t.field("skipButton", &CreditsManager::skipButton);
  t.field("creditsLinePrefab", &CreditsManager::creditsLinePrefab);
  t.field("textStartPosition", &CreditsManager::textStartPosition);
  t.field("lineHeight", &CreditsManager::lineHeight);
  t.field("textHolder", &CreditsManager::textHolder);
  t.field("bottomCollider", &CreditsManager::bottomCollider);
  t.state("stopHeight", &CreditsManager::stopHeight);
  t.state("isScrolling", &CreditsManager::isScrolling);
  t.method("EndCredits", &CreditsManager::EndCredits);
  t.method("LoadCreditsText", &CreditsManager::LoadCreditsText);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("CreditsManager", "instance", &CreditsManager::instance);
  return true;
}();

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

// Edits the caller's string: carriage returns and a heading's star are gone afterwards, so the
// line can be shown as it is.
CreditsManager::LineKind CreditsManager::Classify(std::string& line) {
  // Files saved with Windows line ends keep a carriage return after the split.
  while (!line.empty() && line.back() == '\r') line.pop_back();
  // Tested before the star, so "*A" is a gap while "*AB" is the heading "AB". It also keeps
  // front() away from an empty string.
  if (line.size() <= 2) return LineKind::Gap;
  if (line.front() == '*') {
    line.erase(0, 1);
    return LineKind::Heading;
  }
  return LineKind::Line;
}

// For "english" the exact name tried first is "Credits/credits_English". If only the search
// matches, the path keeps the spelling of the folder's entry; an empty result means no match.
std::string CreditsManager::ResourceNameFor(const std::string& languageFileName) {
  std::string member = languageFileName;
  // The cast to unsigned char is needed because toupper is undefined for negative values.
  if (!member.empty()) member[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(member[0])));
  const std::string wanted = "credits_" + member;
  // The resource is named after the language's member ("credits_English"); files on disk may be
  // spelt in any case, so the folder is searched when the exact name is missing.
  if (eng::Assets::Exists(std::string(kFolder) + "/" + wanted)) return std::string(kFolder) + "/" + wanted;
  for (const std::string& entry : eng::Assets::ListDir(kFolder))
    if (Lower(entry) == Lower(wanted)) return std::string(kFolder) + "/" + entry;
  return {};
}

std::string CreditsManager::ReadCreditsText() {
  const std::string own = ResourceNameFor(LanguageManager::GetNameString(LanguageManager::GetCurrentLanguage()));
  if (!own.empty())
    if (auto text = eng::Assets::ReadText(own)) return *text;
  // Reached when the language has no resource and also when its resource could not be read.
  std::string fallback = ResourceNameFor("english");
  if (fallback.empty()) fallback = kFallback;
  if (auto text = eng::Assets::ReadText(fallback)) return *text;
  eng::log::Warn("CreditsManager: no credits text found under {}", kFolder);
  return {};
}

void CreditsManager::StartCredits() {
  // Must come before the scroll starts: it sets stopHeight, and with the initial 0 the scroll
  // would end after only 5 units.
  LoadCreditsText();
  if (CameraManager* cams = CameraManager::Instance()) cams->EnableCinematicVcam(true);
  HideHudPart("GameManager/Canvas/Player UI/Health");
  HideHudPart("GameManager/Canvas/Player UI/Pause Button");
  if (GameManager* gm = GameManager::instance.get())
    if (PauseMenuManager* menu = gm->pauseMenu.get()) menu->ReplaceTitleScreenButton();
  StartRoutine(ScrollRoutine());
  // The same flag picks the scene in EndCredits, so the button is hidden exactly when the credits
  // lead on to the hub.
  if (eng::Button* skip = skipButton.get()) skip->object().SetActive(!HubManager::shouldLoadEndingScene);
  if (eng::Text* label = speedrunTimer.get()) {
    label->object().SetActive(displaySpeedrunTime);
    if (displaySpeedrunTime) {
      label->SetText(std::string(kSpeedrunLabel) + TimerManager::SecondToTime(TimerManager::speedrunTimer, true));
      // The flag is static and outlives this object, so it is cleared once shown or the next
      // credits would show the time again.
      displaySpeedrunTime = false;
    }
  }
}

void CreditsManager::HideHudPart(const char* path) const {
  if (eng::Object* o = eng::World().FindPath(path)) o->SetActive(false);
}

void CreditsManager::LoadCreditsText() {
  std::istringstream in(ReadCreditsText());
  // y is the depth below the text holder and grows downwards. With the defaults a heading, a line
  // and a gap take it from 2 to 2.675, 3.175 and 5.175.
  float y = textStartPosition;
  for (std::string line; std::getline(in, line);) {
    const LineKind kind = Classify(line);
    if (kind == LineKind::Gap) {
      y += kGapLines * lineHeight;
      continue;
    }
    y += PlaceLine(line, kind == LineKind::Heading, y);
  }
  // In that example stopHeight is 12.175 and the floor sits at -11.175, 6 units below the end of
  // the text.
  stopHeight = y + 7;
  if (eng::Object* floor = bottomCollider.get()) floor->transform().setLocalPosition({0, -(stopHeight - 1), 0});
}

float CreditsManager::PlaceLine(const std::string& text, bool heading, float y) {
  const float advance = heading ? lineHeight * kHeadingFactor : lineHeight;
  eng::Object* holder = textHolder.get();
  // The advance is returned even when nothing can be placed, so the layout and stopHeight do not
  // depend on the template.
  if (!holder || creditsLinePrefab.empty()) return advance;
  eng::Object* line = eng::World().Instantiate(creditsLinePrefab, holder);
  if (!line) return advance;
  line->transform().setLocalPosition({0, -y, 0});
  float width = 0;
  if (auto* label = line->GetComponentInChildren<eng::Text>(true)) {
    label->fontSize = heading ? kHeadingFontSize : kLineFontSize;
    label->SetText(text);
    // The layout is forced now because the character positions are read right below, in the same
    // call.
    label->ForceMeshUpdate();
    // The limits start inverted, so a label without characters leaves hi below lo and the width at
    // 0.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const eng::CharacterInfo& c : label->textInfo().characterInfo) {
      lo = std::min(lo, c.origin);
      hi = std::max(hi, c.xAdvance);
    }
    // Converts from the label's units to the line's, in which the box is sized: 40 units at label
    // scale 0.1 and line scale 1 give a width of 4.
    if (hi > lo) width = (hi - lo) * label->transform().lossyScale().x / line->transform().lossyScale().x;
  }
  if (auto* box = line->GetComponent<eng::BoxCollider>()) box->size = {width, advance, kColliderDepth};
  return advance;
}

eng::Routine CreditsManager::ScrollRoutine() {
  isScrolling = true;
  // Without a child to move, the distance still counts up, so the credits end all the same.
  eng::Object* scroller = object().childCount() > 0 ? object().child(0) : nullptr;
  // Scrolling from -5 to a stopHeight of 12.175 at 1.6 units/s takes about 10.7 s, before the
  // closing wait.
  float d = kScrollStart;
  while (d < stopHeight) {
    d += eng::Time::deltaTime() * kScrollSpeed;
    if (scroller) scroller->transform().setLocalPosition({0, d, 0});
    co_await eng::NextFrame();
  }
  co_await eng::WaitSeconds(kEndWait);
  EndCredits();
}

void CreditsManager::LateUpdate() {
  if (isScrolling) {
    if (PlayerController* player = PlayerController::instance.get()) {
      const eng::Vec3 at = player->transform().position();
      eng::Vec3 to = at;
      // Leaving one edge brings the player in at the opposite one with the overshoot kept: y 14.2
      // becomes 0.2 and x -10.5 becomes 9.5.
      if (to.y > kWindowHeight) to.y -= kWindowHeight;
      else if (to.y < 0) to.y += kWindowHeight;
      if (to.x > kWindowHalfWidth) to.x -= 2 * kWindowHalfWidth;
      else if (to.x < -kWindowHalfWidth) to.x += 2 * kWindowHalfWidth;
      const eng::Vec3 delta = to - at;
      // The position is written only after a wrap, so ordinary movement is left alone.
      if (glm::dot(delta, delta) >= 1e-10f) player->SetPosition(to);
    }
  }
  // Outside the scrolling test and repeated each frame, so pausing stays off through the closing
  // wait and after the scroll too.
  GameManager::canPause = false;
}

void CreditsManager::EndCredits() {
  // Guards against loading the scene twice, since the scroll routine and an outside call can both
  // get here.
  if (ended_) return;
  ended_ = true;
  StopAllRoutines();
  isScrolling = false;
  LevelLoader::LoadLevel(HubManager::shouldLoadEndingScene ? scenes::kHub : scenes::kSaveSelect);
}
