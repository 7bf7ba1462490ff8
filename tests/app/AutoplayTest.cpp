// The puzzle read from a real level, and the autoplayer playing it through the input path:
// on its own, through the headless runner, recorded and replayed, and through the whole
// game from its boot scene when that content is there.
#include "autoplay/Autoplayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autoplay/LevelPuzzle.h"
#include "autoplay/PuzzleSolver.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scenes/SceneManager.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/GameVariables.h"
#include "game/RegisterGame.h"
#include "game/Utils/InputManager.h"
#include "tests/app/InProcessRun.h"
#include "tests/app/TempFolder.h"
#include "tests/testkit/SceneTest.h"

using apptest::AutoplayOptions;
using apptest::RunInProcess;
using nlohmann::json;
using Contact = LevelPuzzle::Contact;
using Outcome = LevelPuzzle::Outcome;

namespace {

// Loads FixtureLevel for each test and finds scene roots and puzzle items by name, so tests do not
// depend on the order of either list.
class FixtureLevelPuzzleTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        // Set before the load, so the level's objects come up with it already false.
        GameVariables::Default()->fromLoader = false;
        engine::SceneManager::LoadNow("FixtureLevel", engine::LoadSceneMode::Single);
    }
    // Throws when no root has the name, so a renamed object ends the test with a message instead
    // of a null dereference.
    static engine::SceneObject& Root(const std::string& name) {
        for (auto* root : engine::SceneManager::GetActiveScene()->roots())
            if (root->gameObject().name == name) return root->gameObject();
        throw std::runtime_error("no " + name);
    }
    // Gives the index into items(), or -1 for an unknown name; check it before indexing with it.
    static int ItemNamed(const LevelPuzzle& puzzle, const std::string& name) {
        for (std::size_t i = 0; i < puzzle.items().size(); ++i)
            if (puzzle.items()[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

// Compares the model's verdict on each character in the start placement with what the running
// character itself reports, then checks the solver's answers for the same placement.
TEST_F(FixtureLevelPuzzleTest, ModelAgreesWithTheCharactersAndNeedsTwoDrags) {
    Step(5);
    const LevelPuzzle puzzle = LevelPuzzle::FromWorld();
    EXPECT_EQ(puzzle.gridCount(), 1);
    EXPECT_EQ(puzzle.points().size(), 15u);
    ASSERT_EQ(puzzle.characterItems().size(), 3u);
    EXPECT_EQ(puzzle.objectItems().size(), 5u);
    for (std::size_t c = 0; c < puzzle.characterItems().size(); ++c) {
        // Two numberings meet here: c is a position in the character list, which Evaluate takes,
        // while the entry stored there is an index into items().
        const std::string& name = puzzle.items()[puzzle.characterItems()[c]].name;
        SCOPED_TRACE(name);
        const bool happy = Root(name).GetComponent<CharacterBehaviour>()->satisfied();
        EXPECT_EQ(puzzle.Evaluate(puzzle.start(), static_cast<int>(c)),
                  happy ? Outcome::Satisfied : Outcome::Unsatisfied);
    }
    EXPECT_FALSE(PuzzleSolver::WonAtStart(puzzle));
    // With no win at the start and no single drag that wins, two drags is the least a plan can
    // have, so the count below also shows that the solver wastes none.
    EXPECT_TRUE(PuzzleSolver::WinningDrags(puzzle, puzzle.start()).empty());
    const PuzzleSolver::Plan plan = PuzzleSolver::Solve(puzzle);
    ASSERT_TRUE(plan.solved);
    EXPECT_EQ(plan.drags.size(), 2u);
}

struct Reach {
    float beyondTouch;  // sphere radius minus the distance at which it touches the heater
    Contact expected;
};

// Tries four radii around the touch, each on a freshly loaded level. With beyondTouch 0.2 the
// radius is 1.8, which reaches 0.2 into the heater's box, so the contact must be In; with -0.2 it
// is 1.4, which falls short, so it must be Out. Half a margin to either side of 1.6 must be
// Uncertain.
TEST_F(FixtureLevelPuzzleTest, ContactsComeFromTheColliderShapesWithAMarginAtTheTouch) {
    // Frost stands 2 units in front of the heater, whose box is 0.8 wide: the volume touches
    // it at a radius of 1.6. The physics, stepped, must agree wherever the model is sure.
    for (const Reach& reach :
         {Reach{-0.2f, Contact::Out}, Reach{-0.5f * LevelPuzzle::touchMargin, Contact::Uncertain},
          Reach{0.5f * LevelPuzzle::touchMargin, Contact::Uncertain}, Reach{0.2f, Contact::In}}) {
        SCOPED_TRACE(reach.beyondTouch);
        // The framework calls SetUp once per test, so later radii need the reset and reload by
        // hand; otherwise each would start from the scene the previous one had changed.
        testkit::ResetEverything();
        SetUp();
        // Changed before the steps and before FromWorld, so the physics and the model both work
        // from the same radius.
        Root("Frost").GetComponent<engine::SphereCollider>()->SetRadius(1.6f + reach.beyondTouch);
        Step(5);
        const LevelPuzzle puzzle = LevelPuzzle::FromWorld();
        const int frostItem = ItemNamed(puzzle, "Frost");
        const int heaterItem = ItemNamed(puzzle, "Heater");
        ASSERT_GE(frostItem, 0);
        ASSERT_GE(heaterItem, 0);
        const Contact contact =
            puzzle.contact(puzzle.items()[frostItem].character, puzzle.start()[frostItem],
                           puzzle.items()[heaterItem].object, puzzle.start()[heaterItem]);
        EXPECT_EQ(contact, reach.expected);
        if (contact != Contact::Uncertain) {
            // The heater alone decides Frost's mood here, so Out has to mean unsatisfied just as
            // In means satisfied.
            EXPECT_EQ(Root("Frost").GetComponent<CharacterBehaviour>()->satisfied(),
                      contact == Contact::In);
        }
    }
}

// Runs for 300 frames so that a warning repeated on later frames would push the count past one.
TEST_F(FixtureLevelPuzzleTest, UnwinnableLevelGetsOneWarningAndNoDrags) {
    // Removed before the player's first frame, so it never sees the level in its winnable form.
    engine::World::Get().Destroy(Root("Pizza"));  // nothing left that feeds the chef
    Autoplayer player;
    for (int frame = 0; frame < 300; ++frame) {
        player.WriteFrame(frame);
        Step();
    }
    EXPECT_EQ(player.dragsMade(), 0);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("autoplay: no sequence of drags wins this level",
                                              engine::LogLevel::Warning));
    EXPECT_EQ(Errors(), 0u);
}

// Watches the gate on both sides of every step, to tell a finger that was down when the gate
// closed from one still down in a later frame.
TEST_F(FixtureLevelPuzzleTest, LetsGoAtOnceWhenTheLevelEndsUnderTheFinger) {
    // The last drag lifts the radio out of the sleeper's volume: the level is won, and the
    // gate closed, while the finger is still down.
    Autoplayer player;
    bool closedWhileHeld = false;
    int heldAfterClose = 0;
    // The frame limit makes a player that never wins fail the levelsWon check below instead of
    // looping for ever.
    for (int frame = 0; frame < 400 && player.levelsWon() == 0; ++frame) {
        // Read before the player writes, because this is the gate as the previous step left it,
        // which is all the player can react to in this frame.
        const bool gateWasOpen = InputManager::active();
        player.WriteFrame(frame);
        const bool held = engine::Input::frame().primaryHeld;
        // A frame that began with the gate closed must not hold the finger down; even one such
        // frame fails the test.
        if (!gateWasOpen && held) ++heldAfterClose;
        Step();
        // Shows that the step itself closed the gate during a held frame. Without this check, a
        // level that ended after the release would leave heldAfterClose at 0 and prove nothing.
        if (gateWasOpen && !InputManager::active() && engine::Input::frame().primaryHeld)
            closedWhileHeld = true;
    }
    EXPECT_EQ(player.levelsWon(), 1);
    EXPECT_TRUE(closedWhileHeld);
    EXPECT_EQ(heldAfterClose, 0);
    EXPECT_EQ(Warnings(), 0u);
}

class AutoplayRunTest : public testkit::SceneTest {};

// Checks the end of the run through its summary alone, since the game is played entirely inside
// RunInProcess.
TEST_F(AutoplayRunTest, WinsTheFixtureLevelAndStopsAtItsWinScreen) {
    const apptest::RunOutcome run = RunInProcess(AutoplayOptions("FixtureLevel", 1));
    ASSERT_EQ(run.code, 0) << run.err;
    const json& summary = run.summary;
    EXPECT_EQ(summary["levelsWon"], 1);
    EXPECT_EQ(summary["state"], "gameOver");
    EXPECT_EQ(summary["errors"], 0);
    EXPECT_EQ(summary["warnings"], 0);
    EXPECT_EQ(summary["satisfiedCharacters"], json({"Chef", "Dozy", "Frost"}));
    EXPECT_EQ(summary["currentLevel"], 1);
    // Compares the reported coins with the stored ones instead of a fixed number, so the check
    // survives a change in what the level pays.
    EXPECT_EQ(summary["coins"], summary["prefs"]["Coins"]);
    EXPECT_EQ(summary["adsShown"], 0);
    // Stopped at the win screen, long before the frame limit.
    EXPECT_LT(summary["frames"].get<int>(), 1000);
}

// Plays once with recording on, then replays the file. The second set of options names no scene,
// seed or autoplayer, so the recording has to bring whatever the run needs.
TEST_F(AutoplayRunTest, RecordedAutoplayReplaysToTheSameEnd) {
    apptest::TempFolder folder;
    RunnerOptions record = AutoplayOptions("FixtureLevel", 1);
    record.record = folder.path() / "run.json";
    const apptest::RunOutcome played = RunInProcess(record);
    ASSERT_EQ(played.code, 0) << played.err;

    // Clears what the first run left in the process, so the replay cannot match merely by carrying
    // on from it.
    testkit::ResetEverything();
    RunnerOptions replay;
    replay.headless = true;
    replay.replay = *record.record;
    replay.summary = true;
    const apptest::RunOutcome again = RunInProcess(replay);
    ASSERT_EQ(again.code, 0) << again.err;
    for (const char* field : {"frames", "state", "occupiedPoints", "satisfiedCharacters", "prefs",
                              "errors", "levelsWon", "coins", "currentLevel"})
        EXPECT_EQ(again.summary[field], played.summary[field]) << field;
}

// Goes through the boot scene rather than straight to a level, once ending before an advert is due
// and once after the autoplayer has had to get past one.
TEST_F(AutoplayRunTest, PlaysThroughTheGameFromItsBootSceneClosingTheAdvert) {
    if (!std::filesystem::exists(engine::Resources::AssetsRoot() / "Scenes/Boot.json"))
        GTEST_SKIP() << "the game's boot scene is not in the assets yet";
    // Two levels won; the third is reached through the first advert (every second load).
    struct Goal {
        int levels;
        int ads;
    };
    for (const Goal goal : {Goal{2, 0}, Goal{3, 1}}) {
        SCOPED_TRACE(goal.levels);
        // Each goal starts from a reset state, which is why currentLevel ends equal to the levels
        // won in that run alone.
        testkit::ResetEverything();
        RunnerOptions options = AutoplayOptions(RunnerOptions::bootScene, goal.levels);
        const apptest::RunOutcome run = RunInProcess(options);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.summary["levelsWon"], goal.levels);
        EXPECT_EQ(run.summary["currentLevel"], goal.levels);
        EXPECT_EQ(run.summary["adsShown"], goal.ads);
        EXPECT_EQ(run.summary["state"], "gameOver");
        EXPECT_EQ(run.summary["errors"], 0);
        EXPECT_EQ(run.summary["warnings"], 0);
    }
}

}  // namespace
