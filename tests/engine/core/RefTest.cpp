// Refs: when a destroyed object reads as absent, that a reused slot does not bring an old
// Ref back, and what the MissingReference thrown by an absent Ref says.
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::World;

class Marker : public engine::Component {
  public:
    int value = 0;
};

// Destroys its target object in its Update.
class Destroyer : public engine::Component {
  public:
    Ref<SceneObject> target;
    void Update() override {
        // The check is needed because dereferencing an absent Ref throws, and target is absent
        // both before the test sets it and after its object has gone.
        if (target) World::Get().Destroy(*target);
    }
};

// Notes in its LateUpdate whether its Ref still resolves.
class Watcher : public engine::Component {
  public:
    Ref<Marker> watched;
    std::vector<bool> seen;
    // Adds one entry per frame, so an index in seen is a frame number counted from the first Step.
    void LateUpdate() override { seen.push_back(static_cast<bool>(watched)); }
};

// Filled by position in the test's braces, so the order of the fields matters.
struct Refs {
    Ref<SceneObject> parent;
    Ref<Marker> marker;
    Ref<engine::Transform> transform;
    Ref<SceneObject> child;
    Ref<Marker> childMarker;
};

struct Gone {
    bool parent, marker, child;  // the transform goes with the parent, the child's marker with it
};

// One way of destroying something. The callback gets all three objects and picks its own;
// immediate says whether gone must hold straight after the call or only after the next frame.
struct DestroyCase {
    const char* name;
    std::function<void(SceneObject& parent, SceneObject& child, Marker& marker)> destroy;
    bool immediate;
    Gone gone;
};

class RefDestroyTest : public testkit::SceneTest,
                       public ::testing::WithParamInterface<DestroyCase> {
  protected:
    // Compares for equality in both directions, so a Ref that went absent when its object should
    // have survived fails as well.
    static void ExpectGone(const Refs& refs, Gone gone) {
        EXPECT_EQ(!refs.parent, gone.parent);
        EXPECT_EQ(!refs.transform, gone.parent);
        EXPECT_EQ(!refs.marker, gone.marker);
        EXPECT_EQ(!refs.child, gone.child);
        EXPECT_EQ(!refs.childMarker, gone.child);
    }
};

// Takes Refs to a parent, a child and their components, runs one frame, destroys, and checks
// twice: right after the call and after another frame.
TEST_P(RefDestroyTest, RefReadsAbsentOnceTheDestructionIsDone) {
    const DestroyCase& c = GetParam();
    auto& parent = Create("Parent");
    auto& marker = parent.AddComponent<Marker>();
    auto& child = Create("Child", &parent);
    auto& childMarker = child.AddComponent<Marker>();
    const Refs refs{parent, marker, parent.transform(), child, childMarker};
    Step();

    c.destroy(parent, child, marker);
    {
        SCOPED_TRACE("right after the call");
        // Gone{} has each flag false, so a deferred destruction must leave all five Refs resolving
        // at this point.
        ExpectGone(refs, c.immediate ? c.gone : Gone{});
    }
    Step();
    {
        SCOPED_TRACE("after the frame");
        ExpectGone(refs, c.gone);
    }
    EXPECT_EQ(Errors(), 0u);
}

// Each target appears twice, deferred and immediate, with the same final result. Destroying the
// parent takes the child along, destroying the marker leaves its object, and destroying the child
// leaves the parent and the parent's marker.
const DestroyCase kDestroyCases[] = {
    {"DestroyObject",
     [](SceneObject& p, SceneObject&, Marker&) { World::Get().Destroy(p); },
     false,
     {true, true, true}},
    {"DestroyImmediateObject",
     [](SceneObject& p, SceneObject&, Marker&) { World::Get().DestroyImmediate(p); },
     true,
     {true, true, true}},
    {"DestroyComponent",
     [](SceneObject&, SceneObject&, Marker& m) { World::Get().Destroy(m); },
     false,
     {false, true, false}},
    {"DestroyImmediateComponent",
     [](SceneObject&, SceneObject&, Marker& m) { World::Get().DestroyImmediate(m); },
     true,
     {false, true, false}},
    {"DestroyChild",
     [](SceneObject&, SceneObject& ch, Marker&) { World::Get().Destroy(ch); },
     false,
     {false, false, true}},
    {"DestroyImmediateChild",
     [](SceneObject&, SceneObject& ch, Marker&) { World::Get().DestroyImmediate(ch); },
     true,
     {false, false, true}},
};

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so a new
// case's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Destruction, RefDestroyTest, ::testing::ValuesIn(kDestroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RefTest : public testkit::SceneTest {};

