#pragma once
// Builds a level in code, of any size: a camera looking down, a floor, one grid of points
// two units apart, characters and objects from the shipped statuses standing on them,
// and what characters need around them (a win handler, a level starter, a coin counter,
// an effect caller). The level is not begun: its coin effects wait for BeginLevel on the
// starter. Benchmarks use it to see how a frame's cost grows with the content.
#include <glm/vec3.hpp>

#include <vector>

class CoinCounter;
class LevelStarter;
namespace engine {
class SceneObject;
}

namespace bench {

struct GeneratedLevel {
    std::vector<engine::SceneObject*> characters;
    std::vector<engine::SceneObject*> objects;
    std::vector<glm::vec3> points;
    LevelStarter* starter = nullptr;
    CoinCounter* coins = nullptr;

    // Needs the engine started and the game registered; builds into the active scene.
    static GeneratedLevel Build(int characterCount, int objectCount, int pointCount);
};

}  // namespace bench
