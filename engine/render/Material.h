#pragma once
// How a surface is drawn: a settings asset, so that level content can share one. A renderer
// that is tinted at run time draws its own copy instead (see Renderer::materials()).
#include <glm/vec4.hpp>

#include <string>

#include "engine/data/Asset.h"

namespace engine {

class Material : public Asset {
  public:
    std::string name;
    glm::vec4 color{1.0f};  // main colour, RGBA
    bool transparent = false;
};

}  // namespace engine
