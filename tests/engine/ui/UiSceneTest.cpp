// A menu scene read through the data layer: every ui type with its fields, enums and
// references, then played: a tap on the loaded button runs its authored listeners, the name
// field takes a press on a smaller screen and ends its edit. A copy of the slider keeps its
// fill inside the copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Resources.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Canvas;
using engine::Image;
using engine::InputField;
using engine::RectTransform;
using engine::SceneObject;
using engine::Slider;
using engine::Text;

class UiSceneTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/ui");
        engine::SceneManager::LoadNow("Menu", engine::LoadSceneMode::Single);
    }
    // An object by its path below a transform, e.g. "Volume/Fill Area/Fill".
    static SceneObject& FindBelow(const engine::Transform& from, const std::string& path) {
        const engine::Transform* at = &from;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            at = at->Find(std::string_view(path).substr(start, slash - start));
            start = slash + 1;
        }
        if (!at) throw std::runtime_error("no object " + path);
        return at->gameObject();
    }
    // An object by its path from the canvas.
    static SceneObject& Find(const std::string& path) {
        for (engine::Transform* root : engine::SceneManager::GetActiveScene()->roots())
            if (root->gameObject().name == "Canvas") return FindBelow(*root, path);
        throw std::runtime_error("no canvas");
    }
};

TEST_F(UiSceneTest, EveryTypeIsReadWithItsFields) {
    ASSERT_EQ(Errors(), 0u) << engine::Log::Captured().front().text;
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    ASSERT_EQ(Canvas::Canvases().size(), 1u);
    const Canvas& canvas = *Canvas::Canvases().front();
    EXPECT_EQ(canvas.referenceResolution, glm::vec2(1080, 1920));
    EXPECT_EQ(canvas.matchWidthOrHeight, 1);
    EXPECT_EQ(canvas.sortingOrder, 2);

    const SceneObject& title = Find("Title");
    const RectTransform& titleRect = *title.GetComponent<RectTransform>();
    EXPECT_EQ(titleRect.anchorMin, glm::vec2(0, 1));
    EXPECT_EQ(titleRect.pivot, glm::vec2(0.5f, 1));
    // Stretched across, 40 in from each side, its top 100 below the canvas's.
    EXPECT_EQ(titleRect.rect(), (engine::Rect{{40, 1620}, {1040, 1820}}));
    const Text& titleText = *title.GetComponent<Text>();
    EXPECT_EQ(titleText.fontSize, 72);
    EXPECT_EQ(titleText.alignment, engine::TextAlignment::MiddleCenter);
    EXPECT_EQ(titleText.color, glm::vec4(1, 0.8f, 0, 1));
    EXPECT_FALSE(titleText.raycastTarget);
    EXPECT_EQ(titleText.Runs(), (std::vector<engine::TextRun>{{"Mood ", -1}, {"", 2}}));

    const Image& timer = *Find("Timer").GetComponent<Image>();
    EXPECT_EQ(timer.sprite, "UI/ring");
    EXPECT_EQ(timer.type, engine::ImageType::Filled);
    EXPECT_EQ(timer.fillMethod, engine::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(timer.fillAmount(), 0.4f);
    EXPECT_TRUE(timer.keepProportions);
    EXPECT_TRUE(Find("Play").GetComponent<Image>()->raycastTarget);  // the default

    // The authored value is past the range: it reads clamped and the fill is full.
    const Slider& volume = *Find("Volume").GetComponent<Slider>();
    EXPECT_EQ(volume.maxValue, 10);
    EXPECT_FLOAT_EQ(volume.value(), 10);
    EXPECT_EQ(volume.fillRect.get(), Find("Volume/Fill Area/Fill").GetComponent<RectTransform>());
    EXPECT_EQ(volume.handleRect.get(), nullptr);
    EXPECT_EQ(volume.fillRect->anchorMax.x, 1);

    const InputField& name = *Find("Name").GetComponent<InputField>();
    EXPECT_EQ(name.text(), "Chef");
    EXPECT_EQ(Find("Name/Text").GetComponent<Text>()->text, "Chef");  // shown on enable
    EXPECT_FALSE(Find("Name/Hint").GetComponent<Text>()->enabled());
    EXPECT_EQ(name.onEndEdit.listeners.size(), 1u);
}

TEST_F(UiSceneTest, LoadedMenuIsPlayedThroughTheFinger) {
    Step();
    Tap({540, 960});  // the play button's label, over the button
    EXPECT_EQ(Find("Title").GetComponent<Text>()->text, "Playing");
    const Slider& volume = *Find("Volume").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume.value(), 7.5f);
    EXPECT_FLOAT_EQ(volume.fillRect->anchorMax.x, 0.75f);

    // Half the screen: the canvas follows the height, so everything is at half its pixels.
    engine::Screen::SetSize(540, 960);
    InputField& name = *Find("Name").GetComponent<InputField>();
    Tap({270, 630});  // the field's centre, (540, 1260) in reference units
    EXPECT_TRUE(name.isFocused());
    name.SetTextAndEndEdit("Bram");
    EXPECT_EQ(Find("Name/Text").GetComponent<Text>()->text, "Bram");
    EXPECT_EQ(Find("Title").GetComponent<Text>()->text, "Named");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(UiSceneTest, CopiedSliderDrivesItsOwnFill) {
    SceneObject& original = Find("Volume");
    SceneObject& copy = engine::Instantiate(original);
    Slider& copied = *copy.GetComponent<Slider>();
    EXPECT_EQ(copied.fillRect.get(),
              FindBelow(copy.transform(), "Fill Area/Fill").GetComponent<RectTransform>());
    copied.SetValue(2.5f);
    EXPECT_FLOAT_EQ(copied.fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(original.GetComponent<Slider>()->fillRect->anchorMax.x, 1);
}

}  // namespace
