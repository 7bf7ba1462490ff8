// The generative tools on small fixtures: the box and sphere fillers' counts and order,
// the arrow's steps, walks that end, and the generator of the dice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "game/GameLogic/LevelGenerativeTools/GenerativeClasses.h"
#include "game/GameLogic/LevelGenerativeTools/GenerativeModel.h"
#include "game/GameLogic/LevelGenerativeTools/InstantiateInsideArea.h"
#include "game/GameLogic/LevelGenerativeTools/LevelGenerator.h"
#include "game/RegisterGame.h"
#include "tests/testkit/Near.h"
#include "tests/testkit/SceneTest.h"

namespace {

using engine::SceneObject;
using glm::vec3;
using testkit::Near;

// Checks the tools that fill a volume with copies of a piece and the walk that grows a level cell
// by cell. The fillers are compared with positions and counts worked out by hand; the walk and the
// dice are random, so they run over fixed seeds or many rolls and are held to rules instead.
// MakeGenerator wires each generator to the one model the fixture owns, and a test then sets the
// bounds and steps before it calls GenerateStart. This name serves both as the template to copy
// and as the piece's name within the model.
constexpr const char* kPiece = "Piece";

class GenerativeToolsTest : public testkit::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterGame();
        // The piece is looked up by name under this root, so it must be set before anything is
        // generated.
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/random");
    }

    // A generator at the origin whose arrow starts at start, walking a model of one piece
    // that may follow itself in the given headings.
    LevelGenerator& MakeGenerator(vec3 start, std::vector<FacingDirection> directions) {
        // Generators point at this fixture member, so a further call also changes the model seen
        // by generators made earlier in the same test.
        model.gridSize = 1;
        model.generatives = {{kPiece, false, {{kPiece, std::move(directions)}}}};
        SceneObject& object = Create("Generator");
        LevelGenerator& generator = object.AddComponent<LevelGenerator>();
        generator.arrowVirtual = &Create("Arrow").transform();
        generator.generationFolder = &Create("Folder").transform();
        generator.generativeModel = &model;
        generator.genStartPosition = start;
        // Called by hand because the start position is set only after the component was added.
        generator.OnEnable();  // puts the arrow at its start, as enabling does
        return generator;
    }
    static std::vector<vec3> Positions(const std::vector<SceneObject*>& copies) {
        std::vector<vec3> positions;
        for (SceneObject* copy : copies)
            positions.push_back(copy->transform().position());
        return positions;
    }

    GenerativeModel model;
};

TEST_F(GenerativeToolsTest, TheBoxFillsCellCentresFromItsMinimumCornerXFastest) {
    GenerativeClasses tools;
    const std::vector<SceneObject*> copies =
        tools.GenerateCopiesIntoABox(kPiece, 5, vec3(10, 5, 10), vec3(1, 0, 0));
    const std::vector<vec3> expected = {
        {-1.5f, 0, -2.5f}, {3.5f, 0, -2.5f}, {-1.5f, 0, 2.5f}, {3.5f, 0, 2.5f}};
    EXPECT_EQ(Positions(copies), expected);
    for (SceneObject* copy : copies)
        EXPECT_EQ(copy->transform().parent(), nullptr);
    // A height of 4 holds no whole cell of 5, and one axis without cells leaves the entire box
    // empty.
    EXPECT_TRUE(tools.GenerateCopiesIntoABox(kPiece, 5, vec3(10, 4, 10), vec3(0)).empty());
}

