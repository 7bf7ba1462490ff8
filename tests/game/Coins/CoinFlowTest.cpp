// A character's coin producer in play: which pool it spawns from and how often, decided
// by a real character's mood, and the coins that reach the counter and the store.
#include "game/ScriptedPFX/CoinCounterEffect.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameLogic/CharacterBehaviour.h"
#include "game/GameLogic/CharacterStatus.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/LevelStarter.h"
#include "game/GameLogic/LevelWinHandler.h"
#include "game/GameLogic/NegatingStatus.h"
#include "game/GameLogic/ObjectBehaviour.h"
#include "game/UI/UImanager.h"
#include "game/Utils/AmazingPooler.h"
#include "game/Utils/GameStatesManager.h"
#include "tests/game/Coins/CoinAssets.h"

using com::bramvik::game::UImanager;
using engine::Preferences;

namespace {

// Builds a small level by hand, with one character, a slow and a fast coin pool, the producer that
// draws from them and the counter their coins reach, and runs it frame by frame. SetUp leaves the
// level not yet begun and the character unsatisfied. A test then sets the mood with Satisfy,
// starts the level with Begin and lets time pass with Play, which adds to slowSpawns and
// fastSpawns. The expected counts follow from a pause of about 3 s between coins for an
// unsatisfied character and about 1 s for a satisfied one.
constexpr float kFrame = 1.0f / 60;

class CoinFlowTest : public coinstest::CoinTest {
  protected:
    // The stored coins are set before the counter is made, and the producer is switched on only
    // after its pools and character are assigned. A fatal failure in here keeps the test body from
    // running.
    void SetUp() override {
        CoinTest::SetUp();
        Create("States").AddComponent<com::bramvik::template_::GameStatesManager>();
        MakeScoreKeeper();
        MakeEffectCaller();
        handler = &Create("WinHandler").AddComponent<LevelWinHandler>();
        handler->statusField = &Create("Label").AddComponent<engine::Text>();
        handler->slider = &Create("Slider").AddComponent<engine::Slider>();
        handler->sliderFillColor = &Create("Fill").AddComponent<engine::Image>();
        starter = &Create("Starter").AddComponent<LevelStarter>();
        starter->winHandler = handler;
        handler->levelStarter = starter;
        // The balance the later totals build on: three coins saved make 123 and a fourth makes
        // 124.
        Preferences::SetInt("Coins", 120);
        counter = &MakeCounter(*starter);

        pizza.statusID = "Pizza";
        pizza.statusPriority = 1;
        hungry.resourcePath = "Statuses/Hungry";
        hungry.compatibleStatuses = {&pizza};

        engine::SceneObject& chef = Create("Chef");
        auto& volume = chef.AddComponent<engine::SphereCollider>();
        volume.SetIsTrigger(true);
        // Food at x = 0.8 is within this radius of the chef and food at x = 100 is far outside it,
        // which is how Satisfy switches the mood.
        volume.SetRadius(1.5f);
        character = &chef.AddComponent<CharacterBehaviour>();
        character->characterStatus = &hungry;
        engine::Transform& spot = Create("CoinSpot", &chef).transform();
        spot.SetLocalPosition({0, 2, 0});
        slow = &Pool("SlowPool", coinstest::kRisingCoinSlow, spot);
        fast = &Pool("FastPool", coinstest::kRisingCoin, spot);

        // Made inactive so that the effect is first enabled with both pools and the character
        // already set.
        engine::SceneObject& producer = CreateInactive("Producer");
        effect = &producer.AddComponent<CoinCounterEffect>();
        effect->textPoolerSlow = slow;
        effect->textPoolerFast = fast;
        effect->characterBehaviour = character;
        producer.SetActive(true);

        food = &Create("Pizza");
        food->SetLayer(9);
        food->transform().SetPosition({100, 0, 0});
        food->AddComponent<engine::BoxCollider>();
        food->AddComponent<ObjectBehaviour>().negatingStatus = &pizza;
        Step(2);
        ASSERT_EQ(Errors(), 0u);
    }
    // The object stays inactive until the path and the spawn point are set, so the pool first
    // wakes with both in place.
    AmazingPooler& Pool(const std::string& name, const char* path, engine::Transform& spot) {
        engine::SceneObject& object = CreateInactive(name);
        auto& pooler = object.AddComponent<AmazingPooler>();
        pooler.SpawnableObject = path;
        pooler.SpawnPosition = &spot;
        pooler.ShowExcessionWarnings = true;
        object.SetActive(true);
        return pooler;
    }
    // Moves the food, gives the mood three frames to follow and checks that it did. Once the level
    // has begun these frames use up about 0.05 s of play, and spawns in them are not counted
    // because they do not go through Play.
    void Satisfy(bool satisfied) {
        food->transform().SetPosition(satisfied ? glm::vec3(0.8f, 0, 0) : glm::vec3(100, 0, 0));
        Step(3);
        ASSERT_EQ(character->satisfied(), satisfied);
    }
    void Begin() {
        starter->BeginLevel();
        handler->shouldWatch = false;  // one happy character would win the level at once
    }
    // Runs frames for about `seconds`, counting each copy of a pool that comes into use.
    void Play(float seconds) {
        // Play(kFrame) runs exactly one frame, since t then equals the limit.
        for (float t = 0; t < seconds; t += kFrame) {
            // A spawn shows as a copy that was off before the frame and on after it, so a coin
            // still rising from an earlier spawn is not counted twice. The lists are compared by
            // index, so the pools must keep their size during the frame.
            std::vector<bool> before = ActiveFlags();
            Step(1, kFrame);
            std::vector<bool> after = ActiveFlags();
            for (std::size_t i = 0; i < after.size(); ++i) {
                if (after[i] && !before[i])
                    (i < slow->PoolContents.size() ? slowSpawns : fastSpawns)++;
            }
        }
    }
    // The slow pool's flags come first: with 5 slow copies, indices 0 to 4 are slow and 5 onwards
    // are fast. Play relies on this order.
    std::vector<bool> ActiveFlags() const {
        std::vector<bool> flags;
        for (const AmazingPooler* pool : {slow, fast})
            for (const auto& copy : pool->PoolContents)
                flags.push_back(copy->activeSelf());
        return flags;
    }

