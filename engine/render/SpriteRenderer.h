#pragma once
// Draws a picture from assets/Sprites as a square in the world, tinted, by default turned to
// face the camera.
#include <glm/vec4.hpp>

#include <string>

#include "engine/core/Component.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    std::string sprite;  // path under assets/Sprites without ".png", e.g. "Emoji/burger"
    glm::vec4 color{1.0f};
    float size = 1;  // world units
    bool billboard = true;
    int sortingOrder = 0;  // higher draws over lower

    // For hooks: shows another sprite.
    void SetSprite(const std::string& path) { sprite = path; }
};

}  // namespace engine
