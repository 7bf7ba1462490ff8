#pragma once
// Draws a picture from assets/Sprites in the world, tinted, in the plane of its object's
// right and up axes, its face looking out along the object's forward axis (seen from in
// front it reads the right way round). A picture that should face the camera is turned
// so by the scene.
#include <glm/vec4.hpp>

#include <string>

#include "engine/core/Component.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    std::string sprite;  // path under assets/Sprites without ".png", e.g. "Emoji/burger"
    glm::vec4 color{1.0f};
    float size = 1;        // world units
    int sortingOrder = 0;  // higher draws over lower

    // For hooks: shows another sprite.
    void SetSprite(const std::string& path) { sprite = path; }
};

}  // namespace engine
