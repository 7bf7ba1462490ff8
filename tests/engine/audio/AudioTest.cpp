// Audio: sources playing, stopping, pausing and waiting out delays on scaled game time,
// the silent backend's voices and the clip lengths it counts in Ogg Vorbis files, a source
// driving whatever backend is installed, and the sound a hook plays, built from data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/SilentBackend.h"
#include "engine/audio/SoundOnHook.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/events/Hook.h"
#include "engine/ui/Button.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioSource;
using engine::SceneObject;
using engine::SilentBackend;
using engine::SoundOnHook;

constexpr int kFramesPerSecond = 60;  // at the headless step

// The cast is to a reference, so it throws when another backend is installed. A test that
// installed its own must go back to the silent one before calling this.
engine::SilentBackend& Silent() {
    return dynamic_cast<SilentBackend&>(AudioBackend::Current());
}

// Names the clips of the voices that are not paused, in the order the backend lists them. An empty
// result can therefore also mean that voices exist but are paused.
std::vector<std::string> SoundingClips() {
    std::vector<std::string> clips;
    for (const auto& voice : Silent().Voices())
        if (!voice.paused) clips.push_back(voice.clip);
    return clips;
}

class AudioTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterAudio();
    }

    // The fields are filled in after the component is added, which starts nothing because
    // playOnAwake is off by default. The object belongs to the scene; the caller only borrows the
    // reference.
    static AudioSource& MakeSource(const std::string& name, AudioClip clip, float volume = 1,
                                   bool loop = false) {
        auto& source = Create(name).AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.volume = volume;
        source.loop = loop;
        return source;
    }

    // With its length given, the clip needs no WAV file. Two seconds outlast the short steps of
    // most tests, so a silence there is not simply the clip running out.
    const AudioClip chime{"chime", 2.0f};
};

// --- Playing, stopping, pausing ----------------------------------------------------------

TEST_F(AudioTest, PlayStartsTheClipWithTheSourcesVolumeAndLoopFlagAndStopEndsIt) {
    AudioSource& source = MakeSource("Music", AudioClip("theme", 3.0f), 0.4f, true);
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Taken as a copy, so it still describes the moment after Play when Stop is called below.
    const auto voices = Silent().Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "theme");
    EXPECT_FLOAT_EQ(voices[0].volume, 0.4f);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_FALSE(voices[0].paused);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(Silent().Voices().empty());
    EXPECT_FLOAT_EQ(source.time(), 0);
}

// A source has one voice at a time: a second Play stops the first and starts from zero with
// whatever clip is set now.
TEST_F(AudioTest, PlayingAgainRestartsTheClipInsteadOfAddingAVoice) {
    AudioSource& source = MakeSource("Bell", chime);
    source.Play();
    // Thirty frames of a sixtieth of a second are half a second.
    Step(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);

    source.clip = AudioClip("gong", 2.0f);
    source.Play();
    EXPECT_EQ(SoundingClips(), std::vector<std::string>{"gong"});
    // This counts the starts made so far and not the voices still sounding: two starts, but one
    // voice left.
    EXPECT_EQ(Silent().startedCount(), 2u);
    EXPECT_FLOAT_EQ(source.time(), 0);
}

TEST_F(AudioTest, APausedSourceIsNotPlayingAndHoldsItsPlaceUntilUnPaused) {
    AudioSource& source = MakeSource("Bell", chime);
    source.Play();
    Step(15);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // The voice must stay in the backend while paused. Were it stopped, its position would be lost
    // and UnPause would have nothing to continue.
    ASSERT_EQ(Silent().Voices().size(), 1u);
    EXPECT_TRUE(Silent().Voices()[0].paused);
    const float heldAt = source.time();
    EXPECT_NEAR(heldAt, 0.25f, 1e-3f);

    Step(3 * kFramesPerSecond);  // longer than the clip: a paused voice does not run out
    EXPECT_FLOAT_EQ(source.time(), heldAt);

    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    Step(15);
    // A quarter of a second before the pause and another after it; the three seconds between do
    // not count.
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
}

