/*
 * Shows queued tips one at a time in a bubble. ShowTip appends a key and starts the TipsQueue
 * routine unless it is already running; the routine displays the front key, waits for the clip to
 * stop and only then erases the key, until the queue is empty. SkipTip and SetAnimationSpeed act
 * on the same clip player and so change how long that wait lasts, while DisableTipUI ends the
 * routine from outside.
 */
#include "game/ui/vureze_tips_ui.h"

#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "game/core/language_manager.h"
#include "game/level/vureze_tip_trigger.h"

#include <algorithm>

TWK_COMPONENT(VurezeTipsUI) {
  t.single();
  t.field("tipsUI", &VurezeTipsUI::tipsUI);
  t.field("textDisplay", &VurezeTipsUI::textDisplay);
  t.state("_tipsQueue", &VurezeTipsUI::_tipsQueue);
  t.method("ShowTip", &VurezeTipsUI::ShowTip);
  t.method("SkipTip", &VurezeTipsUI::SkipTip);
  t.method("SetAnimationSpeed", &VurezeTipsUI::SetAnimationSpeed);
  t.method("DisableTipUI", &VurezeTipsUI::DisableTipUI);
}

void VurezeTipsUI::AwakeAfterSingleton() {
  if (eng::Object* bubble = tipsUI.get()) _animation = bubble->GetComponent<eng::ClipPlayer>();
  _tipsQueue.clear();
  _tipsQueue.reserve(3);
}

void VurezeTipsUI::ShowTip(const std::string& key) {
  if (!VurezeTipTrigger::activated) return;
  _tipsQueue.push_back(key);
  if (!queueRoutine_.running()) queueRoutine_ = StartRoutine(TipsQueue());
}

void VurezeTipsUI::SkipTip() {
  eng::ClipPlayer* anim = _animation.get();
  if (!queueRoutine_.running() || !anim || !anim->isPlaying()) return;
  // A 3 s clip jumps to 2.2 s, which leaves the closing part to play; a clip shorter than 0.8 s
  // goes to 0.
  anim->setTime(std::max(0.0f, anim->length() - kSkipTail));
}

void VurezeTipsUI::SetAnimationSpeed(float speed) {
  if (eng::ClipPlayer* anim = _animation.get()) anim->setSpeed(speed);
}

void VurezeTipsUI::DisableTipUI() {
  StopRoutine(queueRoutine_);
  queueRoutine_.reset();
  _tipsQueue.clear();
  if (eng::ClipPlayer* anim = _animation.get()) anim->Stop();
  if (eng::Object* bubble = tipsUI.get()) bubble->SetActive(false);
}

eng::Routine VurezeTipsUI::TipsQueue() {
  if (eng::Object* bubble = tipsUI.get()) bubble->SetActive(true);
  while (!_tipsQueue.empty()) {
    if (eng::Text* label = textDisplay.get()) label->SetText(LanguageManager::GetText(_tipsQueue.front()));
    eng::ClipPlayer* anim = _animation.get();
    if (anim) {
      // Play on a clip that is already running carries on from where it is, so Stop comes first to
      // rewind.
      anim->Stop();
      anim->Play();
    }
    // Without an animation the tip is on screen for one frame.
    co_await eng::WaitUntil([this] {
      const eng::ClipPlayer* a = _animation.get();
      return !a || !a->isPlaying();
    });
    if (!_tipsQueue.empty()) _tipsQueue.erase(_tipsQueue.begin());
    SetAnimationSpeed(1);
  }
  if (eng::Object* bubble = tipsUI.get()) bubble->SetActive(false);
}
