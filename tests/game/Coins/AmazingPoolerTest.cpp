// The object pool: its copies, both spawn calls, a dry pool, lifetimes, shared pools and
// the forces on spawned copies.
#include "game/Utils/AmazingPooler.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/scenes/SceneManager.h"
#include "tests/game/Coins/CoinAssets.h"

using coinstest::kBodyCoin;
using coinstest::kCoin;
using engine::ForceMode2D;
using engine::SceneObject;
using Indices = std::set<int>;

namespace {

// Captured() compares whole lines, so this text has to match the pooler's message to the letter,
// the joined pieces included.
constexpr const char* kExcessWarning =
    "Pooler calls exceeded the limit of the pool size. Either increase the pool size or make "
    "sure the objects disable themselves after a shorter lifetime.";

// Tests read the pooler's public lists directly. An index into PoolContents names a copy
// throughout, so the helpers below speak in indices and sets of indices.
class AmazingPoolerTest : public coinstest::CoinTest {
  protected:
    void SetUp() override {
        CoinTest::SetUp();
        spawn = &Create("Spawn").transform();
        // Position, rotation and scale all differ from a fresh copy's origin, identity and 1, so a
        // placement that is applied by mistake or left out shows in the copy.
        spawn->SetPosition({1, 2, 3});
        spawn->SetEulerAngles({0, 90, 0});
        spawn->SetLocalScale(glm::vec3(2));
    }
    // A pooler whose fields are set before its Awake; spawning at `spawn` by default.
    AmazingPooler& Pooler(const std::function<void(AmazingPooler&)>& setup = {},
                          const std::string& name = "Pooler") {
        // The component is added while the object is inactive, which leaves time to set the fields
        // that the pool is built from.
        SceneObject& object = CreateInactive(name);
        auto& pooler = object.AddComponent<AmazingPooler>();
        pooler.SpawnableObject = kCoin;
        pooler.SpawnPosition = spawn;
        // Runs after the defaults, so a setup can replace them, even with a null SpawnPosition.
        // The check is needed because calling an empty std::function throws.
        if (setup) setup(pooler);
        // Activation wakes the pooler. Callers read PoolCreated and PoolContents right after the
        // return, so the pool has to be made within this call.
        object.SetActive(true);
        return pooler;
    }
    // Reads each copy's own flag, not that of its parents. The result is a set, so comparisons
    // ignore the order in which the copies were spawned.
    static Indices Active(const AmazingPooler& pooler) {
        Indices active;
        for (std::size_t i = 0; i < pooler.PoolContents.size(); ++i)
            if (pooler.PoolContents[i]->activeSelf()) active.insert(static_cast<int>(i));
        return active;
    }
    static glm::vec3 At(const AmazingPooler& pooler, int index) {
        return pooler.PoolContents[index]->transform().position();
    }
    // Counts rather than finds, because two poolers of one template make containers of the same
    // name. Only root objects of the active scene are looked at, so a container placed under a
    // parent would be missed.
    static int Containers(const std::string& name) {
        int found = 0;
        for (engine::Transform* root : engine::SceneManager::GetActiveScene()->roots())
            if (root->gameObject().name == name) found++;
        return found;
    }
    // The body is used without a null check, so this is only for pools whose template has a
    // Rigidbody2D, such as kBodyCoin.
    static glm::vec2 Velocity(const AmazingPooler& pooler, int index) {
        return pooler.PoolContents[index]->GetComponent<engine::Rigidbody2D>()->velocity;
    }
    // Counts captured lines that match in both level and full text. CapturedContains, used
    // elsewhere here, is the looser check for part of a message.
    static std::size_t Captured(const char* text, engine::LogLevel level) {
        std::size_t count = 0;
        for (const engine::LogLine& line : engine::Log::Captured())
            if (line.level == level && line.text == text) count++;
        return count;
    }

