/*
 * Checks InputManager's gate: while it is open, TouchingBegan and TouchingEnded report the edges
 * found in the current input frame, and while it is closed both are false. The tests write frames
 * straight into Input and query at once, without stepping the world.
 */
#include "game/Utils/InputManager.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/testkit/SceneTest.h"

using engine::Input;
using engine::InputFrame;
using engine::Touch;
using engine::TouchPhase;

namespace {

class InputManagerTest : public testkit::SceneTest {};

// One input frame and the two answers expected for it while the gate is open.
struct GateCase {
    const char* name;
    InputFrame frame;
    bool began;
    bool ended;
};

TEST_F(InputManagerTest, OpenGateReportsThePrimaryButtonOrTheFirstTouchOnly) {
    // With several touches, only the first in the list counts. In the last case finger 0 ends
    // while finger 1 begins, so ended is true and began stays false.
    const GateCase cases[] = {
        {"nothing", {}, false, false},
        {"button down", {.primaryHeld = true, .primaryWentDown = true}, true, false},
        {"button up", {.primaryWentUp = true}, false, true},
        {"first touch began", {.touches = {Touch{0, {}, TouchPhase::Began}}}, true, false},
        {"first touch ended", {.touches = {Touch{0, {}, TouchPhase::Ended}}}, false, true},
        {"cancelled is not ended", {.touches = {Touch{0, {}, TouchPhase::Canceled}}}, false, false},
        {"second finger ignored",
         {.touches = {Touch{0, {}, TouchPhase::Stationary}, Touch{1, {}, TouchPhase::Began}}},
         false,
         false},
        {"first finger decides",
         {.touches = {Touch{0, {}, TouchPhase::Ended}, Touch{1, {}, TouchPhase::Began}}},
         false,
         true},
    };
    InputManager::SetActive(true);
    for (const GateCase& c : cases) {
        Input::SetFrame(c.frame);
        EXPECT_EQ(InputManager::TouchingBegan(), c.began) << c.name;
        EXPECT_EQ(InputManager::TouchingEnded(), c.ended) << c.name;
    }
}

TEST_F(InputManagerTest, ClosedGateReportsNothingAndOpensAgain) {
    EXPECT_FALSE(InputManager::active());  // a fresh run starts closed
    // Both edges are set in one frame, so the same frame serves every check below and only the
    // gate can change the answers.
    Input::SetFrame({.primaryHeld = true, .primaryWentDown = true, .primaryWentUp = true});
    EXPECT_FALSE(InputManager::TouchingBegan());
    EXPECT_FALSE(InputManager::TouchingEnded());
    InputManager::SetActive(true);
    EXPECT_TRUE(InputManager::TouchingBegan());
    EXPECT_TRUE(InputManager::TouchingEnded());
    // The frame still holds the press, so closing takes effect at once and not at the next frame.
    InputManager::SetActive(false);
    EXPECT_FALSE(InputManager::TouchingBegan());
}

}  // namespace
