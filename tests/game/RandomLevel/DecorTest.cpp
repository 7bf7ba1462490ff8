// The decor randomizer's choices on small fixtures: which child is shown, which spot the
// object moves to, its heading, and what an entry that cannot draw does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/GameLogic/BlockDecorRandomizer.h"
#include "game/GameLogic/DecorData.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::SceneObject;

class DecorTest : public testkit::SceneTest {
  protected:
    // A decor object with children A, B, C (A on, B and C on too) and spots P, Q, R.
    DecorData MakeEntry() {
        SceneObject& decor = Create("Lamp");
        DecorData entry;
        entry.objectToRandomize = &decor.transform();
        for (const char* name : {"A", "B", "C"})
            entry.objectChildren.emplace_back(&Create(name, &decor));
        float x = 0;
        for (const char* name : {"P", "Q", "R"}) {
            SceneObject& spot = Create(name);
            spot.transform().SetPosition({x += 10, 0, 0});
            entry.positions.emplace_back(&spot.transform());
        }
        return entry;
    }
    // Which children are on, as "A", "AB", "" ...
    static std::string Shown(const DecorData& entry) {
        std::string on;
        for (const auto& child : entry.objectChildren)
            if (child->activeSelf()) on += child->name;
        return on;
    }
};

TEST_F(DecorTest, TheChildChoiceNeverShowsTheLastChild) {
    struct Case {
        bool sometimesDisableAll;
        bool firstOnBefore;
        std::set<std::string> possible;
    };
    const Case cases[] = {
        {false, true, {"A", "AB"}},     // A keeps its state when B is chosen
        {false, false, {"A", "B"}},     // switched off before, A stays off when B is chosen
        {true, false, {"A", "B", ""}},  // sometimes nothing at all
    };
    for (const Case& c : cases) {
        std::map<std::string, int> seen;
        for (int run = 0; run < 500; ++run) {
            DecorData entry = MakeEntry();
            entry.randomizeChild = true;
            entry.sometimesDisableAll = c.sometimesDisableAll;
            entry.objectChildren[0]->SetActive(c.firstOnBefore);
            entry.PerformRandomization();
            seen[Shown(entry)]++;
        }
        std::set<std::string> kinds;
        for (const auto& [shown, count] : seen)
            kinds.insert(shown);
        EXPECT_EQ(kinds, c.possible);
        if (c.sometimesDisableAll) {
            EXPECT_NEAR(seen[""] / 500.0, 0.4, 0.07);
        }
    }
}

TEST_F(DecorTest, TheSpotChoiceNeverTakesTheLastSpotAndOneSpotIsAlwaysTaken) {
    std::set<float> xs;
    for (int run = 0; run < 200; ++run) {
        DecorData entry = MakeEntry();
        entry.randomizePosition = true;
        entry.PerformRandomization();
        xs.insert(entry.objectToRandomize->position().x);
    }
    EXPECT_EQ(xs, (std::set<float>{10, 20}));
    DecorData one = MakeEntry();
    one.positions.resize(1);
    one.randomizePosition = true;
    one.PerformRandomization();
    EXPECT_EQ(one.objectToRandomize->position(), glm::vec3(10, 0, 0));
}

TEST_F(DecorTest, TheHeadingCoversItsRangeAndDropsAnyTilt) {
    float lowest = 360, highest = 0;
    for (int run = 0; run < 300; ++run) {
        DecorData entry = MakeEntry();
        entry.objectToRandomize->SetEulerAngles({20, 0, 30});
        entry.randomizeRotation = true;
        entry.randomRotationRange = {0, 360};
        entry.PerformRandomization();
        const glm::quat rotation = entry.objectToRandomize->rotation();
        // Only a turn about the vertical axis is left: the up axis still points up.
        EXPECT_NEAR(glm::dot(rotation * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1, 1e-4);
        const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
        float angle = glm::degrees(std::atan2(forward.x, forward.z));
        if (angle < 0) angle += 360;
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
    }
    EXPECT_LT(lowest, 10);
    EXPECT_GT(highest, 350);
}

TEST_F(DecorTest, AnEntryWithoutAnObjectChangesNothingAndDrawsNothing) {
    DecorData entry = MakeEntry();
    entry.objectToRandomize = nullptr;
    entry.randomizeChild = entry.randomizePosition = entry.randomizeRotation = true;
    engine::Random::Seed(5);
    entry.PerformRandomization();
    const int next = engine::Random::Range(0, 1000000);
    engine::Random::Seed(5);
    EXPECT_EQ(engine::Random::Range(0, 1000000), next);
    EXPECT_EQ(Shown(entry), "ABC");
}

TEST_F(DecorTest, AnEntryWithNothingToChooseWarnsOnceAndStillTakesItsOtherDraws) {
    DecorData entry = MakeEntry();
    entry.objectChildren.clear();
    entry.positions.clear();
    entry.randomizeChild = entry.randomizePosition = entry.randomizeRotation = true;
    entry.randomRotationRange = {90, 90};
    const glm::vec3 before = entry.objectToRandomize->position();
    // The child choice's roll over [0, 5) is still taken; the impossible index draws are not.
    engine::Random::Seed(9);
    entry.PerformRandomization();
    const int next = engine::Random::Range(0, 1000000);
    engine::Random::Seed(9);
    engine::Random::Range(0, 5);
    engine::Random::Range(90.0f, 90.0f);
    EXPECT_EQ(engine::Random::Range(0, 1000000), next);
    EXPECT_EQ(entry.objectToRandomize->position(), before);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("Lamp", engine::LogLevel::Warning));
}

TEST_F(DecorTest, TheRandomizerRunsItsEntriesInOrderAtItsStart) {
    SceneObject& block = Create("Block");
    BlockDecorRandomizer& randomizer = block.AddComponent<BlockDecorRandomizer>();
    randomizer.decorDatas.push_back(MakeEntry());
    randomizer.decorDatas.back().randomizePosition = true;
    const glm::vec3 before = randomizer.decorDatas.back().objectToRandomize->position();
    Step();
    EXPECT_NE(randomizer.decorDatas.back().objectToRandomize->position(), before);
}

}  // namespace
