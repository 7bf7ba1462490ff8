// Inline sprites: "<sprite=N>" cuts a text into runs of text and sprite indices; anything that
// is not exactly that tag stays as text, joined with the text around it.
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/engine/ui/UiTest.h"

namespace engine {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in TextRun's own
// namespace. A failed comparison then prints each run in readable form, such as sprite 3.
inline void PrintTo(const TextRun& run, std::ostream* out) {
    if (run.IsSprite())
        *out << "sprite " << run.sprite;
    else
        *out << '"' << run.text << '"';
}
}  // namespace engine

namespace {

using engine::TextRun;
using Runs = std::vector<TextRun>;

// The index -1 marks a run as text; the hook test below checks that IsSprite is false for it.
TextRun Plain(const char* text) {
    return {text, -1};
}
// A sprite run has an empty text, so leftovers of the tag in it would make the comparison fail.
TextRun Sprite(int index) {
    return {"", index};
}

struct RunsCase {
    const char* name;
    const char* text;
    Runs runs;
};

// An empty text gives no runs at all, not one empty run. 99999999999 is all digits but does not
// fit a 32-bit int, so the tag stays as text. Where a broken tag is kept, the expected run is a
// single one: "a<sprite=>b" must not come back in pieces.
const RunsCase kRunsCases[] = {
    {"Empty", "", {}},
    {"PlainText", "Happy guests", {Plain("Happy guests")}},
    {"OnlyASprite", "<sprite=3>", {Sprite(3)}},
    {"SpriteBetweenText", "Score <sprite=0> x2", {Plain("Score "), Sprite(0), Plain(" x2")}},
    {"SpritesSideBySide", "<sprite=1><sprite=22>", {Sprite(1), Sprite(22)}},
    {"NoIndex", "a<sprite=>b", {Plain("a<sprite=>b")}},
    {"IndexNotANumber", "<sprite=burger>", {Plain("<sprite=burger>")}},
    {"NegativeIndex", "<sprite=-1>", {Plain("<sprite=-1>")}},
    {"SpaceInTag", "<sprite= 4>", {Plain("<sprite= 4>")}},
    {"TrailingJunk", "<sprite=4x>", {Plain("<sprite=4x>")}},
    {"Unclosed", "go <sprite=4", {Plain("go <sprite=4")}},
    {"IndexTooLarge", "<sprite=99999999999>", {Plain("<sprite=99999999999>")}},
    {"OtherCase", "<Sprite=2>", {Plain("<Sprite=2>")}},
    // A broken tag followed by a sound one: only the second is a sprite.
    {"BrokenThenSound", "<sprite=<sprite=5>!", {Plain("<sprite="), Sprite(5), Plain("!")}},
    {"OtherTagsStayText", "<b>Wow</b><sprite=2>", {Plain("<b>Wow</b>"), Sprite(2)}},
};

class RunsCaseTest : public ::testing::TestWithParam<RunsCase> {};

TEST_P(RunsCaseTest, TextIsCutIntoRuns) {
    EXPECT_EQ(engine::Text::ParseRuns(GetParam().text), GetParam().runs);
}

// The name of a case becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, RunsCaseTest, ::testing::ValuesIn(kRunsCases),
                         [](const auto& info) { return info.param.name; });

class TextTest : public uitest::UiTest {};

TEST_F(TextTest, RunsFollowTheTextSetThroughTheHookMethod) {
    engine::Text& text = Create("Label").AddComponent<engine::Text>();
    text.SetText("<sprite=7>");
    EXPECT_EQ(text.Runs(), Runs{Sprite(7)});
    EXPECT_TRUE(text.Runs()[0].IsSprite());
    // The second text replaces the first: comparing the whole vector would show a sprite run left
    // over from before.
    text.SetText("done");
    EXPECT_EQ(text.Runs(), Runs{Plain("done")});
    EXPECT_FALSE(text.Runs()[0].IsSprite());
}

}  // namespace
