// Edit mode, recorded by probe components: a scene built for editing runs no play call,
// the types declared as acting while editing get their edit-time step, and play from
// edit mode and back leaves the edited scene exactly as it was.
#include "engine/scenes/EditMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Routine.h"
#include "engine/scenes/SceneManager.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

using engine::EditMode;
using engine::SceneObject;
using engine::World;
using Strings = std::vector<std::string>;

namespace {

// All probes share this one list, so it shows the order of calls across objects. It outlives a
// test, so SetUp has to empty it.
Strings calls;

class PlayProbe : public engine::Component {
  public:
    int value = 1;
    engine::Ref<engine::Transform> other;  // into the same scene

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        Record("Update");
        // Play changes things: a field, a position, the hierarchy, a persistent object.
        value++;
        transform().SetPosition(transform().position() + glm::vec3(1, 0, 0));
        // One new object per update, so a played scene gains two over two frames. The root count
        // after stopping shows whether any of them leaked into the edited scene.
        World::Get().CreateObject("MadeInPlay");
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void EditorUpdate() override { Record("EditorUpdate"); }

  protected:
    // Each entry starts with the name of the object, which lets the tests tell several probes of
    // the same type apart.
    void Record(const std::string& call) { calls.push_back(name() + "." + call); }
};

// Declared as acting while editing; in play it is a probe like the other.
class EditProbe : public PlayProbe {};

class EditModeTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The play test depends on both fields: the value has to arrive unchanged in the copy, and
        // the reference has to be redirected to the copied target.
        engine::TypeRegistry::RegisterComponent<PlayProbe>("PlayProbe")
            .Field("value", &PlayProbe::value)
            .Field("other", &PlayProbe::other);
        // The base entry brings in the two fields registered above. Acting while editing is
        // declared for this type alone, so a plain PlayProbe gets no edit-time step.
        engine::TypeRegistry::RegisterComponent<EditProbe>("EditProbe")
            .ActsWhileEditing()
            .Base<PlayProbe>();
        calls.clear();
        // Set before a test creates anything, because adding a component in play mode would call
        // its Awake and OnEnable at once.
        World::Get().SetEditing(true);
    }
};

