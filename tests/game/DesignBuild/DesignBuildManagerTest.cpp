// The design build's camera menu in the game's own "Design" scene, driven by taps and typed
// text as a designer drives it: opening pauses the game and closing gives back the time
// scale saved at the open (0 after a second open), the preview hides the menu, and typed
// values move and turn the rig and set the camera's field of view at once, while paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/DesignBuild/DesignBuildManager.h"
#include "tests/game/Loading/LoadingTest.h"
#include "tests/testkit/Near.h"

namespace {

class DesignBuildManagerTest : public loadingtest::LoadingTest {
  protected:
    void SetUp() override {
        LoadingTest::SetUp();
        engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
        engine::SceneManager::LoadNow("Design", engine::LoadSceneMode::Single);
        Step();
    }
    static void Press(const std::string& button) {
        Click(*Get(button).GetComponent<engine::Button>());
        Step();
    }
    static engine::InputField& Field(const std::string& id) {
        return *Get(id).GetComponent<engine::InputField>();
    }
    // Taps the field and types the text, ending the edit as the done key does.
    static void Type(const std::string& row, const std::string& text) {
        engine::SceneObject& field = Get(row).transform().Find("Field")->gameObject();
        Tap(field.GetComponent<engine::RectTransform>()->ScreenRect().center());
        Step();
        engine::InputField& input = *field.GetComponent<engine::InputField>();
        EXPECT_TRUE(input.isFocused()) << row;
        input.SetTextAndEndEdit(text);
        Step();
    }
    static std::string Shown(const std::string& row) {
        return Get(row)
            .transform()
            .Find("Field")
            ->gameObject()
            .GetComponent<engine::InputField>()
            ->text();
    }
    static bool Shows(const std::string& name) { return Get(name).activeInHierarchy(); }
    static engine::Transform& Rig() {
        return engine::World::Get().FindWithTag("Design_Camera")->transform();
    }
};

TEST_F(DesignBuildManagerTest, TheFieldsShowTheRigAsItStartsAndTheCameraIsNotDrivenByABrain) {
    EXPECT_EQ(Shown("PositionXRow"), "0");
    EXPECT_EQ(Shown("PositionYRow"), "9");
    EXPECT_EQ(Shown("PositionZRow"), "-9");
    EXPECT_EQ(Shown("RotationXRow"), "45");
    EXPECT_EQ(Shown("RotationYRow"), "0");
    EXPECT_EQ(Shown("RotationZRow"), "0");
    EXPECT_EQ(Shown("FieldofviewRow"), "50");
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->orthographic);
    EXPECT_TRUE(main->transform().IsChildOf(Rig()));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(DesignBuildManagerTest, AUsualCycleShowsThePanelsInTurnAndGivesBackASlowedGameExactly) {
    engine::Time::SetTimeScale(0.25f);
    struct Row {
        const char* button;
        bool home, menu, preview;
        float timeScale;
    };
    const Row rows[] = {
        {"OpenButton", false, true, false, 0.0f},
        {"PreviewButton", false, false, true, 0.0f},
        {"PreviewCloseButton", false, true, false, 0.0f},
        {"CloseButton", true, false, false, 0.25f},
    };
    EXPECT_TRUE(Shows("Home"));
    EXPECT_FALSE(Shows("Menu"));
    for (const Row& row : rows) {
        Press(row.button);
        EXPECT_EQ(Shows("Home"), row.home) << row.button;
        EXPECT_EQ(Shows("Menu"), row.menu) << row.button;
        EXPECT_EQ(Shows("Preview"), row.preview) << row.button;
        EXPECT_EQ(engine::Time::timeScale(), row.timeScale) << row.button;
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(DesignBuildManagerTest, ASecondOpenWithoutACloseSavesZeroSoTheCloseLeavesTheGamePaused) {
    Press("OpenButton");
    // The open button hides with the home panel, so the second press is the button's own
    // click, as a second open button elsewhere in a design scene would give it.
    Get("OpenButton").GetComponent<engine::Button>()->onClick.Invoke();
    Step();
    Press("CloseButton");
    EXPECT_TRUE(Shows("Home"));
    EXPECT_FALSE(Shows("Menu"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(DesignBuildManagerTest,
       CloseDuringThePreviewRestoresTimeAndShowsHomeButLeavesThePreviewShown) {
    Press("OpenButton");
    Press("PreviewButton");
    // The preview's own panel carries only Back; the close comes from the menu's button.
    Get("CloseButton").GetComponent<engine::Button>()->onClick.Invoke();
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shows("Home"));
    EXPECT_FALSE(Shows("Menu"));
    EXPECT_TRUE(Shows("Preview"));
}

TEST_F(DesignBuildManagerTest, TypedValuesMoveAndTurnTheRigAndSetTheFieldOfViewAtOnceWhilePaused) {
    Press("OpenButton");
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Camera& camera = *engine::Camera::main();
    struct Edit {
        const char* row;
        const char* text;
        glm::vec3 position;
        glm::vec3 angles;
        float fov;
    };
    // Each edit keeps the values typed before it; text that is not a number stores 0.
    const Edit edits[] = {
        {"PositionXRow", "2.5", {2.5f, 9, -9}, {45, 0, 0}, 50},
        {"PositionZRow", " -12 ", {2.5f, 9, -12}, {45, 0, 0}, 50},
        {"PositionYRow", "", {2.5f, 0, -12}, {45, 0, 0}, 50},
        {"PositionYRow", "6", {2.5f, 6, -12}, {45, 0, 0}, 50},
        {"RotationYRow", "30", {2.5f, 6, -12}, {45, 30, 0}, 50},
        {"RotationXRow", "ten", {2.5f, 6, -12}, {0, 30, 0}, 50},
        {"RotationXRow", "20", {2.5f, 6, -12}, {20, 30, 0}, 50},
        {"FieldofviewRow", "75", {2.5f, 6, -12}, {20, 30, 0}, 75},
    };
    for (const Edit& edit : edits) {
        const glm::mat4 viewBefore = camera.ViewMatrix() * camera.ProjectionMatrix();
        Type(edit.row, edit.text);
        Step(3);  // paused frames: nothing puts the rig back
        EXPECT_TRUE(testkit::Near(Rig().position(), edit.position)) << edit.row << " " << edit.text;
        EXPECT_TRUE(testkit::Near(Rig().eulerAngles(), edit.angles))
            << edit.row << " " << edit.text;
        EXPECT_EQ(camera.fieldOfView, edit.fov) << edit.row;
        EXPECT_NE(camera.ViewMatrix() * camera.ProjectionMatrix(), viewBefore) << edit.row;
    }
    EXPECT_TRUE(testkit::Near(camera.transform().position(), Rig().position()));
    EXPECT_EQ(Errors(), 0u);
}

TEST(DesignBuildNumbers, TypedTextReadsAsANumberOrZero) {
    const std::pair<const char*, float> cases[] = {
        {"12", 12},   {"2.5", 2.5f}, {" 2.5 ", 2.5f}, {"-3", -3},  {"+4", 4},    {"1e2", 100},
        {".5", 0.5f}, {"", 0},       {"   ", 0},      {"abc", 0},  {"12abc", 0}, {"1,5", 0},
        {"--1", 0},   {"+", 0},      {"++1", 0},      {"0x10", 0}, {"1e99", 0},  {"nan(", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(DesignBuildManager::ParseNumber(text), value) << '"' << text << '"';
}

TEST(DesignBuildNumbers, ShownNumbersOfSevenDigitsReadBackAsTheSameValue) {
    for (float value : {0.0f, 9.0f, -8.66f, 45.0f, 0.1f, 1234.5f, -0.001f}) {
        const std::string text = DesignBuildManager::FormatNumber(value);
        EXPECT_EQ(DesignBuildManager::ParseNumber(text), value) << text;
    }
    EXPECT_EQ(DesignBuildManager::FormatNumber(60), "60");
    EXPECT_EQ(DesignBuildManager::FormatNumber(45.000004f), "45");
    EXPECT_EQ(DesignBuildManager::FormatNumber(-8.66f), "-8.66");
}

}  // namespace
