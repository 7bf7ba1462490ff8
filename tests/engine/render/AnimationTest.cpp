// Animation clips and the Animator that plays them: sampling between keys with each key's
// easing, looping and holding clips, the poses written onto the objects a clip names, and
// clips and part models read from their files; and the blob shadow that fades as its
// object rises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/RegisterRender.h"
#include "engine/tween/Ease.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::SceneObject;
using glm::vec3;
using glm::vec4;
using Property = AnimationClip::Property;

constexpr float kTolerance = 1e-4f;

AnimationClip::Key Key(float time, vec3 value, engine::Ease ease = engine::Ease::Linear) {
    return {time, value, vec4(1.0f), ease};
}

// One track over x: 0 at t = 1, 10 at t = 2 (linear), 30 at t = 4 (InQuad).
AnimationClip::Track Ramp() {
    return {"",
            Property::Position,
            {Key(1, {0, 0, 0}), Key(2, {10, 0, 0}), Key(4, {30, 0, 0}, engine::Ease::InQuad)}};
}

struct SampleCase {
    float time;
    float expected;
};

TEST(AnimationClipTest, SamplesBetweenKeysAlongTheLaterKeysCurveAndHoldsTheEnds) {
    const AnimationClip::Track ramp = Ramp();
    const SampleCase cases[] = {
        {-1, 0},             // before the first key: its value
        {1, 0},  {1.5f, 5},  // linear half way
        {2, 10}, {3, 10 + 20 * engine::Evaluate(engine::Ease::InQuad, 0.5f)},  // eased half way
        {4, 30}, {9, 30},  // after the last: its value
    };
    for (const SampleCase& c : cases)
        EXPECT_NEAR(AnimationClip::Sample(ramp, c.time).x, c.expected, kTolerance) << c.time;
    // The eased half is not the linear one: each key's own curve counts.
    EXPECT_LT(AnimationClip::Sample(ramp, 3).x, 19.0f);
    EXPECT_EQ(AnimationClip::Sample(AnimationClip::Track{}, 1), vec4(0.0f));
}

TEST(AnimationClipTest, ColourTracksBlendRgba) {
    AnimationClip::Track fade{"", Property::Color, {}};
    fade.keys = {{0, vec3(0), vec4(1, 0, 0, 1), engine::Ease::Linear},
                 {2, vec3(0), vec4(0, 0, 1, 0), engine::Ease::Linear}};
    const vec4 half = AnimationClip::Sample(fade, 1);
    EXPECT_NEAR(half.x, 0.5f, kTolerance);
    EXPECT_NEAR(half.z, 0.5f, kTolerance);
    EXPECT_NEAR(half.w, 0.5f, kTolerance);
}

struct ClipTimeCase {
    const char* name;
    bool loop;
    float length;
    float seconds;
    float expected;
};

TEST(AnimationClipTest, ALoopingClipStartsAgainAndAOneShotHoldsItsEnd) {
    const ClipTimeCase cases[] = {
        {"loop within", true, 0, 2.5f, 2.5f},
        {"loop wraps at the last key", true, 0, 5.5f, 1.5f},
        {"loop wraps at its length", true, 3, 7.0f, 1.0f},
        {"one shot holds", false, 0, 9.0f, 4.0f},
        {"one shot within", false, 0, 3.0f, 3.0f},
    };
    for (const ClipTimeCase& c : cases) {
        AnimationClip clip;
        clip.loop = c.loop;
        clip.length = c.length;
        clip.tracks = {Ramp()};
        EXPECT_NEAR(clip.ClipTime(c.seconds), c.expected, kTolerance) << c.name;
    }
    AnimationClip empty;
    EXPECT_EQ(empty.ClipTime(3), 0.0f);
}

class AnimatorClipTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterRender();
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/render");
    }

    // A figure with an arm and a hand, the hand drawn with a material.
    SceneObject& Figure() {
        SceneObject& figure = Create("Figure");
        SceneObject& arm = Create("Arm", &figure);
        SceneObject& hand = Create("Hand", &arm);
        auto& renderer = hand.AddComponent<engine::MeshRenderer>();
        renderer.sharedMaterials = {engine::Resources::Load<engine::Material>("Materials/Wood")};
        return figure;
    }
};

