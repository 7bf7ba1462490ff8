#include "game/Utils/EventHookInvoker.h"

#include <gtest/gtest.h>

#include "game/GameLogic/UIFXCaller.h"
#include "tests/testkit/SceneTest.h"

namespace {

class EventHookInvokerTest : public testkit::SceneTest {
  protected:
    std::vector<std::string> fired;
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

    UIFXCaller::instance.get()->CallEffect(UIFXCaller::Effect::HeartFaces);
    UIFXCaller::instance.get()->CallEffect("HeartFaces");
    UIFXCaller::instance.get()->CallEffect(UIFXCaller::Effect::ConfettiShower);
    EXPECT_EQ(fired, (std::vector<std::string>{"hearts", "hearts", "confetti"}));

    // The newest caller takes over.
    auto& newer = Create("Newer").AddComponent<UIFXCaller>();
    EXPECT_EQ(UIFXCaller::instance.get().get(), &newer);
}

}  // namespace