TEST_F(RefTest, ObjectDestroyedDuringAFrameStillResolvesUntilTheFrameEnds) {
    auto& target = Create("Target");
    auto& marker = target.AddComponent<Marker>();
    auto& destroyer = Create("Destroyer").AddComponent<Destroyer>();
    auto& watcher = Create("Watcher").AddComponent<Watcher>();
    watcher.watched = marker;
    Step();
    // Set only after the first frame, so that the watcher records one frame with nothing
    // destroyed.
    destroyer.target = target;
    Step(2);
    // Frame one has no target. In frame two Update destroys the object, yet LateUpdate still sees
    // the marker. In frame three it is gone.
    EXPECT_EQ(watcher.seen, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(destroyer.target);
}

TEST_F(RefTest, AReusedSlotDoesNotReviveAnOldRef) {
    auto& old = Create("Old");
    const Ref<SceneObject> oldObject = old;
    const Ref<Marker> oldMarker = old.AddComponent<Marker>();
    World::Get().DestroyImmediate(old);

    // Make objects until one lands in the old object's slot.
    SceneObject* reused = nullptr;
    Marker* newMarker = nullptr;
    // Which slot a new object gets is not assumed, so up to 64 are made. The loop stops at the
    // first match, which leaves newMarker pointing at the marker of the object in reused.
    for (int i = 0; i < 64 && !reused; ++i) {
        auto& fresh = Create("New" + std::to_string(i));
        newMarker = &fresh.AddComponent<Marker>();
        if (fresh.handle().index == oldObject.handle().index) reused = &fresh;
    }
    ASSERT_NE(reused, nullptr) << "no new object took the freed slot";
    // The index is equal here, so the generation is what tells the old handle from the new one.
    EXPECT_NE(reused->handle().generation, oldObject.handle().generation);
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldMarker);
    EXPECT_EQ(oldObject, nullptr);
    EXPECT_FALSE(oldObject == Ref<SceneObject>(reused));
    EXPECT_THROW((void)oldObject->name, engine::MissingReference);
    EXPECT_EQ(Ref<Marker>(newMarker).get(), newMarker);

    // Across a reset as well: generations only grow.
    const Ref<SceneObject> beforeReset = *reused;
    World::Get().Reset();
    for (int i = 0; i < 64; ++i)
        Create("After" + std::to_string(i)).AddComponent<Marker>();
    EXPECT_FALSE(beforeReset);
}

TEST_F(RefTest, MissingReferenceNamesTheFieldWhenItHasOne) {
    Ref<Marker> named;
    named.SetFieldName("scoreLabel");
    const Ref<Marker> unnamed;
    const std::string namedText = "the field 'scoreLabel' (Marker) is absent";
    const std::string unnamedText = "a reference to Marker is absent";

    // The three ways to reach the target of a Ref must each throw with the same text. The lambdas
    // hold named by reference and run only in the loop below.
    const std::vector<std::pair<const char*, std::function<void()>>> uses = {
        {"arrow", [&] { (void)named->value; }},
        {"star", [&] { (void)(*named).value; }},
        {"Require", [&] { (void)named.Require(); }},
    };
    for (const auto& [use, call] : uses) {
        SCOPED_TRACE(use);
        try {
            call();
            // Reached only if the call did not throw. It records a failure without ending the
            // test, so the other uses are still tried.
            ADD_FAILURE() << "no MissingReference";
        } catch (const engine::MissingReference& error) {
            EXPECT_EQ(error.what(), namedText);
        }
    }
    try {
        (void)unnamed->value;
        ADD_FAILURE() << "no MissingReference";
    } catch (const engine::MissingReference& error) {
        EXPECT_EQ(error.what(), unnamedText);
    }

    // A destroyed target reads the same as one never set.
    auto& object = Create("Holder");
    // From here named has a target, so the write succeeds until its object is destroyed.
    named = object.AddComponent<Marker>();
    EXPECT_NO_THROW(named->value = 3);
    World::Get().DestroyImmediate(object);
    EXPECT_THROW(named->value = 4, engine::MissingReference);
}

TEST_F(RefTest, AFieldKeepsItsOwnNameWhenAssignedOrCopied) {
    auto& marker = Create("M").AddComponent<Marker>();
    Ref<Marker> source = marker;
    source.SetFieldName("source");
    Ref<Marker> field;
    field.SetFieldName("field");

    // Assignment takes over the target but not the name: field now points at the marker and is
    // still called "field".
    field = source;
    EXPECT_EQ(field.get(), &marker);
    EXPECT_STREQ(field.fieldName(), "field");
    // Copy construction differs from assignment: the new Ref has no name of its own to keep, and
    // it does not take the source's, so fieldName() is null.
    const Ref<Marker> copy(source);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.fieldName(), nullptr);

    // Widening to a base type keeps the target.
    const Ref<engine::Component> base = source;
    EXPECT_EQ(base.get(), &marker);
    EXPECT_EQ(base.handle(), source.handle());
}

}  // namespace
