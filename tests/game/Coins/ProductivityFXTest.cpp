// The rising coin: rise, shrink, one coin counted, back into the pool; nothing counted
// when it is switched off on the way.
#include "game/ScriptedPFX/ProductivityFX.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/GameVariables.h"
#include "game/GameLogic/LevelStarter.h"
#include "tests/game/Coins/CoinAssets.h"

using coinstest::kRiseFast;
using coinstest::kRiseFastDuration;
using coinstest::kRiseSlow;
using coinstest::kRiseSlowDuration;
using coinstest::kShrinkDuration;

namespace {

// Enables a single rising coin without a pool or a producer and steps it through its life,
// checking position, size, tweens and the counter on the way. Effect plays the part of the pool:
// it places an inactive object, sets its flag and switches it on. RunUntilOff then steps until the
// effect switches itself off. The counter made in SetUp is shared by the cases of a test, so its
// total carries over from one case to the next.
constexpr float kFrame = 0.05f;

class ProductivityFXTest : public coinstest::CoinTest {
  protected:
    void SetUp() override {
        CoinTest::SetUp();
        MakeEffectCaller();
        starter = &Create("Starter").AddComponent<LevelStarter>();
        counter = &MakeCounter(*starter);
    }
    // An effect placed at `at`, then enabled, as its pool spawns it.
    ProductivityFX& Effect(glm::vec3 at, bool loseFX = false) {
        engine::SceneObject& object = CreateInactive("Coin");
        object.transform().SetPosition(at);
        auto& effect = object.AddComponent<ProductivityFX>();
        // Set before the object is switched on, because the effect chooses its rise as it is
        // enabled.
        effect.loseFX = loseFX;
        object.SetActive(true);
        return effect;
    }
    static glm::vec3 At(const ProductivityFX& effect) { return effect.transform().position(); }
    static glm::vec3 Size(const ProductivityFX& effect) { return effect.transform().localScale(); }
    // Frames until the effect is off (at most 100); the frames it took.
    static int RunUntilOff(const ProductivityFX& effect) {
        int frames = 0;
        // The cap of 100 frames, 5 s of play, makes an effect that never switches off fail its
        // checks instead of hanging the test.
        while (effect.gameObject().activeSelf() && frames < 100) {
            Step(1, kFrame);
            frames++;
        }
        return frames;
    }

