/*
 * Computes grid positions for a box or a sphere and places template copies on them, and draws
 * random values from a private generator. The position functions create nothing, so a caller can
 * compute the cells first and pass them to CopiesAt, as the two fillers do. RandomEnumValue and
 * RollDice share the one generator, which Generator seeds lazily.
 */
#include "game/GameLogic/LevelGenerativeTools/GenerativeClasses.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/data/Instantiate.h"
#include "engine/data/TypeRegistry.h"

namespace {

// Mixed into the run's seed so that this generator does not start from the same seed value as the
// run itself.
constexpr std::uint64_t kDiceSalt = 0xd1b54a32d192ed03ull;

struct DiceState {
    std::mt19937_64 generator;
    bool seeded = false;
};

DiceState& Dice() {
    static DiceState state;
    // A static initialiser runs once, so the reset callback is registered a single time. The
    // callback only drops the seeded flag; the next Generator call then reseeds from the seed in
    // force at that moment.
    static const bool resetRegistered = [] {
        engine::Statics::OnReset([] { Dice().seeded = false; });
        return true;
    }();
    (void)resetRegistered;
    return state;
}

}  // namespace

std::vector<engine::SceneObject*> GenerativeClasses::CopiesAt(
    const std::string& templatePath, const std::vector<glm::vec3>& positions) {
    std::vector<engine::SceneObject*> copies;
    for (const glm::vec3& position : positions) {
        engine::SceneObject* copy = engine::Instantiate(templatePath);
        // Every position uses the same template, so a failed load ends the loop and the result is
        // shorter than the positions.
        if (!copy) break;  // the missing template is logged by Instantiate
        copy->transform().SetPosition(position);
        copy->transform().SetRotation(glm::quat(1, 0, 0, 0));
        copies.push_back(copy);
    }
    return copies;
}

namespace {

// Whole cells that fit: length 10 with spacing 3 gives 3, and the remainder is left unfilled. A
// spacing of zero or less gives 0, which also avoids the division.
int Count(float length, float spacing) {
    return spacing > 0 ? static_cast<int>(std::floor(length / spacing)) : 0;
}

}  // namespace

std::vector<glm::vec3> GenerativeClasses::BoxPositions(float spacing, glm::vec3 limit,
                                                       glm::vec3 center) {
    const int nx = Count(limit.x, spacing), ny = Count(limit.y, spacing),
              nz = Count(limit.z, spacing);
    std::vector<glm::vec3> positions;
    if (nx <= 0 || ny <= 0 || nz <= 0) return positions;
    for (int i = 0; i < nx * ny * nz; ++i) {
        // Unrolls the running index with x fastest: for nx = 2 and ny = 3, i = 7 becomes (1, 0,
        // 1).
        const glm::vec3 index(i % nx, (i / nx) % ny, i / (nx * ny));
        // Starts half a cell in from the low corner. With limit 10, spacing 5 and center 0 on an
        // axis, the centres are -2.5 and 2.5; space left over by the rounding down stays on the
        // high side.
        positions.push_back(center - limit / 2.0f + spacing / 2.0f + index * spacing);
    }
    return positions;
}

std::vector<glm::vec3> GenerativeClasses::SpherePositions(float spacing, float radius,
                                                          glm::vec3 center) {
    const int n = Count(2 * radius, spacing);
    std::vector<glm::vec3> positions;
    for (int ix = 0; ix < n; ++ix)
        for (int iy = 0; iy < n; ++iy)
            for (int iz = 0; iz < n; ++iz) {
                // Offset of the cell's centre from the sphere's centre. Radius 5 and spacing 2.5
                // give four cells a side at -3.75, -1.25, 1.25 and 3.75; the corner cell lies
                // about 6.5 away and is dropped.
                const glm::vec3 local = spacing / 2.0f + glm::vec3(ix, iy, iz) * spacing - radius;
                if (std::sqrt(local.x * local.x + local.y * local.y + local.z * local.z) < radius)
                    positions.push_back(center + local);
            }
    return positions;
}

std::vector<engine::SceneObject*> GenerativeClasses::GenerateCopiesIntoABox(
    const std::string& templatePath, float spacing, glm::vec3 limit, glm::vec3 center) {
    return CopiesAt(templatePath, BoxPositions(spacing, limit, center));
}

std::vector<engine::SceneObject*> GenerativeClasses::GenerateCopiesIntoASphere(
    const std::string& templatePath, float spacing, float radius, glm::vec3 center) {
    return CopiesAt(templatePath, SpherePositions(spacing, radius, center));
}

std::mt19937_64& GenerativeClasses::Generator() {
    DiceState& dice = Dice();
    if (!dice.seeded) {
        dice.generator.seed(engine::Random::seed() ^ kDiceSalt);
        dice.seeded = true;
    }
    return dice.generator;
}

// Draws an index into the registered values, not a value, so enumerations with gaps work. An
// unregistered or empty enumeration yields 0, whether or not 0 is one of its values.
int GenerativeClasses::RandomEnumValue(std::type_index enumType) {
    const engine::EnumInfo* info = engine::TypeRegistry::FindEnum(enumType);
    if (!info || info->values.empty()) return 0;
    const int at = engine::Random::Range(Generator(), 0, static_cast<int>(info->values.size()));
    return info->values[static_cast<std::size_t>(at)].second;
}

bool GenerativeClasses::RollDice() {
    return engine::Random::Range(Generator(), 0, 2) == 0;
}
