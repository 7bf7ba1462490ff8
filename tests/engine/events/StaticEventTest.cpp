// Static events: subscription order and duplicates, which entry an unsubscribe removes,
// listeners of destroyed objects, failing listeners, and listeners added while firing.
#include "engine/events/StaticEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/testkit/SceneTest.h"

namespace {

using Strings = std::vector<std::string>;

// Each listener method writes here, so one comparison checks which calls came, their order and
// their arguments.
Strings heard;

// Both events live as long as the program, while tests expect exact counts such as 3, so each test
// must start with them empty. The name given here appears in the warnings and errors.
engine::StaticEvent<int> onNumber("onNumber");
engine::StaticEvent<> onPing("onPing");

// Notes "<object>.<method>(<argument>)" for every call.
class Listener : public engine::Component {
  public:
    engine::Ref<Listener> partner;
    // While set, each Hear adds one more Late entry to the event that is calling it.
    bool subscribeLateOnHear = false;

    Listener() { partner.SetFieldName("partner"); }

    void Hear(int n) {
        heard.push_back(name() + ".Hear(" + std::to_string(n) + ")");
        // Changes the listener list in the middle of onNumber.Invoke, which the event has to
        // withstand.
        if (subscribeLateOnHear) onNumber.Subscribe(*this, &Listener::Late);
    }
    void Echo(int n) { heard.push_back(name() + ".Echo(" + std::to_string(n) + ")"); }
    void Late(int n) { heard.push_back(name() + ".Late(" + std::to_string(n) + ")"); }
    // partner is never set, so this fails at the dereference and notes nothing.
    void Fail(int) { partner->Hear(0); }
    void Ping() { heard.push_back(name() + ".Ping"); }
};

// Its Hear has the same name and parameter as Listener's but is noted as "Other", so a mix-up of
// the two types would show.
class OtherListener : public engine::Component {
  public:
    void Hear(int n) { heard.push_back(name() + ".Other(" + std::to_string(n) + ")"); }
};

class StaticEventTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        heard.clear();
    }
    static Listener& Make(const std::string& name) { return Create(name).AddComponent<Listener>(); }
};

TEST_F(StaticEventTest, CallsInSubscriptionOrderAndADuplicateTwice) {
    auto& a = Make("A");
    auto& b = Make("B");
    onNumber.Subscribe(a, &Listener::Hear);
    onNumber.Subscribe(b, &Listener::Hear);
    // The second entry for A is kept in its own place, so A is called first and third, with B
    // between.
    onNumber.Subscribe(a, &Listener::Hear);
    onNumber.Invoke(7);
    EXPECT_EQ(heard, (Strings{"A.Hear(7)", "B.Hear(7)", "A.Hear(7)"}));
    EXPECT_EQ(onNumber.count(), 3u);
}

TEST_F(StaticEventTest, UnsubscribeRemovesTheLastEqualEntry) {
    auto& a = Make("A");
    auto& b = Make("B");
    onNumber.Subscribe(a, &Listener::Hear);
    onNumber.Subscribe(b, &Listener::Hear);
    onNumber.Subscribe(a, &Listener::Hear);
    onNumber.Subscribe(b, &Listener::Echo);

    // The entries are A.Hear, B.Hear, A.Hear, B.Echo. Removing the third leaves A before B;
    // removing the first would have put B.Hear in front.
    onNumber.Unsubscribe(a, &Listener::Hear);
    onNumber.Invoke(1);
    EXPECT_EQ(heard, (Strings{"A.Hear(1)", "B.Hear(1)", "B.Echo(1)"}));

    heard.clear();
    // The entry left from the first subscription goes now, so A is no longer called.
    onNumber.Unsubscribe(a, &Listener::Hear);
    onNumber.Invoke(2);
    EXPECT_EQ(heard, (Strings{"B.Hear(2)", "B.Echo(2)"}));
}

