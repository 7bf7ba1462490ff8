// The content check on the game's own assets and on a copy of them with faults planted:
// every fault is found and named with its file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/BuildList.h"
#include "engine/data/Resources.h"
#include "tools/contentcheck/ContentCheck.h"

namespace {

namespace fs = std::filesystem;

class ContentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::Silence(); }
    void TearDown() override {
        if (!copy_.empty()) fs::remove_all(copy_);
        engine::Resources::SetAssetsRoot(MOODGRID_ASSETS_DIR);
        engine::Resources::UnloadAll();
        engine::BuildList::Reload();
        engine::Log::ToStderr();
    }

    // A copy of the game's assets to break.
    fs::path CopyAssets() {
        copy_ = fs::temp_directory_path() / ("moodgrid-content-" + std::to_string(::getpid()));
        fs::remove_all(copy_);
        fs::copy(MOODGRID_ASSETS_DIR, copy_, fs::copy_options::recursive);
        return copy_;
    }

    // Replaces the first `from` in the file with `to`; the test fails if it is not there.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(copy_ / file);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        const std::size_t at = content.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        content.replace(at, from.size(), to);
        std::ofstream(copy_ / file) << content;
    }

    static std::string Describe(const std::vector<ContentCheck::Finding>& findings) {
        std::string text;
        for (const auto& f : findings)
            text += (f.fault ? "fault: " : "warning: ") + f.file + ": " + f.text + "\n";
        return text;
    }

    static bool HasFault(const std::vector<ContentCheck::Finding>& findings,
                         const std::string& file, const std::string& fragment) {
        for (const auto& f : findings)
            if (f.fault && f.file == file && f.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    fs::path copy_;
};

TEST_F(ContentCheckTest, TheGameContentHasNoFaultAndEveryLevelIsWonByTheAutoplayer) {
    ContentCheck check(MOODGRID_ASSETS_DIR);
    const auto findings = check.Run();
    int faults = 0;
    for (const auto& f : findings)
        faults += f.fault ? 1 : 0;
    EXPECT_EQ(faults, 0) << Describe(findings);
    EXPECT_GE(check.levels().size(), 10u);
    EXPECT_EQ(findings.size() - faults, 0u) << Describe(findings);
    // The random level was set up under the small pass's seeds and the figures reported.
    EXPECT_NE(check.seedPassReport().find(std::to_string(ContentCheck::defaultSeeds) + " set-ups"),
              std::string::npos)
        << check.seedPassReport();
}

TEST_F(ContentCheckTest, TheRandomLevelsFaultsAreNamed) {
    CopyAssets();
    // A shipped character (its behaviour on its root) in a layout, and a saved point list
    // that names one point too few.
    Replace("Scenes/Level_X.json", "\"template\": \"Characters/RandomCharacter\"",
            "\"template\": \"Characters/Character\"");
    Replace("Scenes/Level_X.json", "\"#two_o0\",", "");
    ContentCheck check(copy_);
    check.SetSeedPass(0, 1);
    const auto findings = check.Run();
    const std::string all = Describe(findings);
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_X.json",
                         "'Ava': its CharacterBehaviour is not on a child"))
        << all;
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_X.json", "the saved point list differs")) << all;
    for (const auto& f : findings)
        EXPECT_TRUE(!f.fault || f.file == "Scenes/Level_X.json") << f.file << ": " << f.text;
}

TEST_F(ContentCheckTest, EachLayoutOfTheRandomLevelIsFramed) {
    CopyAssets();
    // The two rooms' camera aimed two units nearer the front: their back row goes under
    // the home screen's title.
    Replace("Resources/LevelX/TwoRooms.json", "\"roomCameraPoint\": [0, 0, 0.5]",
            "\"roomCameraPoint\": [0, 0, -1.5]");
    ContentCheck check(copy_);
    check.SetSeedPass(0, 1);
    const auto findings = check.Run();
    const std::string all = Describe(findings);
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_X.json", "layout 'Two rooms'")) << all;
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_X.json", "under the home screen's TitleBand"))
        << all;
    for (const auto& f : findings)
        EXPECT_TRUE(!f.fault || f.text.find("layout 'Two rooms'") != std::string::npos)
            << f.file << ": " << f.text;
}

