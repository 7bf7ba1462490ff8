/*
 * Checks which entry of its Events list EventHookInvoker fires when asked by label, by index,
 * through UIFXCaller, or by an object entering a trigger volume. Each test fills the list with
 * entries whose listeners append a word to the fixture's fired vector, so the vector shows which
 * hooks ran and in what order. The error and warning counts of the SceneTest base tell a silent
 * miss from a reported one.
 */
#include "game/Utils/EventHookInvoker.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameLogic/UIFXCaller.h"
#include "tests/testkit/SceneTest.h"

namespace {

class EventHookInvokerTest : public testkit::SceneTest {
  protected:
    std::vector<std::string> fired;
    // UEvent is optional and is filled here, so the arrow below has a hook to reach. The listener
    // keeps its own copy of says, since it runs long after Entry has returned.
    EventHookInvoker::Event Entry(const std::string& label, const std::string& says) {
        EventHookInvoker::Event entry{label, engine::Hook()};
        entry.UEvent->AddListener([this, says] { fired.push_back(says); });
        return entry;
    }
};

TEST_F(EventHookInvokerTest, ByLabelTheFirstExactMatchFiresAlone) {
    auto& invoker = Create("Invoker").AddComponent<EventHookInvoker>();
    invoker.Events = {Entry("HeartFaces", "first"),
                      Entry("HeartFaces", "second"),
                      Entry("Coin", "coin"),
                      {"Silent", std::nullopt},
                      Entry("Silent", "never")};
    // The lowercase spelling matches nothing. Silent stops at its entry without a hook and does
    // not go on to the later one of the same label, and an unknown label is passed over without
    // even a warning.
    invoker.DoEventLabel("HeartFaces");
    invoker.DoEventLabel("heartfaces");
    invoker.DoEventLabel("Silent");
    invoker.DoEventLabel("Nothing");
    invoker.DoEventLabel("Coin");
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "coin"}));
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

TEST_F(EventHookInvokerTest, ByIndexAndAnIndexOutsideTheListIsAnError) {
    auto& invoker = Create("Invoker").AddComponent<EventHookInvoker>();
    invoker.Events = {Entry("A", "a"), {"Empty", std::nullopt}, Entry("C", "c")};
    // Index 1 exists but has no hook, so it is quiet. Index 3 equals the list's size and -1 lies
    // below it, and each logs one error, which makes the two counted below.
    invoker.DoEvents(2);
    invoker.DoEvents(1);
    invoker.DoEvents(0);
    invoker.DoEvents(3);
    invoker.DoEvents(-1);
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Errors(), 2u);
    EXPECT_TRUE(engine::Log::CapturedContains("there is no event at index 3"));
}

TEST_F(EventHookInvokerTest, TheEffectCallerFiresByEnumerationNameOrText) {
    auto& invoker = Create("Effects").AddComponent<EventHookInvoker>();
    invoker.Events = {Entry("ConfettiShower", "confetti"), Entry("HeartFaces", "hearts")};
    auto& caller = Create("Caller").AddComponent<UIFXCaller>();
    caller.fxCaller = &invoker;
    EXPECT_EQ(UIFXCaller::instance.get().get(), &caller);

    // Both overloads end at the entry whose label is spelled like the enumerator, so renaming one
    // without the other would break the match.
    UIFXCaller::instance.get()->CallEffect(UIFXCaller::Effect::HeartFaces);
    UIFXCaller::instance.get()->CallEffect("HeartFaces");
    UIFXCaller::instance.get()->CallEffect(UIFXCaller::Effect::ConfettiShower);
    EXPECT_EQ(fired, (std::vector<std::string>{"hearts", "hearts", "confetti"}));

    // The newest caller takes over.
    auto& newer = Create("Newer").AddComponent<UIFXCaller>();
    EXPECT_EQ(UIFXCaller::instance.get().get(), &newer);
}

// The trigger path: an object entering the volume fires the chosen entry, when its layer
// passes the game's signed mask test.
TEST_F(EventHookInvokerTest, AnObjectOfAChosenLayerEnteringTheVolumeFiresTheChosenEntry) {
    struct Case {
        const char* name;
        bool useTriggerEvents;
        int layer;
        engine::LayerMask mask;
        std::vector<std::string> expected;
    };
    // Bit 31 is the sign bit of a 32-bit int, so a mask holding only that layer is negative when
    // read as signed. The last case pins that such a layer fires nothing even though the mask
    // names it.
    const Case cases[] = {
        {"InMask", true, 9, engine::LayerMask::Of({9}), {"second"}},
        {"NotInMask", true, 8, engine::LayerMask::Of({9}), {}},
        {"Switched off", false, 9, engine::LayerMask::Of({9}), {}},
        {"Layer31NeverPasses", true, 31, engine::LayerMask::Of({31}), {}},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so words from the case before must go first.
        fired.clear();
        auto& zone = Create("Zone");
        zone.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
        auto& invoker = zone.AddComponent<EventHookInvoker>();
        invoker.Events = {Entry("A", "first"), Entry("B", "second")};
        invoker.useTriggerEvents = c.useTriggerEvents;
        invoker.collisionMask = c.mask;
        // Index 1 is the entry saying "second"; a "first" in the result would mean the index was
        // ignored.
        invoker.eventToTrigger = 1;
        auto& visitor = Create("Visitor");
        visitor.SetLayer(c.layer);
        visitor.transform().SetPosition({10, 0, 0});
        visitor.AddComponent<engine::BoxCollider>();
        // Lets the visitor be seen outside the volume first, so that the move to the centre counts
        // as entering.
        Step(2);
        visitor.transform().SetPosition({0, 0, 0});
        Step(5);  // entering fires once; staying fires nothing more
        visitor.transform().SetPosition({10, 0, 0});
        Step(3);  // nor does leaving
        EXPECT_EQ(fired, c.expected) << c.name;
        // The next case builds its zone at the same place, and a leftover zone could hear the next
        // visitor too.
        engine::World::Get().DestroyImmediate(zone);
        engine::World::Get().DestroyImmediate(visitor);
    }
}

}  // namespace
