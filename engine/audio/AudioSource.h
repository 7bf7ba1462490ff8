#pragma once
// Plays one clip at a time on its scene object, now or after a delay of scaled game time,
// and can stop, pause and resume it. Clip, volume and loop flag are read when the sound
// starts. The sound stops when the component is disabled or its object deactivated or
// destroyed; a source with playOnAwake starts its clip whenever it is enabled.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace engine {

class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1;  // 0 to 1
    bool loop = false;
    bool playOnAwake = false;

    // Starts the clip from its beginning, ending whatever this source played before. An
    // empty clip, or one whose file cannot be loaded, plays nothing. Refused, with a
    // warning, while the source is disabled or its object inactive.
    void Play();
    // Starts the clip once that many seconds of scaled game time have passed (at the
    // earliest on the next frame); none or fewer plays at once. While it waits, the
    // source counts as playing.
    void PlayDelayed(float seconds);
    void Stop();
    // Holds the sound (or the delay still to wait) where it is, until UnPause.
    void Pause();
    void UnPause();

    // Sounding, or waiting out a delay; a paused source is not playing.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip; 0 when nothing plays.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool CanPlay() const;
    void StartVoice();
    void Wait(float seconds);
    Routine StartAfter(float seconds);

    AudioBackend::Voice voice_ = 0;
    RoutineHandle pending_;   // the wait of a delayed start
    double startAt_ = 0;      // game time at which the pending start is due
    float pendingLeft_ = -1;  // seconds still to wait, while a pending start is paused
    bool paused_ = false;
};

}  // namespace engine
