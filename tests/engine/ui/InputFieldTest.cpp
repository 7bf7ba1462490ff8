// Input fields: a press selects one, a press elsewhere ends its edit, SetTextAndEndEdit types
// and ends it once; end-of-edit listeners (authored, then code-added with the text) run, those
// of gone owners are skipped, and the shown text and the placeholder follow the text.
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::EventSystem;
using engine::InputField;
using engine::Text;
using Strings = std::vector<std::string>;

class InputFieldTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        events = &MakeEventSystem();
        engine::Canvas& canvas = MakeCanvas("Canvas");
        // A 400 x 80 field in the middle of the screen, its text and placeholder inside it.
        engine::SceneObject& object =
            MakeRect("Name", canvas.gameObject(), {.sizeDelta = {400, 80}}).gameObject();
        object.AddComponent<engine::Image>();
        shown = &MakeRect("Text", object).gameObject().AddComponent<Text>();
        hint = &MakeRect("Placeholder", object).gameObject().AddComponent<Text>();
        hint->text = "Your name";
        field = &object.AddComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = hint;
        field->AddEndEditListener([this](const std::string& text) { ended.push_back(text); });
    }
    static constexpr glm::vec2 kOnField{540, 960};
    static constexpr glm::vec2 kElsewhere{540, 200};

    EventSystem* events = nullptr;
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    Strings ended;
};

TEST_F(InputFieldTest, PressSelectsAndPressElsewhereEndsTheEdit) {
    EXPECT_FALSE(field->isFocused());
    Press(kOnField);
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(events->selectedField(), field);
    Release(kOnField);
    EXPECT_TRUE(field->isFocused());  // the release keeps the focus

    field->SetText("Mo");
    EXPECT_EQ(shown->text, "Mo");
    EXPECT_FALSE(hint->enabled());
    EXPECT_TRUE(ended.empty());  // typing is not ending

    Tap(kOnField);  // pressing it again keeps the edit going
    EXPECT_TRUE(ended.empty());

    Tap(kElsewhere);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, Strings{"Mo"});
    Tap(kElsewhere);  // nothing selected: nothing ends
    EXPECT_EQ(ended, Strings{"Mo"});
}

TEST_F(InputFieldTest, SetTextAndEndEditTypesAndEndsOnce) {
    std::vector<std::string> order;
    Text& echo = Create("Echo").AddComponent<Text>();
    field->onEndEdit.listeners.push_back({&echo, "SetText", std::string("authored")});
    field->AddEndEditListener([&](const std::string&) { order.push_back(echo.text); });

    Tap(kOnField);
    field->SetTextAndEndEdit("Bram");
    EXPECT_EQ(field->text(), "Bram");
    EXPECT_EQ(shown->text, "Bram");
    EXPECT_EQ(ended, Strings{"Bram"});
    EXPECT_EQ(order, Strings{"authored"});  // the authored listener ran first
    EXPECT_FALSE(field->isFocused());

    Tap(kElsewhere);  // the focus is already gone: no second end
    EXPECT_EQ(ended, Strings{"Bram"});

    // Without the focus, as a test types straight in.
    field->SetTextAndEndEdit("");
    EXPECT_EQ(ended, (Strings{"Bram", ""}));
    EXPECT_TRUE(hint->enabled());  // empty again: the placeholder shows
}

TEST_F(InputFieldTest, CodeAddedListenersAreKeptApartAndDropWithTheirOwner) {
    Text& echo = Create("Echo").AddComponent<Text>();
    field->onEndEdit.listeners.push_back({&echo, "SetText", std::string("authored")});
    engine::SceneObject& owner = Create("Owner");
    Strings owned;
    field->AddEndEditListener([&](const std::string& text) { owned.push_back(text); }, &owner);
    EXPECT_EQ(field->endEditListenerCount(), 2u);

    engine::World::Get().DestroyImmediate(owner);
    field->SetTextAndEndEdit("a");
    EXPECT_TRUE(owned.empty());
    EXPECT_EQ(ended, Strings{"a"});

    field->RemoveAllEndEditListeners();
    echo.text.clear();
    field->SetTextAndEndEdit("b");
    EXPECT_EQ(ended, Strings{"a"});
    EXPECT_EQ(echo.text, "authored");  // the authored listener stays
}

TEST_F(InputFieldTest, NonInteractableFieldIsNotSelected) {
    field->interactable = false;
    Tap(kOnField);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events->selectedField(), nullptr);
}

TEST_F(InputFieldTest, HidingTheSelectedFieldDropsTheFocusQuietly) {
    Tap(kOnField);
    ASSERT_TRUE(field->isFocused());
    field->gameObject().SetActive(false);
    EXPECT_EQ(events->selectedField(), nullptr);
    EXPECT_TRUE(ended.empty());
}

}  // namespace