TEST_F(ContentCheckTest, PlantedFaultsAreEachNamedWithTheirFile) {
    CopyAssets();
    fs::remove(copy_ / "Resources/Level_2.json");  // rooms gone
    Replace("Scenes/Level_1.json", "\"centerOnStart\": \"#a12\"",
            "\"centerOnStart\": \"#a11\"");                     // pizza by the chef
    Replace("Scenes/Boot.json", "\"Level_3\"", "\"Level_1\"");  // one drag, third
    Replace("Scenes/Level_4.json", "\"centerOnStart\": \"#", "\"centerOnStart\": \"#gone");
    Replace("Scenes/Level_5.json", "\"gridId\": \"level\"", "\"gridId\": \"other\"");
    Replace("Scenes/BuildList.json", "\"Level_6\"", "\"Level_6\", \"Level_Nowhere\"");
    Replace("Scenes/Level_1.json", "\"position\": [0.5, 0, 0]", "\"position\": [0.6, 0, 0]");
    // Milo's point moved half-way to Ava's: their labels meet.
    Replace("Scenes/Level_7.json", "\"id\": \"a13\", \"position\": [3, 0, 0]",
            "\"id\": \"a13\", \"position\": [2, 0, 0]");
    // The kitchen's top row pushed back, under the home screen's title.
    for (const char* x : {"-3", "-1", "1", "3"})
        Replace("Scenes/Level_6.json", std::string("[") + x + ", 0, 3.5]",
                std::string("[") + x + ", 0, 7.5]");

    const auto findings = ContentCheck(copy_).Run();
    const std::string all = Describe(findings);
    EXPECT_TRUE(HasFault(findings, "Resources/Level_2.json", "no rooms asset")) << all;
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_1.json", "won at its start")) << all;
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_1.json", "one drag wins it")) << all;
    // The file is named once, in the finding's file, with the line kept apart.
    for (const auto& f : findings) {
        EXPECT_EQ(f.text.find(f.file), std::string::npos) << f.text;
        if (f.file == "Scenes/Level_4.json") {
            EXPECT_GT(f.line, 0) << f.text;
        }
    }
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_4.json", "does not start on a point")) << all;
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_5.json", "no grid 'level' in the level")) << all;
    EXPECT_TRUE(HasFault(findings, "Scenes/BuildList.json", "'Level_Nowhere'")) << all;
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_1.json",
                         "child 2 'Book' stands at (0.6, 0, 0); its layout puts it at (0.5, 0, 0)"))
        << all;
    // (A tall screen shows more above the room: there the row clears the title.)
    for (const char* shape : {"on a reference (1080x1920) screen", "on a 3:4 screen"})
        EXPECT_TRUE(HasFault(findings, "Scenes/Level_6.json",
                             std::string("grid point 'Point 0' lies under the home screen's "
                                         "TitleBand ") +
                                 shape))
            << shape << "\n"
            << all;
    EXPECT_TRUE(HasFault(findings, "Scenes/Level_7.json",
                         "the labels of 'Ava' and 'Milo' overlap on a reference (1080x1920) "
                         "screen"))
        << all;
    // The rows below it still show.
    EXPECT_FALSE(HasFault(findings, "Scenes/Level_6.json", "grid point 'Point 4' ")) << all;
    // What was not broken stays quiet.
    for (const auto& f : findings)
        EXPECT_TRUE(!f.fault || f.file.find("Level_1") != std::string::npos ||
                    f.file.find("Level_2") != std::string::npos ||
                    f.file.find("Level_4") != std::string::npos ||
                    f.file.find("Level_5") != std::string::npos ||
                    f.file.find("Level_6") != std::string::npos ||
                    f.file.find("Level_7") != std::string::npos ||
                    f.file == "Scenes/BuildList.json")
            << f.file << ": " << f.text;
}

// Designer slips read as help: the nearest known name, a nameless placement by its template
// and line, an off-grid object by its line and position, a level nobody lists.
TEST_F(ContentCheckTest, SlipsAreNamedWithWhatWasMeantAndWhere) {
    CopyAssets();
    Replace("Scenes/Level_2.json", "\"type\": \"Grid\"", "\"type\": \"Gird\"");
    Replace("Scenes/Level_3.json", "\"gridId\": \"level\"", "\"gridid\": \"level\"");
    Replace("Scenes/Level_5.json", "\"template\": \"Objects/", "\"template\": \"Objetcs/");
    Replace("Scenes/Level_1.json", "\"centerOnStart\": \"#a12\"", "\"centerOnStart\": \"#gone\"");
    Replace("Scenes/Boot.json", ", \"Level_10\"]", "]");

    const auto findings = ContentCheck(copy_).Run();
    const std::string all = Describe(findings);
    struct Expected {
        std::string file;
        std::string says;
    };
    for (const Expected& expected : std::vector<Expected>{
             {"Scenes/Level_2.json", "unknown component type 'Gird'; did you mean 'Grid'?"},
             {"Scenes/Level_3.json", "Grid has no field 'gridid'; did you mean 'gridId'?"},
             {"Scenes/Level_5.json", "did you mean 'Objects/"},
             {"Scenes/Level_1.json", "grid object (Objects/Pizza at line "},
             {"Scenes/Level_1.json", "at (0, 0, 0) does not start on a point"},
         }) {
        SCOPED_TRACE(expected.says);
        EXPECT_TRUE(HasFault(findings, expected.file, expected.says)) << all;
    }
    const auto pizza = std::find_if(findings.begin(), findings.end(), [](const auto& f) {
        return f.text.find("grid object (Objects/Pizza") != std::string::npos;
    });
    ASSERT_NE(pizza, findings.end()) << all;
    EXPECT_GT(pizza->line, 0);
    EXPECT_NE(pizza->text.find("at line " + std::to_string(pizza->line) + ")"), std::string::npos);

    const auto unlisted = std::find_if(findings.begin(), findings.end(), [](const auto& f) {
        return !f.fault && f.file == "Scenes/Level_10.json";
    });
    ASSERT_NE(unlisted, findings.end()) << all;
    EXPECT_NE(unlisted->text.find("no loader's list (Scenes/Boot.json)"), std::string::npos);
    EXPECT_NE(unlisted->text.find("Scenes/BuildList.json"), std::string::npos);
}

}  // namespace
