// What the page learns of the screen: texts and pressable buttons where they show, in the
// page's CSS pixels (from the canvas's top left), no drag where no level is in play, and the
// store's values.
#include "app/window/PageProbe.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using Json = nlohmann::json;

class PageProbeTest : public uitest::UiTest {
  protected:
    // A text (a button's label when `button`) at an offset from the screen's centre.
    engine::SceneObject& Place(const std::string& text, glm::vec2 fromCentre, bool button) {
        engine::SceneObject& object =
            MakeRect(text, canvas_->gameObject(), {.anchoredPosition = fromCentre}).gameObject();
        if (!button) {
            object.AddComponent<engine::Text>().text = text;
            return object;
        }
        object.AddComponent<engine::Image>();
        object.AddComponent<engine::Button>();
        MakeRect(text + " label", object).gameObject().AddComponent<engine::Text>().text = text;
        return object;
    }
    static Json Describe(const PageProbe::Mapping& mapping) {
        return Json::parse(PageProbe::Describe(mapping));
    }
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = &MakeCanvas("Canvas");
    }
    engine::Canvas* canvas_ = nullptr;
};

// The screen is 1080 x 1920 pixels, its centre (540, 960) from the bottom left.
TEST_F(PageProbeTest, TextsAndButtonsAreWhereThePageShowsThem) {
    Place("Everyone's happy!", {0, 0}, false);
    Place("Continue", {0, -400}, true);
    engine::SceneObject& hidden = Place("Restart", {0, 400}, true);
    hidden.GetComponent<engine::Button>()->interactable = false;
    engine::Preferences::SetInt("CurrentLevel", 3);
    Step();

    // Drawn 20 pixels in from the left of a drawable 1920 high, at 3 pixels a CSS pixel.
    const Json seen = Describe({.frameOffset = {20, 0}, .drawableHeight = 1920, .pixelsPerCss = 3});
    auto textAt = [&](const std::string& text) {
        for (const Json& entry : seen["texts"])
            if (entry["text"] == text) return glm::vec2(entry["x"], entry["y"]);
        ADD_FAILURE() << "no text " << text << " in " << seen.dump();
        return glm::vec2(-1);
    };
    EXPECT_EQ(textAt("Everyone's happy!"), glm::vec2((20 + 540) / 3.0f, (1920 - 960) / 3.0f));
    EXPECT_EQ(textAt("Continue"), glm::vec2((20 + 540) / 3.0f, (1920 - 560) / 3.0f));

    ASSERT_EQ(seen["buttons"].size(), 1u) << "only the pressable button: " << seen.dump();
    EXPECT_EQ(seen["buttons"][0]["label"], "Continue");
    EXPECT_FLOAT_EQ(seen["buttons"][0]["y"], (1920 - 560) / 3.0f);
    EXPECT_TRUE(seen["drag"].is_null()) << "no level in play, no drag";
    EXPECT_EQ(seen["stored"], Json({{"CurrentLevel", 3}}));
}

}  // namespace
