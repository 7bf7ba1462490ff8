// The sound manager: its pool of sources on its children (reuse, growth, what joins at
// creation), the group operations by loop flag, pausing and resuming, delays on game
// time, the one manager in charge, and its hook methods.
#include "game/Utils/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/events/Hook.h"
#include "game/Utils/RegisterSound.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::SceneObject;

// Plays sounds through a SoundManager and checks the outcome from two sides: the flags on the
// AudioSource components and the voices the silent backend reports. Most tests build their manager
// with MakeManager, start sounds with PlaySound, and then stop, pause or step time. The two views
// can differ on purpose, since a source waiting for its delay counts as playing while no voice
// sounds yet. The manager in charge is reached through the static Instance, so a second manager in
// one test is a case of its own.
constexpr int kFramesPerSecond = 60;  // at the headless step

engine::SilentBackend& Silent() {
    // Casting to a reference makes a wrong backend throw std::bad_cast here, where a pointer cast
    // would hand on a null.
    return dynamic_cast<engine::SilentBackend&>(engine::AudioBackend::Current());
}

std::vector<std::string> SoundingClips() {
    std::vector<std::string> clips;
    // Keeps the backend's own order, which the expected lists below depend on. Paused voices still
    // exist in the backend and have to be skipped by hand.
    for (const auto& voice : Silent().Voices())
        if (!voice.paused) clips.push_back(voice.clip);
    return clips;
}

class SoundManagerTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        // The override replaces the base version, so the scene set-up has to be called explicitly.
        SceneTest::SetUp();
        engine::RegisterAudio();
        RegisterSound();
    }

    // A manager on a root object holding `pooled` sources set up in the scene.
    static SoundManager& MakeManager(int pooled = 0, const std::string& name = "Sounds") {
        SceneObject& object = Create(name);
        object.SetActive(false);  // children first, as a scene file builds them
        for (int i = 0; i < pooled; ++i)
            Create("Source" + std::to_string(i), &object).AddComponent<AudioSource>();
        auto& manager = object.AddComponent<SoundManager>();
        // Activation is the moment the manager takes charge and collects its children's sources.
        // Children added after this line would not be in the initial pool.
        object.SetActive(true);
        return manager;
    }

    // Turns the manager's references into plain pointers, so that a comparison of two lists checks
    // identity and order and not equal settings.
    static std::vector<AudioSource*> Pool(const SoundManager& manager) {
        std::vector<AudioSource*> sources;
        for (const auto& source : manager.audioSources())
            sources.push_back(source.get());
        return sources;
    }

    // The first field is the name a voice reports, which is why SoundingClips is compared with
    // strings such as "pickup".
    const AudioClip pickup{"pickup", 0.3f};
    const AudioClip music{"music", 30.0f};
};

// --- Creation ----------------------------------------------------------------------------

TEST_F(SoundManagerTest, AtCreationTheDirectChildrensSourcesJoinThePoolAndItPersists) {
    SceneObject& object = Create("Sounds");
    object.SetActive(false);
    auto& first = Create("First", &object).AddComponent<AudioSource>();
    Create("Bare", &object);  // no source: passed over
    SceneObject& withChild = Create("Holder", &object);
    Create("Nested", &withChild).AddComponent<AudioSource>();  // a grandchild: not searched
    auto& second = Create("Second", &object).AddComponent<AudioSource>();
    auto& manager = object.AddComponent<SoundManager>();
    // Adding the component to an inactive object does not start it yet, so nobody is in charge
    // before the activation below.
    EXPECT_EQ(SoundManager::Instance(), nullptr);

    object.SetActive(true);
    EXPECT_EQ(SoundManager::Instance(), &manager);
    // The pool follows the order of the children, which later decides which free source is handed
    // out first.
    EXPECT_EQ(Pool(manager), (std::vector<AudioSource*>{&first, &second}));
    EXPECT_EQ(&object.scene(), &engine::World::Get().persistentScene());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SoundManagerTest, ASecondManagerLogsTheErrorAndRemovesItselfLeavingTheFirstInCharge) {
    SoundManager& first = MakeManager(1, "Sounds");
    SoundManager& second = MakeManager(2, "MoreSounds");
    EXPECT_EQ(Errors(), 1u);
    // The text is compared in full, and it names the object of the second manager, not of the
    // first.
    EXPECT_EQ(engine::Log::Captured().back().text,
              "there was an anaother sound manager on MoreSounds");
    EXPECT_TRUE(second.audioSources().empty());  // it stopped before taking any source
    // Removal is only requested at this point, so `second` can still be read. After the Step below
    // the component is gone and the reference must not be used.
    EXPECT_TRUE(second.destroyRequested());

    Step();
    EXPECT_EQ(SoundManager::Instance(), &first);
    EXPECT_EQ(first.gameObject().GetComponent<SoundManager>(), &first);
    SceneObject* secondObject = nullptr;
    // Searches the scene's roots by name instead of going through `second`. Finding the object
    // here also shows that it was not moved to the persistent scene, as the first manager's object
    // was.
    for (engine::Transform* root : engine::World::Get().activeScene()->roots())
        if (root->gameObject().name == "MoreSounds") secondObject = &root->gameObject();
    ASSERT_NE(secondObject, nullptr);  // only the component goes, and it stays in its scene
    EXPECT_EQ(secondObject->GetComponent<SoundManager>(), nullptr);
}

