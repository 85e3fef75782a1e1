/*
 * Keeps three coin counts apart: those collected in this visit, the record of which coins of a
 * level were ever found, and the slot's banked total. Start loads the record and marks coins
 * already found, OnCoinCollected updates the visit and the record, and SaveCoins moves the visit's
 * coins into the total. Update and LateUpdate only animate the counter and spin the coins.
 * UpdateCoinDisplay also stamps _lastCollectedCoinTime, which drives both the digit bounce and the
 * combo.
 */
#include "game/core/coins_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/components.h"
#include "engine/ui/text.h"
#include "game/core/ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"

#include <algorithm>
#include <string>

TWK_COMPONENT(CoinsManager) {
  t.single();
  t.field("isLevel", &CoinsManager::isLevel);
  t.field("ghostCoinMaterial", &CoinsManager::ghostCoinMaterial);
  t.field("animationDuration", &CoinsManager::animationDuration);
  t.field("coinNumberCurve", &CoinsManager::coinNumberCurve);
  t.field("_coinComboDelay", &CoinsManager::_coinComboDelay);
  t.state("_currentCoinCount", &CoinsManager::_currentCoinCount);
  t.state("_coinsComboCount", &CoinsManager::_coinsComboCount);
  t.state("_remainingCoins", &CoinsManager::_remainingCoins);
  t.state("_saveString", &CoinsManager::_saveString);
  t.method("SaveCoins", &CoinsManager::SaveCoins);
  t.method("UpdateCoinsAnimation", &CoinsManager::UpdateCoinsAnimation);
}

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
// A record holds one character per coin id, '1' for found.
int CountFound(const std::string& record) { return static_cast<int>(std::count(record.begin(), record.end(), '1')); }
}  // namespace

// The result can point into the levelCoins vector, which a later resize may move, so callers use
// it at once and do not keep it.
std::string* CoinsManager::SlotRecord() const {
  SaveGame& slot = SaveManager::GetCurrentSave();
  const GameManager* gm = GameManager::instance.get();
  if (gm ? gm->isHive : GameManager::currentLevel == scenes::kHive) return &slot.hiveCoins;
  // Scenes without a level number have no entry of their own.
  const int level = GameManager::GetLevelSuffix();
  if (level <= 0) return nullptr;
  // Levels count from 1 and entries from 0. For level 3 with an empty list, three entries of "0"
  // are made and the last, index 2, is returned; Start lengthens its own copy to the coin count.
  if (slot.levelCoins.size() < static_cast<std::size_t>(level)) slot.levelCoins.resize(level, "0");
  return &slot.levelCoins[level - 1];
}

void CoinsManager::Start() {
  // The counter parts are fetched first because UpdateCoinDisplay below writes to them.
  if (GameManager* gm = GameManager::instance.get()) {
    if (eng::Object* ui = gm->coinUI.get()) {
      _coinCounterAnimator = ui->GetComponentInChildren<eng::Animator>(true);
      _coinCounterDisplay = ui->GetComponentInChildren<eng::Text>(true);
    }
  }
  _currentCoinCount = 0;
  UpdateCoinDisplay();
  UpdateCoinsAnimation();

  if (isLevel) {
    const int n = GetMaxCoinsCount();
    if (const std::string* record = SlotRecord()) _saveString = *record;
    else _saveString.clear();
    // Records are lengthened but never cut: a fresh "0" in a level of 150 coins becomes 150 zeros.
    if (static_cast<int>(_saveString.size()) < n) _saveString.resize(n, '0');
    for (int i = 0; i < n; ++i) {
      // A found coin only changes its look; it stays in the scene and can be collected again.
      if (_saveString[i] != '1' || !ghostCoinMaterial) continue;
      for (eng::Renderer* r : object().child(i)->GetComponentsInChildren<eng::Renderer>(true))
        r->setSharedMaterial(ghostCoinMaterial);
    }
  } else if (GameManager::currentLevel == scenes::kHub && !SaveManager::GetCurrentSave().tutorial) {
    // Hub coins exist only during the first visit.
    RemoveAllCoins(0);
  }
}

void CoinsManager::OnCoinCollected(int coinId) {
  _currentCoinCount += 1;
  _remainingCoins -= 1;
  // Must come before UpdateCoinDisplay, which resets the time compared here. With a delay of 2 s,
  // pickups at 10.0, 11.5 and 14.0 s, the first after a long gap, give combos 0, 1 and 0. The cap
  // of 8 holds the pitch at 110 percent.
  if (Now() < _lastCollectedCoinTime + _coinComboDelay) _coinsComboCount = std::min(_coinsComboCount + 1, 8);
  else _coinsComboCount = 0;
  UpdateCoinDisplay();

  // A coin found on an earlier visit has already been counted above, but leaves the record
  // unchanged.
  if (!isLevel || coinId < 0 || coinId >= static_cast<int>(_saveString.size()) || _saveString[coinId] != '0') return;
  _saveString[coinId] = '1';
  // Changes the slot in memory only; it reaches the disk with the next commit.
  if (std::string* record = SlotRecord()) *record = _saveString;
}

void CoinsManager::SaveCoins() {
  AddTotalCoinCount(_currentCoinCount * (AdsManager::coinsDoubled ? 2 : 1));
  // Clearing the count and the flag makes a second call add nothing, and keeps the doubling from
  // reaching later coins.
  _currentCoinCount = 0;
  AdsManager::coinsDoubled = false;
}

void CoinsManager::AddTotalCoinCount(int n) {
  SaveManager::GetCurrentSave().coins += n;
  SaveManager::SaveFileToDisk();
}