    // The components keep the addresses of these two statuses, so they live in the fixture and not
    // in SetUp.
    NegatingStatus pizza;
    CharacterStatus hungry;
    LevelWinHandler* handler = nullptr;
    LevelStarter* starter = nullptr;
    CoinCounter* counter = nullptr;
    CharacterBehaviour* character = nullptr;
    AmazingPooler* slow = nullptr;
    AmazingPooler* fast = nullptr;
    CoinCounterEffect* effect = nullptr;
    engine::SceneObject* food = nullptr;
    int slowSpawns = 0;
    int fastSpawns = 0;
};

TEST_F(CoinFlowTest, NothingIsProducedBeforeTheLevelBegins) {
    EXPECT_TRUE(effect->active());
    // Longer than either pause, so a producer that did not wait for the level would have spawned
    // by now.
    Play(5);
    EXPECT_EQ(slowSpawns + fastSpawns, 0);
    // Making the pools switched every copy on and off at once: no coin from that.
    EXPECT_EQ(counter->levelCoins(), 0);
    EXPECT_EQ(pops, 0);
}

TEST_F(CoinFlowTest, TheMoodAtEachSpawnPicksThePoolAndThePause) {
    struct Case {
        bool satisfied;
        int slow, fast;  // spawns in 10 s of play
    };
    // Unsatisfied, coins come at about 0, 3, 6 and 9 s, which makes 4; satisfied, at about 0, 1, 2
    // and so on up to 9 s, which makes 10.
    const Case cases[] = {{false, 4, 0}, {true, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.satisfied ? "satisfied" : "unsatisfied");
        Satisfy(c.satisfied);
        if (!starter->began()) Begin();
        // In the second case the level is already running and the counts still hold the first
        // case's spawns.
        slowSpawns = fastSpawns = 0;
        effect->gameObject().SetActive(false);  // a fresh start for the second case
        effect->gameObject().SetActive(true);
        Play(kFrame);  // the first frame of play spawns at once
        EXPECT_EQ(slowSpawns + fastSpawns, 1);
        EXPECT_TRUE(effect->coolingDown());
        Play(10 - kFrame);
        EXPECT_EQ(slowSpawns, c.slow);
        EXPECT_EQ(fastSpawns, c.fast);
    }
    EXPECT_EQ(Warnings() + Errors(), 0u);
}

TEST_F(CoinFlowTest, TurningHappyDuringASlowPauseWaitsForThatPauseToEnd) {
    Begin();
    Play(kFrame);
    ASSERT_EQ(slowSpawns, 1);
    Satisfy(true);
    Play(2.8f);  // ~2.85 s into the slow pause
    EXPECT_EQ(slowSpawns + fastSpawns, 1);
    // Reaches about 3.15 s, past the slow pause. The mood is read again at the spawn, so this coin
    // comes from the fast pool.
    Play(0.3f);
    EXPECT_EQ(slowSpawns, 1);
    EXPECT_EQ(fastSpawns, 1);
    Play(1.1f);  // and from then on at the fast pace
    EXPECT_EQ(fastSpawns, 2);
}

TEST_F(CoinFlowTest, APauseCutShortBySwitchingOffDoesNotHoldTheNextCoinBack) {
    Begin();
    Play(0.5f);
    ASSERT_EQ(slowSpawns, 1);
    effect->gameObject().SetActive(false);
    Play(0.1f);
    effect->gameObject().SetActive(true);
    // Only about 0.6 s after the first coin, so this frame can spawn only if switching off cleared
    // the 3 s pause.
    Play(kFrame);
    EXPECT_EQ(slowSpawns, 2);
}

TEST_F(CoinFlowTest, TheLevelsCoinsReachTheStoreAndTheLateOnesOnlyWhenTheCounterGoes) {
    Satisfy(true);
    Begin();
    Play(3.5f);  // coins at 0, ~1, ~2 and ~3 s; each lands 0.75 s after it set off
    EXPECT_EQ(fastSpawns, 4);
    // Three coins have landed, at about 0.75, 1.75 and 2.75 s; the fourth is due at about 3.75 s
    // and is still on its way.
    EXPECT_EQ(counter->levelCoins(), 3);
    EXPECT_EQ(pops, 3);

    starter->EndLevel(100);  // the win screen stays out of this
    Play(kFrame);
    EXPECT_TRUE(counter->coinSaved());
    EXPECT_EQ(Preferences::GetInt("Coins"), 123);
    EXPECT_EQ(UImanager::GetCurrentScore(), 3);

    Play(5);  // no more spawns once ended; the last coin still lands
    EXPECT_EQ(fastSpawns, 4);
    EXPECT_EQ(counter->levelCoins(), 4);
    EXPECT_EQ(counter->coinField->text, "124");
    // The late coin shows in the counter's text, but the store keeps the total saved at the end of
    // the level.
    EXPECT_EQ(Preferences::GetInt("Coins"), 123);

    // Destroying the counter stores the coin that landed after the save, while the score stays at
    // the three reported earlier.
    engine::Component::Destroy(counter->gameObject());
    Step(1);
    EXPECT_EQ(Preferences::GetInt("Coins"), 124);
    EXPECT_EQ(UImanager::GetCurrentScore(), 3);
    EXPECT_EQ(Warnings() + Errors(), 0u);
}

}  // namespace
