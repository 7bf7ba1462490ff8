#pragma once
// Small generative operations for level designers: evenly spaced copies of a template in a
// box or a sphere, a random value of an enumeration and a fair coin. The last two draw from
// a generator of their own, apart from the engine's random state: their draws consume none
// of its sequence and reseeding it does not change them. That generator is seeded once per
// run from the run's seed (so seeded runs and replays repeat), on first use after a reset.
#include <glm/vec3.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

class GenerativeClasses : public engine::Component {
  public:
    // Copies at the centres of the cells of a grid of `spacing` filling the box of size
    // `limit` centred on `center`, x fastest, then y, then z; identity rotation, no parent.
    std::vector<engine::SceneObject*> GenerateCopiesIntoABox(const std::string& templatePath,
                                                             float spacing, glm::vec3 limit,
                                                             glm::vec3 center);
    // Copies at the cells of a cube of side 2 × radius whose centres lie strictly inside
    // the sphere, x outermost, z innermost.
    std::vector<engine::SceneObject*> GenerateCopiesIntoASphere(const std::string& templatePath,
                                                                float spacing, float radius,
                                                                glm::vec3 center);

    // Copies of the template at the positions, identity rotation, no parent; stops at a
    // template that does not load.
    static std::vector<engine::SceneObject*> CopiesAt(const std::string& templatePath,
                                                      const std::vector<glm::vec3>& positions);
    // The positions the fillers use, in creation order.
    static std::vector<glm::vec3> BoxPositions(float spacing, glm::vec3 limit, glm::vec3 center);
    static std::vector<glm::vec3> SpherePositions(float spacing, float radius, glm::vec3 center);

    // One of the declared values of a registered enumeration, uniformly.
    template <typename E>
    static E GetRandomEnumValue() {
        return static_cast<E>(RandomEnumValue(typeid(E)));
    }
    static int RandomEnumValue(std::type_index enumType);
    // True with probability one half.
    static bool RollDice();

    // The run's generator of these draws.
    static std::mt19937_64& Generator();
};