// Equality is by target object and method: neither a like method on another object, nor
// another method on the same object, nor a like-named method of another type matches.
TEST_F(StaticEventTest, UnsubscribeOfAnAbsentListenerDoesNothing) {
    auto& a = Make("A");
    auto& b = Make("B");
    // A component of another type whose method is also called Hear.
    auto& other = Create("O").AddComponent<OtherListener>();
    onNumber.Subscribe(a, &Listener::Hear);
    onNumber.Subscribe(other, &OtherListener::Hear);

    onNumber.Unsubscribe(b, &Listener::Hear);  // same method, other object
    onNumber.Unsubscribe(a, &Listener::Echo);  // same object, other method
    onNumber.Unsubscribe(other, &OtherListener::Hear);
    onNumber.Unsubscribe(other, &OtherListener::Hear);  // already gone
    onNumber.Invoke(3);
    EXPECT_EQ(heard, Strings{"A.Hear(3)"});
    EXPECT_EQ(onNumber.count(), 1u);
    // Removing something that is not there is no error and gives no warning.
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

TEST_F(StaticEventTest, ListenerOfADestroyedObjectIsSkippedAndDroppedWithOneWarning) {
    struct Case {
        const char* name;
        bool componentOnly;  // destroy the listening component, not its object
        bool deferred;       // Destroy and a frame, rather than DestroyImmediate
    };
    for (const Case& c : {Case{"object", false, false}, Case{"object, deferred", false, true},
                          Case{"component", true, false}}) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each round clears the list and the log counts
        // itself.
        heard.clear();
        engine::Log::ResetCounts();
        auto& a = Make("A");
        auto& b = Make("B");
        onNumber.Subscribe(a, &Listener::Hear);
        onNumber.Subscribe(b, &Listener::Hear);
        auto& world = engine::World::Get();
        if (c.deferred) {
            world.Destroy(a.gameObject());
            // The deferred destroy needs this frame to take effect before the event fires.
            Step();
        } else if (c.componentOnly) {
            // Object A lives on here; losing the listening component is enough to end the
            // subscription.
            world.DestroyImmediate(a);
        } else {
            world.DestroyImmediate(a.gameObject());
        }
        Make("Newcomer");  // may take the freed slots

        onNumber.Invoke(1);
        // A second call shows that the entry was dropped and not just skipped: the warning count
        // stays at 1.
        onNumber.Invoke(2);
        EXPECT_EQ(heard, (Strings{"B.Hear(1)", "B.Hear(2)"}));
        EXPECT_EQ(onNumber.count(), 1u);
        EXPECT_EQ(Warnings(), 1u);
        EXPECT_TRUE(engine::Log::CapturedContains(
            "onNumber: dropped a listener whose object was destroyed", engine::LogLevel::Warning));
        EXPECT_EQ(Errors(), 0u);
        // Clears B's subscription and the objects; otherwise the next round would start with a
        // listener left over and count() would not be 1.
        engine::World::Get().Reset();
    }
}

TEST_F(StaticEventTest, AFailingListenerIsLoggedAndTheRestStillRun) {
    auto& a = Make("A");
    auto& broken = Make("Broken");
    auto& b = Make("B");
    onNumber.Subscribe(a, &Listener::Hear);
    // Stands between two working listeners, so the call to B shows that the run went on after the
    // failure.
    onNumber.Subscribe(broken, &Listener::Fail);
    onNumber.Subscribe(b, &Listener::Hear);

    EXPECT_NO_THROW(onNumber.Invoke(5));
    EXPECT_EQ(heard, (Strings{"A.Hear(5)", "B.Hear(5)"}));
    EXPECT_EQ(Errors(), 1u);
    // The error names the event, onNumber, in the place where a method name could stand, and the
    // object it failed on.
    EXPECT_TRUE(engine::Log::CapturedContains(
        "MissingReference in Listener.onNumber on 'Broken': the field 'partner' (Listener) is "
        "absent"));
    EXPECT_EQ(onNumber.count(), 3u);  // a failing listener stays subscribed
}

TEST_F(StaticEventTest, ListenersAddedDuringInvokeRunFromTheNextInvoke) {
    auto& a = Make("A");
    a.subscribeLateOnHear = true;
    onNumber.Subscribe(a, &Listener::Hear);
    onNumber.Invoke(1);
    // Late was added during this call, yet is not reached by it.
    EXPECT_EQ(heard, Strings{"A.Hear(1)"});

    heard.clear();
    // Off again, so the second round adds no further Late entry.
    a.subscribeLateOnHear = false;
    onNumber.Invoke(2);
    EXPECT_EQ(heard, (Strings{"A.Hear(2)", "A.Late(2)"}));
}

TEST_F(StaticEventTest, EventsAreIndependentAndAResetClearsThem) {
    auto& a = Make("A");
    onNumber.Subscribe(a, &Listener::Hear);
    onPing.Subscribe(a, &Listener::Ping);
    onPing.Invoke();
    EXPECT_EQ(heard, Strings{"A.Ping"});

    // Neither listener was unsubscribed; the reset alone must empty both events.
    engine::World::Get().Reset();
    EXPECT_TRUE(onNumber.empty());
    EXPECT_TRUE(onPing.empty());
}

}  // namespace
