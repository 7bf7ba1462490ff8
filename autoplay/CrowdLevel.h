#pragma once
// A crowded level, of any size, written as a scene file (the crowd benchmark's workload;
// the runner plays it with --crowd): points 1.5 apart in rows of
// ceil(sqrt(points)), characters and objects from the game's own templates on points
// drawn by a seeded shuffle, so that every character's volume (radius 2) holds the
// objects on the eight points around it. Character i has need i mod 6, object j status
// j mod 12 (assets/Resources/Crowd). The dragged object, the first of top priority, goes
// round the middle of the level in 300 frames.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace autoplay {

class CrowdLevel {
  public:
    CrowdLevel(int characters, int objects, int points);

    // The scene file. With the systems last, every character, object and point comes
    // before the win handler, level starter, coin counter and effect caller they look for.
    std::string SceneText(bool systemsLast) const;
    // Loads the level in place of every scene, under the name "Crowd", and begins it, so
    // that coins rise. Needs the engine started and the game registered.
    void LoadAndBegin() const;

    // Where a point stands, and which point each character and object starts on.
    glm::vec3 PointAt(int point) const;
    int characterPoint(int character) const { return placement_[character]; }
    int objectPoint(int object) const { return placement_[characters_ + object]; }
    // The object that is dragged: the first one whose status has the top priority.
    int draggedObject() const;
    // Where the dragged object is held at frame f of the drag.
    glm::vec3 DragTarget(int frame) const;
    // The pointer input of frame `index` after the load: nothing at 0, the press on the
    // dragged object at 1, then held over DragTarget(index - 2). Needs the level loaded.
    void WriteDragFrame(int index) const;

    int characters() const { return characters_; }
    int objects() const { return objects_; }

    static constexpr float spacing = 1.5f;
    static constexpr int needs = 6;
    static constexpr int statuses = 12;
    static int Priority(int status) { return 7 * status % 5; }

  private:
    int characters_;
    int objects_;
    int points_;
    int columns_;
    std::vector<int> placement_;  // shuffled points: characters first, then objects
};

}  // namespace autoplay
