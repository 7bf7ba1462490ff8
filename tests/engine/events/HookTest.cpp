// Hooks: authored listeners call registered methods with each kind of argument, before the
// code-added listeners; gone targets and owners are skipped, unknown methods are errors.
#include "engine/events/Hook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/MethodRegistry.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::Hook;
using engine::HookListener;
using engine::MethodArgument;
using Strings = std::vector<std::string>;

// Shared by the tests of this file: receivers and lambdas append to it, and SetUp empties it.
// Tests compare the whole list, so a missing, extra or misplaced call fails them alike.
Strings heard;

// Notes "<object>.<method>(<argument>)" for every call.
class Receiver : public engine::Component {
  public:
    engine::Ref<Receiver> partner;

    // The field name is what the missing-reference error prints; the failing-listener test looks
    // for 'partner' in the log.
    Receiver() { partner.SetFieldName("partner"); }

    void Ping() { Note("Ping", ""); }
    // A null pointer is noted as "null", which tells a call made with null from a call not made.
    void TakeObject(Receiver* other) { Note("TakeObject", other ? other->name() : "null"); }
    void TakeInt(int n) { Note("TakeInt", std::to_string(n)); }
    // std::to_string prints six decimals, so 2.5f is noted as "2.500000".
    void TakeFloat(float f) { Note("TakeFloat", std::to_string(f)); }
    void TakeString(const std::string& s) { Note("TakeString", s); }
    void TakeBool(bool b) { Note("TakeBool", b ? "true" : "false"); }
    // No test sets partner, so the dereference fails before Ping can note anything.
    void Fail() { partner->Ping(); }

  private:
    void Note(const std::string& method, const std::string& argument) {
        heard.push_back(name() + "." + method + "(" + argument + ")");
    }
};

// An authored listener carries its method as a string, so a method must be listed here to be
// found. The type name given here is also the one in the "Receiver has no method" errors.
void RegisterReceiver() {
    using engine::MethodRegistry;
    MethodRegistry::Add<Receiver>("Receiver", "Ping", &Receiver::Ping);
    MethodRegistry::Add<Receiver>("Receiver", "TakeObject", &Receiver::TakeObject);
    MethodRegistry::Add<Receiver>("Receiver", "TakeInt", &Receiver::TakeInt);
    MethodRegistry::Add<Receiver>("Receiver", "TakeFloat", &Receiver::TakeFloat);
    MethodRegistry::Add<Receiver>("Receiver", "TakeString", &Receiver::TakeString);
    MethodRegistry::Add<Receiver>("Receiver", "TakeBool", &Receiver::TakeBool);
    MethodRegistry::Add<Receiver>("Receiver", "Fail", &Receiver::Fail);
}

class HookTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterReceiver();
        // The list outlives a test, so entries of the one before must go.
        heard.clear();
    }
    static Receiver& Make(const std::string& name) { return Create(name).AddComponent<Receiver>(); }
    // Takes any Object, so a test may name either the component or its scene object as the target.
    // Without a third argument the listener passes none, as Ping needs.
    static HookListener Authored(engine::Object& target, const std::string& method,
                                 MethodArgument argument = {}) {
        return {engine::Ref<engine::Object>(&target), method, std::move(argument)};
    }
};

struct ArgumentCase {
    const char* name;
    const char* method;
    // Builds the argument; `other` is a second receiver named "Other" that it may point at.
    std::function<MethodArgument(Receiver& other)> argument;
    // The one entry that heard must hold after the call.
    const char* expected;
};

class HookArgumentTest : public HookTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(HookArgumentTest, AuthoredListenerCallsTheMethodWithItsArgument) {
    const ArgumentCase& c = GetParam();
    auto& target = Make("Target");
    auto& other = Make("Other");
    Hook hook;
    // The builder runs here, before Invoke, so a case that destroys `other` has done so by the
    // time the hook reads the argument.
    hook.listeners.push_back(Authored(target, c.method, c.argument(other)));
    hook.Invoke();
    EXPECT_EQ(heard, Strings{c.expected});
    // Cases that end in a null argument must not log an error either.
    EXPECT_EQ(Errors(), 0u);
}