TEST_F(AudioTest, PausingOrUnPausingASourceThatIsNotPlayingChangesNothing) {
    AudioSource& source = MakeSource("Bell", chime);
    source.UnPause();
    // A pause before anything plays must not be remembered, or the Play that follows would start
    // out held.
    source.Pause();
    EXPECT_FALSE(source.isPaused());
    source.Play();
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    // One start in all: UnPause on a sounding source neither starts it again nor adds a voice.
    EXPECT_EQ(Silent().startedCount(), 1u);
}

// One source is stopped while sounding and the other while it waits out a delay, because turning
// either off must also drop a start that is still due.
TEST_F(AudioTest, DisablingOrDeactivatingStopsTheSoundAndADisabledSourceRefusesToPlay) {
    AudioSource& disabled = MakeSource("Disabled", chime);
    AudioSource& hidden = MakeSource("Hidden", chime);
    disabled.Play();
    hidden.PlayDelayed(0.5f);
    disabled.SetEnabled(false);
    hidden.gameObject().SetActive(false);
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
    // A full second passes, beyond the half second the hidden source was waiting, so a delay left
    // pending would show up as a voice.
    Step(kFramesPerSecond);
    EXPECT_TRUE(Silent().Voices().empty());

    // Playing while disabled is refused with a single warning that names the object, so the
    // mistake can be found in the log.
    disabled.Play();
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("'Disabled' cannot play", engine::LogLevel::Warning));
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenEnabledAndAgainAfterEachEnable) {
    SceneObject& object = Create("Ambience");
    // Deactivated before the component is added, so that the fields are set before the source is
    // first enabled. On an active object the enabling would come while playOnAwake was still
    // false.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = AudioClip("wind", 4.0f);
    source.loop = true;
    source.playOnAwake = true;
    EXPECT_FALSE(source.isPlaying());

    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // Disabling ends the first voice and enabling starts a new one, which is why two starts leave
    // a single voice.
    source.SetEnabled(false);
    source.SetEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(Silent().startedCount(), 2u);
    EXPECT_EQ(Silent().Voices().size(), 1u);

    auto& quiet = Create("Quiet").AddComponent<AudioSource>();  // playOnAwake is off by default
    EXPECT_FALSE(quiet.isPlaying());
}

// --- Delays on game time -----------------------------------------------------------------

struct DelayCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    float delay;
    float timeScale;
    int frames;  // stepped after the call
    // Whether a voice exists after the steps. The source itself reports that it is playing in
    // either case.
    bool sounding;
};

class AudioDelayTest : public AudioTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(AudioDelayTest, TheClipStartsOnceTheDelayHasPassedInScaledGameTime) {
    const DelayCase& param = GetParam();
    // Set before PlayDelayed, so the whole wait runs at this speed.
    engine::Time::SetTimeScale(param.timeScale);
    AudioSource& source = MakeSource("Bell", chime);
    source.PlayDelayed(param.delay);
    Step(param.frames);
    EXPECT_EQ(SoundingClips().size(), param.sounding ? 1u : 0u);
    EXPECT_TRUE(source.isPlaying());  // waiting counts as playing
}

