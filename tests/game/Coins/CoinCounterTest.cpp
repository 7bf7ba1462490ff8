// The coin counter: showing and counting coins, the save at the end of the level, the
// loads after scene loads, and the coins that land after the save.
#include "game/GameLogic/CoinCounter.h"

#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/UI/UImanager.h"
#include "game/Utils/GameStatesManager.h"
#include "tests/game/Coins/CoinAssets.h"

using com::bramvik::game::UImanager;
using engine::Preferences;
using Strings = std::vector<std::string>;

namespace {

// Counters are made in the tests and not in SetUp, since the stored total has to be in place
// before a counter wakes and reads it.
class CoinCounterTest : public coinstest::CoinTest {
  protected:
    void SetUp() override {
        CoinTest::SetUp();
        Create("States").AddComponent<com::bramvik::template_::GameStatesManager>();
        MakeScoreKeeper();
        MakeEffectCaller();
        starter = &Create("Starter").AddComponent<LevelStarter>();
    }
    // The default of -1 tells a missing key from a stored 0.
    static int Stored() { return Preferences::GetInt("Coins", -1); }
    static int Score() { return UImanager::GetCurrentScore(); }
    // Raises the notice by hand for the scene that is already active, so listeners run without a
    // scene being loaded.
    static void LoadNotice() {
        engine::SceneManager::sceneLoaded.Invoke(*engine::SceneManager::GetActiveScene(),
                                                 engine::LoadSceneMode::Additive);
    }

