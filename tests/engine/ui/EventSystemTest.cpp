// Presses through the frame's input: a press and release over a button click it once; what is
// drawn on top (later canvas by sorting order, then later in hierarchy order) takes the press;
// hidden, disabled and non-interactable buttons, releases elsewhere and panels in the way do
// not click; a label on a button passes its press to the button.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::EventSystem;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using glm::vec2;
using uitest::Placement;

// A button with its picture, counting its clicks.
struct CountedButton {
    Button* button = nullptr;
    Image* image = nullptr;
    int clicks = 0;
};

class EventSystemTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
    }
    // Buttons live in a list the test keeps, so that their counters stay put.
    CountedButton& MakeButton(const std::string& name, SceneObject& parent,
                              const Placement& placement) {
        auto& made = buttons_.emplace_back(std::make_unique<CountedButton>());
        SceneObject& object = MakeRect(name, parent, placement).gameObject();
        made->image = &object.AddComponent<Image>();
        made->button = &object.AddComponent<Button>();
        made->button->onClick.AddListener([counted = made.get()] { counted->clicks++; });
        return *made;
    }

  private:
    std::vector<std::unique_ptr<CountedButton>> buttons_;
};

// A 200 x 100 button in the middle of the reference screen: x 440..640, y 910..1010.
const Placement kMiddle{.sizeDelta = {200, 100}};
const vec2 kInside{540, 960};
const vec2 kOutside{100, 100};

TEST_F(EventSystemTest, PressAndReleaseOverAButtonClickItOnce) {
    Canvas& canvas = MakeCanvas("Canvas");
    CountedButton& play = MakeButton("Play", canvas.gameObject(), kMiddle);

    Press(kInside);
    EXPECT_EQ(play.clicks, 0);  // a click needs the release
    EXPECT_EQ(EventSystem::current()->pressed(), play.button);
    Release(kInside);
    EXPECT_EQ(play.clicks, 1);
    Step(3);  // frames without edges click nothing more
    EXPECT_EQ(play.clicks, 1);
    EXPECT_EQ(EventSystem::current()->pressed(), nullptr);

    // A tap inside one frame counts too.
    engine::Input::SetFrame({.pointer = kInside, .primaryWentDown = true, .primaryWentUp = true});
    Step();
    EXPECT_EQ(play.clicks, 2);
}

TEST_F(EventSystemTest, ButtonIsFoundAtItsPlaceOnTheScreenAfterAResize) {
    Canvas& canvas = MakeCanvas("Canvas");
    CountedButton& play = MakeButton("Play", canvas.gameObject(), kMiddle);
    EXPECT_EQ(EventSystem::ButtonAt(kInside), play.button);
    EXPECT_EQ(EventSystem::ButtonAt({439, 960}), nullptr);

    // Half the pixels: the button is at x 220..320, y 455..505.
    engine::Screen::SetSize(540, 960);
    EXPECT_EQ(EventSystem::ButtonAt(kInside), nullptr);
    EXPECT_EQ(EventSystem::GraphicAt({300, 500}), play.image);
    Tap({300, 500});
    EXPECT_EQ(play.clicks, 1);
}

// What happens between the press and the click; every case but the first clicks nothing.
struct NoClickCase {
    const char* name;
    std::function<void(CountedButton&)> beforePress;
    std::function<void(CountedButton&)> beforeRelease;
    vec2 pressAt = kInside;
    vec2 releaseAt = kInside;
    int clicks = 0;
};

const NoClickCase kNoClickCases[] = {
    {"Clicks", nullptr, nullptr, kInside, kInside, 1},
    {"ReleasedElsewhere", nullptr, nullptr, kInside, kOutside},
    {"PressedElsewhereReleasedOnIt", nullptr, nullptr, kOutside, kInside},
    {"NotInteractable", [](CountedButton& b) { b.button->interactable = false; }, nullptr},
    {"MadeNotInteractableWhileHeld", nullptr,
     [](CountedButton& b) { b.button->interactable = false; }},
    {"Inactive", [](CountedButton& b) { b.button->gameObject().SetActive(false); }, nullptr},
    {"DeactivatedWhileHeld", nullptr,
     [](CountedButton& b) { b.button->gameObject().SetActive(false); }},
    {"ButtonDisabled", [](CountedButton& b) { b.button->SetEnabled(false); }, nullptr},
    {"ImageDisabled", [](CountedButton& b) { b.image->SetEnabled(false); }, nullptr},
    {"ImageNotARaycastTarget", [](CountedButton& b) { b.image->raycastTarget = false; }, nullptr},
    {"CanvasDisabled", [](CountedButton& b) { b.image->canvas()->SetEnabled(false); }, nullptr},
    {"DestroyedWhileHeld", nullptr,
     [](CountedButton& b) { engine::World::Get().DestroyImmediate(b.button->gameObject()); }},
};

class NoClickTest : public EventSystemTest, public ::testing::WithParamInterface<NoClickCase> {};

