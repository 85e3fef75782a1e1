/*
 * Runs each music track through its own volume fade. The public calls choose a track by name and a
 * target volume, StartFade replaces the track's running fade, and the Fade routine starts the
 * source if needed, ramps it and stops it at silence. Targets are in authored volume; the user's
 * setting is multiplied in only when the source's volume is written. Fade-ins pass IsPlayingValid
 * first, fade-outs do not.
 */
#include "game/core/game_manager.h"
#include "game/core/music_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/cosmetics/cut_music.h"
#include "game/level/music_loop_controller.h"
#include "game/progression/mission_manager.h"

#include <algorithm>
#include <cmath>

TWK_COMPONENT(MusicManager) {
  t.single();
  t.field("playDefaultTrackOnStart", &MusicManager::playDefaultTrackOnStart);
  t.field("debugLog", &MusicManager::debugLog);
  t.state("_audioTrackCount", &MusicManager::_audioTrackCount);
  t.state("_fadeDuration", &MusicManager::_fadeDuration);
  t.state("_lastPlayedTrack", &MusicManager::_lastPlayedTrack);
  t.method("FadeIn", static_cast<void (MusicManager::*)(const std::string&)>(&MusicManager::FadeIn));
  t.method("FadeOut", &MusicManager::FadeOut);
  t.method("StopAll", &MusicManager::StopAll);
  t.method("PlayDefault", &MusicManager::PlayDefault);
  t.method("SetFadeDuration", &MusicManager::SetFadeDuration);
  t.method("SetFadeDelay", &MusicManager::SetFadeDelay);
}

// The lambda registers the static during static initialization; the bool exists only to run it and
// is not read.
[[maybe_unused]] static const bool kStatics = [] {
  eng::RegisterStatic("MusicManager", "volumeSetting", &MusicManager::volumeSetting);
  return true;
}();

TrackData::TrackData(eng::AudioSource* source) : audioSource(source) {
  if (source) {
    loopController = source->GetComponent<MusicLoopController>();
    // The volume must be read before it is zeroed: a second TrackData built on the silenced source
    // would take 0 as its default.
    defaultVolume = source->volume;
    source->volume = 0;
  }
}

bool TrackData::IsPlaying() const { return audioSource && audioSource->isPlaying(); }

std::string TrackData::name() const { return audioSource ? audioSource->object().name() : std::string(); }

void MusicManager::AwakeAfterSingleton() {
  _tracks.clear();
  // A child without an audio source still gets an entry, so indexes follow the child order; its
  // name is empty and Fade leaves it alone.
  for (int i = 0; i < object().childCount(); ++i)
    _tracks.emplace_back(object().child(i)->GetComponent<eng::AudioSource>());
  _audioTrackCount = static_cast<int>(_tracks.size());
  GameManager::onPlayerDeath.Listen(*this, [this] {
    // The listeners act only for the current singleton, so another manager that is still
    // registered stays quiet.
    if (Instance() == this) StopAll();
  });
  GameManager::onPlayerRevived.Listen(*this, [this] {
    if (Instance() == this) PlayDefault();
  });
}

void MusicManager::Start() {
  if (playDefaultTrackOnStart && !MissionManager::IsMissionValid() && !_tracks.empty()) {
    // The default track comes in at full volume after 0.1 s. StartFade passes both values on by
    // copy, so the 0.25 s set below affects later fades only.
    _fadeDuration = 0;
    _fadeDelay = 0.1f;
    FadeIn(_tracks.front().name());
  }
  _fadeDuration = 0.25f;
}

// A music cut bars everything, even "Mission"; otherwise a valid mission bars every other name.
bool MusicManager::IsPlayingValid(const std::string& track) {
  if (CutMusic::shouldCut) return false;
  return !MissionManager::IsMissionValid() || track == "Mission";
}

// Returns -1 only when there are no tracks. An unknown name gives 0, the first track, and of equal
// names the first wins.
int MusicManager::FindTrack(const std::string& name) {
  if (_tracks.empty()) return -1;
  for (std::size_t i = 0; i < _tracks.size(); ++i)
    if (_tracks[i].name() == name) return static_cast<int>(i);
  if (debugLog) eng::log::Info("Can't find track {}", name);
  return 0;
}

TrackData* MusicManager::GetTrack(const std::string& name) {
  const int i = FindTrack(name);
  return i < 0 ? nullptr : &_tracks[static_cast<std::size_t>(i)];
}

void MusicManager::FadeIn(const std::string& track) { FadeInAt(track, std::nullopt); }

// The time is read before FadeInAt makes the new track the last played. With none played yet the
// index is -1, which gives no offset.
void MusicManager::FadeInWithOffset(const std::string& track) { FadeInAt(track, PlaybackTime(_lastPlayedTrack)); }

void MusicManager::FadeInWithOffset(const std::string& track, const std::string& other) {
  // Tested here as well, so a refused track does not cause a lookup of `other`, which may log.
  if (!IsPlayingValid(track)) return;
  FadeInAt(track, PlaybackTime(FindTrack(other)));
}