TEST_F(SoundManagerTest, DestroyingTheManagerInChargeClearsInstance) {
    SoundManager& manager = MakeManager();
    engine::World::Get().Destroy(manager);
    // The destruction takes effect during the step, and only then is Instance empty and the place
    // free for the next manager without an error.
    Step();
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager& next = MakeManager(0, "NextSounds");
    EXPECT_EQ(SoundManager::Instance(), &next);
    EXPECT_EQ(Errors(), 0u);
}

// --- The pool ----------------------------------------------------------------------------

TEST_F(SoundManagerTest, PlaySoundSetsUpThePooledSourceAndStartsTheClip) {
    SoundManager& manager = MakeManager(1);
    AudioSource& source = SoundManager::Instance()->PlaySound(music, 0.5f, true);
    EXPECT_EQ(&source, manager.audioSources()[0].get());
    EXPECT_EQ(source.clip, music);
    EXPECT_FLOAT_EQ(source.volume, 0.5f);
    EXPECT_TRUE(source.loop);
    EXPECT_TRUE(source.isPlaying());
    // The backend's view is checked as well, because correct fields on the component alone would
    // not prove that volume and loop reached the voice.
    const auto voices = Silent().Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "music");
    EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
    EXPECT_TRUE(voices[0].loop);

    // The only pooled source is still looping the music, so this sound gets a new one and does not
    // disturb the first.
    AudioSource& oneShot = manager.PlaySound(pickup);  // defaults: full volume, once, now
    EXPECT_FLOAT_EQ(oneShot.volume, 1);
    EXPECT_FALSE(oneShot.loop);
    EXPECT_TRUE(oneShot.isPlaying());
}

TEST_F(SoundManagerTest, AFinishedOrStoppedSourceIsReused) {
    SoundManager& manager = MakeManager(2);
    AudioSource& first = manager.PlaySound(pickup);
    AudioSource& second = manager.PlaySound(pickup);
    EXPECT_NE(&first, &second);

    Silent().FinishAll();
    // Both sources are free again, and they are handed out from the front of the pool: first, then
    // second.
    EXPECT_EQ(&manager.PlaySound(pickup), &first);
    EXPECT_EQ(&manager.PlaySound(pickup), &second);

    manager.StopSound(&first);
    EXPECT_FALSE(first.isPlaying());
    // Only the first source was stopped and the second is busy, so there is one possible choice
    // and no reason to grow.
    EXPECT_EQ(&manager.PlaySound(music), &first);
    EXPECT_EQ(manager.audioSources().size(), 2u);
}

TEST_F(SoundManagerTest, WhenEverySourceIsBusyANewChildOfTheManagerJoinsThePool) {
    SoundManager& manager = MakeManager(2);
    manager.PlaySound(pickup);
    manager.PlaySound(pickup);
    AudioSource& third = manager.PlaySound(music, 1, true);

    ASSERT_EQ(manager.audioSources().size(), 3u);
    // New sources are appended, so the places of the earlier ones do not shift.
    EXPECT_EQ(manager.audioSources()[2].get(), &third);
    EXPECT_EQ(third.transform().parent(), &manager.transform());
    EXPECT_EQ(third.gameObject().name, "New Game Object");
    EXPECT_TRUE(third.isPlaying());
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"pickup", "pickup", "music"}));

    // The pool only grows, and settles at the most sounds heard at once.
    Silent().FinishAll();
    // Three sounds for three sources. The size stays at 3 only because FinishAll ended the looping
    // music too; otherwise a fourth source would be needed.
    for (int i = 0; i < 3; ++i)
        manager.PlaySound(pickup);
    EXPECT_EQ(manager.audioSources().size(), 3u);
}

