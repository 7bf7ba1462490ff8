#pragma once
// What plays the sounds: the engine asks it to start, stop, pause and resume voices and
// whether a voice still sounds. Headless runs and tests use the silent backend (the
// default); a front end with a sound device installs its own at start.
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class AudioClip;

class AudioBackend {
  public:
    // One sound started by Start. Ids are never reused in a run, so that a voice kept
    // across a change of backend reads as ended; 0 is none.
    using Voice = std::uint64_t;

    virtual ~AudioBackend() = default;

    // Starts the clip at a volume from 0 to 1, once or looping. Returns 0 (and plays
    // nothing) when the clip is empty or its file cannot be loaded.
    virtual Voice Start(const AudioClip& clip, float volume, bool loop) = 0;
    // Stopping ends the voice for good; an unknown or ended voice is left alone.
    virtual void Stop(Voice voice) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    // Started, not yet ended or stopped, and not paused.
    virtual bool IsSounding(Voice voice) const = 0;
    // Seconds into the clip (within the current round, when looping); 0 for an ended voice.
    virtual float Position(Voice voice) const = 0;
    // The length of the clip's file in seconds, loading it if need be; none when it
    // cannot be read.
    virtual std::optional<float> Duration(const AudioClip& clip) = 0;

    // The listener's settings (see AudioListener), which hold for every voice. While paused
    // every voice is held where it is: it still counts as sounding, its position does not
    // advance, and one started meanwhile waits with the others; the voices the game paused
    // itself stay paused after. The master volume (0 to 1) scales every voice's own.
    virtual void SetListenerPaused(bool paused) = 0;
    virtual void SetMasterVolume(float volume) = 0;

    // The backend in use: the one installed last, or a silent one. A fresh run (a reset of
    // the statics) goes back to a new silent backend.
    static AudioBackend& Current();
    // Installs a backend, giving it the listener's current settings; none goes back to the
    // silent one.
    static void Use(std::unique_ptr<AudioBackend> backend);

  protected:
    // A voice id not handed out before in this run.
    static Voice NewVoice();
};

}  // namespace engine
