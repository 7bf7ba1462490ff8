#pragma once
// Plays sound clips through a pool of audio sources that lives on the manager's children.
// A sound takes the first pooled source that is not playing (a finished, stopped or
// paused one) or, when all are busy, a new child with a new source: the pool only grows,
// and settles at the largest number of sounds heard at once. The manager is persistent:
// the first one created is Instance() for the rest of the run, a later one removes itself.
// The game's code plays nothing itself; scenes bind the group operations to their hooks.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

class SoundManager : public engine::Component {
  public:
    // The manager in charge, or none before the first one is created.
    static SoundManager* Instance() { return instance_.get().get(); }

    // Plays the clip on a pooled source, now or after delay seconds of scaled game time (a
    // negative delay counts as none), and returns that source for a later stop or pause.
    engine::AudioSource& PlaySound(const engine::AudioClip& audioClip, float volume = 1,
                                   bool isLooping = false, float delay = 0);
    // These act on any source they are given, pooled or not.
    void StopSound(engine::AudioSource* audioS);
    void PauseSound(engine::AudioSource* audioS);

    void StopLoopingSounds();
    void StopNonLoopingSounds();
    void StopAllSounds();
    void PauseAllSounds();
    void UnPauseAllSounds();

    // The pool, in the order its sources were added.
    const std::vector<engine::Ref<engine::AudioSource>>& audioSources() const {
        return _audioSources;
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::AudioSource& GetAvailableSoundSource();

    static inline engine::Static<engine::Ref<SoundManager>> instance_;

    std::vector<engine::Ref<engine::AudioSource>> _audioSources;
};
