// synthesize_sounds: writes the game's sound effects and its music loop as 16-bit mono 44.1 kHz WAV
// files.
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

bool WriteWav(const std::filesystem::path& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&out](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](std::uint16_t value) {
        out.put(static_cast<char>(value & 0xff));
        out.put(static_cast<char>((value >> 8) & 0xff));
    };
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataSize);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    for (double sample : samples) {
        const long value = std::lround(std::clamp(sample, -1.0, 1.0) * 32767);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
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
    const struct {
        const char* name;
        std::function<Samples()> make;
    } sounds[] = {
        {"pickup", Pickup}, {"drop", Drop}, {"happy", Happy}, {"coin", Coin},
        {"win", Win},       {"sad", Sad},   {"music", Music},
    };
    for (const auto& sound : sounds) {
        const Samples samples = sound.make();
        const std::filesystem::path file = folder / (std::string(sound.name) + ".wav");
        if (!WriteWav(file, samples)) {
            std::cerr << "synthesize_sounds: cannot write " << file.string() << "\n";
            return 1;
        }
        std::cout << file.string() << ": " << samples.size() * 1000 / kRate << " ms\n";
    }
    return 0;
}
