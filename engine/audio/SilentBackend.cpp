#include "engine/audio/SilentBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

std::uint32_t Little32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}
std::uint64_t Little64(const unsigned char* bytes) {
    return Little32(bytes) | (static_cast<std::uint64_t>(Little32(bytes + 4)) << 32);
}

// The length in seconds of an Ogg Vorbis file, counted without decoding: the granule position
// of the stream's last page (its count of samples per channel) over the sample rate in its
// first page's identification header. None when the file cannot be read, is cut short or is
// no Ogg Vorbis file.
std::optional<float> OggVorbisLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    constexpr std::size_t kHeader = 27;  // up to the segment count
    constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
    std::uint32_t rate = 0;
    std::uint32_t serial = 0;
    std::optional<std::uint64_t> samples;
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < kHeader || std::memcmp(&bytes[at], "OggS", 4) != 0 ||
            bytes[at + 4] != 0)
            return std::nullopt;
        const unsigned char* page = &bytes[at];
        const std::size_t segments = page[26];
        if (bytes.size() - at < kHeader + segments) return std::nullopt;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += page[kHeader + i];
        const std::size_t size = kHeader + segments + body;
        if (bytes.size() - at < size) return std::nullopt;
        const unsigned char* packet = page + kHeader + segments;
        if (at == 0) {
            // The identification header: type 1, "vorbis", version, channels, sample rate.
            if (body < 30 || std::memcmp(packet, "\x01vorbis", 7) != 0) return std::nullopt;
            rate = Little32(packet + 12);
            serial = Little32(page + 14);
            if (rate == 0 || packet[11] == 0) return std::nullopt;
        } else if (Little32(page + 14) == serial && Little64(page + 6) != kNoGranule) {
            samples = Little64(page + 6);
        }
        at += size;
    }
    if (!samples) return std::nullopt;
    return static_cast<float>(static_cast<double>(*samples) / rate);
}

}  // namespace

AudioBackend::Voice SilentBackend::Start(const AudioClip& clip, float volume, bool loop) {
    if (clip.empty()) return 0;
    const std::optional<float> length = clip.duration();
    if (!length) return 0;
    DropEnded();
    Entry entry;
    entry.info = {NewVoice(), clip.path(), std::clamp(volume, 0.0f, 1.0f), loop, false};
    entry.length = std::max(0.0f, *length);
    entry.startedAt = Time::timeAsDouble();
    SetStill(entry, false, listenerPaused_);  // started while held: it waits with the others
    voices_.emplace(entry.info.voice, entry);
    started_++;
    return entry.info.voice;
}

void SilentBackend::Stop(Voice voice) {
    voices_.erase(voice);
}

void SilentBackend::Pause(Voice voice) {
    Entry* entry = Find(voice);
    // A voice that is only held may still be paused: SetStill then keeps the earlier pausedAt.
    if (!entry || entry->info.paused || Ended(*entry)) return;
    SetStill(*entry, true, false);
}

void SilentBackend::Resume(Voice voice) {
    Entry* entry = Find(voice);
    if (!entry || !entry->info.paused) return;
    // While the listener is paused, the voice passes from paused to held and goes on standing
    // still.
    SetStill(*entry, false, listenerPaused_);
}

void SilentBackend::SetListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    // Voices the game paused itself are left alone; Resume gives them the listener's state later.
    for (auto& [voice, entry] : voices_)
        if (!entry.info.paused && !Ended(entry)) SetStill(entry, false, paused);
}

void SilentBackend::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Only a change between running and still touches the stamps. A voice started at 10, paused at 12
// and let go at 15 gets 3 added to pausedFor, so at 16 Elapsed gives 16 - 10 - 3 = 3.
void SilentBackend::SetStill(Entry& entry, bool paused, bool held) const {
    const bool wasStill = entry.info.paused || entry.held;
    const bool still = paused || held;
    const double now = Time::timeAsDouble();
    if (still && !wasStill) entry.pausedAt = now;
    if (!still && wasStill) entry.pausedFor += now - entry.pausedAt;
    entry.info.paused = paused;
    entry.held = held;
}

bool SilentBackend::IsSounding(Voice voice) const {
    // A held voice still sounds, as far as the game can tell: it only stands still.
    const Entry* entry = Find(voice);
    return entry && !entry->info.paused && !Ended(*entry);
}

float SilentBackend::Position(Voice voice) const {
    const Entry* entry = Find(voice);
    // The length check also keeps a looping clip of length 0, which never ends, away from fmod by
    // zero.
    if (!entry || Ended(*entry) || entry->length <= 0) return 0;
    const double elapsed = Elapsed(*entry);
    return static_cast<float>(entry->info.loop ? std::fmod(elapsed, entry->length) : elapsed);
}

std::optional<float> SilentBackend::Duration(const AudioClip& clip) {
    if (auto known = lengths_.find(clip.path()); known != lengths_.end()) return known->second;
    const std::filesystem::path file = clip.File();
    std::optional<float> length = file.empty() ? std::nullopt : OggVorbisLength(file);
    if (!length && reported_.insert(clip.path()).second)
        Log::Warning(
            "Sound '{}' has no readable Ogg Vorbis file under assets/Sounds; it plays nothing",
            clip.path());
    lengths_[clip.path()] = length;
    return length;
}

void SilentBackend::FinishAll() {
    voices_.clear();
}

std::vector<SilentBackend::VoiceInfo> SilentBackend::Voices() const {
    std::vector<VoiceInfo> live;
    for (const auto& [voice, entry] : voices_)
        if (!Ended(entry)) live.push_back(entry.info);
    std::sort(live.begin(), live.end(),
              [](const VoiceInfo& a, const VoiceInfo& b) { return a.voice < b.voice; });
    return live;
}

const SilentBackend::Entry* SilentBackend::Find(Voice voice) const {
    const auto found = voices_.find(voice);
    return found == voices_.end() ? nullptr : &found->second;
}

SilentBackend::Entry* SilentBackend::Find(Voice voice) {
    return const_cast<Entry*>(std::as_const(*this).Find(voice));
}

double SilentBackend::Elapsed(const Entry& entry) const {
    // A still voice's clock stands at pausedAt, so its elapsed time does not grow.
    const double now = entry.info.paused || entry.held ? entry.pausedAt : Time::timeAsDouble();
    return now - entry.startedAt - entry.pausedFor;
}

bool SilentBackend::Ended(const Entry& entry) const {
    return !entry.info.loop && Elapsed(entry) >= entry.length;
}

void SilentBackend::DropEnded() {
    if (voices_.size() < pruneAt_) return;
    std::erase_if(voices_, [this](const auto& voice) { return Ended(voice.second); });
    // If 100 voices are left, the next prune waits for 200; if 10 are left, for 64.
    pruneAt_ = std::max<std::size_t>(64, 2 * voices_.size());
}

}  // namespace engine
