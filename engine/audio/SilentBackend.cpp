/*
 * Simulates playback by arithmetic on Time::timeAsDouble(): a voice is an Entry whose elapsed time
 * is worked out on demand. Start makes the entry; Pause, Resume and SetListenerPaused go through
 * SetStill, which keeps the stamps that Elapsed subtracts. Ended compares the result with the
 * length, so a voice finishes without leaving the map and may linger there until Stop, FinishAll
 * or a later Start removes it. That is why the queries check Ended as well as Find.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Puts the bytes together lowest first, whatever the machine's own byte order. The top byte is
// widened to unsigned before its shift, since as an int it could run into the sign bit.
std::uint32_t Little32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}
std::uint16_t Little16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// The length in seconds of a RIFF WAVE file: its data size over its byte rate. None when
// the file cannot be read or is no WAV file.
std::optional<float> WavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    if (std::string(reinterpret_cast<char*>(header), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(header) + 8, 4) != "WAVE")
        return std::nullopt;
    // Stays 0 until a "fmt " chunk is read, so a data chunk that comes first gives none instead of
    // a division by zero.
    std::uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const std::string id(reinterpret_cast<char*>(chunk), 4);
        const std::uint32_t size = Little32(chunk + 4);
        if (id == "fmt ") {
            unsigned char format[16];
            if (size < sizeof format || !in.read(reinterpret_cast<char*>(format), sizeof format))
                return std::nullopt;
            const std::uint16_t channels = Little16(format + 2);
            const std::uint32_t rate = Little32(format + 4);
            const std::uint16_t bits = Little16(format + 14);
            // Bits are rounded up to whole bytes: 44100 Hz, 2 channels and 16 bits give 44100 * 2
            // * 2 = 176400 bytes a second, so 352800 bytes of data last 2 seconds.
            byteRate = rate * channels * ((bits + 7) / 8);
            // Sixteen bytes of the chunk are already read; the rest and the padding are skipped,
            // so an 18-byte chunk moves on by 2.
            in.seekg(size - sizeof format + (size & 1), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0) return std::nullopt;
            return static_cast<float>(static_cast<double>(size) / byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    return std::nullopt;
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
    // A failed reading is remembered as well, so the file is not opened again for that path.
    if (auto known = lengths_.find(clip.path()); known != lengths_.end()) return known->second;
    const std::filesystem::path file = clip.File();
    std::optional<float> length = file.empty() ? std::nullopt : WavLength(file);
    if (!length && reported_.insert(clip.path()).second)
        Log::Warning("Sound '{}' has no readable WAV file under assets/Sounds; it plays nothing",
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
