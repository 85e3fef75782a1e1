#pragma once
// The scene's music: named tracks (the children of the manager's object, the first one the
// scene's default) that are cross-faded, restarted, lowered and scaled by the user's music volume.
#include "engine/audio/audio.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/core/singleton_behavior.h"

#include <optional>
#include <string>
#include <vector>

class MusicLoopController;

struct TrackData {
  eng::Handle<eng::AudioSource> audioSource;
  eng::Handle<MusicLoopController> loopController;  // none for a plain track
  float defaultVolume = 1;  // the source's authored volume
  bool isFading = false;
  eng::RoutineHandle fadingRoutine;

  // Reads the authored volume and silences the source.
  explicit TrackData(eng::AudioSource* source);
  bool IsPlaying() const;
  std::string name() const;
};

class MusicManager : public SingletonBehavior<MusicManager> {
 public:
  // The user's music volume, 0 to 1.
  static inline float volumeSetting = 1;

  int _audioTrackCount = 0;
  std::vector<TrackData> _tracks;
  float _fadeDuration = 2;
  float _fadeDelay = 0;
  bool playDefaultTrackOnStart = true;
  int _lastPlayedTrack = -1;  // index into _tracks
  bool debugLog = false;

  // The user's volume times the 0.85 that every music volume carries.
  static float GetVolumeSetting() { return volumeSetting * 0.85f; }
  // Applies at once to every track that plays and is not fading; fine without a manager.
  static void SetVolumeSetting(float value);

  void FadeIn(const std::string& track);
  // Starts at the playback time of the last track faded in (from the start when there is none).
  void FadeInWithOffset(const std::string& track);
  void FadeInWithOffset(const std::string& track, const std::string& other);
  void FadeOut(const std::string& track);
  void StopAll();
  void PlayDefault();
  void SetPitch(float pitch);
  void SetVolumeFactor(float factor);
  void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
  void SetFadeDelay(float seconds) { _fadeDelay = seconds; }

  // The track of that name; the first track for an unknown name; none without tracks.
  TrackData* GetTrack(const std::string& name);
  // Music may play: no music-cutting cosmetic worn, and during this level's mission only its
  // own track.
  static bool IsPlayingValid(const std::string& track);

  // The tracks exist from creation: a scene's first-frame FadeIn may come before this Start.
  void AwakeAfterSingleton() override;
  void Start() override;

 private:
  int FindTrack(const std::string& name);
  // Fades the track in; a track not yet playing starts at offset.
  void FadeInAt(const std::string& track, std::optional<float> offset);
  // Where that track is playing; none for no track or a source gone.
  std::optional<float> PlaybackTime(int track) const;
  void StartFade(int track, float target, std::optional<float> offset = std::nullopt);
  eng::Routine Fade(int track, float duration, float target, float delay, std::optional<float> offset);
  void ApplyVolume(float factor);
};
