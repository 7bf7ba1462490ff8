/*
 * Checks when scene loads take effect and what survives them. A persistent Requester asks for
 * loads from its Update or waits on them in a routine, while it and the objects of the loaded
 * scenes write to one shared list, Recorder::calls. Comparing that list gives the order of
 * teardown, waking, the loaded event and starting. LoadNow puts a scene in place before the first
 * frame; the other requests need Step to run the frames in which they complete.
 */
#include "engine/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/testkit/SceneTest.h"

using datatest::Recorder;
using engine::LoadSceneMode;
using engine::SceneManager;
using Strings = std::vector<std::string>;

namespace {

// Hears the scene-loaded event and can ask for loads from its Update or a routine.
class Requester : public engine::Component {
  public:
    // Empty unless a test sets it, and Update checks for that, since calling an empty
    // std::function throws.
    std::function<void(Requester&)> onUpdate;
    std::vector<std::string> heard;
    int ticks = 0;
    // Paired with the removal in OnDestroy, so that the static event does not go on calling a
    // component that is gone.
    void Awake() override { SceneManager::sceneLoaded.Subscribe(*this, &Requester::OnLoaded); }
    void OnDestroy() override {
        SceneManager::sceneLoaded.Unsubscribe(*this, &Requester::OnLoaded);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    // Writes into the same list as the scene objects, which places the event between their
    // OnEnable and Start calls.
    void OnLoaded(engine::Scene& scene, LoadSceneMode mode) {
        Recorder::calls.push_back("loaded " + scene.name() +
                                  (mode == LoadSceneMode::Single ? " single" : " additive"));
    }
    // Waits before it counts, so the start adds nothing and the number of ticks equals the number
    // of frames run.
    engine::Routine Tick() {
        for (;;) {
            co_await engine::NextFrame{};
            ticks++;
        }
    }
    // The frame number in the note tells a wait that really suspended from one that passed
    // straight through.
    engine::Routine AwaitLoad(engine::AsyncOperation operation) {
        co_await operation;
        Recorder::calls.push_back("awaited @" + std::to_string(engine::Time::frameCount()));
    }
};

class SceneManagerTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        datatest::RegisterDataTestTypes();
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/data");
        Recorder::calls.clear();
    }
    // A persistent object that asks for loads and hears them.
    static Requester& MakeRequester() {
        auto& object = Create("Requester");
        // A single load destroys the objects of the old scene. Without this call the requester
        // would go with them and miss the event it is meant to record.
        engine::World::Get().DontDestroyOnLoad(object);
        return object.AddComponent<Requester>();
    }
};

TEST_F(SceneManagerTest, SingleLoadAskedMidFrameCompletesAtTheEndOfThatFrameInOrder) {
    Requester& requester = MakeRequester();
    // Loads at once, so OrderA is already active when the first frame runs and its objects start
    // in frame 1.
    SceneManager::LoadNow("OrderA", LoadSceneMode::Single);
    std::string activeDuringUpdate;
    requester.onUpdate = [&](Requester&) {
        // Update runs every frame, so this guard keeps the request to a single one, in frame 2.
        if (engine::Time::frameCount() != 2) return;
        SceneManager::LoadScene("OrderB");
        // Read right after the request. If LoadScene switched scenes inside the call, this would
        // already give OrderB.
        activeDuringUpdate = SceneManager::GetActiveScene()->name();
        Recorder::calls.push_back("asked");
    };
    Step(3);
    EXPECT_EQ(activeDuringUpdate, "OrderA");  // never inside the caller
    // A starts in frame 1 and the load is asked for in frame 2. At the end of that frame A is torn
    // down completely before B wakes, and B starts in frame 3.
    EXPECT_EQ(Recorder::calls, (Strings{"A.Awake", "A.OnEnable", "loaded OrderA single", "A.Start",
                                        "asked", "A.OnDisable", "A.OnDestroy", "B.Awake",
                                        "B.OnEnable", "loaded OrderB single", "B.Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "OrderB");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheOldScenesAndTheActiveOne) {
    MakeRequester();
    SceneManager::LoadNow("OrderA", LoadSceneMode::Single);
    SceneManager::LoadScene("OrderB", LoadSceneMode::Additive);
    Step(2);
    // A started in frame 1; B was added at the end of frame 1 and starts in frame 2.
    EXPECT_EQ(Recorder::calls,
              (Strings{"A.Awake", "A.OnEnable", "loaded OrderA single", "A.Start", "B.Awake",
                       "B.OnEnable", "loaded OrderB additive", "B.Start"}));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "OrderA");
    ASSERT_NE(SceneManager::GetSceneByName("OrderB"), nullptr);
    // Objects made later land in the active scene.
    EXPECT_EQ(&Create("Later").scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneManagerTest, AsyncLoadCompletesAtTheEndOfTheNextFrameAndWakesItsWaiter) {
    Requester& requester = MakeRequester();
    // The component comes in as a parameter, so the lambda captures nothing. The waiting routine
    // runs on the persistent requester and so survives the single load it waits for.
    requester.onUpdate = [](Requester& self) {
        if (engine::Time::frameCount() != 1) return;
        engine::AsyncOperation operation = SceneManager::LoadSceneAsync("OrderA");
        Recorder::calls.push_back("asked @1");
        self.StartCoroutine(self.AwaitLoad(operation));
    };
    Step(1);
    // After the frame of the request the scene is not there yet, unlike with LoadScene, which
    // completes in that same frame.
    EXPECT_EQ(SceneManager::GetSceneByName("OrderA"), nullptr);
    Step(2);
    // The load asked for in frame 1 completes at the end of frame 2. In frame 3 the new object
    // starts first and the waiter resumes after it, because routines run after the updates.
    EXPECT_EQ(Recorder::calls, (Strings{"asked @1", "A.Awake", "A.OnEnable", "loaded OrderA single",
                                        "A.Start", "awaited @3"}));
}

TEST_F(SceneManagerTest, PersistentObjectsKeepTheirRoutinesAcrossLoads) {
    Requester& requester = MakeRequester();
    requester.StartCoroutine(requester.Tick());
    SceneManager::LoadScene("OrderA");
    Step(2);
    SceneManager::LoadScene("OrderB");
    Step(2);
    // Two steps of two frames make four ticks, so neither load cost the routine a frame or ran it
    // twice.
    EXPECT_EQ(requester.ticks, 4);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "OrderB");
}

TEST_F(SceneManagerTest, ASceneNotInTheBuildIsAnErrorAndLoadsNothing) {
    SceneManager::LoadNow("OrderA", LoadSceneMode::Single);
    Recorder::calls.clear();
    Requester& requester = MakeRequester();
    SceneManager::LoadScene("Nowhere");
    engine::AsyncOperation operation = SceneManager::LoadSceneAsync("Nowhere");
    // A failed request still hands back a finished operation. If it stayed open, a routine
    // awaiting it would wait forever.
    EXPECT_TRUE(operation.isDone());  // a routine waiting on it goes on
    requester.StartCoroutine(requester.AwaitLoad(operation));
    Step(2);
    // Each of the two requests reports its own error.
    EXPECT_EQ(Errors(), 2u);
    EXPECT_TRUE(engine::Log::CapturedContains(
        "Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "OrderA");
    // The note carries frame 0, so the routine passed its wait inside StartCoroutine, before any
    // frame was run.
    EXPECT_EQ(Recorder::calls.front(), "awaited @0");
}

}  // namespace