TEST_F(GenerativeToolsTest, TheSphereKeepsTheCellsStrictlyInsideItsRadius) {
    struct Case {
        float radius, spacing;
        std::size_t count;
    };
    // r 5, spacing 5: all 8 cells at 4.33; r 5, spacing 2: of 125 cells those nearer than 5.
    for (const Case& c : {Case{5, 5, 8}, Case{5, 2, 81}}) {
        // With radius 5 and spacing 2 the centres on each axis are -4, -2, 0, 2 and 4. A cell
        // drops out once two of its coordinates are 4 or -4, at a length of at least 5.66; that
        // removes 44 of the 125 and leaves 81.
        const std::vector<vec3> positions =
            GenerativeClasses::SpherePositions(c.spacing, c.radius, vec3(0));
        EXPECT_EQ(positions.size(), c.count) << c.radius << "/" << c.spacing;
        for (const vec3& position : positions)
            EXPECT_LT(glm::length(position), c.radius);
    }
    const std::vector<vec3> small = GenerativeClasses::SpherePositions(2, 5, vec3(0));
    EXPECT_EQ(std::count(small.begin(), small.end(), vec3(-4, -4, -4)), 0);
    // x outermost, z innermost.
    EXPECT_EQ(small[0], vec3(-4, -2, -2));
    EXPECT_EQ(small[1], vec3(-4, -2, 0));
}

TEST_F(GenerativeToolsTest, TheAreaFillerPutsItsCopiesUnderItselfAroundItsOffsetCentre) {
    SceneObject& area = Create("Area");
    area.transform().SetPosition({10, 0, 0});
    InstantiateInsideArea& filler = area.AddComponent<InstantiateInsideArea>();
    filler.template_ = kPiece;
    filler.spacing = 5;
    filler.limit = {10, 5, 10};
    filler.offset = {0, 1, 0};
    // The copies are made as the component starts, so all its fields must be set before this
    // frame.
    Step();
    ASSERT_EQ(area.transform().childCount(), 4);
    // The centre is the object's position plus the offset, (10, 1, 0). The lowest x is 10 - 5 = 5,
    // and half a cell more gives 7.5.
    EXPECT_TRUE(Near(area.transform().GetChild(0)->position(), vec3(7.5f, 1, -2.5f)));
    EXPECT_TRUE(Near(area.transform().GetChild(3)->position(), vec3(12.5f, 1, 2.5f)));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(GenerativeToolsTest, ArrowStepsAreAbsoluteHeadings) {
    struct Case {
        std::vector<FacingDirection> steps;
        vec3 end;
    };
    using F = FacingDirection;
    // With a grid size of 1 each step adds one unit along a fixed axis. Right, right, left ends at
    // x = 1; were the steps turns relative to the last one, it would end elsewhere.
    const Case cases[] = {
        {{F::up, F::forward}, {0, 1, 1}},
        {{F::right, F::right, F::left}, {1, 0, 0}},
        {{F::backward, F::down}, {0, -1, -1}},
    };
    for (const Case& c : cases) {
        LevelGenerator& generator = MakeGenerator(vec3(0), {});
        for (F step : c.steps)
            generator.StepArrow(step);
        EXPECT_EQ(generator.currentPosition(), c.end);
    }
}

TEST_F(GenerativeToolsTest, AWalkInAClosedBoxEndsWithEveryPieceOnItsOwnCellInside) {
    using F = FacingDirection;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(seed);
        // A 3 x 1 x 3 box; the first step forward lands in its middle row.
        LevelGenerator& generator =
            MakeGenerator(vec3(0, 0, -2), {F::forward, F::backward, F::left, F::right, F::up});
        generator.generationCenter = vec3(0, 0, 0);
        // The boundary is a full size: 2 about the centre allows -1, 0 and 1 on x and z, which
        // makes nine cells. The size 0 on y allows only height 0, so a step up can never be taken.
        generator.generationBoundry = vec3(2, 0, 2);
        generator.GenerateStart();
        const std::vector<vec3>& filled = generator.filledPositions;
        // The walk can shut itself in early, so the count may be anything from one piece to all
        // nine cells.
        ASSERT_GE(filled.size(), 1u);
        EXPECT_LE(filled.size(), 9u);
        // As a set drops duplicates, equal sizes below mean that no cell was filled twice.
        std::set<std::tuple<float, float, float>> cells;
        for (const vec3& cell : filled) {
            cells.insert({cell.x, cell.y, cell.z});
            EXPECT_LE(std::abs(cell.x), 1);
            EXPECT_EQ(cell.y, 0);
            EXPECT_LE(std::abs(cell.z), 1);
        }
        EXPECT_EQ(cells.size(), filled.size()) << "seed " << seed;
        EXPECT_EQ(generator.generationFolder->childCount(), static_cast<int>(filled.size()));
        // The step limit still holds its full value after the walk, so a walk does not use up the
        // field.
        EXPECT_EQ(generator.steps, 10000);
        // Clears this seed's objects so that the next walk starts in an empty scene; the assets
        // root is then set again for the next pieces.
        testkit::ResetEverything();
        engine::Resources::SetAssetsRoot(MOODGRID_TEST_SCENES_DIR "/random");
    }
}