// At normal speed half a second is 30 frames, and the cases stay clear of that edge: 25 frames are
// 0.42 seconds, 32 are 0.53. At double speed 17 frames count as 0.57. A negative delay acts like
// none.
INSTANTIATE_TEST_SUITE_P(Delays, AudioDelayTest,
                         ::testing::Values(DelayCase{"NegativePlaysAtOnce", -2, 1, 0, true},
                                           DelayCase{"ZeroPlaysAtOnce", 0, 1, 0, true},
                                           DelayCase{"NotYetDue", 0.5f, 1, 25, false},
                                           DelayCase{"Due", 0.5f, 1, 32, true},
                                           DelayCase{"DoubleSpeedIsDueSooner", 0.5f, 2, 17, true},
                                           DelayCase{"TimeScaleZeroHoldsIt", 0.5f, 0,
                                                     10 * kFramesPerSecond, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, AHeldTimeScaleDelaysTheStartUntilGameTimeRunsAgain) {
    engine::Time::SetTimeScale(0);
    AudioSource& source = MakeSource("Bell", chime);
    source.PlayDelayed(0.5f);
    // Ten seconds of frames pass but no game time, so none of the wait is used up.
    Step(10 * kFramesPerSecond);
    EXPECT_TRUE(SoundingClips().empty());

    engine::Time::SetTimeScale(1);
    Step(25);
    EXPECT_TRUE(SoundingClips().empty());
    // 25 and 7 make 32 frames, just beyond the 30 of the delay. The whole half second is waited
    // only after the time scale is back.
    Step(7);
    EXPECT_EQ(SoundingClips(), std::vector<std::string>{"chime"});
}

// A source can be paused before it has a voice. What is left of the delay must then stand still,
// neither running on behind the pause nor starting over.
TEST_F(AudioTest, PausingDuringTheDelayHoldsTheRestOfTheWait) {
    AudioSource& source = MakeSource("Bell", chime);
    source.PlayDelayed(0.5f);
    Step(15);  // a quarter of a second waited
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // Much longer than the quarter second left, so a wait that ran on would have ended here.
    Step(2 * kFramesPerSecond);
    EXPECT_TRUE(SoundingClips().empty());

    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    Step(10);
    EXPECT_TRUE(SoundingClips().empty());
    // Fifteen frames before the pause and 17 after it make 32, past the 30 needed. Had the wait
    // begun again, 17 frames would not be enough.
    Step(7);
    EXPECT_EQ(SoundingClips(), std::vector<std::string>{"chime"});
}

TEST_F(AudioTest, StopOrAnImmediatePlayCancelsAPendingStart) {
    AudioSource& stopped = MakeSource("Stopped", chime);
    AudioSource& replayed = MakeSource("Replayed", AudioClip("gong", 2.0f));
    stopped.PlayDelayed(0.5f);
    replayed.PlayDelayed(0.5f);
    stopped.Stop();
    replayed.Play();
    EXPECT_FALSE(stopped.isPlaying());
    // Long enough for both cancelled delays to have come due, while the two-second gong is still
    // sounding.
    Step(kFramesPerSecond);
    EXPECT_EQ(SoundingClips(), std::vector<std::string>{"gong"});
    // The single start is the direct Play. A second would mean that a cancelled delay had still
    // fired.
    EXPECT_EQ(Silent().startedCount(), 1u);
}

// --- The silent backend ------------------------------------------------------------------

TEST_F(AudioTest, SilentVoicesRunForTheirClipsLengthOfGameTimeUnlessTheyLoop) {
    // A tenth of a second: six frames at the headless step.
    AudioSource& once = MakeSource("Once", AudioClip("tick", 0.1f));
    AudioSource& looping = MakeSource("Looping", AudioClip("tick", 0.1f), 1, true);
    once.Play();
    looping.Play();
    // Four frames are 0.067 seconds, inside the clip; three more make 0.117, past its end at 0.1.
    Step(4);
    EXPECT_TRUE(once.isPlaying());
    Step(3);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
    // A looping voice reports its place within the clip, so the time stays below the clip's length
    // however long it has run.
    EXPECT_GE(looping.time(), 0);
    EXPECT_LT(looping.time(), 0.1f);
}

// Ending the voices from the backend's side must show in the sources without a call to them, since
// they are not told to stop.
TEST_F(AudioTest, FinishAllEndsEveryVoiceLoopingAndPausedOnesIncluded) {
    AudioSource& once = MakeSource("Once", chime);
    AudioSource& looping = MakeSource("Looping", chime, 1, true);
    AudioSource& paused = MakeSource("Paused", chime);
    once.Play();
    looping.Play();
    paused.Play();
    paused.Pause();
    ASSERT_EQ(Silent().Voices().size(), 3u);

    Silent().FinishAll();
    EXPECT_TRUE(Silent().Voices().empty());
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FALSE(looping.isPlaying());
    // The voice the pause was holding is gone, so letting go of the pause must not bring the sound
    // back.
    paused.UnPause();
    EXPECT_FALSE(paused.isPlaying());
}

// Writes one Ogg page holding one whole packet. The checksum is left at zero: the length is
// counted from the pages' headers, which nothing here checks against it.
void WritePage(std::ostream& out, std::uint32_t serial, std::uint32_t sequence,
               std::uint64_t granule, const std::string& packet, std::uint8_t type = 0) {
    auto put = [&out](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    out.write("OggS", 4);
    put(0, 1);  // version
    put(type, 1);
    put(granule, 8);
    put(serial, 4);
    put(sequence, 4);
    put(0, 4);  // checksum
    std::string lacing(packet.size() / 255, static_cast<char>(255));
    lacing += static_cast<char>(packet.size() % 255);
    put(lacing.size(), 1);
    out.write(lacing.data(), static_cast<std::streamsize>(lacing.size()));
    out.write(packet.data(), static_cast<std::streamsize>(packet.size()));
}

// Writes the pages of an Ogg Vorbis stream of `frames` samples per channel: the
// identification header, the comments, a page that ends no packet (no granule), a page of
// another stream multiplexed in, and the last page. Only the headers are real Vorbis.
void WriteOgg(const std::filesystem::path& file, std::uint32_t rate, std::uint8_t channels,
              std::uint64_t frames) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    std::string identification("\x01vorbis", 7);
    identification.append(4, '\0');  // version
    identification += static_cast<char>(channels);
    for (int i = 0; i < 4; ++i)
        identification += static_cast<char>((rate >> (8 * i)) & 0xff);
    identification.append(12, '\0');  // bit rates
    identification += '\xb8';         // block sizes
    identification += '\x01';         // framing
    const std::uint32_t serial = 1234;
    WritePage(out, serial, 0, 0, identification, 0x02);
    WritePage(out, serial, 1, 0, std::string("\x03vorbis", 7) + std::string(300, 'c'));
    WritePage(out, serial, 2, ~std::uint64_t{0}, std::string(600, 'a'));
    WritePage(out, serial + 1, 0, frames * 10, "another stream");
    WritePage(out, serial, 3, frames, std::string(40, 'a'), 0x04);
}

// Points the assets root at a new temporary folder, so that the lookup of sound files meets only
// what a test has written.
class AudioFileTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "audio-test-XXXXXX");
        // mkdtemp replaces the six X's in place and creates the folder, so it needs the string's
        // own buffer, and the path is usable only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::Resources::SetAssetsRoot(root_);
    }
    // The base goes first, while the folder still exists; only then are the files removed.
    void TearDown() override {
        AudioTest::TearDown();  // puts the assets root back
        std::filesystem::remove_all(root_);
    }
    // Where clips are looked up: the path "UI/stereo" stands for UI/stereo.wav in this folder.
    std::filesystem::path Sounds() const { return root_ / "Sounds"; }

  private:
    std::filesystem::path root_;
};