void MusicManager::FadeInAt(const std::string& track, std::optional<float> offset) {
  if (!IsPlayingValid(track)) return;
  const int i = FindTrack(track);
  if (i < 0) return;
  StartFade(i, _tracks[static_cast<std::size_t>(i)].defaultVolume, offset);
  _lastPlayedTrack = i;
}

std::optional<float> MusicManager::PlaybackTime(int track) const {
  if (track < 0 || track >= static_cast<int>(_tracks.size())) return std::nullopt;
  if (const eng::AudioSource* s = _tracks[static_cast<std::size_t>(track)].audioSource.get()) return s->time();
  return std::nullopt;
}

void MusicManager::FadeOut(const std::string& track) {
  const int i = FindTrack(track);
  if (i >= 0) StartFade(i, 0);
}

void MusicManager::StopAll() {
  if (debugLog) eng::log::Info("Stopped all music");
  for (std::size_t i = 0; i < _tracks.size(); ++i) StartFade(static_cast<int>(i), 0);
}

void MusicManager::PlayDefault() {
  // The default track is faded out with the rest; if it is barred below, that fade stands and the
  // scene falls silent.
  StopAll();
  // The default track obeys the same rules as any other: a worn music cut keeps the scene quiet.
  if (_tracks.empty() || !IsPlayingValid(_tracks.front().name())) return;
  StartFade(0, _tracks.front().defaultVolume);
  _lastPlayedTrack = 0;
}

void MusicManager::SetPitch(float pitch) {
  for (TrackData& t : _tracks)
    if (eng::AudioSource* s = t.audioSource.get()) s->pitch = pitch;
}

void MusicManager::SetVolumeSetting(float value) {
  volumeSetting = value;
  if (MusicManager* m = Instance()) m->ApplyVolume(1);
}

// The factor is not stored: the next fade or change of the user's volume works without it. With an
// authored volume of 0.6, factor 0.5 and the setting at 1, a track plays at 0.6 * 0.5 * 0.85 =
// 0.255.
void MusicManager::SetVolumeFactor(float factor) { ApplyVolume(factor); }

void MusicManager::ApplyVolume(float factor) {
  for (TrackData& t : _tracks)
    if (eng::AudioSource* s = t.audioSource.get(); s && s->isPlaying() && !t.isFading)
      s->volume = t.defaultVolume * factor * GetVolumeSetting();
}

void MusicManager::StartFade(int track, float target, std::optional<float> offset) {
  TrackData& t = _tracks[static_cast<std::size_t>(track)];
  // Two fades on one track would both write its volume each frame. The new one starts from
  // whatever level the old one reached.
  if (t.isFading) StopRoutine(t.fadingRoutine);
  const float delay = _fadeDelay;
  // A delay set by SetFadeDelay is used up by the first fade started after it.
  _fadeDelay = 0;
  t.fadingRoutine = StartRoutine(Fade(track, _fadeDuration, target, delay, offset));
}

eng::Routine MusicManager::Fade(int track, float duration, float target, float delay, std::optional<float> offset) {
  TrackData* t = &_tracks[static_cast<std::size_t>(track)];
  eng::AudioSource* s = t->audioSource.get();
  if (!s) co_return;
  if (debugLog)
    eng::log::Info("Fading track {} to volume {} over {}s, with a delay of {}s and start time of {}s", t->name(), target,
                   duration, delay, offset.value_or(0));
  t->isFading = true;
  if (delay > 0) co_await eng::WaitSeconds(delay);

  // The tracks' vector never changes after creation, but the source may be gone by now.
  t = &_tracks[static_cast<std::size_t>(track)];
  s = t->audioSource.get();
  if (!s) co_return;
  if (!s->isPlaying()) {
    const float length = s->clip ? s->clip->length() : 0.0f;
    float at = offset.value_or(0.0f);
    // Wraps an offset taken from a longer track into this clip: 130 s in a 60 s clip becomes 10 s.
    // The clamp absorbs rounding.
    if (length > 0) at = std::clamp(at - length * std::floor(at / length), 0.0f, length);
    else at = 0;
    s->volume = 0;
    // An offset of 0 is not the same as none: only without an offset does the loop controller
    // start the track.
    if (MusicLoopController* loop = t->loopController.get(); loop && !offset) {
      loop->Play();
    } else {
      s->setTime(at);
      s->Play();
    }
  }

  const float eff = GetVolumeSetting();
  // Takes the user's volume back out, so start and target share one scale: a source at 0.34 with
  // eff 0.68 starts at 0.5. A muted setting would divide by zero, hence the test.
  const float start = eff > 0 ? s->volume / eff : 0.0f;
  if (duration > 0 && start != target) {
    float k = 0;
    do {
      k += eng::Time::deltaTime() / duration;
      s->volume = (start + (target - start) * std::min(k, 1.0f)) * eff;
      co_await eng::EndOfFrame();
      // The source can be destroyed during the wait, so the handle is asked again each frame.
      s = t->audioSource.get();
      if (!s) co_return;
    } while (k < 1);
  }
  s->volume = target * eff;
  // Stopping at silence makes the next fade-in take the start branch above, with its own offset,
  // instead of resuming here.
  if (target == 0 && s->isPlaying()) s->Stop();
  t->isFading = false;
}
