// synthesize_sounds: writes the game's sound effects and its music loop as mono 44.1 kHz
// Ogg Vorbis files.
//
//     synthesize_sounds [OUTPUT_FOLDER]     (default: assets/Sounds of the source tree)
//
// Every sound is made from sine partials under smooth envelopes, normalised to a peak of
// -6 dBFS, with a short fade at both ends so that nothing clicks. The output is the same
// on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace {

constexpr int kRate = 44100;
constexpr double kPeak = 0.5012;  // -6 dBFS
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRelease = 0.015;  // seconds

using Samples = std::vector<double>;

// A smooth rise over `attack` seconds, then an exponential fall with the given time
// constant.
double Envelope(double t, double attack, double decay) {
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
    return rise * std::exp(-std::max(0.0, t - attack) / decay);
}

struct Partial {
    double ratio;      // of the note's frequency
    double amplitude;  // relative
    double decay;      // seconds
};

// Adds a note at `start` seconds: its partials over a frequency that glides from `from`
// to `to` Hz during `glide` seconds (the phase is integrated, so the glide is smooth).
void AddNote(Samples& out, double start, double length, double from, double to, double glide,
             double attack, const std::vector<Partial>& partials, double gain = 1.0,
             double vibratoDepth = 0.0, double vibratoRate = 0.0) {
    const std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
    const std::size_t count = static_cast<std::size_t>(std::lround(length * kRate));
    if (out.size() < first + count) out.resize(first + count, 0.0);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = glide > 0 ? std::min(1.0, t / glide) : 1.0;
        // An eased glide: fast at first, settling on the target.
        const double eased = 1 - (1 - progress) * (1 - progress);
        double frequency = from + (to - from) * eased;
        frequency *= 1 + vibratoDepth * std::sin(kTwoPi * vibratoRate * t);
        phase += frequency / kRate;
        double sample = 0;
        for (const Partial& partial : partials)
            sample += partial.amplitude * Envelope(t, attack, partial.decay) *
                      std::sin(kTwoPi * partial.ratio * phase);
        // Every note closes with a short fade of its own, so that cutting it off never clicks.
        const double left = static_cast<double>(count - i) / kRate;
        const double release =
            left < kRelease ? 0.5 - 0.5 * std::cos(std::numbers::pi * left / kRelease) : 1.0;
        out[first + i] += gain * release * sample;
    }
}

// Soft noise for the body of the thud: white noise through two one-pole low passes.
void AddRumble(Samples& out, double length, double cutoff, double decay, double gain) {
    const std::size_t count = static_cast<std::size_t>(std::lround(length * kRate));
    if (out.size() < count) out.resize(count, 0.0);
    std::uint32_t state = 0x2545F491u;
    const double alpha = 1 - std::exp(-kTwoPi * cutoff / kRate);
    double low1 = 0;
    double low2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / (1u << 24) * 2 - 1;
        low1 += alpha * (white - low1);
        low2 += alpha * (low1 - low2);
        const double t = static_cast<double>(i) / kRate;
        out[i] += gain * Envelope(t, 0.003, decay) * low2;
    }
}

// Scales to the peak level and fades both ends over a few milliseconds.
void Finish(Samples& samples, double fadeIn = 0.004, double fadeOut = 0.02) {
    double peak = 0;
    for (double sample : samples)
        peak = std::max(peak, std::abs(sample));
    if (peak > 0)
        for (double& sample : samples)
            sample *= kPeak / peak;
    const std::size_t in = static_cast<std::size_t>(fadeIn * kRate);
    const std::size_t out = static_cast<std::size_t>(fadeOut * kRate);
    for (std::size_t i = 0; i < in && i < samples.size(); ++i)
        samples[i] *= static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out && i < samples.size(); ++i)
        samples[samples.size() - 1 - i] *= static_cast<double>(i) / out;
}

