// A button's onClick: an authored listener (a registered hook method with its argument) and
// code-added ones both run on a click, authored first; RemoveAllListeners drops only the
// code-added ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Button;
using engine::HookListener;
using engine::Text;

class ButtonTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        engine::Canvas& canvas = MakeCanvas("Canvas");
        engine::SceneObject& object = MakeRect("Play", canvas.gameObject()).gameObject();
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<Button>();
        status =
            &MakeRect("Status", canvas.gameObject(), {.anchorMin = {0, 0}, .anchorMax = {0, 0}})
                 .gameObject()
                 .AddComponent<Text>();
    }
    static constexpr glm::vec2 kCentre{540, 960};
    Button* button = nullptr;
    Text* status = nullptr;
};

TEST_F(ButtonTest, AuthoredAndCodeAddedListenersRunOnAClickAndAreKeptApart) {
    std::vector<std::string> heard;
    button->onClick.listeners.push_back(HookListener{status, "SetText", std::string("clicked")});
    button->onClick.AddListener([&] { heard.push_back("code saw " + status->text); });
    button->onClick.AddListener([&] { heard.push_back("second"); });

    Tap(kCentre);
    EXPECT_EQ(status->text, "clicked");
    // The authored listener ran first: the code-added one saw its text.
    EXPECT_EQ(heard, (std::vector<std::string>{"code saw clicked", "second"}));

    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.runtimeCount(), 0u);
    ASSERT_EQ(button->onClick.listeners.size(), 1u);
    status->text.clear();
    Tap(kCentre);
    EXPECT_EQ(status->text, "clicked");  // the authored one stays
    EXPECT_EQ(heard.size(), 2u);         // the code-added ones are gone
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ButtonTest, AuthoredListenerCanDriveASlider) {
    engine::Slider& volume = Create("Volume").AddComponent<engine::Slider>();
    button->onClick.listeners.push_back(HookListener{&volume, "SetValue", 0.25f});
    Tap(kCentre);
    EXPECT_FLOAT_EQ(volume.value(), 0.25f);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
