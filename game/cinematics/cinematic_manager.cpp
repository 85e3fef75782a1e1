/*
 * Plays shots one at a time. A start call stores the queue and shows its first shot; a timer or a
 * button then leads to NextCinematic, and running off the end of the queue leads to EndCinematic,
 * which restores the interface and camera before firing the callback. The typewriter runs beside
 * this as a routine known by name, and each change of shot stops it first. Player death and
 * revival come in through the events subscribed to in Awake.
 */
#include "game/cinematics/cinematic_manager.h"

#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "engine/ui/text.h"
#include "game/camera/camera_manager.h"
#include "game/core/fast_math.h"
#include "game/core/game_manager.h"
#include "game/core/health_manager.h"
#include "game/core/language_manager.h"
#include "game/core/scene_names.h"
#include "game/core/twk_input.h"
#include "game/core/twk_utils.h"
#include "game/level/auto_destroy.h"
#include "game/progression/hub_manager.h"
#include "game/ui/ui_nav_manager.h"
#include "game/ui/vureze_tips_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TWK_COMPONENT(CinematicManager) {
  t.field("cinematicUI", &CinematicManager::cinematicUI);
  t.field("voice", &CinematicManager::voice);
  t.field("charsPerSecond", &CinematicManager::charsPerSecond);
  t.field("movePlayerCameraOnEnd", &CinematicManager::movePlayerCameraOnEnd);
  t.state("isRunning", &CinematicManager::isRunning);
  t.state("_currentCinematic", &CinematicManager::_currentCinematic);
  t.state("_canSkip", &CinematicManager::_canSkip);
  t.state("_animationRunning", &CinematicManager::_animationRunning);
  t.state("_lastUsedCameraMode", &CinematicManager::_lastUsedCameraMode);
  t.method("EndCinematic", &CinematicManager::EndCinematic);
  // ShowCinematic schedules this method by its name, so the string here and the one there must
  // match.
  t.method("NextCinematic", &CinematicManager::NextCinematic);
  t.method("SkipAnimation", &CinematicManager::SkipAnimation);
  t.method("CanSkip", &CinematicManager::CanSkip);
  // StartRoutine and StopRoutine address the typewriter by this string.
  t.routine("TextAnimation", &CinematicManager::TextAnimation);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStaticReset("CinematicManager", "instance", &CinematicManager::instance);
  return true;
}();

namespace {

// The bypass lifts only the death test; a game manager is needed either way.
bool Refused(bool bypassPlayerDeath) {
  return !GameManager::instance || (!bypassPlayerDeath && HealthManager::IsPlayerDead());
}

void SetChildActive(eng::Object* panel, const char* path, bool active) {
  if (!panel) return;
  if (eng::Object* o = panel->Find(path)) o->SetActive(active);
}

}  // namespace

void CinematicManager::Awake() {
  instance = this;
  // A label that isn't found stays null, and the code that writes to it checks for that.
  if (eng::Object* panel = cinematicUI.get()) {
    if (eng::Object* o = panel->Find(paths::kCinematicText)) _cinematicText = o->GetComponent<eng::Text>();
    if (eng::Object* o = panel->Find(paths::kCharacterText)) _characterText = o->GetComponent<eng::Text>();
  }
  // The instance test keeps an older manager quiet once a newer one has taken over in Awake.
  GameManager::onPlayerDeath.Listen(*this, [this] {
    if (instance.get() == this) StartDeathShot();
  });
  GameManager::onPlayerRevived.Listen(*this, [this] {
    if (instance.get() == this) EndCinematic();
  });
}

void CinematicManager::StartDeathShot() {
  // Ends the running shot first, so its callback fires now and not after the death shot.
  EndCinematic();
  Cinematic wait;
  wait.cameraMode = CameraMode::Wait;
  // Nearly 28 hours. Being non-zero, it also makes Update ignore buttons during the shot.
  wait.duration = 99999;
  wait.pitch = 100;
  StartCinematic(wait, true);
}

// ---- starting and ending ------------------------------------------------------------------------

bool CinematicManager::StartCinematic(const Cinematic& cinematic, bool bypassPlayerDeath) {
  if (Refused(bypassPlayerDeath)) return false;
  // One typewriter at a time: the new line replaces the one being typed.
  StopTyping();
  _cinematicQueue = {cinematic};
  _currentCinematic = 0;
  // Must come before ShowCinematic, which schedules the new shot's advance; afterwards it would
  // cancel that one too.
  CancelInvoke();
  ShowCinematic(_cinematicQueue[0]);
  return true;
}

void CinematicManager::StartCinematicQueue(const std::vector<Cinematic>& cinematics) {
  if (Refused(false)) return;
  if (cinematics.empty()) {
    eng::log::Warn("cinematic: an empty queue was asked for on '{}'; nothing plays", object().name());
    return;
  }
  // Done before ShowCinematic overwrites _lastUsedCameraMode, the only record of which camera to
  // undo.
  if (isRunning) UndoLastCamera();
  StopTyping();
  _cinematicQueue = cinematics;
  _currentCinematic = 0;
  CancelInvoke();
  ShowCinematic(_cinematicQueue[0]);
}

