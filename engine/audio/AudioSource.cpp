/*
 * Runs each source as a small state machine: idle, waiting out a delay (pending_), or holding a
 * voice (voice_), with paused_ laid over the last two. Starting always goes through Stop, which
 * clears all of it, so a source never has two sounds or delays at once.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::Play() {
    if (!CanPlay()) return;
    Stop();
    StartVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (!CanPlay()) return;
    Stop();
    if (seconds > 0)
        Wait(seconds);
    else
        StartVoice();
}

void AudioSource::Stop() {
    if (pending_) StopCoroutine(pending_);
    pending_ = {};
    pendingLeft_ = -1;
    if (voice_) AudioBackend::Current().Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    if (pending_) {
        // A 2 second delay begun at time 10 is due at 12. Paused at 10.5 it keeps 1.5, and resumed
        // at 20 it is due at 21.5.
        pendingLeft_ = static_cast<float>(std::max(0.0, startAt_ - Time::timeAsDouble()));
        StopCoroutine(pending_);
        pending_ = {};
        paused_ = true;
    } else if (voice_ && AudioBackend::Current().IsSounding(voice_)) {
        AudioBackend::Current().Pause(voice_);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Zero is a valid remainder, so -1 marks that no delay is held.
    if (pendingLeft_ >= 0) {
        // Disabling stops the source, so a held delay belongs to an active one.
        const float left = pendingLeft_;
        pendingLeft_ = -1;
        Wait(left);
    } else if (voice_) {
        AudioBackend::Current().Resume(voice_);
    }
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    return pending_ || (voice_ && AudioBackend::Current().IsSounding(voice_));
}

float AudioSource::time() const {
    return voice_ ? AudioBackend::Current().Position(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("AudioSource on '{}' cannot play while it is disabled or its object inactive",
                 name());
    return false;
}

void AudioSource::StartVoice() {
    voice_ = AudioBackend::Current().Start(clip, volume, loop);
}

void AudioSource::Wait(float seconds) {
    startAt_ = Time::timeAsDouble() + seconds;
    pending_ = StartCoroutine(StartAfter(seconds));
}

Routine AudioSource::StartAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    // Cleared first, because the wait is over: a handle left here would keep isPlaying true after
    // the sound ended.
    pending_ = {};
    StartVoice();
}

}  // namespace engine