    LevelStarter* starter = nullptr;
    CoinCounter* counter = nullptr;
};

TEST_F(ProductivityFXTest, ItRisesThenShrinksThenCountsOneCoinAndSwitchesOff) {
    ProductivityFX& effect = Effect({0, 2, 0});
    EXPECT_EQ(effect.sceneCoinCounter(), counter);
    Step(6, kFrame);  // about half the rise
    EXPECT_GT(At(effect).y, 2.2f);
    EXPECT_LT(At(effect).y, 3.3f);
    // The shrink waits for the rise to finish, so the size is still exactly 1 here.
    EXPECT_EQ(Size(effect), glm::vec3(1));
    // 13 frames in all, or 0.65 s. The switched-off test uses the same count for its shrinking
    // case.
    Step(7, kFrame);  // at the top, shrinking
    EXPECT_EQ(At(effect), glm::vec3(0, 2 + kRiseFast, 0));
    EXPECT_LT(Size(effect).x, 1);
    EXPECT_GT(Size(effect).x, 0);
    EXPECT_EQ(counter->levelCoins(), 0);  // only once it has shrunk

    RunUntilOff(effect);
    EXPECT_FALSE(effect.gameObject().activeSelf());
    // The size is left at 0 when the effect goes back, so the next enable has to restore it.
    EXPECT_EQ(Size(effect), glm::vec3(0));
    EXPECT_EQ(At(effect), glm::vec3(0, 2 + kRiseFast, 0));
    EXPECT_EQ(counter->levelCoins(), 1);
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ProductivityFXTest, TheFlagPicksTheSlowOrFastRiseAndBothShrinkAlike) {
    GameVariables& settings = *GameVariables::Default();
    struct Case {
        bool loseFX;
        const EffectSetting* rise;
        float height, duration;
    };
    const Case cases[] = {
        {false, &settings.riseFXFast, kRiseFast, kRiseFastDuration},
        {true, &settings.riseFXSlow, kRiseSlow, kRiseSlowDuration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loseFX ? "slow" : "fast");
        // The counter also holds the coins of earlier cases, so each case checks for one more than
        // it found.
        const int coins = counter->levelCoins();
        ProductivityFX& effect = Effect({1, 0, 0}, c.loseFX);
        // Compares addresses: the effect must point at the setting inside GameVariables itself. No
        // frame has run yet, so the choice was made on enabling.
        EXPECT_EQ(effect.effectSetting(), c.rise);
        // Rise and shrink, give or take the frame each tween waits before it starts.
        const int frames = static_cast<int>(std::lround((c.duration + kShrinkDuration) / kFrame));
        const int took = RunUntilOff(effect);
        EXPECT_GE(took, frames);
        EXPECT_LE(took, frames + 2);
        EXPECT_EQ(At(effect), glm::vec3(1, c.height, 0));
        EXPECT_EQ(counter->levelCoins(), coins + 1);
    }
}

TEST_F(ProductivityFXTest, EnabledAgainAShrunkEffectStartsOverAtFullSize) {
    ProductivityFX& effect = Effect({0, 0, 0});
    RunUntilOff(effect);
    ASSERT_EQ(Size(effect), glm::vec3(0));
    // Neither the first start nor the top of the first rise. Ending at -1 + kRiseFast shows that
    // the second rise is measured from where the effect stands when enabled.
    effect.transform().SetPosition({0, -1, 0});
    effect.gameObject().SetActive(true);
    EXPECT_EQ(Size(effect), glm::vec3(1));
    RunUntilOff(effect);
    EXPECT_EQ(At(effect), glm::vec3(0, -1 + kRiseFast, 0));
    EXPECT_EQ(counter->levelCoins(), 2);
}

TEST_F(ProductivityFXTest, SwitchedOffOnTheWayItCountsNothingAndStopsMoving) {
    struct Case {
        const char* name;
        int frames;  // before it is switched off
    };
    // 4 frames is before the halfway point of the rise, 13 is in the shrink, and 0 switches the
    // effect off before any frame has run.
    const Case cases[] = {{"rising", 4}, {"shrinking", 13}, {"at once", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductivityFX& effect = Effect({0, 0, 0});
        Step(c.frames, kFrame);
        effect.gameObject().SetActive(false);
        EXPECT_FALSE(effect.tweenObj());
        EXPECT_FALSE(effect.tweenObj2());
        EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
        const glm::vec3 at = At(effect), size = Size(effect);
        // Two seconds in which a tween that was still running would move or resize the effect, or
        // count a coin.
        Step(40, kFrame);
        EXPECT_EQ(At(effect), at);
        EXPECT_EQ(Size(effect), size);
        // Still 0 after all three cases, which share this counter.
        EXPECT_EQ(counter->levelCoins(), 0);
    }
}

TEST_F(ProductivityFXTest, ACounterMadeLaterIsFoundWhenTheEffectIsEnabledAgain) {
    // Destroyed at once, so the effect enabled on the next line finds no counter.
    engine::Component::DestroyImmediate(counter->gameObject());
    ProductivityFX& effect = Effect({0, 0, 0});
    EXPECT_EQ(effect.sceneCoinCounter(), nullptr);
    // The counter is looked up on enabling, so the effect has to go off and on again to find the
    // new one.
    effect.gameObject().SetActive(false);
    CoinCounter& later = MakeCounter(*starter);
    effect.gameObject().SetActive(true);
    EXPECT_EQ(effect.sceneCoinCounter(), &later);
    RunUntilOff(effect);
    EXPECT_EQ(later.levelCoins(), 1);
}

}  // namespace