TEST_F(SoundManagerTest, AnEmptyPoolMakesItsFirstSourceOnTheFirstSound) {
    SoundManager& manager = MakeManager();
    EXPECT_TRUE(manager.audioSources().empty());
    AudioSource& source = manager.PlaySound(pickup);
    EXPECT_EQ(Pool(manager), std::vector<AudioSource*>{&source});
    EXPECT_EQ(manager.transform().childCount(), 1);
}

// --- Group operations --------------------------------------------------------------------

struct GroupCase {
    // Also becomes the last part of the generated test's name, so it may hold only characters that
    // GoogleTest accepts there: no spaces or punctuation.
    const char* name;
    // An operation fits this table only if it takes no arguments and returns nothing.
    void (SoundManager::*operation)();
    // Tells whether isPlaying() is still true afterwards. Stopping and pausing both give false, so
    // the rows for StopAllSounds and PauseAllSounds look alike; the difference shows in the
    // UnPauseAllSounds test.
    bool loopKeepsPlaying;
    bool oneShotKeepsPlaying;
};

// Joins the fixture, for MakeManager and the clips, with GoogleTest's parameter interface, for
// GetParam.
class SoundManagerGroupTest : public SoundManagerTest,
                              public ::testing::WithParamInterface<GroupCase> {};

TEST_P(SoundManagerGroupTest, StopsOrPausesTheSourcesThatMatch) {
    const GroupCase& param = GetParam();
    SoundManager& manager = MakeManager();
    // One sound of each kind is running, so an operation that ignored the loop flag would be
    // caught by the sound it should have spared.
    AudioSource& loop = manager.PlaySound(music, 1, true);
    AudioSource& oneShot = manager.PlaySound(pickup);
    (manager.*param.operation)();
    EXPECT_EQ(loop.isPlaying(), param.loopKeepsPlaying);
    EXPECT_EQ(oneShot.isPlaying(), param.oneShotKeepsPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SoundManagerGroupTest,
    ::testing::Values(GroupCase{"StopLoopingSounds", &SoundManager::StopLoopingSounds, false, true},
                      GroupCase{"StopNonLoopingSounds", &SoundManager::StopNonLoopingSounds, true,
                                false},
                      GroupCase{"StopAllSounds", &SoundManager::StopAllSounds, false, false},
                      GroupCase{"PauseAllSounds", &SoundManager::PauseAllSounds, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, UnPauseAllSoundsResumesWhatWasPausedWhereItWas) {
    SoundManager& manager = MakeManager();
    AudioSource& loop = manager.PlaySound(music, 1, true);
    AudioSource& oneShot = manager.PlaySound(pickup);
    AudioSource& stopped = manager.PlaySound(pickup);
    manager.StopSound(&stopped);
    // Six frames are 0.1 s, the position expected after the resume.
    Step(6);
    manager.PauseAllSounds();
    // A whole second passes while paused. If it counted, the one-shot could not still be at 0.1 s
    // below.
    Step(kFramesPerSecond);
    EXPECT_TRUE(SoundingClips().empty());

    manager.UnPauseAllSounds();
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(oneShot.isPlaying());
    EXPECT_FALSE(stopped.isPlaying());  // a stopped one stays stopped
    EXPECT_NEAR(oneShot.time(), 0.1f, 1e-3f);
}

TEST_F(SoundManagerTest, PauseSoundPausesOnlyTheGivenSourceEvenOneOutsideThePool) {
    SoundManager& manager = MakeManager();
    AudioSource& pooled = manager.PlaySound(music, 1, true);
    auto& outside = Create("Jukebox").AddComponent<AudioSource>();
    outside.clip = music;
    // Started directly on the source, so the manager has never dealt with it before the next call.
    outside.Play();

    manager.PauseSound(&outside);
    EXPECT_FALSE(outside.isPlaying());
    EXPECT_TRUE(outside.isPaused());
    EXPECT_TRUE(pooled.isPlaying());
    manager.StopSound(&outside);
    EXPECT_FALSE(outside.isPaused());
    // Pausing and stopping a foreign source does not adopt it: the pool still holds just the
    // source made for the music.
    EXPECT_EQ(manager.audioSources().size(), 1u);
}

TEST_F(SoundManagerTest, AfterPauseAllTheNextSoundTakesOverTheFirstPausedSource) {
    SoundManager& manager = MakeManager(2);
    AudioSource& first = manager.PlaySound(music, 1, true);
    AudioSource& second = manager.PlaySound(pickup);
    manager.PauseAllSounds();

    // A paused source does not count as playing, so PlaySound sees both as free and takes the
    // first in the pool.
    AudioSource& taken = manager.PlaySound(AudioClip("coin", 0.2f));
    EXPECT_EQ(&taken, &first);
    // The source was looping its old clip. PlaySound writes the loop flag each time, so the
    // setting does not carry over to the coin.
    EXPECT_FALSE(taken.loop);
    EXPECT_TRUE(taken.isPlaying());
    EXPECT_TRUE(second.isPaused());
    manager.UnPauseAllSounds();
    // The music that was paused on the first source is lost.
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"pickup", "coin"}));
    EXPECT_EQ(manager.audioSources().size(), 2u);
}