const ArgumentCase kArgumentCases[] = {
    {"None", "Ping", [](Receiver&) { return MethodArgument{}; }, "Target.Ping()"},
    {"Object", "TakeObject",
     [](Receiver& other) { return MethodArgument{engine::Ref<engine::Object>(&other)}; },
     "Target.TakeObject(Other)"},
    {"ObjectOfAnotherType", "TakeObject",
     [](Receiver& other) {
         // Passes the scene object where the method takes a Receiver. The argument becomes null;
         // it is not resolved to the Receiver on that object, unlike a listener's target.
         return MethodArgument{engine::Ref<engine::Object>(&other.gameObject())};
     },
     "Target.TakeObject(null)"},
    {"ObjectDestroyed", "TakeObject",
     [](Receiver& other) {
         // The reference has to be taken while `other` is alive. After the destroy only this
         // reference is used, and it reads as null at the call.
         MethodArgument argument{engine::Ref<engine::Object>(&other)};
         engine::World::Get().DestroyImmediate(other);
         return argument;
     },
     "Target.TakeObject(null)"},
    {"Int", "TakeInt", [](Receiver&) { return MethodArgument{-42}; }, "Target.TakeInt(-42)"},
    {"Float", "TakeFloat", [](Receiver&) { return MethodArgument{2.5f}; },
     "Target.TakeFloat(2.500000)"},
    {"String", "TakeString", [](Receiver&) { return MethodArgument{std::string("hi there")}; },
     "Target.TakeString(hi there)"},
    {"BoolTrue", "TakeBool", [](Receiver&) { return MethodArgument{true}; },
     "Target.TakeBool(true)"},
    {"BoolFalse", "TakeBool", [](Receiver&) { return MethodArgument{false}; },
     "Target.TakeBool(false)"},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Arguments, HookArgumentTest, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HookTest, AuthoredListenersRunInOrderBeforeCodeAddedOnes) {
    auto& a = Make("A");
    auto& b = Make("B");
    Hook hook;
    // Code-added and authored listeners are added in turn, so the expected order shows two groups,
    // each in its own order of adding, rather than one common order.
    hook.AddListener([] { heard.push_back("code 1"); });
    hook.listeners.push_back(Authored(b, "TakeInt", 1));
    // An owner that is alive changes nothing about when the listener runs.
    hook.AddListener([] { heard.push_back("code 2"); }, &a);
    hook.listeners.push_back(Authored(a, "TakeInt", 2));
    hook.Invoke();
    EXPECT_EQ(heard, (Strings{"B.TakeInt(1)", "A.TakeInt(2)", "code 1", "code 2"}));
}

TEST_F(HookTest, AnAuthoredListenerWhoseTargetIsGoneIsSkippedQuietly) {
    auto& gone = Make("Gone");
    auto& kept = Make("Kept");
    Hook hook;
    hook.listeners.push_back(Authored(gone, "Ping"));
    hook.listeners.push_back(Authored(kept, "Ping"));
    hook.listeners.push_back({engine::Ref<engine::Object>(), "Ping", {}});  // never set
    // Destroying the object takes its Receiver along, and that component is what the first
    // listener refers to.
    engine::World::Get().DestroyImmediate(gone.gameObject());
    Make("Newcomer");  // may take the freed slots

    hook.Invoke();
    // An entry for Newcomer here would mean that a stale reference had matched a new object in a
    // reused slot.
    EXPECT_EQ(heard, Strings{"Kept.Ping()"});
    EXPECT_EQ(Errors() + Warnings(), 0u);
}

TEST_F(HookTest, AListenerNamingAnObjectCallsTheMethodOnItsComponent) {
    auto& a = Make("A");
    Hook hook;
    // The target is the scene object, which has no TakeInt itself; the call must land on its
    // Receiver.
    hook.listeners.push_back(Authored(a.gameObject(), "TakeInt", 5));
    hook.Invoke();
    EXPECT_EQ(heard, Strings{"A.TakeInt(5)"});
    EXPECT_EQ(Errors(), 0u);
}

