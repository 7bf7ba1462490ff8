#pragma once
// Fills a box or a sphere around itself with evenly spaced copies of a template when its
// scene starts; the copies go under this object, keeping their world pose.
#include <glm/vec3.hpp>

#include <string>

#include "engine/core/Component.h"

class InstantiateInsideArea : public engine::Component {
  public:
    enum class Shape { Box = 0, Sphere = 1 };

    std::string template_;  // template path ("template" in the data)
    Shape shape = Shape::Box;
    float spacing = 5;
    glm::vec3 offset{0.0f};
    glm::vec3 limit{0.0f};
    float radius = 5;

    // Makes the copies (also what a designer's tool runs).
    void Fill();
    void Start() override { Fill(); }
};
