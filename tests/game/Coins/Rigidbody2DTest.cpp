// 2D bodies pushed by gravity, drag, forces and impulses at the fixed physics step.
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "tests/game/Coins/CoinAssets.h"

using engine::ForceMode2D;
using engine::Physics2D;
using engine::Rigidbody2D;

namespace {

// Checks 2D bodies against values worked out by hand or by a small copy of the integration kept in
// the test. Steps advances the game by frames as long as one physics step, so a count of frames is
// also a count of steps. Body makes an active object, and its body joins the simulation at once. A
// step is 0.02 s, the base of the numbers below. Many tests set gravityScale to 0 so that only the
// effect under test moves the body.
constexpr float kStep = engine::Time::fixedDeltaTime;

class Rigidbody2DTest : public coinstest::CoinTest {
  protected:
    Rigidbody2D& Body(glm::vec3 at = {0, 0, 5}) {
        engine::SceneObject& object = Create("Body");
        object.transform().SetPosition(at);
        return object.AddComponent<Rigidbody2D>();
    }
    // Frames of exactly one physics step each.
    static void Steps(int count) { Step(count, kStep); }
};

TEST_F(Rigidbody2DTest, GravityDragAndForcesFollowTheStepByStepIntegration) {
    struct Case {
        const char* name;
        float gravityScale, mass, drag;
        glm::vec2 velocity;
        glm::vec2 force;  // held on at every step
    };
    // For the heavy push, 8 / 4 gives an acceleration of 2, so x velocity grows by 0.04 a step and
    // reaches 1 after 25 steps, with x at 0.26.
    const Case cases[] = {
        {"falling", 1, 1, 0, {0, 0}, {0, 0}},
        {"half gravity, thrown", 0.5f, 1, 0, {3, 2}, {0, 0}},
        {"dragged", 0, 1, 2, {10, 0}, {0, 0}},
        {"pushed, heavy", 0, 4, 0, {0, 0}, {8, -4}},
        {"everything", 2, 0.5f, 0.5f, {-1, 5}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody2D& body = Body();
        body.gravityScale = c.gravityScale;
        body.mass = c.mass;
        body.linearDrag = c.drag;
        body.velocity = c.velocity;
        glm::vec2 velocity = c.velocity;
        glm::vec2 position(0);
        for (int i = 0; i < 25; ++i) {
            // Added again before each step, because a step uses up the pending force.
            body.AddForce(c.force, ForceMode2D::Force);
            Steps(1);
            // Mass divides the force but not gravity, so a heavy body falls as fast as a light
            // one.
            velocity += kStep * (c.gravityScale * Physics2D::gravity() + c.force / c.mass);
            // Drag acts after the forces and divides the velocity: 10 with drag 2 becomes 10 /
            // 1.04, about 9.615, in the first step.
            velocity *= 1.0f / (1.0f + kStep * c.drag);
            // The position moves by the velocity just updated. With the old velocity the heavy
            // push would end at x = 0.24 and not 0.26, well outside the tolerance.
            position += kStep * velocity;
        }
        EXPECT_NEAR(body.velocity.x, velocity.x, 1e-3);
        EXPECT_NEAR(body.velocity.y, velocity.y, 1e-3);
        EXPECT_NEAR(body.transform().position().x, position.x, 1e-3);
        EXPECT_NEAR(body.transform().position().y, position.y, 1e-3);
        EXPECT_EQ(body.transform().position().z, 5);  // z is the body's own
        EXPECT_EQ(body.pendingForce(), glm::vec2(0));
        engine::Component::DestroyImmediate(body.gameObject());
    }
}

TEST_F(Rigidbody2DTest, AnImpulseChangesTheVelocityAtOnceAndAForceOnlyForOneStep) {
    Rigidbody2D& body = Body();
    body.gravityScale = 0;
    body.mass = 2;
    body.AddForce({4, 0}, ForceMode2D::Impulse);
    // No step has run yet: the impulse of 4 divided by the mass of 2 is already in the velocity.
    EXPECT_EQ(body.velocity, glm::vec2(2, 0));
    body.AddForce({0, 10}, ForceMode2D::Force);
    body.AddForce({0, 10}, ForceMode2D::Force);
    EXPECT_EQ(body.pendingForce(), glm::vec2(0, 20));
    Steps(1);
    // The two forces add up to 20, so the acceleration is 10 and one step gives 0.2.
    EXPECT_NEAR(body.velocity.y, 20 / 2.0f * kStep, 1e-5);
    Steps(3);  // the force is spent
    EXPECT_NEAR(body.velocity.y, 20 / 2.0f * kStep, 1e-5);
    EXPECT_NEAR(body.velocity.x, 2, 1e-5);
}

TEST_F(Rigidbody2DTest, FastBodiesAreNotHeldToTwoMetresAStep) {
    Rigidbody2D& body = Body({0, 0, 0});
    body.gravityScale = 0;
    body.velocity = {500, 0};  // 10 units a step
    Steps(2);
    // Two steps of 10 units; a limit of 2 units a step would leave the body at 4.
    EXPECT_NEAR(body.transform().position().x, 20, 1e-3);
    EXPECT_NEAR(body.velocity.x, 500, 1e-3);
}

TEST_F(Rigidbody2DTest, ABodyAtRestStaysExactlyWhereItIs) {
    Rigidbody2D& body = Body({3.3f, -7.1f, 0.25f});
    body.gravityScale = 0;
    const glm::vec3 start = body.transform().position();
    Steps(500);
    // Compared exactly, so even a rounding error from writing the position back over 500 steps
    // would fail.
    EXPECT_EQ(body.transform().position(), start);
    EXPECT_EQ(body.velocity, glm::vec2(0));
}

TEST_F(Rigidbody2DTest, ABodyContinuesFromWhereItsTransformWasMoved) {
    Rigidbody2D& body = Body({0, 0, 0});
    body.gravityScale = 0;
    body.velocity = {0, 5};
    Steps(1);
    // The first step took the body to y = 0.1. The second must add its 0.1 to the new place,
    // giving y = 10.1, and not carry on from the old one.
    body.transform().SetPosition({10, 10, 1});
    Steps(1);
    EXPECT_NEAR(glm::distance(body.transform().position(), glm::vec3(10, 10.1f, 1)), 0, 1e-5);
}

TEST_F(Rigidbody2DTest, AnInactiveBodyIsLeftOutAndComesBackAtRest) {
    Rigidbody2D& body = Body({0, 0, 0});
    EXPECT_TRUE(body.simulated());
    EXPECT_EQ(Physics2D::bodyCount(), 1u);
    body.velocity = {1, 1};
    body.gameObject().SetActive(false);
    EXPECT_FALSE(body.simulated());
    EXPECT_EQ(Physics2D::bodyCount(), 0u);
    // Neither this impulse nor the velocity of (1, 1) set earlier may survive until the body is
    // active again.
    body.AddForce({5, 5}, ForceMode2D::Impulse);  // ignored
    Steps(10);
    EXPECT_EQ(body.transform().position(), glm::vec3(0));
    body.gameObject().SetActive(true);
    EXPECT_EQ(body.velocity, glm::vec2(0));
    Steps(1);
    EXPECT_LT(body.transform().position().y, 0);  // falling again, from rest
    // With gravityScale left at its default, one step from rest gives exactly one step of gravity.
    EXPECT_NEAR(body.velocity.y, Physics2D::gravity().y * kStep, 1e-5);
}

TEST_F(Rigidbody2DTest, InstallingAgainDoesNotStepTwiceAndDestroyedBodiesLeave) {
    // A second installed stepper would move the body 0.04 in one frame and not 0.02.
    Physics2D::Install();
    Physics2D::Install();
    Rigidbody2D& body = Body({0, 0, 0});
    body.gravityScale = 0;
    body.velocity = {1, 0};
    Steps(1);
    EXPECT_NEAR(body.transform().position().x, kStep, 1e-6);
    engine::Component::Destroy(body.gameObject());
    // Destroy, unlike DestroyImmediate, is given a frame to take effect before the count is
    // checked.
    Steps(1);
    EXPECT_EQ(Physics2D::bodyCount(), 0u);
}

}  // namespace