    LevelStarter* starter = nullptr;
};

TEST_F(CoinCounterTest, CoinsAreShownInTurnAndSavedOnTheFrameAfterTheLevelEnds) {
    Preferences::SetInt("Coins", 120);
    CoinCounter& counter = MakeCounter(*starter);
    EXPECT_EQ(Shown(counter), "120");
    Strings shown;
    for (int i = 0; i < 3; ++i) {
        counter.PlusOne();
        shown.push_back(Shown(counter));
    }
    EXPECT_EQ(shown, (Strings{"121", "122", "123"}));
    EXPECT_EQ(pops, 3);
    EXPECT_EQ(counter.levelCoins(), 3);
    Step(5);
    EXPECT_EQ(Stored(), 120);  // nothing before the level ends
    EXPECT_FALSE(counter.coinSaved());

    // Ending the level does not store anything by itself. The total is still 120 here and becomes
    // 123 on the next frame, when the score also receives the level's 3 coins.
    starter->EndLevel(10);
    EXPECT_EQ(Stored(), 120);
    Step(1);
    EXPECT_TRUE(counter.coinSaved());
    EXPECT_EQ(Stored(), 123);
    EXPECT_EQ(Score(), 3);
    Step(5);
    EXPECT_EQ(Score(), 3);  // saved once
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(CoinCounterTest, ALevelEndingBeforeAnyCoinSavesTheTotalAsItWas) {
    struct Case {
        int stored;  // -1: none stored yet
        int saved;
        std::string shown;
    };
    // With no key the counter starts from 0, and the save then writes that 0, so the key exists
    // afterwards.
    const Case cases[] = {{120, 120, "120"}, {-1, 0, "0"}};
    for (const Case& c : cases) {
        Preferences::DeleteKey("Coins");
        if (c.stored >= 0) Preferences::SetInt("Coins", c.stored);
        CoinCounter& counter = MakeCounter(*starter);
        EXPECT_EQ(Shown(counter), c.shown);
        starter->EndLevel(10);
        Step(1);
        EXPECT_EQ(Stored(), c.saved);
        EXPECT_EQ(Score(), 0);
        // Gone at once, so that the old counter cannot react when the next case changes the total
        // and ends the level on the same starter.
        engine::Component::DestroyImmediate(counter.gameObject());
    }
}

TEST_F(CoinCounterTest, CoinsAfterTheSaveAreShownAndKeptWhenTheCounterGoes) {
    struct Case {
        const char* name;
        int after;            // coins counted after the save
        int storedMeanwhile;  // written by someone else after the save; -1: nothing
        int storedAtEnd;
    };
    // In the first row 120 + 3 is saved as 123, and the 2 late coins make it 125 when the counter
    // goes. In the second there are no late coins, so the 50 written meanwhile must survive. In
    // the third, after is -1, which skips the save, and the 3 coins are never stored.
    const Case cases[] = {
        {"grown", 2, -1, 125},
        {"not grown: left alone", 0, 50, 50},
        {"not stored before", -1, -1, 120},  // never saved: the counter stores nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::SetInt("Coins", 120);
        // The score keeper is shared by the cases, so the last case's score has to be cleared.
        UImanager::instance.get()->score = 0;
        CoinCounter& counter = MakeCounter(*starter);
        for (int i = 0; i < 3; ++i)
            counter.PlusOne();
        if (c.after >= 0) counter.SaveCoins();
        for (int i = 0; i < c.after; ++i)
            counter.PlusOne();
        if (c.after > 0) {
            EXPECT_EQ(Shown(counter), std::to_string(123 + c.after));
            EXPECT_EQ(counter.levelCoins(), 3 + c.after);
            EXPECT_EQ(Stored(), 123);  // not at once
        }
        if (c.storedMeanwhile >= 0) Preferences::SetInt("Coins", c.storedMeanwhile);
        // Unlike DestroyImmediate this waits for the frame, so the late coins are looked for only
        // after the step.
        engine::Component::Destroy(counter.gameObject());
        Step(1);
        EXPECT_EQ(Stored(), c.storedAtEnd);
        EXPECT_EQ(Score(), c.after >= 0 ? 3 : 0);  // the score never takes the late coins
    }
}

TEST_F(CoinCounterTest, ThroughTheLoaderTheTotalLoadsAtEverySceneLoad) {
    // Set before the counter is made, since it decides on waking whether to load the total or wait
    // for a notice.
    GameVariables::Default()->fromLoader = true;
    Preferences::SetInt("Coins", 120);
    // Others may be listening already, so the test goes by the difference and not by a fixed
    // count.
    const std::size_t listeners = engine::SceneManager::sceneLoaded.count();
    CoinCounter& counter = MakeCounter(*starter);
    EXPECT_EQ(engine::SceneManager::sceneLoaded.count(), listeners + 1);
    EXPECT_EQ(counter.currentCoinCount(), 0);  // not yet
    EXPECT_EQ(Shown(counter), "");

    LoadNotice();
    EXPECT_EQ(Shown(counter), "120");
    counter.PlusOne();
    EXPECT_EQ(Shown(counter), "121");
    Preferences::SetInt("Coins", 200);
    // The load replaces the shown total instead of adding to it: 121 becomes 200, not 201, while
    // the level's own count stays at 1.
    LoadNotice();
    EXPECT_EQ(Shown(counter), "200");
    EXPECT_EQ(counter.levelCoins(), 1);  // kept across loads

    engine::Component::Destroy(counter.gameObject());
    Step(1);
    EXPECT_EQ(engine::SceneManager::sceneLoaded.count(), listeners);
    // The counter is destroyed by now; a listener left behind would be called on it here.
    LoadNotice();
    EXPECT_EQ(Warnings() + Errors(), 0u);  // nothing left listening
}

// Rests on fromLoader being false, as the settings asset has it. The total is read once, on
// waking, so the later 70 is not picked up.
TEST_F(CoinCounterTest, OffTheLoaderSceneLoadsLeaveTheTotalAlone) {
    Preferences::SetInt("Coins", 7);
    CoinCounter& counter = MakeCounter(*starter);
    Preferences::SetInt("Coins", 70);
    LoadNotice();
    EXPECT_EQ(Shown(counter), "7");
}

}  // namespace