    engine::Transform* spawn = nullptr;
};

// Leaves PoolSize alone to pin its default of 5. A LifeTime gives one timer record per copy, while
// a pooler without one has no records at all, so code that indexes lifeTimeDatas has to allow for
// an empty list.
TEST_F(AmazingPoolerTest, TheOwnerMakesInactiveNamedCopiesUnderOneContainer) {
    AmazingPooler& pooler = Pooler([](AmazingPooler& p) { p.LifeTime = 2; });
    ASSERT_TRUE(pooler.PoolCreated);
    ASSERT_EQ(pooler.PoolContents.size(), 5u);
    EXPECT_EQ(Containers("[POOLER]_Coin"), 1);
    engine::Transform* container = pooler.PoolContents[0]->transform().parent();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->gameObject().name, "[POOLER]_Coin");
    ASSERT_EQ(container->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SceneObject& copy = *pooler.PoolContents[i];
        // Child order, pool order and the number in the name all agree: copy 3 is the fourth child
        // and ends in _3.
        EXPECT_EQ(&container->GetChild(i)->gameObject(), &copy);
        EXPECT_EQ(copy.name, "[POOLED]_Coin_" + std::to_string(i));
        EXPECT_FALSE(copy.activeSelf());
    }
    ASSERT_EQ(pooler.lifeTimeDatas.size(), 5u);
    // Records must be separate objects, or one copy's timer would stand for another's.
    EXPECT_NE(pooler.lifeTimeDatas[0], pooler.lifeTimeDatas[1]);
    EXPECT_TRUE(pooler.rigidbodies.empty());  // forces are off

