#pragma once
// The puzzle of a level as a player sees it: the points of its grids, the characters and
// objects standing on them, and for every character point and object point whether an
// object standing there would be inside the character's volume. Read from the world (the
// real collider shapes and transforms) or built by hand. A placement says which point each
// item stands on; its evaluation follows the characters' rule: of the objects in a volume
// that the character reacts to, the one of highest priority decides.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace com::bramvik::tools::GridSystem {
class GridObject;
class GridPoint;
}  // namespace com::bramvik::tools::GridSystem

class LevelPuzzle {
  public:
    // Overlaps within this distance of touching are too close to call.
    static constexpr float touchMargin = 0.05f;

    // Whether an object on a point is inside a character's volume on another.
    enum class Contact : std::uint8_t { Out, In, Uncertain };
    // How a character takes an object's status: not at all, or as compatible or not.
    enum class Reaction : std::uint8_t { None, Compatible, Incompatible };
    // A character's feeling in a placement; Uncertain when it depends on a touch too close
    // to call or on which of two equal priorities is collected first.
    enum class Outcome : std::uint8_t { Satisfied, Unsatisfied, Uncertain };

    struct Point {
        int grid = -1;  // -1: the place of an item that stands on no grid
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Ref<com::bramvik::tools::GridSystem::GridPoint> gridPoint;  // read from the world
    };
    struct Item {
        std::string name;
        int grid = -1;       // the grid it moves on; -1: it cannot be moved
        int character = -1;  // its index among the characters, or -1
        int object = -1;     // its index among the objects, or -1
        engine::Ref<com::bramvik::tools::GridSystem::GridObject> gridObject;  // read from the world
    };
    // The point each item stands on, by item index.
    using Placement = std::vector<int>;

    // Reads the level that is loaded: active grids, their points and the active grid objects,
    // characters and objects (those without a grid object stay where they are).
    static LevelPuzzle FromWorld();

    // Building by hand. Points of a grid are drop targets for the items of that grid.
    int AddGrid() { return gridCount_++; }
    int AddPoint(int grid, glm::vec3 position = glm::vec3(0.0f));
    int AddCharacter(const std::string& name, int grid, int point);
    int AddObject(const std::string& name, int grid, int point, int priority);
    void SetReaction(int character, int object, Reaction reaction);
    void SetContact(int character, int characterPoint, int object, int objectPoint,
                    Contact contact);

    int gridCount() const { return gridCount_; }
    const std::vector<Point>& points() const { return points_; }
    const std::vector<Item>& items() const { return items_; }
    const std::vector<int>& characterItems() const { return characterItems_; }
    const std::vector<int>& objectItems() const { return objectItems_; }
    const Placement& start() const { return start_; }
    int priority(int object) const { return priorities_[object]; }
    Reaction reaction(int character, int object) const;
    Contact contact(int character, int characterPoint, int object, int objectPoint) const;
    // The item's index whose grid object is this one, or -1.
    int ItemOf(const com::bramvik::tools::GridSystem::GridObject* gridObject) const;

    Outcome Evaluate(const Placement& placement, int character) const;
    // Every character satisfied, none of them uncertain.
    bool Won(const Placement& placement) const;
    int UnsatisfiedCount(const Placement& placement) const;

  private:
    std::size_t ContactIndex(int character, int characterPoint, int object, int objectPoint) const;
    void GrowTables();

    int gridCount_ = 0;
    std::vector<Point> points_;
    std::vector<Item> items_;
    std::vector<int> characterItems_;
    std::vector<int> objectItems_;
    std::vector<int> priorities_;      // by object
    std::vector<Reaction> reactions_;  // [character][object]
    std::vector<Contact> contacts_;    // [character][character point][object][object point]
    std::size_t tablePoints_ = 0;      // points the tables were laid out for
    std::size_t tableCharacters_ = 0;
    std::size_t tableObjects_ = 0;
    Placement start_;
};