// Also called while nothing is running, by a death or a revival; the interface and camera are then
// reset all the same.
void CinematicManager::EndCinematic() {
  isRunning = false;
  // A pending advance or line would otherwise act on whatever runs next.
  CancelInvoke();
  StopTyping();
  if (GameManager* gm = GameManager::instance.get()) {
    gm->TogglePlayerUI(true);
    if (eng::Object* panel = cinematicUI.get()) panel->SetActive(false);
  }
  CameraManager* cams = CameraManager::Instance();
  if (movePlayerCameraOnEnd && cams) cams->ForceMovePlayerCam();
  UndoLastCamera();
  // Emptied before the callback runs, so that a callback which starts another queue doesn't have
  // it wiped here.
  _cinematicQueue.clear();
  _currentCinematic = 0;
  if (callback) {
    // Moved out and cleared before the call: if the callback itself ends a cinematic, it isn't run
    // a second time.
    std::function<void()> cb = std::move(callback);
    callback = nullptr;
    cb();
  }
}

void CinematicManager::SetCallback(std::function<void()> cb) { StartRoutine(SetCallbackDelayed(std::move(cb))); }

void CinematicManager::SetCallback(const eng::Event& e) {
  // The event is captured by value, so the caller's copy may go away before the cinematic ends.
  SetCallback(std::function<void()>([e] { e.Invoke(); }));
}

eng::Routine CinematicManager::SetCallbackDelayed(std::function<void()> cb) {
  co_await eng::EndOfFrame();
  callback = std::move(cb);
}

void CinematicManager::UndoLastCamera() const {
  CameraManager* cams = CameraManager::Instance();
  if (!cams) return;
  // Free and Focus shots switched no camera, so they leave nothing to undo.
  if (_lastUsedCameraMode == CameraMode::Fixed) cams->SetFixedCamTarget(nullptr);
  else if (_lastUsedCameraMode == CameraMode::Wait) cams->EnableCinematicVcam(false);
}

// ---- a shot -------------------------------------------------------------------------------------

void CinematicManager::ShowCinematic(const Cinematic& cinematic) {
  // The argument refers to an element of _cinematicQueue, so nothing called from here may replace
  // or clear the queue while it is still being read.
  GameManager* gm = GameManager::instance.get();
  // Only on the way from idle to running; later shots of a queue find isRunning already set.
  if (!isRunning)
    if (UINavManager* nav = GameManager::GetNavManager()) nav->ShowCursor(false);

  isRunning = true;
  if (gm) gm->TogglePlayerUI(false);
  const bool hasText = !cinematic.text.empty();
  if (eng::Object* panel = cinematicUI.get()) {
    panel->SetActive(true);
    SetChildActive(panel, "Content", hasText);
    SetChildActive(panel, "Character", hasText);
  }

  if (eng::Text* line = _cinematicText.get()) line->SetText("");
  if (eng::Text* speaker = _characterText.get()) speaker->SetText(LanguageManager::GetText(cinematic.characterName));

  _lastUsedCameraMode = cinematic.cameraMode;
  if (CameraManager* cams = CameraManager::Instance()) {
    switch (cinematic.cameraMode) {
      case CameraMode::Fixed:
        cams->EnableFixedVcam(true);
        cams->SetFixedVCamPosition(cinematic.position);
        break;
      case CameraMode::Wait:
        cams->EnableCinematicVcam(true);
        cams->SetCinematicVCamTransform(cinematic.position, cinematic.rotation);
        // Written for each wait shot, even with an offset of 0, so the zoom of the previous one
        // doesn't carry over.
        if (eng::VirtualCamera* vcam = cams->waitVCam.get()) vcam->fieldOfView = kBaseFov + cinematic.fieldOfViewOffset;
        break;
      case CameraMode::Free:
      case CameraMode::Focus:
        break;
    }
  }

  if (HubManager* hub = HubManager::instance.get()) hub->TutorialTip("");

  // The text goes in before the typewriter starts, since that counts the characters of the label.
  if (eng::Text* line = _cinematicText.get()) line->SetText(LanguageManager::GetText(cinematic.text));
  if (hasText) StartRoutine("TextAnimation");

  // With duration 0 no advance is scheduled and the shot waits for Update to see a button.
  if (cinematic.duration != 0) Invoke("NextCinematic", cinematic.duration);

  if (VurezeTipsUI* tips = VurezeTipsUI::Instance()) tips->DisableTipUI();

  _canSkip = false;
  // A delay left over from a short shot would otherwise unlock this one early: after a shot of
  // 0.05 s it would fire 0.05 s into this one.
  TWKUtils::TryStopRoutine(this, canSkipRoutine_);
  canSkipRoutine_ = TWKUtils::Invoke(this, [this] { CanSkip(); }, kSkipDelay);
}

void CinematicManager::Update() {
  const Cinematic* shot = CurrentShot();
  // Buttons count only for a shot of duration 0, once its delay has passed. The first press
  // completes a line still being typed, the next one moves on.
  if (!isRunning || !shot || shot->duration != 0 || !_canSkip || !TWKInput::AnyButton()) return;
  if (_animationRunning) SkipAnimation();
  else NextCinematic();
}