TEST_F(AudioFileTest, AClipWithoutAGivenLengthTakesItsFilesLength) {
    const struct {
        const char* path;
        std::uint32_t rate;
        std::uint8_t channels;
        std::uint64_t frames;
        float seconds;
    } files[] = {
        {"blip", 44100, 1, 11025, 0.25f},
        {"UI/stereo", 22050, 2, 22050, 1.0f},
        {"slow", 8000, 1, 4000, 0.5f},
        {"long", 48000, 2, 48000ull * 600, 600.0f},
    };
    for (const auto& file : files) {
        WriteOgg(Sounds() / (std::string(file.path) + ".ogg"), file.rate, file.channels,
                 file.frames);
        const auto length = AudioClip(file.path).duration();
        ASSERT_TRUE(length.has_value()) << file.path;
        EXPECT_NEAR(*length, file.seconds, 1e-6f) << file.path;
    }
    EXPECT_EQ(AudioClip("blip", 3.0f).duration(), 3.0f);  // a given length wins

    AudioSource& source = MakeSource("Blip", AudioClip("blip"));
    source.Play();
    Step(14);
    EXPECT_TRUE(source.isPlaying());
    Step(2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(AudioFileTest, AMissingOrForeignFilePlaysNothingAndIsReportedOncePerPath) {
    std::filesystem::create_directories(Sounds());
    std::ofstream(Sounds() / "text.ogg") << "not a sound";
    // A stream cut short in its last page, and one with no page after its headers.
    WriteOgg(Sounds() / "cut.ogg", 44100, 1, 4410);
    std::filesystem::resize_file(Sounds() / "cut.ogg",
                                 std::filesystem::file_size(Sounds() / "cut.ogg") - 10);
    {
        std::ofstream headersOnly(Sounds() / "empty.ogg", std::ios::binary);
        WritePage(headersOnly, 7, 0, 0, std::string("\x01vorbis", 7) + std::string(23, '\x01'));
    }
    for (const char* path : {"missing", "text", "cut", "empty", "../outside"}) {
        AudioSource& source = MakeSource(path, AudioClip(path));
        EXPECT_EQ(source.clip.duration(), std::nullopt) << path;
        source.Play();
        source.Play();
        EXPECT_FALSE(source.isPlaying()) << path;
    }
    EXPECT_TRUE(Silent().Voices().empty());
    EXPECT_EQ(Warnings(), 5u);
    EXPECT_TRUE(engine::Log::CapturedContains("Sound 'missing'", engine::LogLevel::Warning));

    AudioSource& empty = MakeSource("Empty", AudioClip());
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_EQ(Warnings(), 5u);  // an empty clip is no fault
}

// --- Data --------------------------------------------------------------------------------

TEST_F(AudioFileTest, AudioComponentsAreReadFromSceneDataAndAButtonPlaysTheSoundItIsWiredTo) {
    WriteOgg(Sounds() / "Music/theme.ogg", 44100, 1, 44100);
    WriteOgg(Sounds() / "coin.ogg", 44100, 1, 4410);
    const engine::JsonDocument document = engine::JsonDocument::Parse(R"({"objects": [
        {"name": "Music", "components": [
          {"type": "AudioSource", "clip": "Music/theme", "volume": 0.25, "loop": true,
           "playOnAwake": true}]},
        {"name": "Coin", "id": "coin", "components": [
          {"type": "SoundOnHook", "id": "coinSound", "clip": "coin", "volume": 0.75}]},
        {"name": "Silent", "components": [{"type": "AudioSource", "clip": null}]},
        {"name": "Button", "components": [
          {"type": "Button", "onClick": [{"target": "#coinSound", "method": "Play"}]}]}
    ]})",
                                                                      "audio.json");
    ASSERT_TRUE(document.ok()) << document.error();
    engine::World& world = engine::World::Get();
    engine::Scene& scene = world.CreateScene("Audio");
    world.BeginBatch();
    const std::vector<SceneObject*> roots = engine::SceneLoader::Build(document, scene);
    world.EndBatch(roots);
    ASSERT_EQ(Errors(), 0u) << engine::Log::Captured()[0].text;
    ASSERT_EQ(roots.size(), 4u);

    const AudioSource& music = *roots[0]->GetComponent<AudioSource>();
    EXPECT_EQ(music.clip.path(), "Music/theme");
    EXPECT_FLOAT_EQ(music.volume, 0.25f);
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.playOnAwake);
    const SoundOnHook& coin = *roots[1]->GetComponent<SoundOnHook>();
    EXPECT_EQ(coin.clip.path(), "coin");
    EXPECT_FLOAT_EQ(coin.volume, 0.75f);
    EXPECT_FALSE(coin.loop);
    const AudioSource& silent = *roots[2]->GetComponent<AudioSource>();
    EXPECT_TRUE(silent.clip.empty());
    EXPECT_FALSE(silent.playOnAwake);

    // Written back as read.
    const engine::TypeInfo* sourceInfo = engine::TypeRegistry::Find("AudioSource");
    ASSERT_NE(sourceInfo, nullptr);
    EXPECT_EQ(engine::TypeRegistry::WriteFields(*sourceInfo, const_cast<AudioSource*>(&music)),
              engine::Json::parse(
                  R"({"clip": "Music/theme", "volume": 0.25, "loop": true, "playOnAwake": true})"));
    EXPECT_EQ(
        engine::TypeRegistry::WriteFields(*sourceInfo, const_cast<AudioSource*>(&silent))["clip"],
        nullptr);

    EXPECT_TRUE(music.isPlaying());  // on awake
    EXPECT_FALSE(coin.isPlaying());
    roots[3]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(coin.isPlaying());
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"Music/theme", "coin"}));
    EXPECT_EQ(Errors(), 0u);
    EXPECT_EQ(Warnings(), 0u);
}