    // A second pooler of the same template does not join the first one's container but makes its
    // own, so the count rises to 2.
    AmazingPooler& timeless = Pooler([](AmazingPooler& p) { p.PoolSize = 2; });
    EXPECT_EQ(timeless.PoolContents.size(), 2u);
    EXPECT_TRUE(timeless.lifeTimeDatas.empty());
    EXPECT_EQ(Containers("[POOLER]_Coin"), 2);
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

// A failed creation leaves nothing behind: no copies, no container root and PoolCreated still
// false. The error has to name the template that was asked for.
TEST_F(AmazingPoolerTest, AMissingTemplateFailsTheCreationWithAnError) {
    AmazingPooler& pooler = Pooler([](AmazingPooler& p) { p.SpawnableObject = "Nowhere"; });
    EXPECT_FALSE(pooler.PoolCreated);
    EXPECT_TRUE(pooler.PoolContents.empty());
    EXPECT_EQ(Containers("[POOLER]_Nowhere"), 0);
    EXPECT_TRUE(engine::Log::CapturedContains("the template 'Nowhere'"));
}

TEST_F(AmazingPoolerTest, PlacementFollowsTheSwitchesAndOnlyTheCountedCallAddsOffsets) {
    const glm::quat turned = spawn->rotation();
    // The glm constructor takes w first, so this is the identity rotation.
    const glm::quat none(1, 0, 0, 0);
    struct Case {
        bool position, rotation, scale, counted;
        glm::vec3 at;
        glm::quat rotated;
        glm::vec3 scaled;
    };
    // The first two rows differ only in the call. The spawn is at (1, 2, 3) and the offset is (0,
    // 1, 0), so the counted call gives (1, 3, 3) and the transform call stays at (1, 2, 3). With
    // the position switch off the offset is not added either, and the copy stays at the origin.
    const Case cases[] = {
        {true, false, false, true, {1, 3, 3}, none, glm::vec3(1)},
        {true, false, false, false, {1, 2, 3}, none, glm::vec3(1)},
        {false, true, false, true, {0, 0, 0}, turned, glm::vec3(1)},
        {false, false, true, true, {0, 0, 0}, none, glm::vec3(2)},
        {true, true, true, false, {1, 2, 3}, turned, glm::vec3(2)},
    };
    for (const Case& c : cases) {
        // Each case gets a new pooler of one copy, so copy 0 is sure to be the spawned one and
        // carries no placement from the case before.
        AmazingPooler& pooler = Pooler([&](AmazingPooler& p) {
            p.PoolSize = 1;
            p.ApplyPosition = c.position;
            p.ApplyRotation = c.rotation;
            p.ApplyScale = c.scale;
            p.PositionOffsets = {0, 1, 0};
        });
        // The overload decides the meaning: an int is how many to spawn at SpawnPosition, a
        // Transform pointer is where to spawn a single copy.
        if (c.counted)
            pooler.CallObject(1);
        else
            pooler.CallObject(spawn);
        SceneObject& copy = *pooler.PoolContents[0];
        EXPECT_TRUE(copy.activeSelf());
        EXPECT_NEAR(glm::distance(copy.transform().position(), c.at), 0, 1e-5);
        // A quaternion and its negative are the same rotation, so the dot product may come out as
        // 1 or -1; hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(copy.transform().rotation(), c.rotated)), 1, 1e-5);
        EXPECT_EQ(copy.transform().localScale(), c.scaled);
    }
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

TEST_F(AmazingPoolerTest, WithEveryPlacementSwitchOffNothingSpawnsAndEachCallIsAnError) {
    // Only the position switch needs turning off, since rotation and scale are off by default.
    AmazingPooler& pooler = Pooler([](AmazingPooler& p) { p.ApplyPosition = false; });
    pooler.CallObject(3);  // the whole call ends at the first
    pooler.CallObject(spawn);
    EXPECT_EQ(Active(pooler), Indices{});
    // Two errors for two calls. If the counted call went on through its three spawns, there would
    // be four.
    EXPECT_EQ(Captured("A pooler was invoked to call an object, but all the position restraints "
                       "are inactive, please active at least one.",
                       engine::LogLevel::Error),
              2u);
}

TEST_F(AmazingPoolerTest, ACountedCallWithoutSpawnPositionWarnsOnceAndSpawnsNothing) {
    // The setup runs after the helper's default and clears it.
    AmazingPooler& pooler = Pooler([](AmazingPooler& p) { p.SpawnPosition = nullptr; });
    pooler.CallObject(3);
    EXPECT_EQ(Active(pooler), Indices{});
    // One warning although three copies were asked for: the missing position is found once per
    // call, not once per copy.
    EXPECT_EQ(Captured("Pooler was invoked to call an object, but there is no spawn position to "
                       "do the spawn the object into.",
                       engine::LogLevel::Warning),
              1u);
    pooler.CallObject(spawn);  // the transform call needs none
    EXPECT_EQ(Active(pooler), Indices{0});
}

TEST_F(AmazingPoolerTest, ADryPoolRecyclesTheFirstActiveCopiesOrDropsTheCall) {
    // Marks copies that were out before the call. It differs from the spawn position, so a copy
    // that has left it must have been placed again.
    const glm::vec3 away{9, 9, 9};
    struct Case {
        const char* name;
        Indices activeBefore;
        bool recycle, warnings;
        int count;  // 0: the transform call
        Indices spawned;
        std::size_t expectedWarnings;
    };
    // In "partly free" copies 0 to 2 are out and three are wanted: 3 and 4 are free, then the pool
    // is dry and copy 0, the first active one, is reused. With all five out and two wanted, the
    // result is 0 and 1; reusing one copy at a time would take 0 twice, as it is active again once
    // placed. The last row warns where the counted call with the same switches, in the first row,
    // stays silent.
    const Case cases[] = {
        {"recycled", {0, 1, 2, 3, 4}, true, true, 1, {0}, 0},
        {"dropped with a warning", {0, 1, 2, 3, 4}, false, true, 1, {}, 1},
        {"dropped quietly", {0, 1, 2, 3, 4}, false, false, 2, {}, 0},
        {"partly free", {0, 1, 2}, true, true, 3, {3, 4, 0}, 0},
        {"all outstanding freed first", {0, 1, 2, 3, 4}, true, false, 2, {0, 1}, 0},
        {"transform call, recycled and warned", {0, 1, 2, 3, 4}, true, true, 0, {0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarted for each case, because the warnings are counted per case and those of an
        // earlier one must not be added in.
        engine::Log::StartCapture();
        AmazingPooler& pooler = Pooler([&](AmazingPooler& p) {
            p.RecycleOldObjects = c.recycle;
            p.ShowExcessionWarnings = c.warnings;
        });
        for (int index : c.activeBefore) {
            pooler.PoolContents[index]->transform().SetPosition(away);
            pooler.PoolContents[index]->SetActive(true);
        }
        if (c.count > 0)
            pooler.CallObject(c.count);
        else
            pooler.CallObject(spawn);
        Indices spawned;
        // Both conditions are needed: a free copy was never moved to the marker, so its position
        // alone would make it look spawned.
        for (int i = 0; i < 5; ++i)
            if (At(pooler, i) != away && pooler.PoolContents[i]->activeSelf()) spawned.insert(i);
        EXPECT_EQ(spawned, c.spawned);
        // The copies that were out and not chosen must be untouched, neither switched off nor
        // moved. For a recycled copy 0 these are 1 to 4.
        Indices stillAway;
        for (int index : c.activeBefore)
            if (!c.spawned.count(index)) stillAway.insert(index);
        for (int index : stillAway) {
            EXPECT_TRUE(pooler.PoolContents[index]->activeSelf());
            EXPECT_EQ(At(pooler, index), away);
        }
        EXPECT_EQ(Captured(kExcessWarning, engine::LogLevel::Warning), c.expectedWarnings);
    }
}

// The search for a free copy starts from the front each time. Copy 2 is freed before copy 0, yet 0
// is the first to return, so the order of freeing plays no part.
TEST_F(AmazingPoolerTest, CopiesComeBackIntoUseInCreationOrder) {
    AmazingPooler& pooler = Pooler();
    pooler.CallObject(5);
    ASSERT_EQ(Active(pooler), (Indices{0, 1, 2, 3, 4}));
    // Switching a copy off is all it takes to give it back; the pooler is not told and goes by the
    // active flag.
    pooler.PoolContents[2]->SetActive(false);
    pooler.PoolContents[0]->SetActive(false);
    pooler.CallObject(1);
    EXPECT_EQ(Active(pooler), (Indices{0, 1, 3, 4}));
    pooler.CallObject(1);
    EXPECT_EQ(Active(pooler), (Indices{0, 1, 2, 3, 4}));
}

TEST_F(AmazingPoolerTest, ALifetimeDeactivatesTheCopyAndARespawnRestartsIt) {
    AmazingPooler& pooler = Pooler([](AmazingPooler& p) { p.LifeTime = 0.5f; });
    pooler.CallObject(1);
    // The record and the pool slot at the same index refer to the same copy, and the running timer
    // is kept in the record so that a later spawn can find it.
    ASSERT_EQ(pooler.lifeTimeDatas[0]->Object.get(), pooler.PoolContents[0].get());
    EXPECT_TRUE(pooler.lifeTimeDatas[0]->ObjectLifeTimer);
    // The checks at 0.4 s and 0.6 s keep a clear distance from the 0.5 s limit, so rounding in the
    // summed steps cannot tip the result.
    Step(8, 0.05f);  // 0.4 s
    EXPECT_EQ(Active(pooler), Indices{0});
    Step(4, 0.05f);  // 0.6 s
    EXPECT_EQ(Active(pooler), Indices{});

    // Back early, and spawned again: the first timer must not cut the second life short.
    pooler.CallObject(1);
    // The copy is out for 0.2 s, is switched off by hand and lies idle for 0.1 s. The new spawn
    // therefore comes at 0.3 s, while the first timer would still have 0.2 s to run.
    Step(4, 0.05f);
    pooler.PoolContents[0]->SetActive(false);
    Step(2, 0.05f);
    pooler.CallObject(1);  // 0.3 s after the first spawn of this round
    Step(6, 0.05f);        // 0.6 s after it: the old timer would have struck
    EXPECT_EQ(Active(pooler), Indices{0});
    // Now 0.6 s into the second life, so its own timer has ended it.
    Step(6, 0.05f);
    EXPECT_EQ(Active(pooler), Indices{});
    // No timer routine may be left over, neither the replaced one nor those that ran out.
    EXPECT_EQ(engine::World::Get().routines().count(), 0u);
}

// Ten seconds pass without a copy going back, and no routine is started that could switch one off.
TEST_F(AmazingPoolerTest, WithoutALifetimeSpawnedCopiesStayActive) {
    AmazingPooler& pooler = Pooler();
    pooler.CallObject(2);
    EXPECT_EQ(engine::World::Get().routines().count(), 0u);
    Step(200, 0.05f);
    EXPECT_EQ(Active(pooler), (Indices{0, 1}));
}

TEST_F(AmazingPoolerTest, ASharerWaitsForThePoolAndSpawnsItsCopiesWithTheOwnersLifetime) {
    engine::Transform& elsewhere = Create("Elsewhere").transform();
    elsewhere.SetPosition({-4, 0, 0});
    AmazingPooler* owner = nullptr;
    // The owner stays inactive for now, so its pool does not exist yet when the sharer wakes.
    SceneObject& ownerObject = CreateInactive("Owner");
    owner = &ownerObject.AddComponent<AmazingPooler>();
    owner->SpawnableObject = kCoin;
    owner->LifeTime = 0.5f;
    owner->SpawnPosition = spawn;

    AmazingPooler& sharer = Pooler(
        [&](AmazingPooler& p) {
            p.SharedPool = owner;
            p.SpawnPosition = &elsewhere;
            p.RecycleOldObjects = true;
            p.ShowExcessionWarnings = true;
        },
        "Sharer");
    EXPECT_TRUE(sharer.PoolContents.empty());
    sharer.CallObject(1);  // no copies yet: the excess warning, recycling or not
    EXPECT_EQ(Captured(kExcessWarning, engine::LogLevel::Warning), 1u);

    // The owner's pool exists from here on, but the sharer looks for it once a frame, so its lists
    // stay empty until the step.
    ownerObject.SetActive(true);
    EXPECT_TRUE(sharer.PoolContents.empty());  // picked up at the next check
    Step(1);
    ASSERT_EQ(sharer.PoolContents.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The sharer holds the same copies and the same timer records, not duplicates. That is how
        // either pooler sees what the other has taken.
        EXPECT_EQ(sharer.PoolContents[i], owner->PoolContents[i]);
        EXPECT_EQ(sharer.lifeTimeDatas[i], owner->lifeTimeDatas[i]);
    }
    // PoolCreated tells who made the pool, not who can use it, so it stays false on a sharer with
    // full lists.
    EXPECT_FALSE(sharer.PoolCreated);
    EXPECT_EQ(Containers("[POOLER]_Coin"), 1);

    // The owner takes copy 0; the sharer finds it active in the common list and takes copy 1,
    // placing it at its own spawn position.
    owner->CallObject(1);
    sharer.CallObject(1);
    EXPECT_EQ(Active(*owner), (Indices{0, 1}));
    EXPECT_EQ(At(*owner, 1), glm::vec3(-4, 0, 0));
    // The sharer sets no LifeTime of its own, yet after 0.6 s its copy is gone as well, by the
    // owner's 0.5 s.
    Step(12, 0.05f);  // the owner's lifetime ends the sharer's spawn too
    EXPECT_EQ(Active(*owner), Indices{});
}

// The pool is ready before the sharer wakes, so no step is needed between the two. The vectors are
// compared element by element, which for these handles means the same objects.
TEST_F(AmazingPoolerTest, ASharerOfAMadePoolTakesItsListsAtOnce) {
    AmazingPooler& owner = Pooler([](AmazingPooler& p) {
        p.PoolSize = 3;
        p.LifeTime = 1;
    });
    AmazingPooler& sharer = Pooler([&](AmazingPooler& p) { p.SharedPool = &owner; }, "Sharer");
    EXPECT_EQ(sharer.PoolContents, owner.PoolContents);
    EXPECT_EQ(sharer.lifeTimeDatas, owner.lifeTimeDatas);
}

TEST_F(AmazingPoolerTest, APoolThatNeverComesKeepsTheSharerWaitingWithOneWarning) {
    AmazingPooler& owner = Pooler();
    // Middle gets its lists from the owner but makes no pool itself, so a pooler that shares from
    // Middle waits for good.
    AmazingPooler& middle = Pooler([&](AmazingPooler& p) { p.SharedPool = &owner; }, "Middle");
    AmazingPooler* self = nullptr;
    SceneObject& selfObject = CreateInactive("Self");
    self = &selfObject.AddComponent<AmazingPooler>();
    // Sharing with itself, it waits for a pool that nobody will make.
    self->SharedPool = self;
    selfObject.SetActive(true);
    AmazingPooler& chained = Pooler([&](AmazingPooler& p) { p.SharedPool = &middle; }, "Chained");

    // After 58 frames there is no warning yet, and after 61 both waiting poolers have given
    // theirs. The margin on each side of 60 leaves room for the frame on which the count starts.
    Step(58);
    EXPECT_EQ(Warnings(), 0u);
    Step(3);
    EXPECT_EQ(Warnings(), 2u);  // one each
    EXPECT_TRUE(engine::Log::CapturedContains("Pooler 'Self' has waited 60 frames",
                                              engine::LogLevel::Warning));
    Step(200);
    EXPECT_EQ(Warnings(), 2u);
    EXPECT_TRUE(self->PoolContents.empty());
    EXPECT_TRUE(chained.PoolContents.empty());
    // The two routines belong to Self and Chained. Middle found a ready pool and has none.
    EXPECT_EQ(engine::World::Get().routines().count(), 2u);  // still checking every frame
}

TEST_F(AmazingPoolerTest, TheForceGoesToTheSpawnedCopysOwnBody) {
    struct Case {
        ForceMode2D mode;
        glm::vec2 atSpawn;    // velocity right after the spawn
        glm::vec2 afterStep;  // and after one physics step
    };
    // BodyCoin: mass 2, no gravity.
    const Case cases[] = {
        {ForceMode2D::Impulse, {0, 3}, {0, 3}},
        {ForceMode2D::Force, {0, 0}, {0, 0.06f}},
    };
    for (const Case& c : cases) {
        AmazingPooler& pooler = Pooler([&](AmazingPooler& p) {
            p.SpawnableObject = kBodyCoin;
            p.PoolSize = 2;
            p.ApplyForceOnSpawn = true;
            p.Force = {0, 6};
            p.ForceMode = c.mode;
        });
        ASSERT_EQ(pooler.rigidbodies.size(), 2u);
        // Slot i must hold the body of copy i, since a spawn finds the body to push by the copy's
        // index.
        EXPECT_EQ(pooler.rigidbodies[1].get(),
                  pooler.PoolContents[1]->GetComponent<engine::Rigidbody2D>());
        pooler.CallObject(1);
        EXPECT_EQ(Velocity(pooler, 0), c.atSpawn);
        Step(1, 0.02f);
        EXPECT_NEAR(glm::distance(Velocity(pooler, 0), c.afterStep), 0, 1e-5);
        // The copy that was not spawned must stay at rest; a force sent through the wrong slot
        // would show here.
        EXPECT_EQ(Velocity(pooler, 1), glm::vec2(0));
    }
    EXPECT_EQ(Errors(), 0u);
}

// A burst draws the force anew for each spawn: x anywhere from -Force.x to Force.x, y from half of
// Force.y up to all of it. For {2, 4} that is -2 to 2 and 2 to 4.
TEST_F(AmazingPoolerTest, ABurstForceFliesToEitherSideWithinItsBounds) {
    AmazingPooler& pooler = Pooler([](AmazingPooler& p) {
        p.SpawnableObject = kBodyCoin;
        p.ApplyForceOnSpawn = true;
        p.ForceMode = ForceMode2D::Impulse;
        p.Force = {2, 4};
        p.BurstForce = true;
        // Lets 300 calls run on five copies; without it the calls after the fifth would be
        // dropped.
        p.RecycleOldObjects = true;
    });
    bool left = false, right = false;
    // Both start outside the range of 2 to 4, so the first draw replaces them.
    float lowest = 10, highest = 0;
    for (int i = 0; i < 300; ++i) {
        pooler.CallObject(1);
        // Once all are out, the first active copy, 0, is the one recycled; it starts at rest.
        const int index = i < 5 ? i : 0;
        // Multiplying by the mass of 2 turns the velocity back into the impulse that was given.
        const glm::vec2 force = Velocity(pooler, index) * 2.0f;
        EXPECT_GE(force.x, -2);
        EXPECT_LE(force.x, 2);
        EXPECT_GE(force.y, 2);
        EXPECT_LE(force.y, 4);
        left = left || force.x < -1;
        right = right || force.x > 1;
        lowest = std::min(lowest, force.y);
        highest = std::max(highest, force.y);
    }
    EXPECT_TRUE(left && right);
    // The draws have to reach both ends of the range, not just stay inside it. With even draws,
    // the chance that 300 of them all miss one tenth of the range is far below one in a billion.
    EXPECT_LT(lowest, 2.2f);
    EXPECT_GT(highest, 3.8f);
}

TEST_F(AmazingPoolerTest, CopiesWithoutABodyAreReportedAndSpawnWithoutAForce) {
    AmazingPooler& pooler = Pooler([](AmazingPooler& p) {
        p.PoolSize = 3;
        p.ApplyForceOnSpawn = true;
        p.Force = {0, 6};
    });
    // The bodies are looked up when the pool is made, so there is one error per copy before
    // anything is spawned.
    EXPECT_EQ(Captured("No rigid body was found on the object to call, when there is a setting "
                       "for force.",
                       engine::LogLevel::Error),
              3u);
    // A copy without a body still gets its slot, left empty, which keeps the slots in step with
    // the copies.
    ASSERT_EQ(pooler.rigidbodies.size(), 3u);
    EXPECT_FALSE(pooler.rigidbodies[0]);
    pooler.CallObject(2);
    EXPECT_EQ(Active(pooler), (Indices{0, 1}));
    // The count is still 3: a spawn passes over an empty slot without reporting it again.
    EXPECT_EQ(Errors(), 3u);
}

TEST_F(AmazingPoolerTest, ASharerPushesThroughTheSharedSlotsOnly) {
    AmazingPooler& withForces = Pooler([](AmazingPooler& p) {
        p.SpawnableObject = kBodyCoin;
        p.PoolSize = 2;
        p.ApplyForceOnSpawn = true;
        p.ForceMode = ForceMode2D::Impulse;
        p.Force = {0, 2};
    });
    // The sharer borrows the bodies but pushes with its own Force and ForceMode. On mass 2 the
    // owner's {0, 2} gives (0, 1) to copy 0 and the sharer's {4, 0} gives (2, 0) to copy 1.
    AmazingPooler& sideways = Pooler(
        [&](AmazingPooler& p) {
            p.SharedPool = &withForces;
            p.ApplyForceOnSpawn = true;
            p.ForceMode = ForceMode2D::Impulse;
            p.Force = {4, 0};
        },
        "Sideways");
    withForces.CallObject(1);
    sideways.CallObject(1);
    EXPECT_EQ(Velocity(withForces, 0), glm::vec2(0, 1));
    EXPECT_EQ(Velocity(withForces, 1), glm::vec2(2, 0));

    // An owner without forces has no slots to share: the sharer pushes nothing.
    AmazingPooler& plain = Pooler([](AmazingPooler& p) {
        p.SpawnableObject = kBodyCoin;
        p.PoolSize = 1;
    });
    AmazingPooler& pusher = Pooler(
        [&](AmazingPooler& p) {
            p.SharedPool = &plain;
            p.ApplyForceOnSpawn = true;
            p.ForceMode = ForceMode2D::Impulse;
            p.Force = {4, 4};
        },
        "Pusher");
    EXPECT_TRUE(pusher.rigidbodies.empty());
    // The slot list is empty while the pool is not, so the spawn must not index it. The copy still
    // appears, at rest and without an error.
    pusher.CallObject(1);
    EXPECT_EQ(Active(plain), Indices{0});
    EXPECT_EQ(Velocity(plain, 0), glm::vec2(0));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(AmazingPoolerTest, ChangingTheSpawnLocationMovesWhereCountedCallsSpawn) {
    AmazingPooler& pooler = Pooler([](AmazingPooler& p) {
        p.ApplyRotation = true;
        p.ApplyScale = true;
    });
    engine::Transform& other = Create("Other").transform();
    other.SetPosition({5, 0, 0});
    // This overload swaps the transform that counted calls read. The pooler itself does not move.
    pooler.ChangeSpawnLocation(&other);
    pooler.CallObject(1);
    EXPECT_EQ(At(pooler, 0), glm::vec3(5, 0, 0));

    const glm::quat turned = engine::Transform::FromEulerDegrees({0, 0, 45});
    // A bare pose has no transform of its own, so the pooler takes it on and becomes its own spawn
    // position. Whatever is parented to the pooler would move along.
    pooler.ChangeSpawnLocation({0, 7, 0}, turned, glm::vec3(3));
    EXPECT_EQ(pooler.SpawnPosition.get(), &pooler.transform());
    EXPECT_EQ(pooler.transform().position(), glm::vec3(0, 7, 0));
    pooler.CallObject(1);
    // Copy 0 is still out from the first call, so this one takes copy 1.
    engine::Transform& copy = pooler.PoolContents[1]->transform();
    EXPECT_NEAR(glm::distance(copy.position(), glm::vec3(0, 7, 0)), 0, 1e-5);
    EXPECT_NEAR(std::abs(glm::dot(copy.rotation(), turned)), 1, 1e-5);
    EXPECT_EQ(copy.localScale(), glm::vec3(3));
}

TEST_F(AmazingPoolerTest, APoolerFromDataReadsItsFieldsAndSpawnsAtItself) {
    SceneObject* spawner = engine::Instantiate(coinstest::kSpawner);
    ASSERT_NE(spawner, nullptr);
    // Moved after the pool was made, so the spawn at (2, 1, 0) shows that the position is read at
    // the call: (2, 0, 0) plus the offset (0, 1, 0).
    spawner->transform().SetPosition({2, 0, 0});
    auto* pooler = spawner->GetComponent<AmazingPooler>();
    ASSERT_TRUE(pooler && pooler->PoolCreated);
    EXPECT_EQ(pooler->SpawnPosition.get(),
              &spawner->transform());  // the copy's, not the template's
    EXPECT_EQ(pooler->PoolContents.size(), 2u);
    EXPECT_EQ(pooler->ForceMode, ForceMode2D::Impulse);
    pooler->CallObject(1);
    EXPECT_EQ(At(*pooler, 0), glm::vec3(2, 1, 0));
    EXPECT_EQ(Velocity(*pooler, 0), glm::vec2(0, 2));  // (0, 4) on a mass of 2
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

}  // namespace
