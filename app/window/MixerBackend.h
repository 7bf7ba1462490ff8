#pragma once
// The audio backend of the desktop window: SDL2_mixer on the sound device. Where no device
// opens (a machine without sound, a container) it falls back to SDL's dummy driver, says
// so once on the log, and sounds then run their course unheard. Clips are loaded from
// their Ogg Vorbis files on first use and kept; each voice plays on a mixer channel of its
// own, and more channels are made when all are busy.
//
// SDL_mixer calls a paused channel playing; here a voice sounds when its channel plays
// and is not paused. Everything runs on the main thread: no mixer callbacks are used.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

class MixerBackend : public engine::AudioBackend {
  public:
    // Opens the device, or the dummy driver when there is none; none (with an error on
    // the log) when even that fails. Install it with engine::AudioBackend::Use, and
    // uninstall it before SDL_Quit.
    static std::unique_ptr<MixerBackend> Open();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    Voice Start(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    bool IsSounding(Voice voice) const override;
    float Position(Voice voice) const override;
    std::optional<float> Duration(const engine::AudioClip& clip) override;
    // The listener's pause holds the output as a minimised window does; the two add up.
    void SetListenerPaused(bool paused) override;
    void SetMasterVolume(float volume) override;

    // Whether the sounds go to SDL's dummy driver rather than a device.
    bool dummy() const { return dummy_; }

    // Holds every sound where it is while the window is minimised, and lets them go on
    // when it comes back. A voice the game paused itself stays paused; the time held does
    // not count towards any voice's position.
    void HoldOutput(bool held);
    bool outputHeld() const { return held_; }
    float masterVolume() const { return masterVolume_; }

  private:
    // What a mixer channel plays, as far as this backend knows.
    struct Channel {
        Voice voice = 0;  // none once stopped
        float length = 0;
        bool loop = false;
        std::uint64_t startedAt = 0;  // SDL ticks, milliseconds
        std::uint64_t pausedAt = 0;
        std::uint64_t pausedFor = 0;
        bool held = false;  // paused by HoldOutput, not by the game
    };

    explicit MixerBackend(bool dummy);
    static bool OpenDevice(std::string& failure);
    Mix_Chunk* Load(const engine::AudioClip& clip);
    float LengthOf(const Mix_Chunk& chunk) const;
    int FreeChannel();
    int ChannelOf(Voice voice) const;  // -1 for a voice that is not on a channel
    // Holds or lets go the output as the window and the listener together ask.
    void ApplyHold();

    std::vector<Channel> channels_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by clip path; none: unreadable
    int frequency_ = 0;
    int bytesPerFrame_ = 0;
    bool dummy_ = false;
    bool held_ = false;
    bool windowHeld_ = false;
    bool listenerPaused_ = false;
    float masterVolume_ = 1;
};
