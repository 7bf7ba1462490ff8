// The effect components: a particle burst thrown from its object within a cone around the
// object's up axis, moving under gravity on scaled time and dying at its lifetime; a sprite
// pop that grows, then fades, then hides; both started through their Play hook and both
// read from scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/SceneLoader.h"
#include "engine/events/Hook.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RegisterEffects.h"
#include "engine/render/SpritePop.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::ParticleBurst;
using engine::SceneObject;
using engine::SpritePop;
using glm::vec3;
using glm::vec4;

// The clamp matters because rounding can push the dot product of two unit vectors just past 1,
// where acos returns NaN. Neither vector may be zero, since normalising it gives NaN as well.
float DegreesBetween(vec3 a, vec3 b) {
    return glm::degrees(
        std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class EffectsTest : public testkit::SceneTest {
  protected:
    // The base set-up runs first, then the effect types are registered, before a test builds scene
    // data that names them or invokes a hook that names Play.
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterEffects();
    }

    // Calls Play the way scene content does: through an authored hook.
    static void PlayThroughHook(engine::Object& target) {
        engine::Hook hook;
        // The listener holds a reference to the target, the method's name as text, and an empty
        // argument. The target must outlive the Invoke below.
        hook.listeners.push_back({engine::Ref<engine::Object>(&target), "Play", {}});
        hook.Invoke();
    }
};

// --- Particle burst -------------------------------------------------------------------------

class SpreadTest : public EffectsTest, public ::testing::WithParamInterface<float> {};

TEST_P(SpreadTest, ParticlesLeaveTheObjectWithinTheSpreadOfItsUpAxis) {
    const float spread = GetParam();
    SceneObject& object = Create("Burst");
    object.transform().SetPosition({1, 2, 3});
    // A quarter turn about z lays up along the x axis, so a burst thrown along world up would miss
    // the narrower cones.
    object.transform().SetEulerAngles({0, 0, 90});  // up turned away from world up
    const vec3 up = object.transform().up();
    ASSERT_LT(std::abs(up.y), 1e-4f);
    ParticleBurst& burst = object.AddComponent<ParticleBurst>();
    // With 400 draws it is very unlikely that no particle lands in the outer fifth of the cone,
    // which the last check needs.
    burst.count = 400;
    burst.speed = 3;
    burst.spread = spread;
    burst.size = 0.35f;

    EXPECT_FALSE(burst.isPlaying());
    burst.Play();
    // No frame has run yet: Play itself creates the particles, so each still has its starting
    // position, full speed and age 0.
    ASSERT_EQ(burst.particles().size(), 400u);
    EXPECT_TRUE(burst.isPlaying());
    float widest = 0;
    for (const ParticleBurst::Particle& particle : burst.particles()) {
        EXPECT_EQ(particle.position, vec3(1, 2, 3));
        EXPECT_NEAR(glm::length(particle.velocity), 3, 1e-4);
        EXPECT_EQ(particle.color, vec4(1.0f));  // no colours authored: white
        EXPECT_FLOAT_EQ(particle.size, 0.35f);
        EXPECT_EQ(particle.age, 0);
        const float angle = DegreesBetween(particle.velocity, up);
        // The slack covers acos near 1: a dot product one float step below 1 (about 6e-8) already
        // reads as 0.02 degrees, even for a spread of 0.
        EXPECT_LE(angle, spread + 0.05f);
        // The largest angle is kept for the lower bound: at spread 20 it must reach 16 degrees,
        // while at spread 0 the bound is 0.
        widest = std::max(widest, angle);
    }
    // The directions fill the cone rather than sticking to its axis.
    EXPECT_GE(widest, spread * 0.8f);
}

// The spreads run from a single line (0) through a narrow cone and a half sphere (90) to every
// direction (180).
INSTANTIATE_TEST_SUITE_P(Spreads, SpreadTest, ::testing::Values(0.0f, 20.0f, 90.0f, 180.0f),
                         [](const auto& info) {
                             // Test names may not hold a dot, so the spread is cut to a whole
                             // number. Two spreads with the same whole part would give duplicate
                             // names, which the framework rejects.
                             return "Spread" + std::to_string(static_cast<int>(info.param));
                         });

TEST_F(EffectsTest, ParticlesTakeTheirColoursFromTheListAtRandom) {
    ParticleBurst& burst = Create("Burst").AddComponent<ParticleBurst>();
    burst.count = 200;
    // Each colour has a different channel set, so an exact match identifies one entry. Blending or
    // tinting the colours would leave which at -1.
    burst.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    burst.Play();
    std::set<int> seen;
    for (const ParticleBurst::Particle& particle : burst.particles()) {
        int which = -1;
        for (int i = 0; i < 3; ++i)
            if (particle.color == burst.colors[i]) which = i;
        ASSERT_NE(which, -1) << "a colour that is not in the list";
        seen.insert(which);
    }
    // If the draws are even, the chance that 200 of them miss one of three colours is far below
    // one in a billion.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EffectsTest, TheSharedSeedRepeatsABurst) {
    ParticleBurst& burst = Create("Burst").AddComponent<ParticleBurst>();
    burst.count = 5;
    engine::Random::Seed(7);
    burst.Play();
    // This must be a copy: the second Play appends to the same list, and a reference would then
    // show both bursts.
    const std::vector<ParticleBurst::Particle> first = burst.particles();
    // No frame runs between the bursts, so gravity has not yet changed the first velocities and
    // they can be compared exactly.
    engine::Random::Seed(7);
    burst.Play();
    ASSERT_EQ(burst.particles().size(), 10u);  // a second burst adds to the first
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(burst.particles()[i + 5].velocity, first[i].velocity);
    // Particles within one burst must differ, otherwise a fixed direction would pass the repeat
    // check above.
    EXPECT_NE(first[0].velocity, first[1].velocity);
}

TEST_F(EffectsTest, ParticlesFallUnderGravityOnScaledTime) {
    ParticleBurst& burst = Create("Burst").AddComponent<ParticleBurst>();
    burst.count = 1;
    burst.spread = 0;  // straight up
    burst.speed = 4;
    burst.gravity = 10;
    burst.lifetime = 5;
    burst.Play();

    engine::Time::SetTimeScale(0.5f);
    Step(1, 0.1f);  // 0.05 s of game time
    ASSERT_EQ(burst.particles().size(), 1u);
    const ParticleBurst::Particle& particle = burst.particles()[0];
    EXPECT_FLOAT_EQ(particle.age, 0.05f);
    // Velocity is 4 - 10 * 0.05 = 3.5 after the frame.
    EXPECT_NEAR(particle.velocity.y, 4 - 10 * 0.05f, 1e-4);
    // The position uses the velocity already slowed in this frame: 0.05 * 3.5 = 0.175. Moving
    // before applying gravity would give 0.2 and fail.
    EXPECT_NEAR(particle.position.y, 0.05f * particle.velocity.y, 1e-4);
    EXPECT_NEAR(particle.position.x, 0, 1e-5);

    // Rising slows, then it comes down again.
    engine::Time::SetTimeScale(1);
    float highest = particle.position.y;
    // These 60 frames add 1.2 s, well past the peak at 4 / 10 = 0.4 s and well short of the 5 s
    // lifetime, so the particle at index 0 still exists.
    for (int i = 0; i < 60; ++i) {
        Step(1, 0.02f);
        highest = std::max(highest, burst.particles()[0].position.y);
    }
    // Frame steps fall slightly short of the exact 0.8: 0.175 from the first frame plus 0.02 *
    // (3.3 + 3.1 + ... + 0.1) is 0.753. Longer frames would widen that gap beyond the tolerance.
    EXPECT_NEAR(highest, 4 * 4 / (2 * 10.0f), 0.05);  // v^2 / 2g
    EXPECT_LT(burst.particles()[0].velocity.y, 0);

    // Paused time stops it.
    engine::Time::SetTimeScale(0);
    const vec3 frozen = burst.particles()[0].position;
    Step(3);
    EXPECT_EQ(burst.particles()[0].position, frozen);
}

TEST_F(EffectsTest, ParticlesDieAtTheirLifetimeAndTheBurstEnds) {
    ParticleBurst& burst = Create("Burst").AddComponent<ParticleBurst>();
    burst.count = 12;
    burst.lifetime = 0.5f;
    burst.Play();
    // The checks stand on either side of frame 30, where the age is 0.5 s and rounding could
    // decide the result.
    Step(29);  // 0.483 s
    EXPECT_EQ(burst.particles().size(), 12u);
    EXPECT_TRUE(burst.isPlaying());
    Step(2);  // 0.517 s
    EXPECT_TRUE(burst.particles().empty());
    EXPECT_FALSE(burst.isPlaying());
}

TEST_F(EffectsTest, SwitchingABurstOffClearsIt) {
    ParticleBurst& burst = Create("Burst").AddComponent<ParticleBurst>();
    burst.Play();
    ASSERT_TRUE(burst.isPlaying());
    // The burst must stop inside this call, as no frame follows before the check.
    burst.gameObject().SetActive(false);
    EXPECT_FALSE(burst.isPlaying());
}

// --- Sprite pop -----------------------------------------------------------------------------

struct PopMoment {
    const char* name;
    int frames;  // of 1/16 s, with a one-second pop
    bool visible;
    // Compared only while the pop is visible. A quarter of the way in, growth is half done, and
    // easing out gives 1 - 0.5 * 0.5 = 0.75 of the rise from 0.2 to 1.2.
    float scale;
    // Stays at the colour's own alpha until half way, then falls linearly: at frame 12 half the
    // fade is done, so 0.8 becomes 0.4.
    float alpha;
};

// Start 0.2, peak 1.2, alpha 0.8: grows (eased out) over the first half, fades over the second.
const PopMoment kPopMoments[] = {
    {"AtPlay", 0, true, 0.2f, 0.8f},          {"QuarterWay", 4, true, 0.2f + 1.0f * 0.75f, 0.8f},
    {"HalfWayAtPeak", 8, true, 1.2f, 0.8f},   {"ThreeQuartersHalfFaded", 12, true, 1.2f, 0.4f},
    {"OverAndHidden", 16, false, 1.2f, 0.0f},
};

class PopTest : public EffectsTest, public ::testing::WithParamInterface<PopMoment> {};

TEST_P(PopTest, GrowsThenFadesThenHides) {
    const PopMoment& moment = GetParam();
    SpritePop& pop = Create("Pop").AddComponent<SpritePop>();
    pop.duration = 1;
    pop.startScale = 0.2f;
    pop.peakScale = 1.2f;
    pop.color = {1, 0.5f, 0, 0.8f};
    pop.Play();
    // With 0 frames the values must come from Play itself. A frame of 1/16 s is exact in binary,
    // so 16 of them add up to exactly one second.
    Step(moment.frames, 1.0f / 16);
    EXPECT_EQ(pop.visible(), moment.visible);
    if (moment.visible) {
        EXPECT_NEAR(pop.scale(), moment.scale, 1e-5);
    }
    EXPECT_NEAR(pop.alpha(), moment.alpha, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Moments, PopTest, ::testing::ValuesIn(kPopMoments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, APopIsHiddenUntilPlayedAndPlayingAgainRestartsIt) {
    SpritePop& pop = Create("Pop").AddComponent<SpritePop>();
    pop.duration = 1;
    EXPECT_FALSE(pop.visible());
    EXPECT_EQ(pop.alpha(), 0);
    Step(3);
    EXPECT_FALSE(pop.visible());

    pop.Play();
    Step(12, 1.0f / 16);
    // Twelve frames are well into the fade, so the restart has a lowered alpha to reset.
    ASSERT_LT(pop.alpha(), 1);
    pop.Play();
    EXPECT_TRUE(pop.visible());
    EXPECT_FLOAT_EQ(pop.scale(), pop.startScale);
    EXPECT_FLOAT_EQ(pop.alpha(), 1);
    // Without a restart, 12 + 15 frames would be past the end; counted afresh, 15 of 16 leave it
    // visible and the next frame hides it.
    Step(15, 1.0f / 16);
    EXPECT_TRUE(pop.visible());  // counted from the second Play
    Step(1, 1.0f / 16);
    EXPECT_FALSE(pop.visible());
}

TEST_F(EffectsTest, APopRunsOnScaledTime) {
    SpritePop& pop = Create("Pop").AddComponent<SpritePop>();
    pop.duration = 1;
    pop.Play();
    engine::Time::SetTimeScale(0.5f);
    // Unscaled, these 16 frames would finish the one-second pop. At half scale they end at
    // progress 0.5, where growth is complete and fading has yet to begin.
    Step(16, 1.0f / 16);  // half a second of game time
    EXPECT_TRUE(pop.visible());
    EXPECT_FLOAT_EQ(pop.progress(), 0.5f);
    EXPECT_FLOAT_EQ(pop.scale(), pop.peakScale);
}

// --- Hooks and data -------------------------------------------------------------------------

TEST_F(EffectsTest, BothAreReadFromSceneDataAndPlayedThroughTheirHooks) {
    const engine::JsonDocument document = engine::JsonDocument::Parse(R"({"objects": [
        {"name": "Confetti", "position": [0, 1, 0], "components": [
          {"type": "ParticleBurst", "count": 7, "lifetime": 2.5, "speed": 6, "spread": 30,
           "gravity": 4, "colors": ["#ff0000", [0, 1, 0, 0.5]], "sprite": "FX/confetti",
           "size": 0.15}]},
        {"name": "Coin", "components": [
          {"type": "SpritePop", "sprite": "FX/coin", "duration": 0.8, "startScale": 0.1,
           "peakScale": 1.5, "color": [1, 0.9, 0.2, 1]}]}
    ]})",
                                                                      "effects.json");
    ASSERT_TRUE(document.ok()) << document.error();
    engine::World& world = engine::World::Get();
    engine::Scene& scene = world.CreateScene("Effects");
    // Build runs inside the batch, and the roots it returns are handed to EndBatch, so the order
    // of these three calls is fixed.
    world.BeginBatch();
    const std::vector<SceneObject*> roots = engine::SceneLoader::Build(document, scene);
    world.EndBatch(roots);
    ASSERT_EQ(Errors(), 0u);
    // Checked before indexing below, where the roots are taken in document order: Confetti, then
    // Coin.
    ASSERT_EQ(roots.size(), 2u);

    ParticleBurst& burst = *roots[0]->GetComponent<ParticleBurst>();
    EXPECT_EQ(burst.count, 7);
    EXPECT_FLOAT_EQ(burst.lifetime, 2.5f);
    EXPECT_FLOAT_EQ(burst.speed, 6);
    EXPECT_FLOAT_EQ(burst.spread, 30);
    EXPECT_FLOAT_EQ(burst.gravity, 4);
    // One colour is a hex string without alpha, which reads as opaque, and the other a list of
    // four numbers. Both forms may share a list.
    EXPECT_EQ(burst.colors, (std::vector<vec4>{{1, 0, 0, 1}, {0, 1, 0, 0.5f}}));
    EXPECT_EQ(burst.sprite, "FX/confetti");
    EXPECT_FLOAT_EQ(burst.size, 0.15f);

    SpritePop& pop = *roots[1]->GetComponent<SpritePop>();
    EXPECT_EQ(pop.sprite, "FX/coin");
    EXPECT_FLOAT_EQ(pop.duration, 0.8f);
    EXPECT_FLOAT_EQ(pop.startScale, 0.1f);
    EXPECT_FLOAT_EQ(pop.peakScale, 1.5f);
    EXPECT_EQ(pop.color, vec4(1, 0.9f, 0.2f, 1));

    PlayThroughHook(burst);
    PlayThroughHook(pop);
    // The seven particles and their start at (0, 1, 0) show that Play used the loaded count and
    // the object's loaded position.
    EXPECT_EQ(burst.particles().size(), 7u);
    EXPECT_EQ(burst.particles()[0].position, vec3(0, 1, 0));
    EXPECT_TRUE(pop.visible());
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