// --- Backends ----------------------------------------------------------------------------

// Writes down what it is asked to do; every voice sounds until stopped.
class RecordingBackend : public AudioBackend {
  public:
    // Keeps a reference to the caller's list, which must outlive the backend. The tests go back to
    // the silent backend before their list goes out of scope.
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
    Voice Start(const AudioClip& clip, float volume, bool loop) override {
        // std::to_string writes six decimals and the first four characters are kept: 0.5 becomes
        // "0.500000" and then "0.50".
        calls_.push_back("Start " + clip.path() + " " + std::to_string(volume).substr(0, 4) +
                         (loop ? " loop" : " once"));
        sounding_.push_back(NewVoice());
        return sounding_.back();
    }
    void Stop(Voice voice) override {
        calls_.push_back("Stop");
        std::erase(sounding_, voice);
    }
    // Only writes the call down: the voice still counts as sounding. When a paused source says it
    // is not playing, that answer must come from the source.
    void Pause(Voice) override { calls_.push_back("Pause"); }
    void Resume(Voice) override { calls_.push_back("Resume"); }
    bool IsSounding(Voice voice) const override {
        return std::find(sounding_.begin(), sounding_.end(), voice) != sounding_.end();
    }
    // A fixed value, so a test can tell that a source's time came from the backend and was not
    // counted by the source.
    float Position(Voice) const override { return 0.75f; }
    std::optional<float> Duration(const AudioClip&) override { return 9.0f; }
    void SetListenerPaused(bool paused) override {
        calls_.push_back(paused ? "Listener paused" : "Listener on");
    }
    void SetMasterVolume(float volume) override {
        calls_.push_back("Volume " + std::to_string(volume).substr(0, 4));
    }