void CinematicManager::SkipAnimation() {
  StopRoutine("TextAnimation");
  if (eng::Text* line = _cinematicText.get()) {
    line->maxVisibleCharacters = -1;
    // Rebuilds the letters at their resting places, undoing the raise AnimateVertices had given
    // them.
    line->ForceMeshUpdate();
  }
  _animationRunning = false;
  TWKInput::SkipFrame();
}

void CinematicManager::NextCinematic() {
  ++_currentCinematic;
  StopTyping();
  // With three shots, the step from index 2 to 3 ends the cinematic.
  if (_currentCinematic >= _cinematicQueue.size()) EndCinematic();
  else ShowCinematic(_cinematicQueue[_currentCinematic]);
}

void CinematicManager::StopTyping() {
  StopRoutine("TextAnimation");
  // Cleared by hand because a stopped routine never reaches the line that clears it.
  _animationRunning = false;
}

// ---- the typewriter -----------------------------------------------------------------------------

eng::Routine CinematicManager::TextAnimation() {
  eng::Text* line = _cinematicText.get();
  const Cinematic* shot = CurrentShot();
  if (!line || !shot) co_return;
  _animationRunning = true;
  // The whole line is laid out first so that characterCount covers all of it; it is hidden again
  // just before the loop.
  line->maxVisibleCharacters = -1;
  line->ForceMeshUpdate();
  const int n = line->textInfo().characterCount;
  // Copied because the queue may be replaced during a wait, which would leave `shot` dangling.
  const int pitch = shot->pitch;
  float v = 0;
  int last = 0;
  line->maxVisibleCharacters = 0;
  while (v < static_cast<float>(n)) {
    // At 50 characters a second a frame of 0.02 s adds one letter. The speed must be above 0 or
    // the loop never finishes.
    v += eng::Time::deltaTime() * charsPerSecond;
    const int c = std::min(static_cast<int>(std::ceil(v)), n);
    line->maxVisibleCharacters = c;
    // At one letter a frame this sounds at letters 3, 6, 9 and so on; a slow frame that reveals
    // five letters still gives a single blip.
    if (c > last + 2) {
      last = c;
      VoiceBlip(pitch);
    }
    AnimateVertices(v);
    co_await eng::EndOfFrame();
    // The label may go with its panel.
    line = _cinematicText.get();
    if (!line) co_return;
  }
  line->maxVisibleCharacters = -1;
  line->ForceMeshUpdate();
  _animationRunning = false;
}

void CinematicManager::AnimateVertices(float visibleCharCount) {
  eng::Text* line = _cinematicText.get();
  if (!line) return;
  // Starts each frame from unraised letters; without the rebuild the offsets would pile up.
  line->ForceMeshUpdate();
  eng::TextInfo& info = line->textInfo();
  const int vertexCount = static_cast<int>(info.vertices.size());
  const int visible = std::min(static_cast<int>(std::ceil(visibleCharCount)), info.characterCount);
  for (int i = 0; i < visible && i < static_cast<int>(info.characterInfo.size()); ++i) {
    const eng::CharacterInfo& ch = info.characterInfo[i];
    if (!ch.isVisible) continue;
    const int first = ch.vertexIndex;
    // Keeps the four writes below inside the vertex buffer.
    if (first == 0 || first >= vertexCount - 4) continue;
    // The newest letter starts high and settles as typing moves on. At 5.0 characters, letter 4
    // has a = 0.6 and sits about 12.4 up, letter 3 has 1.2 and sits about 5.4 up, and letter 2 has
    // 1.8, past a quarter turn, and rests. Stopping there keeps the cosine from pushing letters
    // below the line.
    const float a = (visibleCharCount - static_cast<float>(i)) * 0.6f;
    const float h = a < std::numbers::pi_v<float> / 2 ? FastMath::Cos(a) : 0.0f;
    for (int k = 0; k < 4; ++k) info.vertices[first + k].y += kLetterRaise * h;
  }
  line->UpdateVertexData();
}

void CinematicManager::VoiceBlip(int pitch) {
  if (voice.empty()) return;
  const eng::Camera* cam = eng::Camera::main();
  const eng::Vec3 at = cam ? cam->transform().position() : eng::Vec3(0.0f);
  eng::Object* blip = eng::World().Instantiate(voice, at, eng::Quat(1, 0, 0, 0));
  if (!blip) return;
  if (eng::AudioSource* source = blip->GetComponent<eng::AudioSource>()) {
    // A whole second from 0 to 4 into the clip, wrapped into a clip shorter than that.
    float offset = static_cast<float>(eng::Random::Range(0, 5));
    const float length = source->clip ? source->clip->length() : 0.0f;
    // An offset of 4 in a clip of 1.5 s becomes 1.0. No clip, or an empty one, starts at 0, since
    // fmod by zero gives no number.
    offset = length > 0 ? std::fmod(offset, length) : 0.0f;
    source->setTime(offset);
    source->Play();
  }
  if (AutoDestroy* life = blip->GetComponent<AutoDestroy>()) life->SoundFX(pitch - 20, pitch + 20);
}
