// The declared creation order of component types, recorded by probes: within one scene
// load and within one Instantiate of a tree, lower orders wake first, one order keeps the
// hierarchy order, and finding by type is not affected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/scenes/SceneManager.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/testkit/SceneTest.h"

using datatest::Recorder;
using engine::LoadSceneMode;
using engine::SceneManager;
using engine::SceneObject;
using Strings = std::vector<std::string>;

namespace {

// Wakes first; may switch an object off from its Awake.
class Early : public Recorder {
  public:
    engine::Ref<SceneObject> switchOff;
    void Awake() override {
        Recorder::Awake();
        if (switchOff) switchOff->SetActive(false);
    }
};

class Late : public Recorder {};

class CreationOrderTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        datatest::RegisterDataTestTypes();
        engine::TypeRegistry::RegisterComponent<Early>("Early")
            .Base<Recorder>()
            .Field("switchOff", &Early::switchOff)
            .CreationOrder(-10);
        engine::TypeRegistry::RegisterComponent<Late>("Late").Base<Recorder>().CreationOrder(5);
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/data");
        Recorder::calls.clear();
    }
    static Strings Awakes() {
        Strings awakes;
        for (const std::string& call : Recorder::calls)
            if (call.ends_with(".Awake")) awakes.push_back(call.substr(0, call.size() - 6));
        return awakes;
    }
};

TEST_F(CreationOrderTest, ASceneLoadWakesLowerOrdersFirstAndKeepsHierarchyOrderWithinOne) {
    SceneManager::LoadNow("CreationOrder", LoadSceneMode::Single);
    EXPECT_EQ(Errors(), 0u);
    // "off" was switched off by an earlier Awake, so it never woke.
    EXPECT_EQ(Awakes(), (Strings{"earlyB", "earlyS", "a", "b", "c", "lateA", "lateC"}));
    // OnEnable follows each component's own Awake.
    EXPECT_EQ(Recorder::calls[0], "earlyB.Awake");
    EXPECT_EQ(Recorder::calls[1], "earlyB.OnEnable");

    // Finding by type is hierarchy order, whatever the declared orders.
    Strings found;
    for (Recorder* recorder : engine::Component::FindObjectsOfType<Recorder>())
        found.push_back(recorder->label);
    EXPECT_EQ(found, (Strings{"a", "lateA", "b", "earlyB", "lateC", "c", "earlyS"}));

    // Start keeps the plain creation order of the components.
    Recorder::calls.clear();
    Step(1);
    Strings starts;
    for (const std::string& call : Recorder::calls)
        if (call.ends_with(".Start")) starts.push_back(call.substr(0, call.size() - 6));
    EXPECT_EQ(starts, (Strings{"a", "lateA", "b", "earlyB", "lateC", "c", "earlyS"}));
}

TEST_F(CreationOrderTest, AnInstantiatedTreeWakesInTheSameOrder) {
    SceneManager::LoadNow("CreationOrder", LoadSceneMode::Single);
    SceneObject* a = nullptr;
    for (auto* root : SceneManager::GetActiveScene()->roots())
        if (root->gameObject().name == "A") a = &root->gameObject();
    ASSERT_NE(a, nullptr);
    Recorder::calls.clear();
    engine::Instantiate(*a);
    EXPECT_EQ(Awakes(), (Strings{"earlyB", "a", "b", "lateA"}));
}

TEST_F(CreationOrderTest, ATypeRegisteredAgainWithoutAnOrderFallsBackToHierarchyOrder) {
    engine::TypeRegistry::RegisterComponent<Late>("Late").Base<Recorder>();
    SceneManager::LoadNow("CreationOrder", LoadSceneMode::Single);
    EXPECT_EQ(Awakes(), (Strings{"earlyB", "earlyS", "a", "lateA", "b", "lateC", "c"}));
}

}  // namespace