void CoinsManager::SubTotalCoinCount(int n) {
  SaveGame& slot = SaveManager::GetCurrentSave();
  // The whole amount or nothing: 50 coins cover a price of 50, while 49 leave the total untouched
  // and no result tells the caller.
  if (slot.coins < n) return;
  slot.coins -= n;
  SaveManager::SaveFileToDisk();
}

int CoinsManager::GetTotalCoinCount() { return SaveManager::GetCurrentSave().coins; }

int CoinsManager::GetDisplayedCount() const {
  const bool hub = GameManager::instance ? GameManager::instance->isHub : GameManager::currentLevel == scenes::kHub;
  return _currentCoinCount + (hub ? GetTotalCoinCount() : 0);
}

void CoinsManager::UpdateCoinDisplay() {
  if (eng::Text* label = _coinCounterDisplay.get()) label->SetText("x" + std::to_string(GetDisplayedCount()));
  if (eng::Animator* a = _coinCounterAnimator.get()) a->SetTrigger("onCollected");
  _lastCollectedCoinTime = Now();
}

void CoinsManager::UpdateCoinsAnimation() {
  const int n = GetMaxCoinsCount();
  // One offset per present child. Coins added later do not spin until this runs again, since
  // LateUpdate stops at the shorter of the two counts.
  _startAngles.assign(n, 0);
  for (int& a : _startAngles) a = eng::Random::Range(0, 180);
  _remainingCoins = 0;
  for (int i = 0; i < n; ++i)
    if (object().child(i)->activeSelf()) ++_remainingCoins;
}

void CoinsManager::RemoveAllCoins(int preservedCoins) {
  // Goes from the end so that a removal cannot shift the indices still to come. With 10 coins and
  // 3 preserved, indices 9 down to 3 go; a negative argument counts as 0.
  for (int i = GetMaxCoinsCount() - 1; i >= std::max(preservedCoins, 0); --i) eng::Destroy(object().child(i));
  _remainingCoins = 0;
}

int CoinsManager::GetMaxCoinsCount() const { return object().childCount(); }

int CoinsManager::GetCollectedCoinsInLevel(int levelIndex) {
  const SaveGame& slot = SaveManager::GetCurrentSave();
  // Takes an index from 0, unlike the level number in SlotRecord: level 1 is index 0. A level with
  // no entry yet has 0 found.
  if (levelIndex < 0 || levelIndex >= static_cast<int>(slot.levelCoins.size())) return 0;
  return CountFound(slot.levelCoins[levelIndex]);
}

int CoinsManager::GetCollectedCoinsInHive() { return CountFound(SaveManager::GetCurrentSave().hiveCoins); }

void CoinsManager::Update() {
  eng::Text* label = _coinCounterDisplay.get();
  if (!label) return;
  const float elapsed = Now() - _lastCollectedCoinTime;
  if (elapsed >= animationDuration || animationDuration <= 0) {
    // One last rebuild puts the raised digits back, after which idle frames leave the mesh alone.
    if (bounced_) {
      label->ForceMeshUpdate();
      label->UpdateVertexData();
      bounced_ = false;
    }
    return;
  }
  // The digits that changed from the previous count rise along the curve.
  const std::string now = std::to_string(GetDisplayedCount());
  // Assumes the count rose by one. From 99 to 100, "99" is padded to "099" and all three digits
  // move; from 109 to 110 only the last two do.
  std::string before = std::to_string(GetDisplayedCount() - 1);
  if (before.size() < now.size()) before.insert(0, now.size() - before.size(), '0');
  // Nonzero when the earlier text is longer: at a count of 0 it is "-1", and the shift of 1 skips
  // the minus sign.
  const std::size_t shift = before.size() - now.size();
  const float lift = 30.0f * coinNumberCurve.Evaluate(elapsed / animationDuration);
  // Rebuilding each frame starts from unraised glyphs; otherwise the lift would add up from frame
  // to frame.
  label->ForceMeshUpdate();
  eng::TextInfo& info = label->textInfo();
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (before[i + shift] == now[i]) continue;
    const std::size_t c = i + 1;  // after the leading "x"
    if (c >= info.characterInfo.size() || !info.characterInfo[c].isVisible) continue;
    const int v = info.characterInfo[c].vertexIndex;
    // Each glyph is a quad, so its four vertices rise together.
    for (int k = 0; k < 4 && v + k < static_cast<int>(info.vertices.size()); ++k) info.vertices[v + k].y += lift;
  }
  label->UpdateVertexData();
  bounced_ = true;
}

void CoinsManager::LateUpdate() {
  // 160 degrees per second makes a full turn in 2.25 s. Wrapping keeps the number small without a
  // visible jump.
  _angleOffset += eng::Time::deltaTime() * 160.0f;
  if (_angleOffset > 360.0f) _angleOffset -= 360.0f;
  const int n = std::min(GetMaxCoinsCount(), static_cast<int>(_startAngles.size()));
  for (int i = 0; i < n; ++i) {
    eng::Object* coin = object().child(i);
    if (!coin->activeInHierarchy()) continue;
    coin->transform().setRotation(eng::Euler(0.0f, _angleOffset + static_cast<float>(_startAngles[i]), 0.0f));
  }
}

// Banks the visit's coins for the length of a pause, so they are kept if the application never
// resumes. With 100 banked and 12 collected, pausing makes the total 112 and resuming returns it
// to 100; the 12 stay in _currentCoinCount for SaveCoins.
void CoinsManager::OnApplicationPause(bool paused) {
  if (eng::Time::timeSinceLevelLoad() < 0.1 || LevelLoader::isLoading) return;
  if (paused) {
    _coinsSavedByApplicationPause = _currentCoinCount;
    AddTotalCoinCount(_coinsSavedByApplicationPause);
  } else {
    SubTotalCoinCount(_coinsSavedByApplicationPause);
  }
  SaveManager::SaveFileToDisk();
}
