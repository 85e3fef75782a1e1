/*
 * Picks the day's mission, presents it in the giver's panel and starts it. A start stores the id
 * in the static currentMission before loading the target level, so the choice survives the scene
 * change and the static queries can answer from it there; Awake, back in the hub, resets it to -1.
 * What the panel offers depends on the lives and the daily win held in the save.
 */
#include "game/progression/mission_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/platform/clock.h"
#include "engine/platform/system.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/language_manager.h"
#include "game/core/level_loader.h"
#include "game/core/save_manager.h"
#include "game/progression/date_time_manager.h"
#include "game/progression/mission_cinematic.h"

#include <cstdint>

TWK_COMPONENT(MissionManager) {
  t.field("shopUI", &MissionManager::shopUI);
  t.field("missionNameDisplay", &MissionManager::missionNameDisplay);
  t.field("missionHelpDisplay", &MissionManager::missionHelpDisplay);
  t.field("lifeDisplay", &MissionManager::lifeDisplay);
  t.field("tokenDisplay", &MissionManager::tokenDisplay);
  t.method("StartMission", &MissionManager::StartMission);
  t.method("PlayButton", &MissionManager::PlayButton);
  t.method("OnOpenUI", &MissionManager::OnOpenUI);
  t.method("GiveMissionLife", &MissionManager::GiveMissionLife);
  t.method("ShowTrailer", &MissionManager::ShowTrailer);
  t.method("DebugMission", &MissionManager::DebugMission);
}

[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("MissionManager", "currentMission", &MissionManager::currentMission);
  eng::RegisterStaticReset("MissionManager", "instance", &MissionManager::instance);
  eng::RegisterStatic("MissionCinematic", "playCinematic", &MissionCinematic::playCinematic);
  return true;
}();

// The days walk through the rows in order, so inserting or moving a row changes which mission a
// day gets and which "Mission_" scene object an id refers to. A kind can appear twice with
// different levels: "mission_lava" is row 0 in level 1 and row 5 in level 2.
const std::array<MissionData, MissionManager::MissionCount> MissionManager::missions = {{
    {"mission_lava", 1, false},
    {"mission_airplane", 3, false},
    {"mission_egg", 2, true},
    {"mission_parkour", 3, false},
    {"mission_electricity", 4, false},
    {"mission_lava", 2, false},
    {"mission_egg", 1, true},
    {"mission_flooding", 3, false},
    {"mission_airplane", 4, false},
    {"mission_parkour", 2, false},
    {"mission_race", 3, true},
}};

namespace {

void SetLabel(const eng::Handle<eng::Text>& label, const std::string& text) {
  if (eng::Text* t = label.get()) t->SetText(text);
}

std::string Tr(const std::string& key) { return LanguageManager::GetText(key); }

}  // namespace

// Day 22 at 09:59 still counts as day 21, and 21 % 11 gives row 10; from 10:00 exactly it is 22 %
// 11, row 0.
int MissionManager::MissionOfDay(std::int64_t day, int secondsInDay) {
  if (secondsInDay < DateTimeManager::MISSION_TIME) --day;
  // A floor modulo: a day before 1970 still names a row of the table.
  const std::int64_t m = day % MissionCount;
  // The % operator keeps the sign of the day: day -1 gives -1, which becomes row 10.
  return static_cast<int>(m < 0 ? m + MissionCount : m);
}

int MissionManager::GetTodayMission() {
  // Outside a hub visit the cached date may never have been set; 1970-01-01 00:00:00 is no
  // real "now", so read the device clock then.
  if (DateTimeManager::date == 0) DateTimeManager::date = eng::Clock::NowLocalSeconds();
  return MissionOfDay(DateTimeManager::GetDay(), DateTimeManager::GetSecondsInDay());
}

// The range check for the running id sits here; the queries below turn null into false or an empty
// string, so they can be called with no mission running.
const MissionData* MissionManager::Current() {
  if (currentMission < 0 || currentMission >= MissionCount) return nullptr;
  return &missions[static_cast<std::size_t>(currentMission)];
}