TEST_F(AnimatorClipTest, APlayingClipPosesTheObjectsItNamesAndAnotherStateTakesOver) {
    AnimationClip* wave = engine::Resources::Load<AnimationClip>("Animations/Wave");
    ASSERT_NE(wave, nullptr);
    ASSERT_EQ(Errors(), 0u);
    AnimationClip rest;
    rest.tracks = {{"Arm", Property::Position, {Key(0, {0, -1, 0})}}};

    SceneObject& figure = Figure();
    engine::Transform& arm = *figure.transform().Find("Arm");
    engine::Transform& hand = *arm.Find("Hand");
    auto& animator = figure.AddComponent<Animator>();
    animator.states = {{"Rest", &rest}, {"Wave", wave}};
    animator.defaultState = "Rest";
    Step();
    EXPECT_EQ(arm.localPosition(), vec3(0, -1, 0));

    // Played: posed at once, at its start.
    animator.Play("Wave");
    EXPECT_EQ(arm.localPosition(), vec3(0, 1, 0));
    // Half way up the arm (InQuad: a quarter of the rise), the hand a quarter turned.
    Step(15);  // 0.25 s
    EXPECT_NEAR(arm.localPosition().y, 1 + engine::Evaluate(engine::Ease::InQuad, 0.5f), 1e-3f);
    EXPECT_NEAR(hand.localEulerAngles().z, 22.5f, 0.1f);
    const vec4 handColour =
        hand.gameObject().GetComponent<engine::MeshRenderer>()->material()->color;
    EXPECT_NEAR(handColour.x, 0.75f, 1e-2f);
    EXPECT_NEAR(handColour.z, 0.25f, 1e-2f);
    // The shared material is not touched: the animated colour is the hand's own.
    EXPECT_NE(engine::Resources::Load<engine::Material>("Materials/Wood")->color, handColour);

    // A one-shot clip holds its end.
    Step(120);
    EXPECT_EQ(arm.localPosition(), vec3(0, 2, 0));
    EXPECT_NEAR(hand.localEulerAngles().z, 90.0f, 0.1f);
    // What a clip does not drive stays as it was.
    EXPECT_EQ(figure.transform().localPosition(), vec3(0));

    animator.Play("Rest");
    EXPECT_EQ(arm.localPosition(), vec3(0, -1, 0));
    EXPECT_EQ(Warnings(), 0u);
}

TEST_F(AnimatorClipTest, AClipNamingWhatIsNotThereWarnsAndPosesTheRest) {
    AnimationClip clip;
    clip.resourcePath = "Animations/Lost";
    clip.tracks = {{"Leg", Property::Position, {Key(0, {5, 0, 0})}},
                   {"Arm", Property::Scale, {Key(0, {2, 2, 2})}}};
    SceneObject& figure = Figure();
    auto& animator = figure.AddComponent<Animator>();
    animator.states = {{"Odd", &clip}};
    Step(3);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(engine::Log::CapturedContains("Leg", engine::LogLevel::Warning));
    EXPECT_EQ(figure.transform().Find("Arm")->localScale(), vec3(2));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(AnimatorClipTest, AModelReadsItsPartsFromItsFile) {
    const engine::Model* lamp = engine::Resources::Load<engine::Model>("Models/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(Errors(), 0u);
    ASSERT_EQ(lamp->parts.size(), 2u);
    const engine::Model::Part& shade = lamp->parts[1];
    EXPECT_EQ(shade.name, "shade");
    EXPECT_EQ(shade.shape, engine::PrimitiveMesh::Cone);
    EXPECT_EQ(shade.position, vec3(0, 0.8f, 0));
    EXPECT_EQ(shade.rotation, vec3(0, 45, 0));
    EXPECT_EQ(shade.scale, vec3(0.6f, 0.4f, 0.6f));
    EXPECT_EQ(shade.color, vec4(0xff, 0xd0, 0x80, 0xff) / 255.0f);
    // A part that says nothing of its pose stands at the origin, unturned and unscaled.
    EXPECT_EQ(lamp->parts[0].rotation, vec3(0));
}

struct ShadowCase {
    float height;  // of the object over the floor
    float strength;
    float radius;
};

TEST_F(AnimatorClipTest, ABlobShadowFadesAndShrinksAsItsObjectRisesOverTheFloor) {
    SceneObject& object = Create("Crate");
    auto& shadow = object.AddComponent<engine::BlobShadow>();
    shadow.radius = 1;
    shadow.opacity = 0.4f;
    shadow.floorHeight = 0.5f;
    shadow.fadeHeight = 2;
    const ShadowCase cases[] = {
        {0, 0.4f, 1},      // standing on the floor
        {-1, 0.4f, 1},     // below it counts as on it
        {1, 0.2f, 0.85f},  // half way to the fade height
        {2, 0, 0.7f},      // gone
        {5, 0, 0.7f},
    };
    for (const ShadowCase& c : cases) {
        object.transform().SetPosition({3, shadow.floorHeight + c.height, -2});
        EXPECT_NEAR(shadow.Strength(), c.strength, kTolerance) << c.height;
        EXPECT_NEAR(shadow.Radius(), c.radius, kTolerance) << c.height;
    }
}

}  // namespace