TEST_F(EditModeTest, EditingCallsOnlyTheEditTimeStepsOfActiveEnabledDeclaredTypes) {
    // Four objects cover the conditions for an edit-time step: a type that is not declared, a
    // declared one that is ready, one that is disabled and one whose object is inactive. Only the
    // second may be called.
    auto& play = Create("Play");
    play.AddComponent<PlayProbe>();
    auto& edit = Create("Edit");
    edit.AddComponent<EditProbe>();
    auto& disabled = Create("Disabled");
    disabled.AddComponent<EditProbe>().SetEnabled(false);
    auto& hidden = Create("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<EditProbe>();
    EXPECT_EQ(calls, Strings{}) << "no Awake or OnEnable while editing";

    EditMode::Update();
    EditMode::Update();
    EXPECT_EQ(calls, (Strings{"Edit.EditorUpdate", "Edit.EditorUpdate"}));

    calls.clear();
    // Each obstacle is lifted in turn, and the undeclared probe is switched off and on as well. In
    // play such changes would bring OnEnable or OnDisable calls.
    hidden.SetActive(true);
    play.SetActive(false);
    play.SetActive(true);
    disabled.GetComponent<EditProbe>()->SetEnabled(true);
    EXPECT_EQ(calls, Strings{}) << "activating and enabling call nothing while editing";
    EditMode::Update();
    // The steps come in the order the objects were created, not the order in which they were
    // activated. The undeclared probe is still left out.
    EXPECT_EQ(calls,
              (Strings{"Edit.EditorUpdate", "Disabled.EditorUpdate", "Hidden.EditorUpdate"}));
    EXPECT_FALSE(play.GetComponent<PlayProbe>()->awoken());
}

TEST_F(EditModeTest, PlayRunsOnACopyAndStoppingRestoresTheEditedSceneExactly) {
    auto& target = Create("Target");
    auto& mover = Create("Mover");
    mover.transform().SetPosition({0, 0, 5});
    auto& probe = mover.AddComponent<EditProbe>();
    // Differs from the default of 1, so a copy made with fresh default values would be noticed.
    probe.value = 10;
    probe.other = &target.transform();
    engine::Scene* edited = World::Get().activeScene();
    ASSERT_NE(edited, nullptr);
    const std::string sceneName = edited->name();
    auto countLoads = [&] { return World::Get().scenes().size(); };

    // The second round shows that stopping leaves a state from which play can start again, with
    // nothing left over from the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        calls.clear();
        EditMode::Play();
        ASSERT_TRUE(EditMode::playing());
        EXPECT_FALSE(World::Get().editing());
        EXPECT_EQ(calls, (Strings{"Mover.Awake", "Mover.OnEnable"}));
        // The edited scene is out of the world's list during play, though it still exists: the
        // pointers to it and its objects are used again below.
        ASSERT_EQ(countLoads(), 1u);
        engine::Scene& played = *World::Get().scenes().front();
        EXPECT_NE(&played, edited);
        EXPECT_EQ(played.name(), sceneName);
        EXPECT_EQ(World::Get().activeScene(), &played);

        // The copy plays; the edited objects are out of every search.
        auto* copy = engine::Component::FindObjectOfType<EditProbe>();
        // The copy is dereferenced from here on, so a missing one has to end the test.
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, &probe);
        EXPECT_EQ(copy->value, 10);
        EXPECT_NE(copy->other.get(), &target.transform()) << "references point into the copy";
        EXPECT_EQ(copy->other->gameObject().name, "Target");
        Step(2);
        EXPECT_EQ(calls, (Strings{"Mover.Awake", "Mover.OnEnable", "Mover.Start", "Mover.Update",
                                  "Mover.LateUpdate", "Mover.Update", "Mover.LateUpdate"}));
        // The copied value 10 plus one for each of the two updates. The edited probe must still
        // read 10 after stopping.
        EXPECT_EQ(copy->value, 12);
        EXPECT_EQ(engine::Component::FindObjectsOfType<EditProbe>().size(), 1u);

        calls.clear();
        EditMode::Stop();
        EXPECT_EQ(calls, (Strings{"Mover.OnDisable", "Mover.OnDestroy"}));
        EXPECT_FALSE(EditMode::playing());
        EXPECT_TRUE(World::Get().editing());
        ASSERT_EQ(countLoads(), 1u);
        // Comparing addresses shows that the same scene object comes back, not a rebuilt one. The
        // references to the probe, the mover and the target stay valid for that reason.
        EXPECT_EQ(World::Get().scenes().front().get(), edited);
        EXPECT_EQ(World::Get().activeScene(), edited);
        ASSERT_EQ(edited->roots().size(), 2u) << "what play made is gone";
        EXPECT_EQ(probe.value, 10);
        EXPECT_EQ(probe.other.get(), &target.transform());
        EXPECT_TRUE(testkit::Near(mover.transform().position(), {0, 0, 5}));
        EXPECT_FALSE(probe.awoken());
        // Two frames were played, so the count has to be reset on stopping. The next round then
        // starts from frame 0 again.
        EXPECT_EQ(engine::Time::frameCount(), 0);

        calls.clear();
        EditMode::Update();
        EXPECT_EQ(calls, Strings{"Mover.EditorUpdate"}) << "editing goes on";
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(EditModeTest, PlayStartsFromEditModeOnly) {
    World::Get().SetEditing(false);
    Create("Mover").AddComponent<PlayProbe>();
    // Outside edit mode, adding the component has already called Awake and OnEnable. Clearing them
    // leaves just what Play and Stop might add.
    calls.clear();
    EditMode::Play();
    EXPECT_FALSE(EditMode::playing()) << "play from edit mode only";
    // Stopping without a running play must change nothing: no calls are made and the scene stays
    // loaded.
    EditMode::Stop();
    EXPECT_EQ(calls, Strings{});
    EXPECT_EQ(World::Get().scenes().size(), 1u);
}

}  // namespace
