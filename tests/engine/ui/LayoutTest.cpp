// Layout: anchored rects against rectangles worked out by hand on a 1080 x 1920 canvas (centred,
// stretched, pivots at corners, nested), the canvas scale on other screens with the width and
// height blended in log space, and a resize followed at once.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTest.h"

namespace engine {
// Readable failures for rect comparisons.
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << "(" << rect.min.x << ", " << rect.min.y << ")-(" << rect.max.x << ", " << rect.max.y
         << ")";
}
}  // namespace engine

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using glm::vec2;
using uitest::Placement;

constexpr float kTolerance = 1e-3f;

::testing::AssertionResult Near(const Rect& actual, const Rect& expected) {
    const bool near = std::abs(actual.min.x - expected.min.x) <= kTolerance &&
                      std::abs(actual.min.y - expected.min.y) <= kTolerance &&
                      std::abs(actual.max.x - expected.max.x) <= kTolerance &&
                      std::abs(actual.max.y - expected.max.y) <= kTolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(actual) << " is not " << ::testing::PrintToString(expected);
}

class LayoutTest : public uitest::UiTest {};

struct RectCase {
    const char* name;
    Placement placement;
    Rect expected;  // on the 1080 x 1920 canvas
};

const RectCase kRectCases[] = {
    {"Centred", {.sizeDelta = {200, 100}}, {{440, 910}, {640, 1010}}},
    {"CentredWithOffset",
     {.anchoredPosition = {100, -50}, .sizeDelta = {200, 100}},
     {{540, 860}, {740, 960}}},
    // The bottom left corner placed 300 left of and 200 below the top right corner.
    {"PivotBottomLeftAtTopRight",
     {.anchorMin = {1, 1},
      .anchorMax = {1, 1},
      .pivot = {0, 0},
      .anchoredPosition = {-300, -200},
      .sizeDelta = {100, 50}},
     {{780, 1720}, {880, 1770}}},
    {"PivotTopRightAtBottomLeft",
     {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {1, 1}, .anchoredPosition = {300, 400}},
     {{200, 300}, {300, 400}}},
    {"StretchedOverAll",
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}},
     {{0, 0}, {1080, 1920}}},
    // sizeDelta -100 x -200: 50 in from each side, 100 from top and bottom.
    {"StretchedWithInsets",
     {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-100, -200}},
     {{50, 100}, {1030, 1820}}},
    {"StretchedPivotAtCorner",
     {.anchorMin = {0, 0},
      .anchorMax = {1, 1},
      .pivot = {0, 0},
      .anchoredPosition = {20, 30},
      .sizeDelta = {-100, -200}},
     {{20, 30}, {1000, 1750}}},
    // A bar along the bottom: stretched across, 120 high, 50 up, 20 in from each side.
    {"StretchedAcrossTheBottom",
     {.anchorMin = {0, 0},
      .anchorMax = {1, 0},
      .pivot = {0.5f, 0},
      .anchoredPosition = {0, 50},
      .sizeDelta = {-40, 120}},
     {{20, 50}, {1060, 170}}},
};

class RectCaseTest : public LayoutTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectCaseTest, RectIsPlacedInTheCanvas) {
    engine::Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = MakeRect("Rect", canvas.gameObject(), GetParam().placement);
    EXPECT_TRUE(Near(rect.rect(), GetParam().expected));
    EXPECT_TRUE(Near(rect.ScreenRect(), GetParam().expected));  // scale 1 on the reference screen
}

INSTANTIATE_TEST_SUITE_P(Cases, RectCaseTest, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(LayoutTest, NestedRectsAreAnchoredInTheirParentsRect) {
    engine::Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeRect("Panel", canvas.gameObject(), {.sizeDelta = {400, 300}});
    // The right half of the panel, 10 in from each edge.
    RectTransform& half =
        MakeRect("Half", panel.gameObject(),
                 {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -20}});
    // A 50 x 50 square 10 in from the half's top left corner.
    RectTransform& icon = MakeRect("Icon", half.gameObject(),
                                   {.anchorMin = {0, 1},
                                    .anchorMax = {0, 1},
                                    .pivot = {0, 1},
                                    .anchoredPosition = {10, -10},
                                    .sizeDelta = {50, 50}});

    EXPECT_TRUE(Near(panel.rect(), {{340, 810}, {740, 1110}}));
    EXPECT_TRUE(Near(half.ParentRect(), panel.rect()));
    EXPECT_TRUE(Near(half.rect(), {{550, 820}, {730, 1100}}));
    EXPECT_TRUE(Near(icon.rect(), {{560, 1040}, {610, 1090}}));

    // Moving the panel moves what is inside it, with no step in between.
    panel.anchoredPosition = {-100, 0};
    EXPECT_TRUE(Near(icon.rect(), {{460, 1040}, {510, 1090}}));
    EXPECT_EQ(icon.canvas(), &canvas);
}

