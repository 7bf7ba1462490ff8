// Sliders: the value kept in the range (and whole when asked), the fill and handle anchors
// following it, listeners hearing only real changes, and dragging across the fill area.
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::RectTransform;
using engine::Slider;
using glm::vec2;

class SliderTest : public uitest::UiTest {
  protected:
    // A 400 x 40 slider in the middle of the reference screen (x 340..740), with a fill area
    // over all of it, a fill and a handle in that area.
    Slider& MakeSlider() {
        engine::Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& body = MakeRect("Slider", canvas.gameObject(), {.sizeDelta = {400, 40}});
        body.gameObject().AddComponent<engine::Image>();
        RectTransform& area = MakeRect("Fill Area", body.gameObject());
        area.StretchToParent();
        fill = &MakeRect("Fill", area.gameObject());
        fill->StretchToParent();
        fill->gameObject().AddComponent<engine::Image>();
        handle = &MakeRect("Handle", area.gameObject(), {.sizeDelta = {40, 40}});
        handle->gameObject().AddComponent<engine::Image>();
        Slider& slider = body.gameObject().AddComponent<Slider>();
        slider.fillRect = fill;
        slider.handleRect = handle;
        slider.Refresh();
        return slider;
    }
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
};

struct ValueCase {
    const char* name;
    float minValue, maxValue;
    bool wholeNumbers;
    float set;
    float value;
    float normalized;
};

const ValueCase kValueCases[] = {
    {"Inside", 0, 1, false, 0.25f, 0.25f, 0.25f},
    {"AboveMax", 0, 1, false, 1.5f, 1, 1},
    {"BelowMin", 0, 1, false, -3, 0, 0},
    {"OffsetRange", 10, 20, false, 12.5f, 12.5f, 0.25f},
    {"WholeRoundsDown", 0, 10, true, 3.4f, 3, 0.3f},
    {"WholeRoundsUp", 0, 10, true, 3.6f, 4, 0.4f},
    {"WholeAboveMax", 0, 10, true, 12, 10, 1},
    {"WholeRangeWithoutAWholeNumber", 0.2f, 0.6f, true, 0.5f, 0.5f, 0.75f},
    {"WholeRoundsInsideAnOffRange", 0.5f, 4.5f, true, 4.4f, 4, 0.875f},
    {"EmptyRange", 5, 5, false, 7, 5, 0},
    {"ReversedRange", 20, 10, false, 12.5f, 12.5f, 0.75f},
};

class ValueCaseTest : public SliderTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueCaseTest, ValueIsClampedAndTheFillFollowsIt) {
    const ValueCase& c = GetParam();
    Slider& slider = MakeSlider();
    slider.minValue = c.minValue;
    slider.maxValue = c.maxValue;
    slider.wholeNumbers = c.wholeNumbers;
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.value);
    EXPECT_NEAR(slider.normalizedValue(), c.normalized, 1e-6f);
    EXPECT_NEAR(fill->anchorMax.x, c.normalized, 1e-6f);
    EXPECT_EQ(fill->anchorMin.x, 0.0f);
    EXPECT_NEAR(handle->anchorMin.x, c.normalized, 1e-6f);
    EXPECT_NEAR(handle->anchorMax.x, c.normalized, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueCaseTest, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(SliderTest, FillRectSpansTheFilledPartOfTheArea) {
    Slider& slider = MakeSlider();
    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->rect().min.x, 340);
    EXPECT_FLOAT_EQ(fill->rect().max.x, 440);
    EXPECT_FLOAT_EQ(handle->rect().center().x, 440);
}

TEST_F(SliderTest, ListenersHearOnlyChanges) {
    Slider& slider = MakeSlider();
    int heard = 0;
    float lastHeard = -1;
    slider.onValueChanged.AddListener([&] {
        heard++;
        lastHeard = slider.value();
    });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    EXPECT_EQ(heard, 1);
    slider.SetValue(2);  // clamped to 1: a change
    slider.SetValue(5);  // still 1: none
    EXPECT_EQ(heard, 2);
    EXPECT_FLOAT_EQ(lastHeard, 1);

    slider.SetValueWithoutNotify(0.2f);
    EXPECT_EQ(heard, 2);
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.2f);
}

TEST_F(SliderTest, RangeChangedByCodeIsFollowedOnRefresh) {
    Slider& slider = MakeSlider();
    slider.maxValue = 10;
    slider.SetValue(8);
    slider.maxValue = 4;
    EXPECT_FLOAT_EQ(slider.value(), 4);  // read inside the new range at once
    slider.Refresh();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    MakeEventSystem();
    Slider& slider = MakeSlider();
    int heard = 0;
    slider.onValueChanged.AddListener([&] { heard++; });

    Press({440, 960});  // a quarter of the way along
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    MoveTo({640, 2000});  // off the slider upwards: only x counts
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    MoveTo({900, 960});  // past the end
    EXPECT_FLOAT_EQ(slider.value(), 1);
    Release({540, 960});  // the last position counts
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    EXPECT_EQ(heard, 4);

    engine::Input::SetFrame({.pointer = {340, 960}});  // moving with the finger up does nothing
    Step();
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);

    slider.interactable = false;
    Press({700, 960});
    Release({700, 960});
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

TEST_F(SliderTest, WholeNumberSliderSnapsWhileDragged) {
    MakeEventSystem();
    Slider& slider = MakeSlider();
    slider.maxValue = 4;
    slider.wholeNumbers = true;
    Press({460, 960});  // 0.3 of the way: 1.2, snapped to 1
    EXPECT_FLOAT_EQ(slider.value(), 1);
    MoveTo({620, 960});  // 0.7: 2.8, snapped to 3
    EXPECT_FLOAT_EQ(slider.value(), 3);
    Release({620, 960});
}

}  // namespace