// --- Delays ------------------------------------------------------------------------------

TEST_F(SoundManagerTest, ADelayedSoundWaitsOnGameTimeAndKeepsItsSourceBusy) {
    SoundManager& manager = MakeManager(1);
    engine::Time::SetTimeScale(0);
    AudioSource& delayed = manager.PlaySound(pickup, 1, false, 0.5f);
    // 600 frames, or ten seconds at the headless step, against a delay of half a second: a delay
    // on real time would long be over.
    Step(10 * kFramesPerSecond);  // time stands still: the delay does not run
    EXPECT_TRUE(SoundingClips().empty());
    // Reported as playing although no voice sounds. This is what keeps the waiting source from
    // being handed out.
    EXPECT_TRUE(delayed.isPlaying());
    EXPECT_NE(&manager.PlaySound(music), &delayed);  // a waiting source is not handed out

    engine::Time::SetTimeScale(1);
    // 25 frames are about 0.42 s, still short of the 0.5 s delay. The 7 that follow make 32, just
    // past the 30 needed.
    Step(25);
    EXPECT_EQ(SoundingClips(), std::vector<std::string>{"music"});
    Step(7);
    EXPECT_EQ(SoundingClips(), (std::vector<std::string>{"music", "pickup"}));
}

TEST_F(SoundManagerTest, ANegativeDelayPlaysAtOnce) {
    SoundManager& manager = MakeManager();
    AudioSource& source = manager.PlaySound(pickup, 1, false, -2);
    EXPECT_EQ(SoundingClips(), std::vector<std::string>{"pickup"});
    // The negative value is not taken as a head start: the clip begins at its beginning and not
    // two seconds in.
    EXPECT_FLOAT_EQ(source.time(), 0);
}

// --- Hooks -------------------------------------------------------------------------------

TEST_F(SoundManagerTest, TheGroupOperationsCanBeCalledFromAuthoredHooks) {
    SoundManager& manager = MakeManager();
    AudioSource& loop = manager.PlaySound(music, 1, true);
    AudioSource& oneShot = manager.PlaySound(pickup);
    // Builds a listener the way authored data does, from a target, a method name and an empty
    // argument. The compiler does not check the names, so renaming one of these methods means
    // changing the strings as well.
    auto call = [&manager](const char* method) {
        engine::Hook hook;
        hook.listeners.push_back({engine::Ref<engine::Object>(&manager), method, {}});
        hook.Invoke();
    };

    call("PauseAllSounds");
    EXPECT_FALSE(loop.isPlaying() || oneShot.isPlaying());
    // Both sounds have to run again before the stop calls, or the checks on those would pass
    // without the calls doing anything.
    call("UnPauseAllSounds");
    EXPECT_TRUE(loop.isPlaying() && oneShot.isPlaying());
    call("StopNonLoopingSounds");
    EXPECT_FALSE(oneShot.isPlaying());
    call("StopLoopingSounds");
    EXPECT_FALSE(loop.isPlaying());
    // The earlier calls have stopped both sounds, so a fresh one gives StopAllSounds something to
    // act on.
    manager.PlaySound(pickup);
    call("StopAllSounds");
    EXPECT_TRUE(SoundingClips().empty());
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