  private:
    // Held outside the backend, so that a test can read the calls without reaching into the object
    // it has handed over.
    std::vector<std::string>& calls_;
    std::vector<Voice> sounding_;
};

TEST_F(AudioTest, ASourceDrivesTheInstalledBackendAndNoneGoesBackToTheSilentOne) {
    std::vector<std::string> calls;
    AudioBackend::Use(std::make_unique<RecordingBackend>(calls));
    // A new backend hears the listener's settings first.
    EXPECT_EQ(calls, (std::vector<std::string>{"Listener on", "Volume 1.00"}));
    // The settings sent on installation are dropped, so that the list compared below holds only
    // what the source asked for.
    calls.clear();
    AudioSource& source = MakeSource("Bell", AudioClip("bell"), 0.5f);
    // The clip has no length of its own, so the installed backend is asked for it.
    EXPECT_EQ(source.clip.duration(), 9.0f);

    source.Play();
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.75f);
    source.Stop();
    // The whole list is compared, so an extra or repeated call to the backend fails the test as
    // much as a missing one.
    EXPECT_EQ(calls, (std::vector<std::string>{"Start bell 0.50 once", "Pause", "Resume", "Stop"}));

    source.Play();
    AudioBackend::Use(nullptr);
    ASSERT_NE(dynamic_cast<SilentBackend*>(&AudioBackend::Current()), nullptr);
    EXPECT_FALSE(source.isPlaying());  // its voice belonged to the backend that went
}

// --- The listener ----------------------------------------------------------------------