// Writes the samples as Ogg Vorbis (mono, variable bit rate of the given quality). The
// bytes are the same on every run: the stream's serial number is fixed and nothing of the
// clock goes in.
bool WriteOgg(const std::filesystem::path& file, const Samples& samples, float quality) {
    constexpr int kSerial = 0x4d6f6f64;  // "Mood"
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_page page;
    auto writePage = [&out, &page] {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();  // the audio starts on a page of its own

    // Fed in blocks, then the end of the stream.
    constexpr std::size_t kBlock = 4096;
    bool ended = false;
    for (std::size_t first = 0; !ended;) {
        const std::size_t count = std::min(kBlock, samples.size() - first);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
                buffer[0][i] = static_cast<float>(std::clamp(samples[first + i], -1.0, 1.0));
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            first += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return static_cast<bool>(out);
}

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A soft rising blip: a rounded tone gliding up a fifth.
Samples Pickup() {
    Samples out;
    AddNote(out, 0, 0.16, 520, 780, 0.08, 0.006, {{1, 1, 0.05}, {2, 0.18, 0.03}});
    Finish(out);
    return out;
}

// A low thud: a falling low sine with a little dark noise for the knock.
Samples Drop() {
    Samples out;
    AddNote(out, 0, 0.26, 150, 55, 0.12, 0.003, {{1, 1, 0.07}, {1.5, 0.15, 0.03}});
    AddRumble(out, 0.12, 400, 0.025, 0.6);
    Finish(out, 0.002, 0.03);
    return out;
}

// Bell partials: bright at first, the fundamental lingering.
const std::vector<Partial> kBell = {
    {1, 1, 0.35}, {2, 0.35, 0.15}, {3, 0.12, 0.08}, {4.2, 0.05, 0.05}};

// A bright two-note chime, rising a fourth: E6 then A6.
Samples Happy() {
    Samples out;
    AddNote(out, 0.0, 0.5, Note(19), Note(19), 0, 0.004, kBell, 0.8);
    AddNote(out, 0.13, 0.6, Note(24), Note(24), 0, 0.004, kBell, 1.0);
    Finish(out, 0.002, 0.05);
    return out;
}

// A short high ding, a quick grace note into a ringing B6.
Samples Coin() {
    Samples out;
    AddNote(out, 0.0, 0.07, Note(21), Note(21), 0, 0.002, {{1, 1, 0.04}, {2, 0.2, 0.02}}, 0.6);
    AddNote(out, 0.055, 0.3, Note(26), Note(26), 0, 0.003,
            {{1, 1, 0.09}, {2, 0.25, 0.04}, {3, 0.08, 0.02}});
    Finish(out, 0.002, 0.04);
    return out;
}

// A little fanfare: C5 E5 G5 and a held C6, in a soft brassy tone (odd partials).
Samples Win() {
    const std::vector<Partial> brass = {
        {1, 1, 0.5}, {2, 0.3, 0.35}, {3, 0.22, 0.25}, {4, 0.08, 0.15}, {5, 0.05, 0.1}};
    Samples out;
    const int notes[] = {3, 7, 10, 15};  // semitones from A4
    for (int i = 0; i < 3; ++i)
        AddNote(out, 0.14 * i, 0.22, Note(notes[i]), Note(notes[i]), 0, 0.012, brass, 0.8);
    AddNote(out, 0.42, 0.75, Note(notes[3]), Note(notes[3]), 0, 0.015, brass, 1.0, 0.004, 5.5);
    // A light chime an octave up on the last note, for sparkle.
    AddNote(out, 0.42, 0.6, Note(27), Note(27), 0, 0.004, kBell, 0.15);
    Finish(out, 0.004, 0.12);
    return out;
}

// A soft falling tone: a gentle sine sinking a fifth, with a slight wobble.
Samples Sad() {
    Samples out;
    AddNote(out, 0, 0.7, 440, 294, 0.55, 0.05, {{1, 1, 0.4}, {2, 0.08, 0.2}}, 1.0, 0.006, 4.5);
    Finish(out, 0.01, 0.15);
    return out;
}

// The music: a quiet loop of eight seconds, four soft chords (C, A minor, F, G) of two
// seconds each under a slow bell arpeggio. Every note dies away within the loop, so the
// end meets the start without a seam.
Samples Music() {
    const std::vector<Partial> pad = {{1, 1, 1.2}, {2, 0.25, 0.6}, {3, 0.08, 0.4}};
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const int arpeggio[4][4] = {{3, 7, 10, 15}, {0, 3, 7, 12}, {-4, 0, 3, 8}, {-2, 2, 5, 10}};
    Samples out;
    out.resize(static_cast<std::size_t>(8 * kRate), 0.0);
    for (int bar = 0; bar < 4; ++bar) {
        const double start = 2.0 * bar;
        for (int note : chords[bar])
            AddNote(out, start, 1.95, Note(note), Note(note), 0, 0.25, pad, 0.35, 0.003, 4.0);
        AddNote(out, start, 1.95, Note(chords[bar][0] - 12), Note(chords[bar][0] - 12), 0, 0.05,
                {{1, 1, 0.8}, {2, 0.2, 0.3}}, 0.5);
        for (int step = 0; step < 4; ++step)
            AddNote(out, start + 0.5 * step, 0.48, Note(arpeggio[bar][step]),
                    Note(arpeggio[bar][step]), 0, 0.006, kBell, 0.22);
    }
    out.resize(static_cast<std::size_t>(8 * kRate));
    Finish(out, 0.002, 0.002);
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(MOODGRID_SOUNDS_DIR);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The music plays throughout under the effects: it can do with less.
    const struct {
        const char* name;
        std::function<Samples()> make;
        float quality;
    } sounds[] = {
        {"pickup", Pickup, 0.3f}, {"drop", Drop, 0.3f}, {"happy", Happy, 0.3f},
        {"coin", Coin, 0.3f},     {"win", Win, 0.3f},   {"sad", Sad, 0.3f},
        {"music", Music, 0.0f},
    };
    for (const auto& sound : sounds) {
        const Samples samples = sound.make();
        const std::filesystem::path file = folder / (std::string(sound.name) + ".ogg");
        if (!WriteOgg(file, samples, sound.quality)) {
            std::cerr << "synthesize_sounds: cannot write " << file.string() << "\n";
            return 1;
        }
        std::cout << file.string() << ": " << samples.size() * 1000 / kRate << " ms\n";
    }
    return 0;
}