TEST_F(LayoutTest, CanvasRootCoversTheCanvasWhateverItsOwnFieldsSay) {
    engine::Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& root = *canvas.GetComponent<RectTransform>();
    root.sizeDelta = {10, 10};
    root.anchoredPosition = {500, 500};
    EXPECT_TRUE(Near(root.rect(), {{0, 0}, {1080, 1920}}));
    EXPECT_TRUE(canvas.isRootCanvas());
}

struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float scale;
};

const ScaleCase kScaleCases[] = {
    {"Reference", 1080, 1920, 0.5f, 1},
    {"HalfSize", 540, 960, 0.5f, 0.5f},
    {"SquareByWidth", 1080, 1080, 0, 1},
    {"SquareByHeight", 1080, 1080, 1, 0.5625f},
    // The geometric mean of 1 and 0.5625.
    {"SquareBlended", 1080, 1080, 0.5f, 0.75f},
    {"DoubleWidthBlended", 2160, 1920, 0.5f, std::sqrt(2.0f)},
    // Landscape: width ratio 16/9, height ratio 9/16; blended half-way they cancel.
    {"LandscapeBlended", 1920, 1080, 0.5f, 1},
    {"LandscapeByHeight", 1920, 1080, 1, 0.5625f},
};

class ScaleCaseTest : public LayoutTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleCaseTest, ScaleBlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    engine::Canvas& canvas = MakeCanvas("Canvas");
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas.referenceSize().x, c.width / c.scale, 1e-2f);
    EXPECT_NEAR(canvas.referenceSize().y, c.height / c.scale, 1e-2f);
    // Whatever the scale, the canvas covers the screen exactly.
    EXPECT_TRUE(Near(canvas.GetComponent<RectTransform>()->ScreenRect(),
                     {{0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleCaseTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(LayoutTest, CornerRectFollowsAResizeAtOnce) {
    engine::Canvas& canvas = MakeCanvas("Canvas");
    // 200 x 100, its top right corner 20 in from the canvas's top right corner.
    RectTransform& badge = MakeRect("Badge", canvas.gameObject(),
                                    {.anchorMin = {1, 1},
                                     .anchorMax = {1, 1},
                                     .pivot = {1, 1},
                                     .anchoredPosition = {-20, -20},
                                     .sizeDelta = {200, 100}});
    EXPECT_TRUE(Near(badge.ScreenRect(), {{860, 1800}, {1060, 1900}}));

    // A square screen: scale 0.75, a 1440 x 1440 canvas.
    Screen::SetSize(1080, 1080);
    EXPECT_TRUE(Near(badge.rect(), {{1220, 1320}, {1420, 1420}}));
    EXPECT_TRUE(Near(badge.ScreenRect(), {{915, 990}, {1065, 1065}}));

    // Following the width only, the canvas is the screen.
    canvas.matchWidthOrHeight = 0;
    EXPECT_TRUE(Near(badge.ScreenRect(), {{860, 960}, {1060, 1060}}));
}

TEST_F(LayoutTest, NestedCanvasIsLaidOutAsAPlainRectAndScaledByTheRoot) {
    Screen::SetSize(540, 960);
    engine::Canvas& root = MakeCanvas("Canvas");
    RectTransform& inner = MakeRect("Inner", root.gameObject(),
                                    {.anchoredPosition = {100, 0}, .sizeDelta = {200, 200}});
    engine::Canvas& nested = inner.gameObject().AddComponent<engine::Canvas>();
    nested.referenceResolution = {100, 100};  // ignored: the root scales

    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(&nested.rootCanvas(), &root);
    EXPECT_FLOAT_EQ(nested.scaleFactor(), 0.5f);
    EXPECT_TRUE(Near(inner.rect(), {{540, 860}, {740, 1060}}));
    EXPECT_TRUE(Near(inner.ScreenRect(), {{270, 430}, {370, 530}}));
    EXPECT_EQ(engine::Canvas::Canvases(), std::vector<engine::Canvas*>{&root});
}

TEST_F(LayoutTest, RectOutsideEveryCanvasIsPlacedInTheScreen) {
    Screen::SetSize(800, 600);
    RectTransform& loose = Create("Loose").AddComponent<RectTransform>();
    loose.sizeDelta = {100, 50};
    EXPECT_TRUE(Near(loose.rect(), {{350, 275}, {450, 325}}));
    EXPECT_TRUE(Near(loose.ScreenRect(), loose.rect()));
    EXPECT_EQ(loose.canvas(), nullptr);
}

}  // namespace