TEST_F(AudioTest, TheListenersPauseHoldsEveryVoiceStillSoundingAndKeepsTheGamesOwnPauses) {
    AudioSource& music = MakeSource("Music", AudioClip("theme", 3.0f), 0.5f, true);
    AudioSource& bell = MakeSource("Bell", chime);
    AudioSource& paused = MakeSource("Paused", chime);
    music.Play();
    bell.Play();
    paused.Play();
    // Half a second on the three clips before the holds begin, so the times below show where each
    // was stopped.
    Step(30);
    paused.Pause();

    engine::AudioListener::SetPause(true);
    EXPECT_TRUE(Silent().listenerPaused());
    AudioSource& late = MakeSource("Late", chime);
    late.Play();                 // waits with the others
    Step(3 * kFramesPerSecond);  // longer than the bell: a held voice does not run out
    // Held is not paused: to the game the sounds still play, so no pool takes them over.
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(bell.isPlaying());
    EXPECT_TRUE(late.isPlaying());
    EXPECT_FALSE(paused.isPlaying());
    EXPECT_NEAR(music.time(), 0.5f, 1e-3f);
    EXPECT_NEAR(bell.time(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(late.time(), 0.0f);
    // Two holds lie on this voice, its own pause and the listener's, and it moves only when both
    // are gone.
    paused.UnPause();  // the game lets it go, but the listener still holds it
    Step(30);
    EXPECT_NEAR(paused.time(), 0.5f, 1e-3f);

    engine::AudioListener::SetPause(false);
    Step(30);
    // Thirty frames before the hold and thirty after it; the 210 frames held between them add
    // nothing. The late voice has only the second thirty, hence 0.5.
    EXPECT_NEAR(music.time(), 1.0f, 1e-3f);
    EXPECT_NEAR(bell.time(), 1.0f, 1e-3f);
    EXPECT_NEAR(late.time(), 0.5f, 1e-3f);
    EXPECT_NEAR(paused.time(), 1.0f, 1e-3f);
}

TEST_F(AudioTest, TheListenersVolumeIsClampedAndReachesEveryBackendInstalledLater) {
    struct Case {
        float set, heard;
    };
    // The volume is held to the range 0 to 1, so 1.7 is heard as 1 and -1 as 0. The getter and the
    // backend must both give the clamped value.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.3f, 0.3f}, Case{1.7f, 1.0f}, Case{-1, 0}}) {
        engine::AudioListener::SetVolume(c.set);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.heard) << c.set;
        EXPECT_FLOAT_EQ(Silent().masterVolume(), c.heard) << c.set;
    }
    engine::AudioListener::SetVolume(0.25f);
    engine::AudioListener::SetPause(true);
    std::vector<std::string> calls;
    AudioBackend::Use(std::make_unique<RecordingBackend>(calls));
    // The settings are kept apart from the backend and handed to a new one when it is installed,
    // the pause first and then the volume.
    EXPECT_EQ(calls, (std::vector<std::string>{"Listener paused", "Volume 0.25"}));
    AudioBackend::Use(nullptr);
    // The silent backend that comes back is given the same settings, so swapping backends does not
    // lift a pause or reset the volume.
    EXPECT_TRUE(Silent().listenerPaused());
    EXPECT_FLOAT_EQ(Silent().masterVolume(), 0.25f);
}

// --- Sounds played by hooks ------------------------------------------------------------

TEST_F(AudioTest, AHookListenerCallingPlayStartsAVoiceEachTimeSoQuickCallsOverlap) {
    // Unlike an AudioSource, which restarts its one voice, this component starts a new voice for
    // each call, so quick pick-ups do not cut each other off.
    auto& sound = Create("PickUpSound").AddComponent<SoundOnHook>();
    sound.clip = AudioClip("pickup", 0.3f);
    sound.volume = 0.6f;
    engine::Hook pickedUp;
    // A listener is a target, the name of the method to call on it and its arguments, none here.
    // The name is plain text, so renaming the method would break data that uses it.
    pickedUp.listeners.push_back({engine::Ref<engine::Object>(&sound), "Play", {}});

    pickedUp.Invoke();
    // Six frames are a tenth of a second, so the first 0.3-second voice is still sounding when the
    // second starts.
    Step(6);
    pickedUp.Invoke();
    const auto voices = Silent().Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, "pickup");
    EXPECT_FLOAT_EQ(voices[1].volume, 0.6f);
    EXPECT_FALSE(voices[1].loop);
    EXPECT_TRUE(sound.isPlaying());

    // A single Stop has to end both voices, not only the latest.
    sound.Stop();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_TRUE(Silent().Voices().empty());
    EXPECT_EQ(Errors(), 0u);
}

// A loop would never end by itself, so it is stopped with the component; a one-shot is left to
// finish, so that a sound is not cut short when its object is switched off.
TEST_F(AudioTest, DisablingASoundOnHookStopsItsLoopsAndLetsOneShotsRunOut) {
    auto& sound = Create("Sounds").AddComponent<SoundOnHook>();
    sound.clip = AudioClip("hum", 1.0f);
    sound.loop = true;
    sound.Play();
    // The clip and the loop flag are read when Play is called. Changing them now leaves the hum
    // looping and applies only to the next voice.
    sound.loop = false;
    sound.clip = AudioClip("ding", 1.0f);
    sound.Play();

    sound.SetEnabled(false);
    EXPECT_EQ(SoundingClips(), std::vector<std::string>{"ding"});
    sound.Play();  // a disabled one plays nothing
    // The hum and the ding are the two starts; the call made while disabled must not add a third.
    EXPECT_EQ(Silent().startedCount(), 2u);
}

}  // namespace
