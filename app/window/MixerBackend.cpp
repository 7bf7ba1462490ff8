/*
 * Plays the engine's sounds on SDL_mixer channels and tracks, for each channel, which voice it
 * carries and since when. Open picks the device or the dummy driver; Start then loads a clip,
 * finds a channel and writes its record, and the other calls reach that record again through
 * ChannelOf. Positions come from SDL's millisecond clock less the time spent paused, so each pause
 * and resume has to keep pausedAt and pausedFor right. A channel can be paused by the game or by
 * the hold on the whole output, and the record's `held` tells the two apart.
 */
#include "app/window/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// At 44100 frames a second, a buffer of 1024 frames lasts about 23 ms.
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 16;

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open() {
    std::string failure;
    // The constructor is private, so std::make_unique could not call it.
    if (OpenDevice(failure)) return std::unique_ptr<MixerBackend>(new MixerBackend(false));
    engine::Log::Warning("No audio device could be opened ({}); sounds go to SDL's dummy driver",
                         failure);
    // SDL reads this variable when its audio starts, so it is set before the second OpenDevice.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (OpenDevice(failure)) return std::unique_ptr<MixerBackend>(new MixerBackend(true));
    engine::Log::Error(
        "Audio could not be opened even on SDL's dummy driver ({}); sounds are "
        "played silently",
        failure);
    return nullptr;
}

// On failure nothing stays open: the subsystem is shut again if the mixer does not open. The error
// text is copied first, before another SDL call can replace it.
bool MixerBackend::OpenDevice(std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

MixerBackend::MixerBackend(bool dummy) : dummy_(dummy) {
    int channels = 0;
    Uint16 format = 0;
    // The opened format may differ from the one asked for, and lengths are worked out from the
    // real one. 16-bit stereo, for example, gives 2 * 2 = 4 bytes per frame.
    Mix_QuerySpec(&frequency_, &format, &channels);
    bytesPerFrame_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
}

// The order matters: channels stop before the chunks they read are freed, and chunks are freed
// before the mixer closes.
MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns voice 0 when the clip cannot be loaded or played. A looping clip is given -1 repeats,
// which SDL_mixer takes as endless.
engine::AudioBackend::Voice MixerBackend::Start(const engine::AudioClip& clip, float volume,
                                                bool loop) {
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    // The volume is set before the channel starts, so the first samples are not too loud.
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        engine::Log::Warning("Sound '{}' could not be played: {}", clip.path(), Mix_GetError());
        return 0;
    }
    // Taken only after FreeChannel, which may grow the vector and move its records. Overwriting
    // the record also forgets the finished voice that last used this channel.
    Channel& playing = channels_[static_cast<std::size_t>(channel)];
    playing = {NewVoice(), LengthOf(*chunk), loop, SDL_GetTicks64(), 0, 0, false};
    if (held_) {  // started while the output is held: it waits with the others
        Mix_Pause(channel);
        playing.pausedAt = playing.startedAt;
        playing.held = true;
    }
    return playing.voice;
}

void MixerBackend::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // A stopped record goes back to 0, so that ChannelOf no longer finds the voice.
    channels_[static_cast<std::size_t>(channel)].voice = 0;
}

void MixerBackend::Pause(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0 || !Mix_Playing(channel)) return;
    Channel& paused = channels_[static_cast<std::size_t>(channel)];
    if (paused.held) {
        // pausedAt stays at the moment the hold began, which is when the sound really stopped.
        paused.held = false;  // held already; now the game's pause keeps it
        return;
    }
    if (Mix_Paused(channel)) return;
    Mix_Pause(channel);
    paused.pausedAt = SDL_GetTicks64();
}

void MixerBackend::Resume(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0 || !Mix_Paused(channel)) return;
    Channel& resumed = channels_[static_cast<std::size_t>(channel)];
    if (held_) {
        // pausedAt is left alone, so ApplyHold later counts the game's pause and the hold as one
        // stretch.
        resumed.held = true;  // sounds again when the output is let go
        return;
    }
    Mix_Resume(channel);
    resumed.pausedFor += SDL_GetTicks64() - resumed.pausedAt;
}

void MixerBackend::HoldOutput(bool held) {
    windowHeld_ = held;
    ApplyHold();
}

void MixerBackend::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    ApplyHold();
}

void MixerBackend::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // SDL_mixer's full volume is 128, so 0.5 becomes 64.
    Mix_MasterVolume(static_cast<int>(std::lround(masterVolume_ * MIX_MAX_VOLUME)));
}