TEST_P(NoClickTest, ClickNeedsAPressAndReleaseOnAVisibleInteractableButton) {
    const NoClickCase& c = GetParam();
    Canvas& canvas = MakeCanvas("Canvas");
    CountedButton& play = MakeButton("Play", canvas.gameObject(), kMiddle);
    if (c.beforePress) c.beforePress(play);
    Press(c.pressAt);
    if (c.beforeRelease) c.beforeRelease(play);
    Release(c.releaseAt);
    EXPECT_EQ(play.clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoClickTest, ::testing::ValuesIn(kNoClickCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(EventSystemTest, TopMostOfTwoOverlappingButtonsTakesThePress) {
    Canvas& canvas = MakeCanvas("Canvas");
    // Back: x 440..640. Front, drawn later: x 540..740.
    CountedButton& back = MakeButton("Back", canvas.gameObject(), kMiddle);
    CountedButton& front = MakeButton("Front", canvas.gameObject(),
                                      {.anchoredPosition = {100, 0}, .sizeDelta = {200, 100}});

    Tap({590, 960});  // in both
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
    Tap({480, 960});  // in the back one only
    EXPECT_EQ(back.clicks, 1);
    EXPECT_EQ(front.clicks, 1);

    // Moved to the front of the hierarchy, the back button is drawn first and loses.
    front.button->transform().SetAsFirstSibling();
    Tap({590, 960});
    EXPECT_EQ(back.clicks, 2);
    EXPECT_EQ(front.clicks, 1);
}

TEST_F(EventSystemTest, LaterCanvasBySortingOrderThenHierarchyIsOnTop) {
    Canvas& popup = MakeCanvas("Popup", 5);
    Canvas& hud = MakeCanvas("Hud", 0);  // later in the hierarchy, but sorted below
    CountedButton& popupButton = MakeButton("Close", popup.gameObject(), kMiddle);
    CountedButton& hudButton = MakeButton("Menu", hud.gameObject(), kMiddle);

    EXPECT_EQ(Canvas::Canvases(), (std::vector<Canvas*>{&hud, &popup}));
    Tap(kInside);
    EXPECT_EQ(popupButton.clicks, 1);
    EXPECT_EQ(hudButton.clicks, 0);

    // Equal orders: the later one in the hierarchy draws on top.
    popup.sortingOrder = 0;
    EXPECT_EQ(Canvas::Canvases(), (std::vector<Canvas*>{&popup, &hud}));
    Tap(kInside);
    EXPECT_EQ(hudButton.clicks, 1);
    EXPECT_EQ(popupButton.clicks, 1);

    // A hidden canvas neither draws nor takes presses.
    hud.gameObject().SetActive(false);
    EXPECT_EQ(Canvas::Canvases(), std::vector<Canvas*>{&popup});
    Tap(kInside);
    EXPECT_EQ(popupButton.clicks, 2);
}

TEST_F(EventSystemTest, PanelOverAButtonSwallowsThePressUnlessItIsNoRaycastTarget) {
    Canvas& canvas = MakeCanvas("Canvas");
    CountedButton& play = MakeButton("Play", canvas.gameObject(), kMiddle);
    engine::Input::SetFrame({.pointer = kOutside});
    EXPECT_FALSE(EventSystem::IsPointerOverUi());

    RectTransform& panel = MakeRect("Panel", canvas.gameObject());
    panel.StretchToParent();
    Image& shade = panel.gameObject().AddComponent<Image>();
    EXPECT_TRUE(EventSystem::IsPointerOverUi());  // the panel covers the screen
    EXPECT_EQ(EventSystem::GraphicAt(kInside), &shade);
    EXPECT_EQ(EventSystem::ButtonAt(kInside), nullptr);
    Tap(kInside);
    EXPECT_EQ(play.clicks, 0);

    shade.raycastTarget = false;
    EXPECT_EQ(EventSystem::ButtonAt(kInside), play.button);
    Tap(kInside);
    EXPECT_EQ(play.clicks, 1);
}

TEST_F(EventSystemTest, LabelOnAButtonPassesItsPressToTheButton) {
    Canvas& canvas = MakeCanvas("Canvas");
    CountedButton& play = MakeButton("Play", canvas.gameObject(), kMiddle);
    RectTransform& label = MakeRect("Label", play.button->gameObject());
    label.StretchToParent();
    engine::Text& text = label.gameObject().AddComponent<engine::Text>();
    text.text = "Play";

    EXPECT_EQ(EventSystem::GraphicAt(kInside), &text);
    EXPECT_EQ(EventSystem::ButtonAt(kInside), play.button);
    Tap(kInside);
    EXPECT_EQ(play.clicks, 1);
}

TEST_F(EventSystemTest, OnlyTheFirstEnabledEventSystemActs) {
    Canvas& canvas = MakeCanvas("Canvas");
    CountedButton& play = MakeButton("Play", canvas.gameObject(), kMiddle);
    EventSystem* first = EventSystem::current();
    EventSystem& second = MakeEventSystem();
    EXPECT_EQ(EventSystem::current(), first);
    Tap(kInside);
    EXPECT_EQ(play.clicks, 1);  // not twice

    first->gameObject().SetActive(false);
    EXPECT_EQ(EventSystem::current(), &second);
    Tap(kInside);
    EXPECT_EQ(play.clicks, 2);

    second.SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap(kInside);
    EXPECT_EQ(play.clicks, 2);
}

}  // namespace
