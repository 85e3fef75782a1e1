#pragma once
// Audio: sources that play clips, the listener, the mixer, the master volume and the audio
// clock. The audio module keeps the playback state itself (what plays, where, how loud), advances
// it on the clock and hands it to a backend: OpenAL Soft when a sound device opens and the
// runtime is not headless, otherwise a null backend that outputs nothing. Both report the same
// state, so tests assert what plays. See docs/audio.md.
#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Audio {
 public:
  // The audio clock: seconds of real time since the runtime started, advanced once per frame at
  // its start. Scheduled plays are on this clock.
  static double dspTime();
  // The master volume (0..1) over everything that plays.
  static float masterVolume();
  static void setMasterVolume(float v);
  // The running mixer; null without an audio module.
  static AudioMixer* mixer();
  // "openal" or "null".
  static const char* backendName();
};

class AudioSource : public Component {
 public:
  // Scene fields.
  AudioClipPtr clip;
  float volume = 1;        // 0..1
  float pitch = 1;         // playback rate; 0 holds the playhead
  bool loop = false;
  bool playOnAwake = false;  // play whenever the component becomes enabled
  bool mute = false;         // silent, but time runs on
  float spatialBlend = 0;    // 0: 2D (no position); 1: fully 3D
  float minDistance = 1;     // full volume up to here (3D)
  float maxDistance = 500;   // silent from here on (linear fall-off between)
  std::string outputGroup;   // mixer group ("" for none: only the master volume applies)

  // Plays the clip from the start (or from a time set while stopped). Restarts a playing source.
  void Play();
  // Plays when the audio clock reaches dspTime (at once when it has passed).
  void PlayScheduled(double dspTime);
  // Stops the clip and any one-shots and rewinds.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once on top of whatever plays, with this source's settings times volumeScale.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

  // The clip plays, is scheduled, or a one-shot plays. Paused is not playing.
  bool isPlaying() const;
  bool isPaused() const { return main_.state == Voice::Paused; }
  bool isScheduled() const { return main_.state == Voice::Scheduled; }
  // Seconds into the clip; setting it while playing seeks, while stopped sets the next start.
  float time() const;
  void setTime(float t);

  // What the listener hears: volume x mixer group x master x distance fall-off (0 when muted or
  // not playing), and the low-pass cutoff of the source's group.
  float audibleVolume() const;
  float audibleCutoff() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioModule;
  struct Voice {
    enum State { Stopped, Scheduled, Playing, Paused } state = Stopped;
    AudioClipPtr clip;
    double time = 0;
    double scheduledAt = 0;
    float volumeScale = 1;
    bool oneShot = false;
    std::uint64_t key = 0;     // identity for the backend
    std::uint32_t serial = 0;  // changes at every start or seek
  };
  void Advance(float dt, double now);
  bool AdvanceVoice(Voice& v, float dt, double now);  // false when it ended
  void StartVoice(Voice& v, double at);
  float DistanceGain() const;
  int Group() const;  // the mixer group, -1 for none

  Voice main_;
  std::vector<Voice> oneShots_;
  double startOffset_ = 0;
  mutable std::string groupName_;  // outputGroup as last resolved
  mutable int groupIndex_ = -1;
};

// Where the listener stands. Without one, the object tagged "MainCamera" hears; without that,
// the world origin facing +z.
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
