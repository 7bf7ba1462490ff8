// The screen size the front end writes each frame.
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/testkit/SceneTest.h"

namespace {

class ScreenTest : public testkit::SceneTest {};

TEST_F(ScreenTest, StartsAsAPortraitPhoneAndAResetBringsThatBack) {
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);

    // Both numbers differ from the starting size, so the checks after the reset cannot pass by
    // chance.
    engine::Screen::SetSize(2560, 1440);
    EXPECT_EQ(engine::Screen::width(), 2560);
    EXPECT_EQ(engine::Screen::height(), 1440);

    engine::World::Get().Reset();
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
}

// Width and height are raised separately, zero and negative alike, so code dividing by either one
// after SetSize does not meet a zero.
TEST_F(ScreenTest, SizesBelowOnePixelBecomeOne) {
    engine::Screen::SetSize(0, -40);
    EXPECT_EQ(engine::Screen::width(), 1);
    EXPECT_EQ(engine::Screen::height(), 1);
}

}  // namespace
