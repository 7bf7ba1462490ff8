#pragma once
// The headless backend: nothing is heard, but every voice "plays" for its clip's length
// of scaled game time (a looping one until it is stopped), so that game code sees sounds
// start, end, pause and resume as it would with a sound device. Clip lengths come from
// the clip, or else from the pages of its Ogg Vorbis file, read once per path. Tests end
// every voice at once with FinishAll instead of waiting.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend : public AudioBackend {
  public:
    // A voice that has not ended: sounding, or paused.
    struct VoiceInfo {
        Voice voice = 0;
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };

    Voice Start(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    bool IsSounding(Voice voice) const override;
    float Position(Voice voice) const override;
    std::optional<float> Duration(const AudioClip& clip) override;
    void SetListenerPaused(bool paused) override;
    void SetMasterVolume(float volume) override;

    // Ends every voice, looping and paused ones included, as if each had played out.
    void FinishAll();
    // The voices that have not ended, in start order.
    std::vector<VoiceInfo> Voices() const;
    // Voices started since this backend was made.
    std::size_t startedCount() const { return started_; }
    // What the listener's settings say: every voice held, and the scale of their volumes.
    bool listenerPaused() const { return listenerPaused_; }
    float masterVolume() const { return masterVolume_; }

  private:
    struct Entry {
        VoiceInfo info;
        float length = 0;      // seconds
        double startedAt = 0;  // game time
        double pausedAt = 0;   // game time, while paused or held
        double pausedFor = 0;  // seconds spent paused or held before the current stop
        bool held = false;     // by the listener's pause
    };
    const Entry* Find(Voice voice) const;
    Entry* Find(Voice voice);
    double Elapsed(const Entry& entry) const;
    bool Ended(const Entry& entry) const;
    // Forgets the voices that have ended, once as many have started as were left the last
    // time: pruning stays a constant cost per started voice.
    void DropEnded();
    // Pauses or holds the voice (or lets it go), counting the time it stands still.
    void SetStill(Entry& entry, bool paused, bool held) const;

    std::unordered_map<Voice, Entry> voices_;  // ids grow with start order
    std::size_t pruneAt_ = 64;                 // the count of voices that makes DropEnded prune
    std::unordered_map<std::string, std::optional<float>> lengths_;  // by clip path
    std::unordered_set<std::string> reported_;                       // paths already warned of
    std::size_t started_ = 0;
    bool listenerPaused_ = false;
    float masterVolume_ = 1;
};

}  // namespace engine