void MixerBackend::ApplyHold() {
    const bool held = windowHeld_ || listenerPaused_;
    // Acts only when the combined state changes: if the window comes back while the listener is
    // still paused, the sounds stay held.
    if (held == held_) return;
    held_ = held;
    for (std::size_t index = 0; index < channels_.size(); ++index) {
        const int channel = static_cast<int>(index);
        Channel& playing = channels_[index];
        if (playing.voice == 0 || !Mix_Playing(channel)) continue;
        // Channels the game has paused are passed over and keep `held` false, so letting go does
        // not start them.
        if (held && !Mix_Paused(channel)) {
            Mix_Pause(channel);
            playing.pausedAt = SDL_GetTicks64();
            playing.held = true;
        } else if (!held && playing.held) {
            playing.held = false;
            Mix_Resume(channel);
            playing.pausedFor += SDL_GetTicks64() - playing.pausedAt;
        }
    }
}

bool MixerBackend::IsSounding(Voice voice) const {
    const int channel = ChannelOf(voice);
    if (channel < 0 || !Mix_Playing(channel)) return false;
    // A held voice still counts as sounding, so a minimised window does not make sounds look
    // finished.
    return !Mix_Paused(channel) || channels_[static_cast<std::size_t>(channel)].held;
}

float MixerBackend::Position(Voice voice) const {
    const int channel = ChannelOf(voice);
    if (channel < 0 || !Mix_Playing(channel)) return 0;
    const Channel& playing = channels_[static_cast<std::size_t>(channel)];
    // While paused the clock is read as it stood at pausedAt, which freezes the position.
    const std::uint64_t now = Mix_Paused(channel) ? playing.pausedAt : SDL_GetTicks64();
    // In seconds. Started at 1000, paused for 500 in all and asked at 4000 gives 2.5; a loop 2
    // seconds long then reports 0.5.
    const float elapsed = static_cast<float>(now - playing.startedAt - playing.pausedFor) / 1000.0f;
    if (playing.length <= 0) return 0;
    return playing.loop ? std::fmod(elapsed, playing.length) : std::min(elapsed, playing.length);
}

std::optional<float> MixerBackend::Duration(const engine::AudioClip& clip) {
    const Mix_Chunk* chunk = Load(clip);
    if (!chunk) return std::nullopt;
    return LengthOf(*chunk);
}

Mix_Chunk* MixerBackend::Load(const engine::AudioClip& clip) {
    if (clip.empty()) return nullptr;
    if (auto known = chunks_.find(clip.path()); known != chunks_.end()) return known->second;
    const std::filesystem::path file = clip.File();
    // Given to is_regular_file so that a file system error counts as no file instead of throwing.
    std::error_code error;
    Mix_Chunk* chunk = nullptr;
    if (file.empty())
        engine::Log::Warning("Sound '{}' lies outside assets/Sounds; it plays nothing",
                             clip.path());
    else if (!std::filesystem::is_regular_file(file, error))
        engine::Log::Warning("Sound '{}' has no file {}; it plays nothing", clip.path(),
                             file.string());
    else if (!(chunk = Mix_LoadWAV(file.string().c_str())))
        engine::Log::Warning("Sound '{}' could not be loaded from {} ({}); it plays nothing",
                             clip.path(), file.string(), Mix_GetError());
    chunks_[clip.path()] = chunk;  // a failure is kept too: it is reported once
    return chunk;
}

float MixerBackend::LengthOf(const Mix_Chunk& chunk) const {
    if (frequency_ <= 0 || bytesPerFrame_ <= 0) return 0;
    // The loaded chunk is already in the output's format: 176400 bytes at 4 bytes a frame and
    // 44100 Hz last 1 second.
    return static_cast<float>(chunk.alen) / static_cast<float>(bytesPerFrame_) /
           static_cast<float>(frequency_);
}

int MixerBackend::FreeChannel() {
    // A paused channel counts as playing: it is never taken from its voice.
    for (std::size_t channel = 0; channel < channels_.size(); ++channel)
        if (!Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    const int first = static_cast<int>(channels_.size());
    // Doubles the channels: with 16 busy there are 32, and channel 16, the first new one, is
    // returned.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(first * 2)));
    return first;
}

int MixerBackend::ChannelOf(Voice voice) const {
    // Unused and stopped records carry voice 0, so a search for 0 would match one of them.
    if (voice == 0) return -1;
    for (std::size_t channel = 0; channel < channels_.size(); ++channel)
        if (channels_[channel].voice == voice) return static_cast<int>(channel);
    return -1;
}