// Looks at the id alone: a mission for level 3 counts as running in whatever scene is loaded,
// while IsMissionValid also requires that scene to be level 3.
bool MissionManager::IsMissionRunning() { return currentMission != -1; }

bool MissionManager::IsMissionValid() {
  const MissionData* m = Current();
  return m && static_cast<std::uint8_t>(m->targetLevel) == GameManager::GetLevelSuffix();
}

bool MissionManager::MissionRequiresTimer() {
  const MissionData* m = Current();
  return m && m->requireTimer;
}

std::string MissionManager::GetMissionType() {
  const MissionData* m = Current();
  return m ? m->display : std::string();
}

void MissionManager::Awake() {
  instance = this;
  // Back in the hub no mission runs any more.
  currentMission = -1;
}

void MissionManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void MissionManager::StartMission(int missionId) {
  if (missionId < 0 || missionId >= MissionCount) {
    eng::log::Warn("missions: no mission {}", missionId);
    return;
  }
  // Has to be set before the load, because the level's controller reads it to decide whether to
  // stay.
  currentMission = missionId;
  LevelLoader::LoadLevel("level_" + std::to_string(missions[static_cast<std::size_t>(missionId)].targetLevel));
}

void MissionManager::PlayButton() {
  if (SaveManager::GetCurrentSave().missionLife >= 1) {
    StartMission(GetTodayMission());
  } else if (GameManager* gm = GameManager::instance.get()) {
    gm->ConfirmRewardedAd("missionLife");
  }
}

void MissionManager::OnOpenUI() {
  if (DateTimeManager* clock = DateTimeManager::instance.get()) clock->UpdateMissionTimeUI();
  const SaveGame& save = SaveManager::GetCurrentSave();
  SetLabel(lifeDisplay, "x" + std::to_string(save.missionLife));
  SetLabel(tokenDisplay, "x" + std::to_string(save.missionTokens));

  // One flag drives both buttons, so the panel offers either the start or the advert. The
  // threshold has to match the one in PlayButton, or the button shown and its effect would
  // disagree.
  const bool hasLife = save.missionLife >= 1;
  eng::Object* panel = shopUI.get();
  if (panel) {
    if (eng::Object* start = panel->Find("Start Mission")) start->SetActive(hasLife);
    if (eng::Object* ad = panel->Find("Headset Ad")) ad->SetActive(!hasLife);
  }
  if (hasLife) {
    const MissionData& today = missions[static_cast<std::size_t>(GetTodayMission())];
    // A won day still offers the same mission, as practice, but only with a life left; without one
    // the advert text appears even after a win.
    const bool won = save.hasFinishedMission;
    SetLabel(missionNameDisplay, Tr(won ? "verereziz_practice" : "verereziz_start") + "\n" + Tr(today.display) + " " +
                                     Tr("ui_in") + " " + Tr("ui_level") + " " +
                                     std::to_string(today.targetLevel));
    SetLabel(missionHelpDisplay, won ? Tr("verereziz_practice_info") : std::string());
  } else {
    SetLabel(missionNameDisplay, Tr("verereziz_ad"));
    SetLabel(missionHelpDisplay, Tr("verereziz_no_life"));
  }
  // The development button stays out of a player's game.
  if (panel)
    if (eng::Object* debug = panel->Find("Debug button")) debug->SetActive(false);
}

void MissionManager::GiveMissionLife() {
  // Sets the count instead of adding to it: 0 becomes 5, and a second reward straight after still
  // leaves 5.
  SaveManager::GetCurrentSave().missionLife = kRewardLives;
  SaveManager::SaveFileToDisk();
  // Refills the panel so that the advert offer gives way to the start button at once.
  OnOpenUI();
}

void MissionManager::ShowTrailer() { eng::System::OpenLink(kTrailerUrl); }

void MissionManager::DebugMission(int missionId) {
  // Without this, a second start in the same process would skip the introduction.
  MissionCinematic::playCinematic = true;
  StartMission(missionId);
}