TEST_F(GenerativeToolsTest, AWalkStopsWhenNoSuccessorOrNoStepsAndAnEmptyModelGeneratesNothing) {
    LevelGenerator& lone = MakeGenerator(vec3(0), {FacingDirection::forward});
    // The wide boundary leaves the step count as the only thing that can stop this walk.
    lone.generationBoundry = vec3(100);
    lone.steps = 0;
    lone.GenerateStart();
    EXPECT_EQ(lone.filledPositions.size(), 1u);  // the first piece only

    LevelGenerator& orphan = MakeGenerator(vec3(50, 0, 0), {});
    orphan.generationBoundry = vec3(1000);
    // The only successor names a piece the model does not have, so the draw returns null and the
    // walk ends after its first piece.
    model.generatives[0].generativesWithDirections = {{"Nowhere", {FacingDirection::forward}}};
    EXPECT_EQ(model.generatives[0].GetNextRandom(model).first, nullptr);
    orphan.GenerateStart();
    EXPECT_EQ(orphan.filledPositions.size(), 1u);

    GenerativeModel empty;
    orphan.generativeModel = &empty;
    // Nothing is added to the one piece from the walk before, and the single error counted below
    // belongs to this call: running out of successors is not reported as one.
    orphan.GenerateStart();
    EXPECT_EQ(orphan.filledPositions.size(), 1u);
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(GenerativeToolsTest, TheDiceAreFairAndApartFromTheEnginesRandomState) {
    engine::Random::Seed(3);
    std::vector<bool> first;
    int trues = 0;
    for (int i = 0; i < 2000; ++i) {
        const bool roll = GenerativeClasses::RollDice();
        if (i < 50) first.push_back(roll);
        trues += roll ? 1 : 0;
    }
    // For 2000 fair rolls the share of trues has a standard deviation of about 0.011, so the
    // tolerance of 0.05 leaves more than four of them.
    EXPECT_NEAR(trues / 2000.0, 0.5, 0.05);

    // A fresh run with the same seed rolls the same; reseeding the engine mid-run changes
    // nothing, and the rolls consume nothing of the engine's sequence.
    testkit::ResetEverything();
    engine::Random::Seed(3);
    const int engineDraw = engine::Random::Range(0, 1000000);
    // The draw above moved the engine's sequence on, so it is put back to where the first run
    // began.
    engine::Random::Seed(3);
    std::vector<bool> again;
    for (int i = 0; i < 50; ++i) {
        if (i == 25) engine::Random::Seed(99);
        again.push_back(GenerativeClasses::RollDice());
    }
    EXPECT_EQ(again, first);
    engine::Random::Seed(3);
    GenerativeClasses::RollDice();
    // One roll lies between the seeding and this draw, yet the draw equals the first one after a
    // bare seeding.
    EXPECT_EQ(engine::Random::Range(0, 1000000), engineDraw);

    std::set<FacingDirection> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(GenerativeClasses::GetRandomEnumValue<FacingDirection>());
    // All six headings must turn up, the first and last included. If they are equally likely, the
    // chance that 200 draws miss one is around 1 in 10 to the 15th.
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