// A name that no type registers, a registered name with an argument it does not take, and
// an object without a component that has the method.
TEST_F(HookTest, AnUnknownMethodIsAnErrorAndTheRestStillRun) {
    auto& a = Make("A");
    auto& bare = Create("Bare");
    Hook hook;
    hook.listeners.push_back(Authored(a, "Nope"));
    // The string "7" is not converted to an int: name and argument kind must both match.
    hook.listeners.push_back(Authored(a, "TakeInt", std::string("7")));
    // With no component to offer Ping, the error names SceneObject as the type.
    hook.listeners.push_back(Authored(bare, "Ping"));
    // Added last, so its call shows that the three failures before it did not end the run.
    hook.listeners.push_back(Authored(a, "Ping"));
    hook.Invoke();

    EXPECT_EQ(heard, Strings{"A.Ping()"});
    EXPECT_EQ(Errors(), 3u);
    EXPECT_TRUE(engine::Log::CapturedContains("Hook: Receiver has no method 'Nope' taking none"));
    EXPECT_TRUE(
        engine::Log::CapturedContains("Hook: Receiver has no method 'TakeInt' taking string"));
    EXPECT_TRUE(
        engine::Log::CapturedContains("Hook: SceneObject has no method 'Ping' taking none"));
}

TEST_F(HookTest, ACodeAddedListenerWithADestroyedOwnerIsSkipped) {
    auto& owner = Make("Owner");
    auto& keeper = Make("Keeper");
    Hook hook;
    // The owner may be a component or a scene object; destroying the object below ends both of
    // these listeners.
    hook.AddListener([] { heard.push_back("owned by the gone one"); }, &owner);
    hook.AddListener([] { heard.push_back("owned by the object of the gone one"); },
                     &owner.gameObject());
    hook.AddListener([] { heard.push_back("owned by the keeper"); }, &keeper);
    hook.AddListener([] { heard.push_back("without owner"); });
    engine::World::Get().Destroy(owner.gameObject());
    // Destroy is deferred, so a frame has to pass before the owner is gone.
    Step();
    Make("Newcomer");

    hook.Invoke();
    EXPECT_EQ(heard, (Strings{"owned by the keeper", "without owner"}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(HookTest, FailingListenersAreLoggedAndTheRestStillRun) {
    auto& broken = Make("Broken");
    auto& a = Make("A");
    Hook hook;
    hook.listeners.push_back(Authored(broken, "Fail"));
    hook.listeners.push_back(Authored(a, "Ping"));
    // Passing the owner matters for the log too: the error for this lambda names 'Broken', and
    // says "hook listener" where an authored one names its method.
    hook.AddListener([&broken] { broken.partner->Ping(); }, &broken);
    hook.AddListener([] { heard.push_back("code"); });

    EXPECT_NO_THROW(hook.Invoke());
    EXPECT_EQ(heard, (Strings{"A.Ping()", "code"}));
    // One error from the authored Fail and one from the lambda.
    EXPECT_EQ(Errors(), 2u);
    EXPECT_TRUE(engine::Log::CapturedContains(
        "MissingReference in Receiver.Fail on 'Broken': the field 'partner' (Receiver) is absent"));
    EXPECT_TRUE(
        engine::Log::CapturedContains("MissingReference in Receiver.hook listener on "
                                      "'Broken'"));
}

TEST_F(HookTest, RemoveAllListenersRemovesOnlyTheCodeAddedOnes) {
    auto& a = Make("A");
    Hook hook;
    hook.listeners.push_back(Authored(a, "Ping"));
    hook.AddListener([] { heard.push_back("code"); });
    hook.AddListener([] { heard.push_back("code, owned"); }, &a);
    // Two, not three: the authored listener is not counted.
    EXPECT_EQ(hook.runtimeCount(), 2u);

    hook.RemoveAllListeners();
    EXPECT_EQ(hook.runtimeCount(), 0u);
    // The authored listener still counts for empty(), though runtimeCount() is 0.
    EXPECT_FALSE(hook.empty());
    hook.Invoke();
    EXPECT_EQ(heard, Strings{"A.Ping()"});

    // The hook stays usable after the removal, and a new listener again runs after the authored
    // one.
    hook.AddListener([] { heard.push_back("added again"); });
    heard.clear();
    hook.Invoke();
    EXPECT_EQ(heard, (Strings{"A.Ping()", "added again"}));
}

}  // namespace
